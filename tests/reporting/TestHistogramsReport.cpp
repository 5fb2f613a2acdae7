/*
 * Tests how scores are sorted into histogram bins, how a box is read off those bins, and what the
 * two reports print from them. The first tests call the bin functions directly. The others run a
 * report over the fixture's database: Execute leaves the finished document in FWindows.Previewed,
 * and the helpers pick its texts out by font size, 8 for labels, 10 for chart and axis titles, 16
 * for page titles. The station choice is set in FWindows before Execute, and the purposes and
 * titles the report asked with are read there afterwards.
 */
#include <variant>

#include <gtest/gtest.h>

#include "platform/reportcanvas/ReportDocument.h"
#include "model/Candidate.h"
#include "model/OSCEStationDetail.h"
#include "reporting/BoxPlotReport.h"
#include "reporting/HistogramBins.h"
#include "reporting/HistogramsReport.h"
#include "reporting/ScoreSelection.h"
#include "tests/reporting/AnalysisReportFixture.h"

// The bins of the histograms and the boxes of the box plots, then both reports over eight stations marked by two
// examiners: 12.34 and 12.31 by examiner 11 for the first two candidates, 5 by examiner 12 for the third.
TEST(HistogramBins, KeysSortInNumericOrderAndRoundToATenth)
{
    // A key is the score plus 1000 with four whole digits and one decimal, so that comparing keys
    // as text gives numeric order: -5 becomes 0995.0 and sorts before 1000.0. 0.25 is exact in
    // binary, a true half, and so rounds to 1000.2 rather than 1000.3.
    EXPECT_EQ(HistogramKey(12.34), QStringLiteral("1012.3"));
    EXPECT_EQ(HistogramKey(12.31), HistogramKey(12.34));
    EXPECT_EQ(HistogramKey(-5), QStringLiteral("0995.0"));
    EXPECT_EQ(HistogramKey(0.25), QStringLiteral("1000.2")) << "halves to even";
    EXPECT_NEAR(HistogramKeyScore(QStringLiteral("1012.3")), 12.3, 1e-9);
    THistogramBins bins;
    for (const float score : {100.0F, -3.0F, 12.3F, 5.0F, 12.34F}) {
        CountHistogramScore(bins, score, score - 10);
    }
    QStringList keys;
    for (const auto& [key, bin] : bins) {
        keys << key;
    }
    EXPECT_EQ(
        keys,
        (QStringList {
            QStringLiteral("0997.0"), QStringLiteral("1005.0"), QStringLiteral("1012.3"), QStringLiteral("1100.0")}));
    const THistogramScore& shared = bins.at(QStringLiteral("1012.3"));
    EXPECT_EQ(shared.fCount, 2);
    EXPECT_FLOAT_EQ(shared.fScore, 12.3F) << "the first score counted";
    EXPECT_FLOAT_EQ(shared.fDeviation, 12.34F - 10) << "the last deviation counted";

    // Adds bins for whole scores between 3 and 6: 4 gets an empty one, while 5 was counted before
    // and is not reset.
    PrefillHistogramBins(bins, 3, 6);
    EXPECT_EQ(bins.at(QStringLiteral("1004.0")).fCount, 0);
    EXPECT_EQ(bins.at(QStringLiteral("1005.0")).fCount, 1) << "a bin already there keeps its count";
}

// The box of one to eight marks: the first quartile at the first bin whose running count reaches a quarter of the
// marks (whole marks), the third where it exceeds the marks less that quarter.
struct TBoxCase
{
    const char* Name;
    std::vector<float> Deviations;
    float First;
    float Third;
};

class BoxPlotQuartiles : public ::testing::TestWithParam<TBoxCase>
{
};

TEST_P(BoxPlotQuartiles, FollowTheRunningCount)
{
    THistogramBins bins;
    double sum = 0;
    for (const float deviation : GetParam().Deviations) {
        // Each mark is binned under its deviation plus 10, so the keys follow the order of the
        // deviations and the marks may come unsorted, as in the case six. Equal marks share one
        // bin with a higher count.
        CountHistogramScore(bins, deviation + 10, deviation);
        sum += deviation;
    }
    int count = 0;
    const TExaminerBoxPlotScores box = BoxPlotScores(bins, count);
    const auto& marks = GetParam().Deviations;
    EXPECT_EQ(count, static_cast<int>(marks.size()));
    EXPECT_FLOAT_EQ(box.LowestScore, *std::min_element(marks.begin(), marks.end()));
    EXPECT_FLOAT_EQ(box.HighestScore, *std::max_element(marks.begin(), marks.end()));
    // The mean must weigh each bin by its count: 1, 1, 2, 3, 9 gives 16 / 5 = 3.2, not the 3.75 of
    // the four distinct values.
    EXPECT_NEAR(box.MeanScore, sum / marks.size(), 1e-5);
    EXPECT_FLOAT_EQ(box.FirstQuartile, GetParam().First);
    EXPECT_FLOAT_EQ(box.ThirdQuartile, GetParam().Third);
}

