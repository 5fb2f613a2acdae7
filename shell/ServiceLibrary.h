#pragma once

#include <cstdint>

#include <QLibrary>
#include <QString>
#include <QWindow>

#include "service/CorbelinApi.h"

// The service library's three calls that the program makes: the splash screen and the about box, and the update
// check. The library is found beside the program and bound by name; when it cannot be loaded, or lacks one of the
// three, the program runs without them (each call then does nothing and answers -1), which is logged once. The
// callers ignore the results.
class TServiceLibrary final
{
public:
    // "libcorbelin.so" in the program's folder.
    static QString DefaultFileName();

    explicit TServiceLibrary(const QString& fileName = DefaultFileName());
    TServiceLibrary(const TServiceLibrary&) = delete;
    TServiceLibrary& operator=(const TServiceLibrary&) = delete;

    bool IsLoaded() const;
    QString ErrorString() const;

    int ShowSplashAbout(WId parent, int flags) const;
    int HideSplashAbout(int flags) const;
    int CheckForUpdates(std::intptr_t userValue, WId parent, int flags) const;

    // The flags the program passes.
    static constexpr int SplashFadeIn = 1;
    static constexpr int AboutFlags = 13; // fade in, a click closes it, components button
    static constexpr int HideFadeOut = 1;
    static constexpr int UpdateOnActivation = 7; // silent, only when due, on a background thread
    static constexpr int UpdateInteractive = 0;

private:
    QLibrary FLibrary;
    QString FError;
    decltype(&::ShowSplashAbout) FShowSplashAbout = nullptr;
    decltype(&::HideSplashAbout) FHideSplashAbout = nullptr;
    decltype(&::CheckForUpdates) FCheckForUpdates = nullptr;
};
