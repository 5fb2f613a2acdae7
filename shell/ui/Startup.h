#pragma once

#include <functional>

#include <QString>

class IConnectInteraction;
class ISessionInteraction;
class IUpgradeInteraction;
class TfrmOSCEMain;

// What the start-up may be given in place of its defaults; tests run it in-process with stand-ins.
struct TStartupOptions
{
    // The service library; empty: the one beside the program.
    QString ServiceLibrary;
    // Where the single-instance locks are kept; empty: the user's runtime folder.
    QString LockFolder;
    // The crash report; empty: the product's report file in the user's documents.
    QString CrashReportFile;
    // The windows of the log-on, the connection and the upgrade; none: the program's own.
    ISessionInteraction* Session = nullptr;
    IConnectInteraction* Connect = nullptr;
    IUpgradeInteraction* Upgrade = nullptr;
    // Loads the sheet and client definitions once connected; none: the session's.
    std::function<void()> LoadDefinitions;
    // Whether the program's standard definitions are installed into a database that lacks them, after the archives of
    // the shared data folder.
    bool InstallStandardDefinitions = true;
    // Told of the main window once it and its child windows exist, before the message loop runs.
    std::function<void(TfrmOSCEMain&)> MainWindowCreated;
};

// The exit code of a start refused for a reason the program explains (a data-link file it does not trust, folders
// it cannot write): the code a start that cannot go on has always ended with, though no crash report is written.
inline constexpr int StartupRefusedExitCode = 70;

// The message shown when the start-up cannot go on: the error, then where the crash report is (nothing of it when
// none was written, as for a refusal the program explains).
QString StartupFailedMessage(const QString& error, const QString& reportFile);

// The printer chosen at start-up, from which print set-ups start: the default one, or the first installed when
// there is no default; empty without printers.
QString StartupPrinterName();

// The examination manager: one copy per user session, the splash screen, the connection, the log-on, the main
// window and the message loop. Needs the application object; answers the program's exit code.
int RunVantrel(const TStartupOptions& options = {});
