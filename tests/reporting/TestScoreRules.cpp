/*
 * Pins down how a score turns into a grade text, a pass against a mark, and a pass under the
 * essential-response rules. The grade cases run through both the free function GradeTextForScore
 * and a TGradeScales object, which must agree on every row. A further test keeps one TGradeScales
 * alive while its score list changes, since its answers must follow the list's current content.
 * The pass rules are tables of inputs and expected results, traced row by row so that a failure
 * names its case.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <QLocale>

#include "reporting/GradeScales.h"
#include "reporting/ScoreRules.h"

namespace
{
    // Stands for a missing mark or threshold. An ordinary comparison with NaN is false, so the
    // rows using it pass only if the rule handles it apart from the numeric comparison.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

    QStringList List(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // One row of the grade table. The name becomes part of the test's name, so it must be unique
    // and hold only letters, digits or underscores, as GoogleTest requires.
    struct GradeCase
    {
        const char* name;
        QStringList scores;
        float score;
        const char* text;
    };

    class GradeTextTest : public testing::TestWithParam<GradeCase>
    {
    };
} // namespace

// The winning threshold's index picks the text: for 0, 5, 10, 15 and a score of 12 the largest
// threshold not above it is 10 at index 2, so the text is "Pass". With the list reversed, 10 sits
// at index 1 and gives "Borderline".
TEST_P(GradeTextTest, TheLargestThresholdNotAboveTheScoreWins)
{
    const GradeCase& row = GetParam();
    const QStringList texts = List({"Fail", "Borderline", "Pass", "Good"});
    EXPECT_EQ(GradeTextForScore(row.scores, texts, row.score), QString::fromLatin1(row.text));
    // The score run's scales give the same text, also when asked again.
    TGradeScales scales;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(scales.TextForScore(row.scores, texts, row.score), QString::fromLatin1(row.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    GradeTextTest,
    testing::Values(GradeCase {"AscendingBetween", List({"0", "5", "10", "15"}), 12, "Pass"},
                    GradeCase {"AscendingOnAThreshold", List({"0", "5", "10", "15"}), 5, "Borderline"},
                    GradeCase {"AscendingAboveAll", List({"0", "5", "10", "15"}), 99, "Good"},
                    GradeCase {"BelowEveryThreshold", List({"1", "5", "10", "15"}), 0.5f, ""},
                    // Listed from the top down: the texts belong to the thresholds.
                    GradeCase {"Descending", List({"15", "10", "5", "0"}), 12, "Borderline"},
                    GradeCase {"DescendingLowest", List({"15", "10", "5", "0"}), 1, "Good"},
                    GradeCase {"DecimalPoint", List({"0", "2.5", "7.5", "9"}), 2.5f, "Borderline"},
                    GradeCase {"NegativeScore", List({"-10", "-5", "0", "5"}), -6, "Fail"},
                    GradeCase {"NoThresholds", QStringList(), 3, ""},
                    // An entry that is not a number matches no score.
                    GradeCase {"NotANumber", List({"0", "x", "10", "15"}), 7, "Fail"}),
    [](const testing::TestParamInfo<GradeCase>& info) { return info.param.name; });

TEST(GradeText, ScoreListsReadADecimalPointInAnyLocale)
{
    // A default-constructed QLocale copies the current default. The default is shared by the whole
    // process, so it has to be put back at the end or later tests would run under German rules.
    // The EXPECT checks between don't return early, so the restoring line is reached after a
    // failed one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FLOAT_EQ(ScoreListValue(QStringLiteral("2.5")), 2.5f);
    // The comma is the German decimal sign, yet the entry reads as NaN: list values don't follow
    // the locale.
    EXPECT_TRUE(std::isnan(ScoreListValue(QStringLiteral("2,5"))));
    EXPECT_EQ(GradeTextForScore(List({"0", "2.5"}), List({"Low", "High"}), 2.6f), QStringLiteral("High"));
    QLocale::setDefault(saved);
}

TEST(GradeText, AScaleReadsItsListAgainOnceTheListHasChanged)
{
    const QStringList texts = List({"Fail", "Pass", "Merit"});
    QStringList scores = List({"0", "5"});
    TGradeScales scales;
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QStringLiteral("Pass"));
    scores.append(QStringLiteral("8"));
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QStringLiteral("Merit"));
    scores = List({"0", "10", "20"});
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QStringLiteral("Fail"));
    // Changes one entry in place and leaves the count at three, so a check of the length alone
    // would miss it. The threshold 10 becomes 9, which the score 9 now reaches.
    scores[1] = QStringLiteral("9");
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QStringLiteral("Pass"));
    scores.clear();
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QString());
    scores = List({"9"});
    EXPECT_EQ(scales.TextForScore(scores, texts, 9), QStringLiteral("Fail"));
}

TEST(GradeText, AMissingTextReadsEmpty)
{
    // Score 7 selects threshold 5 at index 1, but the text list ends at index 0.
    EXPECT_EQ(GradeTextForScore(List({"0", "5", "10"}), List({"Low"}), 7), QString());
}

// With a mark of zero or none, the score must be above 0, so 0 against 0 fails although 5 against
// 5 passes. The value 0.00001 lies below its mark of 0.00005 and still passes, because that mark
// counts as zero. A mark of -3 is far enough from zero to be compared as usual.
TEST(PassTest, AMarkThatIsMissingOrCountsAsZeroPassesAnyPositiveScore)
{
    struct Row
    {
        float value;
        float mark;
        bool passes;
    } rows[] = {
        {0.01f, NaN, true},
        {0, NaN, false},
        {-1, NaN, false},
        {0.5f, 0, true},
        {0, 0, false},
        // A mark within 0.0001 of zero counts as zero.
        {0.00001f, 0.00005f, true},
        {0, -0.00005f, false},
        {5, 5, true},
        {4.99f, 5, false},
        {-2, -3, true},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << " against " << row.mark);
        EXPECT_EQ(PassesMark(row.value, row.mark), row.passes);
    }
}

TEST(ResponsePassed, EssentialRulesByScoringStyleAndEssentialZero)
{
    // The flag hit reports a tripped essential rule and is separate from passed. With threshold 2
    // and raw score 1, an essential positive response fails either way, but trips its rule only
    // when essentialZero is off, since 1 is above 0 yet below 2.
    struct Row
    {
        const char* name;
        bool essPos;
        bool essNeg;
        float threshold;
        float raw;
        bool essentialZero;
        bool considerNeg;
        bool considerPos;
        bool passed;
        bool hit;
    } rows[] = {
        {"plain achieved", false, false, 2, 3, true, true, true, true, false},
        {"plain missed", false, false, 2, 1, true, true, true, false, false},
        // An achieved essential negative response fails only when considered.
        {"negative achieved considered", false, true, 2, 3, true, true, false, false, true},
        {"negative achieved ignored", false, true, 2, 3, true, false, false, true, false},
        {"negative missed considered", false, true, 2, 0, true, true, false, true, false},
        // With EssentialZero any score above 0 achieves it, below its threshold too.
        {"negative below threshold, zero rule", false, true, 2, 1, true, true, false, false, true},
        {"negative below threshold, threshold rule", false, true, 2, 1, false, true, false, true, false},
        // An essential positive response that is missed trips its rule; its own pass is the threshold's.
        {"positive missed considered", true, false, 2, 0, true, false, true, false, true},
        {"positive missed ignored", true, false, 2, 0, true, false, false, false, false},
        {"positive below threshold, zero rule", true, false, 2, 1, true, false, true, false, false},
        {"positive below threshold, threshold rule", true, false, 2, 1, false, false, true, false, true},
        {"positive with NaN threshold", true, false, NaN, 0.5f, false, false, true, true, false},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected value, so the check below holds only if the call
        // writes the flag, for false as well as true.
        bool hit = !row.hit;
        EXPECT_EQ(ResponsePassed(row.essPos,
                                 row.essNeg,
                                 hit,
                                 row.threshold,
                                 row.raw,
                                 row.essentialZero,
                                 row.considerNeg,
                                 row.considerPos),
                  row.passed);
        EXPECT_EQ(hit, row.hit);
    }
}
