/*
 * Compares TStatistics with an independent two-pass computation over 4000 random sets of 1 to 80
 * values. Each set is fed to the accumulator and kept in two vectors at the same time, and TwoPass
 * works out the reference from the vectors. ExpectClose then compares mean, deviation, median and
 * correlation within a tolerance scaled to the set's maximum score.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "reporting/Statistics.h"

namespace
{
    // The textbook two-pass results in double precision, as a reference for the accumulator.
    struct Reference
    {
        double mean = 0;
        // Stays NaN for a single value, as does the correlation, which is also left NaN when
        // either list is all equal.
        double stdDev = NAN;
        double median = 0;
        double corr = NAN;
    };

    // Needs at least one value, since it divides by the count and reads the middle of the sorted
    // list, and both lists must be equally long.
    Reference TwoPass(const std::vector<float>& raw, const std::vector<float>& total)
    {
        Reference ref;
        const std::size_t n = raw.size();
        double sumRaw = 0;
        double sumTotal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sumRaw += raw[i];
            sumTotal += total[i];
        }
        ref.mean = sumRaw / static_cast<double>(n);
        const double meanTotal = sumTotal / static_cast<double>(n);
        std::vector<double> sorted(raw.begin(), raw.end());
        std::sort(sorted.begin(), sorted.end());
        ref.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        if (n < 2) {
            return ref;
        }
        double sxx = 0;
        double stt = 0;
        double sxt = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = raw[i] - ref.mean;
            const double dt = total[i] - meanTotal;
            sxx += dx * dx;
            stt += dt * dt;
            sxt += dx * dt;
        }
        // Equality is tested on the values themselves. The mean of equal values may be rounded,
        // which would leave tiny deviations and a spread that is not quite zero.
        const bool rawEqual = sorted.front() == sorted.back();
        const bool totalEqual = std::all_of(total.begin(), total.end(), [&](float t) { return t == total.front(); });
        // Divides by n - 1, the sample form, so {2, 4, 9} gives the square root of 26 / 2.
        ref.stdDev = rawEqual ? 0.0 : std::sqrt(sxx / static_cast<double>(n - 1));
        if (!rawEqual && !totalEqual) {
            ref.corr = sxt / std::sqrt(sxx * stt);
        }
        return ref;
    }

    void ExpectClose(float actual, double expected, double scale, const char* what, int set)
    {
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << what << " of set " << set;
        } else {
            // Single-precision results: a few units in the last place of the values' scale.
            EXPECT_NEAR(actual, expected, 4e-6 * std::max(1.0, scale)) << what << " of set " << set;
        }
    }
} // namespace

TEST(StatisticsRandom, AgreesWithATwoPassComputation)
{
    // The fixed seed makes the engine's sequence the same on every run, so the set number in a
    // failure message identifies the data.
    std::mt19937 random(20261214);
    for (int set = 0; set < 4000; ++set) {
        const int n = std::uniform_int_distribution<int>(1, 80)(random);
        const float maxScore = std::uniform_real_distribution<float>(1, 200)(random);
        // Every tenth set repeats one value, the case where a one-pass formula cancels to noise.
        const bool equalValues = set % 10 == 0;
        const float repeated = std::uniform_real_distribution<float>(0, maxScore)(random);
        std::vector<float> raw;
        std::vector<float> total;
        TStatistics stats;
        for (int i = 0; i < n; ++i) {
            const float r = equalValues ? repeated : std::uniform_real_distribution<float>(0, maxScore)(random);
            const float rest = std::uniform_real_distribution<float>(0, 4 * maxScore)(random);
            // In every seventh set the total is 1.5 times the score, a linear relation whose
            // correlation is 1 up to rounding. When the set also repeats one value, as set 70
            // does, the totals are equal too and the correlation must be missing.
            const float t = r + (set % 7 == 0 ? 0.5f * r : rest);
            raw.push_back(r);
            total.push_back(t);
            stats.SumScores(r > maxScore / 2, r, r / maxScore * 100, r / maxScore, t);
        }
        stats.Calculate();
        const Reference ref = TwoPass(raw, total);
        ExpectClose(stats.fMean, ref.mean, maxScore, "mean", set);
        ExpectClose(stats.fStdDev, ref.stdDev, maxScore, "standard deviation", set);
        ExpectClose(stats.fMedian, ref.median, maxScore, "median", set);
        ExpectClose(stats.fCorrCoeff, ref.corr, 1, "correlation", set);
        // Stops after the first failing set, so that one fault does not produce thousands of
        // messages.
        if (HasFailure()) {
            break;
        }
    }
}
