/*
 * Runs the comparative report on a small examination and compares what it prints with figures
 * worked out by hand from the marks. The fixture fills the database, Run sends the report to
 * recording windows, and the tests read the previewed pages back as lines of text and as drawn
 * rectangles. The marks in SetUpDatabase feed the expected means, deviations and bar lengths, so a
 * change to one of them has to be carried through the expectations. The second test covers the
 * path on which the report ends with a message instead of a page.
 */
#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/sql/SqlExec.h"
#include "model/ClientDef.h"
#include "model/ExtraFields.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/ComparativeReport.h"
#include "tests/reporting/AnalysisReportFixture.h"

// The comparison of cohorts over three stations scored 0 to 10: at station 1 four candidates in the cohorts "9",
// "10", "10" and none; at station 2 only the first; nobody was marked at station 3.
namespace
{
    class ComparativeReport : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            // The field is filled in completely before the next one is added, so this reference is
            // not used after the collection has grown.
            TExtraField& room = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Room"));
            room.fDescription = QStringLiteral("Room");
            TExtraField& cohort = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Cohort"));
            cohort.fDescription = QStringLiteral("Cohort Year");
            // Cohort is marked for analysis and Room is not, though the candidates carry a value
            // for both.
            cohort.fAnalysis = true;
            // The scores "0" to "10" make 10 the full mark, so a mean of 5 is a mean percentage of
            // 50.
            QStringList scores;
            for (int score = 0; score <= 10; ++score) {
                scores << QString::number(score);
            }
            for (int number = 1; number <= 3; ++number) {
                AddItem(AddStation(number, ossInteractive), ptExaminer, {{1, scores}});
            }
            SaveStations();
            // The null string leaves "Cohort=" with nothing after it, so the fourth candidate has
            // the field with an empty value, which the report groups under an empty key.
            const QStringList cohorts {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("10"), QString()};
            const double marks[] = {8, 6, 4, 10};
            for (int c = 1; c <= 4; ++c) {
                AddPerson(false, c, QStringLiteral("N%1").arg(c), QStringLiteral("Name %1").arg(c), {}, {});
                // The column takes one name=value pair a line, parted by CR LF: candidate 1 gets
                // "Room=R1" and "Cohort=9".
                ExecSql(Db(),
                        QStringLiteral("UPDATE cands SET extrafields = ? WHERE candref = ?"),
                        {QStringLiteral("Room=R%1\r\nCohort=%2").arg(c).arg(cohorts[c - 1]), c});
                AddRows({{.CandRef = c, .Station = 1, .Person = ptExaminer, .Score = marks[c - 1]}});
            }
            AddRows({{.CandRef = 1, .Station = 2, .Person = ptExaminer, .Score = 5}});
            ResponsesWritten();
        }

        // The report is asked for by the field's description, "Cohort Year", not by its name,
        // "Cohort". Clearing the list first makes the returned document this run's own; when
        // nothing was previewed, value(0) gives an empty document instead of failing, so the test
        // without output can use Run too.
        TReportDocument Run(const QString& field = QStringLiteral("Cohort Year"))
        {
            FWindows.Previewed.clear();
            TComparativeReport report(&FOSCE, nullptr, *FGlobals);
            report.SetReportField(field);
            report.Execute();
            return FWindows.Previewed.value(0);
        }

        // The width of six is part of the compared text: 5 becomes "  5.00" and 10 becomes "
        // 10.00".
        static QString F(double value)
        {
            return QString::asprintf("%6.2f", value);
        }
    };
} // namespace

TEST_P(ComparativeReport, GroupsInStringOrderWithTheOverallRowAndTheBars)
{
    // The scoring style is not asked for: the report scores percentages.
    FWindows.ConfirmScoring = false;
    const TReportDocument document = Run();
    // Station 3, where nobody was marked, gets no page.
    ASSERT_EQ(document.Pages.size(), 2);
    const QStringList lines = PageLines(document, 0);
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Statistical Analysis"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Station S1: Station 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Number of|Number|Pass rate|Mean|Standard")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Cohort Year|Candidates|Passed|%|Score|Deviation")));

    // The empty key first, "10" before "9"; a group of one has no standard deviation.
    const QStringList rows {
        QStringLiteral("1|1|100.00|") + F(10) + QStringLiteral("|--"),
        QStringLiteral("10|2|2|100.00|") + F(5) + QLatin1Char('|') + F(std::sqrt(2.0)),
        QStringLiteral("9|1|1|100.00|") + F(8) + QStringLiteral("|--"),
    };
    const qsizetype first = lines.indexOf(rows.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, 3), rows) << all.toStdString();
    // The overall mean is (8 + 6 + 4 + 10) / 4 = 7. The squared distances 1, 1, 9 and 9 add up to
    // 20, divided by n - 1 = 3. The cohort "10" goes the same way: 6 and 4 lie 1 from their mean
    // 5, so 2 / 1 gives the root of 2.
    EXPECT_EQ(lines.value(first + 3),
              QStringLiteral("Overall|4|4|100.00|") + F(7) + QLatin1Char('|') + F(std::sqrt(20.0 / 3)))
        << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Mean Percentage Score")));
    EXPECT_TRUE(lines.contains(QStringLiteral("10|") + F(50) + QStringLiteral("%")));

    // The bars from 4.4 inches, 0.035 inch a percentage point: the full mark reaches 7.9.
    QList<double> ends;
    // The grey fill tells the bars from other rectangles on the page. Their order in the item list
    // is expected to be that of the group rows, and the count of three shows that the overall row
    // has no bar.
    for (const TReportItem& item : document.Pages.first().Items) {
        if (const auto* bar = std::get_if<TReportRect>(&item); bar && bar->Brush.Color == qRgb(128, 128, 128)) {
            EXPECT_NEAR(bar->Rect.left(), 4.4, 1e-9);
            EXPECT_NEAR(bar->Rect.height(), 0.18, 1e-9);
            ends << bar->Rect.right();
        }
    }
    ASSERT_EQ(ends.size(), 3);
    // The means 10, 5 and 8 are 100, 50 and 80 percent, so the bars end at 4.4 + 3.5 = 7.9, 6.15
    // and 7.2 inches.
    EXPECT_NEAR(ends[0], 7.9, 1e-6);
    EXPECT_NEAR(ends[1], 4.4 + 0.035 * 50, 1e-6);
    EXPECT_NEAR(ends[2], 4.4 + 0.035 * 80, 1e-6);

    // Station 2: only the candidate marked there.
    const QStringList second = PageLines(document, 1);
    EXPECT_TRUE(second.contains(QStringLiteral("9|1|1|100.00|") + F(5) + QStringLiteral("|--")))
        << second.join(u'\n').toStdString();
    EXPECT_FALSE(second.join(u'\n').contains(QStringLiteral("10|2|")));
}

TEST_P(ComparativeReport, AFieldNoneHasSaysSoAndPrintsNothing)
{
    TScriptedPrompt prompt;
    // The prompt is declared before the scope that refers to it, so it outlives the scope.
    TPromptScope scope(prompt);
    Run(QString());
    EXPECT_TRUE(FWindows.Previewed.isEmpty());
    // The run has to end before the print set-up is shown, not just before the preview.
    EXPECT_EQ(FWindows.PrintSetups, 0);
    ASSERT_EQ(prompt.Count(), 1);
    EXPECT_EQ(prompt.Messages().first().Kind, pkInformation);
    EXPECT_TRUE(prompt.LastText().contains(QStringLiteral("field"))) << prompt.LastText().toStdString();
}

VT_INSTANTIATE_DIALECT_TESTS(ComparativeReport);
