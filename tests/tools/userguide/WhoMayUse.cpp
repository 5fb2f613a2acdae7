/*
 * Makes test users for the kinds a guide page names and checks the page's word against which of
 * them could use a command. Kind builds a user who should have the command and Denied one who
 * should not; the log-on name each carries is the key to the results. TKindLogOn answers a
 * session's log-on as such a user, and Failures compares the collected results with the page.
 */
#include "tests/tools/userguide/WhoMayUse.h"

#include "data/UserLevelPresets.h"
#include "data/twDataset.h"
#include "tests/tools/userguide/GuideMarks.h"

namespace
{
    const QString Administrator = QStringLiteral("administrator");
    const QString EditUsers = QStringLiteral("edit users");
    const QString Backup = QStringLiteral("backup");
    const QString Everyone = QStringLiteral("everyone");

    // Not the master account's name: a user the administrator made.
    QString LogOnName(const QString& kind)
    {
        // The copy is needed because remove() changes the string in place; "edit users" gives
        // "u_editusers".
        return QStringLiteral("u_") + QString(kind).remove(QLatin1Char(' '));
    }
} // namespace

WhoMayUse::TUserKind WhoMayUse::Kind(const QString& who)
{
    TUserKind kind;
    kind.Name = LogOnName(who);
    kind.Description = who;
    if (who == Administrator) {
        kind.Level = ulAdministrator;
    }
    kind.Privileges = UserLevelPreset(kind.Level);
    if (who != Administrator) {
        // At most one of the two rights stays on, so a command open to this user needs no other of
        // them; "everyone" gets neither.
        kind.Privileges.fCanEditUser = who == EditUsers;
        kind.Privileges.fCanBackup = who == Backup;
    }
    return kind;
}

std::optional<WhoMayUse::TUserKind> WhoMayUse::Denied(const QStringList& who)
{
    if (who.contains(Everyone)) {
        return std::nullopt;
    }
    TUserKind kind;
    kind.Level = ulSupervisor;
    // Starting from the administrator's preset leaves only the level and the rights taken away
    // below to set this user apart.
    kind.Privileges = UserLevelPreset(ulAdministrator);
    kind.Privileges.fCanEditUser = !who.contains(EditUsers);
    kind.Privileges.fCanBackup = !who.contains(Backup);
    // LogOn reuses a row found by name, privileges and all, so each mix of rights needs its own
    // name: {"backup"} gives "u_sup_nobackup".
    kind.Name = QStringLiteral("u_sup") + (kind.Privileges.fCanEditUser ? QString() : QStringLiteral("_nousers"))
                + (kind.Privileges.fCanBackup ? QString() : QStringLiteral("_nobackup"));
    QStringList lacking;
    for (const QString& privilege : {EditUsers, Backup}) {
        if (who.contains(privilege)) {
            lacking << privilege;
        }
    }
    kind.Description =
        QStringLiteral("a supervisor with every privilege")
        + (lacking.isEmpty() ? QString() : QStringLiteral(" but ") + lacking.join(QStringLiteral(" and ")));
    return kind;
}

QStringList WhoMayUse::Failures(const QStringList& who, const QMap<QString, bool>& usable)
{
    QStringList failures;
    if (who.isEmpty()) {
        return failures;
    }
    for (const QString& name : who) {
        if (!GuideMarks::WhoKinds().contains(name)) {
            failures << QStringLiteral("names no kind of user: \"") + name + QLatin1Char('"');
        } else if (!usable.value(Kind(name).Name, false)) {
            failures << QStringLiteral("not open to ") + name;
        }
    }
    // The default is true here, so a denied user who was not tried is reported too.
    if (const std::optional<TUserKind> denied = Denied(who); denied && usable.value(denied->Name, true)) {
        failures << QStringLiteral("open to ") + denied->Description + QStringLiteral(" too");
    }
    return failures;
}

WhoMayUse::TKindLogOn::TKindLogOn(TUserKind kind)
    : FKind(std::move(kind))
{}

bool WhoMayUse::TKindLogOn::LogOn(TUser& user, TtwDataset& userTable, bool)
{
    if (!userTable.Active()) {
        userTable.Open();
    }
    if (!user.FindUser(&userTable, FKind.Name)) {
        TUser added;
        added.fUserName = FKind.Name;
        added.fDescription = FKind.Name;
        added.fLevel = FKind.Level;
        added.fPrivileges = FKind.Privileges;
        added.SetPassword(QStringLiteral("password"));
        userTable.Append();
        added.SaveToFile(userTable, &added);
        if (!user.FindUser(&userTable, FKind.Name)) {
            return false;
        }
    }
    // LoadFromFile is given no name, so it must follow a FindUser that succeeded.
    user.LoadFromFile(userTable);
    return true;
}

void WhoMayUse::TKindLogOn::ShowAuditLog(TExamAudit&) {}

bool WhoMayUse::TKindLogOn::RunDatabaseConversion(bool)
{
    return false;
}
