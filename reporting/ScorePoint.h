#pragma once

// One point of a borderline regression: a station score, the grade given with it, and how many
// candidates share that pair.
class TScorePoint final
{
public:
    void Assign(const TScorePoint& source);

    float Score = 0;
    float Grade = 0;
    int Count = 0;
};
