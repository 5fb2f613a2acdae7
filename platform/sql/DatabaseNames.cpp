/*
 * Lists neighbouring databases in one of two ways: for SQLite it only reads a folder, for other
 * kinds it opens a short-lived connection and asks the server's catalogue.
 */
#include "platform/sql/DatabaseNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlExec.h"

QStringList SqlDatabaseNames(const TSqlConnectionParams& params)
{
    QStringList names;
    if (params.Kind == TSqlDialectKind::skSQLite) {
        const QDir folder = QFileInfo(params.DataSource).absoluteDir();
        for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
            // Only the last extension goes: "a.b.db" gives "a.b".
            names.append(file.completeBaseName());
        }
        return names;
    }
    // The server's own maintenance database is always there to ask.
    TSqlConnectionParams server = params;
    server.InitialCatalog = QStringLiteral("postgres");
    // Declared before the query, so the query is destroyed first.
    TScopedSqlConnection connection(SqlDialect(params.Kind).Open(server));
    QSqlQuery query =
        ExecSql(connection.Db(), QStringLiteral("SELECT datname FROM pg_database WHERE datallowconn ORDER BY datname"));
    while (NextSqlRow(query)) {
        names.append(query.value(0).toString());
    }
    return names;
}
