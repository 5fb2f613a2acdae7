#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtNumeric>

#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/PrintSetup.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScoresReport.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"

// The station scores report over a small examination: three scored stations (one with a pass mark of 0, one
// without), a rest station, an absent first candidate; the cells of each style, the pass decision and counters,
// the totals and the statistics block.
namespace
{
    constexpr int ExamNo = 5;

    class StationScoresReport : public TModelSessionTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->GetExamGlobals(ExamNo, {}, true);
            FGlobals->SetExportDir(FDir.path());
            FData->SetExamNo(ExamNo);
            FCand->SetExamNo(ExamNo);
            FOSCE.fExamNo = ExamNo;
            FOSCE.fClientDef->fExaminerSheet = true;
            FOSCE.fStnPassMark = qQNaN();
            FGlobals->SetCurrentExam(ExamNo);
            FGlobals->UpdateExamRecords();
            SetReportInteraction(&FWindows);
            SetMainWindowPort(&FMainWindow);
            FWindows.ConfirmScoring = true;
            FWindows.PrintSetup = [](TPrintSetup& setup) {
                setup.OutputDevice = sodPreview;
                setup.Apply();
                return true;
            };
            Station(1, ossInteractive, 2);
            Station(2, ossInteractive, 0);
            Station(3, ossRolePlay, qQNaN());
            Station(4, ossRest, qQNaN());
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES "
                                   "(5, 1, 'N0', 'Absent'), (5, 2, 'N1', 'Ann'), (5, 3, 'N2', 'Bob')"));
            // Ann: 2, 0 and 3; Bob: 1, 2 and 1.
            const int marks[][3] = {{2, 1, 2}, {2, 2, 0}, {2, 3, 3}, {3, 1, 1}, {3, 2, 2}, {3, 3, 1}};
            for (const auto& mark : marks) {
                ExecSql(Db(),
                        QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                       "itemnumber, responseno, score, responses, scanned) "
                                       "VALUES (5, ?, ?, 1, 11, 1, 1, ?, 'A', 1)"),
                        {mark[0], mark[1], mark[2]});
            }
            FGlobals->UpdateExamRecords();
            Option(FGlobals->ExamSettings().CandLabel + QStringLiteral(" Number"), true);
        }

        void TearDown() override
        {
            SetMainWindowPort(nullptr);
            SetReportInteraction(nullptr);
            TModelSessionTest::TearDown();
        }

        void Station(int number, TOSCEStnStyle style, float passMark)
        {
            TOSCEStation station(&FOSCE);
            station.fExamNo = ExamNo;
            station.Header().fNumber = number;
            station.Header().fVersion = 0;
            station.SetTitle(QStringLiteral("Station %1").arg(number));
            station.StationDetail().fStnStyle = style;
            if (!std::isnan(passMark)) {
                station.SetPassMark(passMark);
            }
            TCustomOSCEItem& item = station.AddItem(ptExaminer);
            item.CreateItem(item.fItemNo);
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(response.fResponseNo);
            response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
            response.fTextList = response.fScoreList;
            TtwExamTable& table = FData->dsStation();
            table.Open();
            table.Append();
            station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
            table.Post();
            table.Close();
        }

        void Option(const QString& key, bool value)
        {
            FGlobals->ExamIni()->WriteBool(TSortOrderOptions::Section(), key, value);
        }

        // The printed lines of the last preview from the heading row that names the stations on.
        QStringList Run(TReportStyle style)
        {
            FWindows.Previewed.clear();
            TStationScoresReport report(&FOSCE, nullptr, *FGlobals);
            report.SetReportStyle(style);
            report.Execute();
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            QStringList lines;
            for (const TReportDocument& document : FWindows.Previewed) {
                for (const TReportPage& page : document.Pages) {
                    for (const TReportTextLine& line : ReportTextLines(page)) {
                        QStringList texts;
                        for (const TReportTextRun& run : line.Runs) {
                            texts << run.Text;
                        }
                        lines << texts.join(u'|');
                    }
                }
            }
            return lines;
        }

        static QStringList From(const QStringList& lines, const QString& heading, qsizetype count)
        {
            qsizetype at = -1;
            for (qsizetype index = 0; index < lines.size() && at < 0; ++index) {
                if (lines[index].startsWith(heading)) {
                    at = index;
                }
            }
            EXPECT_GE(at, 0) << heading.toStdString() << "\n" << lines.join(u'\n').toStdString();
            return at < 0 ? QStringList() : lines.mid(at, count);
        }

        QString Raw(float value) const
        {
            return FGlobals->ExamSettings().Print(value, ppRaw, {poDelta});
        }

        QTemporaryDir FDir;
        TRecordingReportWindows FWindows;
        TRecordingMainWindow FMainWindow;
        TOSCE FOSCE;
    };
} // namespace

