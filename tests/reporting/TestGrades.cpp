/*
 * Checks how grades and grade lists are copied and searched, how an examiner's grade lookup falls
 * back to the station grade, and when a question counts as shown. The copying tests fill their
 * objects through one helper, with the target already holding data, so that leftovers from before
 * the copy would show.
 */
#include <gtest/gtest.h>

#include "model/OSCE.h"
#include "reporting/ExaminerScores.h"
#include "reporting/FigureArena.h"
#include "reporting/GradeList.h"
#include "reporting/QuestionTemplate.h"
#include "reporting/StationScores.h"

namespace
{
    // Score points are appended, not set: each call adds two more, with counts 3 and 5. Filling
    // the same grade twice would leave four.
    void FillGrade(TGrade& grade, int itemNo, int responseNo, float score)
    {
        grade.fItemNo = itemNo;
        grade.fResponseNo = responseNo;
        grade.fScore = score;
        grade.fAlpha = 1.5f;
        grade.fBeta = 0.25f;
        grade.fGrade = QStringLiteral("Pass");
        grade.fPerson = ptExaminer;
        grade.fScoreText = QStringLiteral("0,1,2");
        grade.fGradeText = QStringLiteral("Fail,Borderline,Pass");
        grade.fDescription = QStringLiteral("Global rating");
        grade.fScorePoints.AddPoint(10, 1, 3);
        grade.fScorePoints.AddPoint(14, 2, 5);
    }
} // namespace

// The target starts with two points and is assigned twice. Appending would leave six points;
// replacing leaves two.
TEST(Grades, AssignOntoAGradeWithScorePointsReplacesThemInsteadOfAddingThem)
{
    TGrade source;
    FillGrade(source, 2, 1, 2);
    TGrade target;
    FillGrade(target, 0, 0, 0);
    target.Assign(source);
    target.Assign(source);

    EXPECT_EQ(target.fItemNo, 2);
    EXPECT_EQ(target.fResponseNo, 1);
    EXPECT_EQ(target.fScore, 2);
    EXPECT_EQ(target.fAlpha, 1.5f);
    EXPECT_EQ(target.fBeta, 0.25f);
    EXPECT_EQ(target.fPerson, ptExaminer);
    EXPECT_EQ(target.fGradeText, QStringLiteral("Fail,Borderline,Pass"));
    EXPECT_EQ(target.fDescription, QStringLiteral("Global rating"));
    ASSERT_EQ(target.fScorePoints.Count(), 2);
    EXPECT_EQ(target.fScorePoints.Items(1)->Score, 14);
    EXPECT_EQ(target.fScorePoints.Items(1)->Count, 5);
    // Changing the copy must leave the source's count at 3, which fails if both share their
    // points.
    target.fScorePoints.Items(0)->Count = 99;
    EXPECT_EQ(source.fScorePoints.Items(0)->Count, 3);
}

// The entry 7, 7 must vanish from the copy. The pair 0, 1 stands at positions 0 and 2, and the
// search has to return 0; a pair not found gives -1.
TEST(Grades, ListAssignReplacesWithCopiesAndIndexOfGradeTakesTheFirstMatch)
{
    TGradeList source;
    FillGrade(source.AddGrade(), 0, 1, 2);
    FillGrade(source.AddGrade(), -1, 0, 4);
    FillGrade(source.AddGrade(), 0, 1, 9);
    TGradeList copy;
    FillGrade(copy.AddGrade(), 7, 7, 7);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Items(2)->fScorePoints.Count(), 2);
    EXPECT_EQ(copy.IndexOfGrade(0, 1), 0);
    EXPECT_EQ(copy.IndexOfGrade(-1, 0), 1);
    EXPECT_EQ(copy.IndexOfGrade(7, 7), -1);
}

// The definition knows only the pair -1, 2, so the examiner has a score to write through for it.
// The pair 0, 2 has none, gives a null pointer and falls back to the station grade of 3.5.
TEST(Grades, GetGradeSafeFallsBackToTheStationGrade)
{
    const TOSCE osce(nullptr);
    TStationScores definition(osce);
    FillGrade(definition.fGrades.AddGrade(), -1, 2, 0);
    TFigureArena arena;
    TExaminerScores examiner(definition, ptExaminer, arena);
    examiner.fStationGrade = 3.5f;
    ASSERT_NE(examiner.GradeScore(-1, 2), nullptr);
    *examiner.GradeScore(-1, 2) = 4;
    EXPECT_EQ(examiner.GetGradeSafe(-1, 2), 4);
    EXPECT_EQ(examiner.GradeScore(0, 2), nullptr);
    EXPECT_EQ(examiner.GetGradeSafe(0, 2), 3.5f);
}

// The same item is checked as it grows: no response, then only a grade, then a second response
// that is no grade, which alone makes it shown.
TEST(Grades, ShowQuestionNeedsAResponseThatIsNotAGrade)
{
    TQuestionTemplate item;
    EXPECT_FALSE(item.ShowQuestion());
    item.AddResponse().fIsGrade = true;
    EXPECT_FALSE(item.ShowQuestion());
    item.AddResponse();
    EXPECT_TRUE(item.ShowQuestion());
    EXPECT_TRUE(item.fResponses[1].ScoringEnabled());
    TScoreResponseDef disabled;
    disabled.Scoring = orsDisabled;
    EXPECT_FALSE(TResponseTemplate(disabled).ScoringEnabled());
}
