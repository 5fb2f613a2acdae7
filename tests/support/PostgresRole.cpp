/*
 * Creates a plain log-in role on the PostgreSQL test server and drops it when the object ends.
 * Administrative statements run over short connections built from ServerParams, as the server's
 * configured user, while Params gives a test the same database under the role's own name.
 * TakeOwnership needs two connections in turn, one to the maintenance database and one to the
 * database being handed over.
 */
#include "tests/support/PostgresRole.h"

#include <QUuid>

#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "tests/support/TestEnvironment.h"

namespace TestSupport
{
    namespace
    {
        // A superuser connection to the server's maintenance database.
        TSqlConnectionParams ServerParams()
        {
            const std::optional<TPostgresServer> server = PostgresServer();
            if (!server) {
                throw ESqlError(QStringLiteral("No PostgreSQL test server is set (VT_TEST_PGHOST)."));
            }
            TSqlConnectionParams params;
            params.Kind = TSqlDialectKind::skPostgreSQL;
            params.DataSource = server->Host + u':' + QString::number(server->Port);
            params.UserId = server->User;
            params.InitialCatalog = QStringLiteral("postgres");
            return params;
        }

        QString Quote(const QString& name)
        {
            return SqlDialect(TSqlDialectKind::skPostgreSQL).QuoteIdentifier(name);
        }
    } // namespace

    // The name is the prefix, an underscore and ten hex digits of a fresh UUID, so that tests
    // sharing the server do not collide over a role.
    TPostgresRole::TPostgresRole(const QString& prefix)
        : FName(prefix + u'_' + QUuid::createUuid().toString(QUuid::Id128).left(10))
    {
        TScopedSqlConnection server(OpenSqlConnection(ServerParams()));
        ExecSql(server.Db(), QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB").arg(Quote(FName)));
    }

    TPostgresRole::~TPostgresRole()
    {
        // A destructor must not throw. PostgreSQL refuses to drop a role that still owns a
        // database, and that error ends here too, leaving the role in place.
        try {
            TScopedSqlConnection server(OpenSqlConnection(ServerParams()));
            ExecSql(server.Db(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(Quote(FName)));
        } catch (const ESqlError&) {
            // The server may be gone already; the test script removes its cluster anyway.
        }
    }

    QString TPostgresRole::Name() const
    {
        return FName;
    }

    TSqlConnectionParams TPostgresRole::Params(const TSqlConnectionParams& params) const
    {
        TSqlConnectionParams own = params;
        own.UserId = FName;
        own.Password.clear();
        return own;
    }

    void TPostgresRole::TakeOwnership(const TSqlConnectionParams& params) const
    {
        TSqlConnectionParams super = ServerParams();
        {
            TScopedSqlConnection server(OpenSqlConnection(super));
            ExecSql(server.Db(),
                    QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(Quote(params.InitialCatalog), Quote(FName)));
        }
        // A PostgreSQL session sees only the tables of its own database, so the tables need a
        // second connection, to the database itself.
        super.InitialCatalog = params.InitialCatalog;
        TScopedSqlConnection database(OpenSqlConnection(super));
        // The role's name goes in unquoted, as a string literal: format quotes it through %I, and
        // Quote would make the quotes part of the name. QString::arg replaces only %1.
        ExecSql(database.Db(),
                QStringLiteral("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tablename FROM pg_tables "
                               "WHERE schemaname = 'public' LOOP EXECUTE format('ALTER TABLE public.%I OWNER TO %I', "
                               "t.tablename, '%1'); END LOOP; END $$")
                    .arg(FName));
    }
} // namespace TestSupport
