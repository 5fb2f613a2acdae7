/*
 * Checks DateText and DateTimeText against a table of locales. A row carries a locale and the two
 * texts expected for it, and the one parameterized test formats the same fixed date for whichever
 * row it receives, so covering another locale takes only a new row.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/DateText.h"

struct TDateTextCase
{
    const char* Name;
    QLocale Locale;
    const char* Date;
    const char* DateTime;

    friend void PrintTo(const TDateTextCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class DateTextTest : public ::testing::TestWithParam<TDateTextCase>
{
};

// Every date in the locale's order with a four-digit year; ISO 8601 where the locale has no format of its own.
TEST_P(DateTextTest, OneFormatPerLocale)
{
    const TDateTextCase& c = GetParam();
    // Day 16 cannot be a month, so a swapped day and month would show in the text.
    const QDate date(2026, 12, 16);
    EXPECT_EQ(DateText(date, c.Locale), QString::fromLatin1(c.Date));
    // 14:05 tells a 24-hour clock from a 12-hour one, which gives 2:05 PM.
    EXPECT_EQ(DateTimeText(QDateTime(date, QTime(14, 5)), c.Locale), QString::fromLatin1(c.DateTime));
    EXPECT_EQ(DateTimeText(QDateTime(date, QTime(0, 0)), c.Locale), QString::fromLatin1(c.Date))
        << "midnight is a date alone";
    EXPECT_TRUE(DateText(QDate(), c.Locale).isEmpty());
    EXPECT_TRUE(DateTimeText(QDateTime(), c.Locale).isEmpty());
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Locales,
    DateTextTest,
    ::testing::Values(
        TDateTextCase {"C", QLocale::c(), "2026-12-16", "2026-12-16 14:05"},
        TDateTextCase {"British", QLocale(QLocale::English, QLocale::UnitedKingdom), "16/12/2026", "16/12/2026 14:05"},
        TDateTextCase {"American",
                       QLocale(QLocale::English, QLocale::UnitedStates),
                       "12/16/2026",
                       "12/16/2026 2:05 PM"},
        TDateTextCase {"German", QLocale(QLocale::German, QLocale::Germany), "16.12.2026", "16.12.2026 14:05"}),
    [](const ::testing::TestParamInfo<TDateTextCase>& info) { return std::string(info.param.Name); });
