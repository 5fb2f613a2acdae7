/*
 * Tests the freeze watchdog in two ways. The fixture gives it a clock and a freeze handler of the
 * test's own, so a test moves time by hand, calls Check itself and gets exact results at once. The
 * last two tests run the probe program as a child process instead and judge it by its exit code
 * and its report file.
 */
#include <chrono>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/crashreport/FreezeWatchdog.h"
#include "tests/support/EventWait.h"

using namespace std::chrono_literals;

namespace
{
    // A watchdog on a clock the test moves; its thread is never started.
    class TWatchdogOnClock : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The lambda reads FNow through this, so a later change of the member is seen at the
            // next Check. Time must count from what this clock shows when it is set: the first
            // test moves it by 11 s and expects a freeze of 11 s.
            FWatchdog.SetClock([this] { return FNow; });
            FWatchdog.SetFreezeHandler([this](std::chrono::milliseconds frozenFor) { FReports.push_back(frozenFor); });
        }

        std::chrono::steady_clock::time_point FNow {std::chrono::seconds(1000)};
        TFreezeWatchdog FWatchdog {10s};
        std::vector<std::chrono::milliseconds> FReports;
    };
} // namespace

TEST_F(TWatchdogOnClock, AFreezeIsReportedOnceUntilTheGuiThreadBeatsAgain)
{
    FNow += 10s;
    EXPECT_FALSE(FWatchdog.Check()) << "exactly the time-out is no freeze yet";
    FNow += 1s;
    EXPECT_TRUE(FWatchdog.Check());
    // By now 41 s have passed since the start, but this freeze has been reported, and a new report
    // needs a Beat first.
    FNow += 30s;
    EXPECT_FALSE(FWatchdog.Check());
    ASSERT_EQ(FReports.size(), 1u);
    EXPECT_EQ(FReports.front(), 11s);

    FWatchdog.Beat();
    FNow += 12s;
    EXPECT_TRUE(FWatchdog.Check());
    // The count is a running total: one freeze before the Beat and one after it, when 12 s exceed
    // the 10 s allowed.
    EXPECT_EQ(FWatchdog.FreezeCount(), 2);
}

TEST_F(TWatchdogOnClock, NothingIsReportedWhilePausedNorForTheTimeSpentPaused)
{
    // Pauses nest, so two calls need two Resume calls. The last Resume starts the time afresh: the
    // ten minutes before it do not count, 9 s after it are too few, and 9 + 2 = 11 s are a freeze.
    FWatchdog.Pause();
    FWatchdog.Pause();
    FNow += 5min;
    EXPECT_FALSE(FWatchdog.Check());
    FWatchdog.Resume();
    FNow += 5min;
    EXPECT_FALSE(FWatchdog.Check()) << "one pause is still in force";
    FWatchdog.Resume();
    EXPECT_FALSE(FWatchdog.IsPaused());
    FNow += 9s;
    EXPECT_FALSE(FWatchdog.Check());
    FNow += 2s;
    EXPECT_TRUE(FWatchdog.Check());
}

TEST_F(TWatchdogOnClock, APauseScopeActsOnlyOnTheRunningWatchdog)
{
    {
        // The scope object is given no watchdog and has to find the running one itself. Its end
        // resumes the watchdog, which is why each stands in a block of its own.
        const TFreezeWatchdogPause pause;
        EXPECT_FALSE(FWatchdog.IsPaused()) << "this watchdog was never started";
    }
    FWatchdog.Start();
    {
        const TFreezeWatchdogPause pause;
        EXPECT_TRUE(FWatchdog.IsPaused());
    }
    EXPECT_FALSE(FWatchdog.IsPaused());
    FWatchdog.Stop();
    EXPECT_EQ(TFreezeWatchdog::Instance(), nullptr);
}

TEST(FreezeWatchdog, ABlockedGuiThreadIsReportedWithItsStack)
{
    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("bugreport.txt"));
    QProcess probe;
    probe.start(QStringLiteral(CRASH_PROBE), {QStringLiteral("freeze"), reportFile});
    ASSERT_TRUE(probe.waitForFinished(TestSupport::EventWaitMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    // The probe's exit code carries the number of freezes, so the paused run below must give 0.
    EXPECT_EQ(probe.exitCode(), 1) << "one freeze, reported once";
    QFile file(reportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.contains(QStringLiteral("The program did not respond for"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("ProbeBlockGuiThread"))) << report.toStdString();
}

TEST(FreezeWatchdog, APausedWatchdogReportsNothing)
{
    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("bugreport.txt"));
    QProcess probe;
    probe.start(QStringLiteral(CRASH_PROBE), {QStringLiteral("freeze-paused"), reportFile});
    ASSERT_TRUE(probe.waitForFinished(TestSupport::EventWaitMs));
    EXPECT_EQ(probe.exitCode(), 0);
    // Without a freeze the file is not even created.
    EXPECT_FALSE(QFile::exists(reportFile));
}
