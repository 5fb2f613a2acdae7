/*
 * Lists the users of a table in a grid and adds, edits or deletes them through TUserAccounts. Each
 * showing runs RefreshData, which opens the table, picks its columns, looks up the current user's
 * row and binds the actions; hiding closes the table and unbinds them, so actions, menu and tool
 * bar can be shared with other windows. The table and the grid each have a current row, kept in
 * step by ShowCurrentRow and GridRowChanged under the FSyncing flag. The table and current user
 * must be set before the window is shown, or the refresh stops before binding anything.
 */
#include "data/ui/frmUserChild.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "foundation/ui/ControlActions.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetTableModel.h"
#include "data/User.h"
#include "data/UserAccounts.h"
#include "data/twDataset.h"
#include "data/ui/DatasetGridRow.h"
#include "ui_frmUserChild.h"

namespace
{
    // Tool bar geometry with and without captions under the buttons.
    struct TToolbarLayout
    {
        QSize Button;
        int ToolbarHeight;
        int CoolBarHeight;
    };

    constexpr TToolbarLayout WithCaptions {QSize(51, 39), 43, 47};
    constexpr TToolbarLayout WithoutCaptions {QSize(23, 22), 26, 30};
} // namespace

TfrmUserChild::TfrmUserChild(QWidget* parent)
    : TfrmBaseChild(parent)
    , FUi(std::make_unique<Ui::frmUserChild>())
    , FModel(new TDatasetTableModel(nullptr, this))
    , FOwnToolbar(new QToolBar(this))
    , FPopupMenu(new QMenu(this))
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Users"));
    FOwnToolbar->setObjectName(QStringLiteral("tbUsers"));
    FOwnToolbar->setMovable(false);
    FUi->layCoolBar->addWidget(FOwnToolbar);
    FUi->layCoolBar->addStretch();
    FPopupMenu->setObjectName(QStringLiteral("pmUsers"));

    fNewUserAction = new QAction(QStringLiteral("New"), this);
    fDeleteUserAction = new QAction(QStringLiteral("Delete"), this);
    fEditUserAction = new QAction(QStringLiteral("Properties"), this);
    fRefreshAction = new QAction(QStringLiteral("Refresh"), this);

    FUi->dbgUsers->setModel(FModel);
    FUi->dbgUsers->verticalHeader()->hide();
    FUi->dbgUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    FUi->dbgUsers->installEventFilter(this);
    connect(FUi->dbgUsers, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        FPopupMenu->popup(FUi->dbgUsers->viewport()->mapToGlobal(pos));
    });
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TfrmUserChild::UpdateCommands);
    connect(FUi->dbgUsers, &TTwDBGrid::DoubleClick, this, [this] { EditUser(); });
    connect(FUi->dbgUsers, &QAbstractItemView::clicked, this, &TfrmUserChild::UpdateCommands);
    // setModel gives the grid a new selection model, so this connection has to follow it. A later
    // SetDataset keeps the same model object in the grid, and the connection with it.
    connect(FUi->dbgUsers->selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            [this](const QModelIndex& current) { GridRowChanged(current.row()); });
    // After a row is added, renamed or deleted the grid marks the table's row, which Properties and Delete act on.
    connect(
        new TDatasetGridRow(FUi->dbgUsers, FModel), &TDatasetGridRow::RowMarked, this, &TfrmUserChild::UpdateCommands);
    LayoutToolbar();
}

TfrmUserChild::~TfrmUserChild() = default;

TtwDataset* TfrmUserChild::UserTable() const
{
    return fUserTable;
}

void TfrmUserChild::SetUserTable(TtwDataset* table)
{
    // The old table's signals are cut first, or its row changes would go on moving the grid after
    // it has been replaced.
    if (fUserTable != nullptr) {
        fUserTable->disconnect(this);
    }
    fUserTable = table;
    FModel->SetDataset(table);
    if (table != nullptr) {
        connect(table, &TtwDataset::CurrentRowChanged, this, &TfrmUserChild::ShowCurrentRow);
    }
}

