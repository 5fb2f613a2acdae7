/*
 * Checks that comma-separated text splits into the expected entries and that joined entries split
 * back into the same list. The reading cases come from a table, one test per row.
 */
#include <gtest/gtest.h>

#include "foundation/CommaText.h"

struct CommaTextCase
{
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    QString text;
    QStringList entries;
};

// Names the case in test listings.
void PrintTo(const CommaTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommaTextRead : public testing::TestWithParam<CommaTextCase>
{
};

TEST_P(CommaTextRead, SplitsIntoTheEntries)
{
    EXPECT_EQ(SplitCommaText(GetParam().text), GetParam().entries);
}

// Empty text gives no entry, but a pair of quotes gives one empty entry. Each comma separates, so
// ",a,,b," yields five entries, three of them empty. A blank separates too, yet blanks beside a
// comma add nothing: " 1 , 2 " yields two.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    CommaTextRead,
    testing::Values(
        CommaTextCase {"empty", QString(), {}},
        CommaTextCase {"numbers",
                       QStringLiteral("0,1.5,2"),
                       {QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("2")}},
        CommaTextCase {"quotedBlankAndComma",
                       QStringLiteral("\"Very good\",\"a,b\",Poor"),
                       {QStringLiteral("Very good"), QStringLiteral("a,b"), QStringLiteral("Poor")}},
        CommaTextCase {"doubledQuote", QStringLiteral("\"say \"\"hi\"\"\""), {QStringLiteral("say \"hi\"")}},
        CommaTextCase {"unquotedBlankSeparates",
                       QStringLiteral("Very good"),
                       {QStringLiteral("Very"), QStringLiteral("good")}},
        CommaTextCase {"emptyEntriesKept",
                       QStringLiteral(",a,,b,"),
                       {QString(), QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        CommaTextCase {"blanksAroundCommas", QStringLiteral(" 1 , 2 "), {QStringLiteral("1"), QStringLiteral("2")}},
        CommaTextCase {"oneEmptyEntry", QStringLiteral("\"\""), {QString()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommaTextWrite, QuotesWhatWouldNotReadBack)
{
    const QStringList entries {QStringLiteral("Fail"),
                               QStringLiteral("Clear pass"),
                               QStringLiteral("a,b"),
                               QStringLiteral("say \"hi\""),
                               QString(),
                               QStringLiteral("tab\there")};
    const QString text = JoinCommaText(entries);
    // An empty entry among others needs no quotes, since two commas in a row already read back as
    // one.
    EXPECT_EQ(text, QStringLiteral("Fail,\"Clear pass\",\"a,b\",\"say \"\"hi\"\"\",,\"tab\there\""));
    EXPECT_EQ(SplitCommaText(text), entries);
    // A lone empty entry has to be quoted, because empty text would read back as no entries at
    // all.
    EXPECT_EQ(JoinCommaText({QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(JoinCommaText({}), QString());
}
