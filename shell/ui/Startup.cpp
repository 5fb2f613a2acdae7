#include "shell/ui/Startup.h"

#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include "platform/base/TwError.h"
#include "platform/crashreport/CrashReport.h"
#include "platform/crashreport/FreezeWatchdog.h"
#include "foundation/HelpTopics.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmBase.h"
#include "data/ConnectInteraction.h"
#include "data/EmbeddedDatabase.h"
#include "data/ExamAudit.h"
#include "data/SqlUtilities.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/dmBNMain.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/ui/ConnectDialogs.h"
#include "data/ui/UpgradeDialogs.h"
#include "data/ui/frmLogin.h"
#include "data/ui/frmUserChild.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelPrompt.h"
#include "model/Printers.h"
#include "model/SessionInteraction.h"
#include "model/ui/MessagePrompt.h"
#include "model/ui/SessionDialogs.h"
#include "model/ui/SystemPrinters.h"
#include "model/ui/frmDummyChild.h"
#include "conversion/DatabaseCheck.h"
#include "conversion/DefinitionImport.h"
#include "conversion/StandardDefinitions.h"
#include "conversion/ui/frmConvertDatabase.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ui/ReportWindows.h"
#include "reporting/ui/ReportingPort.h"
#include "reporting/ui/ReportingWindows.h"
#include "scanning/ui/ScanningPort.h"
#include "scanning/ui/ScanningWindows.h"
#include "sheets/ui/SheetWindows.h"
#include "shell/ServiceLibrary.h"
#include "shell/SingleInstance.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"
#include "shell/ui/frmStyleChild.h"

namespace
{
    // The seven data modules, created in this order and freed in the reverse one.
    struct TDataModules
    {
        TdmOSCEData OSCEData;
        TdmOSCEADOData OSCEADOData;
        TdmOSCECandData OSCECandData;
        TdmBNMain BNMain;
        TdmBNADOData BNADOData;
        TdmBNData BNData;
        TdmUser User;
    };

    // What the layers below the shell call back while the program runs: the windows of the session, the
    // connection, the upgrade, the model's questions, the SQL warnings, the conversion and the reports, the scanning
    // and the sheet windows, then the printers and the main window once they exist. Registered here and unregistered in
    // the reverse order when the start-up ends.
    class TStartupHooks final
    {
    public:
        explicit TStartupHooks(const TStartupOptions& options)
        {
            FUpgradeDialogs.SetAdministratorLogin(LoginAdministrator);
            SetSessionInteraction(options.Session != nullptr ? options.Session : &FSessionDialogs);
            SetConnectInteraction(options.Connect != nullptr ? options.Connect : &FConnectDialogs);
            SetUpgradeInteraction(options.Upgrade != nullptr ? options.Upgrade : &FUpgradeDialogs);
            SetSqlWarningHandler([](const QString& text) { TMessageBox::Warning(nullptr, text); });
            SetModelPrompt(&FPrompt);
            SetDatabaseConversion(RunDatabaseConversion);
            SetReportInteraction(&FReportWindows);
            SetReportingPort(&FReportingWindows);
            // The grids placed on the windows get their "Export to Excel" item from the reports.
            TfrmBase::SetAddExportMenu([](QAbstractItemView* grid, const QString& caption) {
                if (IReportingPort* reporting = ReportingPort()) {
                    reporting->AddExportMenu(grid, caption);
                }
            });
            SetScanningPort(&FScanningWindows);
            SetSheetsPort(&FSheetWindows);
        }

        ~TStartupHooks()
        {
            SetMainWindowPort(nullptr);
            SetPrinters(nullptr);
            SetSheetsPort(nullptr);
            SetScanningPort(nullptr);
            TfrmBase::SetAddExportMenu(nullptr);
            SetReportingPort(nullptr);
            SetReportInteraction(nullptr);
            SetDatabaseConversion({});
            SetModelPrompt(nullptr);
            SetSqlWarningHandler({});
            SetUpgradeInteraction(nullptr);
            SetConnectInteraction(nullptr);
            SetSessionInteraction(nullptr);
        }

        TStartupHooks(const TStartupHooks&) = delete;
        TStartupHooks& operator=(const TStartupHooks&) = delete;

        // What is printed goes to this printer until the user chooses another.
        void RegisterPrinters(const QString& currentPrinter)
        {
            FPrinters = std::make_unique<TSystemPrinters>(currentPrinter);
            SetPrinters(FPrinters.get());
        }

        void RegisterMainWindow(TfrmOSCEMain& mainWindow)
        {
            SetMainWindowPort(&mainWindow);
        }

    private:
        TConnectDialogs FConnectDialogs;
        TUpgradeDialogs FUpgradeDialogs;
        TSessionDialogs FSessionDialogs;
        TMessagePrompt FPrompt;
        TScanningWindows FScanningWindows;
        TSheetWindows FSheetWindows;
        TReportWindows FReportWindows;
        TReportingWindows FReportingWindows;
        std::unique_ptr<TSystemPrinters> FPrinters;
    };

