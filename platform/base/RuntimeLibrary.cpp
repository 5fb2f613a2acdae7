/*
 * Wraps dlopen and dlsym so that a failure becomes an ETwError carrying the loader's own text.
 */
#include "platform/base/RuntimeLibrary.h"

#include <dlfcn.h>

#include "platform/base/TwError.h"

namespace
{
    QString LastLoaderError()
    {
        const char* error = dlerror();
        return error != nullptr ? QString::fromLocal8Bit(error) : QStringLiteral("unknown error");
    }
} // namespace

void* LoadRuntimeLibrary(const char* soname)
{
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails at loading and
    // not in a later call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw ETwError(QStringLiteral("The system library %1 could not be loaded: %2")
                           .arg(QString::fromLatin1(soname), LastLoaderError()));
    }
    return library;
}

void* RuntimeLibrarySymbol(void* library, const char* soname, const char* name)
{
    // Clears any earlier error, so the text reported below belongs to this lookup.
    dlerror();
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        throw ETwError(QStringLiteral("The system library %1 has no function %2: %3")
                           .arg(QString::fromLatin1(soname), QString::fromLatin1(name), LastLoaderError()));
    }
    return symbol;
}
