/*
 * Checks the conversion between numbers and their printed forms: decimal, Roman and letters. Two
 * parameterised tables cover NumberToString and StringToNumber case by case, the latter also
 * reporting the style it detected. Sweeps then send ranges of values through the conversions and
 * back, and a further test pins the behaviour at empty, malformed and overflowing input. The last
 * tests spot-check the name tables and the bit masks of the enum sets, where the order of the
 * enumerators decides the result.
 */
#include <limits>

#include <gtest/gtest.h>

#include <QString>

#include "model/ModelNames.h"
#include "model/ModelSets.h"
#include "model/NumberStyles.h"

namespace
{
    struct TPrintCase
    {
        // Becomes part of the test name, so it must be unique within the table and use only
        // letters, digits and underscores.
        const char* Name;
        int Value;
        TNumberStyle Style;
        // The number of characters kept from the right end; zero or a negative width keeps the
        // whole text.
        int Width;
        const char* Expected;
    };

    class NumberToStringCases : public ::testing::TestWithParam<TPrintCase>
    {
    };

    TEST_P(NumberToStringCases, PrintsInTheStyle)
    {
        const TPrintCase& c = GetParam();
        EXPECT_EQ(NumberToString(c.Value, c.Style, c.Width), QString::fromLatin1(c.Expected));
    }

    // Width cuts from the left: 18 is xviii and width 2 leaves ii, while 12345 at width 3 leaves
    // 345. The sign survives in the numeric style only, so -3 in Roman prints as III. Letters run
    // on after z, so 28 = 26 + 2 gives AB.
    INSTANTIATE_TEST_SUITE_P(Styles,
                             NumberToStringCases,
                             ::testing::Values(TPrintCase {"ZeroNumeric", 0, nsNumeric, 0, ""},
                                               TPrintCase {"ZeroRoman", 0, nsRomanUpper, 0, ""},
                                               TPrintCase {"ZeroLetters", 0, nsUpperCase, 0, ""},
                                               TPrintCase {"NoneStyle", 5, nsNone, 0, ""},
                                               TPrintCase {"Numeric", 12, nsNumeric, 0, "12"},
                                               TPrintCase {"NegativeNumeric", -3, nsNumeric, 0, "-3"},
                                               TPrintCase {"NegativeRomanIgnoresSign", -3, nsRomanUpper, 0, "III"},
                                               TPrintCase {"LowerRoman", 14, nsRoman, 0, "xiv"},
                                               TPrintCase {"UpperRoman", 1994, nsRomanUpper, 0, "MCMXCIV"},
                                               TPrintCase {"RomanRunOfM", 4000, nsRomanUpper, 0, "MMMM"},
                                               TPrintCase {"LowerLetters", 26, nsLowerCase, 0, "z"},
                                               TPrintCase {"UpperLetters", 28, nsUpperCase, 0, "AB"},
                                               TPrintCase {"NegativeLettersIgnoreSign", -2, nsLowerCase, 0, "b"},
                                               TPrintCase {"WidthKeepsTheRightEnd", 18, nsRoman, 2, "ii"},
                                               TPrintCase {"WidthOfRomanUpper", 1994, nsRomanUpper, 2, "IV"},
                                               TPrintCase {"WidthOfNumeric", 12345, nsNumeric, 3, "345"},
                                               TPrintCase {"WidthAtLengthKeepsAll", 12, nsNumeric, 2, "12"},
                                               TPrintCase {"NegativeWidthKeepsAll", 12345, nsNumeric, -1, "12345"}),
                             [](const auto& info) { return std::string(info.param.Name); });

    struct TReadCase
    {
        const char* Name;
        const char* Text;
        // nsNone asks StringToNumber to detect the style; another value fixes how the text is
        // read.
        TNumberStyle StyleIn;
        int Expected;
        TNumberStyle StyleOut;
    };

    class StringToNumberCases : public ::testing::TestWithParam<TReadCase>
    {
    };

    TEST_P(StringToNumberCases, ReadsOrDetectsTheStyle)
    {
        const TReadCase& c = GetParam();
        // StringToNumber writes the style back through this argument, so it needs a copy of the
        // constant parameter.
        TNumberStyle style = c.StyleIn;
        EXPECT_EQ(StringToNumber(QString::fromLatin1(c.Text), style), c.Expected);
        EXPECT_EQ(style, c.StyleOut);
    }

