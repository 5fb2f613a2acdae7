/*
 * Pins down how TCommandLine splits a command line, joins arguments into one and reads parameters
 * by index. A table covers the splitting by itself; the joining is then checked by splitting its
 * result again, and the parameter tests build on the same quoting rules. Param, ParamName and
 * ParamValue count from the item after the program's name.
 */
#include <gtest/gtest.h>

#include "tools/parse/CommandLine.h"

namespace
{
    struct TSplitCase
    {
        const char* Name;
        QString Text;
        QStringList Items;
    };

    // Lets the table give its expected items as plain literals; L({}) is the empty list.
    QStringList L(std::initializer_list<const char*> items)
    {
        QStringList list;
        for (const char* item : items) {
            list.append(QString::fromUtf8(item));
        }
        return list;
    }

    void PrintTo(const TSplitCase& splitCase, std::ostream* out)
    {
        *out << splitCase.Name;
    }

    class CommandLineSplit : public testing::TestWithParam<TSplitCase>
    {
    };
} // namespace

TEST_P(CommandLineSplit, GivesTheItems)
{
    EXPECT_EQ(TCommandLine::Split(GetParam().Text), GetParam().Items);
}

// Blanks and control characters separate items, and a doubled quote inside quotes stands for one
// quote. A closing quote ends its item, so ab"c d"ef gives "abc d" and "ef", unless "=" follows,
// even after a blank: "a" =c gives the one item a=c. An unterminated quote runs to the end of the
// text. In TabsAndControls the literal is broken before the d because \x01d would be read as a
// single hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table,
    CommandLineSplit,
    testing::Values(TSplitCase {"Empty", QString(), L({})},
                    TSplitCase {"Blanks", QStringLiteral("  a  b   c  "), L({"a", "b", "c"})},
                    TSplitCase {"QuotedFileName",
                                QStringLiteral("parse \"my template.txt\" out.txt"),
                                L({"parse", "my template.txt", "out.txt"})},
                    TSplitCase {"NameAndQuotedValue",
                                QStringLiteral("parse version.number=\"1.2 A\" x"),
                                L({"parse", "version.number=1.2 A", "x"})},
                    TSplitCase {"QuotedNameAndValue", QStringLiteral("\"a b\"=c d"), L({"a b=c", "d"})},
                    TSplitCase {"QuotedNameBlankDelimiter", QStringLiteral("\"a\" =c"), L({"a=c"})},
                    TSplitCase {"DoubledQuote", QStringLiteral("\"say \"\"hi\"\" now\" x"), L({"say \"hi\" now", "x"})},
                    TSplitCase {"UnterminatedQuote", QStringLiteral("a \"b c d"), L({"a", "b c d"})},
                    TSplitCase {"TabsAndControls",
                                QStringLiteral("a\tb\r\n\"c\"\x01"
                                               "d"),
                                L({"a", "b", "c", "d"})},
                    TSplitCase {"EmptyQuotes", QStringLiteral("\"\" x"), L({"", "x"})},
                    TSplitCase {"EmptyQuotesAtEnd", QStringLiteral("x \"\""), L({"x", ""})},
                    TSplitCase {"QuoteAtTheEnd", QStringLiteral("abc\""), L({"abc"})},
                    TSplitCase {"QuotedPartEndsItem", QStringLiteral("ab\"c d\"ef"), L({"abc d", "ef"})}));

// The arguments are chosen to be hard to carry through: blanks, quotes at either end or inside, a
// tab, a line break, an empty item. The order matters as well. The empty item can only be written
// as a pair of quotes, and after a closing quote a bare =starts would be taken as part of the same
// item, as in the table's QuotedNameBlankDelimiter.
TEST(CommandLine, JoinedArgumentsSplitBackUnchanged)
{
    const QStringList arguments = {QStringLiteral("/usr/bin/parse"),
                                   QStringLiteral(":Hello ${user.name}"),
                                   QStringLiteral("user.name=Ann Lee"),
                                   QStringLiteral("a\"b"),
                                   QStringLiteral("\"quoted\""),
                                   QStringLiteral("\"\""),
                                   QString(),
                                   QStringLiteral("=starts"),
                                   QStringLiteral("tab\there"),
                                   QStringLiteral("line\nbreak"),
                                   QStringLiteral("ends\""),
                                   QStringLiteral(":")};
    EXPECT_EQ(TCommandLine::Split(TCommandLine::JoinArguments(arguments)), arguments);
    // Only the argument with a blank in it gets quotes.
    EXPECT_EQ(TCommandLine::JoinArguments({QStringLiteral("parse"), QStringLiteral("a b"), QStringLiteral("c")}),
              QStringLiteral("parse \"a b\" c"));
}

