/*
 * Runs the program's everyday database tasks on a caller's connection: drawing numbers, looking up
 * tables and facts, listing sessions, running stored scripts and testing permissions. SQL that
 * differs between databases comes from the dialect object of the connection, and database calls
 * run inside WithDatabaseErrors. Several functions test the connection first and answer with 0,
 * false or an empty result when it is closed. Failed permission and role tests are told to the
 * user through one handler shared by the whole process, which falls back to the debug log.
 */
#include "data/SqlUtilities.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtDebug>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "data/DataLinkSettings.h"
#include "data/ProgramSession.h"

namespace
{
    // The one place the handler is kept: it is returned by reference so that SetSqlWarningHandler
    // can assign to it. It stays empty until then.
    TSqlWarningHandler& InstalledWarningHandler()
    {
        static TSqlWarningHandler handler;
        return handler;
    }

    void Warn(const QString& missing)
    {
        SqlWarningHandler()(SInsufficientPermissions().arg(missing));
    }

    bool IsConnected(const QSqlDatabase& db)
    {
        return db.isValid() && db.isOpen();
    }

    // The condition enters the statement as SQL text, exactly as given. Values belong in ?
    // placeholders, which the callers fill from their values list.
    QString WhereClause(const QString& condition)
    {
        return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    }

    // Each end is tested by itself and loses at most one bracket: "[admin]" becomes "admin", and a
    // name without brackets passes unchanged. The parameter is a copy, so the caller's text stays
    // as it was.
    QString StripBrackets(QString name)
    {
        if (name.startsWith(u'[')) {
            name.remove(0, 1);
        }
        if (name.endsWith(u']')) {
            name.chop(1);
        }
        return name;
    }

    // Reads the whole set of facts to return one field of it, so a caller that needs several does
    // better with one GetDatabaseInfo. Empty when the connection is closed.
    QString Fact(QSqlDatabase& db, QString TSQLDatabaseInfo::*field)
    {
        TSQLDatabaseInfo info;
        return GetDatabaseInfo(db, info) ? info.*field : QString();
    }
} // namespace

QString SInsufficientPermissions()
{
    return QStringLiteral(
        "Insufficient permissions for the database. Please add following permissions and try again: %1");
}

// Both possible results are static objects, so the returned reference stays valid. An empty
// installed handler counts as none and gives the log.
const TSqlWarningHandler& SqlWarningHandler()
{
    static const TSqlWarningHandler log = [](const QString& text) { qWarning().noquote() << text; };
    const TSqlWarningHandler& installed = InstalledWarningHandler();
    return installed ? installed : log;
}

// Passing an empty handler brings the log back.
void SetSqlWarningHandler(TSqlWarningHandler handler)
{
    InstalledWarningHandler() = std::move(handler);
}

// One more than the highest number among the rows that meet the condition; gaps are not filled, so
// 1, 2 and 7 give 8. Without rows MAX is NULL, NULL + 1 stays NULL, and COALESCE turns it into 1.
// A result of 0 therefore tells of a closed connection in a table numbered from 1. Nothing is
// reserved by the call: another connection can read the same number until the new row is
// committed.
int GetNextId(QSqlDatabase& db,
              const QString& table,
              const QString& column,
              const QString& condition,
              const QVariantList& values)
{
    if (!IsConnected(db)) {
        return 0;
    }
    const ISqlDialect& dialect = SqlDialectOf(db);
    const QString sql = QStringLiteral("SELECT COALESCE(MAX(%1) + 1, 1) AS next FROM %2")
                            .arg(dialect.QuoteIdentifier(column), dialect.QuoteIdentifier(table))
                        + WhereClause(condition);
    return WithDatabaseErrors([&] { return SqlScalar(db, sql, values).toInt(); });
}

// Makes draws with the same table and scope wait for each other on PostgreSQL; on another dialect
// it does nothing. The lock lasts until the transaction ends, so it must be taken inside the
// transaction that reads the number and inserts the row. Outside one it is released as soon as
// this statement finishes. Two scopes with equal hashes merely wait without need.
void LockNumberDraw(QSqlDatabase& db, const QString& table, const QString& scope)
{
    if (SqlDialectOf(db).Kind() != TSqlDialectKind::skPostgreSQL) {
        return;
    }
    WithDatabaseErrors([&] {
        ExecSql(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))"), {table, scope});
    });
}