TUser* TfrmUserChild::CurrentUser() const
{
    return fCurrentUser;
}

void TfrmUserChild::SetCurrentUser(TUser* user)
{
    fCurrentUser = user;
}

TAudit* TfrmUserChild::Audit() const
{
    return fAudit;
}

void TfrmUserChild::SetAudit(TAudit* audit)
{
    fAudit = audit;
}

QAction* TfrmUserChild::NewUserAction() const
{
    return fNewUserAction;
}

void TfrmUserChild::SetNewUserAction(QAction* action)
{
    fNewUserAction = action;
}

QAction* TfrmUserChild::EditUserAction() const
{
    return fEditUserAction;
}

void TfrmUserChild::SetEditUserAction(QAction* action)
{
    fEditUserAction = action;
}

QAction* TfrmUserChild::DeleteUserAction() const
{
    return fDeleteUserAction;
}

void TfrmUserChild::SetDeleteUserAction(QAction* action)
{
    fDeleteUserAction = action;
}

QAction* TfrmUserChild::RefreshAction() const
{
    return fRefreshAction;
}

void TfrmUserChild::SetRefreshAction(QAction* action)
{
    fRefreshAction = action;
}

QMenu* TfrmUserChild::UserMenu() const
{
    return fUserMenu;
}

void TfrmUserChild::SetUserMenu(QMenu* menu)
{
    fUserMenu = menu;
}

QToolBar* TfrmUserChild::UserToolbar() const
{
    return fUserToolbar;
}

void TfrmUserChild::SetUserToolbar(QToolBar* toolbar)
{
    fUserToolbar = toolbar;
    LayoutToolbar();
}

bool TfrmUserChild::ShowToolbar() const
{
    return fShowToolbar;
}

void TfrmUserChild::SetShowToolbar(bool value)
{
    fShowToolbar = value;
    LayoutToolbar();
}

bool TfrmUserChild::ShowToolbarCaptions() const
{
    return fShowToolbarCaptions;
}

void TfrmUserChild::SetShowToolbarCaptions(bool value)
{
    fShowToolbarCaptions = value;
    LayoutToolbar();
}

bool TfrmUserChild::Docked() const
{
    return fDocked;
}

void TfrmUserChild::SetDocked(bool value)
{
    fDocked = value;
}

QString TfrmUserChild::BankLabel() const
{
    return fBankLabel;
}

void TfrmUserChild::SetBankLabel(const QString& label)
{
    fBankLabel = label;
}

QString TfrmUserChild::ExamLabel() const
{
    return fExamLabel;
}

void TfrmUserChild::SetExamLabel(const QString& label)
{
    fExamLabel = label;
}

QString TfrmUserChild::QuestionLabel() const
{
    return fQuestionLabel;
}

void TfrmUserChild::SetQuestionLabel(const QString& label)
{
    fQuestionLabel = label;
}

TUserEditOptions TfrmUserChild::UserEditOptions() const
{
    return fUserEditOptions;
}

void TfrmUserChild::SetUserEditOptions(TUserEditOptions options)
{
    fUserEditOptions = options;
}

QToolBar* TfrmUserChild::ActiveToolbar() const
{
    return fUserToolbar != nullptr ? fUserToolbar.data() : FOwnToolbar;
}

