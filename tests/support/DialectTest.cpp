/*
 * Gives each parameterised test its own database of the row's dialect, or skips or fails the row
 * before its body runs. SetUp makes the database and then calls the fixture's SetUpDatabase; the
 * accessors reach it through Database, which throws when there is none.
 */
#include "tests/support/DialectTest.h"

#include <stdexcept>

#include "platform/sql/SqlError.h"
#include "tests/support/TestEnvironment.h"

namespace TestSupport
{
    void TDialectTest::SetUp()
    {
        if (GetParam() == TSqlDialectKind::skPostgreSQL && !PostgresServer()) {
            GTEST_SKIP() << "No PostgreSQL test server (VT_TEST_PGHOST is not set)";
        }
        const QString language = DatabaseLanguage();
        try {
            FDatabase = std::make_unique<TTestDatabase>(GetParam(), language);
        } catch (const ESqlError& e) {
            // The same error skips a row that asked for a language and fails one that did not.
            // Both macros return from SetUp, so SetUpDatabase is reached only with a database.
            if (!language.isEmpty()) {
                GTEST_SKIP() << "The server makes no database in " << language.toStdString() << ": "
                             << e.Message().toStdString();
            }
            FAIL() << "Cannot create the test database: " << e.Message().toStdString();
        }
        SetUpDatabase();
    }

    void TDialectTest::SetUpDatabase() {}

    QString TDialectTest::DatabaseLanguage() const
    {
        return QString();
    }

    void TDialectTest::TearDown()
    {
        // GoogleTest calls this after a skipped or failed set-up too; resetting an empty pointer
        // does nothing.
        FDatabase.reset();
    }

    TTestDatabase& TDialectTest::Database()
    {
        if (!FDatabase) {
            throw std::logic_error("The test has no database: its set-up was skipped or failed.");
        }
        return *FDatabase;
    }

    QSqlDatabase& TDialectTest::Db()
    {
        return Database().Db();
    }

    const ISqlDialect& TDialectTest::Dialect() const
    {
        return SqlDialect(GetParam());
    }

    TSqlDialectKind TDialectTest::Kind() const
    {
        return GetParam();
    }

    std::string DialectParamName(const ::testing::TestParamInfo<TSqlDialectKind>& info)
    {
        return SqlDialect(info.param).ProviderName().toStdString();
    }
} // namespace TestSupport

void PrintTo(TSqlDialectKind kind, std::ostream* os)
{
    *os << SqlDialect(kind).ProviderName().toStdString();
}
