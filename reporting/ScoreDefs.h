#pragma once

#include <array>

#include "model/ModelDefs.h"

// The value a report shows as a score. The members' order is stored with the scoring style.
enum TScoreAxis : int
{
    saRaw,
    saPercent,
    saCapped,
    saCappedPercent,
    saCount,
    saNone
};

// The axes whose scores are held within the station's range.
inline bool IsCappedAxis(TScoreAxis axis)
{
    return axis == saCapped || axis == saCappedPercent;
}

// The order of the candidates of a report: import order (reference), number, name, rank.
enum TCandSortType : int
{
    cstNone,
    cstNumber,
    cstName,
    cstRank
};

enum TSortOrder : int
{
    soAscending,
    soDescending
};

// One score per person type, indexed by TPersonType.
using TPersonScoreArray = std::array<float, PersonTypeCount>;

// The score engine counts a value as zero when its absolute value is at most this.
inline constexpr float ScoreZeroTolerance = 0.0001f;

// True for a value that counts as zero; false for NaN.
constexpr bool IsScoreZero(float value)
{
    return value >= -ScoreZeroTolerance && value <= ScoreZeroTolerance;
}

// A percentage scale that is not above 0 is 100.
constexpr float PercentScale(float weight)
{
    return weight > 0 ? weight : 100;
}

// The magnitude of a score, as std::fabs gives it, for the inline figures of the score objects.
constexpr float ScoreMagnitude(float value)
{
    return value < 0 ? -value : value;
}
