/*
 * Checks how a provider name leads to a dialect, how named connections are opened and closed, and
 * which rights a limited log-in is reported to have. The factory tests work on SQLite files and
 * use a PostgreSQL server only if one is at hand. The rights test runs per dialect, and limits
 * access by file permissions for SQLite and by a temporary role for PostgreSQL. In both, a
 * connection is closed by name only after its QSqlDatabase handle has left its block.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "tests/support/DialectTest.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    TEST(TSqlDialectFactory, ProviderNamesSelectTheDialect)
    {
        EXPECT_EQ(SqlDialectKindFromProvider(QStringLiteral("SQLite")), TSqlDialectKind::skSQLite);
        // Case and surrounding blanks do not matter, while an unknown provider gives no value and
        // no error.
        EXPECT_EQ(SqlDialectKindFromProvider(QStringLiteral(" postgresql ")), TSqlDialectKind::skPostgreSQL);
        EXPECT_EQ(SqlDialectKindFromProvider(QStringLiteral("SQLOLEDB.1")), std::nullopt);
        EXPECT_EQ(SupportedSqlProviders(), QStringLiteral("SQLite, PostgreSQL"));
        EXPECT_EQ(SqlDialect(TSqlDialectKind::skPostgreSQL).Name(), QStringLiteral("postgresql"));
        // A quote inside a name is doubled and the whole put in quotes: a"b becomes "a""b".
        EXPECT_EQ(SqlDialect(TSqlDialectKind::skSQLite).QuoteIdentifier(QStringLiteral("a\"b")),
                  QStringLiteral("\"a\"\"b\""));
    }

    TEST(TSqlDialectFactory, ConnectionsKnowTheirDialect)
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("factory_test");
        {
            // The folder "sub" does not exist yet; opening has to create it along with the file.
            QSqlDatabase db = OpenSqlConnection(
                {TSqlDialectKind::skSQLite, dir.filePath(QStringLiteral("sub/a.db")), {}, {}, {}}, name);
            // Compares addresses: the connection leads to the very dialect object that the factory
            // hands out.
            EXPECT_EQ(&SqlDialectOf(db), &SqlDialect(TSqlDialectKind::skSQLite));
            EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/a.db"))));
        }
        CloseSqlConnection(name);
        EXPECT_FALSE(QSqlDatabase::contains(name));
    }

    TEST(TSqlDialectFactory, AFailedOpenRaisesAndLeavesNoConnection)
    {
        // Compared again at the end, so a failed open that left its connection registered would
        // show.
        const QStringList before = QSqlDatabase::connectionNames();
        EXPECT_THROW(OpenSqlConnection({TSqlDialectKind::skSQLite, QString(), {}, {}, {}}), ESqlError);
        // No folder can be made below /proc, so this path fails even for a user with full rights.
        EXPECT_THROW(OpenSqlConnection({TSqlDialectKind::skSQLite, QStringLiteral("/proc/no/such/x.db"), {}, {}, {}}),
                     ESqlError);
        if (const auto server = TestSupport::PostgresServer()) {
            const TSqlConnectionParams params {TSqlDialectKind::skPostgreSQL,
                                               server->Host + u':' + QString::number(server->Port),
                                               QStringLiteral("vt_no_such_database"),
                                               server->User,
                                               {}};
            try {
                OpenSqlConnection(params);
                FAIL() << "connected to a missing database";
            } catch (const ESqlError& e) {
                // The message has to name the database, so that the user learns which one is
                // missing.
                EXPECT_TRUE(e.Message().contains(QStringLiteral("vt_no_such_database"))) << e.Message().toStdString();
            }
            EXPECT_FALSE(SqlDialect(TSqlDialectKind::skPostgreSQL).DatabaseExists(params));
        }
        EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    }

    // Adds nothing to the base; the class gives these tests a suite name of their own.
    class TSqlRightsTest : public TestSupport::TDialectTest
    {
    };

    // A log-in that may connect but owns nothing: it lacks the rights to build the schema.
    TEST_P(TSqlRightsTest, ALimitedLogInLacksOwnerRights)
    {
        ExecSql(Db(), QStringLiteral("CREATE TABLE people (id INTEGER)"));
        TSqlConnectionParams limited = Database().Params();
        QString role;
        if (Kind() == TSqlDialectKind::skSQLite) {
            Db().close();
            // The file is made read-only after the fixture's connection is closed, so the limited
            // connection is the first to meet it that way.
            QFile::setPermissions(limited.DataSource, QFile::ReadOwner);
            if (QFile(limited.DataSource).open(QIODevice::WriteOnly)) {
                GTEST_SKIP() << "running with rights that ignore file permissions";
            }
        } else {
            // Roles belong to the server and not to one database, so 12 digits of a new UUID keep
            // runs side by side from clashing.
            role = QStringLiteral("vt_limited_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            ExecSql(Db(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
            ExecSql(Db(), QStringLiteral("GRANT SELECT ON people TO %1").arg(role));
            limited.UserId = role;
        }
        {
            QSqlDatabase db = SqlDialect(Kind()).Open(limited, QStringLiteral("limited"));
            EXPECT_FALSE(Dialect().HasDatabasePermission(db, QStringLiteral("CREATE TABLE")));
            EXPECT_FALSE(Dialect().HasDatabasePermission(db, QStringLiteral("INSERT")));
            EXPECT_FALSE(Dialect().IsRoleMember(db, QStringLiteral("db_owner")));
            EXPECT_FALSE(Dialect().IsRoleMember(db, QStringLiteral("no_such_role")));
            if (Kind() == TSqlDialectKind::skPostgreSQL) {
                // The one SELECT grant is enough to count as db_datareader, and a role counts as a
                // member of itself.
                EXPECT_TRUE(Dialect().HasDatabasePermission(db, QStringLiteral("SELECT")));
                EXPECT_TRUE(Dialect().IsRoleMember(db, QStringLiteral("db_datareader")));
                EXPECT_TRUE(Dialect().IsRoleMember(db, role));
            }
        }
        CloseSqlConnection(QStringLiteral("limited"));
        if (!role.isEmpty()) {
            // PostgreSQL does not drop a role that still holds a grant, so the grant on people has
            // to go first.
            ExecSql(Db(), QStringLiteral("DROP OWNED BY %1").arg(role));
            ExecSql(Db(), QStringLiteral("DROP ROLE %1").arg(role));
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TSqlRightsTest);
} // namespace
