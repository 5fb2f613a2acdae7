/*
 * Makes a database for one test and takes it away again. The constructor fills in the parameters,
 * creates the database from them, opens the first connection and prepares the database through it;
 * later connections use the same parameters. OpenConnection notes the name of each connection it
 * opens, and the destructor closes them from that list before it drops the database, since
 * PostgreSQL refuses a plain drop while sessions are connected.
 */
#include "tests/support/TestDatabase.h"

#include <atomic>

#include <QCoreApplication>
#include <QScopeGuard>
#include <QUuid>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "foundation/UdlFile.h"
#include "tests/support/TestEnvironment.h"

namespace TestSupport
{
    namespace
    {
        // The process id keeps test programs running side by side apart, the counter the databases
        // of one program, and eight hex digits of a UUID the runs in which a process id comes
        // round again. Process 4711 gets names such as vt_test_4711_1_9f86d081.
        QString UniqueDatabaseName()
        {
            static std::atomic<int> counter {0};
            return QStringLiteral("vt_test_%1_%2_%3")
                .arg(QCoreApplication::applicationPid())
                .arg(++counter)
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        }

        // The locale is the test's own, a constant: the statement cannot bind it.
        void CreateDatabaseInLanguage(const TSqlConnectionParams& params, const QString& icuLocale)
        {
            TSqlConnectionParams server = params;
            // No session can connect to the new database before it exists, so the statement runs
            // from the server's "postgres" database.
            server.InitialCatalog = QStringLiteral("postgres");
            const QString connection = QStringLiteral("vt_test_server_") + params.InitialCatalog;
            {
                QSqlDatabase db = OpenSqlConnection(server, connection);
                // Runs when the statement raises, too. The handle is emptied before the close
                // because Qt wants no QSqlDatabase left that refers to a connection being removed.
                const auto close = qScopeGuard([&connection, &db] {
                    db = QSqlDatabase();
                    CloseSqlConnection(connection);
                });
                // PostgreSQL accepts a locale or encoding other than the template's only when
                // copying template0.
                ExecSql(db,
                        QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0 LOCALE_PROVIDER icu "
                                       "ICU_LOCALE '%2' LOCALE 'C.UTF-8'")
                            .arg(SqlDialect(params.Kind).QuoteCatalogueName(params.InitialCatalog), icuLocale));
            }
        }
    } // namespace

    TTestDatabase::TTestDatabase(TSqlDialectKind kind, const QString& icuLocale)
    {
        FParams.Kind = kind;
        if (kind == TSqlDialectKind::skSQLite) {
            FParams.DataSource = FDir.filePath(QStringLiteral("test.db"));
        } else {
            const std::optional<TPostgresServer> server = PostgresServer();
            if (!server) {
                // The destructor does not run after this, and need not: no database has been
                // created yet.
                throw ESqlError(QStringLiteral("No PostgreSQL test server is set (VT_TEST_PGHOST)."));
            }
            FParams.DataSource = server->Host + u':' + QString::number(server->Port);
            FParams.UserId = server->User;
            FParams.InitialCatalog = UniqueDatabaseName();
        }
        if (kind == TSqlDialectKind::skPostgreSQL && !icuLocale.isEmpty()) {
            CreateDatabaseInLanguage(FParams, icuLocale);
        } else {
            Dialect().CreateDatabase(FParams);
        }
        FDb = OpenConnection();
        Dialect().PrepareDatabase(FDb);
    }

    TTestDatabase::~TTestDatabase()
    {
        // The object's own handle goes before its connection is closed. Copies that a test got
        // from OpenConnection must be gone by now for the same reason.
        FDb = QSqlDatabase();
        for (const QString& name : std::as_const(FConnectionNames)) {
            CloseSqlConnection(name);
        }
        try {
            Dialect().DropDatabase(FParams);
        } catch (const ESqlError&) {
            // The server may be gone already; the test script removes its cluster anyway.
        }
    }

    TSqlDialectKind TTestDatabase::Kind() const
    {
        return FParams.Kind;
    }

    const ISqlDialect& TTestDatabase::Dialect() const
    {
        return SqlDialect(FParams.Kind);
    }

    const TSqlConnectionParams& TTestDatabase::Params() const
    {
        return FParams;
    }

    QSqlDatabase& TTestDatabase::Db()
    {
        return FDb;
    }

    QSqlDatabase TTestDatabase::OpenConnection()
    {
        QSqlDatabase db = Dialect().Open(FParams);
        FConnectionNames.append(db.connectionName());
        return db;
    }

    QString TTestDatabase::TempPath() const
    {
        return FDir.path();
    }

    void WriteDataLink(const QString& fileName, const TSqlConnectionParams& params, const QString& userId)
    {
        TUdlFile udl;
        udl.SetProviderName(SqlDialect(params.Kind).ProviderName());
        udl.SetDataSource(params.DataSource);
        udl.SetInitialCatalog(params.InitialCatalog);
        udl.SetUserId(userId.isEmpty() ? params.UserId : userId);
        udl.SaveToFile(fileName);
    }
} // namespace TestSupport
