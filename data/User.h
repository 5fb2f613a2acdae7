#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/base/SystemNames.h"

class TtwDataset;

// A user's level; stored as its ordinal in admin.level.
enum TUserLevel : int
{
    ulNone = 0,
    ulViewer = 1,
    ulAuthor = 2,
    ulSupervisor = 3,
    ulAdministrator = 4
};

// The level's name in the user's card.
QString UserLevelName(TUserLevel level);

// The fourteen privileges, each stored in its own bit column of admin.
struct TUserPrivs
{
    bool fCanCreateBank = false;
    bool fCanViewBank = false;
    bool fCanModifyBank = false;
    bool fCanDeleteBank = false;
    bool fCanCreateExam = false;
    bool fCanViewExam = false;
    bool fCanModifyExam = false;
    bool fCanDeleteExam = false;
    bool fCanCreateQn = false;
    bool fCanViewQn = false;
    bool fCanModifyQn = false;
    bool fCanDeleteQn = false;
    bool fCanEditUser = false;
    bool fCanBackup = false; // admin.backup exists only in databases upgraded far enough

    bool operator==(const TUserPrivs&) const = default;
};

// One user of the program: a row of admin in memory. It loads and saves itself through a user table (any
// dataset over admin), stamps log-on and log-off in login when saved through a table, and finds rows.
//
// The password is never held in plain form: the object keeps the stored salted hash (PasswordHash) and
// SetPassword hashes a new password at once; CheckPassword compares a typed one with it.
class TUser final
{
public:
    TUser();
    TUser(const TUser&) = delete;
    TUser& operator=(const TUser&) = delete;

    bool MasterRec() const;
    bool IsAdmin() const;

    // The stored form of the password; empty when the user has none.
    QString PasswordHash() const;
    void SetPasswordHash(const QString& hash);
    bool HasPassword() const;
    // Sets a new password (kept only as its hash).
    void SetPassword(const QString& password);
    // Whether the typed password is this user's; false for an empty password or a user without one.
    bool CheckPassword(const QString& password) const;

    // The card: "BEGIN:vcard", "FN:" name, "ROLE:" level, "UID:" log-on name, "END:vcard". Setting a card that
    // begins "BEGIN:VCARD" (any case) takes the full name from FN: lines and the log-on name from UID: lines.
    QStringList VCard() const;
    void SetVCard(const QStringList& lines);

    // The real dataset last bound (not owned).
    TtwDataset* UserTable() const;

    // Reads the current row of the user table.
    void LoadFromFile(TtwDataset& userTable);
    // Writes the current row (the caller has put the table into edit or insert state) and posts it, as changed
    // by currentUser. Saving the current user's own row refreshes currentUser. Saved through a table, a pending
    // log-on or log-off is stamped in login.
    void SaveToFile(TtwDataset& userTable, TUser* currentUser);
    // The row of userName through a statement of its own; false when there is none.
    bool LoadFromDatabase(QSqlDatabase& db, const QString& userName);
    // Inserts or updates this user's row; nothing for an empty UserName. Stamps nothing in login.
    void SaveToDatabase(QSqlDatabase& db, TUser* currentUser);

    // Locates the row of the log-on name, ignoring case; false for a missing table or an empty name.
    bool FindUser(TtwDataset* userTable, const QString& userName);
    // Locates the row of the full name, exactly; false for a missing table or an empty name.
    bool FindUserFromFullName(TtwDataset* userTable, const QString& fullName);
    // Takes as UserName the user who last logged on from this system account; false when there is none.
    bool FindLastUser(TtwDataset* userTable);
    // Loads the user's row again and saves it with a log-off stamp; a table that cannot be opened is ignored.
    void LogoutUser(TtwDataset* userTable);

    void Assign(const TUser& other);
    bool Compare(const TUser* other) const;

    QString fUserName = QStringLiteral("NewUser");
    QString fDescription = QStringLiteral("New User");
    TUserLevel fLevel = ulAuthor;
    QDateTime fExpiryDate;
    // Days a password lasts; 0: it does not expire.
    int fExpiryCycle = 0;
    TUserPrivs fPrivileges;
    QStringList fCurrent;
    // A log-on or log-off to stamp in login at the next save through a table.
    bool fLogin = false;
    bool fLogout = false;

private:
    void Bind(TtwDataset& userTable);
    void StampLogin(TtwDataset& userTable);

    bool fMasterRec = false;
    QString fPasswordHash;
    TtwDataset* fUserTable = nullptr;
};
