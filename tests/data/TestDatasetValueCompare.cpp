/*
 * Checks the two rules for dataset values against tables of cases: the sign CompareDatasetValues
 * gives a pair, and whether DatasetValueMatches accepts a stored value for a key. Each case is a
 * struct handed to one parameterised test, so a new rule is covered by adding a line to a list.
 * The orderings use a collator for a fixed English locale, so that the expected order of texts
 * does not hang on the machine's own settings.
 */
#include <gtest/gtest.h>

#include <QCollator>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/base/NameOrder.h"
#include "data/DatasetValueCompare.h"
#include "tests/support/LocaleNames.h"

namespace
{
    // Grids sort and locate finds by these rules: a number stored as text in one row and as a number in another,
    // or a date-time compared as text, would put rows out of order.
    struct TOrderCase
    {
        // Becomes the end of the test's name, so it must be unique in its list and hold nothing
        // but letters, digits and underscores.
        const char* Name;
        // Must come strictly before Larger: a pair that compares equal fails the test both ways.
        QVariant Smaller;
        QVariant Larger;
    };

    class TDatasetValueOrder : public testing::TestWithParam<TOrderCase>
    {
    };

    // A sort needs the two directions to agree, so the pair is compared both ways round. The tests
    // look at the sign alone; the size of the result is free.
    TEST_P(TDatasetValueOrder, OrdersBothWaysAndEqualsItself)
    {
        const TOrderCase& c = GetParam();
        const QCollator names = NameCollator(TestSupport::EnglishLocale());
        EXPECT_LT(CompareDatasetValues(c.Smaller, c.Larger, names), 0);
        EXPECT_GT(CompareDatasetValues(c.Larger, c.Smaller, names), 0);
        EXPECT_EQ(CompareDatasetValues(c.Smaller, c.Smaller, names), 0);
    }

    // Most pairs are chosen so that a simpler rule gets them wrong. As text, 10 comes before 9;
    // cut to an integer, 2.5 equals 2; in single precision, 2^40 and 2^40 + 1 are the same number.
    // By character code Banana comes before apple, Baker before baker, and the accented name after
    // Eve. The later date-time has both the smaller day number and the earlier hour, so neither
    // can decide.
    INSTANTIATE_TEST_SUITE_P(
        Cases,
        TDatasetValueOrder,
        testing::Values(
            TOrderCase {"NullBeforeNumber", QVariant(), QVariant(-5)},
            TOrderCase {"NullBeforeEmptyText", QVariant(), QVariant(QStringLiteral(""))},
            TOrderCase {"NumbersByValueNotText", QVariant(9), QVariant(10)},
            TOrderCase {"IntegerAgainstFloat", QVariant(2), QVariant(2.5)},
            TOrderCase {"LargeIntegers", QVariant(qint64(1) << 40), QVariant((qint64(1) << 40) + 1)},
            TOrderCase {"Booleans", QVariant(false), QVariant(true)},
            TOrderCase {"TextsIgnoringCase", QVariant(QStringLiteral("apple")), QVariant(QStringLiteral("Banana"))},
            TOrderCase {"AccentsWithTheirLetters",
                        QVariant(QStringLiteral("\u010capek")),
                        QVariant(QStringLiteral("Eve"))},
            TOrderCase {"CaseOnlyBetweenOtherwiseEqualTexts",
                        QVariant(QStringLiteral("baker")),
                        QVariant(QStringLiteral("Baker"))},
            TOrderCase {"DateTimesByTime",
                        QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 0))),
                        QVariant(QDateTime(QDate(2025, 1, 2), QTime(1, 0)))}),
        [](const testing::TestParamInfo<TOrderCase>& info) { return info.param.Name; });

    // Texts differing only in case are told apart, so that a sort of them is the same everywhere, but they lie
    // together: no other text sorts between them.
    TEST(TDatasetValueOrder, TextsDifferingOnlyInCaseLieTogether)
    {
        const QCollator names = NameCollator(TestSupport::EnglishLocale());
        const QVariant lower(QStringLiteral("baker"));
        const QVariant upper(QStringLiteral("BAKER"));
        // Which of the two comes first is left open here; the case baker and Baker above settles
        // that lower case leads.
        EXPECT_NE(CompareDatasetValues(lower, upper, names), 0);
        for (const QVariant& text : {lower, upper}) {
            // By character code BAKER would come before Bake, since A precedes a, and fail here.
            // With case set aside both are Bake and one letter more, and their r comes before the
            // s of bakes.
            EXPECT_GT(CompareDatasetValues(text, QVariant(QStringLiteral("Bake")), names), 0);
            EXPECT_LT(CompareDatasetValues(text, QVariant(QStringLiteral("bakes")), names), 0);
        }
    }

    // Value is what a row holds and Key what is looked for. They are not interchangeable: with
    // Partial, the key may be a beginning of the value.
    struct TMatchCase
    {
        const char* Name;
        QVariant Value;
        QVariant Key;
        Qt::CaseSensitivity Cs;
        bool Partial;
        // The answer expected, true or false; the other fields are the arguments.
        bool Matches;
    };

    class TDatasetValueMatch : public testing::TestWithParam<TMatchCase>
    {
    };

    // Values are matched without a collator, unlike the ordering above; case is governed by the Cs
    // of each case.
    TEST_P(TDatasetValueMatch, MatchesAsLocateAsks)
    {
        const TMatchCase& c = GetParam();
        EXPECT_EQ(DatasetValueMatches(c.Value, c.Key, c.Cs, c.Partial), c.Matches);
    }

    // Null matches null and nothing else here, not even 0, whichever side it is on. An integer 3
    // matches a floating 3.0, so the types need not agree. Bak finds Baker when Partial is set and
    // misses it otherwise, while ake misses even then, because a partial key must match from the
    // first letter.
    INSTANTIATE_TEST_SUITE_P(
        Cases,
        TDatasetValueMatch,
        testing::Values(TMatchCase {"NullFindsNull", QVariant(), QVariant(), Qt::CaseSensitive, false, true},
                        TMatchCase {"NullKeyMissesValue", QVariant(0), QVariant(), Qt::CaseSensitive, false, false},
                        TMatchCase {"ValueMissesNull", QVariant(), QVariant(0), Qt::CaseSensitive, false, false},
                        TMatchCase {"NumberAgainstFloat", QVariant(3), QVariant(3.0), Qt::CaseSensitive, false, true},
                        TMatchCase {"TextExactCase",
                                    QVariant(QStringLiteral("Baker")),
                                    QVariant(QStringLiteral("baker")),
                                    Qt::CaseSensitive,
                                    false,
                                    false},
                        TMatchCase {"TextIgnoringCase",
                                    QVariant(QStringLiteral("Baker")),
                                    QVariant(QStringLiteral("baker")),
                                    Qt::CaseInsensitive,
                                    false,
                                    true},
                        TMatchCase {"BeginningNeedsPartial",
                                    QVariant(QStringLiteral("Baker")),
                                    QVariant(QStringLiteral("Bak")),
                                    Qt::CaseSensitive,
                                    false,
                                    false},
                        TMatchCase {"PartialFindsBeginning",
                                    QVariant(QStringLiteral("Baker")),
                                    QVariant(QStringLiteral("Bak")),
                                    Qt::CaseSensitive,
                                    true,
                                    true},
                        TMatchCase {"PartialNotInside",
                                    QVariant(QStringLiteral("Baker")),
                                    QVariant(QStringLiteral("ake")),
                                    Qt::CaseSensitive,
                                    true,
                                    false}),
        [](const testing::TestParamInfo<TMatchCase>& info) { return info.param.Name; });
} // namespace
