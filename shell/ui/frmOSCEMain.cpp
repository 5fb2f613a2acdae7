/*
 * Runs the main window: it docks one view at a time into its panels, keeps the current
 * examination, and decides which commands are available. Facts() gathers the state of the session,
 * examination and tables, separate rule functions turn it into command, menu and status settings,
 * and Apply() puts these on the controls. Changing a view goes through SwitchView, which closes
 * the old view, docks the new one and afterwards applies the rules again. The child windows are
 * registered from outside with SetChild, and a view without a window stays disabled. FirstShow
 * creates the examination object and FormClose releases it.
 */
#include "shell/ui/frmOSCEMain.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "foundation/StandardFolders.h"
#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmBaseChild.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/ClientExtraFieldSource.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "sheets/ui/SheetsPort.h"
#include "shell/ServiceLibrary.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/MainMenus.h"
#include "shell/ui/MainWindowCommands.h"
#include "shell/ui/ReportCommands.h"
#include "shell/ui/SideBar.h"
#include "shell/ui/StatusPanels.h"
#include "shell/ui/ToolsCommands.h"
#include "shell/ui/frmCandChild.h"
#include "ui_frmOSCEMain.h"

namespace
{
    // The side bar's colour, 0x652F00 as the bar has always stored it (blue, green, red).
    const QColor SideBarColor(0x00, 0x2F, 0x65);

    // The design values of the side bar: caption, hint, tag, image.
    const TSideBarItem DesignSideBar[SideBarItemCount] = {
        {QStringLiteral("Examinations"), QStringLiteral("View Examinations"), ExamsTag, 2, true},
        {QStringLiteral("Stations"), QStringLiteral("View Stations"), StationsTag, 1, true},
        {QStringLiteral("Candidates"), QStringLiteral("View Candidates"), CandidatesTag, 3, true},
        {QStringLiteral("Examiners"), QStringLiteral("View Examiners"), ExaminersTag, 4, true},
        {QStringLiteral("Users"), QStringLiteral("View Users"), UsersTag, 0, true},
    };

    // The category of the commands each child window binds.
    const QString ChildCategories[TfrmOSCEMain::cvCount] = {ExamCategory,
                                                            QString(),
                                                            StationsCategory,
                                                            CandidatesCategory,
                                                            UsersCategory};

    // Null when there is no data module or it has no connection. The test is the same for both
    // tables, so when one is available the other is too.
    TtwExamTable* CandidateTable(bool examiners)
    {
        TdmOSCECandData* data = TdmOSCECandData::Instance();
        if (data == nullptr || data->Connection().isEmpty()) {
            return nullptr;
        }
        return examiners ? &data->dsExaminer() : &data->dsCand();
    }

    // The view a side bar item opens, by its tag.
    std::optional<TfrmOSCEMain::TChildView> ViewOfTag(int tag)
    {
        // Candidates and examiners share one window; fExaminers tells which of the two it is
        // showing. An unknown tag gives no view, and SetActions then disables the item.
        switch (tag) {
        case ExamsTag:
            return TfrmOSCEMain::cvExams;
        case StationsTag:
            return TfrmOSCEMain::cvStations;
        case CandidatesTag:
        case ExaminersTag:
            return TfrmOSCEMain::cvCandidates;
        case UsersTag:
            return TfrmOSCEMain::cvUsers;
        default:
            return std::nullopt;
        }
    }

    // Filter text can remain in a table while filtering is switched off, so both are tested.
    bool HasOwnFilter(const TtwExamTable* table)
    {
        return table != nullptr && table->Filtered() && !table->Filter().isEmpty();
    }
} // namespace

