/*
 * Copies a grade line member by member; a member added to TGrade must be added here too, or copies
 * keep their old value.
 */
#include "reporting/Grade.h"

void TGrade::Assign(const TGrade& source)
{
    fAlpha = source.fAlpha;
    fBeta = source.fBeta;
    fGrade = source.fGrade;
    fScore = source.fScore;
    fPerson = source.fPerson;
    fItemNo = source.fItemNo;
    fResponseNo = source.fResponseNo;
    fScoreText = source.fScoreText;
    fGradeText = source.fGradeText;
    fDescription = source.fDescription;
    fScorePoints.Assign(source.fScorePoints);
}
