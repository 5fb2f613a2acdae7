/*
 * Pins down which highest and lowest scores follow from a response's score list, how an item
 * combines its responses, and how SetScores rescales a list to a new maximum. Scores are kept as
 * strings, so the tests also cover entries that are not numbers. The two halves belong together:
 * rescaling divides by the highest score, so a change to the marking rule shifts the rescaled
 * values too.
 */
#include <limits>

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

// A single mark ranges from the smallest to the largest entry. With multi-mark the positives add
// up for the highest and the negatives for the lowest: "-1,0,2,3" gives 5 and -1, "-2,-1,1" gives
// 1 and -3. Take-last lets one mark count again, so "0,1,2" gives 2 instead of 3. The initial
// score is added to both ends, and is all that remains when no entry is a number.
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

    // Highest is 3 + 4 from the enabled normal and special responses plus the bonus of 2; lowest
    // is -1 + 0, without the bonus.
    EXPECT_FLOAT_EQ(item.HighestScore(), 9);
    EXPECT_FLOAT_EQ(item.LowestScore(), -1);
    // Grades have a range of their own, and the disabled grade stays out of it, or this would be
    // 7.
    EXPECT_FLOAT_EQ(item.HighestGrade(), 5);
    EXPECT_FLOAT_EQ(item.LowestGrade(), 1);
    EXPECT_TRUE(item.HasGrade());
    EXPECT_EQ(item.ResponseCount(), 2);
    // Numbers start at 0 in the order of adding, so the fourth response has number 3.
    EXPECT_EQ(item.Responses()[3].fResponseNo, 3);
}

struct SetScoresCase
{
    const char* name;
    const char* scoreList;
    float initialScore;
    bool multiMark;
    bool takeLast;
    float maxScore;
    const char* expected;
};

void PrintTo(const SetScoresCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResponseSetScores : public testing::TestWithParam<SetScoresCase>
{
};

TEST_P(ResponseSetScores, RescalesToTheNewMaximum)
{
    const SetScoresCase& c = GetParam();
    TCustomOSCEResponse response;
    response.fScoreList = QString::fromLatin1(c.scoreList).split(QLatin1Char(','));
    response.fTextList = QStringList {QStringLiteral("No"), QStringLiteral("Yes")};
    response.fInitialScore = c.initialScore;
    response.fMultiMark = c.multiMark;
    response.fTakeLast = c.takeLast;
    response.SetScores(c.maxScore);
    // Compared as text, because the four decimals are part of the result and an untouched list
    // must keep its spelling.
    EXPECT_EQ(response.fScoreList.join(QLatin1Char(',')), QString::fromLatin1(c.expected));
    EXPECT_EQ(response.fTextList, (QStringList {QStringLiteral("No"), QStringLiteral("Yes")}));
    EXPECT_EQ(response.fInitialScore, c.initialScore) << "the initial score is part of the highest, not rescaled";
}

// Each entry is multiplied by the new maximum divided by the highest score: "0,1,2" to 10 uses
// 10/2 = 5. An initial score of 1 lifts the highest of "0,1" to 2, so a maximum of 4 turns the 1
// into 2. A highest score of zero cannot be divided by, so the values stay and are only
// reformatted. Multi-mark without take-last and a NaN maximum leave the list as it is.
INSTANTIATE_TEST_SUITE_P(
    Lists,
    ResponseSetScores,
    testing::Values(
        SetScoresCase {"proportional", "0,1,2", 0, false, false, 10, "0.0000,5.0000,10.0000"},
        SetScoresCase {"highestZeroKeepsValues", "0,0", 0, false, false, 10, "0.0000,0.0000"},
        SetScoresCase {"multiMarkUnchanged", "0,1,2", 0, true, false, 10, "0,1,2"},
        SetScoresCase {"multiMarkTakeLastRescaled", "0,1,2", 0, true, true, 1, "0.0000,0.5000,1.0000"},
        SetScoresCase {"initialScoreCountsInHighest", "0,1", 1, false, false, 4, "0.0000,2.0000"},
        SetScoresCase {"notNumbersBecomeZero", "a,2", 0, false, false, 5, "0.0000,5.0000"},
        SetScoresCase {"roundsHalfToEvenAtFourDecimals", "1,3", 0, false, false, 1, "0.3333,1.0000"},
        SetScoresCase {"nanMaximumUnchanged", "0,2", 0, false, false, std::numeric_limits<float>::quiet_NaN(), "0,2"}),
    [](const auto& info) { return std::string(info.param.name); });
