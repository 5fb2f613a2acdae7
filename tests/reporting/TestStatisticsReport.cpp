/*
 * Runs the statistical analysis report against a database filled with known marks and reads back
 * what it prints. The fixture builds the stations and candidates, Run executes the report into the
 * preview and returns its lines with the cells separated by bars, and the tests look for whole
 * lines or single cells. Expected means, deviations and reliabilities are computed from the marks
 * and then formatted by the report's own Figure. The last test writes a PDF instead and reads its
 * text with an outside tool.
 */
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "platform/sql/SqlExec.h"
#include "reporting/PrintSetup.h"
#include "reporting/StatisticsReport.h"
#include "tests/reporting/AnalysisReportFixture.h"
#include "tests/support/EventWait.h"

// The statistical analysis over a client with examiner and role-player sheets: station 1 has two examiner
// questions, station 2 one role-player question; four candidates. Every figure is worked out here from the marks.
namespace
{
    // Cronbach's alpha of parts against their sum.
    double Alpha(const std::vector<double>& partVariances, double totalVariance)
    {
        // Needs two parts or more and a total variance above zero, or it divides by zero. Two
        // parts with variance 1 each and a total variance of 4 give 2 / 1 * (1 - 2 / 4) = 1.
        const double parts = partVariances.size();
        const double sum = std::accumulate(partVariances.begin(), partVariances.end(), 0.0);
        return parts / (parts - 1) * (1 - sum / totalVariance);
    }

    class StatisticsReport : public TAnalysisReportTest
    {
    protected:
        // The texts must be set before SaveStations, as the report is run on stored data, and the
        // stations must exist before the candidates that are marked on them.
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            FOSCE.fName = QStringLiteral("Finals");
            TOSCEStation& first = AddMarkedStations();
            const auto& questions = first.fItems[std::size_t(ptExaminer)];
            questions[0].fText = QByteArrayLiteral("Greets the patient");
            // The tab is there on purpose: it would break up the row in print, and the first test
            // checks that it comes out as a blank.
            questions[1].fText = QByteArrayLiteral("Takes\ta history");
            FStations[1]->fItems[std::size_t(ptRolePlayer)][0].fText = QByteArrayLiteral("Rapport");
            SaveStations();
            AddMarkedCandidates(false);
            ResponsesWritten();
        }

        QStringList Run()
        {
            // Clears the pages of an earlier run, so the count of 1 below and the lines returned
            // belong to this run, even when a test calls Run twice.
            FWindows.Previewed.clear();
            TStatisticsReport report(&FOSCE, nullptr, *FGlobals);
            report.Execute();
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return PrintedLines();
        }

        // Uses the report's own formatting, so the tests check the numbers and do not depend on
        // how many decimals or blanks a figure is printed with.
        static QString F(double value)
        {
            return TStatisticsReport::Figure(value);
        }

        // Matches a complete line. Tests that look for part of a line search the joined text
        // instead.
        static bool Has(const QStringList& lines, const QString& line)
        {
            return lines.contains(line);
        }
    };
} // namespace

