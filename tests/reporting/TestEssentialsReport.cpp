/*
 * Checks the report of failed essentials: which lines it prints for whom, how the rows are shaded,
 * and how the summary counts and sorts the stations. The fixture writes two stations and the marks
 * of four candidates; a test stores with Consider which kinds of essentials count, then calls Run,
 * which executes the report and returns its printed lines. Consider has to come before Run,
 * because the report is handed the user's stored settings and not the selection itself. RowShade
 * and the page checks read the document that the latest Run left in the recording windows.
 */
#include <array>

#include <gtest/gtest.h>

#include "model/CustomOSCEItem.h"
#include "reporting/EssentialsReport.h"
#include "reporting/ScoreSelection.h"
#include "tests/reporting/AnalysisReportFixture.h"

// The failed essentials over two stations: station 1 has an examiner item with a positive essential (a long
// description), a negative essential and a plain response; station 2 a positive essential. Four candidates.
namespace
{
    // The text holds a tab and is longer than 50 characters, so one string tests both the
    // replacement of the tab by a blank and the cut with dots at its end.
    const QByteArray LongText =
        QByteArrayLiteral("Washes\thands before touching the patient, and explains every step of the procedure");

    class EssentialsReport : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            // Each empty pair of braces makes one response. The flags and texts are set through
            // the returned item before SaveStations, and first is not used again once the second
            // item is added.
            TCustomOSCEItem& first = AddItem(AddStation(1, ossInteractive), ptExaminer, {{}, {}, {}});
            first.Responses()[0].fEssentialPositive = true;
            first.Responses()[0].fText = LongText;
            first.Responses()[1].fEssentialNegative = true;
            first.Responses()[1].fText = QByteArrayLiteral("Hurts the patient");
            first.Responses()[2].fText = QByteArrayLiteral("Closes the door");
            TCustomOSCEItem& second = AddItem(AddStation(2, ossInteractive), ptExaminer, {{}});
            second.Responses()[0].fEssentialPositive = true;
            second.Responses()[0].fText = QByteArrayLiteral("Checks the name");
            SaveStations();
            // Candidate 2 bears the name "(NOT USED)", which the report is expected to leave out,
            // so that the row reads "N2" and not "N2 (NOT USED)".
            const QStringList names {
                QStringLiteral("Ann"), QStringLiteral("(NOT USED)"), QStringLiteral("Cid"), QStringLiteral("Dee")};
            // Marks per candidate: station 1 responses 1 to 3, station 2 response 1.
            const std::array<std::array<double, 4>, 4> marks {{{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 1, 1}}};
            // A positive essential fails on 0 and a negative one on a mark. Candidate 1 with 0, 1,
            // 0, 1 thus fails both essentials of station 1 and passes station 2; candidate 2 fails
            // station 2 alone; candidate 3 fails the positive essential of both stations;
            // candidate 4 fails none. The third mark belongs to the plain response and has no
            // effect.
            for (int c = 1; c <= 4; ++c) {
                AddPerson(false, c, QStringLiteral("N%1").arg(c), names[c - 1], QString(), QString());
                const auto& m = marks[static_cast<std::size_t>(c - 1)];
                AddRows({{.CandRef = c, .Station = 1, .Person = ptExaminer, .Response = 1, .Score = m[0]},
                         {.CandRef = c, .Station = 1, .Person = ptExaminer, .Response = 2, .Score = m[1]},
                         {.CandRef = c, .Station = 1, .Person = ptExaminer, .Response = 3, .Score = m[2]},
                         {.CandRef = c, .Station = 2, .Person = ptExaminer, .Response = 1, .Score = m[3]}});
            }
            ResponsesWritten();
        }

        // Starts from a new selection, so settings other than these two keep their defaults,
        // whatever an earlier call stored.
        void Consider(TEssential positive, TEssential negative)
        {
            TScoreSelection selection;
            selection.fEssPositive = positive;
            selection.fEssNegative = negative;
            selection.SaveToUser(*FGlobals);
        }

        QStringList Run()
        {
            FWindows.Previewed.clear();
            TEssentialsReport report(&FOSCE, nullptr, *FGlobals);
            report.Execute();
            // EXPECT is used because the ASSERT macros return without a value and do not compile
            // in a function that returns one.
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return PrintedLines();
        }

        // The shade of the data row printed with the text, from the page's recorded shades.
        int RowShade(const QString& text) const
        {
            const TReportPage& page = FWindows.Previewed.first().Pages.first();
            // The baseline stays at -1 when no item has exactly this text; no shade on the page
            // then matches and the result is 0, the same as for a white row. A test expecting 0
            // therefore needs another check that the text is printed.
            double baseline = -1;
            for (const TReportItem& item : page.Items) {
                // The text must be the whole cell. The loop goes on after a hit, so for a text
                // printed in several rows the last one counts.
                if (const auto* printed = std::get_if<TReportText>(&item); printed && printed->Text == text) {
                    baseline = printed->Origin.y();
                }
            }
            for (const TReportItem& item : page.Items) {
                // A row's shade is the first band that starts above the text's baseline and
                // reaches down to it or beyond.
                if (const auto* shade = std::get_if<TReportShade>(&item);
                    shade && shade->Rect.top() < baseline && shade->Rect.bottom() >= baseline) {
                    // White counts as 0 and any other colour as 15, so the result tells shaded
                    // from unshaded but not one grey from another.
                    return shade->Color == qRgb(255, 255, 255) ? 0 : 15;
                }
            }
            return 0;
        }
    };
} // namespace