TfrmOSCEMain::TfrmOSCEMain(const TServiceLibrary* service, QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , FUi(std::make_unique<Ui::frmOSCEMain>())
    , FActions(new TActionRegistry(this))
    , FService(service)
    , FDefinitionFilesPicker([](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
        // The default picker; SetDefinitionFilesPicker can put another in its place.
        return QFileDialog::getOpenFileNames(owner, caption, folder, filter);
    })
    , FExtraFields(std::make_unique<TClientExtraFieldSource>())
{
    FUi->setupUi(this);
    // A top-level window of its own, which Escape does not close.
    setWindowFlags(Qt::Window);
    setWindowTitle(QCoreApplication::applicationName());
    // The dock panels get layouts without margins so that an embedded child can fill its panel.
    FUi->pnlDockLeft->setLayout(new QVBoxLayout());
    FUi->pnlDock->setLayout(new QVBoxLayout());
    for (QWidget* panel : {FUi->pnlDockLeft, FUi->pnlDock}) {
        panel->layout()->setContentsMargins(0, 0, 0, 0);
    }
    FUi->splDock->setSizes({185, 800});
    ShowPanels(false, false, true);
    for (int i = 0; i < SideBarItemCount; ++i) {
        FUi->sbMain->SetItem(i, DesignSideBar[i]);
    }
    connect(FUi->sbMain, &TSideBar::ItemClicked, this, &TfrmOSCEMain::SideBarItemClick);
    // The menus are built from the registry's actions, and BindCommands hands this window to
    // command objects, so the registry, the menus and the bindings are set up in this order.
    FMenus = std::make_unique<TMainMenus>(*FActions, this, layout(), FUi->pnlBars);
    BindCommands();
    // Installed before the first Update below, so that the rule for hidden child windows is
    // already in place for it.
    FActions->SetUpdateHandler([this](TAction& action) { DisableHiddenChildAction(action); });
    FActions->InstallShortcuts(this);
    FActions->Update();
}

TfrmOSCEMain::~TfrmOSCEMain()
{
    // A child window hides itself through the menus and the status bar, which must still exist then.
    for (const QPointer<TfrmBaseChild>& child : FChildren) {
        // The pointers are guarded ones that turn null when a child has been destroyed elsewhere.
        if (child != nullptr) {
            child->hide();
        }
    }
    if (TdmOSCECandData* cand = TdmOSCECandData::Instance()) {
        // The data module holds a plain pointer to FExtraFields, which is destroyed with this
        // window, so the pointer is withdrawn first.
        cand->SetExtraFieldSource(nullptr);
    }
    // The start-up registers the window; one that goes first withdraws itself so that no call reaches it.
    if (&MainWindowPort() == this) {
        SetMainWindowPort(nullptr);
    }
}

// --- commands ------------------------------------------------------------------------------------------------------

void TfrmOSCEMain::Bind(TActionId id, void (TfrmOSCEMain::*command)())
{
    // The member function pointer is captured by value and called on this window, so the binding
    // needs nothing else to stay alive.
    BindCommand(*FActions->Action(id), this, [this, command] { (this->*command)(); });
}

// Opening an examination and viewing the stations are two commands with one effect.
void TfrmOSCEMain::BindCommands()
{
    Bind(actViewExams, &TfrmOSCEMain::ViewExams);
    Bind(actViewStations, &TfrmOSCEMain::ViewStations);
    Bind(actExamOpen, &TfrmOSCEMain::ViewStations);
    Bind(actViewCands, &TfrmOSCEMain::ViewCandidates);
    Bind(actViewExaminers, &TfrmOSCEMain::ViewExaminers);
    Bind(actViewUsers, &TfrmOSCEMain::ViewUsers);
    // The window owns them as their parent.
    new TMainWindowCommands(*this, FService);
    new TReportCommands(*this);
    new TToolsCommands(*this);
}

// --- access --------------------------------------------------------------------------------------------------------

TActionRegistry& TfrmOSCEMain::Actions() const
{
    return *FActions;
}

QMenu* TfrmOSCEMain::ExamsMenu() const
{
    return FMenus->Menu(TMainMenus::mmExams);
}

QFrame* TfrmOSCEMain::ExamsCoolBar() const
{
    return FMenus->CoolBar(TMainMenus::tbExams);
}

QMenu* TfrmOSCEMain::UsersMenu() const
{
    return FMenus->Menu(TMainMenus::mmUsers);
}

QToolBar* TfrmOSCEMain::UsersToolBar() const
{
    return FMenus->ToolBar(TMainMenus::tbUsers);
}

QMenu* TfrmOSCEMain::StationsMenu() const
{
    return FMenus->Menu(TMainMenus::mmStations);
}

QFrame* TfrmOSCEMain::StationsCoolBar() const
{
    return FMenus->CoolBar(TMainMenus::tbStations);
}

QMenu* TfrmOSCEMain::CandidatesMenu() const
{
    return FMenus->Menu(TMainMenus::mmCandidates);
}

QFrame* TfrmOSCEMain::CandidatesCoolBar() const
{
    return FMenus->CoolBar(TMainMenus::tbCandidates);
}

QMenu* TfrmOSCEMain::ReportsMenu() const
{
    return FMenus->Menu(TMainMenus::mmReports);
}

TSideBar* TfrmOSCEMain::SideBar() const
{
    return FUi->sbMain;
}

TStatusPanels* TfrmOSCEMain::StatusBar() const
{
    return FUi->barMain;
}

// The window is remembered but not owned. It is hidden at once, as showing it is up to the view
// methods. The prepare function is run by Dock before each showing. Passing null withdraws a view,
// whose command is then disabled at the next SetActions.
void TfrmOSCEMain::SetChild(TChildView view, TfrmBaseChild* child, std::function<void()> prepare)
{
    FChildren[view] = child;
    FPrepare[view] = std::move(prepare);
    if (child != nullptr) {
        child->hide();
    }
    FActions->Update();
}

TfrmBaseChild* TfrmOSCEMain::Child(TChildView view) const
{
    return FChildren[view];
}

void TfrmOSCEMain::SetDefinitionInstaller(TDefinitionInstaller installer)
{
    FDefinitionInstaller = std::move(installer);
}

QStringList TfrmOSCEMain::PickDefinitionFiles()
{
    // Without a session there is no import folder, and the file dialog picks its own starting
    // place.
    const QString folder = TGlobals::Instance() != nullptr ? Globals().ImportDir() : QString();
    // The file dialog separates the patterns of a filter with blanks.
    return FDefinitionFilesPicker(this,
                                  QStringLiteral("Load Vantrel Definition File"),
                                  folder,
                                  QStringLiteral("Vantrel Definition Files (*.cdf *.sdf)"));
}

void TfrmOSCEMain::SetDefinitionFilesPicker(TFilesPicker picker)
{
    FDefinitionFilesPicker = std::move(picker);
}

bool TfrmOSCEMain::Examiners() const
{
    return fExaminers;
}

bool TfrmOSCEMain::ShowingDatabaseConfiguration() const
{
    return fShowingDatabaseConfiguration;
}

void TfrmOSCEMain::SetShowingDatabaseConfiguration(bool showing)
{
    fShowingDatabaseConfiguration = showing;
}

TfrmBaseChild* TfrmOSCEMain::CurrentChild() const
{
    // A closed child stays inside its panel: the one not hidden is the one docked, else the first one there.
    for (const bool shownOnly : {true, false}) {
        for (QWidget* panel : {FUi->pnlDock, FUi->pnlDockLeft}) {
            const auto children = panel->findChildren<TfrmBaseChild*>(QString(), Qt::FindDirectChildrenOnly);
            for (TfrmBaseChild* child : children) {
                if (!shownOnly || !child->isHidden()) {
                    return child;
                }
            }
        }
    }
    return nullptr;
}

int TfrmOSCEMain::GetHelpContext(QWidget* control)
{
    TfrmBaseChild* child = CurrentChild();
    // Help follows the docked view; 0 is returned when nothing is docked.
    return child != nullptr ? child->GetHelpContext(control) : 0;
}

// --- state rules ---------------------------------------------------------------------------------------------------

TMainWindowFacts TfrmOSCEMain::Facts() const
{
    // A snapshot taken afresh at each call. Facts that cannot be determined, for want of an
    // examination or a session, keep their defaults, so the rules can run at any time.
    TMainWindowFacts facts;
    facts.ShowingExaminers = fExaminers;
    if (fCurrentExam != nullptr) {
        // Examination 0 is the template, never a current examination.
        facts.HasExam = fCurrentExam->fExamNo != 0;
        facts.ExamNo = fCurrentExam->fExamNo;
        facts.ExaminerNoLength = fCurrentExam->fSheetDef != nullptr ? fCurrentExam->fSheetDef->fExaminerNoLength : 0;
        // An active examination counts as locked.
        facts.ExamLocked = fCurrentExam->fStatus == esActive;
    }
    facts.DefinitionList = SheetsPort() != nullptr;
    facts.CandFiltered = HasOwnFilter(CandidateTable(false));
    facts.ExaminerFiltered = HasOwnFilter(CandidateTable(true));
    const TGlobals* session = TGlobals::Instance();
    // The facts below all come from the session or are of use only with one.
    if (session == nullptr) {
        return facts;
    }
    facts.ExamLabel = session->ExamSettings().ExamLabel;
    facts.StationLabel = session->ExamSettings().StationLabel;
    facts.CandLabel = session->ExamSettings().CandLabel;
    facts.ExaminerLabel = session->ExamSettings().ExaminerLabel;
    facts.TopicsLabel = session->ExamSettings().TopicsLabel;
    facts.Logon = session->Logon();
    facts.Administrator = session->UserLevel() == ulAdministrator;
    facts.CanBackup = session->User().fPrivileges.fCanBackup;
    // Without a user level there is no description to show.
    if (session->UserLevel() != ulNone) {
        facts.UserDescription = session->User().fDescription;
    }
    facts.UserName = session->User().fUserName;
    facts.DatabaseName = session->DatabaseName();
    facts.AuditEnabled = session->Options().AuditEnabled;
    facts.EnhancedScoring = session->Options().EnhancedScoring;
    facts.HasResponses = session->ExamRecords().Contains(erResps);
    facts.HasExaminers = session->ExamRecords().Contains(erExaminers);
    // The guide the start-up found beside the program.
    facts.HasHelpFile = !THelpSystem::HelpFile().isEmpty();
    facts.HasUserGuide = !session->UserGuide().isEmpty();
    return facts;
}

// Only the properties a rule has set are changed; the rest keep their present value. That is what
// lets SetExamActions put its settings on top of those SetActions applied before.
void TfrmOSCEMain::Apply(const TMainWindowState& state)
{
    FActions->Apply(state.Actions);
    for (const auto& [id, command] : state.MenuItems) {
        QAction* item = FMenus->Item(id);
        if (command.Caption) {
            item->setText(*command.Caption);
        }
        if (command.Hint) {
            // The hint has two parts: the short one becomes the tool tip, and the long one the
            // status tip that event() shows in the first status panel.
            item->setToolTip(ShortHint(*command.Hint));
            item->setStatusTip(LongHint(*command.Hint));
        }
        if (command.Visible) {
            item->setVisible(*command.Visible);
        }
        if (command.Enabled) {
            item->setEnabled(*command.Enabled);
        }
    }
    if (state.SideBar) {
        for (int i = 0; i < SideBarItemCount; ++i) {
            FUi->sbMain->SetItem(i, (*state.SideBar)[size_t(i)]);
        }
    }
}

// Works from the general to the particular: the rules for the session, then the views without a
// window, then the rules for the examination, then the status texts. It should be called after
// anything that Facts() reads has changed.
void TfrmOSCEMain::SetActions()
{
    TMainWindowState state = ActionsFor(Facts());
    // A view whose window the program does not have yet cannot be chosen.
    const std::pair<TActionId, TChildView> views[] = {{actViewExams, cvExams},
                                                      {actViewStations, cvStations},
                                                      {actViewCands, cvCandidates},
                                                      {actViewExaminers, cvCandidates},
                                                      {actViewUsers, cvUsers}};
    for (const auto& [id, view] : views) {
        if (FChildren[view] == nullptr) {
            state.Actions[id].Enabled = false;
        }
    }
    // The side bar settings are used here without a test, so ActionsFor must supply them.
    for (TSideBarItem& item : *state.SideBar) {
        // An item the rules have disabled stays disabled; this step can only take away. The tag is
        // tested before its view is used as an index.
        item.Enabled = item.Enabled && ViewOfTag(item.Tag).has_value() && FChildren[*ViewOfTag(item.Tag)] != nullptr;
    }
    Apply(state);
    SetExamActions();
    UpdateStatus();
}

// The part of SetActions that depends on the examination, for use when the general rules need not
// run again.
void TfrmOSCEMain::SetExamActions()
{
    Apply(ExamActionsFor(Facts()));
    FActions->Update();
}

void TfrmOSCEMain::UpdateStatus()
{
    const TStatusTexts texts = StatusFor(Facts());
    SetExamStatus(texts.Exam);
    SetUserStatus(texts.User);
}

void TfrmOSCEMain::DisableHiddenChildAction(TAction& action)
{
    // The styles view is left out because it has no command category. The method disables actions
    // but never enables them, so it cannot override a rule that switched one off.
    for (const TChildView view : {cvExams, cvStations, cvCandidates, cvUsers}) {
        if (DisablesHiddenChildAction(action.Category(), ChildCategories[view], IsShowing(view), fLockActionUpdate)) {
            action.setEnabled(false);
        }
    }
}

// A plain flag, not a counter: one unlock ends any number of locks, and CloseChildForms unlocks as
// well.
void TfrmOSCEMain::LockActionUpdate()
{
    fLockActionUpdate = true;
}

void TfrmOSCEMain::UnlockActionUpdate()
{
    fLockActionUpdate = false;
}

void TfrmOSCEMain::RefreshChildActions()
{
    if (TfrmBaseChild* child = CurrentChild()) {
        child->SetActions();
    }
}

// --- status --------------------------------------------------------------------------------------------------------

QString TfrmOSCEMain::Status() const
{
    return fStatus;
}

// The text is kept besides being shown, because hints temporarily replace it in panel 0 and
// event() has to put it back. Panel 1 holds the examination and panel 2 the user.
void TfrmOSCEMain::SetStatus(const QString& text)
{
    fStatus = text;
    FUi->barMain->SetText(0, text);
}

QString TfrmOSCEMain::ExamStatus() const
{
    return fExamStatus;
}

void TfrmOSCEMain::SetExamStatus(const QString& text)
{
    fExamStatus = text;
    FUi->barMain->SetText(1, text);
}

QString TfrmOSCEMain::UserStatus() const
{
    return fUserStatus;
}

void TfrmOSCEMain::SetUserStatus(const QString& text)
{
    fUserStatus = text;
    FUi->barMain->SetText(2, text);
}

bool TfrmOSCEMain::event(QEvent* event)
{
    // The long part of the hint of whatever is under the mouse shows in the first panel; the status text
    // comes back when the mouse leaves it.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip is the signal that the mouse has left, so the stored status returns.
        FUi->barMain->SetText(0, tip.isEmpty() ? fStatus : tip);
        return true;
    }
    return TfrmBaseSizeableDialog::event(event);
}

