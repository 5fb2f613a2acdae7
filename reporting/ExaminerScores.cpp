#include "reporting/ExaminerScores.h"

float TExaminerScores::GetGradeSafe(int itemNo, int responseNo) const
{
    const TGrade* grade = fGrades.FindGrade(itemNo, responseNo);
    return grade != nullptr ? grade->fScore : fStationGrade;
}
