#include <cstdlib>
#include <functional>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>

extern "C" {
#include <paradox.h>
}

#include "platform/base/RuntimeLibrary.h"
#include "platform/base/TwError.h"

namespace
{
    bool IsLoaded(const char* soname)
    {
        void* library = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
        if (library != nullptr) {
            dlclose(library);
        }
        return library != nullptr;
    }

    QString MessageOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const ETwError& e) {
            return e.Message();
        }
        return QString();
    }

    // A library that cannot be loaded, or lacks the function, is named in the error with what the system said.
    TEST(RuntimeLibrary, FailuresNameTheLibraryAndTheFunction)
    {
        const QString missing = MessageOf([] { LoadRuntimeLibrary("libvantrel-no-such-library.so.9"); });
        EXPECT_TRUE(missing.startsWith(
            QStringLiteral("The system library libvantrel-no-such-library.so.9 could not be loaded: ")))
            << missing.toStdString();

        void* libc = LoadRuntimeLibrary("libc.so.6");
        const QString noFunction = MessageOf([&] { RuntimeLibrarySymbol(libc, "libc.so.6", "vt_no_such_function"); });
        EXPECT_TRUE(
            noFunction.startsWith(QStringLiteral("The system library libc.so.6 has no function vt_no_such_function")))
            << noFunction.toStdString();
        using TStrlen = std::size_t (*)(const char*);
        EXPECT_EQ(RuntimeLibraryFunction<TStrlen>(libc, "libc.so.6", "strlen")("four"), 4u);
    }

    // The PostgreSQL client and the Paradox reader bring many libraries of their own: a process of the program does
    // not load them when it starts, only at its first call of each. Run in a process of its own, started afresh.
    TEST(RuntimeLibrary, PostgresClientAndParadoxReaderLoadOnFirstCall)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                int failures = 0;
                failures += IsLoaded("libpq.so.5") ? 1 : 0;
                failures += IsLoaded("libpx.so.0") ? 2 : 0;
                // Safe without a connection: libpq answers -1 for none.
                failures += PQclientEncoding(nullptr) == -1 ? 0 : 4;
                failures += IsLoaded("libpq.so.5") ? 0 : 8;
                failures += PX_GregorianToSdn(2000, 1, 1) == 2451545 ? 0 : 16;
                failures += IsLoaded("libpx.so.0") ? 0 : 32;
                std::exit(failures);
            },
            testing::ExitedWithCode(0),
            "");
    }
} // namespace
