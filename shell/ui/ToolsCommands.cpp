/*
 * Runs the tool commands of the main window, each bound to its action, and restores the connection
 * after a loss. Most commands open a modal dialog and afterwards bring the session and the visible
 * view into line with what was changed. The options can also choose another database, which leads
 * through a full change of connection with a new log-on. All of them work on the one global
 * session and the shared data modules, so the order of saving, closing and reading again matters.
 * Scope guards do the closing steps, so that an early return or an error does not skip them.
 */
#include "shell/ui/ToolsCommands.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/ErrorDetails.h"
#include "data/ConnectInteraction.h"
#include "data/ExamAudit.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/ui/frmAuditMaintain.h"
#include "data/ui/frmLoggedInUsers.h"
#include "model/DatabaseReconnect.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/ui/frmMaintain.h"
#include "sheets/ui/SheetsPort.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmStyleChild.h"

TToolsCommands::TToolsCommands(TfrmOSCEMain& window)
    : QObject(&window)
    , FWindow(window)
{
    const auto bind = [this](TActionId id, void (TToolsCommands::*command)()) {
        BindCommand(*FWindow.Actions().Action(id), this, [this, command] { (this->*command)(); });
    };
    bind(actToolsOptions, &TToolsCommands::Options);
    bind(actToolsExamTemplateOptions, &TToolsCommands::ExamTemplateOptions);
    bind(actToolsMaintain, &TToolsCommands::Maintain);
    bind(actToolsSheets, &TToolsCommands::Sheets);
    bind(actToolsViewAuditLog, &TToolsCommands::ViewAuditLog);
    bind(actToolsAuditMaintain, &TToolsCommands::AuditMaintain);
    SetReconnectHandler([this] { ReconnectAfterLoss(); });
}

TToolsCommands::~TToolsCommands()
{
    // The handler holds a pointer to this object, so it must be gone before the object is.
    SetReconnectHandler({});
}

// Answers a new object that the caller owns, or null when there is no data module, the current
// number is 0 or the examination is not found. The table is opened first if needed, because the
// search works on it.
std::unique_ptr<TOSCE> TToolsCommands::LoadCurrentExam() const
{
    TdmOSCEData* data = TdmOSCEData::Instance();
    const int examNo = Globals().CurrentExam();
    if (data == nullptr || examNo == 0) {
        return nullptr;
    }
    if (!data->dsExam().Active()) {
        data->dsExam().Open();
    }
    auto exam = std::make_unique<TOSCE>(&Globals(), &data->dsExam());
    if (!exam->Find(examNo, false)) {
        return nullptr;
    }
    exam->LoadFromFile();
    return exam;
}

void TToolsCommands::Options()
{
    TGlobals& session = Globals();
    const bool deletedVisible = session.DeletedVisible();
    const bool auditEnabled = session.Options().AuditEnabled;
    // The view comes back after the dialog is gone, also after an error or a cancel.
    const auto reopen = qScopeGuard([this] { ShowErrorsOf([this] { FWindow.ReopenCurrentView(); }); });
    // Declared after the guard and before the dialog: the dialog, which holds a plain pointer to
    // the examination, goes first, then the examination, and only then does the view reopen. The
    // pointer may be null.
    const std::unique_ptr<TOSCE> exam = LoadCurrentExam();
    TfrmOptions dialog(&FWindow);
    dialog.SetMainWindow(&FWindow);
    dialog.SetOldDataType(session.DatabaseType());
    dialog.SetOldDatabase(session.DatabaseDir());
    dialog.SetEditTemplate(false);
    dialog.SetOSCE(exam.get());
    // Should the program stop while the options are open (or another database be chosen), the next start opens
    // no examination.
    session.SaveCurrentExam(0);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (session.Options().AuditEnabled != auditEnabled) {
        // The variable holds the setting from before the dialog, so true here means that auditing
        // has just been switched off.
        session.Audit(auditEnabled ? QStringLiteral("Audit Disabled") : QStringLiteral("Audit Enabled"), 0);
    }
    if (dialog.BrowsePressed()) {
        if (!Reconnect(dialog)) {
            return;
        }
    } else if (session.DeletedVisible() != deletedVisible) {
        // Only a visible examinations window is refreshed here.
        if (TfrmBaseChild* exams = FWindow.Child(TfrmOSCEMain::cvExams); exams != nullptr && exams->isVisible()) {
            exams->RefreshData(this);
        }
    }
    FWindow.SetActions();
}

