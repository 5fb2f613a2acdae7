#pragma once

#include <cstdint>

// The program's one rounding rule: half to even ("banker's rounding"), wherever a number is rounded for
// storage, printing or comparison. Ties are judged on the decimal value the caller sees, so 0.125 and 2.675
// (not exactly representable in binary) round as their decimal texts suggest: 0.12 and 2.68.

// Rounds to a whole number, ties to the even neighbour. NaN and infinities come back unchanged.
double RoundHalfEven(double value);

// Rounds to the given number of decimals (0 to 15; negative rounds to tens, hundreds...), ties to even.
double RoundHalfEven(double value, int decimals);

// Rounds to the nearest integer, ties to even; NaN gives 0 and out-of-range values are clamped.
std::int64_t RoundHalfEvenToInt(double value);
