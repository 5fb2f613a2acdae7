#include "shell/ui/MainWindowCommands.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QUrl>

#include "foundation/StandardFolders.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/frmViewFile.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "conversion/DefinitionImport.h"
#include "conversion/ui/frmConvertDatabase.h"
#include "shell/ServiceLibrary.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/SideBar.h"
#include "shell/ui/frmOSCEMain.h"

TMainWindowCommands::TMainWindowCommands(TfrmOSCEMain& window, const TServiceLibrary* service)
    : QObject(&window)
    , FWindow(window)
    , FService(service)
{
    const auto bind = [this](TActionId id, void (TMainWindowCommands::*command)()) {
        BindCommand(*FWindow.Actions().Action(id), this, [this, command] { (this->*command)(); });
    };
    bind(actAddDefinition, &TMainWindowCommands::AddDefinitionFiles);
    bind(actConvertDatabase, &TMainWindowCommands::ConvertDatabase);
    bind(actMergeDatabase, &TMainWindowCommands::MergeDatabase);
    bind(actFileExit, &TMainWindowCommands::FileExit);
    bind(actLogOff, &TMainWindowCommands::LogOff);
    bind(actHelp, &TMainWindowCommands::ShowHelp);
    bind(actHelpUserGuide, &TMainWindowCommands::ShowUserGuide);
    bind(actHelpWebsite, &TMainWindowCommands::ShowWebsite);
    bind(actHelpSupport, &TMainWindowCommands::ShowSupport);
    if (FService != nullptr && FService->IsLoaded()) {
        bind(actCheckForUpdates, &TMainWindowCommands::CheckForUpdates);
        bind(actHelpAbout, &TMainWindowCommands::ShowAbout);
    }
}

// The archives picked are installed, those installed copied into the common data folder, where the start-up of
// every user finds them; the import's messages are shown afterwards, also when it ended with an error.
void TMainWindowCommands::AddDefinitionFiles()
{
    const QStringList files = FWindow.PickDefinitionFiles();
    if (files.isEmpty()) {
        return;
    }
    QStringList log;
    const auto showLog = [&log] {
        if (!log.isEmpty()) {
            ViewStringsWithoutTabs(log, QStringLiteral("Import Log"), QString());
        }
    };
    try {
        TDefinitionImport(Globals()).ImportDefinitions(files, &log, GetCommonAppDataDir(true));
    } catch (...) {
        showLog();
        throw;
    }
    showLog();
}

void TMainWindowCommands::ConvertDatabase()
{
    RunConversion(false);
}

void TMainWindowCommands::MergeDatabase()
{
    RunConversion(true);
}

// The conversion dialog beside the program's database: a conversion must not overwrite it, a merge goes into it.
// The view shown before comes back afterwards.
void TMainWindowCommands::RunConversion(bool merge)
{
    FWindow.CloseChildForms();
    TfrmConvertDatabase dialog(&FWindow);
    dialog.SetApplicationType(atVantrel);
    dialog.TakeLogInFrom(Globals().UDLFileName());
    if (merge) {
        dialog.SetMerge(true);
    } else if (TdmOSCEADOData* main = TdmOSCEADOData::Instance()) {
        QSqlDatabase db = main->Database();
        dialog.SetDisallowDatabase(GetCurrentDatabase(db));
    }
    dialog.exec();
    if (const int selected = FWindow.SideBar()->Selected(); selected >= 0) {
        FWindow.SideBar()->Button(selected)->click();
    }
}

void TMainWindowCommands::FileExit()
{
    FWindow.CloseChildForms();
    FWindow.close();
}

void TMainWindowCommands::LogOff()
{
    FWindow.CloseChildForms();
    TGlobals& session = Globals();
    if (TdmUser* users = TdmUser::Instance(); session.Logon() && users != nullptr) {
        session.User().LogoutUser(&users->dsADOUser());
    }
    session.SetUserLevel(ulNone);
    // Nobody is logged on while the log-on window asks: the status bar names no one until someone is.
    FWindow.SetUserStatus(QString());
    if (session.LoginUser(false)) {
        FWindow.SetActions();
    } else {
        // Nobody logged on again: the program ends once this command has run to its end.
        QCoreApplication::quit();
    }
    FWindow.OpenStartView();
    FWindow.SetActions();
}

void TMainWindowCommands::ShowHelp()
{
    THelpSystem::ShowContext(0);
}

void TMainWindowCommands::ShowUserGuide()
{
    OpenFileOrTell(&FWindow, Globals().UserGuide());
}

void TMainWindowCommands::ShowWebsite()
{
    const QString site = GetProductUrl();
    OpenUrlOrTell(&FWindow, QUrl(site), QStringLiteral("No web browser was found to open %1.").arg(site));
}

void TMainWindowCommands::ShowSupport()
{
    FWindow.ShowHelpForForm();
}

void TMainWindowCommands::CheckForUpdates()
{
    FService->CheckForUpdates(std::intptr_t(&FWindow), FWindow.winId(), TServiceLibrary::UpdateInteractive);
}

void TMainWindowCommands::ShowAbout()
{
    FService->ShowSplashAbout(FWindow.winId(), TServiceLibrary::AboutFlags);
}
