#include <gtest/gtest.h>

#include "model/CustomOSCEItem.h"

struct ResponseRangeCase
{
    const char* name;
    const char* scoreList;
    float initialScore;
    bool multiMark;
    bool takeLast;
    float highest;
    float lowest;
};

// Names the case in test listings.
void PrintTo(const ResponseRangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResponseScoreRange : public testing::TestWithParam<ResponseRangeCase>
{
};

TEST_P(ResponseScoreRange, FollowsTheMarkingRule)
{
    const ResponseRangeCase& c = GetParam();
    TCustomOSCEResponse response;
    response.fScoreList = QString::fromLatin1(c.scoreList).split(QLatin1Char(','));
    response.fInitialScore = c.initialScore;
    response.fMultiMark = c.multiMark;
    response.fTakeLast = c.takeLast;
    EXPECT_FLOAT_EQ(response.HighestScore(), c.highest);
    EXPECT_FLOAT_EQ(response.LowestScore(), c.lowest);
}

INSTANTIATE_TEST_SUITE_P(
    Lists,
    ResponseScoreRange,
    testing::Values(ResponseRangeCase {"singleMark", "0,1,2", 0, false, false, 2, 0},
                    ResponseRangeCase {"multiMarkAddsPositives", "0,1,2", 0, true, false, 3, 0},
                    ResponseRangeCase {"multiMarkTakeLastCountsOne", "0,1,2", 0, true, true, 2, 0},
                    ResponseRangeCase {"multiMarkAddsNegatives", "-1,0,2,3", 0, true, false, 5, -1},
                    ResponseRangeCase {"twoNegatives", "-2,-1,1", 0, true, false, 1, -3},
                    ResponseRangeCase {"initialScoreAdded", "1,3", 0.5f, false, false, 3.5f, 1.5f},
                    ResponseRangeCase {"notNumbers", "a,b", 1.5f, false, false, 1.5f, 1.5f},
                    ResponseRangeCase {"notNumbersSkipped", "x,2,nan,1", 0, false, false, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemScoreRange, CountsScoringNormalAndSpecialResponsesAndBonusForTheHighest)
{
    TCustomOSCEItem item;
    item.fBonusMarks = 2;
    auto addResponse = [&item](const char* scores, TResponseType kind, TOSCEResponseScoring scoring) {
        TCustomOSCEResponse& response = item.AddResponse();
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
        response.fKind = kind;
        response.fScoring = scoring;
    };
    addResponse("-1,3", rtNormal, orsNormal);
    addResponse("0,4", rtSpecial, orsNormal);
    addResponse("0,10", rtNormal, orsDisabled);
    addResponse("1,2,5", rtGrade, orsNormal);
    addResponse("0,7", rtGrade, orsDisabled);

    EXPECT_FLOAT_EQ(item.HighestScore(), 9);
    EXPECT_FLOAT_EQ(item.LowestScore(), -1);
    EXPECT_FLOAT_EQ(item.HighestGrade(), 5);
    EXPECT_FLOAT_EQ(item.LowestGrade(), 1);
    EXPECT_TRUE(item.HasGrade());
    EXPECT_EQ(item.ResponseCount(), 2);
    EXPECT_EQ(item.fResponses[3]->fResponseNo, 3);
}
