#pragma once

#include "foundation/PersistentList.h"
#include "reporting/ScorePoint.h"

// The points of one borderline regression; the list owns its points.
class TScorePointList final : public TPersistentList<TScorePoint>
{
public:
    // Replaces the content by copies of the source's points.
    void Assign(const TScorePointList& source);
    // Appends a point and returns it.
    TScorePoint& AddPoint(float score, float grade, int count);
};
