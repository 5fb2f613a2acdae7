#include <optional>

#include <gtest/gtest.h>

#include <QFile>

#include "platform/base/TwError.h"
#include "platform/sql/SqlExec.h"
#include "foundation/Clock.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScoresExport.h"
#include "reporting/StationScoresReport.h"
#include "tests/reporting/StationScoresExam.h"
#include "tests/support/ReadCut.h"

// The station scores report and export over an examination whose score run is cut short part-way: on PostgreSQL
// its statement cancelled or its session ended from another session, on SQLite a damaged page of the marks met
// part-way. Each ends with an error; no report is shown and no export file is left behind; the program's connection
// can be made again, after which the same command gives the whole result.
namespace
{
    enum TCommand
    {
        ccReport,
        ccExport
    };

    class ReadCutShort : public TStationScoresExamTest
    {
    protected:
        // Marks of people the examination does not list, which the calculation passes over, after the listed ones:
        // more rows than the connection's buffers hold, so that the server is still sending when the run is cut.
        static constexpr int BulkRows = 100000;

        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                   "itemnumber, responseno, score, responses, scanned) "
                                   "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                                   "SELECT ?, 1000 + n / 10, 1, 1, 11, n % 10 + 1, 1, 1, 'A', 1 FROM s"),
                    {Kind() == TSqlDialectKind::skPostgreSQL ? BulkRows : BulkRows / 5, ExamNo});
            Option(TSortOrderOptions::Section(), FGlobals->ExamSettings().CandLabel + QStringLiteral(" Number"), true);
            for (const QString& key :
                 {QStringLiteral("Candidate Number"), QStringLiteral("Station Scores"), QStringLiteral("Exam Score")}) {
                Option(TStationScoresExport::Section(), key, true);
            }
            FPrompt.emplace();
            FScope.emplace(*FPrompt);
            // The results made before and after a cut are compared whole, the footer's time too: a minute that turns
            // between them is no difference of theirs.
            TClock::SetSource([] { return QDateTime(QDate(2026, 3, 2), QTime(8, 1)); });
        }

        void TearDown() override
        {
            TClock::SetSource({});
            FWindows.ProgressValue = nullptr;
            FScope.reset();
            FPrompt.reset();
            TStationScoresExamTest::TearDown();
        }

        QString ExportFile() const
        {
            return FDir.filePath(QStringLiteral("Exam1 Scores.csv"));
        }

        // Runs the command; whether it showed its report or wrote its file.
        bool Run(TCommand command)
        {
            FWindows.Previewed.clear();
            if (command == ccReport) {
                TStationScoresReport report(&FOSCE, nullptr, *FGlobals);
                report.SetReportStyle(rsScore);
                report.Execute();
                return !FWindows.Previewed.isEmpty();
            }
            TStationScoresExport exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetSortOrder(cstNumber);
            exporter.SetExportFileName(ExportFile());
            exporter.Execute();
            return exporter.Written() && QFile::exists(ExportFile());
        }

        // What the command shows or writes of the listed candidates.
        QString Result(TCommand command)
        {
            if (command == ccReport) {
                return FWindows.PreviewedLines().join(u'\n');
            }
            QFile file(ExportFile());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }

        std::optional<TScriptedPrompt> FPrompt;
        std::optional<TPromptScope> FScope;
    };
} // namespace

TEST_P(ReadCutShort, ACommandWhoseScoreRunIsCutShortShowsAndWritesNothing)
{
    const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
    // The whole results, before anything is cut.
    QString whole[2];
    for (const TCommand command : {ccReport, ccExport}) {
        ASSERT_TRUE(Run(command)) << command;
        whole[command] = Result(command);
        ASSERT_TRUE(whole[command].contains(QStringLiteral("N2"))) << whole[command].toStdString();
        QFile::remove(ExportFile());
    }
    QSqlDatabase other = Database().OpenConnection();
    if (!postgres) {
        FMain->CloseDatabase();
        TestSupport::DamageMiddleLeafPage(Database().Params().DataSource, QStringLiteral("candresps"));
        ASSERT_TRUE(FMain->Connect());
    }
    const QList<TestSupport::TSessionCut> cuts =
        postgres ? QList {TestSupport::scCancel, TestSupport::scTerminate} : QList {TestSupport::scCancel};
    int cutsRaised = 0;
    for (const TCommand command : {ccReport, ccExport}) {
        for (const TestSupport::TSessionCut cut : cuts) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(command == ccReport ? QStringLiteral("report") : QStringLiteral("export"),
                                  postgres ? TestSupport::SessionCutName(cut) : QStringLiteral("damaged page"))
                             .toStdString());
            // The score run's bar moves every hundredth of its rows: the first move cuts it.
            bool cutDone = !postgres;
            FWindows.ProgressValue = [&](int value) {
                if (value > 0 && !cutDone) {
                    cutDone = true;
                    EXPECT_GE(TestSupport::CutOtherSessions(other, cut), 1);
                }
            };
            bool shown = false;
            bool raised = false;
            try {
                shown = Run(command);
            } catch (const ETwError& error) {
                raised = true;
                EXPECT_FALSE(error.Message().isEmpty());
            }
            FWindows.ProgressValue = nullptr;
            EXPECT_TRUE(cutDone);
            // A server that had sent its last row before the cut reached it ends the read whole, which is then
            // right to show: what may never pass is a part of the rows. A damaged page always cuts.
            if (postgres && !raised) {
                EXPECT_TRUE(shown);
                EXPECT_EQ(Result(command), whole[command]);
                QFile::remove(ExportFile());
            } else {
                ++cutsRaised;
                EXPECT_TRUE(raised);
                EXPECT_FALSE(shown);
                EXPECT_TRUE(FWindows.Previewed.isEmpty());
                EXPECT_FALSE(QFile::exists(ExportFile()));
            }
            if (!postgres) {
                continue;
            }
            // The program's connection is made again as the data layer makes it where the session ended; the
            // command then gives the whole result.
            if (cut == TestSupport::scTerminate) {
                FMain->CloseDatabase();
                ASSERT_TRUE(FMain->Connect());
            }
            ASSERT_TRUE(Run(command));
            EXPECT_EQ(Result(command), whole[command]);
            QFile::remove(ExportFile());
        }
    }
    // The rows outnumber what the connection buffers, so most cuts land while the server is still sending.
    EXPECT_GE(cutsRaised, 2);
}

VT_INSTANTIATE_DIALECT_TESTS(ReadCutShort);
