/*
 * Checks how question labels such as "iv." or "(C.)" are read from RTF, rewritten in place and
 * created. The separator string decides the form of a label: "." expects the character after the
 * number, "(.)" also allows for brackets around it. Reading takes the style as an in-out argument,
 * where nsNone asks for detection. The same separator and style have to be used for creating,
 * reading and replacing, or a letter may be read back as another number.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include "foundation/TwRichText.h"
#include "model/QuestionNumbering.h"
#include "model/RichTextTools.h"

namespace
{
    // The header declares Arial as font 0 and makes it the default, so a body needs no font
    // command of its own.
    QByteArray NumberingRtf(const char* body)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}") + body + "}";
    }

    struct TNumberCase
    {
        const char* Name;
        const char* FirstLine;
        const char* Separator;
        TNumberStyle StyleIn;
        // Characters of the number alone, without bracket or separator: 1 for "(C.)", 2 for
        // "[12]".
        int Length;
        // 0 when there is no label, -1 when label characters are found that do not form a number,
        // as with "[C" before the period.
        int Number;
        TNumberStyle StyleOut;
    };

    // Names the case in test listings.
    void PrintTo(const TNumberCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class ReadNumberCases : public ::testing::TestWithParam<TNumberCase>
    {
    };

    TEST_P(ReadNumberCases, ReadsTheLabel)
    {
        const TNumberCase& c = GetParam();
        const QByteArray text = NumberingRtf(c.FirstLine) + QByteArray();
        const QString separator = QString::fromLatin1(c.Separator);
        EXPECT_EQ(GetQuestionNumberLength(text, separator), c.Length);
        // The call writes the detected style back, so it gets a copy and the shared case stays
        // unchanged.
        TNumberStyle style = c.StyleIn;
        EXPECT_EQ(GetQuestionNumber(text, separator, style), c.Number);
        EXPECT_EQ(style, c.StyleOut);
    }

    // Detection tries Roman numerals before letters: "C." is 100 when no style is given and 3 only
    // with nsUpperCase, while "B." is no Roman numeral and becomes letter 2. MDCCCL is 1000 + 500
    // + 300 + 50 = 1850 in six characters; one X more and it no longer counts as a label. An empty
    // separator finds no label at all, and a label in a later paragraph is ignored.
    INSTANTIATE_TEST_SUITE_P(
        Labels,
        ReadNumberCases,
        ::testing::Values(
            TNumberCase {"DetectsRoman", "iv. Inspect\\par Next", ".", nsNone, 2, 4, nsRoman},
            TNumberCase {"NoLabel", "Inspect the wound", ".", nsNone, 0, 0, nsNone},
            TNumberCase {"Numeric", "12. Take the pulse", ".", nsNone, 2, 12, nsNumeric},
            TNumberCase {"GivenStyle", "b) Palpate", ")", nsLowerCase, 1, 2, nsLowerCase},
            TNumberCase {"DetectsUpperLetters", "B. Palpate", ".", nsNone, 1, 2, nsUpperCase},
            TNumberCase {"RomanBeforeLetters", "C. Palpate", ".", nsNone, 1, 100, nsRomanUpper},
            TNumberCase {"GivenLetters", "C. Palpate", ".", nsUpperCase, 1, 3, nsUpperCase},
            TNumberCase {"SeparatorFirstIsNoLabel", ". Palpate", ".", nsNone, 0, 0, nsNone},
            TNumberCase {"SixCharactersAtMost", "MDCCCL. Year", ".", nsNone, 6, 1850, nsRomanUpper},
            TNumberCase {"SevenIsTooMany", "MDCCCLX. Year", ".", nsNone, 0, 0, nsNone},
            TNumberCase {"OnlyTheFirstLine", "Palpate\\par 3. Next", ".", nsNone, 0, 0, nsNone},
            TNumberCase {"BracketedLabel", "(C.) Palpate", "(.)", nsUpperCase, 1, 3, nsUpperCase},
            TNumberCase {"BracketedDetected", "(ii.) Palpate", "(.)", nsNone, 2, 2, nsRoman},
            TNumberCase {"BracketSeparatorWithoutBracket", "C.) Palpate", "(.)", nsUpperCase, 1, 3, nsUpperCase},
            TNumberCase {"OtherBracketIsText", "[C.) Palpate", "(.)", nsNone, 2, -1, nsNone},
            TNumberCase {"SquareBrackets", "[12] Item", "[]", nsNone, 2, 12, nsNumeric},
            TNumberCase {"BlankSeparator", "4 Item", " ", nsNone, 1, 4, nsNumeric},
            TNumberCase {"EmptySeparator", "4 Item", "", nsNone, 0, 0, nsNone}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(ReplaceQuestionNumber, RewritesTheNumber)
    {
        QByteArray text = NumberingRtf("B. Palpate\\par");
        EXPECT_TRUE(ReplaceQuestionNumber(text, QStringLiteral("."), 3, nsUpperCase));
        EXPECT_EQ(GetTextLine(text, 0), QStringLiteral("C. Palpate"));
    }

    TEST(ReplaceQuestionNumber, RewritesBehindTheBracketAndKeepsTheLook)
    {
        // Only the ix is bold; the brackets and the period are not. The longer xii must take over
        // the bold without spreading it.
        QByteArray text = NumberingRtf("({\\b ix}.) Palpate\\par");
        EXPECT_TRUE(ReplaceQuestionNumber(text, QStringLiteral("(.)"), 12, nsRoman));
        EXPECT_EQ(GetTextLine(text, 0), QStringLiteral("(xii.) Palpate"));
        TTwRichText read;
        read.LoadRtf(text);
        QTextCursor cursor(read.Document());
        // charFormat() describes the character before the cursor: position 2 looks at the x of
        // "(xii.)", position 6 at the closing bracket.
        cursor.setPosition(2);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        cursor.setPosition(6);
        EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    }

    TEST(ReplaceQuestionNumber, LeavesATextWithoutLabel)
    {
        QByteArray text = NumberingRtf("Palpate the abdomen\\par");
        const QByteArray before = text;
        EXPECT_FALSE(ReplaceQuestionNumber(text, QStringLiteral("."), 3, nsNumeric));
        EXPECT_EQ(text, before);
    }

    TEST(CreateNumberedText, WritesTheBracketedLabelThatReadsBack)
    {
        QByteArray text;
        CreateNumberedText(text, nsUpperCase, QStringLiteral("(.)"), 0, 3, QFont(QStringLiteral("Arial"), 12));
        TTwRichText read;
        read.LoadRtf(text);
        EXPECT_EQ(read.Text(), QStringLiteral("(C.) "));
        // The style has to be given here, because detection would read C as the Roman 100.
        TNumberStyle style = nsUpperCase;
        EXPECT_EQ(GetQuestionNumber(text, QStringLiteral("(.)"), style), 3);
        EXPECT_EQ(style, nsUpperCase);
        EXPECT_TRUE(ReplaceQuestionNumber(text, QStringLiteral("(.)"), 4, nsUpperCase));
        read.LoadRtf(text);
        EXPECT_EQ(read.Text(), QStringLiteral("(D.) "));
    }

    TEST(CreateNumberedText, GivesTheLabelTheFont)
    {
        QByteArray text;
        QFont font(QStringLiteral("Courier New"), 14);
        font.setItalic(true);
        CreateNumberedText(text, nsNumeric, QStringLiteral("."), 0, 7, font);
        TTwRichText read;
        read.LoadRtf(text);
        QTextCursor cursor(read.Document());
        // Position 1 looks at the format of the 7, the first character of the label.
        cursor.setPosition(1);
        EXPECT_EQ(cursor.charFormat().font().family(), QStringLiteral("Courier New"));
        EXPECT_DOUBLE_EQ(cursor.charFormat().font().pointSizeF(), 14.0);
        EXPECT_TRUE(cursor.charFormat().font().italic());
    }

    TEST(CreateNumberedText, IndentsByTheCentimetres)
    {
        // 2.54 cm is 72 points; 1 cm is 28.35 points, rounded to 28.
        QByteArray inch;
        CreateNumberedText(inch, nsNone, QStringLiteral("."), 2.54F, 1, QFont());
        QByteArray centimetre;
        CreateNumberedText(centimetre, nsNumeric, QStringLiteral("."), 1.0F, 1, QFont());
        TTwRichText read;
        read.LoadRtf(inch);
        const double inchMargin = read.Document()->firstBlock().blockFormat().leftMargin();
        read.LoadRtf(centimetre);
        const double centimetreMargin = read.Document()->firstBlock().blockFormat().leftMargin();
        // The ratio makes the check independent of the unit in which margins are read, and this
        // guard keeps the division valid. 28/72 is 0.3889, whereas an unrounded 28.35/72 would be
        // 0.3938 and fall outside the tolerance.
        ASSERT_GT(inchMargin, 0);
        EXPECT_NEAR(centimetreMargin / inchMargin, 28.0 / 72.0, 1e-3);
        EXPECT_EQ(read.Text(), QStringLiteral("1. "));
    }

    TEST(CreateNumberedText, WritesNothingWithoutStyleOrIndent)
    {
        // The argument is replaced only when there is something to write; with neither style nor
        // indent the old content must survive.
        QByteArray text("kept");
        CreateNumberedText(text, nsNone, QStringLiteral("."), 0, 3, QFont());
        EXPECT_EQ(text, QByteArray("kept"));
    }
} // namespace