// --- enabling ------------------------------------------------------------------------------------------------------

void TfrmOSCEMain::DisableMainMenu()
{
    FUi->sbMain->setEnabled(false);
    FMenus->SetMenusEnabled(false);
}

void TfrmOSCEMain::EnableMainMenu()
{
    FUi->sbMain->setEnabled(true);
    FMenus->SetMenusEnabled(true);
    // Comes last because the two calls above enable everything at once; the rules then switch off
    // what is not allowed at present.
    SetActions();
}

bool TfrmOSCEMain::FormEnabled() const
{
    return isEnabled();
}

void TfrmOSCEMain::SetFormEnabled(bool enabled)
{
    // Declared first so that it runs last: the menus follow after the window and its child have
    // changed, even if one of those steps throws. When enabling, the rules then see the final
    // state.
    const auto menus = qScopeGuard([this, enabled] {
        if (enabled) {
            EnableMainMenu();
        } else {
            DisableMainMenu();
        }
    });
    setEnabled(enabled);
    if (TfrmBaseChild* child = CurrentChild()) {
        SetControlsEnabled(child, enabled);
    }
}

void TfrmOSCEMain::SetEnabled(bool enabled)
{
    SetFormEnabled(enabled);
}

bool TfrmOSCEMain::IsEnabled() const
{
    return FormEnabled();
}

