// A host program for the service library: loads it by name, as the examination manager does, calls every export
// and prints one line per call ("Export=result:text"). Options: --version-data registers version data first;
// --resources FILE uses that resource file for the update check.

#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QVariant>

#include "tests/service/CorbelinLibrary.h"

namespace
{
    // Takes the text by const reference, which the GetVersionText call in main() depends on.
    // Flushing after each line keeps the output complete up to a call that crashes.
    void Print(const char* name, int result, const QString& text = {})
    {
        std::printf("%s=%d:%s\n", name, result, text.toLocal8Bit().constData());
        std::fflush(stdout);
    }

    // Handed to the library as its update callback. The code stands in the result place, followed
    // by the user value, flags and message; the cast fits the pointer-sized value to %lld.
    void PrintUpdate(std::intptr_t userValue, int flags, const char* message, int code)
    {
        std::printf("UpdateCallback=%d:%lld,%d,%s\n", code, static_cast<long long>(userValue), flags, message);
        std::fflush(stdout);
    }
} // namespace

// Returns 1 only when the library fails to load. Results of the exports are printed, not judged,
// so a failing call does not change the exit code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption versionData(QStringLiteral("version-data"));
    const QCommandLineOption resources(QStringLiteral("resources"), QString(), QStringLiteral("file"));
    parser.addOptions({versionData, resources});
    parser.process(app);
    // Set before the library is loaded, so the data is in place from its first call.
    if (parser.isSet(versionData)) {
        QApplication::setApplicationName(QStringLiteral("HostProduct"));
        QApplication::setOrganizationName(QStringLiteral("HostVendor"));
        QApplication::setApplicationVersion(QStringLiteral("7.3.0"));
        app.setProperty("InternalName", QStringLiteral("HOST"));
    }

    TCorbelinLibrary library;
    // Without the library there is nothing to call, so the reason is printed as the one line of
    // output.
    if (!library.IsLoaded()) {
        Print("Load", 1, library.ErrorString());
        return 1;
    }
    Print("Load", 0);

    QString text;
    // Argument order does not matter here: the text is bound by reference and read inside Print(),
    // after VersionText() has filled it.
    Print("GetVersionText", library.VersionText("ProductName", text), text);
    Print("GetErrorDescription", 0, library.ErrorDescription(34));
    // Stored first because C++ leaves the order of arguments open, and LastError() must be asked
    // after this call.
    const int shown = library.ShowSplashAbout(0, 0);
    Print("ShowSplashAbout", shown, library.LastError());
    Print("HideSplashAbout", library.HideSplashAbout(0));
    Print("GetLastError", 0, library.LastError());
    Print("CheckForUpdates", library.CheckForUpdates(0, 0, 1));

    // The update check with the defaults of the application name, vendor and version.
    const QByteArray resourceFile = parser.value(resources).toLocal8Bit();
    // Without the option this line is missing from the output.
    if (!resourceFile.isEmpty()) {
        Print("SetResourceLibrary", library.SetResourceLibrary(resourceFile.constData()));
    }
    Print("SetUpdateAppCode", library.SetUpdateAppCode("HOSTCODE"));
    Print("SetUpdateVersion", library.SetUpdateVersion("1.2.3"));
    Print("SetUpdateCallback", library.SetUpdateCallback(&PrintUpdate));
    Print("CheckForUpdates", library.CheckForUpdates(42, 0, 1));
    // Removes the callback, so later calls no longer reach PrintUpdate().
    Print("SetUpdateCallback", library.SetUpdateCallback(nullptr));

    Print("SetAppName", library.SetAppName("Host"));
    Print("SetVendor", library.SetVendor("Host Vendor"));
    Print("SetAppVersion", library.SetAppVersion("2.5"));
    Print("SetSplashCredits", library.SetSplashCredits("Credits"));
    Print("SetSplashImageResource", library.SetSplashImageResource("SplashImage"));
    Print("SetSplashBeta", library.SetSplashBeta("Beta"));
    Print("SetSplashModules", library.SetSplashModules("Modules"));
    Print("SetSplashCopyright", library.SetSplashCopyright("Copyright"));
    Print("SetSplashVersion", library.SetSplashVersion("Version"));
    Print("SetSplashButtonCallback", library.SetSplashButtonCallback(nullptr));
    Print("SetResourceLibrary", library.SetResourceLibrary("/nonexistent/CorbelinResources.rcc"));
    return 0;
}
