#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The two databases the program speaks to, and everything in which their SQL differs. The rest of the program
// writes SQL that both understand and asks the dialect for the parts that differ; it never tests the kind itself.
//
// Every operation that runs SQL raises ESqlError (platform/sql/SqlError.h) when the statement fails.
// Values always reach SQL as bound parameters; names (tables, columns, indexes) are only ever the program's own.

enum class TSqlDialectKind
{
    skSQLite,    // one database file, the embedded default
    skPostgreSQL // the shared server for several users
};

// Where a database is, as a data-link file describes it.
struct TSqlConnectionParams
{
    TSqlDialectKind Kind = TSqlDialectKind::skSQLite;
    // SQLite: the database file. PostgreSQL: host, host:port, a socket folder or socket folder:port.
    QString DataSource;
    // PostgreSQL: the database name. Not used by SQLite.
    QString InitialCatalog;
    // PostgreSQL: the log-in. Empty takes the operating-system user, as libpq does.
    QString UserId;
    // PostgreSQL: kept in memory only, never written anywhere. Empty lets libpq read ~/.pgpass or PGPASSFILE.
    QString Password;
};

// The facts about a connection that the program shows and compares.
struct TSqlDatabaseFacts
{
    QString Database; // PostgreSQL: the database name; SQLite: the file's name without its extension
    QString Server;   // PostgreSQL: the server's host (and port); SQLite: the folder that holds the file
    QString User;     // the log-in of the connection; SQLite: the operating-system user
    QString Host;     // the client computer as the server sees it
    QString Version;  // the server's product version text
};

// One connection to the same database.
struct TSqlSession
{
    QString Login;
    // Where it comes from, to follow " on " in a sentence: the client's host name or address, "this computer (local
    // socket)" or "the database server's computer (local socket)" for a connection through the server's socket, or
    // "a computer this log-in may not see" where the server hides the address from the asking log-in.
    QString Host;
    // The name its program gave the server (PostgreSQL's application_name; empty on SQLite).
    QString Application;
    // Whether it is the connection that asked.
    bool Own = false;
    // Whether the asking connection's log-in may end it (a restore ends every other session).
    bool MayEnd = true;
    // The server process that serves it (0 on SQLite).
    qint64 Process = 0;
};

// One column as the database's catalogue describes it.
struct TSqlColumnFact
{
    QString Name;
    QString Type; // the declared type in lower case, as the catalogue gives it ("text", "integer", "citext", ...)
    bool Nullable = true;
};

// One unique index of a table over plain columns (no expressions, no condition), as the catalogue describes it.
struct TSqlUniqueKeyFact
{
    QString Name;
    QStringList Columns;  // in key order
    bool NotNull = false; // every column is declared NOT NULL
};

// The SQL of one database kind. Implementations are stateless; every operation takes the open connection it works on.
class ISqlDialect
{
public:
    virtual ~ISqlDialect() = default;

    // --- identity ----------------------------------------------------------------------------------------------
    virtual TSqlDialectKind Kind() const = 0;
    // The folder name of this dialect's scripts in the resources: ":/sql/<Name>/NAME.sql" ("sqlite", "postgresql").
    virtual QString Name() const = 0;
    // The data-link file's Provider value ("SQLite", "PostgreSQL").
    virtual QString ProviderName() const = 0;
    // The Qt SQL driver ("QSQLITE", "QPSQL").
    virtual QString DriverName() const = 0;

    // --- connections and databases -----------------------------------------------------------------------------
    // Adds a Qt connection of that name (a unique name when empty), opens it and prepares its session
    // (SQLite: foreign keys on, a busy time-out so that writers wait for each other; the file and its folder are
    // created when missing).
    // Raises ESqlError naming the database when it cannot connect; the failed connection is removed again.
    virtual QSqlDatabase Open(const TSqlConnectionParams& params, const QString& connectionName = QString()) const = 0;
    // Creates the database the parameters describe (PostgreSQL: through the server's "postgres" database;
    // SQLite: an empty file). Raises ESqlError when it exists already or cannot be created.
    virtual void CreateDatabase(const TSqlConnectionParams& params) const = 0;
    // Drops the database the parameters describe, closing other connections to it first; nothing when it is missing.
    virtual void DropDatabase(const TSqlConnectionParams& params) const = 0;
    // Whether the database the parameters describe exists.
    virtual bool DatabaseExists(const TSqlConnectionParams& params) const = 0;
    // Makes a new database ready for the schema scripts (PostgreSQL: the citext extension for case-insensitive text).
    virtual void PrepareDatabase(QSqlDatabase& db) const = 0;