// Takes the name with or without square brackets, as the dialect is asked for the bare name.
bool TableExists(QSqlDatabase& db, const QString& table)
{
    if (!IsConnected(db)) {
        return false;
    }
    return WithDatabaseErrors([&] { return SqlDialectOf(db).TableExists(db, StripBrackets(table)); });
}

// Adds to the list without clearing it; nullptr asks for the count alone. The result counts the
// tables found, not the entries of the list.
int GetUserTables(QSqlDatabase& db, QStringList* tables)
{
    if (!IsConnected(db)) {
        return 0;
    }
    const QStringList names = WithDatabaseErrors([&] { return SqlDialectOf(db).UserTables(db); });
    if (tables) {
        tables->append(names);
    }
    return int(names.size());
}

bool RecordExists(QSqlDatabase& db, const QString& table, const QString& condition, const QVariantList& values)
{
    return WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        const QString sql = QStringLiteral("SELECT 1 FROM ") + dialect.QuoteIdentifier(table) + WhereClause(condition)
                            + dialect.FirstRowOnly();
        // A row found yields the constant 1, whatever its columns hold, so a NULL in the record
        // cannot be taken for a missing record.
        return SqlScalar(db, sql, values).isValid();
    });
}

// When the connection is closed, info keeps what it held before.
bool GetDatabaseInfo(QSqlDatabase& db, TSQLDatabaseInfo& info)
{
    if (!IsConnected(db)) {
        return false;
    }
    info = WithDatabaseErrors([&] { return SqlDialectOf(db).DatabaseFacts(db); });
    return true;
}

QString GetCurrentDatabase(QSqlDatabase& db)
{
    return Fact(db, &TSQLDatabaseInfo::Database);
}

QString GetCurrentServer(QSqlDatabase& db)
{
    return Fact(db, &TSQLDatabaseInfo::Server);
}

QString GetCurrentUser(QSqlDatabase& db)
{
    return Fact(db, &TSQLDatabaseInfo::User);
}

QString GetCurrentHost(QSqlDatabase& db)
{
    return Fact(db, &TSQLDatabaseInfo::Host);
}

QString GetServerVersion(QSqlDatabase& db)
{
    return Fact(db, &TSQLDatabaseInfo::Version);
}

// Replaces one value in the same-named column of several tables, such as a name stored in each of
// them. The result is the sum over the tables: 3 rows in one and 2 in another give 5. A null
// oldValue matches nothing, since "= NULL" is never true in SQL.
int UpdateColumnInTables(QSqlDatabase& db,
                         const QStringList& tables,
                         const QString& column,
                         const QVariant& oldValue,
                         const QVariant& newValue)
{
    if (!IsConnected(db)) {
        return 0;
    }
    return WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        const QString quotedColumn = dialect.QuoteIdentifier(column);
        // One transaction spans all tables, and Commit is reached only after the last update. An
        // error in a later table leaves the loop before the earlier changes are committed.
        TSqlTransaction transaction(db);
        int changed = 0;
        for (const QString& table : tables) {
            changed += ExecSqlCount(
                db,
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(dialect.QuoteIdentifier(table), quotedColumn),
                {newValue, oldValue});
        }
        transaction.Commit();
        return changed;
    });
}

namespace
{
    // The users of the program, read once for the sessions that cut a user's name.
    class TProgramUserNames final
    {
    public:
        explicit TProgramUserNames(QSqlDatabase& db)
            : FDb(db)
        {}

        // The whole name of the session's user: the program's user whose name begins as the session's and has its
        // key; none when no user has (renamed or removed since).
        std::optional<QString> WholeName(const TProgramSession& session)
        {
            // No key means the session carries its user's name uncut, so the user table need not
            // be read.
            if (session.UserNameKey.isEmpty()) {
                return session.UserName;
            }
            // An unset FNames means "not read yet", which differs from an empty list. It is set
            // before the table is looked for, so a database without the table is asked only once.
            if (!FNames) {
                FNames.emplace();
                if (TableExists(FDb, QStringLiteral("admin"))) {
                    QSqlQuery query = ExecSql(FDb, QStringLiteral("SELECT username FROM admin"));
                    while (NextSqlRow(query)) {
                        FNames->append(query.value(0).toString());
                    }
                }
            }
            // The beginning alone is not enough: "Alexand" fits both "Alexander" and "Alexandra",
            // and the key of the whole name tells them apart.
            for (const QString& name : std::as_const(*FNames)) {
                if (name.startsWith(session.UserName, Qt::CaseInsensitive)
                    && ProgramUserNameKey(name) == session.UserNameKey) {
                    return name;
                }
            }
            return std::nullopt;
        }

