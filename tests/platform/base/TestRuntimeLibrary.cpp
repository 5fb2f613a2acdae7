#include <cstdlib>
#include <cstring>
#include <functional>

#include <dlfcn.h>
#include <freexl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <xlsxwriter.h>
#include <zip.h>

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

    // The libraries that only some paths need bring many of their own (TLS, Kerberos, LDAP, the GNOME structured-file
    // stack, OpenSSL's libcrypto): a process of the program does not load them when it starts, only at its first call
    // of each. Run in a process of its own, started afresh.
    TEST(RuntimeLibrary, OptionalLibrariesLoadOnFirstCall)
    {
        struct TFirstCall
        {
            const char* Soname;
            std::function<bool()> Call;
        };

        const TFirstCall calls[] = {
            // Safe without a connection: libpq answers -1 for none.
            {"libpq.so.5", [] { return PQclientEncoding(nullptr) == -1; }},
            {"libpx.so.0", [] { return PX_GregorianToSdn(2000, 1, 1) == 2451545; }},
            {"libzip.so.4",
             [] {
                 zip_error_t error;
                 zip_error_init_with_code(&error, ZIP_ER_NOENT);
                 const bool named = std::strlen(zip_error_strerror(&error)) > 0;
                 zip_error_fini(&error);
                 return named;
             }},
            {"libfreexl.so.1",
             [] {
                 const void* handle = nullptr;
                 return freexl_open("/nonexistent/vantrel.xls", &handle) != FREEXL_OK;
             }},
            {"libxlsxwriter.so.4", [] { return std::strlen(lxw_strerror(LXW_NO_ERROR)) > 0; }},
        };
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                int failures = 0;
                for (const TFirstCall& call : calls) {
                    failures += IsLoaded(call.Soname) ? 1 : 0;
                }
                for (const TFirstCall& call : calls) {
                    failures += call.Call() ? 0 : 10;
                    failures += IsLoaded(call.Soname) ? 0 : 100;
                }
                std::exit(failures);
            },
            testing::ExitedWithCode(0),
            "");
    }
} // namespace
