/*
 * Tests the percentile arithmetic on plain numbers first, then the two reports that print its
 * result as arrows. A candidate's value is counted against a group, the counts become a
 * percentage, and the percentage picks one of four bands. The report tests use a database with
 * five candidates; Run stores the options, executes a report with a filter for the candidates
 * reported and one for those compared, and returns the printed lines. They also check that the
 * user's own filter on the shared candidate table survives a run.
 */
#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include <QProcess>
#include <QtNumeric>

#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "reporting/DomainReport.h"
#include "reporting/FeedbackOptions.h"
#include "reporting/PercentileBands.h"
#include "reporting/PercentileFeedbackReport.h"
#include "reporting/PrintSetup.h"
#include "tests/reporting/AnalysisReportFixture.h"
#include "tests/support/EventWait.h"

namespace
{
    // One case for the percentile functions: the inputs, the counts expected from them, and the
    // band those counts lead to. Band is empty where no percentage can be formed.
    struct TBandRow
    {
        const char* Name;
        float Value;
        std::vector<float> Group;
        // The divisor for Percentile. Missing values belong to it as well: {1, 2, 2, Nan} has size
        // 4.
        int Size;
        TPercentileCounts Counts;
        std::optional<TFeedbackBand> Band;
    };

    // Gives 1 to count, both included, and an empty list for 0.
    std::vector<float> Range(int count)
    {
        std::vector<float> values;
        for (int value = 1; value <= count; ++value) {
            values.push_back(static_cast<float>(value));
        }
        return values;
    }

    class PercentileBandRows : public testing::TestWithParam<TBandRow>
    {
    };

    // Has to stand before BandRows, which copies it: variables of one source file are initialised
    // in the order they are defined.
    const float Nan = qQNaN();

    // Half of the equal values count as below. For the candidate with a missing value, {0, 3, 0}
    // of 3 gives 1.5 x 100 / 3 = 50, the middle band; a fixed half instead would give 17, the
    // lower band.
    const TBandRow BandRows[] = {
        // The highest of 20: (19 + 0.5) x 100 / 20 = 97.5, which rounds to 98.
        {"highest of twenty", 20, Range(20), 20, {19, 1, 0}, fbUpper},
        {"lowest of twenty", 1, Range(20), 20, {0, 1, 19}, fbBottom},
        // 5.5 per cent: halves to even give 6, the lower band.
        {"band limit rounds to even", 3, Range(20), 20, {2, 1, 17}, fbLower},
        {"twenty-five per cent", 5.5f, Range(20), 20, {5, 0, 15}, fbLower},
        {"middle", 10, Range(20), 20, {9, 1, 10}, fbMiddle},
        // Ties and missing values count as equal.
        {"ties and a missing value", 2, {1, 2, 2, Nan}, 4, {1, 3, 0}, fbMiddle},
        {"a missing value of the candidate", Nan, {1, 2, 3}, 3, {0, 3, 0}, fbMiddle},
        // A candidate outside the group counts only the group's values.
        {"outside the group", 100, {1, 2, 3}, 3, {3, 0, 0}, fbUpper},
        {"empty group", 5, {}, 0, {0, 0, 0}, std::nullopt},
    };

    TEST_P(PercentileBandRows, CountsAndBand)
    {
        const TBandRow& row = GetParam();
        const TPercentileCounts counts = CountPercentile(row.Value, row.Group);
        EXPECT_EQ(counts.Below, row.Counts.Below);
        EXPECT_EQ(counts.Equal, row.Counts.Equal);
        EXPECT_EQ(counts.Above, row.Counts.Above);
        // An empty group gives no percentage, and PercentileBand passes that on as no band, so the
        // two calls can be chained without a check between them.
        EXPECT_EQ(PercentileBand(Percentile(counts, row.Size)), row.Band);
    }

    INSTANTIATE_TEST_SUITE_P(Rows,
                             PercentileBandRows,
                             testing::ValuesIn(BandRows),
                             [](const testing::TestParamInfo<TBandRow>& info) {
                                 std::string name = info.param.Name;
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so "twenty-five per cent" becomes
                                 // "twenty_five_per_cent".
                                 std::replace(name.begin(), name.end(), ' ', '_');
                                 std::replace(name.begin(), name.end(), '-', '_');
                                 return name;
                             });

