#include <gtest/gtest.h>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/sql/SqlExec.h"
#include "model/OSCEStationDetail.h"
#include "reporting/MissingPapersReport.h"
#include "tests/reporting/AnalysisReportFixture.h"

// The missing-papers report over three printed sheets (station 1's examiner sheet over two pages, its second item
// running over the page break, and station 2's) and a station never laid out: complete, unread, faulty and
// half-read sheets, both forms, the orders and a written examination's sittings.
namespace
{
    class MissingPapersReport : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            TOSCEStation& split = AddStation(1, ossInteractive);
            AddItem(split, ptExaminer, {{1}, {1}});
            AddItem(split, ptExaminer, {{1}, {2}});
            AddItem(split, ptExaminer, {{2}});
            AddItem(AddStation(2, ossInteractive), ptExaminer, {{1}});
            AddItem(AddStation(3, ossInteractive), ptExaminer, {{0}, {0}});
            SaveStations();
            AddPerson(
                false, 1, QStringLiteral("C1"), QStringLiteral("Complete"), QStringLiteral("A"), QStringLiteral("AM"));
            AddPerson(
                false, 2, QStringLiteral("C2"), QStringLiteral("Unread"), QStringLiteral("A"), QStringLiteral("AM"));
            AddPerson(false,
                      3,
                      QStringLiteral("C3"),
                      QStringLiteral("Error First"),
                      QStringLiteral("B"),
                      QStringLiteral("AM"));
            AddPerson(false, 4, QStringLiteral("C4"), QStringLiteral("Half Read"), QStringLiteral("B"), QString());
            AddPerson(false,
                      5,
                      QStringLiteral("C5"),
                      QStringLiteral("Error Last"),
                      QStringLiteral("A"),
                      QStringLiteral("PM"));
            // Complete; a typed (not scanned) row without a mark is no error.
            AddRows({{1, 1, 1, 11, 1, 1},
                     {1, 1, 1, 11, 1, 2},
                     {1, 1, 1, 11, 2, 1},
                     {1, 1, 1, 11, 2, 2},
                     {.CandRef = 1,
                      .Station = 1,
                      .Item = 3,
                      .Response = 1,
                      .Responses = QStringLiteral("<"),
                      .Scanned = false},
                     {1, 2, 1, 11, 1, 1}});
            // A multiple mark on the first page of the split item; station 2 unread.
            AddRows({{3, 1, 1, 11, 1, 1},
                     {3, 1, 1, 11, 1, 2},
                     {3, 1, 1, 11, 2, 2},
                     {3, 1, 1, 11, 3, 1},
                     {.CandRef = 3, .Station = 1, .Item = 2, .Response = 1, .Responses = QStringLiteral(">")}});
            // The same mark written before the sheet's other rows.
            AddRows({{.CandRef = 5, .Station = 1, .Item = 2, .Response = 1, .Responses = QStringLiteral(" > ")},
                     {5, 1, 1, 11, 3, 1},
                     {5, 1, 1, 11, 2, 2},
                     {5, 1, 1, 11, 1, 2},
                     {5, 1, 1, 11, 1, 1},
                     {5, 2, 1, 11, 1, 1}});
            // Page 2 without its first response (item 2, response 2) but with item 3; station 2 read twice.
            AddRows({{4, 1, 1, 11, 1, 1},
                     {4, 1, 1, 11, 1, 2},
                     {4, 1, 1, 11, 2, 1},
                     {4, 1, 1, 11, 3, 1},
                     {4, 2, 1, 11, 1, 1},
                     {4, 2, 1, 12, 1, 1}});
            ResponsesWritten();
        }

        QStringList Run(bool count, TCandSortType order = cstNone)
        {
            FWindows.Previewed.clear();
            FWindows.MissingPapers = TMissingPapersChoice {count, order};
            TMissingPapersReport report(&FOSCE, nullptr, *FGlobals);
            report.Execute();
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return PrintedLines();
        }

        // Where the texts of the candidate's row stand.
        QList<TReportTextRun> RowRuns(const QString& candNo) const
        {
            for (const TReportDocument& document : FWindows.Previewed) {
                for (const TReportPage& page : document.Pages) {
                    for (const TReportTextLine& line : ReportTextLines(page)) {
                        if (!line.Runs.isEmpty() && line.Runs.first().Text == candNo) {
                            return line.Runs;
                        }
                    }
                }
            }
            return {};
        }

        // The grid's lines after its three heading rows (blank cells read as nothing).
        static QStringList Rows(const QStringList& lines)
        {
            const qsizetype heading = lines.indexOf(QStringLiteral("No.|Candidate Name|Circuit|Session|Sheet|1|2|1"));
            EXPECT_GE(heading, 0) << lines.join(u'\n').toStdString();
            QStringList rows;
            for (qsizetype at = heading + 1; at >= 1 && at < lines.size(); ++at) {
                if (lines[at].startsWith(QLatin1Char('C'))) {
                    rows << lines[at];
                }
            }
            return rows;
        }
    };
} // namespace

