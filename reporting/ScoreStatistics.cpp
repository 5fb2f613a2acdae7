/*
 * Builds the score statistics of candidates, stations, items and responses, and fits the
 * borderline regression of the grade lines. The candidates' totals are summed first; then each
 * station lends value lists to its statistics, sums the attending candidates' copies into them and
 * takes the lists back; last, the grade lines of the selected stations gather their points and are
 * fitted. Stations and the candidates' copies are matched by index, so both must stand in the same
 * order. The score axis decides which figures are read, for totals and single values alike.
 */
#include "reporting/ScoreStatistics.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    // The score points of one grade line, merging equal (score, grade) pairs into one point with a count.
    class TPointCollector
    {
    public:
        // The list must start empty, because the index stores positions in it counted from 0.
        explicit TPointCollector(TScorePointList& points)
            : FPoints(points)
        {
            FPoints.Clear();
        }

        void Add(float score, float grade)
        {
            ++FAdded;
            // The score's 32 bits form the upper half of the key and the grade's the lower half,
            // so one lookup compares both. Since bits are compared, 0 and -0 stay separate points.
            const std::uint64_t key =
                (std::uint64_t(std::bit_cast<std::uint32_t>(score)) << 32) | std::bit_cast<std::uint32_t>(grade);
            // Count() is taken before the point is appended, so it is the position the new point
            // will get. Score 60 with grade 2 added twice gives one point with a count of 2.
            const auto [found, isNew] = FIndex.try_emplace(key, FPoints.Count());
            if (isNew) {
                FPoints.AddPoint(score, grade, 1);
            } else {
                ++FPoints.Items(found->second)->Count;
            }
        }

        int Added() const
        {
            return FAdded;
        }

    private:
        TScorePointList& FPoints;
        // Bit patterns: points merge only when score and grade are exactly equal.
        std::unordered_map<std::uint64_t, int> FIndex;
        // Counts every call of Add, merged or not, so it can exceed the number of points in the
        // list.
        int FAdded = 0;
    };

    // Value lists handed from one station's statistics to the next: a station's distributions are calculated as
    // soon as its candidates are summed, so that the lists of one station at a time are held rather than those of
    // every item and response of the examination.
    class TValueLists
    {
    public:
        explicit TValueLists(std::size_t candidates)
            : FCandidates(candidates)
        {}

        // Clears the statistics and gives them lists with room for a value of every candidate, which would
        // otherwise grow by copying several times.
        void Lend(TStatistics& statistics)
        {
            statistics.ClearStatistics();
            Lend(statistics.fScoreList);
            Lend(statistics.fPCScoreList);
        }

        // Calculates the statistics and takes their lists back.
        void Return(TStatistics& statistics)
        {
            std::vector<double> scores;
            std::vector<double> percentages;
            statistics.TakeValueLists(scores, percentages);
            FSpare.push_back(std::move(scores));
            FSpare.push_back(std::move(percentages));
        }

    private:
        void Lend(std::vector<double>& list)
        {
            // Only when no spare is left is new memory reserved. A returned list keeps its
            // capacity through the move and the clear, so later stations fill the buffers of
            // earlier ones.
            if (FSpare.empty()) {
                list.clear();
                list.reserve(FCandidates);
                return;
            }
            list = std::move(FSpare.back());
            FSpare.pop_back();
            list.clear();
        }

        std::size_t FCandidates;
        std::vector<std::vector<double>> FSpare;
    };

    // Applies the action to the statistics of the station, its items and their responses, creating those that
    // are missing.
    template <class TAction> void ForEachStatistics(TStationScores& station, TAction action)
    {
        action(station.fStationStats);
        for (const auto& items : station.fQuestionList) {
            for (const auto& item : items) {
                if (!item->fQuestionStats) {
                    item->fQuestionStats = std::make_unique<TStatistics>();
                }
                action(*item->fQuestionStats);
                for (TResponseTemplate& response : item->fResponses) {
                    if (!response.fResponseStats) {
                        response.fResponseStats = std::make_unique<TStatistics>();
                    }
                    action(*response.fResponseStats);
                }
            }
        }
    }

    // One candidate's station copy into the station's, items' and responses' statistics.
    void SumStation(TStationScores& station, const TStationScores& copy, double total, const TScoringSettings& settings)
    {
        // The statistics of the items and responses must already exist, which ForEachStatistics
        // sees to when the lists are lent; they are used here without a check.
        const TScoreAxis axis = settings.ScoreAxis;
        // Taking the value out of the total keeps it from correlating with itself: a total of 80
        // and a value of 5 give 75. The total must be on the same axis as the value, as the
        // caller's totalOf ensures.
        const auto against = [&](double raw) { return settings.PointMeasure ? total - raw : total; };
        const double stationRaw = axis == saCount ? copy.fStationScore : copy.fStationRawScore;
        station.fStationStats.SumScores(
            copy.fPassed, stationRaw, copy.fStationPercentScore, copy.fStationFacility, against(stationRaw));
        for (std::size_t p = 0; p < station.fQuestionList.size(); ++p) {
            const auto& templates = station.fQuestionList[p];
            // The first entry of a person's list holds the combined scores and the single
            // examiners follow from index 1, so the list must not be empty.
            const TExaminerScores& combined = *copy.fExaminerScores[p].front();
            // The copy and the template are walked in step, and the shorter of the two ends the
            // loop.
            for (std::size_t a = 0; a < combined.QuestionCount() && a < templates.size(); ++a) {
                const TQuestionScores item = combined.Question(a);
                TQuestionTemplate& templ = *templates[a];
                double raw = item.RawScore();
                double percent = item.PercentScore();
                double facility = item.Facility();
                // When counting, a passed item is worth 1 and 100 percent and a failed one 0,
                // whatever its score.
                if (axis == saCount) {
                    raw = facility = item.Passed() ? 1 : 0;
                    percent = raw * 100;
                } else if (IsCappedAxis(axis)) {
                    raw = item.CappedScore();
                    percent = item.CappedPercentScore();
                    facility = item.CappedFacility();
                }
                templ.fQuestionStats->SumScores(item.Passed(), raw, percent, facility, against(raw));
                for (std::size_t d = 0; d < item.ResponseCount() && d < templ.fResponses.size(); ++d) {
                    const TResponseScores response = item.Response(d);
                    double responseRaw = response.RawScore();
                    double responsePercent = response.PercentScore();
                    if (axis == saCount) {
                        responseRaw = response.Passed() ? 1 : 0;
                        responsePercent = responseRaw * 100;
                    } else if (IsCappedAxis(axis)) {
                        responseRaw = response.CappedScore();
                        responsePercent = response.CappedPercentScore();
                    }
                    // Unlike an item's, a response's facility is passed on unchanged on every
                    // axis.
                    templ.fResponses[d].fResponseStats->SumScores(
                        response.Passed(), responseRaw, responsePercent, response.Facility(), against(responseRaw));
                }
            }
        }
    }

    // Gathers one point per attending candidate, or one per examiner when examiners count singly,
    // and fits the line through them. Candidates without a copy of the station, or whose copy
    // lacks the line's person, give no point.
    void CollectGradePoints(TGrade& line,
                            std::size_t stationIndex,
                            const TReportCandList& candidates,
                            bool individualExaminers)
    {
        TPointCollector points(line.fScorePoints);
        const auto person = static_cast<std::size_t>(line.fPerson);
        for (const TReportCand* candidate : candidates.Items()) {
            const TStationScores* copy = candidate->StationScores(static_cast<int>(stationIndex));
            if (copy == nullptr || !copy->fAttended || person >= copy->fExaminerScores.size()) {
                continue;
            }
            const auto& examiners = copy->fExaminerScores[person];
            if (!individualExaminers) {
                const TExaminerScores& combined = *examiners.front();
                points.Add(combined.fScore, combined.GetGradeSafe(line.fItemNo, line.fResponseNo));
                continue;
            }
            for (std::size_t j = 1; j < examiners.size(); ++j) {
                // An examiner without a station grade text adds no point; the combined scores
                // above are taken without this test.
                if (!examiners[j]->fStationGradeText.isEmpty()) {
                    points.Add(examiners[j]->fScore, examiners[j]->GetGradeSafe(line.fItemNo, line.fResponseNo));
                }
            }
        }
        // With no points the line keeps the alpha and beta it had.
        if (points.Added() > 0) {
            FitBorderlineRegression(line);
        }
    }
} // namespace

