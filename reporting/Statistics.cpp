#include "reporting/Statistics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include <QtNumeric>

namespace
{
    // A centred sum of squares computed in one pass as (sum of squares - correction) loses its digits when
    // the values are (nearly) equal: rounding can leave a small positive or negative remainder where the
    // exact result is 0. A remainder within a few units of rounding of the uncentred sum is taken as 0,
    // so that equal values give a standard deviation of 0 and no correlation.
    double CentredOrZero(double centred, double uncentred)
    {
        return centred <= 8 * DBL_EPSILON * std::fabs(uncentred) ? 0.0 : centred;
    }

    // The sample standard deviation from the one-pass sums: sqrt((n Sxx - Sx^2) / (n (n - 1))).
    float StdDev(double n, double sum, double sumSquares)
    {
        const double radicand = CentredOrZero(n * sumSquares - sum * sum, n * sumSquares);
        return static_cast<float>(std::sqrt(radicand / (n * (n - 1))));
    }

    // The median without sorting: nth_element places the middle value, and for an even count the lower middle is
    // the largest value before it. Low and high come from one scan before the list is reordered.
    // The scans select without branching (minsd, maxsd): scores in random order make a comparison that branches
    // guess wrong about every other value. Among equal values (0 and -0) each keeps the one std::minmax_element and
    // std::max_element would pick: the first smallest, the last largest, the first largest.
    void MedianAndRange(std::vector<double>& values, float& median, float& low, float& high)
    {
        // The lists hold no NaN: SumScores leaves missing values out.
        double lowest = values.front();
        double highest = values.front();
        for (const double value : values) {
            lowest = value < lowest ? value : lowest;
            highest = value < highest ? highest : value;
        }
        low = static_cast<float>(lowest);
        high = static_cast<float>(highest);
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        if (values.size() % 2 == 1) {
            median = static_cast<float>(*middle);
            return;
        }
        double lowerMiddle = values.front();
        for (auto value = values.begin(); value != middle; ++value) {
            lowerMiddle = *value > lowerMiddle ? *value : lowerMiddle;
        }
        median = static_cast<float>((lowerMiddle + *middle) / 2);
    }
} // namespace

void TStatistics::ClearStatistics()
{
    // The lists keep their capacity: a report clears and refills them once per item.
    std::vector<double> scores = std::move(fScoreList);
    std::vector<double> percentages = std::move(fPCScoreList);
    scores.clear();
    percentages.clear();
    *this = TStatistics {};
    fScoreList = std::move(scores);
    fPCScoreList = std::move(percentages);
}

void TStatistics::SumScores(bool passed, double rawScore, double percentScore, double facility, double totalScore)
{
    if (std::isnan(rawScore)) {
        return; // a missing score: the candidate is not counted
    }
    const double rest = totalScore - rawScore;
    FCalculated = false;
    ++fNoOfCands;
    // Added rather than tested: a branch on the flag guesses wrong for about every other candidate.
    fNoPassed += passed ? 1 : 0;
    fSumScores += rawScore;
    fSumSquares += rawScore * rawScore;
    fScoreList.push_back(rawScore);
    if (!std::isnan(facility)) {
        ++fNoOfFacilities;
        fSumFacility += facility;
    }
    if (!std::isnan(percentScore)) {
        fSumPCScores += percentScore;
        fSumPCSquares += percentScore * percentScore;
        fPCScoreList.push_back(percentScore);
    }
    fSumTotalScores += totalScore;
    fSumTotalSquares += totalScore * totalScore;
    fSumProducts += totalScore * rawScore;
    fSumTotalScoresLessStation += rest;
    fSumTotalSquaresLessStation += rest * rest;
    fSumProductsLessStation += rest * rawScore;
}

void TStatistics::Calculate()
{
    if (FCalculated) {
        return;
    }
    FCalculated = true;
    const float nan = qQNaN();
    fMean = fStdDev = fPCMean = fPCStdDev = fCorrCoeff = nan;
    fMedian = fLowRange = fHighRange = nan;
    fPCMedian = fPCLowRange = fPCHighRange = nan;
    if (fNoOfCands <= 0) {
        return;
    }
    const double n = fNoOfCands;
    const double pcCount = static_cast<double>(fPCScoreList.size());
    fMean = static_cast<float>(fSumScores / n);
    fPCMean = pcCount > 0 ? static_cast<float>(fSumPCScores / pcCount) : nan;
    fFacility = fNoOfFacilities > 0 ? static_cast<float>(fSumFacility / fNoOfFacilities) : nan;
    fPercentPassed = static_cast<float>(fNoPassed * 100.0 / n);
    if (fNoOfCands > 1) {
        fStdDev = StdDev(n, fSumScores, fSumSquares);
    }
    if (pcCount > 1) {
        fPCStdDev = StdDev(pcCount, fSumPCScores, fSumPCSquares);
    }
    if (fNoOfCands > 1) {
        const double sxx = CentredOrZero(fSumSquares - fSumScores * fSumScores / n, fSumSquares);
        if (sxx > 0) {
            const double stt =
                CentredOrZero(fSumTotalSquares - fSumTotalScores * fSumTotalScores / n, fSumTotalSquares);
            if (stt > 0) {
                fCorrCoeff =
                    static_cast<float>((fSumProducts - fSumScores * fSumTotalScores / n) / std::sqrt(sxx * stt));
            }
        }
    }
    if (fScoreList.empty()) {
        return;
    }
    MedianAndRange(fScoreList, fMedian, fLowRange, fHighRange);
    if (!fPCScoreList.empty()) {
        MedianAndRange(fPCScoreList, fPCMedian, fPCLowRange, fPCHighRange);
    }
}

void TStatistics::TakeValueLists(std::vector<double>& scores, std::vector<double>& percentages)
{
    Calculate();
    scores = std::move(fScoreList);
    percentages = std::move(fPCScoreList);
    fScoreList = {};
    fPCScoreList = {};
}
