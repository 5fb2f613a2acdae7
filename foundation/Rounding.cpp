#include "foundation/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
    // A scaled value this close to a half is taken as a tie: the decimal the caller wrote was a tie, and only
    // the binary representation moved it slightly.
    bool IsTie(double scaled, double floorPart)
    {
        const double tolerance = 8 * DBL_EPSILON * std::max(1.0, std::fabs(scaled));
        return std::fabs((scaled - floorPart) - 0.5) <= tolerance;
    }

    double RoundScaled(double scaled)
    {
        const double floorPart = std::floor(scaled);
        if (IsTie(scaled, floorPart)) {
            return std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
        }
        return std::round(scaled);
    }
} // namespace

double RoundHalfEven(double value)
{
    if (!std::isfinite(value)) {
        return value;
    }
    return RoundScaled(value);
}

double RoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return value;
    }
    if (decimals > 15) {
        decimals = 15;
    }
    if (decimals < -15) {
        decimals = -15;
    }
    const double factor = std::pow(10.0, std::abs(decimals));
    if (decimals >= 0) {
        const double scaled = value * factor;
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e17) {
            return value; // already more precise than a double holds
        }
        return RoundScaled(scaled) / factor;
    }
    return RoundScaled(value / factor) * factor;
}

std::int64_t RoundHalfEvenToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value);
    constexpr double limit = 9.2233720368547748e18; // 2^63
    if (rounded >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}
