#include "tests/support/TestDatabase.h"

#include <atomic>

#include <QCoreApplication>
#include <QUuid>

#include "platform/sql/SqlError.h"
#include "foundation/UdlFile.h"
#include "tests/support/TestEnvironment.h"

namespace TestSupport
{
    namespace
    {
        QString UniqueDatabaseName()
        {
            static std::atomic<int> counter {0};
            return QStringLiteral("vt_test_%1_%2_%3")
                .arg(QCoreApplication::applicationPid())
                .arg(++counter)
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        }
    } // namespace

    TTestDatabase::TTestDatabase(TSqlDialectKind kind)
    {
        FParams.Kind = kind;
        if (kind == TSqlDialectKind::skSQLite) {
            FParams.DataSource = FDir.filePath(QStringLiteral("test.db"));
        } else {
            const std::optional<TPostgresServer> server = PostgresServer();
            if (!server) {
                throw ESqlError(QStringLiteral("No PostgreSQL test server is set (VT_TEST_PGHOST)."));
            }
            FParams.DataSource = server->Host + u':' + QString::number(server->Port);
            FParams.UserId = server->User;
            FParams.InitialCatalog = UniqueDatabaseName();
        }
        Dialect().CreateDatabase(FParams);
        FDb = OpenConnection();
        Dialect().PrepareDatabase(FDb);
    }

    TTestDatabase::~TTestDatabase()
    {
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
