#pragma once

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/FigureArena.h"
#include "reporting/ScorePointList.h"

// One grade line of a station: the grade response it comes from, the grade scored, and the intercept
// and slope of the borderline regression of station score on grade with its points.
class TGrade final : public TArenaPlaced
{
public:
    TGrade() = default;
    TGrade(const TGrade&) = delete;
    TGrade& operator=(const TGrade&) = delete;

    // Copies every value; the score points are replaced by copies of the source's, never added to
    // those already held.
    void Assign(const TGrade& source);

    float fAlpha = 0;
    float fBeta = 0;
    QString fGrade;
    float fScore = 0;
    TPersonType fPerson = ptCandidate;
    // -1 for a special response.
    int fItemNo = 0;
    int fResponseNo = 0;
    QString fScoreText;
    QString fGradeText;
    // First line of the item's (or special response's) text, at most 50 characters.
    QString fDescription;
    TScorePointList fScorePoints;
};
