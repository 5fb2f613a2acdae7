/*
 * Runs the log-on window on top of a TLogOn that does the checking and the writing. SetUser and
 * SetUserTable may come in either order, since PrepareLogOn builds the TLogOn once both are there,
 * but both must be set before the window is shown. showEvent labels the window, opens the user
 * table and may queue the unattended log-on, which presses OK as a user would. OKClicked turns the
 * result of the check into another try, a password change or an accepted log-on. ShowLoginDialog
 * wraps this for callers and adds the administrator test.
 */
#include "data/ui/frmLogin.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "foundation/Exceptions.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "data/AutoLogin.h"
#include "data/LogOn.h"
#include "data/SqlUtilities.h"
#include "data/User.h"
#include "data/twTable.h"
#include "data/ui/frmPassword.h"
#include "ui_frmLogin.h"

TfrmLogin::TfrmLogin(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmLogin>())
{
    FUi->setupUi(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &TfrmLogin::OKClicked);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->edtLoginName, &QLineEdit::returnPressed, this, &TfrmLogin::EditReturnPressed);
    connect(FUi->edtPassword, &QLineEdit::returnPressed, this, &TfrmLogin::EditReturnPressed);
}

TfrmLogin::~TfrmLogin() = default;

TUser* TfrmLogin::User() const
{
    return FUser;
}

void TfrmLogin::SetUser(TUser* user)
{
    FUser = user;
    PrepareLogOn();
}

TtwDataset* TfrmLogin::UserTable() const
{
    return FUserTable;
}

void TfrmLogin::SetUserTable(TtwDataset* table)
{
    // When the table wraps another dataset, the log-on works on the inner one, while the type and
    // database name still come from the one passed in. Null clears the table and, through
    // PrepareLogOn, the log-on.
    FUserTable = table != nullptr && table->Dataset() != nullptr ? table->Dataset() : table;
    FDatasetType = table != nullptr ? table->DatasetType() : dtADO;
    FDatabaseName = table != nullptr ? table->DatabaseName() : QString();
    PrepareLogOn();
}

TDatasetType TfrmLogin::DatasetType() const
{
    return FDatasetType;
}

QString TfrmLogin::DatabaseName() const
{
    return FDatabaseName;
}

QString TfrmLogin::ServerName() const
{
    return FServerName;
}

bool TfrmLogin::UserTableReadOnly() const
{
    return FUserTableReadOnly;
}

void TfrmLogin::SetUserTableReadOnly(bool readOnly)
{
    FUserTableReadOnly = readOnly;
    // The flag is both kept and passed on, so it counts whether it is set before or after the
    // log-on is built.
    if (FLogOn) {
        FLogOn->SetUserTableReadOnly(readOnly);
    }
}

bool TfrmLogin::CanAutoLogin() const
{
    return FCanAutoLogin;
}

void TfrmLogin::SetCanAutoLogin(bool value)
{
    FCanAutoLogin = value;
}

void TfrmLogin::SetAutoLoginFileName(const QString& fileName)
{
    FAutoLoginFileName = fileName;
}

TLogOn* TfrmLogin::LogOn() const
{
    return FLogOn.get();
}

void TfrmLogin::PrepareLogOn()
{
    // The old TLogOn goes even when no new one can be built. Changes a caller made through LogOn()
    // go with it, so they belong after both setters.
    FLogOn.reset();
    if (FUser == nullptr || FUserTable == nullptr) {
        return;
    }
    FLogOn = std::make_unique<TLogOn>(*FUserTable, *FUser);
    FLogOn->SetUserTableReadOnly(FUserTableReadOnly);
    QSqlDatabase db = FUserTable->Database();
    // Looked up at this moment only: a connection opened later does not bring the initial
    // administrator password in.
    if (db.isOpen()) {
        FLogOn->SetInitialAdminPassword(TLogOn::ReadInitialAdminPassword(db));
    }
}

void TfrmLogin::ShowDatabase()
{
    FUi->lbDatabase->clear();
    if (FDatasetType == dtBDE) {
        FUi->lbDatabase->setText(QStringLiteral("Log on to database in ") + FDatabaseName);
        return;
    }
    if (FUserTable == nullptr) {
        return;
    }
    QSqlDatabase db = FUserTable->Database();
    if (!db.isOpen()) {
        return;
    }
    try {
        // From here on DatabaseName() gives the server's answer instead of the dataset's;
        // ServerName() is empty before this.
        FServerName = GetCurrentServer(db);
        FDatabaseName = GetCurrentDatabase(db);
        FUi->lbDatabase->setText(QStringLiteral("Log on to %1 database on %2").arg(FDatabaseName, FServerName));
    } catch (const ETwError&) {
        // Without the facts the label stays empty; the log-on itself may still work.
    }
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    const QString title = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty()) {
        setWindowTitle(title);
    }
    ShowDatabase();
    try {
        if (!FLogOn) {
            throw EDatabaseError(QStringLiteral("No user table."));
        }
        FLogOn->OpenTable();
    } catch (const ETwError&) {
        TMessageBox::Error(this, TLogOn::CannotOpenUserTable());
        QCoreApplication::exit(1);
        // QDialog::exec() shows the window before it starts its event loop, so a direct reject()
        // would come too early to end that loop. The queued call runs inside it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // FLogOn exists only when a user was set, so FUser needs no null test here.
    FUi->edtLoginName->setText(FUser->fUserName);
    if (FUi->edtLoginName->text().isEmpty()) {
        FUi->edtLoginName->setFocus();
    } else {
        FUi->edtPassword->setFocus();
    }
    if (FCanAutoLogin && !FAutoLoginTried) {
        // Set before the attempt, so a window shown again does not repeat it. The attempt is
        // queued to let the window finish showing first.
        FAutoLoginTried = true;
        QTimer::singleShot(0, this, &TfrmLogin::TryAutoLogin);
    }
}