TEST_P(EssentialsReport, FailureLinesShadedByCandidateAndSummarySortedByCount)
{
    Consider(esConsider, esConsider);
    const QStringList lines = Run();
    const QString all = lines.join(u'\n');
    // The expected rows use the report's own shortened text; the three checks below pin what that
    // shortening has to give.
    const QString cut = TEssentialsReport::ResponseText(LongText);
    EXPECT_LE(cut.size(), 50);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Washes hands"))) << cut.toStdString();

    const QStringList expected {
        QStringLiteral("Candidate|Station|Response"),
        QStringLiteral("N1 Ann|Station 1|") + cut,
        QStringLiteral("N1 Ann|Station 1|Hurts the patient"),
        QStringLiteral("N2|Station 2|Checks the name"),
        QStringLiteral("N3 Cid|Station 1|") + cut,
        QStringLiteral("N3 Cid|Station 2|Checks the name"),
    };
    // Three more lines have to follow the table: the summary's heading and its two stations.
    ASSERT_GE(lines.size(), expected.size() + 3) << all.toStdString();
    const qsizetype start = lines.indexOf(expected.first());
    ASSERT_GE(start, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(start, expected.size()), expected) << all.toStdString();
    // The plain response and the candidate who passed every essential print nothing.
    EXPECT_FALSE(all.contains(QStringLiteral("Closes the door")));
    EXPECT_FALSE(all.contains(QStringLiteral("N4")));

    // One candidate's lines share a shade; the next candidate takes the other.
    EXPECT_EQ(RowShade(QStringLiteral("Hurts the patient")), 15);
    // N2 stands alone in its cell because the name "(NOT USED)" is not printed.
    EXPECT_EQ(RowShade(QStringLiteral("N2")), 0);
    EXPECT_EQ(RowShade(QStringLiteral("N3 Cid")), 15);

    // The summary on a page of its own: station 1 with three failures before station 2 with two.
    const TReportDocument& document = FWindows.Previewed.first();
    ASSERT_EQ(document.Pages.size(), 2);
    const QStringList summary = PageLines(document, 1);
    const qsizetype heading = summary.indexOf(QStringLiteral("Summary"));
    ASSERT_GE(heading, 0) << summary.join(u'\n').toStdString();
    // The 3 is made up of candidate 1's two failures and candidate 3's one; the 2 is one failure
    // each of candidates 2 and 3.
    EXPECT_EQ(summary.mid(heading + 1, 2),
              (QStringList {QStringLiteral("Station 1: |3 Candidates failed."),
                            QStringLiteral("Station 2: |2 Candidates failed.")}));
}

TEST_P(EssentialsReport, OnlyTheEssentialsConsideredCountAndTheSingularReadsSo)
{
    // Without the positive essentials the only failure left is candidate 1's mark on the negative
    // one, which gives the count of 1 and the singular.
    Consider(esIgnore, esConsider);
    QStringList lines = Run();
    EXPECT_TRUE(lines.contains(QStringLiteral("N1 Ann|Station 1|Hurts the patient")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Checks the name")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Station 1: |1 Candidate failed.")));

    Consider(esIgnore, esIgnore);
    lines = Run();
    const TReportDocument& document = FWindows.Previewed.first();
    // With nothing to consider the report still prints both pages, the second with its heading but
    // no station lines.
    ASSERT_EQ(document.Pages.size(), 2);
    const QStringList summary = PageLines(document, 1);
    EXPECT_TRUE(summary.contains(QStringLiteral("Summary")));
    EXPECT_FALSE(summary.join(u'\n').contains(QStringLiteral("failed."))) << summary.join(u'\n').toStdString();
    // A row of the table would hold its station between bars, so this text stands for any failure
    // line at all.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("|Station ")));
}

VT_INSTANTIATE_DIALECT_TESTS(EssentialsReport);