// --- views ---------------------------------------------------------------------------------------------------------

bool TfrmOSCEMain::IsShowing(TChildView view) const
{
    // isVisible() also depends on the parents, so a child in a hidden panel does not count as
    // showing.
    return FChildren[view] != nullptr && FChildren[view]->isVisible();
}

// Frames each change of view. Painting is held back so that the steps in between are not seen, and
// commands are off meanwhile. The guard restores both also when the body returns early or throws,
// and it applies the rules to the new view before painting resumes.
void TfrmOSCEMain::SwitchView(const std::function<void()>& body)
{
    FUi->pnlRight->setUpdatesEnabled(false);
    DisableMainMenu();
    const auto restore = qScopeGuard([this] {
        EnableMainMenu();
        FUi->pnlRight->setUpdatesEnabled(true);
    });
    body();
}

// The view must have a window; the callers test that first. It is prepared before it is embedded
// and shown, so it appears with its data up to date. Embedding is skipped when the window already
// sits in this panel.
void TfrmOSCEMain::Dock(TChildView view, QWidget* panel)
{
    TfrmBaseChild* child = FChildren[view];
    if (FPrepare[view]) {
        FPrepare[view]();
    }
    if (child->parentWidget() != panel) {
        child->Embed(panel);
    }
    child->show();
}