// With eight marks a quarter is 2: the running count reaches 2 at the mark 2 and first exceeds 6
// at the mark 7. With seven the quarter is 1, so the third quartile needs a count above 6, which
// only the last mark gives. Below four marks the quarter is 0 and no count can exceed the total,
// so the third quartile expected is the highest mark.
INSTANTIATE_TEST_SUITE_P(BoxPlot,
                         BoxPlotQuartiles,
                         ::testing::Values(TBoxCase {"one", {5}, 5, 5},
                                           TBoxCase {"two", {-1, 3}, -1, 3},
                                           TBoxCase {"three", {1, 2, 3}, 1, 3},
                                           TBoxCase {"four", {1, 2, 3, 4}, 1, 4},
                                           TBoxCase {"fiveWithARepeat", {1, 1, 2, 3, 9}, 1, 9},
                                           TBoxCase {"six", {6, 5, 4, 3, 2, 1}, 1, 6},
                                           TBoxCase {"seven", {1, 2, 3, 4, 5, 6, 7}, 1, 7},
                                           TBoxCase {"eight", {1, 2, 3, 4, 5, 6, 7, 8}, 2, 7}),
                         [](const ::testing::TestParamInfo<TBoxCase>& info) { return std::string(info.param.Name); });

namespace
{
    class HistogramsReport : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            for (int number = 1; number <= 8; ++number) {
                TOSCEStation& station = AddStation(number, ossInteractive);
                // The item's marks of 3 and 17 bound the station's range, which the whole-number
                // test expects to see along the axis.
                AddItem(station, ptExaminer, {{1, {QStringLiteral("3"), QStringLiteral("17")}}});
                if (number == 1) {
                    // Station 1 alone has a predicted mark, so the box plot titles can be checked
                    // both with and without one.
                    station.SetPredictedMark(10);
                }
            }
            SaveStations();
            for (int c = 1; c <= 3; ++c) {
                AddPerson(
                    false, c, QStringLiteral("N%1").arg(c), QStringLiteral("Name %1").arg(c), QString(), QString());
            }
            AddPerson(true, 11, QStringLiteral("E11"), QStringLiteral("Dr Eleven"), QString(), QString());
            AddPerson(true, 12, QStringLiteral("E12"), QStringLiteral("Dr Twelve"), QString(), QString());
            for (int number = 1; number <= 8; ++number) {
                AddRows({{.CandRef = 1, .Station = number, .Examiner = 11, .Score = 12.34},
                         {.CandRef = 2, .Station = number, .Examiner = 11, .Score = 12.31},
                         {.CandRef = 3, .Station = number, .Examiner = 12, .Score = 5}});
            }
            ResponsesWritten();
            FWindows.StationChoice = -1;
        }

        void Cardinal(bool value)
        {
            // The selection is loaded first so that saving it changes fCardinal alone and keeps
            // the user's other settings.
            TScoreSelection selection;
            selection.LoadFromUser(*FGlobals);
            selection.fCardinal = value;
            selection.SaveToUser(*FGlobals);
        }

        const TReportDocument& Document() const
        {
            // first() needs a non-empty list, so the tests assert the number of previews before
            // calling this or the helpers built on it.
            return FWindows.Previewed.first();
        }

        // The texts of a page in the given size.
        QStringList Texts(int page, double size) const
        {
            QStringList texts;
            for (const TReportItem& item : Document().Pages.at(page).Items) {
                if (const auto* text = std::get_if<TReportText>(&item); text && text->Font.Size == size) {
                    texts << text->Text;
                }
            }
            return texts;
        }

        // The chart titles of a page (in the title font).
        QStringList ChartTitles(int page) const
        {
            QStringList titles;
            for (const QString& text : Texts(page, 10)) {
                // Axis titles share size 10, so the wording has to tell them apart from the titles
                // of the charts.
                if (text.contains(QStringLiteral(" - Station ")) || text.startsWith(QStringLiteral("All "))
                    || text.startsWith(QStringLiteral("Examiner "))) {
                    titles << text;
                }
            }
            return titles;
        }

        // The lowest baseline of the page's header and title texts and the top of its drawings.
        std::pair<double, double> HeaderBottomAndChartTop(int page) const
        {
            // y grows down the page, so the header's lowest baseline is its largest y and the
            // chart's top the smallest y of its lines. Both starting values give way to the first
            // match; a page without lines returns 1e9.
            double header = 0;
            double chart = 1e9;
            for (const TReportItem& item : Document().Pages.at(page).Items) {
                if (const auto* text = std::get_if<TReportText>(&item); text && text->Font.Size >= 16) {
                    header = std::max(header, text->Origin.y());
                } else if (const auto* line = std::get_if<TReportLine>(&item)) {
                    chart = std::min({chart, line->From.y(), line->To.y()});
                }
            }
            return {header, chart};
        }
    };
} // namespace

