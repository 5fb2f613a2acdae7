#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/GradeScales.h"
#include "reporting/ScoreInput.h"

class TExaminerScores;
class TFigureArena;
class TReportCand;
class TResponseTemplate;
class TScoreTemplateIndex;
class TStationScores;

// Scores one candidate once all the candidate's marks are read into the station copies: combines each person's
// examiners, scores every examiner entry (specials, grades, items, essentials, caps, the score axis), makes the
// station totals of the persons the client scores, and the candidate's totals and examination result. The
// definition objects collect what all candidates share: grade counts, graded persons and examiner counts.
class TCandidateScorer final
{
public:
    // The station definitions, the index, the arena (which takes the candidates' grade lines) and the settings must
    // outlive the scorer.
    TCandidateScorer(const std::vector<std::unique_ptr<TStationScores>>& stations,
                     TScoreTemplateIndex& index,
                     TFigureArena& arena,
                     const TScoreExamDef& exam,
                     const TScoringSettings& settings);

    // Scores the candidate, whose station copies parallel the station definitions. totalMax receives the
    // maximum of the total on the score axis.
    void CalculateCandidate(TReportCand& candidate, float& totalMax);
    // "Pass" or "Fail" by counting the stations passed, else the examination's grade of the total.
    QString ExamResult(const TReportCand& candidate) const;

private:
    // The highest, lowest and maximum station score, summed into the candidate's scales.
    struct TStationScales
    {
        float Max = 0;
        float High = 0;
        float Low = 0;
    };

    TMultipleAction PersonAction(TPersonType person) const;
    bool ExcludedTestStation(const TStationScores& station) const;
    // Combines the examiners of a person into the combined entry; the number of examiners combined.
    int CombineExaminers(TStationScores& station, TStationScores& copy, TPersonType person, TMultipleAction action);
    void ScoreExaminer(TStationScores& station,
                       TStationScores& copy,
                       TReportCand& candidate,
                       TExaminerScores& examiner,
                       TPersonType person,
                       float scale);
    void ScoreSpecials(TStationScores& station, TStationScores& copy, TExaminerScores& examiner, TPersonType person);
    void ScoreItems(TStationScores& station,
                    TStationScores& copy,
                    TReportCand& candidate,
                    TExaminerScores& examiner,
                    TPersonType person,
                    float scale);
    void
    ExaminerTotals(const TStationScores& station, TExaminerScores& examiner, TPersonType person, float scale) const;
    // A grade scored on a response: collected into the candidate's grade lines, and the response's scale into
    // the station's grade lists of the person (once per response).
    void AddGrade(TStationScores& station,
                  TStationScores& copy,
                  TPersonType person,
                  const TResponseTemplate& templ,
                  int itemNo,
                  float score);
    // The station total of the persons the client scores, its scales, score and pass.
    TStationScales StationTotal(TStationScores& station, TStationScores& copy, std::size_t index) const;

    const std::vector<std::unique_ptr<TStationScores>>& FStations;
    TScoreTemplateIndex& FIndex;
    TFigureArena& FArena;
    const TScoreExamDef& FExam;
    const TScoringSettings& FSettings;
    // Read once per grade list; a cache, so that scoring stays const where it changes nothing else.
    mutable TGradeScales FGradeScales;
    // The attended examiners of the person being combined, kept so that combining does not allocate each time.
    std::vector<TExaminerScores*> FAttended;
};