// Moves the session to the database chosen in the dialog. False means that the program has already
// been told to end, because the connection was abandoned or the log-on did not succeed, and the
// caller must do nothing more with the session.
bool TToolsCommands::Reconnect(const TfrmOptions& dialog)
{
    TGlobals& session = Globals();
    FWindow.CloseChildForms();
    // The log-out goes through the user table of the old database, so it has to come before that
    // connection is closed and the new type and folder are set.
    if (TdmUser* users = TdmUser::Instance(); session.Logon() && users != nullptr) {
        session.User().LogoutUser(&users->dsADOUser());
    }
    if (TdmOSCEADOData* main = TdmOSCEADOData::Instance()) {
        main->CloseDatabase();
    }
    session.SetDatabaseType(dialog.NewDataType());
    session.SetFolder(dialog.NewDatabase());
    // Connecting through the session also hands the new connection to the examination and candidate modules; the
    // user has seen why it failed before choosing to end.
    try {
        session.GetGlobals(true, true);
    } catch (const EConnectionAbandoned&) {
        QCoreApplication::exit(EConnectionAbandoned::ExitCode);
        return false;
    }
    // The remembered examination belongs to the old database and must not be looked up in the new
    // one. The sheets are loaded and the definition files installed before the log-on.
    FWindow.ForgetCurrentExam();
    session.LoadSheets();
    FWindow.InstallDefinitionFiles();
    // The level held in the old database is dropped before the log-on, so that it does not carry
    // over to the new one.
    session.SetUserLevel(ulNone);
    if (!session.LoginUser(false)) {
        QCoreApplication::quit();
        return false;
    }
    FWindow.SetActions();
    if (auto* styles = qobject_cast<TfrmStyleChild*>(FWindow.Child(TfrmOSCEMain::cvStyles))) {
        styles->SetStyles();
    }
    if (TdmOSCEData* data = TdmOSCEData::Instance(); data != nullptr && !data->dsExam().Active()) {
        data->dsExam().Open();
    }
    FWindow.Actions().Action(actViewExams)->trigger();
    return true;
}

// Unlike a change of database, this keeps the user and the database settings and asks for no new
// log-on. If the reconnection answers false, nothing is read again and the view stays as it is.
void TToolsCommands::ReconnectAfterLoss()
{
    DisconnectDatabase();
    try {
        if (!ReconnectDatabase()) {
            return;
        }
    } catch (const EConnectionAbandoned&) {
        // This only asks the event loop to stop and then returns, so the method has to leave by
        // itself before it touches the session.
        QCoreApplication::exit(EConnectionAbandoned::ExitCode);
        return;
    }
    // What the session read over the old connection is read again over the new one.
    Globals().GetGlobals(true, true);
    FWindow.Actions().Action(actViewExams)->trigger();
}

void TToolsCommands::ExamTemplateOptions()
{
    TGlobals& session = Globals();
    // The current examination's settings come back and the view reopens, also after an error or a cancel.
    const auto restore = qScopeGuard([this, &session] {
        // Each step is wrapped separately, so that an error in the first does not keep the view
        // from reopening. An exception that left the guard's destructor would end the program.
        ShowErrorsOf([&session] { session.GetGlobals(true, false); });
        ShowErrorsOf([this] { FWindow.ReopenCurrentView(); });
    });
    TfrmOptions dialog(&FWindow);
    dialog.SetMainWindow(&FWindow);
    dialog.SetEditTemplate(true);
    // The ampersand marks the shortcut letter in a menu text; a window title would show it as a
    // character.
    dialog.setWindowTitle(FWindow.Actions().Action(actToolsExamTemplateOptions)->text().remove(QLatin1Char('&')));
    session.SetGlobals(true);
    // The template is kept under examination number 0: its settings take the place of the current
    // ones in the session while the dialog is open, and are stored under 0 only when it is
    // accepted.
    session.GetExamGlobals(0, {}, false);
    if (dialog.exec() == QDialog::Accepted) {
        session.SetExamGlobals(0);
    }
}

void TToolsCommands::Maintain()
{
    TdmOSCEADOData* main = TdmOSCEADOData::Instance();
    if (main == nullptr) {
        return;
    }
    QSqlDatabase db = main->Database();
    QStringList agreed;
    // Nothing is opened unless this is confirmed; the users agreed to here are handed on to the
    // dialog.
    if (!ConfirmLoggedInUsers(db, {}, &agreed)) {
        return;
    }
    TGlobals& session = Globals();
    TfrmMaintain dialog(&FWindow);
    dialog.SetAgreedUsers(agreed);
    dialog.SetCurrentUser(&session.User());
    dialog.SetExamNo(session.CurrentExam());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // A restored database may differ in everything, so the session is read again and the
    // examinations view opened. Otherwise a refresh of the current window is enough, and only if
    // the dialog asks for it.
    if (dialog.DatabaseRestored()) {
        session.GetGlobals(true, true);
        FWindow.Actions().Action(actViewExams)->trigger();
    } else if (dialog.RefreshChild()) {
        if (TfrmBaseChild* child = FWindow.CurrentChild()) {
            child->RefreshData(this);
        }
    }
}

void TToolsCommands::Sheets()
{
    ISheetsPort* sheets = SheetsPort();
    if (sheets == nullptr) {
        return;
    }
    // Hidden or deleted definitions leave the choices at once, also when the list ended in an error.
    const auto reload = qScopeGuard([] { ShowErrorsOf([] { Globals().LoadSheets(); }); });
    sheets->ShowDefinitionList(&FWindow);
}

void TToolsCommands::ViewAuditLog()
{
    Globals().ViewAuditLog(0);
}

void TToolsCommands::AuditMaintain()
{
    TfrmAuditMaintain dialog(&FWindow);
    dialog.SetAudit(&Globals().AppAudit());
    // The result is not used: nothing here depends on how the dialog was closed.
    dialog.exec();
}
