/*
 * Decides whether a name and password may log on and stamps the log-on in the user table. Check
 * opens the table, loads the matching user into the shared TUser and returns one of four outcomes;
 * Accept follows or, when a new password is due, ChangePassword. Both end in SaveLogin, which
 * edits the table's current row and then closes the table, so they rely on the Check before them.
 */
#include "data/LogOn.h"

#include <QLocale>
#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/StandardFolders.h"
#include "data/PasswordHash.h"
#include "data/User.h"
#include "data/twDataset.h"

namespace
{
    const QString DefaultAdministratorName = QStringLiteral("Administrator");
}

TLogOn::TLogOn(TtwDataset& userTable, TUser& user)
    : FUserTable(userTable)
    , FUser(user)
    , FToday([] { return QDate::currentDate(); })
{}

bool TLogOn::UserTableReadOnly() const
{
    return FReadOnly;
}

void TLogOn::SetUserTableReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
}

QString TLogOn::InitialAdminPassword() const
{
    return FInitialAdminPassword;
}

void TLogOn::SetInitialAdminPassword(const QString& password)
{
    FInitialAdminPassword = password;
}

void TLogOn::SetToday(std::function<QDate()> today)
{
    FToday = std::move(today);
}

QDate TLogOn::Today() const
{
    return FToday();
}

void TLogOn::OpenTable()
{
    if (!FUserTable.Active()) {
        FUserTable.Open();
    }
}

TLogOn::TCheck TLogOn::Check(const QString& userName, const QString& password)
{
    FInitialPassword = false;
    OpenTable();
    if (userName.isEmpty() || !FUser.FindUser(&FUserTable, userName)) {
        return lcUserNotFound;
    }
    FUser.LoadFromFile(FUserTable);
    // An empty password is refused before either comparison, so an account without a stored
    // password is not entered with a blank one.
    if (password.isEmpty()) {
        return lcWrongPassword;
    }
    // This account has no stored password to compare, so the one from the settings decides; an
    // empty setting matches nothing.
    if (IsDefaultAdministrator()) {
        FInitialPassword = !FInitialAdminPassword.isEmpty() && ConstantTimeEquals(password, FInitialAdminPassword);
        if (!FInitialPassword) {
            return lcWrongPassword;
        }
        // With a read-only table a new password could not be stored, so the change is not asked
        // for.
        return FReadOnly ? lcAccepted : lcChangePassword;
    }
    if (!FUser.CheckPassword(password)) {
        return lcWrongPassword;
    }
    return !FReadOnly && Expired() ? lcChangePassword : lcAccepted;
}

bool TLogOn::InitialPassword() const
{
    return FInitialPassword;
}

bool TLogOn::IsDefaultAdministrator() const
{
    return !FUser.HasPassword() && FUser.fUserName.compare(DefaultAdministratorName, Qt::CaseInsensitive) == 0;
}

// The expiry day itself already counts as expired: with 10 March stored, 9 March passes and 10
// March does not. With a cycle of 0 the password does not expire, whatever date is stored.
bool TLogOn::Expired() const
{
    if (FUser.fExpiryCycle == 0) {
        return false;
    }
    // A missing date counts as long past.
    return !FUser.fExpiryDate.isValid() || Today() >= FUser.fExpiryDate.date();
}

void TLogOn::SaveLogin()
{
    FUser.fLogin = true;
    // Runs on every way out, read-only and failed saves included, so the table ends closed and the
    // next Check opens it again through OpenTable.
    const auto close = qScopeGuard([this] {
        FUserTable.Cancel(); // nothing after a successful save; a failed one leaves nothing half written
        FUserTable.Close();
    });
    if (!FReadOnly) {
        FUserTable.Edit();
        FUser.SaveToFile(FUserTable, &FUser);
    }
}

void TLogOn::Accept()
{
    SaveLogin();
}

QDate TLogOn::ChangePassword(const QString& newPassword)
{
    // Counted from today, not from the old expiry date: a cycle of 30 on 1 March gives 31 March. A
    // cycle of 0 gives today, which Expired ignores.
    const QDate expires = Today().addDays(FUser.fExpiryCycle);
    FUser.SetPassword(newPassword);
    FUser.fExpiryDate = QDateTime(expires, QTime(0, 0));
    SaveLogin();
    FInitialPassword = false;
    return expires;
}

QString TLogOn::UserNotFound(const QString& userName)
{
    return QStringLiteral("User %1 not found.").arg(userName);
}

QString TLogOn::WrongPassword()
{
    return QStringLiteral("The password provided was incorrect.");
}

QString TLogOn::NewPasswordExpires(const QDate& date)
{
    // The order day, month, year is fixed; only the month's name follows the system language.
    return QStringLiteral("Your new password expires on %1.").arg(QLocale::system().toString(date, u"d MMMM yyyy"));
}

QString TLogOn::SaveFailed(const QString& reason)
{
    return QStringLiteral("User details has recently been changed or there is a problem with database connection, "
                          "please try again later. (")
           + reason + u')';
}

QString TLogOn::NotAdministrator()
{
    return QStringLiteral("The database needs to be updated and you don't have the appropriate privileges to "
                          "complete this task.\nPlease contact somebody in your organisation who has administrator "
                          "privileges for the software.");
}

QString TLogOn::CannotOpenUserTable()
{
    return QStringLiteral("Cannot open user table 'admin.db'.");
}

QString TLogOn::InitialAdminPasswordSection()
{
    return QStringLiteral("Users");
}

QString TLogOn::InitialAdminPasswordKey()
{
    return QStringLiteral("InitialAdminPassword");
}

QString TLogOn::DefaultInitialAdminPassword()
{
    return QStringLiteral("Administrator");
}

QString TLogOn::ReadInitialAdminPassword(QSqlDatabase& db)
{
    try {
        TDatabaseIniFile settings(db);
        settings.SetRoot(GetProductName());
        const QString value = settings.ReadString(InitialAdminPasswordSection(), InitialAdminPasswordKey(), QString());
        return value.isEmpty() ? DefaultInitialAdminPassword() : value;
    } catch (const ETwError&) {
        return DefaultInitialAdminPassword();
    }
}
