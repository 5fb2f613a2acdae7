/*
 * Checks what TCrashReport leaves behind when a program fails. The cases that end a process run
 * the CRASH_PROBE program as a child with a mode and a report path, then compare how it ended with
 * the text in the file. The cases that merely describe or report an exception call TCrashReport in
 * the test process itself. Because a report file can hold several reports, the tests count its
 * date lines to tell one report from two.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/crashreport/CrashReport.h"
#include "tests/support/EventWait.h"

namespace
{
    // Declared here so that a report has to show the name of a class from outside the standard
    // library. It lives in an unnamed namespace, so the test looks for the name as a part of the
    // text, and a namespace prefix does no harm.
    class ESheetsUnreadable : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Every report has one date line.
    const QString ReportStart = QStringLiteral("date/time          :");

    // An empty Report can mean that the file was missing, could not be opened or had no content.
    struct TProbeRun
    {
        QProcess::ExitStatus Status = QProcess::NormalExit;
        int ExitCode = 0;
        QString Report;
    };

    // Runs the probe to its end and collects how it ended and what it wrote. The wait is checked
    // with EXPECT because ASSERT needs a function without a return value, so after a time-out the
    // function still goes on and returns what it finds.
    TProbeRun RunProbe(const QString& mode, const QString& reportFile)
    {
        QProcess probe;
        probe.start(QStringLiteral(CRASH_PROBE), {mode, reportFile});
        EXPECT_TRUE(probe.waitForFinished(TestSupport::EventWaitMs)) << mode.toStdString();
        QFile file(reportFile);
        // The values go in by position, so they must keep the order of the fields: Status,
        // ExitCode, Report.
        TProbeRun run {probe.exitStatus(), probe.exitCode(), QString()};
        if (file.open(QIODevice::ReadOnly)) {
            run.Report = QString::fromUtf8(file.readAll());
        }
        return run;
    }

    struct TSignalCase
    {
        const char* Mode;
        const char* SignalText;
        const char* Frame; // a function the stack must name, or empty
    };

    class TCrashBySignal : public testing::TestWithParam<TSignalCase>
    {
    };
} // namespace

TEST_P(TCrashBySignal, ReportNamesTheSignalAndTheStackAndTheProgramStillEndsOnIt)
{
    const TSignalCase& row = GetParam();
    QTemporaryDir dir;
    // Nothing here makes the docs folder, so the text can be found only if the crashing program's
    // side creates it.
    const QString reportFile = dir.filePath(QStringLiteral("docs/bugreport.txt"));
    const TProbeRun run = RunProbe(QString::fromLatin1(row.Mode), reportFile);
    // Qt gives CrashExit when a signal ended the child. A handler that wrote the report and then
    // called exit would give NormalExit and fail here.
    EXPECT_EQ(run.Status, QProcess::CrashExit);
    EXPECT_TRUE(run.Report.contains(QStringLiteral("The program ended on a fatal signal.")));
    EXPECT_TRUE(run.Report.contains(QString::fromLatin1(row.SignalText))) << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QStringLiteral("CrashProbe"))) << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QString::fromLatin1(row.Frame))) << run.Report.toStdString();
    EXPECT_EQ(run.Report.count(ReportStart), 1);
}

// The mode also becomes the test's name, so a new row needs a mode that is unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Signals,
                         TCrashBySignal,
                         testing::Values(TSignalCase {"segv", "SIGSEGV", "ProbeInvalidAccess"},
                                         TSignalCase {"fpe", "SIGFPE", "main"},
                                         TSignalCase {"abort", "SIGABRT", "main"}),
                         [](const auto& info) { return std::string(info.param.Mode); });

TEST(CrashReport, UncaughtExceptionIsReportedOnceWithItsClassAndMessage)
{
    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("bugreport.txt"));
    const TProbeRun run = RunProbe(QStringLiteral("throw"), reportFile);
    // An exception that nobody catches leads to std::terminate, which ends in abort, so this
    // counts as a crash as well.
    EXPECT_EQ(run.Status, QProcess::CrashExit);
    EXPECT_TRUE(run.Report.contains(QStringLiteral("An exception was not handled; the program ends.")));
    EXPECT_TRUE(run.Report.contains(QStringLiteral("std::runtime_error: boom from the probe")));
    // The abort after the report must not add a signal report of its own.
    EXPECT_EQ(run.Report.count(ReportStart), 1) << run.Report.toStdString();
}

TEST(CrashReport, LaterReportsAreAppendedToTheEarlierOnes)
{
    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("bugreport.txt"));
    // The result is dropped because the file is what matters: the next run writes to the same path
    // and returns the text of both.
    RunProbe(QStringLiteral("throw"), reportFile);
    const TProbeRun run = RunProbe(QStringLiteral("segv"), reportFile);
    EXPECT_EQ(run.Report.count(ReportStart), 2);
    // The exception stands before the signal, so the second process added to the end of the file.
    EXPECT_LT(run.Report.indexOf(QStringLiteral("boom from the probe")), run.Report.indexOf(QStringLiteral("SIGSEGV")));
}

TEST(CrashReport, ReportExceptionWritesTheContextAndReturnsTheFile)
{
    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("bugreport.txt"));
    // Install is a static call and sets the path for the whole process, so a test that reports
    // in-process installs its own path first.
    TCrashReport::Install(reportFile);
    const QString written =
        TCrashReport::ReportException(std::make_exception_ptr(ESheetsUnreadable("The sheets could not be read.")),
                                      QStringLiteral("The start-up could not go on."));
    EXPECT_EQ(written, reportFile);
    QFile file(reportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.contains(QStringLiteral("The start-up could not go on.")));
    EXPECT_TRUE(report.contains(QStringLiteral("ESheetsUnreadable: The sheets could not be read.")));
    EXPECT_TRUE(report.contains(QStringLiteral("stack:")));
}

TEST(CrashReport, AnUnwritableFileGivesNoFileName)
{
    QTemporaryDir dir;
    // Opening for writing is what creates the file. A file in the folder's place blocks the report
    // even for a root user, whom permission bits would not stop.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that is a file cannot hold the report.
    TCrashReport::Install(dir.filePath(QStringLiteral("file/bugreport.txt")));
    EXPECT_TRUE(
        TCrashReport::ReportException(std::make_exception_ptr(std::logic_error("x")), QStringLiteral("c")).isEmpty());
}

TEST(CrashReport, DescribesExceptionsOfAnyKind)
{
    EXPECT_EQ(TCrashReport::DescribeException(std::make_exception_ptr(std::out_of_range("index 7"))),
              QStringLiteral("std::out_of_range: index 7"));
    // An int has no message, so the type name stands alone, without the colon that joins class and
    // message above.
    EXPECT_EQ(TCrashReport::DescribeException(std::make_exception_ptr(42)), QStringLiteral("int"));
    EXPECT_EQ(TCrashReport::DescribeException(nullptr), QStringLiteral("no exception"));
}
