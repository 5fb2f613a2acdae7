/*
 * Checks how a station detail rescales the scores of responses by importance group, and how it
 * renumbers those groups. SetGroups gives the detail its group names, weights and maximum, the Add
 * helpers build items in memory, and CalculateResponseScores then rewrites the score lists in
 * place. A response names its group by a number starting at 1, with 0 for no group. No database is
 * involved.
 */
#include <gtest/gtest.h>

#include <QtNumeric>

#include "foundation/Exceptions.h"
#include "foundation/ListErrors.h"
#include "foundation/TwTupleList.h"
#include "model/CustomOSCEItem.h"
#include "model/OSCEStationDetail.h"

namespace
{
    using TItems = TCustomItemList<TCustomOSCEItem>;

    // A station detail with importance groups named and weighted as given (no maximum of its own: NaN).
    void SetGroups(TOSCEStationDetail& detail, const QStringList& texts, const QStringList& weights, float maxScore)
    {
        detail.CreateQuestion();
        detail.ScoreDetail().fImportanceText = texts;
        detail.ScoreDetail().fImportanceScore = weights;
        detail.ScoreDetail().fMaxScore = maxScore;
    }

    // The scores are given as one comma-separated text. The item owns the response, and the
    // reference is returned so that a test can look at it after the calculation.
    TCustomOSCEResponse& AddResponse(TCustomOSCEItem& item,
                                     const char* scores,
                                     int importance,
                                     TResponseType kind = rtNormal,
                                     TOSCEResponseScoring scoring = orsNormal)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
        response.fImportance = importance;
        response.fKind = kind;
        response.fScoring = scoring;
        return response;
    }

    TCustomOSCEItem& AddItem(TItems& items)
    {
        // The list owns the item through a unique_ptr, so the reference stays good while further
        // items are appended.
        return items.Append(std::make_unique<TCustomOSCEItem>());
    }

    // Comparing the texts also shows whether a list was rewritten, because calculated scores have
    // four decimals and untouched ones keep their short form.
    QString Scores(const TCustomOSCEResponse& response)
    {
        return response.fScoreList.join(QLatin1Char(','));
    }
} // namespace

TEST(ImportanceGroups, StationMaximumIsSharedByWeightAndSplitOverEachGroup)
{
    TOSCEStationDetail detail;
    SetGroups(
        detail, {QStringLiteral("Core"), QStringLiteral("Extra")}, {QStringLiteral("2"), QStringLiteral("1")}, 30);
    TItems items;
    TCustomOSCEItem& first = AddItem(items);
    TCustomOSCEItem& second = AddItem(items);
    // Each item gets two Core responses, so the group's share must be divided across items and not
    // within each one.
    for (int i = 0; i < 2; ++i) {
        AddResponse(first, "0,1", 1);
        AddResponse(second, "0,2", 1);
    }
    AddResponse(first, "0,1,2", 2);
    AddResponse(second, "0,4", 2);

    detail.CalculateResponseScores(items);

    for (const TCustomOSCEItem* item : {&first, &second}) {
        for (const auto& response : item->Responses()) {
            EXPECT_FLOAT_EQ(response->HighestScore(), 5) << "Core: 20 over four, Extra: 10 over two";
        }
    }
    // The highest score of 2 becomes 5, so every entry is multiplied by 2.5: 0, 1 and 2 turn into
    // 0, 2.5 and 5.
    EXPECT_EQ(Scores(first.Responses()[2]), QStringLiteral("0.0000,2.5000,5.0000"));
}

// NaN means that the station has no maximum. The highest scores then add up to 1 + 2 + 3 = 6,
// which three responses of one group share equally, 2 each.
TEST(ImportanceGroups, WithoutOwnMaximumTheGroupedResponsesGiveTheMaximum)
{
    TOSCEStationDetail detail;
    SetGroups(detail, {QStringLiteral("All")}, {QStringLiteral("1")}, qQNaN());
    TItems items;
    TCustomOSCEItem& item = AddItem(items);
    AddResponse(item, "0,1", 1);
    AddResponse(item, "0,2", 1);
    AddResponse(AddItem(items), "0,3", 1);

    detail.CalculateResponseScores(items);

    for (const auto& listed : items) {
        for (const auto& response : listed->Responses()) {
            EXPECT_FLOAT_EQ(response->HighestScore(), 2);
        }
    }
}