TEST_P(StatisticsReport, BlocksPerSheetWithFiguresAndAlphaAsWorkedOutByHand)
{
    const QStringList lines = Run();
    const QString all = lines.join(u'\n');
    ASSERT_EQ(FWindows.Previewed.first().Pages.first().Orientation, roPortrait);
    // One block per sheet with questions, none for the candidate's sheet, each on its own page.
    EXPECT_TRUE(Has(lines, QStringLiteral("Station Number 1 - Examiner Sheet"))) << all.toStdString();
    EXPECT_TRUE(Has(lines, QStringLiteral("Station Number 2 - Role Player Sheet")));
    EXPECT_FALSE(all.contains(QStringLiteral("Candidate Sheet")));
    EXPECT_EQ(FWindows.Previewed.first().Pages.size(), 2);
    EXPECT_TRUE(Has(lines, QStringLiteral("Question|Number|Mean|Std.|Corr.")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Number|Title|Passed|Facility|Score|Dev.|Coeff.")));

    // The candidates' sums over both questions of station 1, with a mean of 9 / 4 = 2.25, which is
    // the figure expected in the station's row.
    const double station1 = Variance({1, 3, 4, 1});
    const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^Station 1\\|4\\|.*")));
    // Stops the test when the row was not found, as the index -1 would otherwise be used to read
    // the list. The other searches below are guarded the same way.
    ASSERT_GE(at, 0) << all.toStdString();
    const QStringList cells = lines[at].split(u'|');
    // The station row has six cells, one fewer than the item rows, which carry a title after the
    // number. Mean and deviation are therefore cells 3 and 4 here but 4 and 5 in an item row.
    ASSERT_EQ(cells.size(), 6) << lines[at].toStdString();
    EXPECT_EQ(cells[3], F(2.25));
    EXPECT_EQ(cells[4], F(std::sqrt(station1)));
    // The tab in the item's text reads as a blank.
    EXPECT_TRUE(all.contains(QStringLiteral("2|Takes a history|"))) << all.toStdString();
    const qsizetype q1 = lines.indexOf(QRegularExpression(QStringLiteral("^1\\|Greets the patient\\|.*")));
    ASSERT_GE(q1, 0);
    EXPECT_EQ(lines[q1].split(u'|').value(4), F(1.25));
    EXPECT_EQ(lines[q1].split(u'|').value(5), F(std::sqrt(Variance(MarksQ1))));

    // The two questions are the parts and the sheet's sum the whole, so the same station variance
    // also feeds the standard error below.
    const double alpha = Alpha({Variance(MarksQ1), Variance(MarksQ2)}, station1);
    const qsizetype reliability = lines.indexOf(QStringLiteral("Station 1 Cronbach's Alpha|") + F(alpha));
    ASSERT_GE(reliability, 0) << all.toStdString();
    // The standard error is the deviation times the square root of 1 - alpha: a deviation of 2 and
    // an alpha of 0.75 would give 1. It is printed directly under its alpha.
    EXPECT_EQ(lines[reliability + 1],
              QStringLiteral("Standard Error of Measurement|") + F(std::sqrt(station1) * std::sqrt(1 - alpha)));
    // One question at station 2: no alpha there.
    EXPECT_FALSE(all.contains(QStringLiteral("Station 2 Cronbach's Alpha")));

    // The examination: each sheet block a part, against the candidates' totals.
    std::vector<double> totals;
    for (std::size_t c = 0; c < 4; ++c) {
        // Adds the marks of one candidate over both stations, so the variance is taken between
        // candidates.
        totals.push_back(MarksQ1[c] + MarksQ2[c] + MarksRolePlay[c]);
    }
    // The role-player sheet counts as one part here although its single question allows no alpha
    // of its own. With two sheets there are two parts.
    const double examAlpha = Alpha({station1, Variance(MarksRolePlay)}, Variance(totals));
    const qsizetype exam = lines.indexOf(QStringLiteral("Exam Cronbach's Alpha|") + F(examAlpha));
    ASSERT_GE(exam, 0) << all.toStdString();
    EXPECT_EQ(lines[exam + 1],
              QStringLiteral("Standard Error of Measurement|")
                  + F(std::sqrt(Variance(totals)) * std::sqrt(1 - examAlpha)));
    EXPECT_TRUE(all.contains(QStringLiteral("Exam|Finals|"))) << all.toStdString();
}

TEST_P(StatisticsReport, PercentAxisShowsPercentagesButKeepsTheRawReliability)
{
    const QStringList raw = Run();
    FWindows.Axis = saPercent;
    const QStringList percent = Run();
    // Collects each alpha line together with the line after it, the standard error. Using value()
    // gives an empty string when an alpha is the last line, where the index operator would run
    // past the end.
    const auto alphaLines = [](const QStringList& lines) {
        QStringList found;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (lines[k].contains(QStringLiteral("Cronbach's Alpha"))) {
                found << lines[k] << lines.value(k + 1);
            }
        }
        return found;
    };
    EXPECT_EQ(alphaLines(percent), alphaLines(raw));
    // Two lines each for station 1 and for the examination. Without this check two empty lists
    // would also compare as equal.
    EXPECT_EQ(alphaLines(raw).size(), 4);
    const qsizetype at = percent.indexOf(QRegularExpression(QStringLiteral("^Station 1\\|4\\|.*")));
    ASSERT_GE(at, 0);
    // The mean must differ from the raw 2.25, which shows that the axis did change the printed
    // scores while the reliabilities stayed as they were.
    EXPECT_NE(percent[at].split(u'|').value(3), F(2.25));
}

TEST_P(StatisticsReport, IdenticalMarksAndAChosenStationLeaveTheAlphasOut)
{
    // Equal marks at station 1 leave its total without variance, and alpha would divide by zero.
    ExecSql(Db(), QStringLiteral("UPDATE candresps SET score = 1 WHERE qnnumber = 1"));
    QStringList lines = Run();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Station 1 Cronbach's Alpha")));

    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 2;
    lines = Run();
    EXPECT_EQ(FWindows.StationTitles.last(), QStringLiteral("Print Statistical Analysis"));
    // The picker opens on all stations.
    EXPECT_EQ(FWindows.StationPresets, QList<int> {2});
    EXPECT_TRUE(lines.contains(QStringLiteral("Station Number 2 - Role Player Sheet")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Station Number 1")));
    // With one station chosen the row for the whole examination is left out as well.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Exam|Finals")));
}

TEST_P(StatisticsReport, RenderedDocumentReadsBack)
{
    // Takes the place of the print dialog: it picks file output, applies it, and returns true as a
    // confirmed dialog would.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    TStatisticsReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    const QString document = FDir.filePath(QStringLiteral("Statistical Analysis.pdf"));
    // The finished document is offered for opening once, under the expected path. The assertion
    // stops the test before a file that was not written is handed to the converter.
    ASSERT_EQ(FWindows.AskedToOpen, QStringList {document});
    QProcess text;
    // Needs pdftotext on the search path. The final dash sends the text to standard output, so no
    // second file is created.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), document, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(TestSupport::EventWaitMs));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Station Number 1 - Examiner Sheet"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Greets the patient")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Cronbach's Alpha")));
    // Trimmed because the text layout of the converter need not keep the blanks a figure is padded
    // with.
    EXPECT_TRUE(printed.contains(F(2.25).trimmed()));
}

// GoogleTest runs the TEST_P bodies above only once their suite is instantiated.
VT_INSTANTIATE_DIALECT_TESTS(StatisticsReport);
