#pragma once

#include <memory>
#include <vector>

#include "reporting/ScoreInput.h"

class TGrade;
class TReportCandList;
class TStationScores;

// The statistics pass over scored candidates: the distribution of the candidates' totals and of every station,
// item and response, each value set against the total (less the value itself with PointMeasure), and the
// borderline regression of station score on grade for every grade line. Clears every statistics object first,
// so it may run again on the same objects, and calculates those of the stations, items and responses (their value
// lists are not kept). False when there are no candidates or no stations.
bool CalculateScoreStatistics(const std::vector<std::unique_ptr<TStationScores>>& stations,
                              TReportCandList& candidates,
                              const TScoringSettings& settings,
                              int chosenStation);

// Fits a grade line's regression to its score points, each weighted by its count: beta and alpha of the
// least-squares line of score on grade; both 0 when the grades do not vary. A line without points keeps its
// coefficients.
void FitBorderlineRegression(TGrade& line);
