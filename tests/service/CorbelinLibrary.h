#pragma once

#include <QLibrary>
#include <QString>

#include "service/CorbelinApi.h"

// The service library loaded by name, as the examination manager loads it, with every export bound.
class TCorbelinLibrary final
{
public:
    TCorbelinLibrary();
    TCorbelinLibrary(const TCorbelinLibrary&) = delete;
    TCorbelinLibrary& operator=(const TCorbelinLibrary&) = delete;

    bool IsLoaded() const;
    QString ErrorString() const;

    // The description of a code, the last error and a version item, copied out of the library's held texts.
    QString ErrorDescription(int code);
    QString LastError();
    int VersionText(const char* item, QString& text);

    decltype(&::ShowSplashAbout) ShowSplashAbout = nullptr;
    decltype(&::HideSplashAbout) HideSplashAbout = nullptr;
    decltype(&::CheckForUpdates) CheckForUpdates = nullptr;
    decltype(&::GetErrorDescription) GetErrorDescription = nullptr;
    decltype(&::GetLastError) GetLastError = nullptr;
    decltype(&::GetVersionText) GetVersionText = nullptr;
    decltype(&::SetResourceLibrary) SetResourceLibrary = nullptr;
    decltype(&::SetAppName) SetAppName = nullptr;
    decltype(&::SetVendor) SetVendor = nullptr;
    decltype(&::SetAppVersion) SetAppVersion = nullptr;
    decltype(&::SetSplashCredits) SetSplashCredits = nullptr;
    decltype(&::SetSplashImageResource) SetSplashImageResource = nullptr;
    decltype(&::SetSplashBeta) SetSplashBeta = nullptr;
    decltype(&::SetSplashModules) SetSplashModules = nullptr;
    decltype(&::SetSplashCopyright) SetSplashCopyright = nullptr; // bound as " SetSplashCopyright"
    decltype(&::SetSplashVersion) SetSplashVersion = nullptr;
    decltype(&::SetSplashButtonCallback) SetSplashButtonCallback = nullptr;
    decltype(&::SetUpdateAppCode) SetUpdateAppCode = nullptr;
    decltype(&::SetUpdateVersion) SetUpdateVersion = nullptr;
    decltype(&::SetUpdateCallback) SetUpdateCallback = nullptr;

private:
    template <typename F> void Bind(F& function, const char* name);

    QLibrary FLibrary;
    bool FAllBound = true;
    QString FError;
};
