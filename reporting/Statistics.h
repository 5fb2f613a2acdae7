#pragma once

#include <vector>

// Running sums and results of one distribution of scores: mean, sample standard deviation, facility,
// percentage passed, correlation with the total, median and range, for raw and percentage values.
// Results are single precision and NaN when they cannot be computed; the sums are double precision.
// A missing value (NaN) is not a score: a candidate without a raw score is not counted at all, and a missing
// percentage or facility is left out of its own sums, list and mean. A missing total makes the correlation
// (and the sums with the station removed) NaN.
class TStatistics final
{
public:
    TStatistics() = default;

    // Sets the counters, the results and the sums to 0 and empties both value lists (keeping their capacity).
    void ClearStatistics();
    // Adds one candidate's values (nothing when the raw score is NaN); the rest (total less this score) feeds the
    // sums kept for the reports.
    void SumScores(bool passed, double rawScore, double percentScore, double facility, double totalScore);
    // Turns the sums and the value lists into the results; fFacility and fPercentPassed keep their values
    // when nothing was summed. Reorders both value lists (the median is selected, not sorted): no caller needs
    // them in order. Once calculated, the results stand until a value is summed or the statistics are cleared:
    // calling it again changes nothing, also after the lists were handed back (TakeValueLists).
    void Calculate();
    // Hands over both value lists once the results are calculated, so that their memory serves other statistics;
    // the statistics keep empty lists.
    void TakeValueLists(std::vector<double>& scores, std::vector<double>& percentages);

    // The candidates counted (those with a raw score), and of them those who passed and those with a facility.
    int fNoOfCands = 0;
    int fNoPassed = 0;
    int fNoOfFacilities = 0;
    float fPercentPassed = 0;
    float fMean = 0;
    float fMedian = 0;
    float fLowRange = 0;
    float fHighRange = 0;
    float fStdDev = 0;
    float fPCMean = 0;
    float fFacility = 0;
    float fPCMedian = 0;
    float fPCLowRange = 0;
    float fPCHighRange = 0;
    float fPCStdDev = 0;
    float fCorrCoeff = 0;
    double fSumScores = 0;
    double fSumSquares = 0;
    double fSumPCScores = 0;
    double fSumPCSquares = 0;
    double fSumFacility = 0;
    double fSumProducts = 0;
    double fSumTotalScores = 0;
    double fSumTotalSquares = 0;
    double fSumProductsLessStation = 0;
    double fSumTotalScoresLessStation = 0;
    double fSumTotalSquaresLessStation = 0;
    // Every raw and percentage value present, in the order summed until Calculate reorders them.
    std::vector<double> fScoreList;
    std::vector<double> fPCScoreList;

private:
    bool FCalculated = false;
};
