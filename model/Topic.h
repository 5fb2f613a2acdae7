#pragma once

#include <QString>

// One learning objective (or category) of an examination. Items refer to it by its number; reports
// accumulate their per-topic totals in Score, MaxScore and Count.
class TTopic final
{
public:
    void Assign(const TTopic& source);

    int fCount = 0;
    float fMaxScore = 0;
    QString fName;
    int fNumber = 0;
    float fScore = 0;
};
