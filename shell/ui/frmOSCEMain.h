#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QPointer>

#include "foundation/ui/frmBaseSizeableDialog.h"
#include "model/MainWindowPort.h"
#include "shell/MainWindowRules.h"

namespace Ui
{
    class frmOSCEMain;
}

class QFrame;
class QMenu;
class QToolBar;
class TAction;
class TActionRegistry;
class TClientExtraFieldSource;
class TMainMenus;
class TOSCE;
class TfrmBaseChild;
class TServiceLibrary;
class TSideBar;
class TStatusPanels;

// The application's main window: the side bar of views, the menus, one tool bar per kind of list, the status bar
// and every command of the program. It shows one child list window at a time, docked inside itself (the
// examination list with the style tree beside it, the stations, the candidates or examiners, the users), decides
// which commands are visible and enabled, and shows status texts. Lower layers reach it through IMainWindowPort
// once the start-up has registered it.
class TfrmOSCEMain final : public TfrmBaseSizeableDialog, public IMainWindowPort
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOSCEMain)

public:
    // The child list windows, one per view; the styles sit beside the examinations.
    enum TChildView : int
    {
        cvExams,
        cvStyles,
        cvStations,
        cvCandidates,
        cvUsers,
        cvCount
    };

    // Installs the definition archives found in a folder; answers the names installed.
    using TDefinitionInstaller = std::function<QStringList(const QString& folder)>;
    // Asks for existing files to open: the caption, the folder it starts in and the name filter; the files chosen,
    // none when cancelled.
    using TFilesPicker = std::function<
        QStringList(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;

    // service: the service library for the about box and the update check (not owned; none: no such commands).
    explicit TfrmOSCEMain(const TServiceLibrary* service = nullptr, QWidget* parent = nullptr);
    ~TfrmOSCEMain() override;

    TActionRegistry& Actions() const;
    QMenu* ExamsMenu() const;
    QFrame* ExamsCoolBar() const;
    QMenu* UsersMenu() const;
    QToolBar* UsersToolBar() const;
    QMenu* StationsMenu() const;
    QFrame* StationsCoolBar() const;
    QMenu* CandidatesMenu() const;
    QFrame* CandidatesCoolBar() const;
    QMenu* ReportsMenu() const;
    TSideBar* SideBar() const;
    TStatusPanels* StatusBar() const;

    // Registers the window of a view (owned by the caller's parent choice) and what it is told each time before it
    // is shown docked. A view without a window does nothing and its commands stay disabled.
    void SetChild(TChildView view, TfrmBaseChild* child, std::function<void()> prepare = {});
    TfrmBaseChild* Child(TChildView view) const;
    void SetDefinitionInstaller(TDefinitionInstaller installer);
    // The definition archives the user picks to install, starting in the session's import folder.
    QStringList PickDefinitionFiles();
    // Installs the definition archives found in the common data folder (at the first show and after a change of
    // database), naming those installed.
    void InstallDefinitionFiles();
    void SetDefinitionFilesPicker(TFilesPicker picker);

    // Recomputes the label-dependent captions, the visible and enabled commands, then the exam commands and the
    // status texts.
    void SetActions();
    // Enables the report and export commands from the current examination's records.
    void SetExamActions();
    // Rewrites the examination and user panels of the status bar.
    void UpdateStatus();
    // Closes whatever child window is showing.
    void CloseChildForms() override;
    // The current examination object: made on first show over the examination table, freed when the window closes.
    TOSCE* CurrentExamObject() const;
    // Filters the examination's tables of the data modules to the current examination and gives the candidate
    // tables its client definition's extra fields.
    void OpenExamTables();
    // Another database is connected: none of its examinations is current until one is opened.
    void ForgetCurrentExam();
    void ReopenCurrentView();
    // Opens the current examination in the stations view, or the examination list when no examination is
    // current or it no longer exists.
    void OpenStartView();
    // While locked, the commands of hidden child windows are not disabled (a child floats in a dialog).
    void LockActionUpdate();
    void UnlockActionUpdate();
    bool FormEnabled() const;
    void SetFormEnabled(bool enabled);
    QString Status() const;
    QString ExamStatus() const;
    void SetExamStatus(const QString& text);
    QString UserStatus() const;
    void SetUserStatus(const QString& text);
    // The candidate window shows examiners.
    bool Examiners() const;
    // The options dialog's data-link editor is open; closing the window is refused meanwhile.
    bool ShowingDatabaseConfiguration() const;
    void SetShowingDatabaseConfiguration(bool showing);
    // The child docked in the main panel, else the one beside it, else none.
    TfrmBaseChild* CurrentChild() const;
    int GetHelpContext(QWidget* control) override;

    // --- IMainWindowPort ---
    void SetStatus(const QString& text) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void RefreshChildActions() override;
    int CurrentExam() const override;
    void ShowCandidateColumns() override;
    bool CanPickCandidates() const override;
    bool PickCandidates(TCandidatePick& pick) override;
    int ApplyMergingFilters() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BindCommands();
    void Bind(TActionId id, void (TfrmOSCEMain::*command)());
    void Apply(const TMainWindowState& state);
    TMainWindowFacts Facts() const;
    void DisableHiddenChildAction(TAction& action);
    void DisableMainMenu();
    void EnableMainMenu();
    // Runs a view switch with the menus and side bar disabled and the layout held; both come back afterwards,
    // also after an exception.
    void SwitchView(const std::function<void()>& body);
    bool IsShowing(TChildView view) const;
    void Dock(TChildView view, QWidget* panel);
    void HideChild(TChildView view);
    void ShowPanels(bool left, bool splitter, bool main);
    void SelectView(int sideBarItem, TActionId action);
    void SideBarItemClick(int index);
    // Loads the session's current examination into the examination object; false when none is current or it no
    // longer exists.
    bool OpenCurrentExam();
    QString ExamCaption() const;
    void FirstShow();
    bool FormClose();

    void ViewExams();
    void ViewStations();
    void ViewCandidates();
    void ViewExaminers();
    void ViewUsers();
    void ShowCandidateChild();

    std::unique_ptr<Ui::frmOSCEMain> FUi;
    TActionRegistry* FActions = nullptr;
    const TServiceLibrary* FService = nullptr;
    std::array<QPointer<TfrmBaseChild>, cvCount> FChildren;
    std::array<std::function<void()>, cvCount> FPrepare;
    std::unique_ptr<TMainMenus> FMenus;
    TDefinitionInstaller FDefinitionInstaller;
    TFilesPicker FDefinitionFilesPicker;
    std::unique_ptr<TOSCE> fCurrentExam;
    std::unique_ptr<TClientExtraFieldSource> FExtraFields;
    QString fStatus;
    QString fExamStatus;
    QString fUserStatus;
    bool fExaminers = false;
    bool fShowingDatabaseConfiguration = false;
    bool fLockActionUpdate = false;
    bool FFirstShown = false;
};
