/*
 * Runs SplitSqlScript over a table of scripts and compares the whole returned list with the
 * expected statements, so a wrong count, order or text fails the case. Each row of the table
 * becomes one test. The rows cover where a semicolon ends a statement and where it is only text:
 * inside quotes, comments, dollar quotes and trigger bodies.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/sql/SqlScript.h"

namespace
{
    struct TSplitCase
    {
        // Becomes the last part of the test's name, so it must be unique in the table and hold
        // only letters and digits.
        const char* Name;
        const char* Script;
        std::vector<const char*> Statements;
    };

    // GoogleTest finds this overload by argument-dependent lookup and prints the case name instead
    // of the raw bytes of the struct.
    void PrintTo(const TSplitCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class TSqlScriptSplit : public ::testing::TestWithParam<TSplitCase>
    {
    };

    TEST_P(TSqlScriptSplit, SplitsAtStatementEnds)
    {
        QStringList expected;
        for (const char* statement : GetParam().Statements) {
            expected.append(QString::fromUtf8(statement));
        }
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(GetParam().Script)), expected);
    }

    // Expected statements have no closing semicolon and no outer blanks, and pieces of only
    // comments or blanks vanish. In TriggerBody the END of CASE must not close the body, while in
    // TransactionBeginIsNoBody the semicolon straight after BEGIN makes it a statement of its own.
    const TSplitCase SplitCases[] = {
        {"Plain", "SELECT 1; SELECT 2;\nSELECT 3", {"SELECT 1", "SELECT 2", "SELECT 3"}},
        {"SemicolonInString",
         "INSERT INTO t VALUES ('a;b''c;'); SELECT 2",
         {"INSERT INTO t VALUES ('a;b''c;')", "SELECT 2"}},
        {"SemicolonInIdentifier", "SELECT \"a;\"\"b\" FROM t; SELECT 2", {"SELECT \"a;\"\"b\" FROM t", "SELECT 2"}},
        {"LineComment", "SELECT 1 -- no; split\n; SELECT 2", {"SELECT 1 -- no; split", "SELECT 2"}},
        {"NestedBlockComment",
         "SELECT /* a; /* b; */ c; */ 1; SELECT 2",
         {"SELECT /* a; /* b; */ c; */ 1", "SELECT 2"}},
        {"OnlyCommentsAndBlanks", "-- heading\n;\n /* x */ ;;\n", {}},
        {"DollarQuotedBody",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql; SELECT 2",
         {"CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql", "SELECT 2"}},
        {"TaggedDollarQuote",
         "DO $body$ BEGIN PERFORM '$$;'; END $body$; SELECT 2",
         {"DO $body$ BEGIN PERFORM '$$;'; END $body$", "SELECT 2"}},
        {"PositionalParameterIsNoQuote", "SELECT $1; SELECT $2", {"SELECT $1", "SELECT $2"}},
        {"TriggerBody",
         "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET x = CASE WHEN 1 THEN 2 END; DELETE FROM c; END;\n"
         "SELECT 2",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET x = CASE WHEN 1 THEN 2 END; DELETE FROM c; END",
          "SELECT 2"}},
        {"TransactionBeginIsNoBody",
         "BEGIN; UPDATE t SET end_date = 1; COMMIT;",
         {"BEGIN", "UPDATE t SET end_date = 1", "COMMIT"}},
        {"UnterminatedStringKeepsRest", "SELECT 'abc; SELECT 2", {"SELECT 'abc; SELECT 2"}},
    };

    INSTANTIATE_TEST_SUITE_P(Cases,
                             TSqlScriptSplit,
                             ::testing::ValuesIn(SplitCases),
                             [](const ::testing::TestParamInfo<TSplitCase>& info) {
                                 return std::string(info.param.Name);
                             });
} // namespace
