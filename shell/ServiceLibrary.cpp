/*
 * Binds three functions of a shared library at run time, so that the program can start without it.
 * The constructor loads and resolves once; after that each call goes through only if all three
 * pointers were found, and otherwise answers -1.
 */
#include "shell/ServiceLibrary.h"

#include <QCoreApplication>
#include <QDir>

TServiceLibrary::TServiceLibrary(const QString& fileName)
    : FLibrary(fileName)
{
    if (FLibrary.load()) {
        // The pointer types come from the declarations in the API header, so a changed signature
        // there reaches these casts. resolve() gives null for a missing name.
        FShowSplashAbout = reinterpret_cast<decltype(FShowSplashAbout)>(FLibrary.resolve("ShowSplashAbout"));
        FHideSplashAbout = reinterpret_cast<decltype(FHideSplashAbout)>(FLibrary.resolve("HideSplashAbout"));
        FCheckForUpdates = reinterpret_cast<decltype(FCheckForUpdates)>(FLibrary.resolve("CheckForUpdates"));
        // One missing function disables the other two as well.
        if (!IsLoaded()) {
            FError = QStringLiteral("the library lacks one of ShowSplashAbout, HideSplashAbout and CheckForUpdates");
        }
    } else {
        FError = FLibrary.errorString();
    }
    if (!IsLoaded()) {
        qWarning("The service library %s is not used (%s): the program runs without splash screen, about box and "
                 "update check.",
                 qPrintable(QDir::toNativeSeparators(fileName)),
                 qPrintable(FError));
    }
}

QString TServiceLibrary::DefaultFileName()
{
    // Qt needs the application object to exist before it can tell this folder, so an instance with
    // the default name must not be created earlier.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libcorbelin.so");
}

bool TServiceLibrary::IsLoaded() const
{
    return FShowSplashAbout != nullptr && FHideSplashAbout != nullptr && FCheckForUpdates != nullptr;
}

QString TServiceLibrary::ErrorString() const
{
    return FError;
}

int TServiceLibrary::ShowSplashAbout(WId parent, int flags) const
{
    return IsLoaded() ? FShowSplashAbout(TkvWindowHandle(parent), flags) : -1;
}

int TServiceLibrary::HideSplashAbout(int flags) const
{
    return IsLoaded() ? FHideSplashAbout(flags) : -1;
}

int TServiceLibrary::CheckForUpdates(std::intptr_t userValue, WId parent, int flags) const
{
    return IsLoaded() ? FCheckForUpdates(userValue, TkvWindowHandle(parent), flags) : -1;
}
