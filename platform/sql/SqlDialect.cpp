/*
 * Maps a kind, an open connection's driver or a provider text to one of two shared dialect
 * objects, and opens, describes and closes connections through them. A process-wide application
 * name is applied to connections as they are opened. Parameters read back from an open connection
 * can be passed to OpenSqlConnection again to make another one like it.
 */
#include "platform/sql/SqlDialect.h"

#include "platform/sql/PostgresDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqliteDialect.h"

const ISqlDialect& SqlDialect(TSqlDialectKind kind)
{
    // Built on the first call and shared from then on, which is why callers get const references.
    static const TSqliteDialect sqlite;
    static const TPostgresDialect postgres;
    if (kind == TSqlDialectKind::skPostgreSQL) {
        return postgres;
    }
    return sqlite;
}

const ISqlDialect& SqlDialectOf(const QSqlDatabase& db)
{
    for (const TSqlDialectKind kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        if (SqlDialect(kind).DriverName() == db.driverName()) {
            return SqlDialect(kind);
        }
    }
    throw ESqlError(QStringLiteral("The database driver \"%1\" is not supported; supported databases: %2.")
                        .arg(db.driverName(), SupportedSqlProviders()));
}

std::optional<TSqlDialectKind> SqlDialectKindFromProvider(const QString& provider)
{
    // Blanks around the text and its case are ignored, so " postgresql " still finds PostgreSQL;
    // other texts give nothing.
    for (const TSqlDialectKind kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        if (provider.trimmed().compare(SqlDialect(kind).ProviderName(), Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

QString SupportedSqlProviders()
{
    return SqlDialect(TSqlDialectKind::skSQLite).ProviderName() + QStringLiteral(", ")
           + SqlDialect(TSqlDialectKind::skPostgreSQL).ProviderName();
}

namespace
{
    QString& SqlApplicationNameSlot()
    {
        static QString name;
        return name;
    }
} // namespace

QSqlDatabase OpenSqlConnection(const TSqlConnectionParams& params, const QString& connectionName)
{
    const ISqlDialect& dialect = SqlDialect(params.Kind);
    QSqlDatabase db = dialect.Open(params, connectionName);
    // Runs after Open because the name is set on the live session.
    if (!SqlApplicationNameSlot().isEmpty()) {
        dialect.SetApplicationName(db, SqlApplicationNameSlot());
    }
    return db;
}

QString SqlApplicationName()
{
    return SqlApplicationNameSlot();
}

void SetSqlApplicationName(const QString& name)
{
    SqlApplicationNameSlot() = name;
}

void CloseSqlConnection(const QString& connectionName)
{
    {
        // The false keeps Qt from opening a closed connection merely to close it. The inner block
        // destroys this handle before removeDatabase, which expects no handle of the connection to
        // be left in use.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

TSqlConnectionParams SqlConnectionParamsOf(const QSqlDatabase& db)
{
    TSqlConnectionParams params;
    params.Kind = SqlDialectOf(db).Kind();
    if (params.Kind == TSqlDialectKind::skSQLite) {
        params.DataSource = db.databaseName();
        return params;
    }
    params.DataSource = db.hostName();
    // An unset port is not positive and adds nothing. Host "db" with port 5433 becomes "db:5433",
    // the form SplitPostgresDataSource takes apart.
    if (db.port() > 0) {
        params.DataSource += u':' + QString::number(db.port());
    }
    params.InitialCatalog = db.databaseName();
    params.UserId = db.userName();
    params.Password = db.password();
    return params;
}