TEST(ImportanceGroups, GradesUngroupedAndDisabledResponsesAreLeftAlone)
{
    TOSCEStationDetail detail;
    SetGroups(detail, {QStringLiteral("All")}, {QStringLiteral("1")}, 10);
    TItems items;
    TCustomOSCEItem& item = AddItem(items);
    AddResponse(item, "0,1", 1);
    TCustomOSCEResponse& grade = AddResponse(item, "0,3", 1, rtGrade);
    TCustomOSCEResponse& ungrouped = AddResponse(item, "0,3", 0);
    TCustomOSCEResponse& disabled = AddResponse(item, "0,3", 1, rtNormal, orsDisabled);
    // This one does count as a group member, so the maximum of 10 is divided by two and the plain
    // response gets 5, not 10.
    TCustomOSCEResponse& multiMark = AddResponse(item, "0,1,2", 1);
    multiMark.fMultiMark = true;

    detail.CalculateResponseScores(items);

    EXPECT_EQ(Scores(item.Responses()[0]), QStringLiteral("0.0000,5.0000")) << "two counted in the group";
    EXPECT_EQ(Scores(grade), QStringLiteral("0,3"));
    EXPECT_EQ(Scores(ungrouped), QStringLiteral("0,3"));
    EXPECT_EQ(Scores(disabled), QStringLiteral("0,3"));
    EXPECT_EQ(Scores(multiMark), QStringLiteral("0,1,2")) << "counted, but a multi-mark response keeps its list";
}

// With no groups, or with weights whose sum is 0, there is no share to work out, and the scores
// keep even their original text. UseGroups depends on the group names alone, so it is true in the
// second case.
TEST(ImportanceGroups, NothingChangesWithoutGroupsOrWithWeightsAddingUpToZero)
{
    for (const QStringList& weights : {QStringList {}, QStringList {QStringLiteral("0"), QStringLiteral("0")}}) {
        TOSCEStationDetail detail;
        const QStringList texts =
            weights.isEmpty() ? QStringList {} : QStringList {QStringLiteral("A"), QStringLiteral("B")};
        SetGroups(detail, texts, weights, 10);
        TItems items;
        TCustomOSCEResponse& response = AddResponse(AddItem(items), "0,3", 1);
        detail.CalculateResponseScores(items);
        EXPECT_EQ(Scores(response), QStringLiteral("0,3"));
        EXPECT_EQ(detail.UseGroups(), !texts.isEmpty());
    }
}

TEST(ImportanceGroups, BadWeightsAndGroupsRaise)
{
    TItems items;
    // Group 2 exists for the first two details below but not for the third, which has a single
    // group.
    AddResponse(AddItem(items), "0,3", 2);

    TOSCEStationDetail notANumber;
    SetGroups(notANumber, {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("1"), QStringLiteral("x")}, 10);
    EXPECT_THROW(notANumber.CalculateResponseScores(items), EConvertError);

    // Two names with one weight: the weight of group 2 is looked up beyond the end of its list.
    TOSCEStationDetail missingWeight;
    SetGroups(missingWeight, {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("1")}, 10);
    EXPECT_THROW(missingWeight.CalculateResponseScores(items), EListError);

    TOSCEStationDetail beyondTheTexts;
    SetGroups(beyondTheTexts, {QStringLiteral("A")}, {QStringLiteral("1")}, 10);
    EXPECT_THROW(beyondTheTexts.CalculateResponseScores(items), EListError);
}

// Each pair is applied to all items before the next one, so the order matters: with (2, 3) before
// (1, 2) the first response would end at 2 instead of 3. Grades and disabled responses keep their
// number although it matches a pair.
TEST(ImportanceGroups, ChangesApplyPairByPairInOrder)
{
    TItems items;
    TCustomOSCEItem& item = AddItem(items);
    TCustomOSCEResponse& first = AddResponse(item, "0,1", 1);
    TCustomOSCEResponse& second = AddResponse(AddItem(items), "0,1", 2);
    TCustomOSCEResponse& grade = AddResponse(item, "0,1", 1, rtGrade);
    TCustomOSCEResponse& disabled = AddResponse(item, "0,1", 1, rtNormal, orsDisabled);
    TTwTupleList changes;
    changes.Add(1, 2);
    changes.Add(2, 3);

    // Renumbering needs no group names or weights, so the detail is left unfilled.
    TOSCEStationDetail detail;
    detail.ApplyImportanceChanges(changes, items);

    EXPECT_EQ(first.fImportance, 3) << "moved to 2 by the first pair and on to 3 by the second";
    EXPECT_EQ(second.fImportance, 3);
    EXPECT_EQ(grade.fImportance, 1);
    EXPECT_EQ(disabled.fImportance, 1);
}