    private:
        QSqlDatabase& FDb;
        std::optional<QStringList> FNames;
    };

    // How the lists of other sessions name one, and what makes it one entry: the text where it names the user and
    // the computer whole (the connections of one user at one computer are one entry), else the run of the program,
    // as a text cut short may stand for several users or computers.
    struct TSessionEntry
    {
        QString Text;
        QString Run {};
    };

    TSessionEntry SessionEntry(const TSqlSession& session, TProgramUserNames& users)
    {
        if (const std::optional<TProgramSession> program = ProgramSessionOf(session.Application)) {
            // A user's name cut short shows as far as it was kept.
            const std::optional<QString> user = users.WholeName(*program);
            // Run stays empty only when the user was found and the computer's name is whole; the
            // text then identifies the entry. Otherwise a name that was not found shows its kept
            // part and an ellipsis, as in "Alexand… on PC1", and Run identifies it.
            return {user.value_or(program->UserName + QChar(0x2026)) + QStringLiteral(" on ")
                        + ProgramSessionComputerText(*program),
                    user && !program->ComputerCut ? QString() : program->Run};
        }
        // A session of another program has no Run, so its connections with equal login and host
        // become one entry.
        return {session.Login.trimmed() + QStringLiteral(" on ") + session.Host.trimmed()};
    }

    // The entries of a list, each added once.
    class TSessionEntries final
    {
    public:
        TSessionEntries(QStringList& target, const QStringList& leaveOut)
            : FTarget(target)
            , FLeaveOut(leaveOut)
        {}

        // Entries are left out by the text shown, without regard to case. A whole entry is then
        // compared with the target, including what the caller had already put there. A cut one is
        // compared by its run: two runs that both read "Alexand… on PC1" give two lines, two
        // connections of one run give one.
        void Add(const TSessionEntry& entry)
        {
            if (FLeaveOut.contains(entry.Text, Qt::CaseInsensitive)) {
                return;
            }
            if (entry.Run.isEmpty() ? FTarget.contains(entry.Text, Qt::CaseInsensitive) : FRuns.contains(entry.Run)) {
                return;
            }
            if (!entry.Run.isEmpty()) {
                FRuns.append(entry.Run);
            }
            FTarget.append(entry.Text);
        }

    private:
        QStringList& FTarget;
        // A copy, because SessionsThisLogInMayNotEnd passes a temporary list that is gone once the
        // constructor has returned.
        const QStringList FLeaveOut;
        QStringList FRuns;
    };
} // namespace

void GetDatabaseUsers(QSqlDatabase& db, QStringList& target, const QStringList& leaveOut)
{
    WithDatabaseErrors([&] {
        TProgramUserNames users(db);
        TSessionEntries entries(target, leaveOut);
        for (const TSqlSession& session : SqlDialectOf(db).ConnectedSessions(db)) {
            const std::optional<TProgramSession> program = ProgramSessionOf(session.Application);
            // Own covers just this connection; comparing the run also skips further connections
            // opened by this running program.
            if (session.Own || (program && program->Run == ThisProgramRun())) {
                continue;
            }
            entries.Add(SessionEntry(session, users));
        }
    });
}

// Unlike GetDatabaseUsers, this skips only the connection itself, so another connection of the
// same run is listed if it may not be ended. A closed connection also gives an empty list, which
// then does not mean that every session may be ended.
QStringList SessionsThisLogInMayNotEnd(QSqlDatabase& db)
{
    QStringList list;
    if (!IsConnected(db)) {
        return list;
    }
    WithDatabaseErrors([&] {
        TProgramUserNames users(db);
        TSessionEntries entries(list, {});
        for (const TSqlSession& session : SqlDialectOf(db).ConnectedSessions(db)) {
            if (!session.Own && !session.MayEnd) {
                entries.Add(SessionEntry(session, users));
            }
        }
    });
    return list;
}

void ShrinkDatabase(QSqlDatabase& db)
{
    if (!IsConnected(db)) {
        return;
    }
    WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        dialect.Shrink(db);
        dialect.Reindex(db);
        // Statistics come last, so they describe the data as shrinking and reindexing left it.
        dialect.UpdateStatistics(db);
    });
}

