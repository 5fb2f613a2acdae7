#include "reporting/ScorePointList.h"

TScorePoint& TScorePointList::Add(float score, float grade, int count)
{
    TScorePoint& point = Add();
    point.Score = score;
    point.Grade = grade;
    point.Count = count;
    return point;
}