void TfrmOSCEMain::HideChild(TChildView view)
{
    if (IsShowing(view)) {
        FChildren[view]->hide();
    }
}

void TfrmOSCEMain::ShowPanels(bool left, bool splitter, bool main)
{
    FUi->pnlDockLeft->setVisible(left);
    // Handle 1 is the bar between the two panels; a splitter's handle 0 is not used.
    if (QSplitterHandle* handle = FUi->splDock->handle(1)) {
        handle->setVisible(splitter);
    }
    FUi->pnlDock->setVisible(main);
}

// Marks the view in the side bar and among the commands. Positions count from 0 in the order of
// DesignSideBar, so 1 is Stations.
void TfrmOSCEMain::SelectView(int sideBarItem, TActionId action)
{
    FUi->sbMain->Select(sideBarItem);
    FActions->SetChecked(action);
}

void TfrmOSCEMain::SideBarItemClick(int index)
{
    // The tag decides, not the position, and the action is triggered in place of a direct call so
    // that a click takes the same way as the menu command.
    switch (FUi->sbMain->Item(index).Tag) {
    case ExamsTag:
        FActions->Action(actViewExams)->trigger();
        break;
    case StationsTag:
        FActions->Action(actViewStations)->trigger();
        break;
    case CandidatesTag:
        FActions->Action(actViewCands)->trigger();
        break;
    case ExaminersTag:
        FActions->Action(actViewExaminers)->trigger();
        break;
    case UsersTag:
        FActions->Action(actViewUsers)->trigger();
        break;
    default:
        break;
    }
}

// Leaves no view open, which each view method relies on before it docks its own. It also resets
// fExaminers, so a caller who needs the old value must save it first, and one who wants examiners
// must set it afterwards.
void TfrmOSCEMain::CloseChildForms()
{
    SetStatus(QString());
    // Only a window being closed takes a level of its update lock, which its next showing ends: a closed window
    // stays inside its panel, and locking it again (a view reopened) would leave its commands disabled for good.
    if (TfrmBaseChild* child = CurrentChild(); child != nullptr && !child->isHidden()) {
        child->BeginLock();
    }
    if (IsShowing(cvStyles)) {
        FChildren[cvStyles]->hide();
        // The left panel serves the styles view alone, so it goes with it.
        FUi->pnlDockLeft->hide();
    }
    for (const TChildView view : {cvExams, cvStations, cvCandidates, cvUsers}) {
        HideChild(view);
    }
    FMenus->CoolBar(TMainMenus::tbUsers)->hide();
    fExaminers = false;
    // Any lock taken for the old view ends here, so that the Update below can judge the commands
    // by the windows now hidden.
    UnlockActionUpdate();
    FActions->Update();
}

