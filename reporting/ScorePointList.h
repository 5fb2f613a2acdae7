#pragma once

#include "model/OwnedList.h"
#include "reporting/ScorePoint.h"

// The points of one borderline regression; the list owns its points.
class TScorePointList final : public TOwnedList<TScorePoint>
{
public:
    using TOwnedList<TScorePoint>::Add;
    TScorePoint& Add(float score, float grade, int count);
};
