#pragma once

#include "model/ui/fraScoreScale.h"

class TTwFloatEdit;

// The station grade (global rating) scale with its print options, and the borderline rating: the grade that
// stands for a borderline candidate. An empty rating box reads as NaN (not set).
class TfraStationGrades final : public TfraScoreScale
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraStationGrades)

public:
    explicit TfraStationGrades(QWidget* parent = nullptr);

    float BorderlineRating() const;
    void SetBorderlineRating(float value);

private:
    TTwFloatEdit* FBorderlineRating;
};
