#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sql/SqlDialect.h"
#include "tests/support/TestDatabase.h"

namespace TestSupport
{
    // The base of a test that runs once per dialect against a fresh database. Rows for PostgreSQL are skipped
    // when the test script started no server (VT_TEST_PGHOST unset); a server named there that cannot be reached
    // fails them with the reason. Use it as
    //     class TMyTest : public TestSupport::TDialectTest {};
    //     TEST_P(TMyTest, Case) { ... Db() ... }
    //     VT_INSTANTIATE_DIALECT_TESTS(TMyTest);
    // A fixture's own preparation goes into SetUpDatabase, which runs only once the database exists; a fixture
    // derived from another fixture calls the base's SetUpDatabase first.
    class TDialectTest : public ::testing::TestWithParam<TSqlDialectKind>
    {
    protected:
        void SetUp() final;
        void TearDown() override;
        // The fixture's preparation of the fresh database; not called when the test was skipped or the database
        // could not be created.
        virtual void SetUpDatabase();
        // The language a PostgreSQL database is made in, as TTestDatabase takes it ("sv-SE"); empty, the default, for
        // the server's own. Rows whose server cannot make such a database are skipped.
        virtual QString DatabaseLanguage() const;

        // Each raises (failing the test) when the test has no database.
        TTestDatabase& Database();
        QSqlDatabase& Db();
        const ISqlDialect& Dialect() const;
        TSqlDialectKind Kind() const;

    private:
        std::unique_ptr<TTestDatabase> FDatabase;
    };

    // The test name suffix of a dialect row: "SQLite", "PostgreSQL".
    std::string DialectParamName(const ::testing::TestParamInfo<TSqlDialectKind>& info);
} // namespace TestSupport

// Test names and messages show the dialect by name.
void PrintTo(TSqlDialectKind kind, std::ostream* os);

// Runs every TEST_P of the suite once per dialect.
#define VT_INSTANTIATE_DIALECT_TESTS(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Dialects,                                                                                 \
                             Suite,                                                                                    \
                             ::testing::Values(TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL),              \
                             ::TestSupport::DialectParamName)