    // --- SQL text ----------------------------------------------------------------------------------------------
    // A table, column or index name in double quotes (inner double quotes doubled). For the program's own names only;
    // PostgreSQL folds it to lower case, the spelling of the schema's objects.
    virtual QString QuoteIdentifier(const QString& name) const = 0;
    // A name exactly as the database's own catalogue spells it (UserTables, TableColumns), in double quotes.
    // QuoteIdentifier folds the program's names to the schema's spelling; this one keeps every name as it is.
    virtual QString QuoteCatalogueName(const QString& name) const = 0;
    // The clause that ends a SELECT to return at most the first row (" LIMIT 1").
    virtual QString FirstRowOnly() const = 0;
    // The expression for the current local date and time (server-local on PostgreSQL, this computer's on SQLite).
    virtual QString CurrentDateTime() const = 0;
    // The expression for the date-time expression plus a number of months (negative goes back); a day that the
    // target month lacks becomes its last day (31 January + 1 month = 28 or 29 February). dateTimeExpr must be a
    // column or an expression without parameters, because it may appear more than once in the result.
    virtual QString AddMonths(const QString& dateTimeExpr, int months) const = 0;
    // The condition that a text column (the program's own name) holds a character other than printable ASCII
    // (a blank to "~"): a control character or one beyond ASCII. Case plays no part.
    virtual QString BeyondPrintableAscii(const QString& column) const = 0;
    // The value to bind for a date-time so that it compares and sorts with CurrentDateTime() and AddMonths().
    virtual QVariant DateTimeValue(const QDateTime& value) const = 0;
    // A date-time value read back from a column (NULL gives an invalid QDateTime).
    virtual QDateTime ToDateTime(const QVariant& value) const = 0;

    // --- column types for the schema scripts -------------------------------------------------------------------
    // An integer column numbered by the database, the table's primary key
    // ("INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY").
    virtual QString IdentityColumnType() const = 0;
    // A text column that compares, sorts and indexes without regard to case ("TEXT COLLATE NOCASE", "citext").
    // Widths are not enforced by the database: the model cuts texts to their column's width.
    virtual QString TextColumnType() const = 0;
    // A binary column ("BLOB", "bytea").
    virtual QString BlobColumnType() const = 0;

    // --- catalogue -------------------------------------------------------------------------------------------------
    // Whether a user table of that name exists (names compare without regard to case).
    virtual bool TableExists(QSqlDatabase& db, const QString& table) const = 0;
    // Whether the table has a column of that name (without regard to case).
    virtual bool ColumnExists(QSqlDatabase& db, const QString& table, const QString& column) const = 0;
    // Whether an index of that name exists (without regard to case).
    virtual bool IndexExists(QSqlDatabase& db, const QString& index) const = 0;
    // The names of the user tables, sorted without regard to case.
    virtual QStringList UserTables(QSqlDatabase& db) const = 0;
    // The columns of a table in their order; empty when the table does not exist.
    virtual QList<TSqlColumnFact> TableColumns(QSqlDatabase& db, const QString& table) const = 0;
    // The table's unique indexes over plain columns, its primary key not among them, ordered by name; empty when
    // the table has none or does not exist.
    virtual QList<TSqlUniqueKeyFact> UniqueKeys(QSqlDatabase& db, const QString& table) const = 0;

