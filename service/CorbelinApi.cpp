// The exported functions: thin doors from the C interface into the library. The three window and update exports
// catch every error and turn it into result 6 with the last error set; no exception ever leaves the library.

#include "service/CorbelinApi.h"

#include <QMutex>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "service/kvConfiguration.h"
#include "service/kvErrorCodes.h"
#include "service/kvLastError.h"
#include "service/kvMessages.h"
#include "service/kvResources.h"
#include "service/kvSplashAbout.h"
#include "service/kvUpdateChecker.h"

using namespace kvErrorCodes;

namespace
{
    // A text handed out by one export, valid until that export hands out the next one.
    class THeldText final
    {
    public:
        const char* Hold(const QString& text)
        {
            QMutexLocker locker(&FLock);
            FText = StringToAnsi(text);
            return FText.constData();
        }

    private:
        QMutex FLock;
        QByteArray FText;
    };

    THeldText ErrorDescriptionText;
    THeldText LastErrorText;
    THeldText VersionText;

    int SetText(const char* value, QString TkvSettings::*field)
    {
        const QString text = AnsiToString(value);
        TkvConfiguration::Instance().Change([&](TkvSettings& settings) { settings.*field = text; });
        return ecNoError;
    }

    void RequireWindows(const char* exportName)
    {
        if (!TkvMessages::HasWidgets()) {
            throw ETwError(
                QStringLiteral("%1 needs a program with a widget application.").arg(QString::fromLatin1(exportName)));
        }
        if (!TkvMessages::IsGuiThread()) {
            throw ETwError(
                QStringLiteral("%1 must be called on the program's GUI thread.").arg(QString::fromLatin1(exportName)));
        }
    }
} // namespace

extern "C" {
int ShowSplashAbout(TkvWindowHandle parent, int flags)
{
    try {
        RequireWindows("ShowSplashAbout");
        TkvConfiguration& config = TkvConfiguration::Instance();
        const TkvSettings settings = config.Settings();
        TkvSplashAbout::TContent content;
        content.Copyright = settings.SplashCopyright;
        content.Version = settings.SplashVersion;
        content.Beta = settings.SplashBeta;
        content.Modules = settings.SplashModules;
        content.Credits = settings.SplashCredits.isEmpty()
                              ? config.ResourceText(QStringLiteral("SplashCredits")).value_or(QString())
                              : settings.SplashCredits;
        content.ImageResource = settings.SplashImageResource;
        content.ButtonCallback = settings.SplashButtonCallback;
        TkvSplashAbout::ShowSplash(parent, flags, content);
        return ecNoError;
    } catch (...) {
        return kvLastError::Record("ShowSplashAbout");
    }
}

int HideSplashAbout(int flags)
{
    try {
        if (TkvSplashAbout::Current() != nullptr) {
            RequireWindows("HideSplashAbout");
            TkvSplashAbout::HideSplash(flags);
        }
        return 1;
    } catch (...) {
        return kvLastError::Record("HideSplashAbout");
    }
}

int CheckForUpdates(std::intptr_t userValue, TkvWindowHandle parent, int flags)
{
    try {
        return TkvUpdateChecker::Instance().CheckForUpdates(userValue, parent, flags);
    } catch (...) {
        return kvLastError::Record("CheckForUpdates");
    }
}

int GetErrorDescription(int code, const char** text)
{
    if (text != nullptr) {
        *text = ErrorDescriptionText.Hold(ErrorDescription(code));
    }
    return ecNoError;
}

int GetLastError(const char** text)
{
    if (text != nullptr) {
        *text = LastErrorText.Hold(kvLastError::Text());
    }
    return ecNoError;
}

int GetVersionText(const char* item, const char** text)
{
    const std::optional<TkvHostVersion>& host = TkvConfiguration::Instance().HostVersion();
    const std::optional<QString> value = host ? host->Item(AnsiToString(item)) : std::nullopt;
    if (text != nullptr) {
        *text = VersionText.Hold(value.value_or(QString()));
    }
    if (!host) {
        return ecResourceError;
    }
    return value ? ecNoError : ecInvalidKey;
}

int SetResourceLibrary(const char* fileName)
{
    return TkvResources::Instance().Load(AnsiToString(fileName)) ? ecNoError : ecFailedToLoadResources;
}

int SetAppName(const char* value)
{
    return SetText(value, &TkvSettings::AppName);
}

int SetVendor(const char* value)
{
    return SetText(value, &TkvSettings::Vendor);
}

int SetAppVersion(const char* value)
{
    return SetText(value, &TkvSettings::AppVersion);
}

int SetSplashCredits(const char* value)
{
    return SetText(value, &TkvSettings::SplashCredits);
}

int SetSplashImageResource(const char* value)
{
    return SetText(value, &TkvSettings::SplashImageResource);
}

int SetSplashBeta(const char* value)
{
    return SetText(value, &TkvSettings::SplashBeta);
}

int SetSplashModules(const char* value)
{
    return SetText(value, &TkvSettings::SplashModules);
}

int SetSplashCopyright(const char* value)
{
    return SetText(value, &TkvSettings::SplashCopyright);
}

int SetSplashVersion(const char* value)
{
    return SetText(value, &TkvSettings::SplashVersion);
}

int SetSplashButtonCallback(TkvSplashButtonCallback callback)
{
    TkvConfiguration::Instance().Change(
        [callback](TkvSettings& settings) { settings.SplashButtonCallback = callback; });
    return ecNoError;
}

int SetUpdateAppCode(const char* value)
{
    return SetText(value, &TkvSettings::UpdateAppCode);
}

int SetUpdateVersion(const char* value)
{
    return SetText(value, &TkvSettings::UpdateVersion);
}

int SetUpdateCallback(TkvUpdateCallback callback)
{
    TkvConfiguration::Instance().Change([callback](TkvSettings& settings) { settings.UpdateCallback = callback; });
    return ecNoError;
}
}

// The name hosts bind carries a leading blank, which C++ cannot spell; it is an alias of the function above.
__asm__(".globl \" SetSplashCopyright\"\n\t"
        ".type \" SetSplashCopyright\", @function\n\t"
        ".set \" SetSplashCopyright\", SetSplashCopyright");