    TEST(PercentileBands, PercentagesAndCountsText)
    {
        EXPECT_EQ(Percentile({19, 1, 0}, 20), 98);
        EXPECT_EQ(Percentile({0, 0, 0}, 0), std::nullopt);
        // Values outside 0 to 100 get no band instead of the nearest one.
        EXPECT_EQ(PercentileBand(101), std::nullopt);
        EXPECT_EQ(PercentileBand(-1), std::nullopt);
        // 5 and 6 lie on either side of the lowest limit. 26 is already middle, while the 25 per
        // cent row above still falls in the lower band.
        EXPECT_EQ(PercentileBand(5), fbBottom);
        EXPECT_EQ(PercentileBand(6), fbLower);
        EXPECT_EQ(PercentileBand(26), fbMiddle);
        EXPECT_EQ(PercentileBand(76), fbUpper);
        EXPECT_EQ(PercentileCountsText({12, 1, 7}), QStringLiteral("12/1/7"));
    }

    // Three interactive stations scored 0 to 10 with a learning objective each at station 1 and 2 ("Airway",
    // "Breathing"); five candidates in two centres, scored 2, 4, 6, 8, 10 at each station.
    class PercentileFeedback : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            FOSCE.fTopics.AddTopic(1, QStringLiteral("Airway"));
            FOSCE.fTopics.AddTopic(2, QStringLiteral("Breathing"));
            QStringList scores;
            // Eleven scores, 0 to 10 inclusive, which makes 10 the maximum of a station.
            for (int score = 0; score <= 10; ++score) {
                scores << QString::number(score);
            }
            for (int number = 1; number <= 3; ++number) {
                TCustomOSCEItem& item = AddItem(AddStation(number, ossInteractive), ptExaminer, {{1, scores}});
                // Station 3 gets topic 0, no learning objective, so the domain report has a
                // station without rows to deal with.
                item.fTopic = number <= 2 ? number : 0;
            }
            SaveStations();
            for (int c = 1; c <= 5; ++c) {
                AddPerson(false,
                          c,
                          QStringLiteral("N%1").arg(c),
                          QStringLiteral("Name %1").arg(c),
                          QString(),
                          c <= 2 ? QStringLiteral("AM") : QStringLiteral("PM"));
                // N1 and N2 form the morning, N3 to N5 the afternoon. Each candidate scores the
                // same at all stations, so a total is three times the station score.
                for (int station = 1; station <= 3; ++station) {
                    AddRows({{.CandRef = c, .Station = station, .Person = ptExaminer, .Score = 2.0 * c}});
                }
            }
            ResponsesWritten();
            FOptions = TFeedbackOptions(FGlobals->ExamSettings().TopicsLabel);
            FOptions.HeaderLines = {QStringLiteral("Introduction")};
            FOptions.DescriptionLines = {QStringLiteral("Description")};
        }

        TtwExamTable& Cands()
        {
            return TdmOSCECandData::Instance()->dsCand();
        }

        // Runs one report from options to printed lines. The report is not handed FOptions, so
        // they are saved to the application's settings first; changes a test makes to FOptions
        // take effect here. An empty compare filter means all candidates.
        template <typename TReport> QStringList Run(const QString& report, const QString& compare)
        {
            FOptions.Save(*FGlobals->AppIni());
            // Documents of an earlier run must go, because the tests look at Previewed.first() for
            // the run just made.
            FWindows.Previewed.clear();
            TReport run(&FOSCE, nullptr, *FGlobals);
            run.SetReportCandsFilter(report);
            run.SetCompareCandsFilter(compare);
            run.SetShowName(true);
            run.Execute();
            return PrintedLines();
        }

        TFeedbackOptions FOptions;
    };

    QString Arrow(TFeedbackBand band)
    {
        return FeedbackBandSymbol(band);
    }
} // namespace

