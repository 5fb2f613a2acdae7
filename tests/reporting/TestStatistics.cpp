/*
 * Checks the statistics accumulator TStatistics: values go in through SumScores, Calculate turns
 * them into figures, and the tests read the public fields directly. The table-driven suites
 * compare against results worked out by hand, with NaN standing for a figure that must be missing.
 * The remaining tests cover how state carries over between calls: clearing, handing the value
 * lists over, summing after a calculation, and values that are themselves NaN. A last group
 * compares the median and range with a sorted copy of the input and with the standard library's
 * rule for ties.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "reporting/Statistics.h"

namespace
{
    // Holds the arguments of one SumScores call in the order they are passed. The case tables fill
    // it by position, so reordering the fields would silently change what the tables mean.
    struct Row
    {
        bool passed;
        double raw;
        double percent;
        double facility;
        double total;
    };

    // Runs the full sequence once: all rows are summed before the single Calculate. With no rows
    // Calculate still runs, which is what the case "none" relies on.
    TStatistics Summed(const std::vector<Row>& rows)
    {
        TStatistics stats;
        for (const Row& r : rows) {
            stats.SumScores(r.passed, r.raw, r.percent, r.facility, r.total);
        }
        stats.Calculate();
        return stats;
    }

    // Expected result, NaN where the result must be missing.
    void ExpectValue(float actual, double expected, const char* what)
    {
        // NaN compares unequal to everything, itself included, so a missing result needs its own
        // check and cannot go through EXPECT_NEAR.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
        } else {
            // The tolerance is relative above 1 and absolute below it: an expected 100 may be off
            // by 0.001, an expected 0.25 by 0.00001. A purely relative one would demand an exact
            // match for an expected 0.
            EXPECT_NEAR(actual, expected, 1e-5 * std::max(1.0, std::fabs(expected))) << what;
        }
    }

    // Serves in two roles: as an expected value it means the result must be missing, as an input
    // to SumScores it is a missing score.
    const double NaN = std::nan("");
} // namespace

struct CalculateCase
{
    const char* name;
    std::vector<Row> rows;
    // Filled by position in the case table, so the order here must match the order of the figures
    // there.
    double mean, stdDev, median, low, high, corr, pcMean, pcStdDev, pcMedian, facility, percentPassed;
};

// Names the case in test listings.
void PrintTo(const CalculateCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatisticsCalculate : public testing::TestWithParam<CalculateCase>
{
};

TEST_P(StatisticsCalculate, GivesTheHandCheckedResults)
{
    const CalculateCase& c = GetParam();
    const TStatistics s = Summed(c.rows);
    // Holds because no row in the table has a NaN raw score; such a row would not be counted.
    EXPECT_EQ(s.fNoOfCands, static_cast<int>(c.rows.size()));
    ExpectValue(s.fMean, c.mean, "mean");
    ExpectValue(s.fStdDev, c.stdDev, "standard deviation");
    // For an odd count this is the middle value, {9,2,4} giving 4; for an even one the mean of the
    // two middle values, {3,10,1,2} giving (2 + 3) / 2 = 2.5.
    ExpectValue(s.fMedian, c.median, "median");
    ExpectValue(s.fLowRange, c.low, "low range");
    ExpectValue(s.fHighRange, c.high, "high range");
    // NaN is expected for fewer than two rows, and also when either the raw scores or the totals
    // are all equal, since the formula would then divide by zero.
    ExpectValue(s.fCorrCoeff, c.corr, "correlation");
    ExpectValue(s.fPCMean, c.pcMean, "percentage mean");
    ExpectValue(s.fPCStdDev, c.pcStdDev, "percentage standard deviation");
    ExpectValue(s.fPCMedian, c.pcMedian, "percentage median");
    // The mean of the facilities summed: (0.3 + 1 + 0.1 + 0.2) / 4 = 0.4 for "evenCount". Without
    // rows the expected value is 0 and not NaN, unlike the means.
    ExpectValue(s.fFacility, c.facility, "facility");
    // Counts the passed flags, whatever the scores are: two of three rows give 200 / 3, one of
    // four gives 25.
    ExpectValue(s.fPercentPassed, c.percentPassed, "percentage passed");
}

// Standard deviations by hand: {2,4,9}: deviations -3,-1,4, squares 26, /2 = 13;
// {1,2,3,10}: deviations -3,-2,-1,6, squares 50, /3. Correlations of exact linear relations are +-1.
INSTANTIATE_TEST_SUITE_P(
    Sets,
    StatisticsCalculate,
    testing::Values(
        CalculateCase {"none", {}, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, 0, 0},
        CalculateCase {"one", {{true, 7, 70, 0.7, 20}}, 7, NaN, 7, 7, 7, NaN, 70, NaN, 70, 0.7, 100},
        CalculateCase {"oddCount",
                       {{true, 9, 90, 0.9, 30}, {false, 2, 20, 0.2, 16}, {true, 4, 40, 0.4, 20}},
                       5,
                       std::sqrt(13.0),
                       4,
                       2,
                       9,
                       1,
                       50,
                       10 * std::sqrt(13.0),
                       40,
                       0.5,
                       200.0 / 3},
        CalculateCase {
            "evenCount",
            {{false, 3, 30, 0.3, -6}, {false, 10, 100, 1, -20}, {true, 1, 10, 0.1, -2}, {false, 2, 20, 0.2, -4}},
            4,
            std::sqrt(50.0 / 3),
            2.5,
            1,
            10,
            -1,
            40,
            10 * std::sqrt(50.0 / 3),
            25,
            0.4,
            25},
        CalculateCase {"equalValuesHaveNoSpreadNorCorrelation",
                       {{true, 0.1f, 1.0 / 3, 0.1f, 1},
                        {true, 0.1f, 1.0 / 3, 0.1f, 2},
                        {true, 0.1f, 1.0 / 3, 0.1f, 3},
                        {true, 0.1f, 1.0 / 3, 0.1f, 4},
                        {true, 0.1f, 1.0 / 3, 0.1f, 5},
                        {true, 0.1f, 1.0 / 3, 0.1f, 6},
                        {true, 0.1f, 1.0 / 3, 0.1f, 7}},
                       0.1f,
                       0,
                       0.1f,
                       0.1f,
                       0.1f,
                       NaN,
                       1.0 / 3,
                       0,
                       1.0 / 3,
                       0.1f,
                       100},
        CalculateCase {"equalTotalsHaveNoCorrelation",
                       {{true, 1, 10, 0.1, 17.3}, {true, 2, 20, 0.2, 17.3}, {true, 6, 60, 0.6, 17.3}},
                       3,
                       std::sqrt(7.0),
                       2,
                       1,
                       6,
                       NaN,
                       30,
                       10 * std::sqrt(7.0),
                       20,
                       0.3,
                       100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, NothingSummedKeepsFacilityAndPercentagePassed)
{
    TStatistics s;
    // Set by hand to values other than the initial 0, so that a Calculate which overwrote them
    // with 0 or NaN would show.
    s.fFacility = 0.25f;
    s.fPercentPassed = 40;
    s.Calculate();
    EXPECT_EQ(s.fFacility, 0.25f);
    EXPECT_EQ(s.fPercentPassed, 40);
    EXPECT_TRUE(std::isnan(s.fMean));
    EXPECT_TRUE(std::isnan(s.fPCHighRange));
}

// The deviation must be exactly zero. Sums of many copies of a value such as 0.1f are rounded, so
// a variance taken from the sums alone can come out slightly above or below zero, and a negative
// one would make the square root NaN.
TEST(Statistics, EqualValuesGiveZeroStandardDeviationWhateverTheirCount)
{
    for (const float value : {0.1f, 1.0f / 3, 7.7f, 99.99f, 1234.567f}) {
        // Starts at 2 because a single value has no standard deviation at all: the case "one"
        // expects NaN for it.
        for (int n = 2; n <= 200; ++n) {
            TStatistics s;
            for (int i = 0; i < n; ++i) {
                // The totals differ from row to row, so the missing correlation below can only
                // come from the equal scores.
                s.SumScores(true, value, value, value, value + i);
            }
            s.Calculate();
            ASSERT_EQ(s.fStdDev, 0.0f) << value << " x " << n;
            ASSERT_EQ(s.fPCStdDev, 0.0f) << value << " x " << n;
            ASSERT_TRUE(std::isnan(s.fCorrCoeff)) << value << " x " << n;
        }
    }
}

TEST(Statistics, KeepsTheSumsWithTheStationRemovedForTheReports)
{
    // The sums are read before Calculate, as SumScores alone has to keep them up to date. The
    // station's own score is taken off each total: 3 - 1, 5 - 2 and 10 - 3.
    TStatistics s;
    s.SumScores(true, 1, 0, 0, 3);
    s.SumScores(true, 2, 0, 0, 5);
    s.SumScores(false, 3, 0, 0, 10);
    // Rests 2, 3, 7.
    EXPECT_DOUBLE_EQ(s.fSumTotalScoresLessStation, 12);
    // Squares of the rests: 4 + 9 + 49 = 62.
    EXPECT_DOUBLE_EQ(s.fSumTotalSquaresLessStation, 62);
    // Scores times rests, 1*2 + 2*3 + 3*7 = 29, while the products with the full totals are 1*3 +
    // 2*5 + 3*10 = 43.
    EXPECT_DOUBLE_EQ(s.fSumProductsLessStation, 29);
    EXPECT_DOUBLE_EQ(s.fSumProducts, 43);
    EXPECT_EQ(s.fNoPassed, 2);
    s.Calculate();
    // Correlation of {1,2,3} with {3,5,10}: Sxy 7, Sxx 2, Stt 26.
    EXPECT_NEAR(s.fCorrCoeff, 7 / std::sqrt(2 * 26.0), 1e-6);
}

TEST(Statistics, ClearStatisticsStartsAgain)
{
    TStatistics s;
    s.SumScores(true, 5, 50, 0.5, 10);
    s.Calculate();
    s.ClearStatistics();
    EXPECT_EQ(s.fNoOfCands, 0);
    EXPECT_EQ(s.fNoPassed, 0);
    EXPECT_EQ(s.fSumScores, 0);
    EXPECT_EQ(s.fSumProductsLessStation, 0);
    // Clearing sets the results to 0, which differs from the NaN that Calculate gives the mean
    // when nothing was summed.
    EXPECT_EQ(s.fMean, 0);
    EXPECT_EQ(s.fFacility, 0);
    EXPECT_TRUE(s.fScoreList.empty());
    EXPECT_TRUE(s.fPCScoreList.empty());
    // The lists are refilled once per item of a report: their memory stays.
    EXPECT_GE(s.fScoreList.capacity(), 1u);
    EXPECT_GE(s.fPCScoreList.capacity(), 1u);
}

TEST(Statistics, ResultsStandOnceCalculatedUntilAValueIsSummed)
{
    TStatistics s;
    for (const double raw : {4.0, 1.0, 3.0, 2.0}) {
        // The scores 4 and 3 pass. The values come unordered so that median and range have to be
        // worked out and not read off the ends.
        s.SumScores(raw > 2, raw, raw * 10, raw / 5, 10);
    }
    std::vector<double> scores;
    std::vector<double> percentages;
    // Handing the lists over calculates first, and a report's later Calculate changes nothing.
    s.TakeValueLists(scores, percentages);
    EXPECT_EQ(scores.size(), 4u);
    EXPECT_EQ(percentages.size(), 4u);
    EXPECT_TRUE(s.fScoreList.empty());
    EXPECT_TRUE(s.fPCScoreList.empty());
    // The lists are empty by now, so a Calculate that did its work again would lose the median and
    // range. The expected median is still (2 + 3) / 2 = 2.5.
    s.Calculate();
    EXPECT_FLOAT_EQ(s.fMedian, 2.5f);
    EXPECT_FLOAT_EQ(s.fLowRange, 1);
    EXPECT_FLOAT_EQ(s.fHighRange, 4);
    EXPECT_FLOAT_EQ(s.fPCMedian, 25);
    EXPECT_FLOAT_EQ(s.fMean, 2.5f);
    // A value summed after that is calculated with the values the statistics hold.
    s.SumScores(true, 9, 90, 1, 10);
    s.Calculate();
    EXPECT_EQ(s.fNoOfCands, 5);
    // Median and mean now rest on different data. The lists were handed over, so they hold just
    // the new 9, while the running sums still cover all five values: (4 + 1 + 3 + 2 + 9) / 5 = 19
    // / 5.
    EXPECT_FLOAT_EQ(s.fMedian, 9);
    EXPECT_FLOAT_EQ(s.fMean, 19.0f / 5);
}

TEST(Statistics, AMissingScoreIsNeitherCountedNorListed)
{
    TStatistics s;
    for (const double raw : {4.0, NaN, 1.0, 3.0, NaN}) {
        // The NaN rows are marked as passed too, so the pass count of 3 below shows that a missing
        // raw score drops its whole row.
        s.SumScores(true, raw, raw * 10, raw / 10, 20);
    }
    s.Calculate();
    EXPECT_EQ(s.fNoOfCands, 3);
    EXPECT_EQ(s.fNoPassed, 3);
    EXPECT_EQ(s.fScoreList.size(), 3u);
    ExpectValue(s.fMean, 8.0 / 3, "mean");
    ExpectValue(s.fStdDev, std::sqrt(7.0 / 3), "standard deviation"); // deviations 4/3, -5/3, 1/3
    EXPECT_EQ(s.fMedian, 3);
    EXPECT_EQ(s.fLowRange, 1);
    EXPECT_EQ(s.fHighRange, 4);
    ExpectValue(s.fPCMean, 80.0 / 3, "percentage mean");
    // (0.4 + 0.1 + 0.3) / 3, divided by the three rows that count and not by the five that were
    // summed.
    ExpectValue(s.fFacility, 8.0 / 30, "facility");
    EXPECT_EQ(s.fPercentPassed, 100);
}

TEST(Statistics, AMissingPercentageOrFacilityLeavesTheRawFiguresWhole)
{
    TStatistics s;
    s.SumScores(true, 2, 20, 0.2, 10);
    s.SumScores(false, 4, NaN, NaN, 12); // no maximum score, so no percentage
    s.SumScores(true, 6, 60, 0.6, 14);
    s.Calculate();
    EXPECT_EQ(s.fNoOfCands, 3);
    EXPECT_EQ(s.fMean, 4);
    EXPECT_EQ(s.fMedian, 4);
    ExpectValue(s.fStdDev, 2, "standard deviation");
    EXPECT_EQ(s.fPCMean, 40);
    EXPECT_EQ(s.fPCMedian, 40);
    EXPECT_EQ(s.fPCLowRange, 20);
    EXPECT_EQ(s.fPCHighRange, 60);
    // Just 20 and 60 count here: deviations of -20 and 20 from the mean 40, squares 800, divided
    // by 2 - 1. The raw figures still use all three rows.
    ExpectValue(s.fPCStdDev, std::sqrt(800.0), "percentage standard deviation");
    // (0.2 + 0.6) / 2: the divisor is the number of facilities present, not the candidate count of
    // 3.
    ExpectValue(s.fFacility, 0.4, "facility");
    ExpectValue(s.fCorrCoeff, 1, "correlation");
}

struct MedianCase
{
    const char* name;
    std::vector<double> raw;
    // The positional order is name, raw, then these three. Expected percentages are not stored, as
    // they follow from the raw ones.
    double median, low, high;
};

void PrintTo(const MedianCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatisticsMedian : public testing::TestWithParam<MedianCase>
{
};

// The median and range come from selection, not a sort: the rows below are given out of order so that a wrong
// middle position or a lower middle taken from the wrong side shows. Percentages are the raw values times ten.
TEST_P(StatisticsMedian, IsThatOfTheValuesPresent)
{
    const MedianCase& c = GetParam();
    TStatistics s;
    for (const double raw : c.raw) {
        // A NaN raw value times ten is NaN as well, so the percentage is missing in the same rows.
        // Facility and total play no part in this test and stay 0.
        s.SumScores(true, raw, raw * 10, 0, 0);
    }
    s.Calculate();
    ExpectValue(s.fMedian, c.median, "median");
    ExpectValue(s.fLowRange, c.low, "low range");
    ExpectValue(s.fHighRange, c.high, "high range");
    ExpectValue(s.fPCMedian, c.median * 10, "percentage median");
    ExpectValue(s.fPCLowRange, c.low * 10, "percentage low range");
    ExpectValue(s.fPCHighRange, c.high * 10, "percentage high range");
}

// In "evenLowerMiddleRepeated" the sorted list is 2, 2, 2, 9, 10, 11, so the middle pair is 2 and
// 9 and the median 5.5. In "missingSetApart" four values remain after the NaNs, 2, 4, 6, 8, giving
// 5; counting the NaNs would move the middle.
INSTANTIATE_TEST_SUITE_P(Lists,
                         StatisticsMedian,
                         testing::Values(MedianCase {"two", {8, 2}, 5, 2, 8},
                                         MedianCase {"oddUnordered", {7, 1, 9, 3, 5}, 5, 1, 9},
                                         MedianCase {"evenUnordered", {9, 4, 1, 6, 2, 8}, 5, 1, 9},
                                         MedianCase {"evenMiddleTies", {3, 1, 3, 3, 2, 5}, 3, 1, 5},
                                         MedianCase {"evenLowerMiddleRepeated", {10, 2, 2, 2, 9, 11}, 5.5, 2, 11},
                                         MedianCase {"allEqual", {4, 4, 4, 4}, 4, 4, 4},
                                         MedianCase {"negative", {-1, -7, -3, -5}, -4, -7, -1},
                                         MedianCase {"missingSetApart", {NaN, 6, NaN, 2, 4, NaN, 8}, 5, 2, 8},
                                         MedianCase {"onlyMissing", {NaN, NaN}, NaN, NaN, NaN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, MedianAndRangeAgreeWithASortedListForManyShuffledLists)
{
    // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the same
    // lists on every platform, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the remainder is taken.
        return seed >> 8;
    };
    TStatistics s;
    for (int n = 1; n <= 80; ++n) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << n << " values, round " << round);
            std::vector<double> values;
            // One object serves all rounds, so this also checks that nothing of an earlier,
            // perhaps longer, list remains after clearing.
            s.ClearStatistics();
            for (int i = 0; i < n; ++i) {
                const double value = static_cast<double>(next() % 7); // few distinct values: many ties
                values.push_back(value);
                s.SumScores(true, value, value, 0, 0);
            }
            s.Calculate();
            std::sort(values.begin(), values.end());
            const std::size_t m = values.size();
            const double median = m % 2 == 1 ? values[m / 2] : (values[m / 2 - 1] + values[m / 2]) / 2;
            // Exact comparison is right here: the values are whole numbers from 0 to 6, so a
            // median is a whole or a half number and a float holds it exactly.
            ASSERT_EQ(s.fMedian, static_cast<float>(median));
            ASSERT_EQ(s.fLowRange, static_cast<float>(values.front()));
            ASSERT_EQ(s.fHighRange, static_cast<float>(values.back()));
            ASSERT_EQ(s.fPCMedian, static_cast<float>(median));
        }
    }
}

// 0 and -0 compare equal: the range keeps the sign of the first smallest and of the last largest value as summed.
TEST(Statistics, ZerosOfEitherSignInTheRangeKeepTheSignOfTheValueSummed)
{
    struct Case
    {
        std::vector<double> values;
        bool lowNegative, highNegative;
    };

    // Traced for {0.0, -0.0}: both are smallest and largest at once, the first is 0.0, so the low
    // end is positive, and the last is -0.0, so the high end is negative. With -1 added the low
    // end is -1 and the last of the zeros decides the high end.
    const std::vector<Case> cases {
        {{-0.0, 0.0}, true, false},
        {{0.0, -0.0}, false, true},
        {{0.0, -0.0, -0.0, 0.0}, false, false},
        {{0.0, -0.0, -0.0, -1}, true, true},
        {{-0.0, 3, 0.0, 3}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        TStatistics s;
        for (const double value : c.values) {
            s.SumScores(false, value, value, 0, 1);
        }
        s.Calculate();
        // The standard defines minmax_element to return the first smallest and the last largest
        // element, which is the very rule expected of the range.
        const auto [low, high] = std::minmax_element(c.values.begin(), c.values.end());
        EXPECT_EQ(s.fLowRange, static_cast<float>(*low));
        EXPECT_EQ(s.fHighRange, static_cast<float>(*high));
        // The equality checks above cannot tell 0 from -0, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(s.fLowRange), c.lowNegative);
        EXPECT_EQ(std::signbit(s.fHighRange), c.highNegative);
        EXPECT_EQ(std::signbit(s.fPCLowRange), c.lowNegative);
        EXPECT_EQ(std::signbit(s.fPCHighRange), c.highNegative);
    }
}
