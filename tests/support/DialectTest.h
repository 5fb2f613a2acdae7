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
    // when the test script started no server. Use it as
    //     class TMyTest : public TestSupport::TDialectTest {};
    //     TEST_P(TMyTest, Case) { ... Db() ... }
    //     VT_INSTANTIATE_DIALECT_TESTS(TMyTest);
    // A derived SetUp calls TDialectTest::SetUp() first and returns when IsSkipped() or HasFatalFailure().
    class TDialectTest : public ::testing::TestWithParam<TSqlDialectKind>
    {
    protected:
        void SetUp() override;
        void TearDown() override;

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