void TfrmOSCEMain::ViewExams()
{
    // Choosing the view already open does nothing. ReopenCurrentView therefore has to close it
    // before calling this method.
    if (IsShowing(cvExams) || FChildren[cvExams] == nullptr) {
        return;
    }
    SwitchView([this] {
        CloseChildForms();
        SelectView(0, actViewExams);
        FUi->pnlDockLeft->hide();
        FUi->pnlDock->hide();
        // The styles list needs both the option and a registered window.
        const bool styles =
            TGlobals::Instance() != nullptr && Globals().Options().ShowStyles && FChildren[cvStyles] != nullptr;
        if (styles) {
            const int dockWidth = FUi->pnlDock->width();
            // One third goes to the styles and the rest to the examinations. Subtracting instead
            // of computing two thirds loses no pixel to rounding: 1000 becomes 333 and 667.
            FUi->splDock->setSizes({dockWidth / 3, dockWidth - dockWidth / 3});
            Dock(cvStyles, FUi->pnlDockLeft);
        }
        // The main panel stays hidden until its child is docked, and is shown last.
        ShowPanels(styles, styles, false);
        Dock(cvExams, FUi->pnlDock);
        FUi->pnlDock->show();
        setWindowTitle(QCoreApplication::applicationName());
    });
}

void TfrmOSCEMain::ViewStations()
{
    if (IsShowing(cvStations) || FChildren[cvStations] == nullptr) {
        return;
    }
    SwitchView([this] {
        CloseChildForms();
        ShowPanels(false, false, false);
        // If no examination can be opened, the view ends with both panels hidden and the previous
        // selection unchanged; SwitchView still turns the menus on again.
        if (!OpenCurrentExam()) {
            return;
        }
        SelectView(1, actViewStations);
        Dock(cvStations, FUi->pnlDock);
        FUi->pnlDock->show();
        setWindowTitle(ExamCaption());
    });
}

// Unlike the other views this one does not stop when its window is showing, because the same
// window may be showing the examiners and must then be switched over.
void TfrmOSCEMain::ViewCandidates()
{
    if (FChildren[cvCandidates] == nullptr) {
        return;
    }
    SwitchView([this] {
        CloseChildForms();
        fExaminers = false;
        SelectView(2, actViewCands);
        ShowCandidateChild();
    });
}

void TfrmOSCEMain::ViewExaminers()
{
    if (FChildren[cvCandidates] == nullptr) {
        return;
    }
    SwitchView([this] {
        CloseChildForms();
        // Set after CloseChildForms, which clears it, and before the window is docked, so that the
        // window's preparation finds the right mode.
        fExaminers = true;
        SelectView(3, actViewExaminers);
        ShowCandidateChild();
    });
}

// The shared last part of the candidate and examiner views; fExaminers must be set by then.
// Without an examination the panel appears with no newly docked window, and the tables are still
// given the current number.
void TfrmOSCEMain::ShowCandidateChild()
{
    ShowPanels(false, false, false);
    if (OpenCurrentExam()) {
        Dock(cvCandidates, FUi->pnlDock);
    }
    FUi->pnlDock->show();
    setWindowTitle(ExamCaption());
    OpenExamTables();
}

void TfrmOSCEMain::ViewUsers()
{
    if (IsShowing(cvUsers) || FChildren[cvUsers] == nullptr) {
        return;
    }
    SwitchView([this] {
        CloseChildForms();
        const TGlobals* session = TGlobals::Instance();
        // When logon is not in use, the view needs the privilege to edit users. The refusal comes
        // after the old view has been closed, so no view is open then.
        if (session != nullptr && !session->Logon() && !session->User().fPrivileges.fCanEditUser) {
            return;
        }
        // The position depends on the examiner number length: 0, which also stands for no
        // examination or no sheet definition, selects 3, and a length of 4, for example, selects
        // position 4.
        FUi->sbMain->Select(Facts().ExaminerNoLength <= 0 ? 3 : 4);
        FActions->SetChecked(actViewUsers);
        ShowPanels(false, false, false);
        FMenus->CoolBar(TMainMenus::tbUsers)->show();
        Dock(cvUsers, FUi->pnlDock);
        FUi->pnlDock->show();
    });
}

// Closes the view and opens it again so that it is built from current data. When the users view or
// none is showing, nothing happens.
void TfrmOSCEMain::ReopenCurrentView()
{
    if (IsShowing(cvExams)) {
        CloseChildForms();
        ViewExams();
    } else if (IsShowing(cvStations)) {
        CloseChildForms();
        ViewStations();
    } else if (IsShowing(cvCandidates)) {
        // Saved because CloseChildForms resets it.
        const bool examiners = fExaminers;
        CloseChildForms();
        if (examiners) {
            ViewExaminers();
        } else {
            ViewCandidates();
        }
    }
}

// --- the current examination ---------------------------------------------------------------------------------------

