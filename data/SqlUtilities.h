#pragma once

#include <functional>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"

// Small self-contained jobs on the database that every part of the program uses: the next free number of an id
// column, existence tests, facts about the connection, a column update across tables in one transaction, shrinking
// and reindexing, scripts kept as resources, and permission tests.
//
// "Connected" means the connection is open; a routine that needs it returns its neutral result (false, 0, an empty
// text) otherwise. Table and column names are the program's own; a condition is SQL text of the program whose values
// are "?" placeholders bound from the values given with it. Database failures raise EDatabaseError.

// The facts of a connection: Database, Server, User, Host, Version.
using TSQLDatabaseInfo = TSqlDatabaseFacts;

// A script resource is missing.
class EResourceError : public ETwError
{
public:
    using ETwError::ETwError;
};

// The warning shown when the connection lacks permissions or a role; %s is the list of what is missing.
inline constexpr int SInsufficientPermissionsId = 65046;
QString SInsufficientPermissions();

// Where CheckPermissions and IsRoleMember send their warning: the windows library installs a warning box at
// start-up (SetSqlWarningHandler); without one the warning goes to the log.
using TSqlWarningHandler = std::function<void(const QString& text)>;
// The installed handler, or, when none is installed, one that writes the warning to the log. Never empty.
const TSqlWarningHandler& SqlWarningHandler();
// Installs the handler (an empty one uninstalls it).
void SetSqlWarningHandler(TSqlWarningHandler handler);

// The column's largest value plus 1 (1 for an empty table or when no row meets the condition); 0 when not connected.
int GetNextId(QSqlDatabase& db,
              const QString& table,
              const QString& column,
              const QString& condition = QString(),
              const QVariantList& values = {});

// Serialises drawing a number with GetNextId and writing its row where no unique index can guard the draw
// (candidate references, which converted data may repeat; bank questions, whose schema another product shares).
// Called inside a TSqlTransaction before the draw, it holds until that transaction ends, for the table and scope
// (an examination, a bank) named: PostgreSQL takes a transaction-scoped advisory lock, SQLite's transactions hold
// the write lock from their start already. Raises when the lock cannot be taken.
void LockNumberDraw(QSqlDatabase& db, const QString& table, const QString& scope);

// Whether a user table of that name exists; the name may be written "[name]". False when not connected.
bool TableExists(QSqlDatabase& db, const QString& table);

// The number of user tables; their names are added to tables when it is given. 0 when not connected.
int GetUserTables(QSqlDatabase& db, QStringList* tables = nullptr);

// Whether the table has a row (that meets the condition). Raises when not connected.
bool RecordExists(QSqlDatabase& db,
                  const QString& table,
                  const QString& condition = QString(),
                  const QVariantList& values = {});

// Fills info with the connection's facts; false when not connected.
bool GetDatabaseInfo(QSqlDatabase& db, TSQLDatabaseInfo& info);
// One fact each, or an empty text when not connected.
QString GetCurrentDatabase(QSqlDatabase& db);
QString GetCurrentServer(QSqlDatabase& db);
QString GetCurrentUser(QSqlDatabase& db);
QString GetCurrentHost(QSqlDatabase& db);
QString GetServerVersion(QSqlDatabase& db);

// Sets column to newValue where it holds oldValue, in each table in order, in one transaction: a failure in any table
// rolls back all and raises. Returns the number of rows changed; 0 when not connected.
int UpdateColumnInTables(QSqlDatabase& db,
                         const QStringList& tables,
                         const QString& column,
                         const QVariant& oldValue,
                         const QVariant& newValue);

// Adds to target who is connected to this database through the other sessions, once each, leaving out the entries
// of leaveOut (both compare without regard to case): a session of this program as the user logged on in it and the
// computer ("Clerk on exam-office-2"), the user's name whole also where the session had to cut it (found among the
// program's users; where none has it any more, its beginning and "…"), any other as "login on host"
// (TSqlSession::Host: "postgres on this computer (local socket)"). This connection and the other connections of
// this run of the program are never listed. Raises when not connected.
void GetDatabaseUsers(QSqlDatabase& db, QStringList& target, const QStringList& leaveOut = {});
// The other sessions of this database that this connection's log-in may not end, named as GetDatabaseUsers names
// them, once each; empty on SQLite. A restore ends every other session, so it cannot run while this lists any.
QStringList SessionsThisLogInMayNotEnd(QSqlDatabase& db);

// Gives free space back, rebuilds the indexes and refreshes the statistics; outside any transaction. Only when
// connected.
void ShrinkDatabase(QSqlDatabase& db);

// The script ":/sql/<dialect>/NAME.sql" of the resources, else the one both dialects share, ":/sql/common/NAME.sql";
// raises EResourceError when neither exists.
QString LoadSQLResource(const ISqlDialect& dialect, const QString& name);
// The names (without ".sql") of every script LoadSQLResource finds for the dialect, sorted.
QStringList SQLResourceNames(const ISqlDialect& dialect);
// Runs a text of one or more statements as one batch; returns the rows changed. Raises when not connected.
int ExecuteSQL(QSqlDatabase& db, const QString& sql);
// LoadSQLResource for the connection's dialect, then ExecuteSQL.
int ExecuteSQLResource(QSqlDatabase& db, const QString& name);

// Removes from permissions every one the connection holds and every blank entry; true when none is left.
// False when not connected.
bool GetMyPermissions(QSqlDatabase& db, QStringList& permissions);
// Tests the permissions given one per line; when some are missing and silent is false, warns with
// SInsufficientPermissions and the missing ones joined by ", ".
bool CheckPermissions(QSqlDatabase& db, const QString& permissions, bool silent);
// Whether the connection is a member of the role; when not and silent is false, warns with SInsufficientPermissions
// and the role's name.
bool IsRoleMember(QSqlDatabase& db, const QString& role, bool silent);
