/*
 * Turns the question marks of a statement into numbered names and pins down the names themselves.
 * The statements are compared whole, so everything around the parameters has to come through
 * unchanged. The names are checked apart from any statement, by position, including one below
 * zero.
 */
#include <gtest/gtest.h>

#include <QString>

#include "foundation/Exceptions.h"
#include "data/RowPlaceholders.h"

namespace
{
    struct TPlaceholderCase
    {
        const char* Sql;
        const char* Named;
    };

    class TRowPlaceholderNames : public testing::TestWithParam<TPlaceholderCase>
    {
    };

    // Only the statement's own parameters are named: a question mark inside a quoted name or text stays.
    TEST_P(TRowPlaceholderNames, NamesTheParametersInOrder)
    {
        EXPECT_EQ(NameRowPlaceholders(QString::fromLatin1(GetParam().Sql)), QString::fromLatin1(GetParam().Named));
    }

    // The UPDATE row has three question marks inside quotes and two outside, so ctid gets :p1. The
    // doubled quote in 'it''s ?' must not end the text early.
    INSTANTIATE_TEST_SUITE_P(
        Statements,
        TRowPlaceholderNames,
        testing::Values(TPlaceholderCase {"DELETE FROM \"t\" WHERE \"id\" = ?", "DELETE FROM \"t\" WHERE \"id\" = :p0"},
                        TPlaceholderCase {"INSERT INTO \"t\" (\"a\", \"b\") VALUES (?, ?) RETURNING *",
                                          "INSERT INTO \"t\" (\"a\", \"b\") VALUES (:p0, :p1) RETURNING *"},
                        TPlaceholderCase {"UPDATE \"why?\" SET \"a?\" = ?, b = 'it''s ?' WHERE ctid = ?",
                                          "UPDATE \"why?\" SET \"a?\" = :p0, b = 'it''s ?' WHERE ctid = :p1"},
                        TPlaceholderCase {"INSERT INTO \"t\" DEFAULT VALUES", "INSERT INTO \"t\" DEFAULT VALUES"}));

    TEST(RowPlaceholder, IsMadeOnceForEachPosition)
    {
        EXPECT_EQ(RowPlaceholder(0), QStringLiteral(":p0"));
        EXPECT_EQ(RowPlaceholder(12), QStringLiteral(":p12"));
        // Compares addresses, not texts: both calls must refer to one string.
        EXPECT_EQ(&RowPlaceholder(3), &RowPlaceholder(3));
        EXPECT_THROW(RowPlaceholder(-1), EDatabaseError);
    }
} // namespace
