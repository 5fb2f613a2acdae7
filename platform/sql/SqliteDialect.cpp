#include "platform/sql/SqliteDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "platform/base/Folders.h"
#include "platform/base/SystemNames.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

namespace
{
    const QString InMemory = QStringLiteral(":memory:");

    bool IsWritableDatabase(const QSqlDatabase& db)
    {
        const QString file = db.databaseName();
        if (file.isEmpty() || file == InMemory) {
            return true;
        }
        // Opened for writing: the rights of the effective user count, which QFileInfo::isWritable does not ask.
        QFile probe(file);
        // ExistingOnly keeps the probe from creating a missing file.
        return probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    }

    // Closes and removes a connection that could not be prepared.
    void DiscardSqliteConnection(QSqlDatabase& db)
    {
        // The name is read first because the next steps empty the handle, and the handle must be
        // emptied before Qt can remove the connection cleanly.
        const QString name = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
} // namespace

TSqlDialectKind TSqliteDialect::Kind() const
{
    return TSqlDialectKind::skSQLite;
}

QString TSqliteDialect::Name() const
{
    return QStringLiteral("sqlite");
}

QString TSqliteDialect::ProviderName() const
{
    return QStringLiteral("SQLite");
}

QString TSqliteDialect::DriverName() const
{
    return QStringLiteral("QSQLITE");
}

bool TSqliteDialect::IsDatabaseFile(const QString& fileName)
{
    static const QByteArray header = QByteArrayLiteral("SQLite format 3\0");
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A file of zero bytes is a valid empty database to SQLite. Otherwise the first 16 bytes must
    // match, the closing zero byte included.
    return file.size() == 0 || file.read(header.size()) == header;
}

QSqlDatabase TSqliteDialect::Open(const TSqlConnectionParams& params, const QString& connectionName) const
{
    const QString file = params.DataSource.trimmed();
    if (file.isEmpty()) {
        throw ESqlError(QStringLiteral("Cannot connect to the SQLite database: no database file is given."));
    }
    if (file != InMemory) {
        // It may hold password hashes and candidates' results.
        MakeFolders(QFileInfo(file).absolutePath(), PrivateFolderMode);
    }
    QSqlDatabase db = AddAndOpen(connectionName, file, [&](QSqlDatabase& added) {
        added.setDatabaseName(file);
        added.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    });
    try {
        // SQLite keeps this setting per connection and normally starts with it off, so it is set
        // at each opening here; without it foreign keys would not be enforced.
        ExecSql(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const ESqlError&) {
        DiscardSqliteConnection(db);
        throw;
    }
    return db;
}

// Makes no folder and leaves foreign keys alone, since nothing is written through this connection.
QSqlDatabase TSqliteDialect::OpenReadOnly(const QString& fileName) const
{
    return AddAndOpen(QString(), fileName, [&](QSqlDatabase& added) {
        added.setDatabaseName(fileName);
        added.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    });
}

void TSqliteDialect::CreateDatabase(const TSqlConnectionParams& params) const
{
    if (DatabaseExists(params)) {
        throw ESqlError(QStringLiteral("The database file %1 exists already.").arg(params.DataSource));
    }
    // Opening is enough, as SQLite creates the missing file. The inner block destroys the handle
    // before the connection is removed by name.
    QString name;
    {
        QSqlDatabase db = Open(params);
        name = db.connectionName();
    }
    QSqlDatabase::removeDatabase(name);
}

void TSqliteDialect::DropDatabase(const TSqlConnectionParams& params) const
{
    // The side files go too: a journal left behind could be taken for that of a later database of
    // the same name. Missing files are skipped.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString file = params.DataSource + suffix;
        if (QFile::exists(file) && !QFile::remove(file)) {
            throw ESqlError(QStringLiteral("Cannot delete the database file %1.").arg(file));
        }
    }
}

bool TSqliteDialect::DatabaseExists(const TSqlConnectionParams& params) const
{
    return QFileInfo(params.DataSource).isFile();
}

void TSqliteDialect::PrepareDatabase(QSqlDatabase&) const {}

QString TSqliteDialect::CurrentDateTime() const
{
    // The %f part gives seconds with three decimals, and the fixed widths make text order equal
    // time order.
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
}

QString TSqliteDialect::AddMonths(const QString& dateTimeExpr, int months) const
{
    // SQLite's month modifier rolls a missing day over into the next month; the day is clamped instead by
    // taking the earlier of "same day in the target month" and "last day of the target month".
    const auto monthModifier = [](int count) {
        // A negative count brings its own sign: 3 gives '+3 months', -2 gives '-2 months'.
        return QStringLiteral("'%1%2 months'").arg(count >= 0 ? QStringLiteral("+") : QString()).arg(count);
    };
    const QString d = dateTimeExpr;
    // For 31 January plus one month in a common year, this goes to 1 February and adds 30 days,
    // giving 3 March; lastDay goes to 1 March and back a day, giving 28 February, the earlier one.
    // The expression ends up in the SQL four times, so it must bear repeating.
    const QString sameDay = QStringLiteral("date(%1, 'start of month', %2, '+' || (CAST(strftime('%d', %1) AS "
                                           "INTEGER) - 1) || ' days')")
                                .arg(d, monthModifier(months));
    const QString lastDay =
        QStringLiteral("date(%1, 'start of month', %2, '-1 day')").arg(d, monthModifier(months + 1));
    // All three texts go in by one arg call, which does not search the inserted texts for
    // placeholders. Comparing the dates as text works because they are written year first; the
    // time of day is added back afterwards.
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', min(%1, %2) || ' ' || strftime('%H:%M:%f', %3))")
        .arg(sameDay, lastDay, d);
}

QString TSqliteDialect::BeyondPrintableAscii(const QString& column) const
{
    // GLOB compares code points, case telling apart.
    return QStringLiteral("%1 GLOB '*[^ -~]*'").arg(column);
}

QString TSqliteDialect::IdentityColumnType() const
{
    // The type must read exactly INTEGER for the column to become the row id. It declares the
    // primary key already, and AUTOINCREMENT keeps the numbers of deleted rows from being used
    // again.
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString TSqliteDialect::TextColumnType() const
{
    // NOCASE folds only the ASCII letters: a equals A, but ä differs from Ä.
    return QStringLiteral("TEXT COLLATE NOCASE");
}

QString TSqliteDialect::BlobColumnType() const
{
    return QStringLiteral("BLOB");
}

bool TSqliteDialect::TableExists(QSqlDatabase& db, const QString& table) const
{
    return SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                     {table})
        .isValid();
}

bool TSqliteDialect::ColumnExists(QSqlDatabase& db, const QString& table, const QString& column) const
{
    // A missing table yields no rows, hence false.
    return SqlScalar(
               db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column})
        .isValid();
}