bool TfrmOSCEMain::OpenCurrentExam()
{
    // Takes the number from the session, finds that examination and loads it into the existing
    // object. False means that there is no object, data module or session, that the number is 0,
    // or that no such examination was found; the callers then show no examination.
    TdmOSCEData* data = TdmOSCEData::Instance();
    const TGlobals* session = TGlobals::Instance();
    if (fCurrentExam == nullptr || data == nullptr || session == nullptr) {
        return false;
    }
    // The table has to be open before Find can search it.
    if (!data->dsExam().Active()) {
        data->dsExam().Open();
    }
    if (session->CurrentExam() == 0 || !fCurrentExam->Find(session->CurrentExam(), false)) {
        return false;
    }
    fCurrentExam->LoadFromFile();
    // Loading may have brought a different client definition, so the tables and the extra field
    // source are pointed at the present one.
    OpenExamTables();
    return true;
}

TOSCE* TfrmOSCEMain::CurrentExamObject() const
{
    return fCurrentExam.get();
}

QString TfrmOSCEMain::ExamCaption() const
{
    if (fCurrentExam == nullptr || TGlobals::Instance() == nullptr) {
        return QCoreApplication::applicationName();
    }
    // With an application called App, the label Exam, number 12 and name Finals this gives "App -
    // Exam 12 - Finals". The name is filled in last, so a percent sign in it is not mistaken for a
    // placeholder.
    return QStringLiteral("%1 - %2 %3 - %4")
        .arg(QCoreApplication::applicationName(), Globals().ExamSettings().ExamLabel)
        .arg(fCurrentExam->fExamNo)
        .arg(fCurrentExam->fName);
}

// Brings both data modules to the current examination, or to 0 when there is none. The extra field
// source gets a plain pointer to the examination's client definition, so this must run again
// whenever that definition may have been replaced.
void TfrmOSCEMain::OpenExamTables()
{
    const int examNo = CurrentExam();
    FExtraFields->SetClientDef(fCurrentExam != nullptr ? fCurrentExam->fClientDef.get() : nullptr);
    if (TdmOSCECandData* cand = TdmOSCECandData::Instance()) {
        cand->SetExtraFieldSource(FExtraFields.get());
        cand->SetExamNo(examNo);
    }
    if (TdmOSCEData* data = TdmOSCEData::Instance()) {
        data->SetExamNo(examNo);
    }
}

void TfrmOSCEMain::ForgetCurrentExam()
{
    // The object stays, as the child windows hold it; numbered 0 it stands for no examination.
    if (fCurrentExam != nullptr) {
        fCurrentExam->fExamNo = 0;
    }
    OpenExamTables();
    UpdateStatus();
}

int TfrmOSCEMain::CurrentExam() const
{
    return fCurrentExam != nullptr ? fCurrentExam->fExamNo : 0;
}

void TfrmOSCEMain::ShowCandidateColumns()
{
    if (IsShowing(cvCandidates)) {
        FChildren[cvCandidates]->RefreshData(this);
    }
}

// Testing the candidate table covers the examiners too, as CandidateTable returns null for both
// under the same conditions.
bool TfrmOSCEMain::CanPickCandidates() const
{
    return fCurrentExam != nullptr && fCurrentExam->fExamNo != 0 && CandidateTable(false) != nullptr;
}

// The filter and the sort order in pick go both ways: they set up the picker and come back as the
// user left them, even after Cancel. The return value alone tells whether the choice was accepted.
bool TfrmOSCEMain::PickCandidates(TCandidatePick& pick)
{
    if (!CanPickCandidates()) {
        return false;
    }
    TtwExamTable* table = CandidateTable(pick.Examiners);
    // An empty filter leaves the table's present filter as it is.
    if (!pick.Filter.isEmpty()) {
        table->SetFilter(pick.Filter);
        table->SetFiltered(true);
    }
    bool accepted = false;
    {
        // The inner block destroys the picker before the docked list binds the commands again
        // below.
        TfrmCandChild picker(this);
        picker.SetPurpose(pick.Purpose);
        picker.SetMainWindow(this);
        picker.SetFloatingMode(true);
        picker.SetExam(fCurrentExam.get());
        picker.SetExaminers(pick.Examiners);
        picker.SetMerging(pick.Merging);
        picker.SetSortOrder(TCandSortType(pick.SortOrder));
        accepted = picker.exec() == QDialog::Accepted;
        pick.SortOrder = picker.SortOrder();
    }
    pick.Filter = table->Filtered() ? table->Filter() : QString();
    // The picker had the candidate commands; the docked list takes them back.
    if (auto* docked = qobject_cast<TfrmCandChild*>(FChildren[cvCandidates].data());
        docked != nullptr && docked->isVisible()) {
        docked->BindActions();
        docked->SetActions();
    }
    return accepted;
}

