/*
 * Fills an examination shape with fixed seed and sizes; only the candidate count varies between
 * callers.
 */
#include "ScoreBenchShape.h"

TExamShape ScoreBenchShape(int candidates)
{
    TExamShape shape;
    shape.Seed = 27;
    shape.Candidates = candidates;
    shape.Stations = 20;
    shape.Items = 30;
    shape.Responses = 4;
    shape.Examiners = 2;
    shape.AbsentEvery = 0;
    shape.RolePlayers = false;
    shape.Specials = false;
    return shape;
}
