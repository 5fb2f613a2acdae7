/*
 * These tests check how numbers become text and back, in a fixed format with a decimal point and
 * in the user's format. The user's format is Qt's default locale, which is state shared by the
 * whole process, so tests that depend on it set it through a guard object that restores the
 * previous one on leaving the scope. German and British locales are used because their decimal
 * separators differ.
 */
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/NumberFormat.h"

namespace
{
    // Sets the user's number format for one test and puts the previous one back.
    class TUserLocale final
    {
    public:
        // The saved locale is constructed before this body runs, and a default-constructed QLocale
        // takes the current default. It therefore holds the previous locale by the time the new
        // one is set.
        explicit TUserLocale(const QLocale& locale)
        {
            QLocale::setDefault(locale);
        }

        ~TUserLocale()
        {
            QLocale::setDefault(FSaved);
        }

    private:
        QLocale FSaved;
    };

    const QLocale German(QLocale::German, QLocale::Germany);
    const QLocale British(QLocale::English, QLocale::UnitedKingdom);
} // namespace

struct TFloatTextCase
{
    const char* Name;
    double Value;
    int Decimals;
    bool KeepZeros;
    const char* Fixed;
    // The text expected under the German locale, hence with a comma.
    const char* User;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TFloatTextCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class FormatFloatTextTest : public ::testing::TestWithParam<TFloatTextCase>
{
};

TEST_P(FormatFloatTextTest, FixedAndUserFormats)
{
    const TFloatTextCase& c = GetParam();
    // The locale is German for both calls, so the fixed format must also prove that it ignores the
    // user's separator.
    TUserLocale user(German);
    EXPECT_EQ(FormatFloatText(c.Value, c.Decimals, QStringLiteral("n/a"), c.KeepZeros, true),
              QString::fromUtf8(c.Fixed));
    EXPECT_EQ(FormatFloatText(c.Value, c.Decimals, QStringLiteral("n/a"), c.KeepZeros, false),
              QString::fromUtf8(c.User));
}

// 0.125 is exact in binary, so it is a true tie and goes to the even digit, 0.12. Stripping zeros
// stops at the separator: 2.000 becomes 2, but 10 keeps its zero. -0.001 rounds to zero and loses
// its sign.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat,
    FormatFloatTextTest,
    ::testing::Values(TFloatTextCase {"TrailingZeroStripped", 2.5, 3, false, "2.5", "2,5"},
                      TFloatTextCase {"WholeNumberLosesSeparator", 2.0, 3, false, "2", "2"},
                      TFloatTextCase {"NoDecimalsKeepsTens", 10.0, 0, false, "10", "10"},
                      TFloatTextCase {"KeepZeros", 2.5, 3, true, "2.500", "2,500"},
                      TFloatTextCase {"NoGrouping", 1234567.25, 2, false, "1234567.25", "1234567,25"},
                      TFloatTextCase {"RoundsHalfToEven", 0.125, 2, false, "0.12", "0,12"},
                      TFloatTextCase {"NegativeZeroIsZero", -0.001, 2, false, "0", "0"},
                      TFloatTextCase {"Negative", -1.75, 1, false, "-1.8", "-1,8"},
                      TFloatTextCase {"NaN", std::numeric_limits<double>::quiet_NaN(), 2, false, "n/a", "n/a"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(NumberFormat, SignificantDigitsAreLimited)
{
    // Nine digits before the point leave room for only nine of the 15 decimals asked for.
    const QString text = FormatFloatText(123456789.0, 15, QString(), true, true);
    EXPECT_EQ(text, QStringLiteral("123456789.000000000")); // 18 significant digits
}

TEST(NumberFormat, FormatFloatOrZero)
{
    TUserLocale user(British);
    EXPECT_EQ(FormatFloatOrZero(std::nan(""), 2), QStringLiteral("0"));
    EXPECT_EQ(FormatFloatOrZero(3.10, 2), QStringLiteral("3.1"));
}

TEST(NumberFormat, ConvertDecimalSeparator)
{
    {
        // The inner block restores the locale before the British one is set below.
        TUserLocale user(German);
        // True turns the point into the user's separator, false goes the other way. Only the first
        // separator is replaced, so "1,5,7" becomes "1.5,7".
        EXPECT_EQ(ConvertDecimalSeparator(QStringLiteral("1.5"), true), QStringLiteral("1,5"));
        EXPECT_EQ(ConvertDecimalSeparator(QStringLiteral("1,5,7"), false), QStringLiteral("1.5,7"));
        QStringList lines = {QStringLiteral("1.5"), QStringLiteral("2.25.3"), QStringLiteral("4")};
        ConvertDecimalSeparators(lines, true);
        EXPECT_EQ(lines, QStringList({QStringLiteral("1,5"), QStringLiteral("2,25.3"), QStringLiteral("4")}));
    }
    TUserLocale user(British);
    // The British separator is already a point, so neither direction changes anything, and the
    // comma in "1,5" is left alone.
    EXPECT_EQ(ConvertDecimalSeparator(QStringLiteral("1.5"), true), QStringLiteral("1.5"));
    EXPECT_EQ(ConvertDecimalSeparator(QStringLiteral("1,5"), false), QStringLiteral("1,5"));
}

TEST(NumberFormat, SameFloat)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The == operator calls NaN unequal even to itself, so two missing values need a case of their
    // own; a single NaN on either side still differs.
    EXPECT_TRUE(SameFloat(nan, nan));
    EXPECT_FALSE(SameFloat(nan, 0.0f));
    EXPECT_FALSE(SameFloat(0.0f, nan));
    EXPECT_TRUE(SameFloat(1.5f, 1.5f));
    EXPECT_FALSE(SameFloat(1.5f, 1.25f));
}

// The edges of a float: its largest value is taken, a number past it is refused, not rounded to infinity.
TEST(NumberFormat, UserFloatNumberKeepsToAFloatsRange)
{
    TUserLocale user(British);
    EXPECT_EQ(UserFloatNumber(QStringLiteral("3.4028234e38")), 3.4028234e38f);
    EXPECT_EQ(UserFloatNumber(QStringLiteral("-3.4028234e38")), -3.4028234e38f);
    // This fits a double but exceeds the largest float, about 3.4028235e38.
    EXPECT_EQ(UserFloatNumber(QStringLiteral("3.41e38")), std::nullopt);
    EXPECT_EQ(UserFloatNumber(QStringLiteral("1e308")), std::nullopt);
    EXPECT_EQ(UserFloatNumber(QStringLiteral("NaN")), std::nullopt);
    EXPECT_EQ(UserFloatNumber(QStringLiteral("-1e-50")), 0.0f);
    // -0.0f equals 0.0f, so the comparison above would accept a negative zero; only the sign bit
    // shows that the underflowed number lost its minus.
    EXPECT_FALSE(std::signbit(*UserFloatNumber(QStringLiteral("-1e-50"))));
    EXPECT_EQ(UserFloatNumber(QStringLiteral(" ")), std::nullopt);
}