TEST_P(MissingPapersReport, MissingAndFaultySheetsWithTheHeadingsAndTheUnprintedStation)
{
    const QStringList lines = Run(false);
    ASSERT_FALSE(FWindows.Previewed.isEmpty());
    EXPECT_EQ(FWindows.Previewed.first().Pages.first().Orientation, roLandscape);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Station 3 has not been printed. Missing paper information is not available.")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("'E' indicates the sheet has errors and 'X' indicates a missing sheet.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Assessed Stations")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate|Station|1|1|2")));
    // C1 is complete; the error on the split item's first page is reported there only, whatever the row order.
    EXPECT_EQ(Rows(lines),
              (QStringList {QStringLiteral("C2|Unread|A|AM|X|X|X"),
                            QStringLiteral("C3|Error First|B|AM|E|X"),
                            QStringLiteral("C4|Half Read|B|X"),
                            QStringLiteral("C5|Error Last|A|PM|E")}));
    // The cells keep their sheets' columns past the blank ones.
    const QList<TReportTextRun> unread = RowRuns(QStringLiteral("C2"));
    ASSERT_EQ(unread.size(), 7);
    EXPECT_DOUBLE_EQ(RowRuns(QStringLiteral("C3")).at(5).X, unread[6].X);
    EXPECT_DOUBLE_EQ(RowRuns(QStringLiteral("C4")).at(3).X, unread[5].X);
}

TEST_P(MissingPapersReport, CountOfPapersGivesEveryCandidateARowInTheChosenOrder)
{
    const QStringList lines = Run(true, cstName);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("'E' indicates")));
    EXPECT_EQ(Rows(lines),
              (QStringList {QStringLiteral("C1|Complete|A|AM|1|1|1"),
                            QStringLiteral("C3|Error First|B|AM|1|1|0"),
                            QStringLiteral("C5|Error Last|A|PM|1|1|1"),
                            QStringLiteral("C4|Half Read|B|1|0|2"),
                            QStringLiteral("C2|Unread|A|AM|0|0|0")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Count of Papers Read")));
}

TEST_P(MissingPapersReport, WrittenExaminationListsOnlyCandidatesWhoSatAndTheChosenStation)
{
    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 2;
    const QStringList lines = Run(false, cstNumber);
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Missing Papers Report")});
    // The picker opens with no station chosen.
    EXPECT_EQ(FWindows.StationPresets, QList<int> {-1});
    // Only station 2's sheet; C4 has no session.
    const qsizetype heading = lines.indexOf(QStringLiteral("No.|Candidate Name|Circuit|Session|Sheet|1"));
    ASSERT_GE(heading, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(heading + 1, 2),
              (QStringList {QStringLiteral("C2|Unread|A|AM|X"), QStringLiteral("C3|Error First|B|AM|X")}));
}

TEST_P(MissingPapersReport, NothingMissingAndCancel)
{
    FWindows.MissingPapers.reset();
    {
        TMissingPapersReport report(&FOSCE, nullptr, *FGlobals);
        report.Execute();
    }
    EXPECT_EQ(FWindows.MissingPapersAsked, 1);
    EXPECT_TRUE(FWindows.Previewed.isEmpty());
    EXPECT_EQ(FWindows.PrintSetups, 0);

    ExecSql(Db(), QStringLiteral("DELETE FROM cands WHERE candref <> 1"));
    const QStringList lines = Run(false);
    EXPECT_TRUE(lines.contains(QStringLiteral("- No Missing Papers -"))) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Assessed Stations")));
}

VT_INSTANTIATE_DIALECT_TESTS(MissingPapersReport);

// The sheet cells share the free width, but never take less than an inch together.
struct TCellWidthCase
{
    int Sheets;
    double Free;
    double Width;
};

class SheetCellWidth : public ::testing::TestWithParam<TCellWidthCase>
{
};

TEST_P(SheetCellWidth, FollowsTheFreeWidth)
{
    EXPECT_DOUBLE_EQ(TMissingPapersReport::SheetCellWidth(GetParam().Sheets, GetParam().Free), GetParam().Width);
}

INSTANTIATE_TEST_SUITE_P(MissingPapers,
                         SheetCellWidth,
                         ::testing::Values(TCellWidthCase {10, 9.0, 0.3},
                                           TCellWidthCase {60, 9.0, 0.15},
                                           TCellWidthCase {2, 0.4, 0.5},
                                           TCellWidthCase {3, 5.0, 1.0 / 3},
                                           TCellWidthCase {4, 1.0, 0.25}));
