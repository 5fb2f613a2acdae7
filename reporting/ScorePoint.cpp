/*
 * Copies a regression point's score, grade and count into another.
 */
#include "reporting/ScorePoint.h"

void TScorePoint::Assign(const TScorePoint& source)
{
    Score = source.Score;
    Grade = source.Grade;
    Count = source.Count;
}
