#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "data/twDataset.h"

namespace Ui
{
    class frmLogin;
}

class TLogOn;
class TUser;
class TtwDataset;

// The log-on window: asks for a log-on name and password, checks them against the user table, has an expired
// (or initial) password replaced, stamps the log-on and hands the loaded user back. With CanAutoLogin the
// unattended log-on file fills both and presses OK by itself. The checks and writes are TLogOn's.
class TfrmLogin final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLogin)

public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // The user object to fill (not owned); its UserName is offered in the name edit.
    TUser* User() const;
    void SetUser(TUser* user);
    // The user dataset (not owned); its connection tells the database label.
    TtwDataset* UserTable() const;
    void SetUserTable(TtwDataset* table);
    TDatasetType DatasetType() const;
    QString DatabaseName() const;
    QString ServerName() const;
    bool UserTableReadOnly() const;
    void SetUserTableReadOnly(bool readOnly);
    bool CanAutoLogin() const;
    void SetCanAutoLogin(bool value);
    // The unattended log-on file (the standard one unless set).
    void SetAutoLoginFileName(const QString& fileName);
    // The checks behind the window, for the caller to adjust (the initial administrator password, the date).
    TLogOn* LogOn() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKClicked();
    void EditReturnPressed();

private:
    void PrepareLogOn();
    void ShowDatabase();
    void TryAutoLogin();
    bool Retry(const QString& message);
    void ChangePassword(const QString& typed);

    std::unique_ptr<Ui::frmLogin> FUi;
    std::unique_ptr<TLogOn> FLogOn;
    TUser* FUser = nullptr;
    TtwDataset* FUserTable = nullptr;
    TDatasetType FDatasetType = dtADO;
    QString FDatabaseName;
    QString FServerName;
    QString FAutoLoginFileName;
    bool FUserTableReadOnly = false;
    bool FCanAutoLogin = false;
    bool FAutoLoginTried = false;
};

// Shows the log-on window for the user and table; true when it closed with OK. When an administrator is
// required and the user is none, a warning says so and the result is false.
bool ShowLoginDialog(TtwDataset* userTable, TUser* user, bool requireAdmin, bool userTableReadOnly);
// The upgrade's administrator check on a connection: the log-on window over its user table, read-only.
bool LoginAdministrator(QSqlDatabase& db);
