/*
 * Checks the report's data objects directly, with no database. The fixture gives an examination
 * one topic and one extra field, and FillStation gives a station sheets with normal, grade and
 * special responses. Construction, score limits and the borderline pass mark are then checked on
 * objects made from that examination. The pass mark cases run from a table of grade lines and
 * ratings.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/OSCE.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    class StationScoresTest : public testing::Test
    {
    protected:
        // The file name, topic and extra field set here are looked for later in the objects built
        // from this examination.
        StationScoresTest()
        {
            FOSCE.fFileName = QStringLiteral("EXAM24");
            FOSCE.fTopics.AddTopic(1, QStringLiteral("Anatomy"));
            FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Gender"));
        }

        // Candidate sheet: item 0 with a grade response 1 of grades 1..3 (half range 1) and a special
        // normal response 0..2. Examiner sheet: a grade special of grades 2..6 (half range 2), an item of
        // 0..10.
        void FillStation(TStationScores& station)
        {
            TOSCEStation& definition = *station.fStation;
            // The first response scores 0 to 4, and is the only normal one of this item; the grade
            // beside it adds nothing to the score limits.
            TCustomOSCEItem& item = definition.AddItem(ptCandidate);
            item.AddResponse().fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("4")};
            TCustomOSCEResponse& grade = item.AddResponse();
            grade.fKind = rtGrade;
            grade.fScoreList = QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
            definition.AddSpecial(ptCandidate).fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("2")};
            TCustomOSCEResponse& special = definition.AddSpecial(ptExaminer);
            special.fKind = rtGrade;
            special.fScoreList = QStringList {QStringLiteral("2"), QStringLiteral("6")};
            definition.AddItem(ptExaminer).AddResponse().fScoreList =
                QStringList {QStringLiteral("0"), QStringLiteral("10")};
        }

        // Adds a line with intercept alpha and slope beta, so its mark at a rating is alpha + beta
        // x rating. Item and response say whose grade range is used when no rating is given; item
        // -1 stands for a special response.
        TGrade& AddGradeLine(TStationScores& station, int itemNo, int responseNo, float alpha, float beta)
        {
            TGrade& line = station.fGrades.AddGrade();
            line.fItemNo = itemNo;
            line.fResponseNo = responseNo;
            line.fAlpha = alpha;
            line.fBeta = beta;
            return line;
        }

        TOSCE FOSCE {nullptr};
    };
} // namespace

TEST_F(StationScoresTest, CreateMakesTheCombinedExaminerEntriesAndTheDefinition)
{
    TStationScores station(FOSCE);
    for (int p = 0; p < PersonTypeCount; ++p) {
        ASSERT_EQ(station.fExaminerScores[static_cast<std::size_t>(p)].size(), 1u);
        const TExaminerScores& combined = *station.fExaminerScores[static_cast<std::size_t>(p)][0];
        // A reference of -1 marks the combined entry, which exists for each person type before any
        // real examiner is added.
        EXPECT_EQ(combined.fExaminerRef, -1);
        EXPECT_EQ(combined.fPersonType, p);
        EXPECT_TRUE(station.fQuestionList[static_cast<std::size_t>(p)].empty());
        EXPECT_FALSE(station.fGraded[static_cast<std::size_t>(p)]);
        EXPECT_EQ(station.fPersonCount[static_cast<std::size_t>(p)], 0);
    }
    ASSERT_NE(station.fStation, nullptr);
    EXPECT_EQ(station.fStation->Header().fBankName, QStringLiteral("EXAM24"));
    ASSERT_EQ(station.fTopics.Count(), 1);
    // Changes the station's topic and then looks at the examination's: a score of 0 there proves
    // that the station has a copy of its own.
    station.fTopics.Objects(0)->fScore = 3;
    EXPECT_EQ(FOSCE.fTopics.Objects(0)->fScore, 0);
    EXPECT_EQ(station.fGradeCount, 0);
    EXPECT_FALSE(station.fBoxPlotScores.has_value());
    EXPECT_FALSE(station.fHistogramScores.has_value());
}

TEST_F(StationScoresTest, ReportCandidateAndListTakeTheExaminationsFieldsAndTopics)
{
    TReportCand cand(FOSCE);
    ASSERT_EQ(cand.fCand->fExtraFields.Count(), 1);
    EXPECT_EQ(cand.fCand->fExtraFields.Items(0)->fName, QStringLiteral("Gender"));
    EXPECT_EQ(cand.fTopics.Count(), 1);
    EXPECT_EQ(cand.fPassedStations, 0);
    TReportCandList list(FOSCE);
    EXPECT_EQ(list.fTopics.Count(), 1);
    EXPECT_EQ(list.fSortOrder, soAscending);
}

TEST_F(StationScoresTest, CountsItemsAndScalesPersonFiguresByExaminerCount)
{
    TStationScores station(FOSCE);
    FillStation(station);
    // The templates are empty because only their number matters: 1 for the candidate and 2 for the
    // examiner give 3.
    station.fQuestionList[ptCandidate].push_back(std::make_unique<TQuestionTemplate>());
    station.fQuestionList[ptExaminer].push_back(std::make_unique<TQuestionTemplate>());
    station.fQuestionList[ptExaminer].push_back(std::make_unique<TQuestionTemplate>());
    EXPECT_EQ(station.GetMaxQuestionCount(), 3);

    station.fPersonCount[ptCandidate] = 1;
    station.fPersonCount[ptExaminer] = 2;
    // The candidate's sheet reaches 4 from the item and 2 from the special, for one person; the
    // examiner's 10 counts for two. That makes 6 + 20 = 26, and the examiner's grade special of 2
    // to 6 adds nothing.
    EXPECT_FLOAT_EQ(station.GetStatsHighScore(), (4 + 2) * 1 + 10 * 2);
    EXPECT_FLOAT_EQ(station.GetStatsLowScore(), 0);
    // The items' maxima only: grade responses and special responses give none.
    EXPECT_FLOAT_EQ(station.GetStatsMaxScore(), 4 * 1 + 10 * 2);
}

// One pass mark case: the rating asked for, whether examiner sheets are on, the grade lines, and
// the mean expected from them.
struct BorderlineCase
{
    const char* name;
    float rating;
    bool examinerSheet;
    std::vector<std::array<float, 4>> lines; // item, response, alpha, beta
    float expected;
};

// Names the case in test listings.
void PrintTo(const BorderlineCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture is a plain test class, so the parameter comes in through the separate interface
// class.
class BorderlinePassMark : public StationScoresTest, public testing::WithParamInterface<BorderlineCase>
{
};

TEST_P(BorderlinePassMark, IsTheMeanOfTheGradeLinesAtTheRating)
{
    const BorderlineCase& c = GetParam();
    FOSCE.fClientDef->fExaminerSheet = c.examinerSheet;
    TStationScores station(FOSCE);
    FillStation(station);
    // Item and response are held as floats so that a whole line fits one array; the casts turn
    // them back into numbers.
    for (const auto& line : c.lines) {
        AddGradeLine(station, static_cast<int>(line[0]), static_cast<int>(line[1]), line[2], line[3]);
    }
    EXPECT_FLOAT_EQ(station.GetBorderlinePassMark(c.rating), c.expected);
}

// Without lines the result is 0, with no mean to take. At rating 3 the two lines give 1 + 2 x 3 =
// 7 and 0 + 4 x 3 = 12. A rating of 0.00005 is treated as missing, so half the range, 1, takes its
// place and gives 3 and 11. Where the first line finds no range, it is read at 0 and gives its
// alpha of 10; the next line then finds 1 and gives 3. The examiner special is read at 2, so 1 + 1
// x 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Lines,
    BorderlinePassMark,
    testing::Values(
        BorderlineCase {"noGradeLine", 3, false, {}, 0},
        BorderlineCase {"givenRating", 3, false, {{{0, 1, 1, 2}}, {{0, 1, 0, 4}}}, (7 + 12) / 2.0f},
        // Half the candidate grade's range (3 - 1) / 2 = 1 serves both lines.
        BorderlineCase {"missingRatingTakesHalfTheFirstRange",
                        NAN,
                        false,
                        {{{0, 1, 1, 2}}, {{0, 1, 0, 4}}},
                        (3 + 4) / 2.0f},
        BorderlineCase {"zeroRatingTakesHalfTheFirstRange",
                        0.00005f,
                        false,
                        {{{0, 1, 1, 2}}, {{5, 0, 10, 1}}},
                        (3 + 11) / 2.0f},
        // A line without a gradable response has range 0, so the next line looks again.
        BorderlineCase {"emptyRangeLooksAgain", NAN, false, {{{5, 0, 10, 1}}, {{0, 1, 1, 2}}}, (10 + 3) / 2.0f},
        // With examiner sheets the examiner's grade special (2..6) counts: half range 2.
        BorderlineCase {"examinerSheetGradeSpecial", NAN, true, {{{-1, 0, 1, 1}}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });
