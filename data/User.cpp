/*
 * Moves a user account between a TUser and its row in the admin table, and records log-on and
 * log-off in the login table. LoadFromFile and SaveToFile do the field work on a dataset the
 * caller has positioned; LoadFromDatabase and SaveToDatabase open a dataset of their own around
 * them. The fLogin and fLogout marks ask the next SaveToFile for a stamp; loading clears them, so
 * they must be set after it. Most methods that are given a dataset remember it in fUserTable, a
 * plain pointer that is set back to null where the dataset was local.
 */
#include "data/User.h"

#include <array>

#include <QScopeGuard>

#include "platform/base/SystemNames.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/CommaText.h"
#include "foundation/DatabaseErrors.h"
#include "data/FilterExpression.h"
#include "data/PasswordHash.h"
#include "data/SchemaDefinition.h"
#include "data/twQuery.h"
#include "data/twTable.h"

namespace
{
    const QString UserAdminTable = QStringLiteral("admin");
    const QString LoginTable = QStringLiteral("login");

    // The privilege flags with their admin columns, in the order of TUserPrivs.
    struct TPrivColumn
    {
        const char* Column;
        // A pointer to member, so that one loop can read or write every flag of a TUserPrivs.
        bool TUserPrivs::*Flag;
    };

    // LoadFromFile and SaveToFile both walk this table, so a privilege added here with its column
    // is read and written without further code. The column must exist in the admin table, as only
    // backup may be absent.
    constexpr std::array PrivColumns {TPrivColumn {"createbank", &TUserPrivs::fCanCreateBank},
                                      TPrivColumn {"viewbank", &TUserPrivs::fCanViewBank},
                                      TPrivColumn {"modifybank", &TUserPrivs::fCanModifyBank},
                                      TPrivColumn {"deletebank", &TUserPrivs::fCanDeleteBank},
                                      TPrivColumn {"createexam", &TUserPrivs::fCanCreateExam},
                                      TPrivColumn {"viewexam", &TUserPrivs::fCanViewExam},
                                      TPrivColumn {"modifyexam", &TUserPrivs::fCanModifyExam},
                                      TPrivColumn {"deleteexam", &TUserPrivs::fCanDeleteExam},
                                      TPrivColumn {"createqn", &TUserPrivs::fCanCreateQn},
                                      TPrivColumn {"viewqn", &TUserPrivs::fCanViewQn},
                                      TPrivColumn {"modifyqn", &TUserPrivs::fCanModifyQn},
                                      TPrivColumn {"deleteqn", &TUserPrivs::fCanDeleteQn},
                                      TPrivColumn {"edituser", &TUserPrivs::fCanEditUser},
                                      TPrivColumn {"backup", &TUserPrivs::fCanBackup}};

    // The one privilege column that older databases lack.
    const char* const BackupColumn = "backup";

    // Cuts a text to the width the schema gives the column. Values used in a WHERE clause are cut
    // the same way, or a long name would not match its stored form.
    QString CutUserColumn(const QString& table, const char* column, const QString& text)
    {
        return Schema::CutToWidth(table, QLatin1String(column), text);
    }
} // namespace

// The level's number is the index into the names: 2 gives "Author". LoadFromFile casts whatever
// integer the row holds, so a number outside 0 to 4 can arrive here and gives an empty string.
QString UserLevelName(TUserLevel level)
{
    static const std::array<const char*, 5> Names {"None", "Viewer", "Author", "Supervisor", "Adminstrator"};
    const int index = static_cast<int>(level);
    return index >= 0 && index < static_cast<int>(Names.size()) ? QString::fromLatin1(Names[index]) : QString();
}

// A new user may view and modify but is given no right here to create, delete or edit users. The
// backup right matters for older databases: without that column LoadFromFile leaves the flag as it
// is, so it stays on.
TUser::TUser()
{
    fPrivileges.fCanViewBank = true;
    fPrivileges.fCanModifyBank = true;
    fPrivileges.fCanViewExam = true;
    fPrivileges.fCanModifyExam = true;
    fPrivileges.fCanViewQn = true;
    fPrivileges.fCanModifyQn = true;
    fPrivileges.fCanBackup = true;
}

