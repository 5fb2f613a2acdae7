#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include "platform/sql/SqlDialect.h"

namespace TestSupport
{
    // A fresh, empty database of one dialect for one test, removed again afterwards: a SQLite file in a temporary
    // folder, or on the PostgreSQL test server a database with a unique name (so tests may run in parallel).
    // Construct it only for PostgreSQL when PostgresServer() is set.
    class TTestDatabase final
    {
    public:
        // icuLocale: on PostgreSQL, the database is made in that language ("sv-SE": its texts compare and sort as
        // Swedish does), as an administrator elsewhere may make it; raises ESqlError where the server cannot. A SQLite
        // database has no language of its own.
        explicit TTestDatabase(TSqlDialectKind kind, const QString& icuLocale = QString());
        // Closes every connection opened through this object and drops the database.
        ~TTestDatabase();
        TTestDatabase(const TTestDatabase&) = delete;
        TTestDatabase& operator=(const TTestDatabase&) = delete;

        TSqlDialectKind Kind() const;
        const ISqlDialect& Dialect() const;
        // Where the database is, as a data-link file would describe it.
        const TSqlConnectionParams& Params() const;
        // The connection opened with the object.
        QSqlDatabase& Db();
        // A further connection to the same database (another program sharing it); closed with this object.
        QSqlDatabase OpenConnection();
        // A temporary folder for the test's own files, removed with this object.
        QString TempPath() const;

    private:
        QTemporaryDir FDir;
        TSqlConnectionParams FParams;
        QSqlDatabase FDb;
        QStringList FConnectionNames;
    };

    // Writes a data-link file naming the database the parameters describe, logging on as userId (the parameters'
    // own user when empty), so that a session connects to it as the program would at start-up.
    void WriteDataLink(const QString& fileName, const TSqlConnectionParams& params, const QString& userId = QString());
} // namespace TestSupport