namespace
{
    // Where the scripts are looked for: the dialect's own folder first, then the scripts both dialects share.
    QStringList SQLResourceFolders(const ISqlDialect& dialect)
    {
        return {QStringLiteral(":/sql/") + dialect.Name(), QStringLiteral(":/sql/common")};
    }
} // namespace

// The first folder that has the script wins, so a dialect's own script replaces a shared one of
// the same name. A script found in neither folder raises EResourceError naming both.
QString LoadSQLResource(const ISqlDialect& dialect, const QString& name)
{
    const QStringList folders = SQLResourceFolders(dialect);
    for (const QString& folder : folders) {
        QFile file(folder + u'/' + name + QStringLiteral(".sql"));
        if (file.open(QIODevice::ReadOnly)) {
            return QString::fromUtf8(file.readAll());
        }
    }
    throw EResourceError(
        QStringLiteral("The SQL resource \"%1\" is missing (%2).").arg(name, folders.join(QStringLiteral(", "))));
}

QStringList SQLResourceNames(const ISqlDialect& dialect)
{
    // The folders are listed without a name filter: a wildcard is compiled into a regular expression on every
    // call, which costs the schema check at each connection more than listing the folders does.
    const QLatin1StringView suffix(".sql");
    QStringList names;
    for (const QString& folder : SQLResourceFolders(dialect)) {
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            // The size test passes over a file called just ".sql", which would give an empty name.
            // "DB0019.sql" has 10 characters, loses 4 and gives "DB0019".
            if (file.size() > suffix.size() && file.endsWith(suffix)) {
                const QString name = file.first(file.size() - suffix.size());
                // A script present in both folders is listed once, as LoadSQLResource would load
                // only the dialect's own.
                if (!names.contains(name)) {
                    names.append(name);
                }
            }
        }
    }
    // Sorted as text, so numbered names keep their order only while their digits are padded:
    // "DB0009" comes before "DB0019".
    names.sort();
    return names;
}

int ExecuteSQL(QSqlDatabase& db, const QString& sql)
{
    return WithDatabaseErrors([&] { return ExecuteSqlScript(db, sql); });
}

int ExecuteSQLResource(QSqlDatabase& db, const QString& name)
{
    // The return type is spelled out because a lambda would otherwise deduce a value and try to
    // copy the dialect instead of passing on the reference.
    const ISqlDialect& dialect = WithDatabaseErrors([&]() -> const ISqlDialect& { return SqlDialectOf(db); });
    return ExecuteSQL(db, LoadSQLResource(dialect, name));
}

// The list is both question and answer: held permissions and blank entries are removed, and what
// remains is lacking. Asking for A and B while holding A leaves B and returns false. A closed
// connection returns false with the list untouched.
bool GetMyPermissions(QSqlDatabase& db, QStringList& permissions)
{
    if (!IsConnected(db)) {
        return false;
    }
    WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        permissions.removeIf([&](const QString& permission) {
            return permission.trimmed().isEmpty() || dialect.HasDatabasePermission(db, permission);
        });
    });
    return permissions.isEmpty();
}

bool CheckPermissions(QSqlDatabase& db, const QString& permissions, bool silent)
{
    QStringList missing = permissions.split(u'\n');
    // Texts with Windows line ends leave a carriage return on each line after the split; it would
    // otherwise become part of the permission's name.
    for (QString& line : missing) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // From here on the list holds just the permissions that are lacking, which is what the warning
    // names.
    const bool held = GetMyPermissions(db, missing);
    if (!held && !silent) {
        // A database file grants no privileges: what it lacks is being writable, and the system says why.
        const QString refusal = SqlDialectOf(db).Kind() == TSqlDialectKind::skSQLite
                                    ? TDataLinkSettings::FileWriteRefusal(db.databaseName())
                                    : QString();
        if (!refusal.isEmpty()) {
            SqlWarningHandler()(refusal);
        } else {
            Warn(missing.join(QStringLiteral(", ")));
        }
    }
    return held;
}

bool IsRoleMember(QSqlDatabase& db, const QString& role, bool silent)
{
    // A closed connection counts as not being a member, and the role is not asked for; the warning
    // still appears unless silent is set.
    const bool member = IsConnected(db) && WithDatabaseErrors([&] { return SqlDialectOf(db).IsRoleMember(db, role); });
    if (!member && !silent) {
        Warn(role);
    }
    return member;
}