bool TUser::MasterRec() const
{
    return fMasterRec;
}

bool TUser::IsAdmin() const
{
    return fLevel == ulAdministrator;
}

QString TUser::PasswordHash() const
{
    return fPasswordHash;
}

// Takes a finished hash, not a password; SetPassword is the way in for plain text.
void TUser::SetPasswordHash(const QString& hash)
{
    fPasswordHash = hash.trimmed();
}

bool TUser::HasPassword() const
{
    return !fPasswordHash.isEmpty();
}

// A password of blanks alone removes the password. Any other is hashed as typed, including blanks
// at its ends.
void TUser::SetPassword(const QString& password)
{
    fPasswordHash = password.trimmed().isEmpty() ? QString() : HashPassword(password);
}

// An empty password is refused before the hash is looked at, so a user without a password does not
// pass by leaving the field empty.
bool TUser::CheckPassword(const QString& password) const
{
    return !password.isEmpty() && VerifyPassword(password, fPasswordHash);
}

QStringList TUser::VCard() const
{
    return {QStringLiteral("BEGIN:vcard"),
            QStringLiteral("FN:") + fDescription,
            QStringLiteral("ROLE:") + UserLevelName(fLevel),
            QStringLiteral("UID:") + fUserName,
            QStringLiteral("END:vcard")};
}

// Takes over the full name and the user name only. The ROLE line that VCard writes is ignored, so
// reading a card does not change the level. Lines that do not begin with BEGIN:VCARD, in either
// case, leave the user untouched.
void TUser::SetVCard(const QStringList& lines)
{
    if (lines.isEmpty() || lines.front().compare(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive) != 0) {
        return;
    }
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("FN:"), Qt::CaseInsensitive)) {
            fDescription = line.mid(3);
        } else if (line.startsWith(QStringLiteral("UID:"), Qt::CaseInsensitive)) {
            fUserName = line.mid(4);
        }
    }
}

TtwDataset* TUser::UserTable() const
{
    return fUserTable;
}

// Where the given dataset refers to another one, that other one is bound, and the later calls work
// on it directly.
void TUser::Bind(TtwDataset& userTable)
{
    fUserTable = userTable.Dataset() != nullptr ? userTable.Dataset() : &userTable;
}

// Reads the row the dataset stands on; finding it is the caller's task, for instance with
// FindUser.
void TUser::LoadFromFile(TtwDataset& userTable)
{
    Bind(userTable);
    TtwDataset& table = *fUserTable;
    auto field = [&table](const char* name) -> TtwField& { return table.FieldByName(QLatin1String(name)); };
    fUserName = field("username").AsString().trimmed();
    fPasswordHash = field("password").AsString().trimmed();
    fLevel = static_cast<TUserLevel>(field("level").AsInteger());
    fDescription = field("description").AsString().trimmed();
    fExpiryDate = field("expirydate").AsDateTime();
    fExpiryCycle = field("expirycycle").AsInteger();
    for (const TPrivColumn& priv : PrivColumns) {
        // An older database without the column keeps the flag's present value instead of failing
        // on the missing field.
        if (qstrcmp(priv.Column, BackupColumn) == 0 && !table.HasField(QLatin1String(BackupColumn))) {
            continue;
        }
        fPrivileges.*priv.Flag = field(priv.Column).AsBoolean();
    }
    fMasterRec = field("master").AsBoolean();
    // Marks left from an earlier user must not stamp the one just loaded.
    fLogin = false;
    fLogout = false;
    if (table.HasField(QStringLiteral("configuration"))) {
        fCurrent = SplitCommaText(field("configuration").AsString());
    }
}

