/*
 * Places a value within a comparison group: CountPercentile counts the group, Percentile turns the
 * counts into a number and PercentileBand into a feedback band.
 */
#include "reporting/PercentileBands.h"

#include <cmath>

#include "foundation/Rounding.h"

TPercentileCounts CountPercentile(float value, const std::vector<float>& group)
{
    TPercentileCounts counts;
    for (const float other : group) {
        if (other < value) {
            ++counts.Below;
        } else if (other > value) {
            ++counts.Above;
        } else {
            ++counts.Equal;
        }
    }
    return counts;
}

std::optional<int> Percentile(const TPercentileCounts& counts, int groupSize)
{
    // An empty comparison group places nobody, rather than dividing by zero.
    if (groupSize <= 0) {
        return std::nullopt;
    }
    // Equals count half: 3 below and 2 equal in a group of 8 give (3 + 1) * 100 / 8 = 50.
    return static_cast<int>(RoundHalfEvenToInt((counts.Below + counts.Equal * 0.5) * 100 / groupSize));
}

std::optional<TFeedbackBand> PercentileBand(std::optional<int> percentile)
{
    if (!percentile || *percentile < 0 || *percentile > 100) {
        return std::nullopt;
    }
    // Upper limits are inclusive: 5 is fbBottom, 6 and 25 fbLower, 75 fbMiddle, 76 fbUpper.
    if (*percentile <= 5) {
        return fbBottom;
    }
    if (*percentile <= 25) {
        return fbLower;
    }
    if (*percentile <= 75) {
        return fbMiddle;
    }
    return fbUpper;
}

QString PercentileCountsText(const TPercentileCounts& counts)
{
    return QString::asprintf("%d/%d/%d", counts.Below, counts.Equal, counts.Above);
}
