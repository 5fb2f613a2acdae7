/*
 * Checks how a score run turns the stations, items and responses set up for an examination into
 * the definitions the calculation works with. Each test builds a TScoreTestExam, fills in its
 * definitions, calls Run, and then reads the outcome through Calculation, Definition or Copy. The
 * main concern is which value wins when several levels can supply it, and which entries are left
 * out. Station numbers passed in start at 1, while Definition takes a position in the resulting
 * list that starts at 0.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ScoreTestExam.h"

namespace
{
    // Stands for a mark that is not set. NaN never equals itself, so results are tested with
    // std::isnan and not with EXPECT_EQ.
    constexpr float DefinitionNaN = std::numeric_limits<float>::quiet_NaN();

    // Entries are read as Latin-1, so a literal holding UTF-8 characters beyond ASCII would come
    // out wrong.
    QStringList Scores(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // Keeps the order of Stations(), so comparing the result checks the order of the stations as
    // well as which ones were kept.
    std::vector<int> StationNumbers(TScoreCalculation& calculation)
    {
        std::vector<int> numbers;
        for (const auto& station : calculation.Stations()) {
            numbers.push_back(station->fStationNo);
        }
        return numbers;
    }
} // namespace

// Station numbers are the position in the style list plus 1, so ossNone is 1 and ossRest is 7.
// Styles none and header are dropped in both runs; prep (3) and rest (7) appear only when all
// stations are included.
TEST(ScoreDefinitions, StationsByStyle)
{
    for (const bool includeAll : {false, true}) {
        SCOPED_TRACE(includeAll);
        TScoreTestExam exam;
        const TOSCEStnStyle styles[] = {ossNone, ossHeader, ossPrep, ossWritten, ossInteractive, ossRolePlay, ossRest};
        // The bound must match the length of styles; a style added to the array alone would not be
        // tested.
        for (int i = 0; i < 7; ++i) {
            exam.Station(i + 1, styles[i]);
        }
        exam.Run(includeAll);
        const std::vector<int> expected = includeAll ? std::vector<int> {3, 4, 5, 6, 7} : std::vector<int> {4, 5, 6};
        EXPECT_EQ(StationNumbers(*exam.Calculation), expected);
    }
}

// Station 1 sets its own marks and keeps 8 and 7; station 2 sets none and takes the examination's
// 6 and 5. The fallback applies to the definitions only: the copy of station 2 still has NaN as
// its pass mark.
TEST(ScoreDefinitions, StationMarksFallBackToTheExamination)
{
    TScoreTestExam exam;
    exam.Exam.StnPassMark = 6;
    exam.Exam.StnPredictedMark = 5;
    TScoreStationDef& own = exam.Station(1);
    own.PassMark = 8;
    own.PredictedMark = 7;
    own.PassMarkUsesGrade = true;
    own.DoubleStn = true;
    own.WeightedScore = 40;
    exam.Station(2).TestStation = true;
    exam.Mark(1, 1, ptExaminer, 1, 0, 0, 1);
    exam.Run();

    const TStationScores& first = exam.Definition(0);
    EXPECT_EQ(first.fPassMark, 8);
    EXPECT_EQ(first.fPredictedMark, 7);
    EXPECT_TRUE(first.fPassMarkUsesGrade);
    EXPECT_TRUE(first.fDoubleStn);
    EXPECT_EQ(first.fWeightedScore, 40);
    const TStationScores& second = exam.Definition(1);
    EXPECT_EQ(second.fPassMark, 6);
    EXPECT_EQ(second.fPredictedMark, 5);
    EXPECT_TRUE(second.fTestQuestion);
    EXPECT_EQ(exam.Calculation->TestStationCount(), 1);

    // The candidate's copies show the stations' own marks.
    EXPECT_EQ(exam.Copy(1, 0).fPassMark, 8);
    EXPECT_TRUE(std::isnan(exam.Copy(1, 1).fPassMark));
    EXPECT_TRUE(exam.Copy(1, 0).fDoubleStn);
}

// A positive examination maximum is taken as it is, so 50 wins over the stations' sum. NaN, a
// negative value and 0 all count as not set, giving 10 + 20 = 30.
TEST(ScoreDefinitions, TotalMaximumAndExaminationRange)
{
    struct Row
    {
        float examMax;
        float totalMax;
    } rows[] = {{DefinitionNaN, 30}, {-5, 30}, {0, 30}, {50, 50}};

    for (const Row& row : rows) {
        SCOPED_TRACE(row.examMax);
        TScoreTestExam exam;
        exam.Exam.MaxScore = row.examMax;
        TScoreStationDef& first = exam.Station(1);
        first.MaxScore = 10;
        first.HighestScore = 12;
        first.LowestScore = -1;
        TScoreStationDef& second = exam.Station(2, ossWritten);
        second.MaxScore = 20;
        second.HighestScore = 20;
        second.LowestScore = -2;
        // The header's 99 must not reach the total, or the first three rows would give 129.
        exam.Station(3, ossHeader).MaxScore = 99;
        exam.Run();
        EXPECT_EQ(exam.Calculation->TotalMax(), row.totalMax);
        // The range is summed over the scored stations, whatever the examination's maximum: 12 +
        // 20 = 32 and -1 + -2 = -3.
        EXPECT_EQ(exam.Calculation->ExamHighestScore(), 32);
        EXPECT_EQ(exam.Calculation->ExamLowestScore(), -3);
    }
}

// Each value is looked up separately: the item's own first, then the station's, then the
// examination's. The second examiner item therefore gets its maximum of 20 from the station, but
// its pass mark of 1 and weight of 3 from the examination.
TEST(ScoreDefinitions, ItemValuesFallBackFromItemToStationToExamination)
{
    TScoreTestExam exam;
    exam.Exam.QnPassMark = 1;
    exam.Exam.QnMaxScore = 2;
    exam.Exam.QnWeightedScore = 3;
    TScoreStationDef& station = exam.Station(1);
    station.QnMaxScore = 20;
    TScoreItemDef& own = exam.Item(1, ptExaminer, 0);
    own.PassMark = 7;
    own.MaxScore = 8;
    own.WeightedScore = 9;
    own.Topic = 4;
    own.GradeText = Scores({"Low", "High"});
    own.GradeScore = Scores({"0", "5"});
    exam.Item(1, ptExaminer, 1);
    exam.Item(1, ptCandidate, 0);
    // Items of a station that is not scored are dropped.
    exam.Item(9, ptExaminer, 0);
    exam.Run();

    const TStationScores& definition = exam.Definition(0);
    // ASSERT stops the test here, since the lines below index into these lists.
    ASSERT_EQ(definition.fQuestionList[ptExaminer].size(), 2u);
    ASSERT_EQ(definition.fQuestionList[ptCandidate].size(), 1u);
    const TQuestionTemplate& first = *definition.fQuestionList[ptExaminer][0];
    EXPECT_EQ(first.Def().PassMark, 7);
    EXPECT_EQ(first.Def().MaxScore, 8);
    EXPECT_EQ(first.Def().WeightedScore, 9);
    EXPECT_EQ(first.Def().Topic, 4);
    EXPECT_EQ(first.Def().GradeText, Scores({"Low", "High"}));
    const TQuestionTemplate& second = *definition.fQuestionList[ptExaminer][1];
    EXPECT_EQ(second.Def().ItemNo, 1);
    EXPECT_EQ(second.Def().PassMark, 1);
    EXPECT_EQ(second.Def().MaxScore, 20);
    EXPECT_EQ(second.Def().WeightedScore, 3);
}

// Responses belong to an item, while specials hang directly on the station and are listed by
// person. Either kind adds a line to fGrades when it is marked as a grade.
TEST(ScoreDefinitions, ResponsesSpecialsAndGradeLines)
{
    TScoreTestExam exam;
    exam.Station(1);
    exam.Item(1, ptExaminer, 0).FirstLine = QStringLiteral("Takes a history");
    TScoreResponseDef& normal = exam.Response(1, ptExaminer, 0, 0, Scores({"0", "1", "2"}));
    normal.InitialScore = 0.5f;
    normal.Threshold = 1;
    normal.EssNeg = true;
    TScoreResponseDef& grade = exam.Response(1, ptExaminer, 0, 1, Scores({"1", "2", "3"}));
    grade.IsGrade = true;
    grade.TextList = Scores({"Fail", "Borderline", "Pass"});
    TScoreResponseDef& special = exam.Special(1, ptExaminer, 0, Scores({"2", "6"}));
    special.IsGrade = true;
    special.FirstLine = QStringLiteral("Global rating");
    // Disabling the scoring keeps the special in its list; only ScoringEnabled() turns false.
    exam.Special(1, ptRolePlayer, 0, Scores({"0", "1"})).Scoring = orsDisabled;
    // A response of an item that does not exist is dropped.
    exam.Response(1, ptExaminer, 5, 0, Scores({"1"}));
    exam.Run();

    const TStationScores& definition = exam.Definition(0);
    const TQuestionTemplate& item = *definition.fQuestionList[ptExaminer][0];
    ASSERT_EQ(item.fResponses.size(), 2u);
    const TResponseTemplate& first = item.fResponses[0];
    EXPECT_EQ(first.Def().InitialScore, 0.5f);
    EXPECT_EQ(first.Def().Threshold, 1);
    EXPECT_TRUE(first.Def().EssNeg);
    // The initial score shifts both ends of the range: 0.5 + 2 = 2.5 and 0.5 + 0 = 0.5.
    EXPECT_EQ(first.Def().MaxScore, 2.5f);
    EXPECT_EQ(first.Def().MinScore, 0.5f);
    ASSERT_EQ(definition.fSpecialList[ptExaminer].size(), 1u);
    ASSERT_EQ(definition.fSpecialList[ptRolePlayer].size(), 1u);
    EXPECT_FALSE(definition.fSpecialList[ptRolePlayer][0]->ScoringEnabled());

    // The item's grade response comes before the special. Its line is described by the text of the
    // item it belongs to, whereas a special uses its own text and has -1 as item number.
    ASSERT_EQ(definition.fGrades.Count(), 2);
    const TGrade& itemLine = *definition.fGrades.Items(0);
    EXPECT_EQ(itemLine.fItemNo, 0);
    EXPECT_EQ(itemLine.fResponseNo, 1);
    EXPECT_EQ(itemLine.fPerson, ptExaminer);
    EXPECT_EQ(itemLine.fDescription, QStringLiteral("Takes a history"));
    EXPECT_EQ(itemLine.fScoreText, QStringLiteral("1,2,3"));
    EXPECT_EQ(itemLine.fGradeText, QStringLiteral("Fail,Borderline,Pass"));
    const TGrade& specialLine = *definition.fGrades.Items(1);
    EXPECT_EQ(specialLine.fItemNo, -1);
    EXPECT_EQ(specialLine.fResponseNo, 0);
    EXPECT_EQ(specialLine.fDescription, QStringLiteral("Global rating"));
}