TEST(CommandLine, ParametersNamesAndValues)
{
    // Splits into the program's name and six parameters: my template.txt, out, =x,
    // version.number=1.2 A, "q"="v" and :DEBUG. "out" and =x stay apart because no quote closes
    // before the blank.
    const TCommandLine commandLine(
        QStringLiteral("parse \"my template.txt\" out =x version.number=\"1.2 A\" \"\"\"q\"\"\"=\"\"\"v\"\"\" :DEBUG"));
    EXPECT_EQ(commandLine.AppName(), QStringLiteral("parse"));
    ASSERT_EQ(commandLine.Count(), 6);
    EXPECT_EQ(commandLine.Param(0), QStringLiteral("my template.txt"));
    EXPECT_FALSE(commandLine.ParamHasName(0));
    // A parameter without "=" has neither name nor value; its text comes from Param alone.
    EXPECT_EQ(commandLine.ParamName(1), QString());
    EXPECT_EQ(commandLine.ParamValue(1), QString());
    // An empty name is no name.
    EXPECT_FALSE(commandLine.ParamHasName(2));
    // The value is still given although the parameter counts as unnamed.
    EXPECT_EQ(commandLine.ParamValue(2), QStringLiteral("x"));
    EXPECT_TRUE(commandLine.ParamHasName(3));
    EXPECT_EQ(commandLine.ParamName(3), QStringLiteral("version.number"));
    EXPECT_EQ(commandLine.ParamValue(3), QStringLiteral("1.2 A"));
    // Quotes left in a name or value after splitting are taken off once more.
    EXPECT_EQ(commandLine.Param(4), QStringLiteral("\"q\"=\"v\""));
    EXPECT_EQ(commandLine.ParamName(4), QStringLiteral("q"));
    EXPECT_EQ(commandLine.ParamValue(4), QStringLiteral("v"));
    // The search ignores case: the line has :DEBUG.
    EXPECT_TRUE(commandLine.Find(QStringLiteral(":debug")));
    EXPECT_FALSE(commandLine.Find(QStringLiteral(":verbose")));
    // Out of range.
    EXPECT_EQ(commandLine.Param(6), QString());
    EXPECT_EQ(commandLine.Param(-1), QString());
    EXPECT_FALSE(commandLine.ParamHasName(9));
    EXPECT_EQ(commandLine.ParamName(9), QString());
}

// The order of the calls is what is tested. The first Find comes before anything has split the
// text and finds nothing; Count splits it, and the same parameter is then found. Code that calls
// Find on a fresh object must therefore ask for Count or a parameter first.
TEST(CommandLine, FindSeesOnlyWhatWasSplit)
{
    const TCommandLine commandLine(QStringLiteral("parse :verbose"));
    EXPECT_FALSE(commandLine.Find(QStringLiteral(":verbose")));
    EXPECT_EQ(commandLine.Count(), 1);
    EXPECT_TRUE(commandLine.Find(QStringLiteral(":VERBOSE")));
}

TEST(CommandLine, UnquoteNeedsBothEnds)
{
    const TCommandLine commandLine;
    EXPECT_EQ(commandLine.Unquote(QStringLiteral("\"a\"")), QStringLiteral("a"));
    EXPECT_EQ(commandLine.Unquote(QStringLiteral("\"\"")), QString());
    // One quote is both the first and the last character, yet it stays: a pair is needed.
    EXPECT_EQ(commandLine.Unquote(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(commandLine.Unquote(QStringLiteral("\"a")), QStringLiteral("\"a"));
}
