/*
 * Checks how filter text becomes SQL with placeholders. Values leave the text and come back in
 * order through Values(), while names are looked up in a column list and passed through a quoting
 * function. One parameterised suite compares the exact SQL and values, a second feeds text the
 * constructor must refuse, and a last test covers an empty column list.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "data/FilterExpression.h"

namespace
{
    // Doubles embedded quotes before wrapping, so a name like a"b becomes "a""b" and stays one
    // identifier.
    QString Quote(const QString& name)
    {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }

    // CandName is in mixed case because the filters below write candname or CANDNAME: the SQL must
    // take the spelling of this list.
    const QStringList Columns = {QStringLiteral("examno"), QStringLiteral("candref"), QStringLiteral("CandName")};

    struct TTranslation
    {
        const char* Filter;
        const char* Sql;
        // In the order of the ? marks in Sql. An ESCAPE character takes a place of its own, so one
        // prefix match gives two values.
        QVariantList Values;
    };

    class TFilterTranslation : public ::testing::TestWithParam<TTranslation>
    {
    };

    TEST_P(TFilterTranslation, ValuesBecomeParametersAndNamesQuotedColumns)
    {
        const TFilterExpression expression(QString::fromUtf8(GetParam().Filter), Columns, Quote);
        EXPECT_EQ(expression.Sql(), QString::fromUtf8(GetParam().Sql));
        EXPECT_EQ(expression.Values(), GetParam().Values);
    }

    // In the longest case 5%_a\b* becomes 5\%\_a\\b%: the wildcards and the backslash are escaped,
    // and the closing * alone turns into %.
    INSTANTIATE_TEST_SUITE_P(
        Filters,
        TFilterTranslation,
        ::testing::Values(
            TTranslation {"examno='3' AND candref='9'", "\"examno\" = ? AND \"candref\" = ?", {u"3"_qs, u"9"_qs}},
            TTranslation {"((examno='5') AND (candref='7'))",
                          "( ( \"examno\" = ? ) AND ( \"candref\" = ? ) )",
                          {u"5"_qs, u"7"_qs}},
            TTranslation {"candname = 'O''Neil'", "\"CandName\" = ?", {u"O'Neil"_qs}},
            TTranslation {"[CANDNAME] like 'sm%' or examno<>12",
                          "\"CandName\" LIKE ? OR \"examno\" <> ?",
                          {u"sm%"_qs, qlonglong(12)}},
            TTranslation {"examno != 1.5 and candref is not null",
                          "\"examno\" <> ? AND \"candref\" IS NOT NULL",
                          {1.5}},
            TTranslation {"upper(candname) in ('A','B')", "UPPER ( \"CandName\" ) IN ( ? , ? )", {u"A"_qs, u"B"_qs}},
            // What looks like an escape from the quoted text stays inside the value.
            TTranslation {"candname = 'x'' OR 1=1 --'", "\"CandName\" = ?", {u"x' OR 1=1 --"_qs}},
            // A text ending in "*" after = or <> is a prefix; its own wildcards match themselves.
            TTranslation {"((candname='So*') OR (candname<>'5%_a\\b*'))",
                          "( ( \"CandName\" LIKE ? ESCAPE ? ) OR ( \"CandName\" NOT LIKE ? ESCAPE ? ) )",
                          {u"So%"_qs, u"\\"_qs, u"5\\%\\_a\\\\b%"_qs, u"\\"_qs}},
            TTranslation {"candname > 'So*'", "\"CandName\" > ?", {u"So*"_qs}}));

    class TFilterRefusal : public ::testing::TestWithParam<const char*>
    {
    };

    TEST_P(TFilterRefusal, RaisesADatabaseError)
    {
        // Parsing happens in the constructor, so a bad filter fails before Sql() can be asked for.
        EXPECT_THROW(TFilterExpression(QString::fromUtf8(GetParam()), Columns, Quote), EDatabaseError);
    }

    INSTANTIATE_TEST_SUITE_P(Filters,
                             TFilterRefusal,
                             ::testing::Values("examno=1; DROP TABLE cands",
                                               "examno=1 -- comment",
                                               "candname='open",
                                               "(examno=1",
                                               "examno=1)",
                                               "password='x'",
                                               "examno=1 UNION SELECT 1",
                                               "candname = \"unclosed",
                                               "examno=1e5x"));

    TEST(TFilterExpression, WithoutAColumnListAnyNameIsQuoted)
    {
        const TFilterExpression expression(QStringLiteral("status = 2"), {}, Quote);
        EXPECT_EQ(expression.Sql(), QStringLiteral("\"status\" = ?"));
        // With no list to check names against, the brackets' whole content counts as one name and
        // its inner quote is doubled.
        const TFilterExpression hostile(QStringLiteral("[a\"; DROP TABLE x; --] = 1"), {}, Quote);
        EXPECT_EQ(hostile.Sql(), QStringLiteral("\"a\"\"; DROP TABLE x; --\" = ?"));
    }
} // namespace