// Least-squares fit of score = alpha + beta * grade, each point weighted by its count. Example:
// scores 40 and 60 with grades 1 and 2, once each, have means 50 and 1.5; sxy is 10 and sxx 0.5,
// so beta is 20 and alpha 50 - 1.5 * 20 = 20.
void FitBorderlineRegression(TGrade& line)
{
    double count = 0;
    double sumScores = 0;
    double sumGrades = 0;
    for (const auto& point : line.fScorePoints) {
        count += point->Count;
        sumScores += double(point->Count) * point->Score;
        sumGrades += double(point->Count) * point->Grade;
    }
    // Without any counted point the means would divide by zero; alpha and beta stay untouched.
    if (count <= 0) {
        return;
    }
    const double meanScore = sumScores / count;
    const double meanGrade = sumGrades / count;
    double sxy = 0;
    double sxx = 0;
    for (const auto& point : line.fScorePoints) {
        const double gradeOff = point->Grade - meanGrade;
        sxy += point->Count * (point->Score - meanScore) * gradeOff;
        sxx += point->Count * gradeOff * gradeOff;
    }
    // When all grades are the same there is no spread to divide by and no slope can be found, so
    // both coefficients become 0.
    if (IsScoreZero(static_cast<float>(sxx))) {
        line.fBeta = 0;
        line.fAlpha = 0;
        return;
    }
    line.fBeta = static_cast<float>(sxy / sxx);
    line.fAlpha = static_cast<float>(meanScore - meanGrade * (sxy / sxx));
}

