#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "reporting/FeedbackBands.h"

// Where a value stands in a comparison group: how many of the group's values lie below, equal (a missing value on
// either side counts as equal) and above.
struct TPercentileCounts
{
    int Below = 0;
    int Equal = 0;
    int Above = 0;
};

TPercentileCounts CountPercentile(float value, const std::vector<float>& group);
// (below + half the equal) as a whole percentage of the group's size, halves to even; none for an empty group.
std::optional<int> Percentile(const TPercentileCounts& counts, int groupSize);
// The band of a percentage: 0 to 5 bottom, 6 to 25 lower, 26 to 75 middle, 76 to 100 upper; none otherwise.
std::optional<TFeedbackBand> PercentileBand(std::optional<int> percentile);
// The counts as the performance text shows them: below/equal/above.
QString PercentileCountsText(const TPercentileCounts& counts);
