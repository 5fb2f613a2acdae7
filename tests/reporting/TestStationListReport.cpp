/*
 * Runs TStationListReport on stations built in memory and then saved to the stations table.
 * Recording objects stand in for the report windows and the main window, so the print set-up is
 * answered by a callback and the finished pages are kept for inspection. A test calls Station and
 * Item first, then SaveStations, then Execute. It compares the previewed lines, or reads the text
 * back from the PDF document.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtNumeric>

#include "platform/reportcanvas/ReportTextLines.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/PrintSetup.h"
#include "reporting/StationListReport.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/EventWait.h"

// The station list: a line per station with its counts and scores over the sheets the client scores, empty cells
// for the stations nobody scores, the total line, the heading on every page, and the stations table left where it
// stood.
namespace
{
    constexpr int ListExamNo = 5;

    class StationListReport : public TModelSessionTest
    {
    protected:
        // The base set-up and the connection come before the examination's globals, and the export
        // directory is a temporary one, where the PDF test later looks for its document.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->GetExamGlobals(ListExamNo, {}, true);
            FGlobals->SetExportDir(FDir.path());
            FData->SetExamNo(ListExamNo);
            FOSCE.fExamNo = ListExamNo;
            // Examiners' sheets are scored, role players' and candidates' are not.
            FOSCE.fClientDef->fExaminerSheet = true;
            FOSCE.fClientDef->fRolePlayerSheet = false;
            // With no pass mark for the examination, a station without one of its own has none to
            // print, which the report shows as two dashes.
            FOSCE.fStnPassMark = qQNaN();
            SetReportInteraction(&FWindows);
            SetMainWindowPort(&FMainWindow);
            // The default answer accepts the dialog and chooses the preview. Apply passes the
            // choice on, and returning true lets the report go ahead; a test may put its own
            // callback in its place.
            FWindows.PrintSetup = [](TPrintSetup& setup) {
                EXPECT_FALSE(setup.AllowOrientationChange);
                setup.OutputDevice = sodPreview;
                setup.Apply();
                return true;
            };
        }

        // Both ports point at members of this fixture, so they are cleared before it is destroyed;
        // otherwise the next user would follow a dangling pointer.
        void TearDown() override
        {
            SetMainWindowPort(nullptr);
            SetReportInteraction(nullptr);
            TModelSessionTest::TearDown();
        }

        // Adds a station to the fixture's list and returns it for further filling. The list holds
        // pointers, so earlier references stay valid while it grows. The table knows nothing of
        // the station until SaveStations runs.
        TOSCEStation& Station(int number, TOSCEStnStyle style, const QString& shortTitle)
        {
            auto station = std::make_unique<TOSCEStation>(&FOSCE);
            station->fExamNo = ListExamNo;
            station->Header().fNumber = number;
            station->Header().fVersion = 0;
            station->SetTitle(QStringLiteral("Station %1").arg(number));
            station->StationDetail().fStnStyle = style;
            station->StationDetail().fShortTitle = shortTitle;
            FStations.push_back(std::move(station));
            return *FStations.back();
        }

        // Adds one question. Each string is one response with its scores separated by commas, so
        // two strings make one question of two responses. The grade flag applies to all responses
        // of the question.
        static void Item(TOSCEStation& station, TPersonType person, const QStringList& normal, bool grade = false)
        {
            TCustomOSCEItem& item = station.AddItem(person);
            item.CreateItem(item.fItemNo);
            for (const QString& scores : normal) {
                TCustomOSCEResponse& response = item.AddResponse();
                response.CreateResponse(response.fResponseNo);
                response.fScoreList = scores.split(QLatin1Char(','));
                response.fTextList = response.fScoreList;
                response.fKind = grade ? rtGrade : rtNormal;
            }
        }

        // Appends the stations in the order they were made. The table is closed afterwards, so a
        // test that needs a current row opens it and moves there itself.
        void SaveStations()
        {
            TtwExamTable& table = FData->dsStation();
            table.Open();
            for (const auto& station : FStations) {
                table.Append();
                station->PartialSaveToFile(&table, TOSCEStation::LevelAll);
                table.Post();
            }
            table.Close();
        }

        // Prints the number through the same examination settings as the report, so the expected
        // text does not depend on how a raw score is formatted.
        QString Raw(float value) const
        {
            return FGlobals->ExamSettings().Print(value, ppRaw, {});
        }

        // The lower row of a heading in two rows. Low, High, Max and Pass stand above Score,
        // Score, Score and Mark. Runs on a line are joined with a pipe.
        static QString Heading()
        {
            return QStringLiteral("Order|Number|Title|Style|Questions|Responses|Score|Score|Score|Mark");
        }

        QTemporaryDir FDir;
        TRecordingReportWindows FWindows;
        TRecordingMainWindow FMainWindow;
        TOSCE FOSCE {nullptr};
        std::vector<std::unique_ptr<TOSCEStation>> FStations;
    };
} // namespace

TEST_P(StationListReport, EachStationWithItsCountsScoresAndPassMarkThenTheTotals)
{
    Item(Station(0, ossHeader, QStringLiteral("H")), ptExaminer, {QStringLiteral("0,1")});
    // The highest score is 1 + 2 + 4 = 7 over three responses, with the maximum set lower, at 5,
    // so it prints as set.
    TOSCEStation& interactive = Station(1, ossInteractive, QStringLiteral("S1"));
    // Two questions of three responses; a grade-only question and the candidate's sheet do not count.
    Item(interactive, ptExaminer, {QStringLiteral("0,1"), QStringLiteral("0,2")});
    Item(interactive, ptExaminer, {QStringLiteral("0,4")});
    Item(interactive, ptExaminer, {QStringLiteral("1,2,3")}, true);
    Item(interactive, ptCandidate, {QStringLiteral("0,9")});
    interactive.SetMaxScore(5);
    interactive.SetPassMark(2.5F);
    // The role player's sheet is not scored; the maximum above the highest score prints as the highest.
    TOSCEStation& rolePlay = Station(2, ossRolePlay, QStringLiteral("S2"));
    Item(rolePlay, ptExaminer, {QStringLiteral("0,3")});
    Item(rolePlay, ptRolePlayer, {QStringLiteral("0,1"), QStringLiteral("0,1")});
    rolePlay.SetMaxScore(50);
    // Rest and preparatory stations get an item too, so their empty cells below come from the
    // style and not from having nothing to count.
    Item(Station(3, ossRest, QStringLiteral("R")), ptExaminer, {QStringLiteral("0,1")});
    Item(Station(4, ossPrep, QStringLiteral("P")), ptExaminer, {QStringLiteral("0,1")});
    TOSCEStation& written = Station(5, ossWritten, QStringLiteral("W"));
    Item(written, ptExaminer, {QStringLiteral("0,2"), QStringLiteral("0,2")});
    // The highest score is 2 + 2 = 4, so a maximum of 3 stays as it is.
    written.SetMaxScore(3);
    Station(6, ossNone, QStringLiteral("N"));
    SaveStations();
    TtwExamTable& table = FData->dsStation();
    table.Open();
    // Moves to station 3 before the report reads the same table; the check near the end expects to
    // find the cursor there again.
    ASSERT_TRUE(table.Locate(QStringLiteral("qnnumber"), 3));

    TStationListReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();

    ASSERT_EQ(FWindows.Previewed.size(), 1);
    EXPECT_EQ(FWindows.Previewed.first().Pages.first().Orientation, roLandscape);
    const QStringList lines = FWindows.PreviewedLines();
    const qsizetype heading = lines.indexOf(Heading());
    // The heading must not be the first line, because the line before it is read next.
    ASSERT_GE(heading, 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[heading - 1], QStringLiteral("Low|High|Max|Pass"));
    const QString noPassMark = FGlobals->ExamSettings().Print(qQNaN(), ppStatsPercent, {});
    EXPECT_EQ(noPassMark, QStringLiteral("--"));
    // The totals add up the scored stations 1, 2 and 5: questions 2 + 1 + 1 = 4, responses 3 + 1 +
    // 2 = 6, highest 7 + 3 + 4 = 14, maximum 5 + 3 + 3 = 11. The lowest scores are all 0, and
    // there is no total pass mark.
    const QStringList expected = {
        QStringLiteral("0|H|Station 0|Header"),
        QStringLiteral("1|S1|Station 1|Interactive|2|3|%1|%2|%3|%4")
            .arg(Raw(0), Raw(7), Raw(5), FGlobals->ExamSettings().Print(2.5F, ppStatsPercent, {})),
        QStringLiteral("2|S2|Station 2|Role Play|1|1|%1|%2|%2|%3").arg(Raw(0), Raw(3), noPassMark),
        QStringLiteral("3|R|Station 3|Rest"),
        QStringLiteral("4|P|Station 4|Preparatory"),
        QStringLiteral("5|W|Station 5|Written|1|2|%1|%2|%3|%4").arg(Raw(0), Raw(4), Raw(3), noPassMark),
        QStringLiteral("6|N|Station 6|(none defined)"),
        QStringLiteral("Total|4|6|%1|%2|%3").arg(Raw(0), Raw(14), Raw(11)),
    };
    // Takes exactly as many lines as expected after the heading, so an extra or missing row shifts
    // the comparison and fails.
    EXPECT_EQ(lines.mid(heading + 1, expected.size()), expected);
    EXPECT_EQ(table.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 3) << "the table keeps its row";
    EXPECT_TRUE(FMainWindow.Statuses.contains(QStringLiteral("Building Station List. Please Wait...")));
    // The last status is empty, so the waiting message does not stay behind after the report.
    EXPECT_TRUE(FMainWindow.Statuses.last().isEmpty());
}

TEST_P(StationListReport, ALongListRepeatsTheHeadingOnEveryPage)
{
    // Rest stations need no items, and sixty of them are enough to run past one page.
    for (int number = 1; number <= 60; ++number) {
        Station(number, ossRest, QStringLiteral("R%1").arg(number));
    }
    SaveStations();

    TStationListReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();

    ASSERT_EQ(FWindows.Previewed.size(), 1);
    const TReportDocument& document = FWindows.Previewed.first();
    // Without this check a report of a single page would pass the loop below and prove nothing
    // about repeating.
    ASSERT_GE(document.Pages.size(), 2);
    for (const TReportPage& page : document.Pages) {
        QStringList texts;
        for (const TReportTextLine& line : ReportTextLines(page)) {
            QStringList runs;
            for (const TReportTextRun& run : line.Runs) {
                runs << run.Text;
            }
            // Joins the runs of a line with a pipe so that it can be compared with Heading as it
            // stands.
            texts << runs.join(u'|');
        }
        EXPECT_TRUE(texts.contains(Heading()));
    }
    const QStringList lines = FWindows.PreviewedLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("60|R60|Station 60|Rest")));
    // No station here is scored, so the counts and all three sums are zero, but the total line is
    // still printed.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total|0|0|%1|%1|%1").arg(Raw(0))));
}

TEST_P(StationListReport, CancelPrintsNothingAndADocumentReadsBack)
{
    Item(Station(1, ossInteractive, QStringLiteral("S1")), ptExaminer, {QStringLiteral("0,1")});
    SaveStations();
    // Returning false stands for a cancelled dialog: Execute must end without producing a preview.
    FWindows.PrintSetup = [](TPrintSetup&) { return false; };
    {
        TStationListReport report(&FOSCE, nullptr, *FGlobals);
        report.Execute();
    }
    EXPECT_TRUE(FWindows.Previewed.isEmpty());

    FWindows.PrintSetup = [](TPrintSetup& setup) {
        // Sends the report to a file and not to the preview; the document is expected in the
        // export directory under the report's title.
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    TStationListReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    const QString document = FDir.filePath(QStringLiteral("Station List.pdf"));
    // Comparing the whole list also shows that the cancelled run did not offer a document to open.
    ASSERT_EQ(FWindows.AskedToOpen, QStringList {document});
    QProcess text;
    // Needs the pdftotext program on the machine; the final dash sends the text to standard
    // output. If the program cannot start, the output is empty and the checks below fail.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), document, QStringLiteral("-")});
    text.waitForFinished(TestSupport::EventWaitMs);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Station List")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Interactive")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Total")));
}

VT_INSTANTIATE_DIALECT_TESTS(StationListReport);