// The dataset must already be in edit or append state, since the fields are set and posted without
// a call to Edit. Without a current user nothing is written, as there would be nobody to enter as
// the changer.
void TUser::SaveToFile(TtwDataset& userTable, TUser* currentUser)
{
    if (currentUser == nullptr) {
        return;
    }
    Bind(userTable);
    TtwDataset& table = *fUserTable;
    auto field = [&table](const char* name) -> TtwField& { return table.FieldByName(QLatin1String(name)); };
    field("username").SetAsString(CutUserColumn(UserAdminTable, "username", fUserName));
    // No password is stored as NULL, not as an empty text.
    field("password").SetValue(fPasswordHash.isEmpty() ? QVariant() : QVariant(fPasswordHash));
    field("level").SetAsInteger(fLevel);
    field("description").SetAsString(CutUserColumn(UserAdminTable, "description", fDescription));
    field("expirydate").SetAsDateTime(fExpiryDate);
    field("expirycycle").SetAsInteger(fExpiryCycle);
    // The changer is entered with the full name, not the user name, and the date below without a
    // time of day.
    field("changedby").SetAsString(CutUserColumn(UserAdminTable, "changedby", currentUser->fDescription));
    field("changeddate").SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    for (const TPrivColumn& priv : PrivColumns) {
        if (qstrcmp(priv.Column, BackupColumn) == 0 && !table.HasField(QLatin1String(BackupColumn))) {
            continue;
        }
        field(priv.Column).SetAsBoolean(fPrivileges.*priv.Flag);
    }
    field("master").SetAsBoolean(fMasterRec);
    if (table.HasField(QStringLiteral("configuration"))) {
        field("configuration").SetAsString(JoinCommaText(fCurrent));
    }
    table.Post();

    // When the user logged on has been saved through another object, that object is brought up to
    // date. This follows Post, so a failed save does not alter it.
    if (currentUser != this && currentUser->fUserName == fUserName) {
        currentUser->Assign(*this);
    }
    // Only a table leads to a stamp; with a query the marks are cleared below without one.
    if ((fLogin || fLogout) && dynamic_cast<TtwTable*>(&table) != nullptr) {
        StampLogin(table);
    }
    fLogin = false;
    fLogout = false;
}

// Keeps one row per Windows user name: it tries an UPDATE and inserts only when that changed no
// row. FindLastUser reads the row back.
void TUser::StampLogin(TtwDataset& userTable)
{
    QSqlDatabase db = userTable.Database();
    const ISqlDialect& dialect = userTable.Dialect();
    const QString windowsName = CutUserColumn(LoginTable, "windowsname", SystemUserName());
    const QString computerName = CutUserColumn(LoginTable, "computername", SystemComputerName());
    const QString userName = CutUserColumn(LoginTable, "username", fUserName);
    const QVariant now = dialect.DateTimeValue(QDateTime::currentDateTime());
    WithDatabaseErrors([&] {
        // A log-on also clears the old log-off time. If both marks are set, the log-on is the one
        // recorded.
        if (fLogin) {
            const int changed = ExecSqlCount(db,
                                             QStringLiteral("UPDATE login SET computername = ?, username = ?, "
                                                            "login = ?, logout = NULL WHERE windowsname = ?"),
                                             {computerName, userName, now, windowsName});
            if (changed == 0) {
                ExecSql(db,
                        QStringLiteral("INSERT INTO login (windowsname, computername, username, login) "
                                       "VALUES (?, ?, ?, ?)"),
                        {windowsName, computerName, userName, now});
            }
        } else {
            const int changed = ExecSqlCount(db,
                                             QStringLiteral("UPDATE login SET computername = ?, username = ?, "
                                                            "logout = ? WHERE windowsname = ?"),
                                             {computerName, userName, now, windowsName});
            if (changed == 0) {
                ExecSql(db,
                        QStringLiteral("INSERT INTO login (windowsname, computername, username, logout) "
                                       "VALUES (?, ?, ?, ?)"),
                        {windowsName, computerName, userName, now});
            }
        }
    });
}

// Returns false and leaves the object as it was when no row has that name.
bool TUser::LoadFromDatabase(QSqlDatabase& db, const QString& userName)
{
    TtwQuery query;
    query.SetDatabaseName(db.connectionName());
    query.SQL() = {QStringLiteral("SELECT * FROM admin WHERE username = ?")};
    query.Params() = {userName};
    query.Open();
    if (query.IsEmpty()) {
        return false;
    }
    LoadFromFile(query);
    // The query ends with this method, so the pointer that LoadFromFile kept must not outlive it.
    fUserTable = nullptr;
    return true;
}

