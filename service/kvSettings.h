#pragma once

#include <QString>

#include "service/CorbelinApi.h"

// The values a host may set through the exports; each starts from a default taken from the host.
struct TkvSettings
{
    QString AppName;
    QString Vendor;
    QString AppVersion;
    QString SplashCopyright;
    QString SplashVersion;
    QString SplashBeta;
    QString SplashModules;
    QString SplashCredits;
    QString SplashImageResource;
    QString UpdateAppCode;
    QString UpdateVersion;
    TkvSplashButtonCallback SplashButtonCallback = nullptr; // none: the built-in credits dialog
    TkvUpdateCallback UpdateCallback = nullptr;
};