TEST_P(PercentileFeedback, PageOfTheReportedCandidatesAgainstTheComparisonGroup)
{
    // The user's filter admits N5 only and matches neither filter of the run, so a report that
    // kept it would print one page instead of three.
    Cands().Open();
    Cands().SetFilter(QStringLiteral("candno='N5'"));
    Cands().SetFiltered(true);
    // The report on the afternoon, compared with the morning: N3 stands above both of them.
    const QStringList lines =
        Run<TPercentileFeedbackReport>(QStringLiteral("session='PM'"), QStringLiteral("session='AM'"));
    const QString all = lines.join(u'\n');
    // The options' title and candidate text; one page per reported candidate.
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate Feedback Report"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate N3 - Name 3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate N5 - Name 5")));
    EXPECT_FALSE(all.contains(QStringLiteral("Candidate N1")));
    ASSERT_EQ(FWindows.Previewed.first().Pages.size(), 3);
    // The default columns: score, maximum, performance, station.
    EXPECT_TRUE(lines.contains(QStringLiteral("Your Score|Max Score|Performance|Station")));
    // N3 has 6 against the morning's 2 and 4: two below, none equal, of 2, which is 100 per cent
    // and the upper band.
    EXPECT_TRUE(lines.contains(QStringLiteral("  6.00| 10.00|") + Arrow(fbUpper) + QStringLiteral("|Station 1")))
        << all.toStdString();
    // The summary row: the total against the sum of the maxima.
    EXPECT_TRUE(lines.contains(QStringLiteral(" 18.00| 30.00|") + Arrow(fbUpper) + QStringLiteral("|TOTAL")))
        << all.toStdString();
    // The key above the table: the introduction, the four bands, the description.
    const qsizetype intro = lines.indexOf(QStringLiteral("Introduction"));
    // Fatal, because indexOf gives -1 for a missing line and the offsets below would then read
    // from the top of the page.
    ASSERT_GE(intro, 0);
    EXPECT_EQ(lines.value(intro + 1), Arrow(fbUpper) + QStringLiteral("|the top 25% of candidates."));
    EXPECT_EQ(lines.value(intro + 4), Arrow(fbBottom) + QStringLiteral("|the bottom 5% of candidates."));
    EXPECT_EQ(lines.value(intro + 5), QStringLiteral("Description"));
    EXPECT_LT(intro, lines.indexOf(QStringLiteral("Your Score|Max Score|Performance|Station")));
    // The candidate table is the user's again.
    EXPECT_TRUE(Cands().Filtered());
    EXPECT_EQ(Cands().Filter(), QStringLiteral("candno='N5'"));
}

TEST_P(PercentileFeedback, ColumnsKeyBelowAndTheSummaryFollowTheOptions)
{
    FOptions.KeyBelow = true;
    // Columns shown in addition come after the default ones, in the order Result, Pass Mark.
    FOptions.ShowColumn(fcResult);
    FOptions.ShowColumn(fcPassMark);
    FOptions.HideColumn(fcMaxScore);
    FOptions.ShowTotal = false;
    FOptions.Column(fcStation).Heading = QStringLiteral("Where");
    const QStringList lines = Run<TPercentileFeedbackReport>(QStringLiteral("candno='N1'"), QString());
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Your Score|Performance|Where|Result|Pass Mark"))) << all.toStdString();
    // N1 has the lowest of five scores, itself included in the group: 0.5 x 100 / 5 = 10, the
    // lower band.
    EXPECT_TRUE(lines.contains(QStringLiteral("  2.00|") + Arrow(fbLower) + QStringLiteral("|Station 1|Pass")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("TOTAL")));
    EXPECT_GT(lines.indexOf(QStringLiteral("Introduction")),
              lines.indexOf(QStringLiteral("Your Score|Performance|Where|Result|Pass Mark")));
}

TEST_P(PercentileFeedback, AChosenStationHasNoSummaryRowAndACancelRestoresTheFilter)
{
    FOSCE.fStyle = osWritten;
    // The station picked in the scripted selection. Only its row is printed, for all five
    // candidates since the report filter is empty.
    FWindows.StationChoice = 2;
    QStringList lines = Run<TPercentileFeedbackReport>(QString(), QString());
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("TOTAL")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Station 1")));
    EXPECT_EQ(FWindows.Previewed.first().Pages.size(), 5);

    Cands().Open();
    Cands().SetFilter(QStringLiteral("session='AM'"));
    Cands().SetFiltered(true);
    // Without a handler the print setup counts as cancelled. Nothing is printed, but the filter
    // the run had put on the candidate table must still be taken off again.
    FWindows.PrintSetup = nullptr;
    lines = Run<TPercentileFeedbackReport>(QStringLiteral("session='PM'"), QString());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(Cands().Filter(), QStringLiteral("session='AM'"));
    EXPECT_TRUE(Cands().Filtered());
}

