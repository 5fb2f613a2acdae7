// The exported functions: thin doors from the C interface into the library. Every export catches every error and
// turns it into result 6 with the last error set; no exception ever leaves the library.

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
        // Converts the text and keeps the bytes in this object, so the returned pointer stays good
        // after the call. The next Hold on the same object replaces them, and a caller that needs
        // the text longer has to copy it first.
        const char* Hold(const QString& text)
        {
            // Two threads in the same export must not replace FText at the same moment.
            QMutexLocker locker(&FLock);
            FText = StringToAnsi(text);
            return FText.constData();
        }

    private:
        QMutex FLock;
        QByteArray FText;
    };

    // One holder for each export that hands out a text: a call of GetLastError therefore leaves
    // the pointer from GetErrorDescription valid. A new export of this kind needs its own holder.
    THeldText ErrorDescriptionText;
    THeldText LastErrorText;
    THeldText VersionText;

    // The shared body of the plain text setters. The pointer to member picks the field of
    // TkvSettings, so a setter is one line that names its export and its field.
    int SetText(const char* exportName, const char* value, QString TkvSettings::*field)
    {
        return kvLastError::Guard(exportName, [&] {
            const QString text = AnsiToString(value);
            // The text is converted before Change takes the configuration's lock, so only the
            // assignment runs under it. The function given to Change must not call Settings or
            // Change itself, because that lock is not recursive.
            TkvConfiguration::Instance().Change([&](TkvSettings& settings) { settings.*field = text; });
            return ecNoError;
        });
    }

    // The update check's worker ends with the program or the library, whichever goes first, and never in the
    // destruction of static objects, when the objects it uses may be gone.
    [[gnu::destructor]] void ShutdownOnUnload()
    {
        TkvUpdateChecker::Shutdown();
    }

    // Called inside an export's Guard before any window is touched. Its exceptions become result
    // 6, with the message here as the last error, so the host learns which export was misused.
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
// Gathers what the host has set into one content object and hands it to the splash window. The
// settings are read at this call, so a host sets its texts and callback before it.
int ShowSplashAbout(TkvWindowHandle parent, int flags)
{
    return kvLastError::Guard("ShowSplashAbout", [&] {
        RequireWindows("ShowSplashAbout");
        TkvConfiguration& config = TkvConfiguration::Instance();
        // A copy, not a reference: the fields below all come from one moment even if another
        // thread changes a setting, and no lock is held when ResourceText takes it again for the
        // macros.
        const TkvSettings settings = config.Settings();
        TkvSplashAbout::TContent content;
        content.Copyright = settings.SplashCopyright;
        content.Version = settings.SplashVersion;
        content.Beta = settings.SplashBeta;
        content.Modules = settings.SplashModules;
        // Credits set by the host win and are shown as given. Otherwise the resource entry is used
        // with its macros replaced, and a missing entry gives empty credits instead of an error.
        content.Credits = settings.SplashCredits.isEmpty()
                              ? config.ResourceText(QStringLiteral("SplashCredits")).value_or(QString())
                              : settings.SplashCredits;
        content.ImageResource = settings.SplashImageResource;
        content.ButtonCallback = settings.SplashButtonCallback;
        TkvSplashAbout::ShowSplash(parent, flags, content);
        return ecNoError;
    });
}

int HideSplashAbout(int flags)
{
    return kvLastError::Guard("HideSplashAbout", [&] {
        // Without a splash there is nothing to hide, so the call succeeds even in a program
        // without widgets or on another thread. The window rules apply only once a splash exists.
        if (TkvSplashAbout::Current() != nullptr) {
            RequireWindows("HideSplashAbout");
            TkvSplashAbout::HideSplash(flags);
        }
        // Success is 1 here, not 0, whether or not a splash was open. An error still gives 6.
        return 1;
    });
}

int CheckForUpdates(std::intptr_t userValue, TkvWindowHandle parent, int flags)
{
    // The checker's own result code is passed through unchanged; Guard only adds result 6 for an
    // exception.
    return kvLastError::Guard("CheckForUpdates",
                              [&] { return TkvUpdateChecker::Instance().CheckForUpdates(userValue, parent, flags); });
}

int GetErrorDescription(int code, const char** text)
{
    return kvLastError::Guard("GetErrorDescription", [&] {
        // A null pointer is allowed and simply skips the text.
        if (text != nullptr) {
            *text = ErrorDescriptionText.Hold(ErrorDescription(code));
        }
        return ecNoError;
    });
}

