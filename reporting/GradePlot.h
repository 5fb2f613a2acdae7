#pragma once

// The geometry of the grades report's scatter plot of station score (vertical) against grade (horizontal): the
// whole-number ends of both axes, the tick step, the borderline rating and pass mark that stand as calculated,
// and the regression line clipped to the score axis. Missing values are NaN.

// The ends of the plot's axes: score low and high, grade low and high.
struct TGradeAxes
{
    float ScoreLow = 0;
    float ScoreHigh = 0;
    float GradeLow = 0;
    float GradeHigh = 0;
};

// A point of the plot in score and grade units.
struct TGradePoint
{
    float Grade = 0;
    float Score = 0;
};

// The axes taken out to whole numbers: a high end up and a low end down (with a hundredth of slack), a falling
// grade scale (high not above low) the other way round.
TGradeAxes RoundGradeAxes(const TGradeAxes& axes);
// The step between score ticks: 1, or 5 or 10 while a step would be under a quarter inch.
int ScoreTickStep(double inchesPerScore);

// The grade line's borderline rating that stands by default: missing, or exactly half the grade range.
bool IsDefaultRating(float rating, const TGradeAxes& axes);
// The rating as used: half the grade range for a default one.
float EffectiveRating(float rating, const TGradeAxes& axes);
// A pass mark that the regression gives: missing, zero, or exactly alpha + beta x the effective rating.
bool IsCalculatedPassMark(float passMark, float rating, float alpha, float beta, const TGradeAxes& axes);
// alpha + beta x the effective rating for a calculated pass mark, else the pass mark.
float PassMarkValue(float passMark, float rating, float alpha, float beta, const TGradeAxes& axes);
// The regression line at the grade (a default rating reads as half the grade range); with a slope the point is
// moved along the line onto the score axis's ends when it lies beyond them.
TGradePoint RegressionPoint(float grade, float alpha, float beta, const TGradeAxes& axes);