TEST_P(PercentileFeedback, DomainTableOverallAndByStation)
{
    // A reference into the globals, so what is set for the first run still holds in the second
    // unless it is changed there.
    TExamSettings& settings = FGlobals->ExamSettings();
    settings.ReportDomainShowMaxMark = true;
    settings.ReportDomainShowMeanMark = true;
    settings.ReportDomainShowTotals = true;
    settings.ReportDomainShowPerformance = true;
    QStringList lines = Run<TDomainReport>(QStringLiteral("candno='N2'"), QString());
    QString all = lines.join(u'\n');
    ASSERT_EQ(FWindows.Previewed.size(), 1);
    EXPECT_EQ(FWindows.Previewed.first().Pages.first().Orientation, roLandscape);
    EXPECT_TRUE(lines.contains(QStringLiteral("Learning Objective|Your mark|Mean mark all candidates|Maximum mark "
                                              "available|Performance")))
        << all.toStdString();
    // N2 scored 4 of 10 for each objective; the mean of all five is 6.
    EXPECT_TRUE(lines.contains(QStringLiteral("Airway|  4.00|  6.00| 10.00|") + Arrow(fbMiddle))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("OSCE Mark|Your Mark|Your Result|Maximum Score|Performance")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Introduction")));

    // Split by station on pages of their own, a comparison filter and a percentage axis; no maximum.
    settings.ReportDomainSplitByStation = true;
    settings.ReportDomainSplitNewPage = true;
    settings.ReportDomainShowMaxMark = false;
    settings.ReportDomainShowPerformance = false;
    FWindows.Axis = saPercent;
    lines = Run<TDomainReport>(QStringLiteral("candno='N2'"), QStringLiteral("session='PM'"));
    all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Station 1|Your mark|Mean mark filtered candidates")))
        << all.toStdString();
    // 4 of 10 is 40%; the afternoon's mean is (6 + 8 + 10) / 3 = 8, or 80%. N2 is not in the
    // comparison group but is still reported.
    EXPECT_TRUE(lines.contains(QStringLiteral("Airway| 40.00%| 80.00%"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Station 2|Your mark|Mean mark filtered candidates")));
    // The topic not used at station 1 gives no row there; station 3 has no topics at all.
    EXPECT_EQ(lines.filter(QStringLiteral("Breathing|")).size(), 1);
    // The first run printed the key along with the performance column; with that column off the
    // key is gone too.
    EXPECT_FALSE(all.contains(QStringLiteral("Introduction")));
    // One page per station and the totals on a page of their own.
    EXPECT_EQ(FWindows.Previewed.first().Pages.size(), 4);
}

TEST_P(PercentileFeedback, RenderedPageHoldsTheArrows)
{
    // Sends the output to a file in place of the preview; Apply makes the chosen device take
    // effect and true confirms the dialog.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    Run<TPercentileFeedbackReport>(QStringLiteral("candno='N3'"), QString());
    ASSERT_EQ(FWindows.AskedToOpen.size(), 1);
    QProcess text;
    // The "-" makes pdftotext write to standard output. The tool has to be installed, otherwise
    // the wait fails and ends the test.
    text.start(QStringLiteral("pdftotext"), {FWindows.AskedToOpen.first(), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(TestSupport::EventWaitMs));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // All four arrows are expected for a single candidate because the key prints one for each
    // band.
    for (const TFeedbackBand band : {fbUpper, fbMiddle, fbLower, fbBottom}) {
        EXPECT_TRUE(printed.contains(Arrow(band))) << printed.toStdString();
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("TOTAL")));
}

VT_INSTANTIATE_DIALECT_TESTS(PercentileFeedback);