void TfrmLogin::TryAutoLogin()
{
    const TAutoLogin file = TAutoLogin::Read(FAutoLoginFileName);
    if (file.Status == TAutoLogin::alRefused) {
        TMessageBox::Warning(this, file.Message);
        return;
    }
    if (file.Status != TAutoLogin::alReady) {
        return;
    }
    FUi->edtLoginName->setText(file.User);
    FUi->edtPassword->setText(file.Password);
    // Goes through OKClicked, so the file's name and password pass the same checks as typed ones.
    FUi->btnOK->click();
}

void TfrmLogin::EditReturnPressed()
{
    if (!FUi->edtPassword->text().isEmpty()) {
        FUi->btnOK->click();
    }
}

bool TfrmLogin::Retry(const QString& message)
{
    const auto answer =
        TMessageBox::Show(this, QMessageBox::Critical, QString(), message, QMessageBox::Retry | QMessageBox::Cancel);
    if (answer != QMessageBox::Retry) {
        // Cancel closes the whole window, so callers have something left to do only when the
        // answer is true.
        reject();
        return false;
    }
    return true;
}

void TfrmLogin::OKClicked()
{
    if (!FLogOn) {
        reject();
        return;
    }
    const QString name = FUi->edtLoginName->text();
    const QString typed = FUi->edtPassword->text();
    TLogOn::TCheck check = TLogOn::lcUserNotFound;
    try {
        check = FLogOn->Check(name, typed);
    } catch (const ETwError& e) {
        ShowErrorDetails(TLogOn::CannotOpenUserTable(), &e);
        reject();
        return;
    }
    switch (check) {
    case TLogOn::lcUserNotFound:
        if (Retry(TLogOn::UserNotFound(name))) {
            // Only the edit that was wrong is emptied: an unknown name leaves the password in
            // place, a wrong password leaves the name.
            FUi->edtLoginName->clear();
            FUi->edtLoginName->setFocus();
        }
        return;
    case TLogOn::lcWrongPassword:
        if (Retry(TLogOn::WrongPassword())) {
            FUi->edtPassword->clear();
            FUi->edtPassword->setFocus();
        }
        return;
    case TLogOn::lcChangePassword:
        ChangePassword(typed);
        return;
    case TLogOn::lcAccepted:
        break;
    }
    FUi->edtPassword->clear();
    try {
        FLogOn->Accept();
    } catch (const ETwError& e) {
        reject();
        ShowErrorDetails(TLogOn::SaveFailed(e.Message()), &e);
        return;
    }
    accept();
}

void TfrmLogin::ChangePassword(const QString& typed)
{
    QDate expires;
    {
        TfrmPassword dialog(this);
        dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        dialog.SetExpired(true);
        dialog.SetPassword(typed);
        FUi->edtPassword->clear();
        // Giving up the change gives up the log-on too: an expired password alone does not let the
        // user in.
        if (dialog.exec() != QDialog::Accepted) {
            reject();
            return;
        }
        try {
            expires = FLogOn->ChangePassword(dialog.Password());
        } catch (const ETwError& e) {
            reject();
            ShowErrorDetails(TLogOn::SaveFailed(e.Message()), &e);
            return;
        }
    }
    TMessageBox::Information(this, TLogOn::NewPasswordExpires(expires));
    // On this path FLogOn->ChangePassword takes the place of FLogOn->Accept().
    accept();
}

bool ShowLoginDialog(TtwDataset* userTable, TUser* user, bool requireAdmin, bool userTableReadOnly)
{
    bool result = false;
    {
        TfrmLogin dialog;
        dialog.SetUserTableReadOnly(userTableReadOnly);
        dialog.SetUser(user);
        dialog.SetUserTable(userTable);
        result = dialog.exec() == QDialog::Accepted;
    }
    // The user is read only after an accepted dialog. Without a user there is no TLogOn, and
    // OKClicked then rejects, so a null user never gets this far.
    if (result && requireAdmin && user->fLevel != ulAdministrator) {
        TMessageBox::Warning(nullptr, TLogOn::NotAdministrator());
        return false;
    }
    return result;
}

bool LoginAdministrator(QSqlDatabase& db)
{
    TtwTable table;
    table.SetDatabaseName(db.connectionName());
    table.SetTableName(QStringLiteral("admin"));
    TUser user;
    // With no name to offer, the window opens with the focus in the name edit. The user object is
    // local: the caller learns only whether an administrator logged on.
    user.fUserName = QString();
    return ShowLoginDialog(&table, &user, true, true);
}