// Returns false, with nothing cleared or calculated, when there are no stations or no candidates.
// A negative chosenStation stands for all stations; the choice limits only the regressions, while
// the distributions cover every station.
bool CalculateScoreStatistics(const std::vector<std::unique_ptr<TStationScores>>& stations,
                              TReportCandList& candidates,
                              const TScoringSettings& settings,
                              int chosenStation)
{
    if (stations.empty() || candidates.Count() == 0) {
        return false;
    }
    const TScoreAxis axis = settings.ScoreAxis;
    // The total each of a candidate's values is set against.
    const auto totalOf = [axis](const TReportCand& candidate) -> double {
        // Must follow the same axis as the values SumStation reads, since those are subtracted
        // from this total.
        if (IsCappedAxis(axis)) {
            return candidate.fTotalCapped;
        }
        return axis == saCount ? candidate.fTotalScore : candidate.fTotalRaw;
    };
    candidates.fCandidateStats.ClearStatistics();
    for (const TReportCand* candidate : candidates.Items()) {
        if (!candidate->fAttended) {
            continue;
        }
        if (IsCappedAxis(axis)) {
            candidates.fCandidateStats.SumScores(false,
                                                 candidate->fTotalCapped,
                                                 candidate->fTotalCappedPercent,
                                                 candidate->fTotalCappedFacility,
                                                 candidate->fTotalScore);
        } else {
            candidates.fCandidateStats.SumScores(false,
                                                 totalOf(*candidate),
                                                 candidate->fTotalPercent,
                                                 candidate->fTotalFacility,
                                                 candidate->fTotalScore);
        }
    }
    // Station by station, each distribution still summed in the candidates' order.
    TValueLists lists(static_cast<std::size_t>(candidates.Count()));
    for (std::size_t k = 0; k < stations.size(); ++k) {
        TStationScores& station = *stations[k];
        // Lending comes before summing because it creates missing statistics and clears old
        // values; returning comes after the last candidate because it calculates the results and
        // takes the lists away.
        ForEachStatistics(station, [&lists](TStatistics& statistics) { lists.Lend(statistics); });
        for (const TReportCand* candidate : candidates.Items()) {
            const TStationScores* copy = candidate->StationScores(static_cast<int>(k));
            if (copy != nullptr && copy->fAttended) {
                SumStation(station, *copy, totalOf(*candidate), settings);
            }
        }
        ForEachStatistics(station, [&lists](TStatistics& statistics) { lists.Return(statistics); });
    }
    for (std::size_t k = 0; k < stations.size(); ++k) {
        TStationScores& station = *stations[k];
        // Test stations take part in the regressions only when the settings include them, even if
        // one is the chosen station.
        if ((station.fTestQuestion && !settings.IncludeTest)
            || (chosenStation >= 0 && station.fStationNo != chosenStation)) {
            continue;
        }
        for (const auto& line : station.fGrades) {
            CollectGradePoints(*line, k, candidates, settings.IndividualExaminer);
        }
    }
    return true;
}