    // Detection tries Roman before letters: c reads as 100 rather than 3, and mix as 1000 + 9 =
    // 1009, while b is no Roman digit and reads as 2. Text that does not fit gives 0 in the
    // numeric and Roman styles but -1 in the letter styles, and -1 as well when no style can be
    // detected for b2.
    INSTANTIATE_TEST_SUITE_P(
        Styles,
        StringToNumberCases,
        ::testing::Values(TReadCase {"DetectsLowerRoman", "iv", nsNone, 4, nsRoman},
                          TReadCase {"DetectsUpperRoman", "IV", nsNone, 4, nsRomanUpper},
                          TReadCase {"DetectsLowerLetters", "b", nsNone, 2, nsLowerCase},
                          TReadCase {"DetectsUpperLetters", "AA", nsNone, 27, nsUpperCase},
                          TReadCase {"DetectsNumeric", "12", nsNone, 12, nsNumeric},
                          TReadCase {"DetectsNegativeNumeric", "-7", nsNone, -7, nsNumeric},
                          TReadCase {"EmptyStaysNone", "", nsNone, 0, nsNone},
                          TReadCase {"MixedStaysNone", "b2", nsNone, -1, nsNone},
                          TReadCase {"RomanLettersReadAsRoman", "c", nsNone, 100, nsRoman},
                          TReadCase {"MixReadsAsRoman", "mix", nsNone, 1009, nsRoman},
                          TReadCase {"NotRomanInRomanStyle", "ab", nsRoman, 0, nsRoman},
                          TReadCase {"LettersStyleKept", "x", nsLowerCase, 24, nsLowerCase},
                          TReadCase {"UpperRomanStyleReadsLower", "xiv", nsRomanUpper, 14, nsRomanUpper},
                          TReadCase {"NumericStyleRejectsText", "abc", nsNumeric, 0, nsNumeric},
                          TReadCase {"LetterStyleRejectsDigits", "a1", nsUpperCase, -1, nsUpperCase}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(NumberStyles, RomanAndLetterConversionsRoundTrip)
    {
        for (int value = 1; value <= 3999; ++value) {
            // ASSERT ends the test at the first wrong value instead of reporting thousands of
            // them.
            ASSERT_EQ(RomanToInt(IntToRoman(value)), value) << value;
            ASSERT_EQ(RomanToInt(IntToRoman(value).toLower()), value) << value;
        }
        // Goes far enough to reach four letters, since one to three letters cover 26 + 676 + 17576
        // = 18278 values.
        for (int value = 1; value <= 20000; ++value) {
            ASSERT_EQ(AlphaToInt(IntToAlpha(value)), value) << value;
            ASSERT_EQ(AlphaToInt(IntToAlpha(value).toUpper()), value) << value;
        }
        for (const TNumberStyle style : {nsNumeric, nsRoman, nsLowerCase, nsUpperCase, nsRomanUpper}) {
            // Includes the subtractive Roman forms of 4, 9 and 49 and both sides of the step from
            // zz (702) to aaa (703).
            for (const int value : {1, 4, 9, 27, 49, 702, 703, 1994}) {
                TNumberStyle detected = nsNone;
                TNumberStyle given = style;
                const QString text = NumberToString(value, style, 0);
                EXPECT_EQ(StringToNumber(text, given), value) << qPrintable(text);
                // Detection may take letters made of Roman digits for Roman; the value read in it matches.
                const int read = StringToNumber(text, detected);
                TNumberStyle again = detected;
                // For example, 9 in lower-case letters is i, which is detected as Roman 1.
                // Printing 1 in that style gives i again, so the second reading agrees with the
                // first although neither is 9.
                EXPECT_EQ(StringToNumber(NumberToString(read, detected, 0), again), read) << qPrintable(text);
            }
        }
    }

    TEST(NumberStyles, ConversionsOfTheirOwnEdges)
    {
        EXPECT_EQ(RomanToInt(QStringLiteral("MCMXCIV")), 1994);
        EXPECT_EQ(RomanToInt(QStringLiteral("IIII")), 4);
        EXPECT_EQ(RomanToInt(QStringLiteral("IC")), 99);
        EXPECT_EQ(RomanToInt(QString()), 0);
        // One foreign character voids the whole text; the valid XI in front is not returned as 11.
        EXPECT_EQ(RomanToInt(QStringLiteral("XIZ")), 0);
        EXPECT_EQ(RomanToInt(QString(20000, u'M')), 20000000);
        // 3000000 times 1000 exceeds the largest 32-bit int, 2147483647, and the overflow is
        // reported as 0. The 20000000 above still fits.
        EXPECT_EQ(RomanToInt(QString(3000000, u'M')), 0);
        EXPECT_EQ(IntToAlpha(1), QStringLiteral("a"));
        EXPECT_EQ(IntToAlpha(27), QStringLiteral("aa"));
        // Letters have no zero digit: 26 single letters plus 26 * 26 pairs make 702 the last
        // two-letter value.
        EXPECT_EQ(IntToAlpha(702), QStringLiteral("zz"));
        EXPECT_EQ(IntToAlpha(703), QStringLiteral("aaa"));
        EXPECT_EQ(IntToAlpha(0), QString());
        EXPECT_EQ(AlphaToInt(QString()), 0);
        EXPECT_EQ(AlphaToInt(QStringLiteral("a-")), -1);
        // Overflow gives -1 here, the same result as a bad character, whereas RomanToInt returns 0
        // for both.
        EXPECT_EQ(AlphaToInt(QString(30, u'z')), -1);
        EXPECT_EQ(IntToRoman(0), QString());
        // The magnitude of the smallest int does not fit in an int, so plainly negating it would
        // overflow. Only a non-empty result is required.
        EXPECT_FALSE(IntToRoman(std::numeric_limits<int>::min()).isEmpty());
        EXPECT_FALSE(IntToAlpha(std::numeric_limits<int>::min()).isEmpty());
    }

    TEST(ModelNames, TablesFollowTheStoredOrder)
    {
        // The tables are indexed by enumerator, so a row out of step with its enum shows up here
        // as the wrong text.
        EXPECT_EQ(ExamStatusNames[esInactive], QStringLiteral("Unlocked"));
        EXPECT_EQ(ExamStatusNames[esActive], QStringLiteral("Locked"));
        EXPECT_EQ(NumberStyleNames[nsRomanUpper], QStringLiteral("Roman (I,II,III...)"));
        EXPECT_EQ(QuestionStyleNames[qsPMP], QStringLiteral("Patient Management Problem"));
        EXPECT_EQ(StationStyleNames[ossNone], QStringLiteral("(none defined)"));
        EXPECT_EQ(PersonTypeCaptions[ptRolePlayer], QStringLiteral("R&ole Player"));
        EXPECT_EQ(OSCEStyleShortNames[osWritten], QStringLiteral("WWA"));
        // Two question styles share one table name, so a table name does not identify the style.
        EXPECT_EQ(QuestionTableNames[qsPMP], QuestionTableNames[qsEssay]);
        EXPECT_EQ(ItemStatsTableNames[qsOSCE], QStringLiteral("osceitst"));
        EXPECT_TRUE(QuestionTableNames[qsMultipleCA].isEmpty());
        EXPECT_TRUE(ItemTableNames[qsSingleTF].isEmpty());
        EXPECT_EQ(QuestionStatsTableNames[qsShortEssay], QStringLiteral("swast"));
    }

    TEST(ModelSets, StoreBitNForOrdinalN)
    {
        const TPersonTypes people {ptExaminer, ptRolePlayer};
        // The two members take bits 1 and 2, and 2 + 4 = 6. Renumbering an enumerator would change
        // the meaning of such masks.
        EXPECT_EQ(people.Mask(), 6U);
        EXPECT_TRUE(TPersonTypes::FromMask(6).Contains(ptRolePlayer));
        EXPECT_FALSE(TPersonTypes::FromMask(6).Contains(ptCandidate));
        // 512 is 1 shifted left by 9, which ties qsPMP to ordinal 9.
        EXPECT_EQ(TQuestionStyles {qsPMP}.Mask(), 512U);
    }
} // namespace