bool TSqliteDialect::IndexExists(QSqlDatabase& db, const QString& index) const
{
    return SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"),
                     {index})
        .isValid();
}

QStringList TSqliteDialect::UserTables(QSqlDatabase& db) const
{
    // The underscore is escaped because LIKE takes a bare one for any character, which would also
    // hide a table named sqlites.
    QSqlQuery query =
        ExecSql(db,
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"));
    QStringList tables;
    while (NextSqlRow(query)) {
        tables.append(query.value(0).toString());
    }
    return tables;
}

QList<TSqlColumnFact> TSqliteDialect::TableColumns(QSqlDatabase& db, const QString& table) const
{
    QSqlQuery query =
        ExecSql(db, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table});
    QList<TSqlColumnFact> columns;
    while (NextSqlRow(query)) {
        // The last value tells whether the column accepts nulls, the reverse of the notnull flag.
        columns.append({query.value(0).toString(), query.value(1).toString().toLower(), query.value(2).toInt() == 0});
    }
    return columns;
}

// Reads one row per index column, those of an index together and in key order. Primary keys are
// left out, and so are partial indexes, which are unique only among the rows they cover. The LEFT
// JOIN keeps expression columns in the result, with a null name, instead of making the index look
// shorter.
QList<TSqlUniqueKeyFact> TSqliteDialect::UniqueKeys(QSqlDatabase& db, const QString& table) const
{
    // An expression column of an index has no name (and cid -2): such an index cannot identify rows by values.
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT il.name, ii.name, COALESCE(ti.\"notnull\", 0) "
                                             "FROM pragma_index_list(?) il "
                                             "JOIN pragma_index_info(il.name) ii "
                                             "LEFT JOIN pragma_table_info(?) ti ON ti.cid = ii.cid "
                                             "WHERE il.\"unique\" = 1 AND il.origin <> 'pk' AND il.partial = 0 "
                                             "ORDER BY il.name, ii.seqno"),
                              {table, table});
    return CollectUniqueKeys(query);
}

TSqlDatabaseFacts TSqliteDialect::DatabaseFacts(QSqlDatabase& db) const
{
    const QFileInfo file(db.databaseName());
    TSqlDatabaseFacts facts;
    // For /data/app.main.db the database is app.main and the server is /data.
    facts.Database = file.completeBaseName();
    facts.Server = file.absolutePath();
    facts.User = SystemUserName();
    facts.Host = SystemComputerName();
    facts.Version = SqlScalar(db, QStringLiteral("SELECT sqlite_version()")).toString();
    return facts;
}

QList<TSqlSession> TSqliteDialect::ConnectedSessions(QSqlDatabase&) const
{
    // A database file tells nobody who else has it open; only this process is known.
    return {{SystemUserName(), SystemComputerName(), QString(), true}};
}

void TSqliteDialect::SetApplicationName(QSqlDatabase&, const QString&) const {}

bool TSqliteDialect::HasDatabasePermission(QSqlDatabase& db, const QString& permission) const
{
    // SQLite knows no permissions, so a name that is not blank is answered by whether the file can
    // be written. IsRoleMember does the same for roles.
    return !permission.trimmed().isEmpty() && IsWritableDatabase(db);
}

bool TSqliteDialect::IsRoleMember(QSqlDatabase& db, const QString& role) const
{
    return !role.trimmed().isEmpty() && IsWritableDatabase(db);
}

void TSqliteDialect::Shrink(QSqlDatabase& db) const
{
    // VACUUM fails inside a transaction, so none may be open on this connection.
    ExecSql(db, QStringLiteral("VACUUM"));
}

void TSqliteDialect::Reindex(QSqlDatabase& db) const
{
    // Rebuilds the indexes from the table rows, which is needed when the order given by a
    // collation has changed.
    ExecSql(db, QStringLiteral("REINDEX"));
}

void TSqliteDialect::UpdateStatistics(QSqlDatabase& db) const
{
    // The figures for the query planner go into tables whose names start with sqlite_, which
    // UserTables leaves out.
    ExecSql(db, QStringLiteral("ANALYZE"));
}