int GetLastError(const char** text)
{
    return kvLastError::Guard("GetLastError", [&] {
        if (text != nullptr) {
            *text = LastErrorText.Hold(kvLastError::Text());
        }
        return ecNoError;
    });
}

// Tells three cases apart: no version data at all (ecResourceError), data without this item
// (ecInvalidKey), and an item found (ecNoError).
int GetVersionText(const char* item, const char** text)
{
    return kvLastError::Guard("GetVersionText", [&] {
        // The reference can be kept without a lock because the configuration fills the version
        // data in its constructor and does not change it later.
        const std::optional<TkvHostVersion>& host = TkvConfiguration::Instance().HostVersion();
        const std::optional<QString> value = host ? host->Item(AnsiToString(item)) : std::nullopt;
        // Written before the result is decided, so in both failing cases the caller receives an
        // empty text and not an untouched pointer.
        if (text != nullptr) {
            *text = VersionText.Hold(value.value_or(QString()));
        }
        if (!host) {
            return ecResourceError;
        }
        return value ? ecNoError : ecInvalidKey;
    });
}

int SetResourceLibrary(const char* fileName)
{
    return kvLastError::Guard("SetResourceLibrary", [&] {
        // A load that reports failure gives its own code, while one that throws ends as 6 through
        // Guard.
        return TkvResources::Instance().Load(AnsiToString(fileName)) ? ecNoError : ecFailedToLoadResources;
    });
}

// The name also replaces "%AppName%" and is part of the data folder's path, so setting it later
// moves that folder.
int SetAppName(const char* value)
{
    return SetText("SetAppName", value, &TkvSettings::AppName);
}

int SetVendor(const char* value)
{
    return SetText("SetVendor", value, &TkvSettings::Vendor);
}

// Stored as given, without the shortening the default gets. With "5.3.1" the macro "%AppVersion%"
// gives "5.3.1", while the data folder uses "5.0".
int SetAppVersion(const char* value)
{
    return SetText("SetAppVersion", value, &TkvSettings::AppVersion);
}

// An empty text brings back the credits of the resource file in ShowSplashAbout.
int SetSplashCredits(const char* value)
{
    return SetText("SetSplashCredits", value, &TkvSettings::SplashCredits);
}

int SetSplashImageResource(const char* value)
{
    return SetText("SetSplashImageResource", value, &TkvSettings::SplashImageResource);
}

int SetSplashBeta(const char* value)
{
    return SetText("SetSplashBeta", value, &TkvSettings::SplashBeta);
}

int SetSplashModules(const char* value)
{
    return SetText("SetSplashModules", value, &TkvSettings::SplashModules);
}

// The alias at the end of the file refers to this function by its unmangled name, so renaming it
// means changing the alias too.
int SetSplashCopyright(const char* value)
{
    return SetText("SetSplashCopyright", value, &TkvSettings::SplashCopyright);
}

// Independent of SetAppVersion: neither setter changes the other's value.
int SetSplashVersion(const char* value)
{
    return SetText("SetSplashVersion", value, &TkvSettings::SplashVersion);
}

int SetSplashButtonCallback(TkvSplashButtonCallback callback)
{
    return kvLastError::Guard("SetSplashButtonCallback", [&] {
        // The pointer is captured by value and stored under the configuration's lock, like the
        // texts.
        TkvConfiguration::Instance().Change(
            [callback](TkvSettings& settings) { settings.SplashButtonCallback = callback; });
        return ecNoError;
    });
}

// Replaces the default taken from the host's "InternalName" item.
int SetUpdateAppCode(const char* value)
{
    return SetText("SetUpdateAppCode", value, &TkvSettings::UpdateAppCode);
}

int SetUpdateVersion(const char* value)
{
    return SetText("SetUpdateVersion", value, &TkvSettings::UpdateVersion);
}

int SetUpdateCallback(TkvUpdateCallback callback)
{
    return kvLastError::Guard("SetUpdateCallback", [&] {
        TkvConfiguration::Instance().Change([callback](TkvSettings& settings) { settings.UpdateCallback = callback; });
        return ecNoError;
    });
}
}

// The name hosts bind carries a leading blank, which C++ cannot spell; it is an alias of the function above.
__asm__(".globl \" SetSplashCopyright\"\n\t"
        ".type \" SetSplashCopyright\", @function\n\t"
        ".set \" SetSplashCopyright\", SetSplashCopyright");