    QString& StartupPrinter()
    {
        static QString printer;
        return printer;
    }

    void SetHelpFile()
    {
        THelpSystem::SetHelpFile(THelpTopics::InstalledContents());
        THelpSystem::SetUserGuide(Globals().UserGuide());
    }

    // The users view: the window receives the session's user, terms and audit log, the user table, the main window's
    // commands, tool bar and menu each time before it is shown docked.
    void RegisterUserChild(TfrmOSCEMain& mainWindow, TfrmUserChild& child, TGlobals& session, TdmUser& users)
    {
        mainWindow.SetChild(TfrmOSCEMain::cvUsers, &child, [&mainWindow, &child, &session, &users] {
            child.SetCurrentUser(&session.User());
            child.SetUserTable(&users.dsADOUser());
            // Changes to users are audited here as in the maintenance window, unless auditing is switched off.
            child.SetAudit(session.Options().AuditEnabled ? &session.AppAudit() : nullptr);
            child.SetNewUserAction(mainWindow.Actions().Action(actUserAdd));
            child.SetEditUserAction(mainWindow.Actions().Action(actUserEdit));
            child.SetDeleteUserAction(mainWindow.Actions().Action(actUserDelete));
            child.SetUserToolbar(mainWindow.UsersToolBar());
            child.SetShowToolbar(true);
            child.SetUserMenu(mainWindow.UsersMenu());
            child.SetBankLabel(QString());
            child.SetExamLabel(session.ExamSettings().ExamLabel);
            child.SetQuestionLabel(session.ExamSettings().StationLabel);
            child.SetUserEditOptions(TUserEditOptions(ueExam) | ueQuestion);
            child.SetDocked(true);
        });
    }

    // The stations view: the window shows the stations of the main window's current examination in the station
    // table and runs the main window's Stations commands.
    void RegisterStationChild(TfrmOSCEMain& mainWindow, TfrmStationChild& child)
    {
        mainWindow.SetChild(TfrmOSCEMain::cvStations, &child, [&mainWindow, &child] {
            child.SetMainWindow(&mainWindow);
            child.SetStationTable(TdmOSCEData::Instance() != nullptr ? &TdmOSCEData::Instance()->dsStation() : nullptr);
            child.SetExam(mainWindow.CurrentExamObject());
        });
    }

    // The candidates and examiners view: the window shows what the main window's view asks for, in its examination.
    void RegisterCandidateChild(TfrmOSCEMain& mainWindow, TfrmCandChild& child)
    {
        mainWindow.SetChild(TfrmOSCEMain::cvCandidates, &child, [&mainWindow, &child] {
            child.SetMainWindow(&mainWindow);
            child.SetExam(mainWindow.CurrentExamObject());
            child.SetExaminers(mainWindow.Examiners());
        });
    }

    // The examinations view: the window uses the main window's commands, menu and tool bar.
    void RegisterExamChild(TfrmOSCEMain& mainWindow, TfrmExamChild& child)
    {
        mainWindow.SetChild(TfrmOSCEMain::cvExams, &child, [&mainWindow, &child] { child.SetMainWindow(&mainWindow); });
    }

    // The definition archives that the common data folder holds and the database does not yet; then the program's
    // standard ones that it does not hold either, so that a new database can print and read sheets.
    QStringList InstallDefinitionArchives(const QString& folder, bool standard)
    {
        TDefinitionImport import(Globals());
        QStringList installed;
        import.ImportDefinitions(folder, nullptr, &installed);
        if (standard) {
            InstallStandardDefinitions(import, &installed);
        }
        return installed;
    }

    // The service library's splash fades out in the event loop after the call that hides it has returned. A start
    // that ends before the main window runs the event loop until the window has gone, so that the fade is not cut
    // off; a fade that does not end within two seconds is not waited for any longer.
    void AwaitSplashClosed()
    {
        QPointer<QWidget> splash;
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->objectName() == QLatin1String("TkvSplashAbout") && window->isVisible()) {
                splash = window;
            }
        }
        // The events are processed here rather than in an event loop of its own, which would not run at all once
        // the application has been told to quit.
        QTimer wake;
        wake.start(10);
        QElapsedTimer clock;
        clock.start();
        while (splash && splash->isVisible() && clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    // The error that ends the start-up. A refusal the program explains is shown as its message alone; anything else
    // is unexpected and goes to the crash report, and the user is told where it is.
    int EndStartup(std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const ERefusal& refusal) {
            TMessageBox::Error(nullptr, StartupFailedMessage(refusal.Message(), QString()));
            return StartupRefusedExitCode;
        } catch (...) {
            // Reported below, outside the handler.
        }
        const QString reportFile =
            TCrashReport::ReportException(error, QStringLiteral("The start-up could not go on."));
        TMessageBox::Error(nullptr, StartupFailedMessage(TCrashReport::DescribeException(error), reportFile));
        return TCrashReport::ExitCode;
    }
} // namespace