TEST_P(HistogramsReport, EightStationsOverTwoPagesThenTheExaminationOnALandscapePage)
{
    THistogramsReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    EXPECT_EQ(FWindows.StationPurposes, QStringList {QStringLiteral("THistogramsReport_ByStation")});
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Station Histograms")});
    ASSERT_EQ(Document().Pages.size(), 3);
    EXPECT_EQ(ChartTitles(0),
              (QStringList {QStringLiteral("S1 - Station 1"),
                            QStringLiteral("S2 - Station 2"),
                            QStringLiteral("S3 - Station 3"),
                            QStringLiteral("S4 - Station 4"),
                            QStringLiteral("S5 - Station 5"),
                            QStringLiteral("S6 - Station 6")}));
    EXPECT_EQ(ChartTitles(1), (QStringList {QStringLiteral("S7 - Station 7"), QStringLiteral("S8 - Station 8")}));
    EXPECT_EQ(ChartTitles(2), QStringList {QStringLiteral("All Stations")});
    EXPECT_EQ(Document().Pages[0].Orientation, roPortrait);
    EXPECT_EQ(Document().Pages[2].Orientation, roLandscape);
    for (int page = 0; page < 3; ++page) {
        const auto [header, chart] = HeaderBottomAndChartTop(page);
        EXPECT_GT(chart, header) << "page " << page + 1;
    }
    // 12.34 and 12.31 share a bin; the labels carry one decimal.
    const QStringList labels = Texts(0, 8);
    EXPECT_EQ(labels.count(QStringLiteral("12.3")), 6);
    EXPECT_EQ(labels.count(QStringLiteral("5.0")), 6);
    EXPECT_FALSE(labels.contains(QStringLiteral("12.34")));
    // The examination's totals: 8 x 12.34, 8 x 12.31 and 8 x 5.
    const QStringList totals = Texts(2, 8);
    // Totals are rounded after summing: 8 x 12.34 = 98.72 gives 98.7 and 8 x 12.31 = 98.48 gives
    // 98.5, whereas marks already rounded to 12.3 would give 98.4 for both.
    for (const QString& total : {QStringLiteral("98.7"), QStringLiteral("98.5"), QStringLiteral("40.0")}) {
        EXPECT_TRUE(totals.contains(total)) << total.toStdString();
    }
    EXPECT_TRUE(Texts(0, 10).contains(QStringLiteral("No. of Candidates")));
}

TEST_P(HistogramsReport, WholeNumbersFillTheStationsRangeWithAClosingLabel)
{
    Cardinal(true);
    THistogramsReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    QStringList labels = Texts(0, 8);
    // The value labels (left of the axis) come first in each chart; the first chart's point labels end in 18.
    const qsizetype first = labels.indexOf(QStringLiteral("18")) - 15;
    // The sixteen labels 3 to 18 stand together, so the first lies 15 places before 18, which
    // closes the slot for 17. If 18 is missing, indexOf returns -1 and first becomes -16, which
    // this assertion catches before the list is cut.
    ASSERT_GE(first, 0) << labels.join(u' ').toStdString();
    QStringList points;
    for (int k = 3; k <= 18; ++k) {
        points << QString::number(k);
    }
    EXPECT_EQ(labels.mid(first, points.size()), points);
}

