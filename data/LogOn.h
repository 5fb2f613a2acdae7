#pragma once

#include <functional>

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class TtwDataset;
class TUser;

// What the log-on window checks and writes, without the window: the user is found by name (ignoring case) and
// loaded, the password checked, an expired password replaced, and the log-on stamped.
//
// The default administrator that a new database holds ("Administrator" without a password) logs on with the
// initial password from the settings (AppIni, [Users] InitialAdminPassword, default "Administrator") and must
// choose a password of their own at once.
class TLogOn final
{
public:
    enum TCheck
    {
        lcUserNotFound,   // "User %s not found."
        lcWrongPassword,  // "The password provided was incorrect."
        lcChangePassword, // right, but a new password is needed first (expired, or the initial one)
        lcAccepted        // right; Accept stamps the log-on
    };

    // Both are not owned and outlive this object.
    TLogOn(TtwDataset& userTable, TUser& user);
    TLogOn(const TLogOn&) = delete;
    TLogOn& operator=(const TLogOn&) = delete;

    // A read-only user table: no password change and nothing written.
    bool UserTableReadOnly() const;
    void SetUserTableReadOnly(bool readOnly);
    QString InitialAdminPassword() const;
    void SetInitialAdminPassword(const QString& password);
    // Today's date; replaceable for tests.
    void SetToday(std::function<QDate()> today);
    QDate Today() const;

    // Opens the user table; raises EDatabaseError when it cannot.
    void OpenTable();
    // Finds and loads the user, checks the password and the expiry.
    TCheck Check(const QString& userName, const QString& password);
    // Whether the last Check accepted the initial administrator password.
    bool InitialPassword() const;
    // Stamps the log-on and saves the row (unless read-only), then closes the table.
    void Accept();
    // Gives the user the new password, moves the expiry date by the cycle from today, stamps the log-on, saves
    // and closes the table. Returns the new expiry date. Raises EDatabaseError when the row cannot be saved.
    QDate ChangePassword(const QString& newPassword);

    // The messages of the log-on.
    static QString UserNotFound(const QString& userName);
    static QString WrongPassword();
    static QString NewPasswordExpires(const QDate& date);
    static QString SaveFailed(const QString& reason);
    static QString NotAdministrator();
    static QString CannotOpenUserTable();

    // The settings key of the initial administrator password and its documented default.
    static QString InitialAdminPasswordSection();
    static QString InitialAdminPasswordKey();
    static QString DefaultInitialAdminPassword();
    // The initial administrator password from the program's settings on that connection (the default when
    // the settings cannot be read or hold none).
    static QString ReadInitialAdminPassword(QSqlDatabase& db);

private:
    bool IsDefaultAdministrator() const;
    bool Expired() const;
    void SaveLogin();

    TtwDataset& FUserTable;
    TUser& FUser;
    bool FReadOnly = false;
    bool FInitialPassword = false;
    QString FInitialAdminPassword = DefaultInitialAdminPassword();
    std::function<QDate()> FToday;
};
