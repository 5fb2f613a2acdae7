/*
 * Checks how an English word or phrase is put into the plural, and when a count calls for the
 * plural at all. The first part runs one comparison over a table of words, from regular endings to
 * irregular nouns and their letter case. The second part passes counts around zero and one, with
 * both signs.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "foundation/Plurals.h"

struct TPluralCase
{
    const char* Name;
    const char* Text;
    const char* Plural;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TPluralCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

// Adds nothing of its own; it gives the table of words a suite to be attached to.
class PluraliseTest : public ::testing::TestWithParam<TPluralCase>
{
};

TEST_P(PluraliseTest, GivesTheEnglishPlural)
{
    const TPluralCase& c = GetParam();
    EXPECT_EQ(Pluralise(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Plural));
}

// Irregular words keep the letters they share with their plural and take only the new ones, in
// lower case: CHILD gains "ren" and becomes CHILDren, and wOMAN swaps just its A and becomes
// wOMeN. In a phrase only the last word changes. The single letters s and y take a plain "s",
// although longer words with these endings get "es" or "ies". Spaces around the text are dropped,
// and an empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Plurals,
                         PluraliseTest,
                         ::testing::Values(TPluralCase {"EndingS", "Class", "Classes"},
                                           TPluralCase {"EndingX", "box", "boxes"},
                                           TPluralCase {"EndingY", "study", "studies"},
                                           TPluralCase {"VowelBeforeY", "day", "days"},
                                           TPluralCase {"VowelBeforeYUpperCase", "Bay", "Bays"},
                                           TPluralCase {"EndingCh", "match", "matches"},
                                           TPluralCase {"Plain", "station", "stations"},
                                           TPluralCase {"TwoWords", "Exam station", "Exam stations"},
                                           TPluralCase {"IrregularLastWord", "Response person", "Response people"},
                                           TPluralCase {"IrregularKeepsCase", "Child", "Children"},
                                           TPluralCase {"IrregularUpperCase", "CHILD", "CHILDren"},
                                           TPluralCase {"IrregularShorterPlural", "Matrix", "Matrices"},
                                           TPluralCase {"IrregularUnchanged", "sheep", "sheep"},
                                           TPluralCase {"IrregularMixedCase", "wOMAN", "wOMeN"},
                                           TPluralCase {"SingleLetterS", "s", "ss"},
                                           TPluralCase {"SingleLetterY", "y", "ys"},
                                           TPluralCase {"Trimmed", "  item  ", "items"},
                                           TPluralCase {"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The result is the word alone, without the number. The sign does not matter: 1 and -1 keep the
// singular, while 0, 2 and -2 give the plural, with irregular words handled as in Pluralise.
TEST(Plurals, PluraliseCount)
{
    EXPECT_EQ(PluraliseCount(QStringLiteral("station"), 1), QStringLiteral("station"));
    EXPECT_EQ(PluraliseCount(QStringLiteral("station"), -1), QStringLiteral("station"));
    EXPECT_EQ(PluraliseCount(QStringLiteral("station"), 0), QStringLiteral("stations"));
    EXPECT_EQ(PluraliseCount(QStringLiteral("candidate"), 2), QStringLiteral("candidates"));
    EXPECT_EQ(PluraliseCount(QStringLiteral("person"), -2), QStringLiteral("people"));
}