    // --- facts, users, rights --------------------------------------------------------------------------------------
    virtual TSqlDatabaseFacts DatabaseFacts(QSqlDatabase& db) const = 0;
    // Every connection to this database, this one included (Own), one entry per connection (duplicates possible).
    // SQLite: only this process, as its own entry.
    virtual QList<TSqlSession> ConnectedSessions(QSqlDatabase& db) const = 0;
    // Names the program to the server on this connection (PostgreSQL's application_name, the name a bound value; the
    // server keeps printable ASCII and cuts it at 63 bytes). SQLite keeps no name: nothing.
    virtual void SetApplicationName(QSqlDatabase& db, const QString& name) const = 0;
    // Whether the connection holds a database permission, named as the program names them
    // ("CREATE TABLE", "SELECT", "BACKUP DATABASE", ...). Unknown names are not held. SQLite: the file is writable.
    virtual bool HasDatabasePermission(QSqlDatabase& db, const QString& permission) const = 0;
    // Whether the connection is a member of a role ("db_owner", "db_datareader", "db_datawriter", "db_ddladmin",
    // "sysadmin", or a role of the server by its name). SQLite: the file is writable.
    virtual bool IsRoleMember(QSqlDatabase& db, const QString& role) const = 0;

    // --- maintenance (each outside any transaction; a statement inside one raises) ------------------------------
    // Gives free space back (VACUUM).
    virtual void Shrink(QSqlDatabase& db) const = 0;
    // Rebuilds every index of the user tables (REINDEX).
    virtual void Reindex(QSqlDatabase& db) const = 0;
    // Refreshes the planner's statistics (ANALYZE).
    virtual void UpdateStatistics(QSqlDatabase& db) const = 0;

    // --- backup and restore (whole databases, through connections of their own) --------------------------------
    // Told how far a backup or restore has come, done of total in the operation's own units (total 0 while it
    // cannot tell), once as it starts, at least every 50 ms while it runs and with done = total at its end;
    // answers whether to go on.
    using TProgress = std::function<bool(qint64 done, qint64 total)>;

    // Writes a complete copy of the database to fileName, which must not exist yet (SQLite: a page copy of one
    // state of the database through its online-backup interface; PostgreSQL: pg_dump's custom format). False when
    // progress answered to stop: the copy ends and its file is removed. Raises ESqlError; the caller removes what a
    // failure left.
    virtual bool BackupDatabase(const TSqlConnectionParams& params,
                                const QString& fileName,
                                const TProgress& progress = {}) const = 0;
    // Reads a backup through without changing anything; raises ESqlError unless it is a whole backup of this
    // dialect that holds the table requiredTable.
    virtual void
    VerifyBackup(const TSqlConnectionParams& params, const QString& fileName, const QString& requiredTable) const = 0;
    // Replaces the whole content of the database with the backup's, all or nothing: after a failure the database
    // is as it was. The caller closes its own connections to the database first. SQLite copies the pages through
    // its online-backup interface, so that other connections see the new content; PostgreSQL ends the other
    // sessions of the database first (raising before any change when it may not end one) and restores in one
    // transaction. Progress is told as the restore goes, but once it has started replacing the content it runs to
    // its end: the answers are not heeded.
    virtual void RestoreDatabase(const TSqlConnectionParams& params,
                                 const QString& fileName,
                                 const TProgress& progress = {}) const = 0;

protected:
    ISqlDialect() = default;
};

// The dialect of a kind; the objects live for the whole program.
const ISqlDialect& SqlDialect(TSqlDialectKind kind);
// The dialect of an open connection, from its driver. Raises ESqlError for a driver of neither kind.
const ISqlDialect& SqlDialectOf(const QSqlDatabase& db);
// The dialect kind that a data-link file's Provider value names ("SQLite", "PostgreSQL", any case), or nothing.
std::optional<TSqlDialectKind> SqlDialectKindFromProvider(const QString& provider);
// The Provider values the program supports, for messages: "SQLite, PostgreSQL".
QString SupportedSqlProviders();
// Opens a connection through the dialect of params.Kind (see ISqlDialect::Open), named as SqlApplicationName says.
QSqlDatabase OpenSqlConnection(const TSqlConnectionParams& params, const QString& connectionName = QString());
// The name that connections opened from now on give the server as their program (ISqlDialect::SetApplicationName):
// empty, the default, leaves the dialect's own. Connections already open keep theirs.
QString SqlApplicationName();
void SetSqlApplicationName(const QString& name);
// Closes and removes a connection opened above; the caller's QSqlDatabase copies must be gone first.
void CloseSqlConnection(const QString& connectionName);
// Where a connection of either dialect leads (its password included, in memory), to open another one like it.
// Raises ESqlError for a driver of neither kind.
TSqlConnectionParams SqlConnectionParamsOf(const QSqlDatabase& db);
