/*
 * Runs the station scores report in its different styles and checks the lines it hands to the
 * preview, where the cells of a line are joined by a bar. The fixture chooses the candidate number
 * column, runs a style and cuts the wanted rows out of the previewed text. Expected scores go
 * through the same formatting as the report, so the tests check values and positions rather than
 * the number format. One test sends the report to a PDF instead and reads the text back with an
 * external program.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QtNumeric>

#include "foundation/DatabaseIniFile.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/PrintSetup.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScoresReport.h"
#include "tests/reporting/StationScoresExam.h"
#include "tests/support/EventWait.h"

// The station scores report over a small examination: three scored stations (one with a pass mark of 0, one
// without), a rest station, an absent first candidate; the cells of each style, the pass decision and counters,
// the totals and the statistics block.
namespace
{
    class StationScoresReport : public TStationScoresExamTest
    {
    protected:
        // Turns the candidate number column on, which is why the rows start with N1 and N2. The
        // key is built from the label in the settings, so it follows the label instead of assuming
        // a fixed word.
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            Option(FGlobals->ExamSettings().CandLabel + QStringLiteral(" Number"), true);
        }

        // Hides the base method of the same name and fixes the section, so callers pass just key
        // and value. The base version can be reached only by its qualified name, as below.
        void Option(const QString& key, bool value)
        {
            TStationScoresExamTest::Option(TSortOrderOptions::Section(), key, value);
        }

        // The printed lines of the last preview from the heading row that names the stations on.
        QStringList Run(TReportStyle style)
        {
            // Cleared so that the check for exactly one preview counts this run alone; tests call
            // this helper several times.
            FWindows.Previewed.clear();
            TStationScoresReport report(&FOSCE, nullptr, *FGlobals);
            report.SetReportStyle(style);
            report.Execute();
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return FWindows.PreviewedLines();
        }

        // Returns up to count lines starting at the first line that begins with the heading. Near
        // the end of the text the result is shorter, so callers check its size before they index
        // it.
        static QStringList From(const QStringList& lines, const QString& heading, qsizetype count)
        {
            qsizetype at = -1;
            // The loop stops at the first match, so a heading repeated further down is not picked
            // up.
            for (qsizetype index = 0; index < lines.size() && at < 0; ++index) {
                if (lines[index].startsWith(heading)) {
                    at = index;
                }
            }
            EXPECT_GE(at, 0) << heading.toStdString() << "\n" << lines.join(u'\n').toStdString();
            // Without the guard, a position of -1 would make mid return lines from the top of the
            // report, and the caller would compare the wrong rows.
            return at < 0 ? QStringList() : lines.mid(at, count);
        }
    };
} // namespace

TEST_P(StationScoresReport, ScoresOfEachStationAndTheTotal)
{
    const QStringList lines = Run(rsScore);
    // Two heading lines, then one row per present candidate. The last cell is the sum of the
    // stations: 2 + 0 + 3 = 5 and 1 + 2 + 1 = 4.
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
    // The two Count columns hold stations passed and stations failed. N1 scores 0 at station 2 and
    // passes it, but fails station 3 with 3 points because it has no pass mark, which gives 2 and
    // 1. N2 passes station 2 alone, which gives 1 and 2. The score export decides differently: its
    // tests expect two passes for N2 from the same scores.
    const QStringList rows = From(lines, QStringLiteral("No.|1|2|3|Count|Count"), 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("N1|P|P|F|2|1"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("N2|F|P|F|1|2"))) << rows[2].toStdString();
}

TEST_P(StationScoresReport, ExaminerScoresHaveFourCellsPerStation)
{
    const QStringList lines = Run(rsExaminer);
    // Station headings, the captions of the four cells, then the row of N1.
    const QStringList rows = From(lines, QStringLiteral("No.|1|2|3"), 3);
    ASSERT_EQ(rows.size(), 3);
    // Full and short captions are both accepted, so the test does not depend on which set the
    // report prints.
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
    // Means over the two present candidates: (2 + 1) / 2 = 1.5, (0 + 2) / 2 = 1, (3 + 1) / 2 = 2
    // and (5 + 4) / 2 = 4.5 for the total. Counting the absent candidate as 0 would lower each of
    // them.
    const qsizetype mean = lines.indexOf(QStringLiteral("Mean|%1|%2|%3|%4")
                                             .arg(FGlobals->ExamSettings().Print(1.5F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(1.0F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(2.0F, ppStatsRaw, {poDelta}),
                                                  FGlobals->ExamSettings().Print(4.5F, ppStatsRaw, {poDelta})));
    // Fatal, because the lines below are found by their distance from this one, and -1 would lead
    // to the top of the report.
    ASSERT_GE(mean, 0) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[mean + 1].startsWith(QStringLiteral("Std. Dev."))
                || lines[mean + 1].startsWith(QStringLiteral("Standard Deviation")));
    EXPECT_TRUE(lines[mean + 3].startsWith(QStringLiteral("Low")));
    EXPECT_EQ(lines[mean + 5], QStringLiteral("(Scored Stations Only)"));
}

TEST_P(StationScoresReport, AWrittenExaminationAsksForTheStationAndNamesItInTheTitle)
{
    FOSCE.fStyle = osWritten;
    // The answer the test gives when the report asks for a station.
    FWindows.StationChoice = 2;
    const QStringList lines = Run(rsScore);
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Station Scores")});
    EXPECT_TRUE(lines.contains(QStringLiteral("Station 2 - Station 2")));
    // One station in the score style: no station cells, the total alone.
    const QStringList rows = From(lines, QStringLiteral("N2|"), 1);
    ASSERT_EQ(rows.size(), 1);
    // The candidate number and the total, so one separator; a station cell would add another.
    EXPECT_EQ(rows.first().count(u'|'), 1) << rows.first().toStdString();

    // An empty choice plays the user cancelling. The preview of the first run is dropped so that
    // the last check sees the second run alone, and Run is not used because it expects a preview.
    FWindows.StationChoice.reset();
    FWindows.Previewed.clear();
    TStationScoresReport cancelled(&FOSCE, nullptr, *FGlobals);
    cancelled.Execute();
    EXPECT_TRUE(FWindows.Previewed.isEmpty());
}

TEST_P(StationScoresReport, OneStyleWrittenToPdf)
{
    // Takes the place of the print setup dialog: it picks the file as output device, applies the
    // setup and accepts it.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    TStationScoresReport report(&FOSCE, nullptr, *FGlobals);
    report.SetReportStyle(rsResult);
    report.Execute();
    // The file is named after the report style and lies in the temporary folder of the test.
    const QString document = FDir.filePath(QStringLiteral("Station Results.pdf"));
    ASSERT_EQ(FWindows.AskedToOpen, QStringList {document});
    QProcess text;
    // The program has to be on the search path. The final dash sends the text to standard output;
    // if the program is missing, nothing is read and the checks below fail.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), document, QStringLiteral("-")});
    text.waitForFinished(TestSupport::EventWaitMs);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Assessed Stations")));
    EXPECT_TRUE(printed.contains(QStringLiteral("N1")));
}

TEST_P(StationScoresReport, GradeMedianAndResultAndGradeCells)
{
    // Pass on a raw total of 4.5 and more.
    FOSCE.fOSCEGradeText = QStringList {QStringLiteral("Fail"), QStringLiteral("Pass")};
    // The two lists run in parallel, each score being the lower limit of the grade at the same
    // index. The total of 5 reaches 4.5 and gives Pass, 4 does not and gives Fail.
    FOSCE.fOSCEGradeScore = QStringList {QStringLiteral("0"), QStringLiteral("4.5")};
    FOSCE.fPassMarkScore = pmRaw;
    // The text the report prints for a station's grade when the station has no grade lines.
    const QString grade = FGlobals->ExamSettings().Print(0, ppGrade, {poDelta});

    // Complete rows, not just their beginnings. In the median style N1 has 2, 0 and 3 against 1.5,
    // 1 and 2, hence A, B, A and the counts 2, 0, 1. In the last style each station takes four
    // cells: for N1 station 1 is score 2, P, pass mark 2 and grade, and station 3 has the text for
    // a missing number as its pass mark.
    const struct
    {
        TReportStyle Style;
        QString Heading;
        QString Ann;
        QString Bob;
    } cases[] = {
        // No station has grade lines: empty grade cells, the examination's grade in the total.
        {rsGrade, QStringLiteral("No.|1|2|3|Grade"), QStringLiteral("N1|Pass"), QStringLiteral("N2|Fail")},
        // Medians 1.5, 1 and 2.
        {rsMedian,
         QStringLiteral("No.|1|2|3|Median|Score|Median"),
         QStringLiteral("N1|A|B|A|2|0|1|%1|Pass").arg(Raw(5)),
         QStringLiteral("N2|B|A|B|1|0|2|%1|Fail").arg(Raw(4))},
        // Score, pass or fail, pass mark and grade of each station; a pass mark of 0 is met by 0.
        {rsResultGrade,
         QStringLiteral("No.|1|2|3"),
         QStringLiteral("N1|%1|P|%1|%4|%2|P|%2|%4|%3|F|%5|%4").arg(Raw(2), Raw(0), Raw(3), grade, Raw(qQNaN())),
         QStringLiteral("N2|%1|F|%2|%4|%2|P|%3|%4|%1|F|%5|%4").arg(Raw(1), Raw(2), Raw(0), grade, Raw(qQNaN()))},
    };

    for (const auto& row : cases) {
        const QStringList lines = Run(row.Style);
        // The style with several cells per station has a line of captions under the station
        // headings, so its rows begin one line later.
        const QStringList rows = From(lines, row.Heading, row.Style == rsResultGrade ? 4 : 3);
        ASSERT_GE(rows.size(), 3) << row.Heading.toStdString();
        // Counted from the end, so the same check serves both heading heights.
        EXPECT_EQ(rows[rows.size() - 2], row.Ann) << lines.join(u'\n').toStdString();
        EXPECT_EQ(rows.last(), row.Bob) << lines.join(u'\n').toStdString();
    }
}

// Repeats each TEST_P of this fixture for the instantiated dialects.
VT_INSTANTIATE_DIALECT_TESTS(StationScoresReport);
