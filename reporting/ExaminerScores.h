#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/GradeList.h"
#include "reporting/QuestionScores.h"
#include "reporting/ResponseScores.h"

// The scores of one person who marked a station for a candidate. Entry 0 of each person's list in a
// station is the combined result of all that person's examiners.
class TExaminerScores final
{
public:
    TExaminerScores() = default;
    TExaminerScores(const TExaminerScores&) = delete;
    TExaminerScores& operator=(const TExaminerScores&) = delete;

    // The score of the grade line of that item and response, or the station grade when there is none.
    float GetGradeSafe(int itemNo, int responseNo) const;

    // -1 for the combined entry.
    int fExaminerRef = 0;
    int fExaminerNo = 0;
    TPersonType fPersonType = ptCandidate;
    bool fAttended = false;
    float fScore = 0;
    // fScore minus the predicted mark, on the score axis's scale.
    float fDeviation = 0;
    QString fText;
    float fRawScore = 0;
    float fPercentScore = 0;
    float fFacility = 0;
    float fCappedFacility = 0;
    float fCappedScore = 0;
    float fCappedPercentScore = 0;
    float fMaxScore = 0;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    int fQuestionsPassed = 0;
    float fStationGrade = 0;
    QString fStationGradeText;
    bool fExaminerPassed = false;
    bool fStationPositive = false;
    bool fStationNegative = false;
    std::vector<TQuestionScores> fQuestionScores;
    std::vector<TResponseScores> fSpecialScores;
    TGradeList fGrades;
};
