/*
 * Checks how the marks of several examiners at a station fold into one combined entry, and how
 * examiner and role player entries fold into the station total. Each test builds a one-station
 * exam, picks the action in Settings, enters marks, calls Run() and only then reads results, so
 * everything Run() depends on has to be set before it. Reading an examiner entry without a final
 * index gives the combined one, while a final index selects a single examiner. Tables of cases
 * drive the per-action checks, and separate tests cover scales, counts, grades and station maxima.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ScoreTestExam.h"

namespace
{
    // Box order is kept and matters: in the letter marks used below, A stands for the first entry,
    // B for the second, and so on.
    QStringList CombinationScores(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // Station 1: one examiner item with one response of box scores -5 .. 10 (item range -5 .. 10).
    TScoreTestExam& OneResponseStation(TScoreTestExam& exam)
    {
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        // The lowest and highest box set the range, here 15 points wide, which the expected
        // facilities divide by. Marks are entered as scores, so a 7 or 9 works although no box has
        // that value.
        exam.Response(1, ptExaminer, 0, 0, CombinationScores({"-5", "0", "10"}));
        return exam;
    }

    // The first mark is entered for examiner 3 and the second for examiner 5; combined is the raw
    // score expected from both.
    struct ActionCase
    {
        // Becomes part of the generated test name, so it must be unique within the table and hold
        // only letters, digits or underscores.
        const char* name;
        TMultipleAction action;
        float first;
        float second;
        float combined;
    };

    class ExaminerActionTest : public testing::TestWithParam<ActionCase>
    {
    };

    // One examiner mark and one role player mark with the expected station total. The high and low
    // fields bound the scale that total is measured on: adding gives 10 + 4 = 14 and -2 + -4 = -6,
    // and the mean halves both to 7 and -3. Highest and lowest take their high from one person (10
    // or 4) but keep the summed low of -6.
    struct StationActionCase
    {
        const char* name;
        TMultipleAction action;
        float examiner;
        float rolePlayer;
        float total;
        float high;
        float low;
    };

    class StationActionTest : public testing::TestWithParam<StationActionCase>
    {
    };
} // namespace

TEST_P(ExaminerActionTest, CombinesTwoExaminersOfAPerson)
{
    const ActionCase& row = GetParam();
    TScoreTestExam exam;
    exam.Settings.ExaminerAction = row.action;
    OneResponseStation(exam);
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.first).Text = QStringLiteral("first");
    exam.Mark(1, 1, ptExaminer, 5, 0, 0, row.second).Text = QStringLiteral("second");
    exam.Run();

    const TResponseScores combined = exam.Resp(1, 0, ptExaminer, 0, 0);
    EXPECT_FLOAT_EQ(combined.RawScore(), row.combined);
    // Both marks are counted whatever the action, even when only one of them supplies the score or
    // neither does.
    EXPECT_EQ(combined.RespScoreCount(), 2);
    EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptExaminer).Question(0).RawScore(), row.combined);
    EXPECT_TRUE(exam.Examiner(1, 0, ptExaminer).fAttended);
    // Adding and averaging join both texts in examiner order, while the other actions keep only
    // the text of the examiner whose score was taken. That examiner is found by comparing scores,
    // so a new row needs two different marks to tell them apart, and a row with a combined score
    // of 0 expects no text.
    const QString text = row.action == maAdd || row.action == maMean ? QStringLiteral("first,second")
                         : row.action == maExaminerOnly || row.combined == 0
                             ? QString()
                             : (row.combined == row.first ? QStringLiteral("first") : QStringLiteral("second"));
    EXPECT_EQ(combined.Text(), text);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         ExaminerActionTest,
                         testing::Values(ActionCase {"NoneTakesTheLast", maNone, -2, 3, 3},
                                         ActionCase {"Add", maAdd, -2, 3, 1},
                                         ActionCase {"Mean", maMean, -2, 3, 0.5f},
                                         ActionCase {"Highest", maHighest, -2, 3, 3},
                                         ActionCase {"Lowest", maLowest, -2, 3, -2},
                                         // Negative marks are not raised to 0.
                                         ActionCase {"HighestOfNegatives", maHighest, -2, -5, -2},
                                         ActionCase {"LowestOfNegatives", maLowest, -2, -5, -5},
                                         ActionCase {"ExaminerOnlyCombinesNothing", maExaminerOnly, 4, 6, 0}),
                         [](const testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

TEST(ExaminerCombination, MeanKeepsTheScalesAndAddingGrowsThem)
{
    // A fresh exam per action keeps marks and results of one pass out of the next.
    for (const TMultipleAction action : {maMean, maAdd}) {
        SCOPED_TRACE(action);
        TScoreTestExam exam;
        exam.Settings.ExaminerAction = action;
        // With this axis fScore is expected to equal the facility times 100, as checked below.
        exam.Settings.ScoreAxis = saPercent;
        OneResponseStation(exam);
        // The cap lies below both marks, 7 and 9, so raw and capped results must differ.
        exam.Definitions.Items[0].MaxScore = 6;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 7);
        exam.Mark(1, 1, ptExaminer, 5, 0, 0, 9);
        exam.Run();

        const bool add = action == maAdd;
        const float n = add ? 2 : 1;
        // 7 + 9 = 16 when added, and 16 / 2 = 8 as the mean.
        const float raw = add ? 16 : 8;
        const TExaminerScores& combined = exam.Examiner(1, 0, ptExaminer);
        const TQuestionScores item = combined.Question(0);
        const TResponseScores response = item.Response(0);
        EXPECT_FLOAT_EQ(response.RawScore(), raw);
        // Range -5 .. 10 per examiner: n examiners' range for the combined entry.
        const float facility = (raw + 5 * n) / (15 * n);
        // Both actions reach the same facility: (16 + 10) / 30 when added and (8 + 5) / 15 for the
        // mean, each 13 / 15. If the range did not grow with the sum, adding would give 21 / 15,
        // which is above 1.
        EXPECT_FLOAT_EQ(response.Facility(), facility);
        EXPECT_FLOAT_EQ(response.PercentScore(), facility * 100);
        EXPECT_FLOAT_EQ(item.Facility(), facility);
        // The item maximum of 6 caps one examiner's score, n maxima the combined one.
        EXPECT_FLOAT_EQ(item.CappedScore(), 6 * n);
        // The capped scale runs from the unchanged minimum of -5 per examiner up to the cap, so a
        // score at the cap gives 100 percent.
        EXPECT_FLOAT_EQ(item.CappedPercentScore(), 100 * (6 * n + 5 * n) / (6 * n + 5 * n));
        EXPECT_FLOAT_EQ(combined.fFacility, facility);
        EXPECT_FLOAT_EQ(combined.fScore, facility * 100);
        EXPECT_FLOAT_EQ(combined.fCappedScore, 6 * n);

        // Each examiner keeps the scale of one examiner.
        const TExaminerScores& second = exam.Examiner(1, 0, ptExaminer, 2);
        // The second examiner's 9 lies 14 points above the minimum of -5, hence 14 / 15 under
        // either action.
        EXPECT_FLOAT_EQ(second.Question(0).Response(0).PercentScore(), 100 * 14.0f / 15);
        EXPECT_FLOAT_EQ(second.fFacility, 14.0f / 15);
        EXPECT_FLOAT_EQ(second.fCappedScore, 6);
    }
}

TEST(ExaminerCombination, CountsFollowTheCombinedScore)
{
    struct Row
    {
        TMultipleAction action;
        int correct;
        // Boxes scoring above 0 count as correct, the others as incorrect, giving 2 and 1 for the
        // first examiner and 1 and 2 for the second. Highest follows the first examiner's score of
        // 3, lowest the second's 1, and none the last one entered. Under the mean both counts are
        // 1.5 and both round to 2, so they add up to 4 although each examiner marked 3 boxes.
        int incorrect;
    } rows[] = {{maNone, 1, 2}, {maAdd, 3, 3}, {maMean, 2, 2}, {maHighest, 2, 1}, {maLowest, 1, 2}};

    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        TScoreTestExam exam;
        exam.Settings.ExaminerAction = row.action;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, CombinationScores({"2", "1", "0", "-1"}));
        // The first examiner marks A, B, C (2 correct, 1 incorrect) for 3; the second A, C, D for 1.
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 3, QStringLiteral("ABC"));
        exam.Mark(1, 1, ptExaminer, 5, 0, 0, 1, QStringLiteral("ACD"));
        exam.Run();
        // The chosen examiner's counts, their sum, or the mean of 1.5 rounded to even.
        const TResponseScores combined = exam.Resp(1, 0, ptExaminer, 0, 0);
        EXPECT_EQ(combined.CorrectCount(), row.correct);
        EXPECT_EQ(combined.IncorrectCount(), row.incorrect);
        // With a single station the candidate's totals must equal the combined counts.
        EXPECT_EQ(exam.Candidate(1).fTotalCorrect, row.correct);
        EXPECT_EQ(exam.Candidate(1).fTotalIncorrect, row.incorrect);
    }
}

// Halves go to the even neighbour and other fractions to the nearest whole number. A with AB
// averages 1.5 and gives 2; A, A, AB averages 4 / 3 and gives 1; AB, AB, AB, A averages 7 / 4 and
// gives 2.
TEST(ExaminerCombination, MeanCountsRoundHalfToEvenOverAnyNumberOfExaminers)
{
    // Boxes A and B score above 0: each examiner's correct count is the number of them marked.
    struct Row
    {
        std::vector<const char*> marks;
        int correct;
    } rows[] = {{{"", "A"}, 0},
                {{"A", "AB"}, 2},
                {{"AB", "AB"}, 2},
                {{"A", "A", "AB"}, 1},
                {{"AB", "AB", "A"}, 2},
                {{"AB", "A", "A", "A"}, 1},
                {{"AB", "AB", "AB", "A"}, 2},
                {{"", "", "", "", "AB"}, 0},
                {{"", "", "AB", "A", "A"}, 1}};

    for (const Row& row : rows) {
        SCOPED_TRACE(row.marks.size());
        TScoreTestExam exam;
        exam.Settings.ExaminerAction = maMean;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, CombinationScores({"2", "1", "0", "-1"}));
        // Each mark needs its own examiner number, so that the length of the row is the number of
        // examiners averaged over.
        int examinerNo = 10;
        for (const char* marks : row.marks) {
            // The score stays at 1 for every examiner because only the counts are checked here.
            exam.Mark(1, 1, ptExaminer, examinerNo++, 0, 0, 1, QString::fromLatin1(marks));
        }
        exam.Run();
        EXPECT_EQ(exam.Resp(1, 0, ptExaminer, 0, 0).CorrectCount(), row.correct);
        EXPECT_EQ(exam.Candidate(1).fTotalCorrect, row.correct);
    }
}

// Grades are averaged even though the action adds: 1 and 3 give 2 rather than 4, and the special
// grades 4 and 2 give 3. The station grade then sums the two averages, 2 + 3 = 5.
TEST(ExaminerCombination, AddedGradesAreAveraged)
{
    TScoreTestExam exam;
    exam.Settings.ExaminerAction = maAdd;
    exam.Station(1);
    exam.Item(1, ptExaminer, 0);
    // The returned definition is flagged as a grade before Run(), which is what exempts it from
    // adding.
    exam.Response(1, ptExaminer, 0, 0, CombinationScores({"1", "2", "3"})).IsGrade = true;
    exam.Special(1, ptExaminer, 0, CombinationScores({"0", "4"})).IsGrade = true;
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 1);
    exam.Mark(1, 1, ptExaminer, 5, 0, 0, 3);
    exam.SpecialMark(1, 1, ptExaminer, 3, 0, 4);
    exam.SpecialMark(1, 1, ptExaminer, 5, 0, 2);
    exam.Run();
    EXPECT_FLOAT_EQ(exam.Resp(1, 0, ptExaminer, 0, 0).RawScore(), 2);
    EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptExaminer).Special(0).RawScore(), 3);
    EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptExaminer).fStationGrade, 5);
}

TEST_P(StationActionTest, CombinesTheExaminerAndTheRolePlayer)
{
    const StationActionCase& row = GetParam();
    TScoreTestExam exam(true);
    // This setting governs examiner against role player and is separate from ExaminerAction, which
    // combines several examiners.
    exam.Settings.ExaminerRolePlayerAction = row.action;
    exam.Station(1, ossRolePlay);
    exam.Item(1, ptExaminer, 0);
    exam.Response(1, ptExaminer, 0, 0, CombinationScores({"-2", "0", "6", "10"}));
    exam.Item(1, ptRolePlayer, 0);
    exam.Response(1, ptRolePlayer, 0, 0, CombinationScores({"-4", "-2", "4"}));
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.examiner);
    exam.Mark(1, 1, ptRolePlayer, 8, 0, 0, row.rolePlayer);
    exam.Run();

    const TExaminerScores& total = exam.Examiner(1, 0, ptTotal);
    EXPECT_FLOAT_EQ(total.fRawScore, row.total);
    EXPECT_FLOAT_EQ(total.fMaxScore, row.high);
    // Guards the division when the scale has practically no width and expects 0 then. For the
    // added row, (4 + 6) / (14 + 6) gives 0.5.
    const float facility = row.high - row.low > 0.01f ? (row.total - row.low) / (row.high - row.low) : 0;
    EXPECT_FLOAT_EQ(total.fFacility, facility);
    // The same total must reach the copy and the candidate, since there is only one station.
    EXPECT_FLOAT_EQ(exam.Copy(1, 0).fStationRawScore, row.total);
    EXPECT_FLOAT_EQ(exam.Candidate(1).fTotalRaw, row.total);
    EXPECT_TRUE(total.fAttended);
}

// Examiner range -2 .. 10, role player -4 .. 4, the candidate's sheet 0 .. 0.
INSTANTIATE_TEST_SUITE_P(Rows,
                         StationActionTest,
                         testing::Values(StationActionCase {"None", maNone, 6, -2, 0, 14, -6},
                                         StationActionCase {"Add", maAdd, 6, -2, 4, 14, -6},
                                         StationActionCase {"Mean", maMean, 6, -2, 2, 7, -3},
                                         StationActionCase {"Highest", maHighest, 6, -2, 6, 10, -6},
                                         StationActionCase {"HighestOfNegatives", maHighest, -1, -2, -1, 10, -6},
                                         StationActionCase {"Lowest", maLowest, 6, -2, -2, 4, -6},
                                         StationActionCase {"ExaminerOnly", maExaminerOnly, 6, -2, 6, 10, -2},
                                         StationActionCase {"RolePlayerOnly", maRolePlayerOnly, 6, -2, -2, 4, -4},
                                         StationActionCase {"Moderated", maModerated, 6, -2, 0, 14, -6}),
                         [](const testing::TestParamInfo<StationActionCase>& info) { return info.param.name; });

TEST(StationTotal, WithoutRolePlayerSheetsThePersonsAddUp)
{
    TScoreTestExam exam;
    // Lowest is chosen on purpose: a missing role player counted as 0 would pull the total down to
    // 0, but the examiner's 7 must survive.
    exam.Settings.ExaminerRolePlayerAction = maLowest;
    OneResponseStation(exam);
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 7);
    exam.Run();
    EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptTotal).fRawScore, 7);
}

TEST(StationTotal, AddedExaminersGrowTheStationScales)
{
    TScoreTestExam exam;
    exam.Settings.ExaminerAction = maAdd;
    exam.Settings.ScoreAxis = saCapped;
    OneResponseStation(exam);
    // The cap of 8 applies per examiner, so two added examiners raise the station maximum to 16.
    // The raw total remains 10 + 10 = 20, the capped score stops at 16, and the capped facility is
    // therefore 1.
    exam.Definitions.Stations[0].MaxScore = 8;
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 10);
    exam.Mark(1, 1, ptExaminer, 5, 0, 0, 10);
    exam.Run();
    const TExaminerScores& total = exam.Examiner(1, 0, ptTotal);
    EXPECT_FLOAT_EQ(total.fRawScore, 20);
    EXPECT_FLOAT_EQ(total.fMaxScore, 16);
    EXPECT_FLOAT_EQ(total.fCappedScore, 16);
    EXPECT_FLOAT_EQ(total.fCappedFacility, 1);
    // The exam's overall maximum has to use the grown station maximum too, not the defined 8.
    EXPECT_FLOAT_EQ(exam.Calculation->TotalMax(), 16);
}