// Updates the user's row or appends one if the filter finds none. A user without a name is not
// saved.
void TUser::SaveToDatabase(QSqlDatabase& db, TUser* currentUser)
{
    if (fUserName.isEmpty()) {
        return;
    }
    TtwTable table;
    table.SetDatabaseName(db.connectionName());
    table.SetTableName(UserAdminTable);
    table.SetFilter(QStringLiteral("username = ") + FilterLiteral(fUserName));
    table.SetFiltered(true);
    table.Open();
    if (table.IsEmpty()) {
        table.Append();
    } else {
        table.Edit();
    }
    // The marks are set aside because SaveToFile would otherwise stamp the log-on, the dataset
    // being a table. They are put back afterwards and still wait for a later save.
    const bool login = fLogin;
    const bool logout = fLogout;
    fLogin = false;
    fLogout = false;
    SaveToFile(table, currentUser);
    fLogin = login;
    fLogout = logout;
    fUserTable = nullptr;
}

// Only moves the dataset to the row; the object's own fields stay as they are until LoadFromFile
// is called. Case is ignored here, while FindUserFromFullName passes no such option.
bool TUser::FindUser(TtwDataset* userTable, const QString& userName)
{
    if (userTable == nullptr || userName.isEmpty()) {
        return false;
    }
    Bind(*userTable);
    return fUserTable->Locate(QStringLiteral("username"), userName, loCaseInsensitive);
}

bool TUser::FindUserFromFullName(TtwDataset* userTable, const QString& fullName)
{
    if (userTable == nullptr || fullName.isEmpty()) {
        return false;
    }
    Bind(*userTable);
    return fUserTable->Locate(QStringLiteral("description"), fullName);
}

// Finds who last used the program under the present Windows account. The dataset only supplies the
// connection; just the user name is set, and the other fields remain to be loaded.
bool TUser::FindLastUser(TtwDataset* userTable)
{
    if (userTable == nullptr) {
        return false;
    }
    Bind(*userTable);
    QSqlDatabase db = fUserTable->Database();
    const QVariant name = WithDatabaseErrors([&] {
        return SqlScalar(db,
                         QStringLiteral("SELECT username FROM login WHERE windowsname = ?"),
                         {CutUserColumn(LoginTable, "windowsname", SystemUserName())});
    });
    if (!name.isValid() || name.isNull()) {
        return false;
    }
    fUserName = name.toString().trimmed();
    return true;
}

// Reloads the user's row and saves it again with the log-off mark, which makes SaveToFile write
// the stamp. A table that cannot be opened ends the log-off quietly.
void TUser::LogoutUser(TtwDataset* userTable)
{
    if (userTable == nullptr) {
        return;
    }
    Bind(*userTable);
    TtwDataset& table = *fUserTable;
    try {
        table.Open();
    } catch (const EDatabaseError&) {
        return;
    }
    // Closes the table on every way out from here, also when saving throws.
    const auto close = qScopeGuard([&table] { table.Close(); });
    if (FindUser(&table, fUserName)) {
        LoadFromFile(table);
        // Must follow LoadFromFile, which clears the mark.
        fLogout = true;
        table.Edit();
        SaveToFile(table, this);
    }
}

// Copies the account data but neither the pending log-on and log-off marks nor the bound dataset,
// which belong to the single object. A new account field has to be added here and in Compare.
void TUser::Assign(const TUser& other)
{
    fUserName = other.fUserName;
    fPasswordHash = other.fPasswordHash;
    fLevel = other.fLevel;
    fDescription = other.fDescription;
    fExpiryDate = other.fExpiryDate;
    fExpiryCycle = other.fExpiryCycle;
    fPrivileges = other.fPrivileges;
    fMasterRec = other.fMasterRec;
    fCurrent = other.fCurrent;
}

// Compares the same nine members that Assign copies, so a user equals its copy directly after
// Assign. Null compares as different, and the user name is compared with regard to case, unlike in
// FindUser.
bool TUser::Compare(const TUser* other) const
{
    return other != nullptr && fUserName == other->fUserName && fPasswordHash == other->fPasswordHash
           && fLevel == other->fLevel && fDescription == other->fDescription && fExpiryDate == other->fExpiryDate
           && fExpiryCycle == other->fExpiryCycle && fMasterRec == other->fMasterRec && fCurrent == other->fCurrent
           && fPrivileges == other->fPrivileges;
}