TEST_P(StationScoresReport, ScoresOfEachStationAndTheTotal)
{
    const QStringList lines = Run(rsScore);
    EXPECT_EQ(From(lines, QStringLiteral("Candidate|Assessed Stations|Total"), 4),
              (QStringList {QStringLiteral("Candidate|Assessed Stations|Total"),
                            QStringLiteral("No.|1|2|3|Score"),
                            QStringLiteral("N1|%1|%2|%3|%4").arg(Raw(2), Raw(0), Raw(3), Raw(5)),
                            QStringLiteral("N2|%1|%2|%3|%4").arg(Raw(1), Raw(2), Raw(1), Raw(4))}));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("N0"))) << "the absent candidate has no row";
}

TEST_P(StationScoresReport, ResultsCountPassesWithAPassMarkOf0MetAndAMissingOneFailed)
{
    const QStringList lines = Run(rsResult);
    const QStringList rows = From(lines, QStringLiteral("No.|1|2|3|Count|Count"), 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("N1|P|P|F|2|1"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("N2|F|P|F|1|2"))) << rows[2].toStdString();
}

TEST_P(StationScoresReport, ExaminerScoresHaveFourCellsPerStation)
{
    const QStringList lines = Run(rsExaminer);
    const QStringList rows = From(lines, QStringLiteral("No.|1|2|3"), 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Examiner|Role Player|Overall|Grade"))
                || rows[1].startsWith(QStringLiteral("Ex|RP|Ov|Gr")))
        << rows[1].toStdString();
    // Ann at station 1: the examiner's 2, no role player, overall 2.
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("N1|%1|--|%1").arg(Raw(2)))) << rows[2].toStdString();
}

TEST_P(StationScoresReport, StatisticsBlockUnderTheStationsAndTheTotals)
{
    Option(QStringLiteral("Station Stats"), true);
    const QStringList lines = Run(rsScore);
    const qsizetype mean = lines.indexOf(QStringLiteral("Mean|%1|%2|%3|%4")
                                             .arg(FGlobals->ExamSettings().Print(1.5F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(1.0F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(2.0F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(4.5F, ppStatsRaw, {poDelta})));
    ASSERT_GE(mean, 0) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[mean + 1].startsWith(QStringLiteral("Std. Dev."))
                || lines[mean + 1].startsWith(QStringLiteral("Standard Deviation")));
    EXPECT_TRUE(lines[mean + 3].startsWith(QStringLiteral("Low")));
    EXPECT_EQ(lines[mean + 5], QStringLiteral("(Scored Stations Only)"));
}

TEST_P(StationScoresReport, AWrittenExaminationAsksForTheStationAndNamesItInTheTitle)
{
    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 2;
    const QStringList lines = Run(rsScore);
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Station Scores")});
    EXPECT_TRUE(lines.contains(QStringLiteral("Station 2 - Station 2")));
    // One station in the score style: no station cells, the total alone.
    const QStringList rows = From(lines, QStringLiteral("N2|"), 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().count(u'|'), 1) << rows.first().toStdString();

    FWindows.StationChoice.reset();
    FWindows.Previewed.clear();
    TStationScoresReport cancelled(&FOSCE, nullptr, *FGlobals);
    cancelled.Execute();
    EXPECT_TRUE(FWindows.Previewed.isEmpty());
}

TEST_P(StationScoresReport, OneStyleWrittenToPdf)
{
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    TStationScoresReport report(&FOSCE, nullptr, *FGlobals);
    report.SetReportStyle(rsResult);
    report.Execute();
    const QString document = FDir.filePath(QStringLiteral("Station Results.pdf"));
    ASSERT_EQ(FWindows.AskedToOpen, QStringList {document});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), document, QStringLiteral("-")});
    text.waitForFinished();
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Assessed Stations")));
    EXPECT_TRUE(printed.contains(QStringLiteral("N1")));
}

VT_INSTANTIATE_DIALECT_TESTS(StationScoresReport);