QString StartupFailedMessage(const QString& error, const QString& reportFile)
{
    const QString text = QStringLiteral("The program could not start: %1").arg(error);
    return reportFile.isEmpty() ? text : text + QStringLiteral("\n\nA report has been written to %1.").arg(reportFile);
}

QString StartupPrinterName()
{
    return StartupPrinter();
}

int RunVantrel(const TStartupOptions& options)
{
    // The crash reporter comes first, so that whatever follows is reported.
    TCrashReport::Install(options.CrashReportFile.isEmpty() ? GetCrashReportFileName() : options.CrashReportFile);
    TFreezeWatchdog watchdog;
    watchdog.Start();

    // One copy per user session; the second one touches nothing.
    TSingleInstance instance(options.LockFolder.isEmpty() ? TSingleInstance::DefaultFolder() : options.LockFolder);
    if (!instance.Acquire()) {
        TMessageBox::Show(nullptr, QMessageBox::NoIcon, QString(), TSingleInstance::AlreadyRunningMessage());
        return 0;
    }
    TStartupHooks hooks(options);
    // The session finds or makes the user's data-link files: a home folder that cannot be written, or a machine-wide
    // file that other users may have changed, ends the start here with the reason shown, not with an abort and no
    // word.
    bool firstStart = false;
    std::optional<TGlobals> created;
    try {
        // A machine that never ran the program has no data-link file yet: it gets the embedded default database (a
        // legacy database converted first has written its own into the file by then, which that leaves alone).
        firstStart = !QFileInfo::exists(FindUdlFile(QString(), false));
        created.emplace();
    } catch (...) {
        return EndStartup(std::current_exception());
    }
    TGlobals& session = *created;
    session.SetFormPlacements(std::make_unique<TSessionFormPlacements>());

    const TServiceLibrary service(options.ServiceLibrary.isEmpty() ? TServiceLibrary::DefaultFileName()
                                                                   : options.ServiceLibrary);
    service.ShowSplashAbout(0, TServiceLibrary::SplashFadeIn);
    SetHelpFile();
    // A legacy Paradox database configured on this machine (or Ctrl held) is converted first.
    if (!CheckDatabaseAtStartup(Globals(), SessionInteraction())) {
        service.HideSplashAbout(TServiceLibrary::HideFadeOut);
        AwaitSplashClosed();
        return EConnectionAbandoned::ExitCode;
    }

    TDataModules modules;
    std::exception_ptr failure;
    try {
        if (firstStart) {
            CreateEmbeddedDatabase(session.UDLFileName());
        }
        if (const std::optional<int> exitCode = session.ConnectAtStartup()) {
            service.HideSplashAbout(TServiceLibrary::HideFadeOut);
            AwaitSplashClosed();
            return *exitCode;
        }
        modules.BNData.SetDatasets(dtMSDE);
        if (options.LoadDefinitions) {
            options.LoadDefinitions();
        } else {
            session.LoadSheets();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The log-on shows while the splash fades out.
    service.HideSplashAbout(TServiceLibrary::HideFadeOut);
    // The first failure is the one to report: a log-on that fails or is cancelled after it changes nothing.
    try {
        if (!session.LoginUser(true) && !failure) {
            AwaitSplashClosed();
            return 0;
        }
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        AwaitSplashClosed();
        return EndStartup(failure);
    }
    // Nothing before the main window prints, and the printer system is slow to ask (it loads its libraries and tries
    // the print server): the log-on does not wait for it.
    StartupPrinter() = CheckDefaultPrinter();
    hooks.RegisterPrinters(StartupPrinter());

    TfrmOSCEMain mainWindow(&service);
    hooks.RegisterMainWindow(mainWindow);
    mainWindow.SetDefinitionInstaller([standard = options.InstallStandardDefinitions](const QString& folder) {
        return InstallDefinitionArchives(folder, standard);
    });
    QObject::connect(&mainWindow, &QDialog::finished, qApp, &QCoreApplication::quit);
    // The child windows, hidden, in the order the program has always made them.
    TfrmStationChild stationChild;
    RegisterStationChild(mainWindow, stationChild);
    TfrmCandChild candChild;
    RegisterCandidateChild(mainWindow, candChild);
    TfrmStyleChild styleChild;
    mainWindow.SetChild(TfrmOSCEMain::cvStyles, &styleChild);
    TfrmExamChild examChild;
    RegisterExamChild(mainWindow, examChild);
    const TfrmDummyChild richTextHost;
    TfrmUserChild userChild;
    RegisterUserChild(mainWindow, userChild, session, modules.User);
    if (options.MainWindowCreated) {
        options.MainWindowCreated(mainWindow);
    }
    mainWindow.showMaximized();
    const int exitCode = QApplication::exec();
    // The help viewer is a program of its own; nothing of it needs closing here.
    return exitCode;
}
