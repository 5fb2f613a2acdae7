#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "model/ExtraFields.h"
#include "model/ModelDefs.h"
#include "model/OSCEStation.h"
#include "model/TopicList.h"
#include "reporting/ExaminerScores.h"
#include "reporting/FigureArena.h"
#include "reporting/GradeList.h"
#include "reporting/PersonLists.h"
#include "reporting/QuestionTemplate.h"
#include "reporting/ResponseTemplate.h"
#include "reporting/ScoreDefs.h"
#include "reporting/Statistics.h"

class TOSCE;

// One station in a report: the report keeps one definition object per station and every candidate one
// of his own. Per person type it holds the items, the special responses and the examiners (entry 0 of
// each examiner list being the combined entry).
class TStationScores final : public TArenaPlaced
{
public:
    // Creates the per-person lists with their combined examiner entries, the station definition object
    // (bank name: the examination's file name) and a copy of the examination's topics. The examination
    // must outlive the object.
    explicit TStationScores(const TOSCE& osce);
    // A candidate's copy of a station definition: the same, but sharing the definition's station object instead
    // of making one of its own, which a report would otherwise make for every candidate and station, and with
    // combined entries holding the figures of the definition's items, specials and grade lines in blocks of the
    // arena. The definition must outlive the copy.
    TStationScores(const TOSCE& osce, const TStationScores& definition, TFigureArena& arena);
    TStationScores(const TStationScores&) = delete;
    TStationScores& operator=(const TStationScores&) = delete;

    // The number of items over the five person types.
    int GetMaxQuestionCount() const;
    // The station definition's highest (lowest) score of each person times the number of that person's
    // examiners, summed over the five person types.
    float GetStatsHighScore() const;
    float GetStatsLowScore() const;
    // The same with the station definition's maximum of each person.
    float GetStatsMaxScore() const;
    // The borderline-regression pass mark: the mean over the grade lines of beta x rating + alpha; 0 for
    // a station without grade lines. A rating that is NaN or counts as zero is replaced by half the range
    // of the grade line's grades.
    float GetBorderlinePassMark(float rating) const;
    // Places the responses of each person's items among an examiner entry's responses, after the person's specials,
    // once the items and responses are added.
    void PlaceResponseFigures();
    // Makes the room of the reads of the definition's responses, in the order of an entry's figures
    // (TResponseTemplate::PrepareReads).
    void PrepareReads();
    // Lays out the figures of a new examiner entry of each person once the definition is complete, so that every
    // candidate's entries start as a copy of them instead of walking the definition's responses.
    void PrepareNewEntryFigures();
    // Those of the person; nullptr before they are laid out.
    const TExaminerScores::TNewFigures* NewEntryFigures(TPersonType person) const
    {
        return FNewEntryFigures ? &(*FNewEntryFigures)[static_cast<std::size_t>(person)] : nullptr;
    }
    // The number of response figures of an examiner entry of that person: its specials and its items' responses.
    std::size_t ResponseFigureCount(TPersonType person) const;

    int fStationNo = 0;
    bool fAttended = false;
    // In the station definition: the items and specials of each person (empty in a candidate's copy).
    TPersonLists<std::vector<std::unique_ptr<TQuestionTemplate>>> fQuestionList;
    TPersonLists<std::vector<std::unique_ptr<TResponseTemplate>>> fSpecialList;
    std::array<std::vector<std::unique_ptr<TExaminerScores>>, PersonTypeCount> fExaminerScores;
    TTopicList fTopics;
    // Statistics by name, for the reports.
    std::vector<std::pair<QString, std::unique_ptr<TStatistics>>> fExtraList;
    TExtraFields fExtraFields;
    float fStationScore = 0;
    float fStationRawScore = 0;
    float fStationPercentScore = 0;
    float fStationFacility = 0;
    float fStationGradeScore = 0;
    QString fStationGradeText;
    // Filled and released by the histogram and box-plot reports; unset otherwise.
    std::optional<QStringList> fHistogramScores;
    std::optional<QStringList> fBoxPlotScores;
    float fMaxScore = 0;
    TPersonScoreArray fMaxPersonScore {};
    TPersonScoreArray fLowPersonScore {};
    TPersonScoreArray fHighPersonScore {};
    // Percentage scale of the station (100 when not above 0).
    float fWeightedScore = 0;
    float fHighestScore = 0;
    float fLowestScore = 0;
    float fPassMark = 0;
    // The pass mark is compared with the grade score, not the raw score.
    bool fPassMarkUsesGrade = false;
    bool fDoubleStn = false;
    bool fTestQuestion = false;
    float fPredictedMark = 0;
    bool fPassed = false;
    // Shared by the definition object and its candidates' copies.
    std::shared_ptr<TOSCEStation> fStation;
    TStatistics fStationStats;
    // Examiners combined per person (definition object: the largest over all candidates).
    std::array<int, PersonTypeCount> fPersonCount {};
    int fLowScore = 0;
    int fHighScore = 0;
    TGradeList fGrades;
    int fGradeCount = 0;
    std::array<bool, PersonTypeCount> fGraded {};
    // In the station definition: grade texts and thresholds per person; the ptTotal entry serves the combined grade.
    TPersonLists<QStringList> fGradeText;
    TPersonLists<QStringList> fGradeScore;

private:
    // In the station definition, once prepared: a pointer, so that the candidates' copies stay small.
    std::unique_ptr<std::array<TExaminerScores::TNewFigures, PersonTypeCount>> FNewEntryFigures;

    TStationScores(const TOSCE& osce,
                   std::shared_ptr<TOSCEStation> station,
                   const TStationScores* definition,
                   TFigureArena* arena);

    // A figure of the station definition per person, times that person's examiner count, summed.
    float SumPersonFigure(float (*figure)(const TOSCEStation&, TPersonType)) const;
};