TEST_P(HistogramsReport, OneExaminersMarksOnly)
{
    auto examiner = std::make_unique<TCandidate>();
    examiner->fCandRef = 11;
    examiner->fCandNo = QStringLiteral("E11");
    examiner->fCandName = QStringLiteral("Dr Eleven");
    THistogramsReport report(&FOSCE, nullptr, *FGlobals);
    report.SetExaminerNo(11);
    // Hands the candidate object over to the report; its fCandNo and fCandName make up the page
    // title checked below, while the number set above selects the marks.
    report.SetExaminer(std::move(examiner));
    report.Execute();
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    EXPECT_EQ(FWindows.StationPurposes, QStringList {QStringLiteral("THistogramsReport_ByExaminer")});
    ASSERT_EQ(Document().Pages.size(), 2) << "no examination page";
    EXPECT_EQ(Document().Pages[1].Orientation, roPortrait);
    EXPECT_TRUE(Texts(0, 16).contains(QStringLiteral("Examiner E11 - Dr Eleven")));
    const QStringList labels = Texts(0, 8);
    EXPECT_EQ(labels.count(QStringLiteral("12.3")), 6);
    EXPECT_FALSE(labels.contains(QStringLiteral("5.0")));
    EXPECT_EQ(report.ExaminerNo(), 11);
}

TEST_P(HistogramsReport, EveryExaminerInTurnWithTheirPageTitles)
{
    FWindows.StationChoice = 3;
    FWindows.StationReportTitle = QStringLiteral("Autumn sitting");
    THistogramsReport report(&FOSCE, nullptr, *FGlobals);
    // -1 asks for every examiner in turn. The report goes through 11 and 12 but must leave
    // ExaminerNo at -1, as the last check demands.
    report.SetExaminerNo(-1);
    report.Execute();
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    ASSERT_EQ(Document().Pages.size(), 1) << "one station: the examiners' charts share the page";
    EXPECT_EQ(ChartTitles(0),
              (QStringList {QStringLiteral("Examiner E11 - Dr Eleven"), QStringLiteral("Examiner E12 - Dr Twelve")}));
    EXPECT_TRUE(Texts(0, 16).contains(QStringLiteral("Station S3 - Station 3")));
    EXPECT_TRUE(Texts(0, 16).contains(QStringLiteral("Autumn sitting")));
    EXPECT_EQ(report.ExaminerNo(), -1) << "the shell's choice is kept";
}

TEST_P(HistogramsReport, BoxPlotHasAPagePerStationWithABoxPerExaminer)
{
    Cardinal(true);
    {
        // The block destroys the report before the selection is read back below, so the check on
        // fCardinal holds for the state after both Execute and the destructor.
        TBoxPlotReport report(&FOSCE, nullptr, *FGlobals);
        report.Execute();
    }
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    EXPECT_EQ(FWindows.StationPurposes, QStringList {QStringLiteral("TBoxPlotReport")});
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Station Examiner Analysis")});
    ASSERT_EQ(Document().Pages.size(), 8);
    EXPECT_EQ(Document().Pages[0].Orientation, roLandscape);
    EXPECT_TRUE(Texts(0, 16).contains(QStringLiteral("Station S1 - Station 1")));
    const QStringList titles = Texts(0, 10);
    EXPECT_TRUE(titles.contains(QStringLiteral("Station Examiner Analysis")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Examiner Number")));
    // Formats the mark with the exam settings from the same globals the report is given, so the
    // expected title follows those settings instead of a fixed text.
    const QString predicted = FGlobals->ExamSettings().Print(10, ppStatsRaw, {});
    EXPECT_TRUE(titles.contains(QStringLiteral("Deviation from Predicted Mark ( %1 )").arg(predicted)))
        << titles.join(u'|').toStdString();
    // Station 2 has no predicted mark. On a string list contains compares whole entries, so a
    // title with a bracketed mark would not match.
    EXPECT_TRUE(Texts(1, 10).contains(QStringLiteral("Deviation from Predicted Mark")));
    const QStringList labels = Texts(0, 8);
    EXPECT_LT(labels.indexOf(QStringLiteral("E11")), labels.indexOf(QStringLiteral("E12")));
    const auto [header, chart] = HeaderBottomAndChartTop(0);
    EXPECT_GT(chart, header);
    TScoreSelection selection;
    selection.LoadFromUser(*FGlobals);
    EXPECT_TRUE(selection.fCardinal) << "the whole-number switch is the user's again";
}

// TEST_P bodies run only through an instantiation, so without this line the report tests above
// would not be run.
VT_INSTANTIATE_DIALECT_TESTS(HistogramsReport);
