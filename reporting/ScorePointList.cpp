/*
 * Copies whole point lists and appends single points.
 */
#include "reporting/ScorePointList.h"

void TScorePointList::Assign(const TScorePointList& source)
{
    // Without this, assigning a list to itself would clear the points before copying them.
    if (&source == this) {
        return;
    }
    Clear();
    TPersistentList<TScorePoint>::Assign(source);
}

TScorePoint& TScorePointList::AddPoint(float score, float grade, int count)
{
    auto point = std::make_unique<TScorePoint>();
    point->Score = score;
    point->Grade = grade;
    point->Count = count;
    return *Items(Add(std::move(point)));
}
