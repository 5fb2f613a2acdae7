#pragma once

#include <memory>

#include <QPointer>

#include "foundation/ui/frmBaseChild.h"
#include "data/ui/frmUserEdit.h"

namespace Ui
{
    class frmUserChild;
}

class QAction;
class QMenu;
class QToolBar;
class TAudit;
class TDatasetTableModel;
class TtwDataset;
class TUser;
class TUserAccounts;

// The Users view of the main window: the user accounts in a grid with New, Edit (Properties), Delete and Refresh.
// A user who may edit users adds, edits and deletes accounts (never the master account); anyone else edits only
// their own. The main window hands over its actions, Users menu and users tool bar; without them the window
// works with actions and a tool bar of its own.
class TfrmUserChild final : public TfrmBaseChild
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmUserChild)

public:
    explicit TfrmUserChild(QWidget* parent = nullptr);
    ~TfrmUserChild() override;

    // The user dataset over admin (not owned).
    TtwDataset* UserTable() const;
    void SetUserTable(TtwDataset* table);
    // The user logged on (not owned).
    TUser* CurrentUser() const;
    void SetCurrentUser(TUser* user);
    // Where the commands are audited; none for no audit.
    TAudit* Audit() const;
    void SetAudit(TAudit* audit);

    QAction* NewUserAction() const;
    void SetNewUserAction(QAction* action);
    QAction* EditUserAction() const;
    void SetEditUserAction(QAction* action);
    QAction* DeleteUserAction() const;
    void SetDeleteUserAction(QAction* action);
    QAction* RefreshAction() const;
    void SetRefreshAction(QAction* action);
    QMenu* UserMenu() const;
    void SetUserMenu(QMenu* menu);
    // The main window's users tool bar; none: the window's own.
    QToolBar* UserToolbar() const;
    void SetUserToolbar(QToolBar* toolbar);
    bool ShowToolbar() const;
    void SetShowToolbar(bool value);
    bool ShowToolbarCaptions() const;
    void SetShowToolbarCaptions(bool value);
    bool Docked() const;
    void SetDocked(bool value);

    // Passed on to the properties dialog.
    QString BankLabel() const;
    void SetBankLabel(const QString& label);
    QString ExamLabel() const;
    void SetExamLabel(const QString& label);
    QString QuestionLabel() const;
    void SetQuestionLabel(const QString& label);
    TUserEditOptions UserEditOptions() const;
    void SetUserEditOptions(TUserEditOptions options);

    // Opens the table, selects the current user's row and binds the actions.
    void RefreshData(QObject* sender) override;
    void SetActions() override;

    // The commands; each does nothing when the current user may not run it.
    void NewUser();
    void EditUser();
    void DeleteUser();
    // Recomputes which commands are enabled for the selected row.
    void UpdateCommands();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshClicked();
    QToolBar* ActiveToolbar() const;
    void LayoutToolbar();
    void BindAction(QAction* action, void (TfrmUserChild::*command)(), bool enabled);
    void ShowCurrentRow(int row);
    void GridRowChanged(int row);
    bool RunEditDialog(TUser& user, bool newUser);
    std::unique_ptr<TUserAccounts> Accounts() const;

    std::unique_ptr<Ui::frmUserChild> FUi;
    TDatasetTableModel* FModel = nullptr;
    QToolBar* FOwnToolbar = nullptr;
    QMenu* FPopupMenu = nullptr;
    QPointer<TtwDataset> fUserTable;
    TUser* fCurrentUser = nullptr;
    TAudit* fAudit = nullptr;
    QPointer<QAction> fNewUserAction;
    QPointer<QAction> fEditUserAction;
    QPointer<QAction> fDeleteUserAction;
    QPointer<QAction> fRefreshAction;
    QPointer<QMenu> fUserMenu;
    QPointer<QToolBar> fUserToolbar;
    bool fShowToolbar = true;
    bool fShowToolbarCaptions = false;
    bool fDocked = false;
    QString fBankLabel;
    QString fExamLabel = QStringLiteral("Exam");
    QString fQuestionLabel = QStringLiteral("Question");
    TUserEditOptions fUserEditOptions = TUserEditOptions(ueExam) | ueQuestion;
    bool FSyncing = false;
};
