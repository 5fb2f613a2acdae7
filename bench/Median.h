#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The median of the times (the mean of the middle two of an even count); NaN for none.
inline double MedianOf(std::vector<double> values)
{
    if (values.empty()) {
        return std::nan("");
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
