#include <gtest/gtest.h>

#include <QList>

#include "foundation/ProgressPace.h"
#include "tests/support/PaceClock.h"

using TestSupport::TPaceClock;

namespace
{
    // A row of a loop: the time it reports at and its figure.
    struct TReport
    {
        qint64 At = 0;
        qint64 Figure = 0;
    };

    struct TPaceCase
    {
        const char* Name;
        QList<TReport> Reports;
        // The figures shown while the loop ran, then after its Finish.
        QList<qint64> Shown;
        QList<qint64> Finished;
    };

    class ProgressPaceTest : public testing::TestWithParam<TPaceCase>
    {
    };

    TEST_P(ProgressPaceTest, ShowsAtMostOneFigurePerIntervalAndTheLastAtTheEnd)
    {
        const TPaceCase& row = GetParam();
        TPaceClock clock;
        QList<qint64> shown;
        TProgressPace pace([&shown](qint64 figure) { shown << figure; });
        qint64 now = 0;
        for (const TReport& report : row.Reports) {
            clock.Advance(report.At - now);
            now = report.At;
            pace.Report(report.Figure);
        }
        EXPECT_EQ(shown, row.Shown);
        pace.Finish();
        EXPECT_EQ(shown, row.Finished);
        // Finishing twice shows nothing more.
        pace.Finish();
        EXPECT_EQ(shown, row.Finished);
    }

    INSTANTIATE_TEST_SUITE_P(
        Rows,
        ProgressPaceTest,
        testing::Values(
            TPaceCase {"FastRowsWaitForTheInterval",
                       {{0, 1}, {10, 2}, {49, 3}, {50, 4}, {60, 5}, {99, 6}},
                       {1, 4},
                       {1, 4, 6}},
            TPaceCase {"SlowRowsShowEach", {{0, 1}, {50, 2}, {170, 3}}, {1, 2, 3}, {1, 2, 3}},
            // The interval counts from the figure last shown, not from the one held back.
            TPaceCase {"TheIntervalRunsFromTheLastShown", {{0, 1}, {40, 2}, {60, 3}, {100, 4}}, {1, 3}, {1, 3, 4}},
            TPaceCase {"NothingReported", {}, {}, {}}),
        [](const testing::TestParamInfo<TPaceCase>& info) { return std::string(info.param.Name); });

    // A window that shows its figures itself asks whether one is due; a new phase shows its first figure at once.
    TEST(ProgressPaceGate, DueWaitingAndRestart)
    {
        TPaceClock clock;
        TProgressPace pace;
        EXPECT_TRUE(pace.Due());
        EXPECT_FALSE(pace.Waiting());
        clock.Advance(20);
        EXPECT_FALSE(pace.Due());
        EXPECT_TRUE(pace.Waiting());
        pace.Restart();
        EXPECT_TRUE(pace.Due());
        EXPECT_FALSE(pace.Waiting());
        clock.Advance(TProgressPace::Interval);
        EXPECT_TRUE(pace.Due());
    }
} // namespace
