/*
 * Checks how an item resolves its maximum score, pass mark, weighted score and border: its own
 * value if one is stored, else the station's setting, else the examination's default, and for the
 * maximum finally the sum of the responses. A setter given the value already in force stores
 * "inherit", which shows only when the default changes afterwards, so the tests set a value and
 * then move the default beneath it. The other tests cover what CreateItem takes from the station
 * and which texts FindReplace touches.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "model/CustomOSCEItem.h"
#include "model/OSCEStationDetail.h"

namespace
{
    // Marks a default or value that is not set. NaN compares unequal even to itself, so checks for
    // it need std::isnan.
    const float NaN = qQNaN();

    TCustomOSCEResponse& AddScores(TCustomOSCEItem& item, const char* scores, TOSCEResponseScoring scoring = orsNormal)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
        response.fScoring = scoring;
        return response;
    }
} // namespace

TEST(ItemInheritance, DefaultMaximumIsTheScoringResponsesWithoutBonus)
{
    TCustomOSCEItem item;
    item.CreateItem(0);
    item.fBonusMarks = 2;
    AddScores(item, "0,3");
    AddScores(item, "1,4");
    AddScores(item, "0,10", orsDisabled);
    // The best scores of the enabled responses, 3 + 4, plus 2 bonus marks give 9; the default
    // maximum leaves the bonus out and gives 7. The disabled response's 10 counts in neither.
    EXPECT_FLOAT_EQ(item.HighestScore(), 9);
    EXPECT_FLOAT_EQ(item.MaxScore(), 7);

    // 7 equals the default at this moment. Had it been kept as an own value, the maximum would
    // stay 7 after the next response; it becomes 3 + 4 + 1 = 8 instead.
    item.SetMaxScore(7);
    AddScores(item, "0,1");
    EXPECT_FLOAT_EQ(item.MaxScore(), 8) << "the default was stored as inherit";
    // Neither zero nor NaN is kept as a maximum: both leave the default of 8 in force, whereas 12
    // differs from it and is kept.
    item.SetMaxScore(0);
    EXPECT_FLOAT_EQ(item.MaxScore(), 8);
    item.SetMaxScore(NaN);
    EXPECT_FLOAT_EQ(item.MaxScore(), 8);
    item.SetMaxScore(12);
    EXPECT_FLOAT_EQ(item.MaxScore(), 12);
}

TEST(ItemInheritance, DefaultMaximumPrefersTheStationThenTheExamination)
{
    TOSCEStationDetail detail;
    detail.CreateQuestion();
    detail.ScoreDetail().fQnMaxScore = 5;
    TCustomOSCEItem fromStation(&detail);
    fromStation.CreateItem(0);
    AddScores(fromStation, "0,3");
    fromStation.fOSCEQnMaxScore = 6;
    EXPECT_FLOAT_EQ(fromStation.MaxScore(), 5);

    TCustomOSCEItem fromExam;
    fromExam.CreateItem(0);
    AddScores(fromExam, "0,3");
    fromExam.fOSCEQnMaxScore = 6;
    EXPECT_FLOAT_EQ(fromExam.MaxScore(), 6);
    // A zero examination maximum counts as not set, so the responses' own 3 applies.
    fromExam.fOSCEQnMaxScore = 0;
    EXPECT_FLOAT_EQ(fromExam.MaxScore(), 3);

    // The item works on its own copy of the detail; tests that must move a station default go
    // through item.StationDetail() instead.
    detail.ScoreDetail().fQnMaxScore = 9;
    EXPECT_FLOAT_EQ(fromStation.MaxScore(), 5) << "an item keeps the settings it was made with";
}

struct InheritedMarkCase
{
    const char* name;
    float stationDefault;
    float examDefault;
    float assigned;
    float read;
    bool storedAsInherit;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// InheritedMarkCase.
void PrintTo(const InheritedMarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemInheritedMark : public testing::TestWithParam<InheritedMarkCase>
{
};

TEST_P(ItemInheritedMark, PassMarkAndWeightedScoreStoreOnlyWhatDiffers)
{
    const InheritedMarkCase& c = GetParam();
    TOSCEStationDetail detail;
    detail.CreateQuestion();
    detail.ScoreDetail().fQnPassMark = c.stationDefault;
    detail.ScoreDetail().fQnWeightedScore = c.stationDefault;
    TCustomOSCEItem item(&detail);
    item.CreateItem(0);
    item.fOSCEQnPassMark = c.examDefault;
    item.fOSCEQnWeightedScore = c.examDefault;
    item.SetPassMark(c.assigned);
    item.SetWeightedScore(c.assigned);
    if (std::isnan(c.read)) {
        EXPECT_TRUE(std::isnan(item.PassMark()));
        EXPECT_TRUE(std::isnan(item.WeightedScore()));
    } else {
        EXPECT_FLOAT_EQ(item.PassMark(), c.read);
        EXPECT_FLOAT_EQ(item.WeightedScore(), c.read);
    }
    // A value stored as "inherit" follows the default in force when that changes; an own value stays.
    if (std::isnan(c.read)) {
        return;
    }
    // Moves whichever default is in force: a set station default hides the examination's, so
    // raising the latter would prove nothing.
    if (std::isnan(c.stationDefault)) {
        item.fOSCEQnPassMark += 1;
        item.fOSCEQnWeightedScore += 1;
    } else {
        item.StationDetail().ScoreDetail().fQnPassMark = c.stationDefault + 1;
        item.StationDetail().ScoreDetail().fQnWeightedScore = c.stationDefault + 1;
    }
    // An inherited 50 must now read 51, while an own 40 stays 40 although its default moved.
    const float expected = c.storedAsInherit ? c.read + 1 : c.read;
    EXPECT_FLOAT_EQ(item.PassMark(), expected);
    EXPECT_FLOAT_EQ(item.WeightedScore(), expected);
}

// Only the default in force decides inheritance: under a station default of 30, an assigned 50 is
// an own value although the examination also says 50, and it still reads 50 once the station moves
// to 31. The case names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Marks,
    ItemInheritedMark,
    testing::Values(InheritedMarkCase {"equalToExamDefaultInherits", NaN, 50, 50, 50, true},
                    InheritedMarkCase {"otherThanExamDefaultIsOwn", NaN, 50, 40, 40, false},
                    InheritedMarkCase {"stationDefaultWins", 30, 50, 40, 40, false},
                    InheritedMarkCase {"equalToStationDefaultInherits", 30, 50, 30, 30, true},
                    InheritedMarkCase {"equalToExamDefaultUnderAStationDefaultIsOwn", 30, 50, 50, 50, false},
                    InheritedMarkCase {"nothingSetReadsNaN", NaN, NaN, NaN, NaN, false},
                    InheritedMarkCase {"nanReadsTheDefault", NaN, 50, NaN, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemInheritance, BorderEqualToTheStationsIsInherited)
{
    TOSCEStationDetail detail;
    detail.CreateQuestion();
    detail.BorderDetail().fQuestionBorder = TBorder {bsLeft, bsTop};
    TCustomOSCEItem item(&detail);
    item.CreateItem(0);
    EXPECT_EQ(item.BorderStyle(), (TBorder {bsLeft, bsTop}));

    item.SetBorderStyle(TBorder {bsLeft, bsTop});
    item.StationDetail().BorderDetail().fQuestionBorder = TBorder {bsBottom};
    EXPECT_EQ(item.BorderStyle(), TBorder {bsBottom}) << "stored as inherit";

    item.SetBorderStyle(TBorder {bsRight});
    // bsDefault makes the station defer to the examination, so bsTop is now the border in force;
    // the item's own bsRight must survive that.
    item.StationDetail().BorderDetail().fQuestionBorder = TBorder {bsDefault};
    item.fOSCEQnBorder = TBorder {bsTop};
    EXPECT_EQ(item.BorderStyle(), TBorder {bsRight});
    item.SetBorderStyle(TBorder {bsTop});
    item.fOSCEQnBorder = TBorder {bsLeft};
    EXPECT_EQ(item.BorderStyle(), TBorder {bsLeft}) << "equal to the examination's border under an inheriting station";
}

TEST(ItemInheritance, NewItemTakesTheStationsGradeScale)
{
    TOSCEStationDetail detail;
    detail.CreateQuestion();
    detail.ScoreDetail().fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
    detail.ScoreDetail().fGradeText = {QStringLiteral("Poor"), QStringLiteral("Good")};
    TCustomOSCEItem item(&detail);
    item.fBonusMarks = 1;
    item.CreateItem(4);
    EXPECT_EQ(item.fItemNo, 4);
    EXPECT_TRUE(std::isnan(item.fScore));
    EXPECT_EQ(item.fGradeScore, detail.ScoreDetail().fGradeScore);
    EXPECT_EQ(item.fGradeText, detail.ScoreDetail().fGradeText);
    EXPECT_EQ(item.fRespBorderStyle, rbsDefault);
    EXPECT_EQ(item.fBonusMarks, 1) << "bonus marks are not part of a new item's values";
}

TEST(ItemTexts, FindReplaceSearchesTheTextsTheOptionsChoose)
{
    const auto rtf = [](const char* text) { return QByteArray("{\\rtf1\\ansi ") + text + QByteArray("\\par}"); };
    TCustomItem item;
    item.fText = rtf("Check the pulse");
    item.fFeedback = rtf("The pulse was missed");
    item.fNegFeedback = rtf("No pulse taken");

    bool found = false;
    item.FindReplace(QStringLiteral("pulse"), QString(), TFindReplaceOptions {froFeedbackTexts}, found);
    EXPECT_TRUE(found);
    // Reset by hand so that a hit from the previous search cannot pass for one from this search.
    found = false;
    item.FindReplace(QStringLiteral("missed"), QString(), TFindReplaceOptions {froMainTexts}, found);
    EXPECT_FALSE(found) << "the feedback is searched only when asked";

    item.FindReplace(
        QStringLiteral("pulse"), QStringLiteral("heart rate"), TFindReplaceOptions {froReplace, froMainTexts}, found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(SameRichText(item.fText, rtf("Check the heart rate")));
    EXPECT_TRUE(SameRichText(item.fFeedback, rtf("The pulse was missed")));

    // froFeedbackTexts covers fFeedback and fNegFeedback alike. The flag is still true from the
    // previous call, so only the texts are evidence here.
    item.FindReplace(QStringLiteral("pulse"),
                     QStringLiteral("heart rate"),
                     TFindReplaceOptions {froReplace, froFeedbackTexts},
                     found);
    EXPECT_TRUE(SameRichText(item.fFeedback, rtf("The heart rate was missed")));
    EXPECT_TRUE(SameRichText(item.fNegFeedback, rtf("No heart rate taken")));
}
