/*
 * Works out the numbers behind the grades plot without drawing anything. The axes are rounded
 * first, and the rating, pass mark and regression functions then take those same axes, because a
 * default rating depends on the grade range.
 */
#include "reporting/GradePlot.h"

#include <cmath>

#include "reporting/ScoreDefs.h"

namespace
{
    // Toward zero.
    float Cut(float value)
    {
        return std::trunc(value);
    }

    float RoundUp(float value)
    {
        // For values from 0 up, an excess below a hundredth is dropped: 4.005 stays 4, while 4.02
        // becomes 5.
        return value >= 0 ? Cut(value + 0.99f) : Cut(value - 0.01f) - 1;
    }

    float RoundDown(float value)
    {
        return value >= 0 ? Cut(value + 0.01f) : Cut(value - 0.99f);
    }

    float HalfRange(const TGradeAxes& axes)
    {
        return (axes.GradeHigh - axes.GradeLow) / 2;
    }
} // namespace

TGradeAxes RoundGradeAxes(const TGradeAxes& axes)
{
    TGradeAxes rounded;
    rounded.ScoreHigh = RoundUp(axes.ScoreHigh);
    rounded.ScoreLow = RoundDown(axes.ScoreLow);
    if (axes.GradeHigh > axes.GradeLow) {
        rounded.GradeHigh = RoundUp(axes.GradeHigh);
        rounded.GradeLow = RoundDown(axes.GradeLow);
    } else {
        // On a falling scale the high end is the smaller number, so it goes down and the low end
        // up: 4.5 to 1.5 becomes 5 to 1.
        rounded.GradeHigh = axes.GradeHigh >= 0 ? Cut(axes.GradeHigh + 0.01f) : Cut(axes.GradeHigh - 0.99f);
        rounded.GradeLow = axes.GradeLow >= 0 ? Cut(axes.GradeLow + 0.99f) : Cut(axes.GradeLow - 0.01f) + 1;
    }
    return rounded;
}

int ScoreTickStep(double inchesPerScore)
{
    int step = 1;
    if (inchesPerScore < 0.25) {
        step = 5;
    }
    // At 0.2 inch per score a step of 5 takes a full inch and stays; at 0.04 it takes only 0.2, so
    // 10 is used. No larger step follows.
    if (inchesPerScore * step < 0.25) {
        step = 10;
    }
    return step;
}

bool IsDefaultRating(float rating, const TGradeAxes& axes)
{
    // NaN equals nothing, itself included, so it needs its own test.
    return std::isnan(rating) || rating == HalfRange(axes);
}

float EffectiveRating(float rating, const TGradeAxes& axes)
{
    return IsDefaultRating(rating, axes) ? HalfRange(axes) : rating;
}

bool IsCalculatedPassMark(float passMark, float rating, float alpha, float beta, const TGradeAxes& axes)
{
    return std::isnan(passMark) || IsScoreZero(passMark) || passMark == alpha + beta * EffectiveRating(rating, axes);
}

float PassMarkValue(float passMark, float rating, float alpha, float beta, const TGradeAxes& axes)
{
    return IsCalculatedPassMark(passMark, rating, alpha, beta, axes) ? alpha + beta * EffectiveRating(rating, axes)
                                                                     : passMark;
}

TGradePoint RegressionPoint(float grade, float alpha, float beta, const TGradeAxes& axes)
{
    TGradePoint point {grade, alpha + beta * EffectiveRating(grade, axes)};
    // A level line cannot be solved for the grade, so its point stays where it is. Otherwise, with
    // alpha 2, beta 5 and a top score of 20, grade 4 gives 22 and the point moves back to grade
    // 3.6.
    if (!IsScoreZero(beta)) {
        if (point.Score < axes.ScoreLow) {
            point.Score = axes.ScoreLow;
            point.Grade = (point.Score - alpha) / beta;
        } else if (point.Score > axes.ScoreHigh) {
            point.Score = axes.ScoreHigh;
            point.Grade = (point.Score - alpha) / beta;
        }
    }
    return point;
}
