/*
 * Checks half-to-even rounding of doubles: a tie goes to the even neighbour, and other values to
 * the nearest. Named table rows run through one parameterized test, which passes value and
 * decimals to RoundHalfEven. A separate test covers NaN, infinity, large magnitudes and the
 * variant returning a 64-bit integer.
 */
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "foundation/Rounding.h"

struct TRoundCase
{
    const char* Name;
    double Value;
    int Decimals;
    double Expected;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TRoundCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class RoundHalfEvenTest : public ::testing::TestWithParam<TRoundCase>
{
};

TEST_P(RoundHalfEvenTest, RoundsTiesToEven)
{
    const TRoundCase& c = GetParam();
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.Value, c.Decimals), c.Expected);
}

// 0.125 is exact in binary, so two decimals make a true tie, 12.5 hundredths, which goes to the
// even 12. Negative decimals round left of the point: 25.0 with -1 is 2.5 tens, giving 2 tens.
INSTANTIATE_TEST_SUITE_P(Rounding,
                         RoundHalfEvenTest,
                         ::testing::Values(TRoundCase {"HalfDown", 0.5, 0, 0.0},
                                           TRoundCase {"OneAndHalfUp", 1.5, 0, 2.0},
                                           TRoundCase {"TwoAndHalfDown", 2.5, 0, 2.0},
                                           TRoundCase {"NegativeTie", -2.5, 0, -2.0},
                                           TRoundCase {"NegativeOddTie", -3.5, 0, -4.0},
                                           TRoundCase {"NotATie", 2.51, 0, 3.0},
                                           TRoundCase {"ExactBinaryTie", 0.125, 2, 0.12},
                                           TRoundCase {"DecimalTieAboveInBinary", 2.675, 2, 2.68},
                                           TRoundCase {"DecimalTieBelowInBinary", 1.005, 2, 1.0},
                                           TRoundCase {"DecimalTieOdd", 0.35, 1, 0.4},
                                           TRoundCase {"Tens", 25.0, -1, 20.0},
                                           TRoundCase {"Plain", 3.14159, 3, 3.142}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rounding, SpecialValues)
{
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_TRUE(std::isinf(RoundHalfEven(std::numeric_limits<double>::infinity(), 2)));
    // An integer cannot hold NaN, so 0 stands for it. Values beyond the 64-bit range, such as
    // 1e300, stop at the limit on their side.
    EXPECT_EQ(RoundHalfEvenToInt(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEvenToInt(4.5), 4);
    EXPECT_EQ(RoundHalfEvenToInt(5.5), 6);
    EXPECT_EQ(RoundHalfEvenToInt(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundHalfEvenToInt(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_DOUBLE_EQ(RoundHalfEven(123456789.125, 2), 123456789.12);
}
