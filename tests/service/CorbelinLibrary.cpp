/*
 * Loads the service library at run time and resolves its exports into function pointers, noting
 * failures in FError instead of throwing. The constructor does all of this, so IsLoaded has its
 * final answer once the object exists, and callers must ask it before they use a pointer, which
 * may be null. The text helpers call through these pointers and turn the C strings they get into
 * QString copies.
 */
#include "tests/service/CorbelinLibrary.h"

TCorbelinLibrary::TCorbelinLibrary()
    : FLibrary(QStringLiteral(CORBELIN_DIR "/corbelin"))
{
    if (!FLibrary.load()) {
        FError = FLibrary.errorString();
        FAllBound = false;
        return;
    }
    Bind(ShowSplashAbout, "ShowSplashAbout");
    Bind(HideSplashAbout, "HideSplashAbout");
    Bind(CheckForUpdates, "CheckForUpdates");
    Bind(GetErrorDescription, "GetErrorDescription");
    Bind(GetLastError, "GetLastError");
    Bind(GetVersionText, "GetVersionText");
    Bind(SetResourceLibrary, "SetResourceLibrary");
    Bind(SetAppName, "SetAppName");
    Bind(SetVendor, "SetVendor");
    Bind(SetAppVersion, "SetAppVersion");
    Bind(SetSplashCredits, "SetSplashCredits");
    Bind(SetSplashImageResource, "SetSplashImageResource");
    Bind(SetSplashBeta, "SetSplashBeta");
    Bind(SetSplashModules, "SetSplashModules");
    // The leading space is part of the name looked up; resolve matches names exactly.
    Bind(SetSplashCopyright, " SetSplashCopyright");
    Bind(SetSplashVersion, "SetSplashVersion");
    Bind(SetSplashButtonCallback, "SetSplashButtonCallback");
    Bind(SetUpdateAppCode, "SetUpdateAppCode");
    Bind(SetUpdateVersion, "SetUpdateVersion");
    Bind(SetUpdateCallback, "SetUpdateCallback");
}

bool TCorbelinLibrary::IsLoaded() const
{
    return FAllBound;
}

QString TCorbelinLibrary::ErrorString() const
{
    return FError;
}

QString TCorbelinLibrary::ErrorDescription(int code)
{
    const char* text = nullptr;
    GetErrorDescription(code, &text);
    return QString::fromLatin1(text);
}

QString TCorbelinLibrary::LastError()
{
    const char* text = nullptr;
    GetLastError(&text);
    return QString::fromLatin1(text);
}

int TCorbelinLibrary::VersionText(const char* item, QString& text)
{
    const char* value = nullptr;
    const int result = GetVersionText(item, &value);
    // A value left null gives an empty text, so an unknown item also clears what the caller's
    // string held before.
    text = QString::fromLatin1(value);
    return result;
}

template <typename F> void TCorbelinLibrary::Bind(F& function, const char* name)
{
    function = reinterpret_cast<F>(FLibrary.resolve(name));
    // Binding goes on after a missing export, so FError ends up naming all of them, one after
    // another.
    if (function == nullptr) {
        FAllBound = false;
        FError += QStringLiteral("missing export \"%1\"; ").arg(QString::fromLatin1(name));
    }
}