void TfrmUserChild::LayoutToolbar()
{
    const TToolbarLayout& layout = fShowToolbarCaptions ? WithCaptions : WithoutCaptions;
    QToolBar* toolbar = ActiveToolbar();
    toolbar->setToolButtonStyle(fShowToolbarCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    toolbar->setFixedHeight(layout.ToolbarHeight);
    for (QAction* action : toolbar->actions()) {
        if (QWidget* button = toolbar->widgetForAction(action)) {
            // The layout's width is the least: a caption wider than it (a longer word, a larger font, no icon
            // theme) widens its button instead of being cut.
            button->setFixedHeight(layout.Button.height());
            // With captions, a button needing 60 pixels becomes 60 wide, while one needing 40 gets
            // the layout's 51.
            button->setFixedWidth(std::max(layout.Button.width(), button->sizeHint().width()));
        }
    }
    toolbar->adjustSize();
    FUi->pnlCoolBar->setFixedHeight(layout.CoolBarHeight);
    // The main window's tool bar stands in for the window's own.
    FUi->pnlCoolBar->setVisible(fShowToolbar && fUserToolbar == nullptr);
}

// SetActions runs on each completed refresh, and a second connection would run the command twice
// per click. Qt::UniqueConnection prevents that, but only for member function pointers such as
// this one; it cannot recognise a repeated lambda. A null action is passed over.
void TfrmUserChild::BindAction(QAction* action, void (TfrmUserChild::*command)(), bool enabled)
{
    if (action == nullptr) {
        return;
    }
    connect(action, &QAction::triggered, this, command, Qt::UniqueConnection);
    action->setEnabled(enabled);
}

void TfrmUserChild::SetActions()
{
    // The enabled states set here are only a first setting from the current user's rights;
    // RefreshData calls UpdateCommands afterwards, which sets New, Delete and Properties again by
    // what TUserAccounts allows.
    const bool mayEditUsers = fCurrentUser != nullptr && fCurrentUser->fPrivileges.fCanEditUser;
    BindAction(fEditUserAction, &TfrmUserChild::EditUser, true);
    BindAction(fNewUserAction, &TfrmUserChild::NewUser, mayEditUsers);
    BindAction(fDeleteUserAction,
               &TfrmUserChild::DeleteUser,
               mayEditUsers && fCurrentUser != nullptr && !fCurrentUser->MasterRec());
    if (fRefreshAction != nullptr) {
        connect(fRefreshAction, &QAction::triggered, this, &TfrmUserChild::RefreshClicked, Qt::UniqueConnection);
        fRefreshAction->setEnabled(true);
    }

    // Both are emptied and filled again, so that replaced actions drop out and none appears twice.
    // The default actions are owned by the window, not by the bar or the menu, so clearing takes
    // them off without deleting them.
    FOwnToolbar->clear();
    FPopupMenu->clear();
    for (QAction* action : {fNewUserAction.data(), fDeleteUserAction.data(), fEditUserAction.data()}) {
        if (action != nullptr) {
            FOwnToolbar->addAction(action);
            FPopupMenu->addAction(action);
        }
    }
    AppendControlActions(*FPopupMenu, *FUi->dbgUsers);
    // Refresh goes on the tool bar but not into the popup menu, and UpdateCommands leaves its
    // enabled state alone.
    if (fRefreshAction != nullptr) {
        FOwnToolbar->addAction(fRefreshAction);
    }
    LayoutToolbar();
    // hideEvent takes the lent tool bar and menu entry away, so a refresh has to show them again;
    // the bar follows fShowToolbar, the menu entry returns regardless of it.
    if (fUserToolbar != nullptr) {
        fUserToolbar->setVisible(fShowToolbar);
    }
    if (fUserMenu != nullptr) {
        fUserMenu->menuAction()->setVisible(true);
    }
}

void TfrmUserChild::RefreshData(QObject*)
{
    setWindowTitle(QStringLiteral("Users"));
    if (fUserTable == nullptr || fCurrentUser == nullptr) {
        return;
    }
    try {
        if (!fUserTable->Active()) {
            fUserTable->Open();
        }
    } catch (const ETwError& error) {
        // A lost connection is said as everywhere, with the server's words and Reconnect.
        if (IsConnectionLost(error)) {
            ShowException(error);
        } else {
            TMessageBox::Error(this, QStringLiteral("Cannot open user table 'admin.db'."));
        }
        return;
    }
    // Every field is hidden first and two are shown again, so a column added to the table later
    // stays out of the grid until it is named here.
    for (const QString& name : fUserTable->FieldNames()) {
        fUserTable->SetFieldVisible(name, false);
    }
    fUserTable->SetFieldVisible(QStringLiteral("username"), true);
    fUserTable->FieldByName(QStringLiteral("username")).SetDisplayLabel(QStringLiteral("Login Name"));
    fUserTable->SetFieldVisible(QStringLiteral("description"), true);
    fUserTable->FieldByName(QStringLiteral("description")).SetDisplayLabel(QStringLiteral("User Name"));
    FModel->SetDataset(fUserTable);
    // finder serves only to search: the call is made for the row it leaves the table on. RecNo
    // counts from 1 and grid rows from 0, so record 5 is row 4; a RecNo of 0 would give -1, which
    // ShowCurrentRow ignores.
    TUser finder;
    finder.FindUser(fUserTable, fCurrentUser->fUserName);
    ShowCurrentRow(fUserTable->RecNo() - 1);
    SetActions();
    UpdateCommands();
}

// The helper is made afresh for each use from the table, user and audit now set, so a change
// through the setters takes effect at the next command. Callers must test for null, which means
// the table or the current user is missing; a null fAudit is passed on as it is.
std::unique_ptr<TUserAccounts> TfrmUserChild::Accounts() const
{
    if (fUserTable == nullptr || fCurrentUser == nullptr) {
        return nullptr;
    }
    return std::make_unique<TUserAccounts>(*fUserTable, *fCurrentUser, fAudit);
}

void TfrmUserChild::UpdateCommands()
{
    const std::unique_ptr<TUserAccounts> accounts = Accounts();
    if (fDeleteUserAction != nullptr) {
        fDeleteUserAction->setEnabled(accounts && accounts->MayDelete());
    }
    if (fEditUserAction != nullptr) {
        fEditUserAction->setEnabled(accounts && accounts->MayEdit());
    }
    if (fNewUserAction != nullptr) {
        fNewUserAction->setEnabled(accounts && accounts->MayAdd());
    }
}

// Carries the row from table to grid. Setting the current index fires currentRowChanged, which
// calls GridRowChanged at once; FSyncing makes that call skip SetRecNo, so the change does not
// bounce back, while UpdateCommands still runs.
void TfrmUserChild::ShowCurrentRow(int row)
{
    if (FSyncing || row < 0) {
        return;
    }
    FSyncing = true;
    FUi->dbgUsers->selectionModel()->setCurrentIndex(FModel->index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FSyncing = false;
}

// Carries the row from grid to table: if SetRecNo reports CurrentRowChanged, FSyncing stops
// ShowCurrentRow from setting the grid again. Row 0 becomes record 1. The commands are updated
// even when the table is left alone, as when the move began there.
void TfrmUserChild::GridRowChanged(int row)
{
    if (!FSyncing && fUserTable != nullptr && fUserTable->Active()) {
        FSyncing = true;
        fUserTable->SetRecNo(row + 1);
        FSyncing = false;
    }
    UpdateCommands();
}

bool TfrmUserChild::RunEditDialog(TUser& user, bool newUser)
{
    TfrmUserEdit dialog(this);
    dialog.setFont(font());
    dialog.SetCurrentUser(fCurrentUser);
    dialog.SetNewUser(newUser);
    dialog.SetUser(&user);
    dialog.SetBankLabel(fBankLabel);
    dialog.SetExamLabel(fExamLabel);
    dialog.SetQuestionLabel(fQuestionLabel);
    dialog.SetUserEditOptions(fUserEditOptions);
    return dialog.exec() == QDialog::Accepted;
}

// MayEdit is asked again here, because a double click or the Return key comes straight to this
// method without passing the action's enabled state.
void TfrmUserChild::EditUser()
{
    const std::unique_ptr<TUserAccounts> accounts = Accounts();
    if (!accounts || !accounts->MayEdit()) {
        return;
    }
    TUser user;
    user.LoadFromFile(*fUserTable);
    const QString previousName = user.fUserName;
    TUser original;
    // original and previousName keep the row as it was loaded, since the dialog works on user
    // itself; SaveEdited is handed both along with the edited user.
    original.Assign(user);
    if (RunEditDialog(user, false)) {
        try {
            // False is reported as a name already on file, while other failures arrive as
            // exceptions; the message for those uses previousName, as user may already carry a new
            // name.
            if (!accounts->SaveEdited(user, previousName, original)) {
                TMessageBox::Error(this, TUserAccounts::AlreadyOnFile(user.fUserName));
            }
        } catch (const std::exception& e) {
            ShowErrorDetails(QStringLiteral("The user %1 could not be saved.").arg(previousName), &e);
        }
    }
    UpdateCommands();
}

void TfrmUserChild::NewUser()
{
    const std::unique_ptr<TUserAccounts> accounts = Accounts();
    if (!accounts || !accounts->MayAdd()) {
        return;
    }
    TUser user;
    if (RunEditDialog(user, true)) {
        try {
            if (!accounts->Add(user)) {
                TMessageBox::Error(this, TUserAccounts::AlreadyOnFile(user.fUserName));
            }
        } catch (const std::exception& e) {
            ShowErrorDetails(QStringLiteral("The user %1 could not be added.").arg(user.fUserName), &e);
        }
    }
    UpdateCommands();
}

void TfrmUserChild::DeleteUser()
{
    const std::unique_ptr<TUserAccounts> accounts = Accounts();
    if (!accounts || !accounts->MayDelete()) {
        return;
    }
    // The helper works on the table's current row, so the question takes the name from there and
    // no TUser is loaded.
    if (TMessageBox::Confirm(this, QStringLiteral("Do you want to delete user %1?").arg(accounts->RowFullName()))) {
        try {
            accounts->DeleteCurrent();
        } catch (const std::exception& e) {
            ShowErrorDetails(QStringLiteral("The user %1 could not be deleted.").arg(accounts->RowUserName()), &e);
        }
    }
    UpdateCommands();
}

void TfrmUserChild::RefreshClicked()
{
    RefreshData(this);
}

void TfrmUserChild::reject()
{
    // A docked window stays; Escape in its grid must not close it.
    if (!fDocked) {
        TfrmBaseChild::reject();
    }
}

void TfrmUserChild::showEvent(QShowEvent* event)
{
    TfrmBaseChild::showEvent(event);
    RefreshData(this);
}

// Undoes what a refresh set up. Disconnecting matters for actions shared with other windows: while
// this one is hidden, a trigger must not run its commands. The next showEvent opens the table and
// binds them again.
void TfrmUserChild::hideEvent(QHideEvent* event)
{
    if (fUserTable != nullptr) {
        fUserTable->Close();
    }
    if (fUserToolbar != nullptr) {
        fUserToolbar->hide();
    }
    if (fUserMenu != nullptr) {
        fUserMenu->menuAction()->setVisible(false);
    }
    for (QAction* action :
         {fNewUserAction.data(), fEditUserAction.data(), fDeleteUserAction.data(), fRefreshAction.data()}) {
        if (action != nullptr) {
            action->disconnect(this);
        }
    }
    TfrmBaseChild::hideEvent(event);
}

void TfrmUserChild::closeEvent(QCloseEvent* event)
{
    if (fDocked) {
        event->ignore();
        return;
    }
    TfrmBaseChild::closeEvent(event);
}

bool TfrmUserChild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FUi->dbgUsers) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditUser();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // By the time a key is released the grid has handled its press and may have moved, so
            // the states are worked out again.
            UpdateCommands();
        }
    }
    return TfrmBaseChild::eventFilter(watched, event);
}