// Counts the candidates the merging filters let through, using the docked list's own window. -1
// means that counting was not possible, while 0 is a real result with no rows. The window keeps
// the candidate mode and examination set here; merging is switched off again.
int TfrmOSCEMain::ApplyMergingFilters()
{
    auto* child = qobject_cast<TfrmCandChild*>(FChildren[cvCandidates].data());
    if (child == nullptr || !CanPickCandidates()) {
        return -1;
    }
    child->SetExaminers(false);
    child->SetExam(fCurrentExam.get());
    child->SetMerging(true);
    TtwExamTable* table = child->DataSet();
    table->Open();
    child->ShowColumns();
    child->SetFilters();
    // Has to be read before the table is closed.
    const int count = table->RecordCount();
    table->Close();
    child->SetMerging(false);
    return count;
}

// --- first show, activation, closing -------------------------------------------------------------------------------

void TfrmOSCEMain::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    if (!FFirstShown) {
        // Set before the work starts, so that neither a failure nor another show event in the
        // meantime makes it run twice.
        FFirstShown = true;
        // An exception must not leave a Qt event handler, so it is reported here.
        try {
            FirstShow();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
}

void TfrmOSCEMain::InstallDefinitionFiles()
{
    if (!FDefinitionInstaller) {
        return;
    }
    SetStatus(QStringLiteral("Importing Sheet and Exam Definitions"));
    setEnabled(false);
    // Enables the window and clears the status also when the installer throws.
    const auto restore = qScopeGuard([this] {
        setEnabled(true);
        SetStatus(QString());
    });
    const QStringList installed = FDefinitionInstaller(GetCommonAppDataDir(true));
    // The user hears of it when something was installed; an empty result passes silently.
    if (!installed.isEmpty()) {
        TMessageBox::Information(
            this,
            QStringLiteral("The following client and sheet definitions have been installed -\r\n\r\n")
                + installed.join(QLatin1Char('\n')));
    }
}

// The definitions are installed before any examination is opened. Without a data connection no
// examination object is made, and the methods that use it treat null as no examination.
void TfrmOSCEMain::FirstShow()
{
    InstallDefinitionFiles();
    FUi->sbMain->SetColor(SideBarColor);
    if (TdmOSCEData* data = TdmOSCEData::Instance(); data != nullptr && !data->Connection().isEmpty()) {
        fCurrentExam = std::make_unique<TOSCE>(&Globals(), &data->dsExam());
    }
    // Runs after the start view has been opened, and also if a step below throws, so that the
    // commands match whatever state was reached.
    const auto actions = qScopeGuard([this] { SetActions(); });
    if (TGlobals* session = TGlobals::Instance(); session != nullptr && session->Connected()) {
        // Comes before OpenStartView, which relies on the session's current examination number.
        session->GetGlobals(true, false);
    }
    OpenStartView();
}

// Starts with the stations of the current examination when there is one, otherwise with the list
// of examinations.
void TfrmOSCEMain::OpenStartView()
{
    if (OpenCurrentExam()) {
        // The view commands follow the examination just opened; before, the Stations view may still be disabled.
        SetActions();
        FMenus->Item(miReportsMenu)->setEnabled(Facts().HasResponses);
        FActions->Action(actViewStations)->trigger();
        SelectView(1, actViewStations);
        OpenExamTables();
    } else {
        FActions->Action(actViewExams)->trigger();
        SelectView(0, actViewExams);
    }
}

void TfrmOSCEMain::changeEvent(QEvent* event)
{
    TfrmBaseSizeableDialog::changeEvent(event);
    // The event arrives both when the window becomes active and when it stops being so; only the
    // first leads to a check. The service is optional.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FService != nullptr) {
        FService->CheckForUpdates(0, winId(), TServiceLibrary::UpdateOnActivation);
    }
}

// Returns false to keep the window open. The user is logged out and the settings are saved while
// the session and the child windows are still in place; the views close after that.
bool TfrmOSCEMain::FormClose()
{
    if (fShowingDatabaseConfiguration) {
        TMessageBox::Show(
            this,
            QMessageBox::NoIcon,
            QString(),
            QStringLiteral("Vantrel has another window open.\r\nPlease close it before closing Vantrel."));
        return false;
    }
    if (TGlobals* session = TGlobals::Instance()) {
        if (TdmUser* users = TdmUser::Instance(); session->Logon() && users != nullptr) {
            session->User().LogoutUser(&users->dsADOUser());
        }
        SaveFormSettings();
        session->SetGlobals(true);
    }
    CloseChildForms();
    // The source points into the examination's client definition, so it must let go before the
    // examination is destroyed on the next line.
    FExtraFields->SetClientDef(nullptr);
    fCurrentExam.reset();
    return true;
}

void TfrmOSCEMain::closeEvent(QCloseEvent* event)
{
    if (!FormClose()) {
        // Ignoring the event is what keeps the window open.
        event->ignore();
        return;
    }
    TfrmBaseSizeableDialog::closeEvent(event);
}

void TfrmOSCEMain::keyPressEvent(QKeyEvent* event)
{
    // The main window is no dialog that Escape closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TfrmBaseSizeableDialog::keyPressEvent(event);
}
