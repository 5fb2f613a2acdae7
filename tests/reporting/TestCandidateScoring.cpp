/*
 * Scores small examinations built in memory and checks the results from single responses up to the
 * candidate's exam result. A test sets the rules, defines stations with their items, responses and
 * specials, enters marks and then calls Run, after which the results are read per examiner, per
 * station copy and per candidate. Definitions and marks have to be in place before Run, because
 * the scores are worked out there. Stations are numbered from 1 when they are defined and marked
 * but from 0 when results are read. Most tests loop over a table of rows and build a fresh
 * examination for each row, so no score carries over.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ScoreTestExam.h"

namespace
{
    constexpr float ScoringNaN = std::numeric_limits<float>::quiet_NaN();

    // The definitions take box scores and grade texts as lists of strings, so numbers are written
    // as text here too.
    QStringList ScoringScores(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // Station 1 with one examiner item: response 0 essential (boxes 0 .. 4), response 1 plain (0 .. 6).
    void EssentialStation(TScoreTestExam& exam, bool negative)
    {
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        TScoreResponseDef& essential = exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "4"}));
        (negative ? essential.EssNeg : essential.EssPos) = true;
        // Matters when EssentialZero is off: scores of 1 and 2 then lie below the threshold,
        // although they are above 0.
        essential.Threshold = 3;
        exam.Response(1, ptExaminer, 0, 1, ScoringScores({"0", "6"}));
    }
} // namespace

TEST(CandidateScoring, EssentialItemsPerScoringStyle)
{
    struct Row
    {
        const char* name;
        bool negative;
        bool consider;
        // True: any score above 0 achieves the essential response. False: the score has to reach
        // the threshold.
        bool essentialZero;
        float essential;
        // Sum of both responses, or 0 when the essential rule strikes. Example: 4 + 5 = 9 while
        // the rule is ignored, and 0 once it is considered.
        float itemRaw;
        bool passed;
    } rows[] = {
        {"negative achieved, considered", true, true, true, 4, 0, false},
        {"negative achieved, ignored", true, false, true, 4, 9, true},
        {"negative not achieved", true, true, true, 0, 5, true},
        // Below its threshold but above 0: achieved only under EssentialZero.
        {"negative below threshold, zero rule", true, true, true, 1, 0, false},
        {"negative below threshold, threshold rule", true, true, false, 1, 6, true},
        {"positive missed, considered", false, true, true, 0, 0, false},
        {"positive missed, ignored", false, false, true, 0, 5, true},
        {"positive achieved", false, true, true, 2, 7, true},
        {"positive below threshold, threshold rule", false, true, false, 2, 0, false},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TScoreTestExam exam;
        // The next statement sets only the switch that belongs to the kind of essential response
        // under test; the other one keeps its default.
        exam.Settings.EssentialZero = row.essentialZero;
        (row.negative ? exam.Settings.ConsiderEssNegative : exam.Settings.ConsiderEssPositive) = row.consider;
        EssentialStation(exam, row.negative);
        // Any score left standing in the rows is at least 5 and passes, while an item set to 0 by
        // the essential rule fails.
        exam.Definitions.Items[0].PassMark = 1;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.essential);
        // The boxes of this response are 0 and 6. A mark of 5 between them counts as it is and is
        // not moved to a box.
        exam.Mark(1, 1, ptExaminer, 3, 0, 1, 5);
        exam.Run();
        const TQuestionScores item = exam.Examiner(1, 0, ptExaminer, 1).Question(0);
        EXPECT_FLOAT_EQ(item.RawScore(), row.itemRaw);
        EXPECT_EQ(item.Passed(), row.passed);
        // The total of the station has to show the zeroed item too, not the sum of the marks.
        EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptTotal).fRawScore, row.itemRaw);
    }
}

TEST(CandidateScoring, EssentialSpecialsAreJudgedOnTheirOwnScore)
{
    // In each row the two specials together would lead to the opposite verdict. Example: an
    // achieved negative special of 2 with another of -3 sums to -1, which looks like not achieved;
    // a missed positive one of 0 with another of 3 sums to 3, which looks achieved.
    struct Row
    {
        const char* name;
        bool negative;
        float essential;
        float other;
        bool hit;
    } rows[] = {
        // Another special's penalty no longer hides an achieved essential negative special.
        {"negative achieved, other negative", true, 2, -3, true},
        {"negative missed, other positive", true, 0, 3, false},
        // Nor does another special's score make up for a missed essential positive one.
        {"positive missed, other positive", false, 0, 3, true},
        {"positive achieved, other negative", false, 2, -3, false},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TScoreTestExam exam;
        // Both rules can stay on, because the special carries just one of the two flags and so
        // only that rule can apply to it.
        exam.Settings.ConsiderEssNegative = exam.Settings.ConsiderEssPositive = true;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "5"}));
        // The other special comes first, so that a running sum would already hold its score.
        exam.Special(1, ptExaminer, 0, ScoringScores({"-3", "3"}));
        TScoreResponseDef& essential = exam.Special(1, ptExaminer, 1, ScoringScores({"0", "2"}));
        (row.negative ? essential.EssNeg : essential.EssPos) = true;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 5);
        exam.SpecialMark(1, 1, ptExaminer, 3, 0, row.other);
        exam.SpecialMark(1, 1, ptExaminer, 3, 1, row.essential);
        exam.Run();
        const TExaminerScores& examiner = exam.Examiner(1, 0, ptExaminer, 1);
        // The flag for a negative special tells that it was achieved, the flag for a positive one
        // that it was missed. Both mean that the rule struck.
        EXPECT_EQ(row.negative ? examiner.fStationNegative : examiner.fStationPositive, row.hit);
        // A hit clears the whole score of the examiner, including the 5 from the item. Otherwise
        // everything adds up, as in 5 + 2 - 3 = 4 for the positive special that was achieved.
        EXPECT_FLOAT_EQ(examiner.fRawScore, row.hit ? 0 : 5 + row.essential + row.other);
    }
}

TEST(CandidateScoring, AnExaminerFailsWhenTheEssentialRuleZeroedTheScore)
{
    TScoreTestExam exam;
    exam.Settings.ConsiderEssPositive = true;
    exam.Station(1).PassMark = 3;
    exam.Item(1, ptExaminer, 0);
    exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "5"}));
    exam.Special(1, ptExaminer, 0, ScoringScores({"0", "1"})).EssPos = true;
    // Candidate 1 gets no mark for the essential special, which counts as missed. The 5 points
    // would pass the mark of 3, but the rule turns them into 0.
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 5);
    exam.Mark(2, 1, ptExaminer, 3, 0, 0, 5);
    // Candidate 2 has the same item score and the special as well, so the 6 points stand and pass.
    exam.SpecialMark(2, 1, ptExaminer, 3, 0, 1);
    exam.Run();
    EXPECT_FALSE(exam.Examiner(1, 0, ptExaminer, 1).fExaminerPassed);
    EXPECT_FALSE(exam.Copy(1, 0).fPassed);
    EXPECT_TRUE(exam.Examiner(2, 0, ptExaminer, 1).fExaminerPassed);
    EXPECT_TRUE(exam.Copy(2, 0).fPassed);
}

TEST(CandidateScoring, ItemPassMarks)
{
    // Without a pass mark, given as NaN or as 0, an item passes with any score above 0. With a
    // pass mark it passes from that mark on, so 2 against 2 passes and 1.5 fails.
    struct Row
    {
        float passMark;
        float raw;
        bool passed;
    } rows[] = {{ScoringNaN, 0.5f, true},
                {ScoringNaN, 0, false},
                {0, 0.5f, true},
                {0, 0, false},
                {2, 2, true},
                {2, 1.5f, false}};

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.raw << " against " << row.passMark);
        TScoreTestExam exam;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0).PassMark = row.passMark;
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "0.5", "1.5", "2"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.raw);
        exam.Run();
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer).Question(0).Passed(), row.passed);
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer).fQuestionsPassed, row.passed ? 1 : 0);
        // The count of passed questions has to travel from the examiner up to the candidate.
        EXPECT_EQ(exam.Candidate(1).fPassedQuestions, row.passed ? 1 : 0);
    }
}

TEST(CandidateScoring, AStationPassMarkMayUseTheGrade)
{
    // The two rows are chosen so that grade and raw score disagree. Grade 3 with 0 points passes
    // and grade 2 with 9 points fails, which can happen only if the pass mark of 3 is held against
    // the grade.
    struct Row
    {
        float grade;
        float raw;
        bool passed;
    } rows[] = {{3, 0, true}, {2, 9, false}};

    for (const Row& row : rows) {
        SCOPED_TRACE(row.grade);
        TScoreTestExam exam;
        TScoreStationDef& station = exam.Station(1);
        station.PassMark = 3;
        station.PassMarkUsesGrade = true;
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "9"}));
        // Marks this response as the grade of the station. Its score is read through
        // fStationGradeScore.
        exam.Response(1, ptExaminer, 0, 1, ScoringScores({"1", "2", "3"})).IsGrade = true;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.raw);
        exam.Mark(1, 1, ptExaminer, 3, 0, 1, row.grade);
        exam.Run();
        EXPECT_FLOAT_EQ(exam.Copy(1, 0).fStationGradeScore, row.grade);
        EXPECT_EQ(exam.Copy(1, 0).fPassed, row.passed);
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer, 1).fExaminerPassed, row.passed);
        EXPECT_EQ(exam.Candidate(1).fPassedStations, row.passed ? 1 : 0);
    }
}

TEST(CandidateScoring, PassByStations)
{
    // Single and double stations have separate minimums, and both have to be met.
    struct Row
    {
        const char* name;
        // Number of single stations to pass; twice is the same for double stations.
        int single;
        int twice;
        bool doublePassed;
        const char* result;
    } rows[] = {
        {"four singles, double failed", 3, 1, false, "Fail"},
        {"four singles, double passed", 3, 1, true, "Pass"},
        {"too few singles", 5, 0, true, "Fail"},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TScoreTestExam exam;
        exam.Exam.PassByStations = true;
        exam.Exam.PassMarkSingle = row.single;
        exam.Exam.PassMarkDouble = row.twice;
        exam.Exam.StnPassMark = 2;
        for (int s = 1; s <= 5; ++s) {
            // Stations 1 to 4 are single and station 5 is the double one.
            exam.Station(s).DoubleStn = s == 5;
            exam.Item(s, ptExaminer, 0);
            exam.Response(s, ptExaminer, 0, 0, ScoringScores({"0", "5"}));
            // The condition groups as (s < 5 || row.doublePassed) ? 5 : 0. The four single
            // stations are therefore always passed and the row decides about the double one. In
            // the last row five stations are passed in all, yet only four are single where five
            // are needed, so the double one does not fill the gap.
            exam.Mark(1, s, ptExaminer, 3, 0, 0, s < 5 || row.doublePassed ? 5 : 0);
        }
        exam.Run();
        EXPECT_EQ(exam.Candidate(1).fExamResult, QString::fromLatin1(row.result));
        EXPECT_EQ(exam.Candidate(1).fTotalGrade, QString::fromLatin1(row.result));
    }
}

TEST(CandidateScoring, PassByScoreReadsTheTotalOfTheAxisAndPassMarkScale)
{
    // The axis chooses between the plain and the capped total, and PassMarkOnRaw chooses between
    // points and percentage. An axis that itself names a scale does not override this: saPercent
    // with onRaw still reads the raw total.
    struct Row
    {
        TScoreAxis axis;
        bool onRaw;
        const char* result;
    } rows[] = {
        // Raw total 8 of 0 .. 10, the item capped at 6 of a station maximum of 10: raw 8, percentage 80,
        // capped 6, capped percentage 60.
        {saRaw, true, "Raw"},
        {saPercent, true, "Raw"},
        {saRaw, false, "Percent"},
        {saPercent, false, "Percent"},
        {saCapped, true, "Capped"},
        {saCount, true, "Capped"},
        {saCappedPercent, false, "CappedPercent"},
        {saCount, false, "CappedPercent"},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.axis << (row.onRaw ? " raw" : " percent"));
        TScoreTestExam exam;
        exam.Settings.ScoreAxis = row.axis;
        exam.Exam.PassMarkOnRaw = row.onRaw;
        // Each of the four totals equals one threshold exactly, so the grade text tells which
        // total was looked up. Example: 6 finds "Capped" and 60 finds "CappedPercent".
        exam.Exam.GradeScore = ScoringScores({"0", "6", "8", "60", "80"});
        exam.Exam.GradeText = ScoringScores({"None", "Capped", "Raw", "CappedPercent", "Percent"});
        exam.Station(1).MaxScore = 10;
        exam.Item(1, ptExaminer, 0).MaxScore = 6;
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "8", "10"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 8);
        exam.Run();
        const TReportCand& candidate = exam.Candidate(1);
        // The four totals are the same in every row, because the axis changes which one is used
        // and not how they are computed.
        EXPECT_FLOAT_EQ(candidate.fTotalRaw, 8);
        EXPECT_FLOAT_EQ(candidate.fTotalPercent, 80);
        EXPECT_FLOAT_EQ(candidate.fTotalCapped, 6);
        EXPECT_FLOAT_EQ(candidate.fTotalCappedPercent, 60);
        EXPECT_EQ(candidate.fExamResult, QString::fromLatin1(row.result));
    }
}

TEST(CandidateScoring, EveryAxisAtEveryLevel)
{
    // One mark read on five axes. On saCappedPercent the response is 8 of 10 = 80, the item 6 of
    // its cap 6 = 100 and the station 6 of 10 = 60. The deviation is the station's score less the
    // predicted mark on the same scale, here 60 - 50 = 10.
    struct Row
    {
        TScoreAxis axis;
        float response;
        float item;
        float station;
        float deviation;
        float stationMax;
        float total;
        float totalMax;
    } rows[] = {
        // Raw 8 of 0 .. 10, item capped at 6, station maximum 10, predicted mark 5.
        {saRaw, 8, 8, 8, 3, 10, 8, 10},
        {saPercent, 80, 80, 80, 30, 100, 80, 10},
        {saCapped, 8, 6, 6, 1, 10, 6, 10},
        {saCappedPercent, 80, 100, 60, 10, 100, 60, 10},
        {saCount, 1, 1, 1, 0, 0, 1, 10},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.axis);
        TScoreTestExam exam;
        exam.Settings.ScoreAxis = row.axis;
        TScoreStationDef& station = exam.Station(1);
        station.MaxScore = 10;
        station.PredictedMark = 5;
        exam.Item(1, ptExaminer, 0).MaxScore = 6;
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "8", "10"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 8);
        exam.Run();
        // With a single examiner, entry 0 and entry 1 have to agree at every level checked here.
        for (const int entry : {0, 1}) {
            const TExaminerScores& examiner = exam.Examiner(1, 0, ptExaminer, entry);
            EXPECT_FLOAT_EQ(examiner.Question(0).Response(0).Score(), row.response);
            EXPECT_FLOAT_EQ(examiner.Question(0).Score(), row.item);
            EXPECT_FLOAT_EQ(examiner.fScore, row.station);
            EXPECT_FLOAT_EQ(examiner.fDeviation, row.deviation);
        }
        // The total over the persons has one person to combine, so it repeats the examiner's
        // values.
        const TExaminerScores& total = exam.Examiner(1, 0, ptTotal);
        EXPECT_FLOAT_EQ(total.fScore, row.station);
        EXPECT_FLOAT_EQ(total.fDeviation, row.deviation);
        EXPECT_FLOAT_EQ(total.fMaxScore, row.stationMax);
        EXPECT_FLOAT_EQ(exam.Copy(1, 0).fStationScore, row.station);
        EXPECT_FLOAT_EQ(exam.Candidate(1).fTotalScore, row.total);
        // The highest total stays in points on each axis: 10 even where the score itself is a
        // percentage or a count.
        EXPECT_FLOAT_EQ(exam.Calculation->TotalMax(), row.totalMax);
    }
}

TEST(CandidateScoring, TotalPercentageRunsFromTheLowToTheHighWeight)
{
    // The facility of 0.8 is spread between the weights: 20 + 0.8 x (70 - 20) = 60. When the high
    // weight is not above the low one, a span of 100 is used instead, so 50 .. 40 and 50 .. 50
    // both give 50 + 0.8 x 100 = 130.
    struct Row
    {
        float low;
        float high;
        float percent;
    } rows[] = {{0, 100, 80}, {20, 70, 60}, {50, 40, 130}, {50, 50, 130}};

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.low << " .. " << row.high);
        TScoreTestExam exam;
        exam.Exam.LowWeight = row.low;
        exam.Exam.HighWeight = row.high;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "10"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 8);
        exam.Run();
        EXPECT_FLOAT_EQ(exam.Candidate(1).fTotalFacility, 0.8f);
        EXPECT_FLOAT_EQ(exam.Candidate(1).fTotalPercent, row.percent);
        // Nothing caps the item here, so the capped percentage follows the same weights to the
        // same value.
        EXPECT_FLOAT_EQ(exam.Candidate(1).fTotalCappedPercent, row.percent);
    }
}

TEST(CandidateScoring, TestStationsCountOnlyWhenIncluded)
{
    for (const bool include : {false, true}) {
        SCOPED_TRACE(include);
        TScoreTestExam exam;
        exam.Settings.IncludeTest = include;
        for (const int s : {1, 2}) {
            TScoreStationDef& station = exam.Station(s);
            // Station 2 is the test station and station 1 counts in both runs.
            station.TestStation = s == 2;
            station.PassMark = 1;
            exam.Item(s, ptExaminer, 0);
            exam.Response(s, ptExaminer, 0, 0, ScoringScores({"0", "4"}));
            exam.Response(s, ptExaminer, 0, 1, ScoringScores({"1", "2"})).IsGrade = true;
            exam.Mark(1, s, ptExaminer, 3, 0, 0, 4);
            exam.Mark(1, s, ptExaminer, 3, 0, 1, 2);
            exam.Mark(2, s, ptExaminer, 3, 0, 0, 2);
            // The two candidates have 4 points at grade 2 and 2 points at grade 1. Two different
            // grades are needed for a line to have a slope.
            exam.Mark(2, s, ptExaminer, 3, 0, 1, 1);
        }
        exam.Run();
        // Counts the test stations that are defined, whether they are included or not.
        EXPECT_EQ(exam.Calculation->TestStationCount(), 1);
        const TReportCand& candidate = exam.Candidate(1);
        EXPECT_FLOAT_EQ(candidate.fTotalRaw, include ? 8 : 4);
        EXPECT_EQ(candidate.fPassedStations, include ? 2 : 1);
        EXPECT_FLOAT_EQ(exam.Calculation->TotalMax(), include ? 8 : 4);
        const TStationScores& test = exam.Copy(1, 1);
        // A test station left out looks as if the candidate had not been there: not attended, not
        // passed and without points, although marks exist.
        EXPECT_EQ(test.fAttended, include);
        EXPECT_EQ(test.fPassed, include);
        EXPECT_FLOAT_EQ(exam.Examiner(1, 1, ptTotal).fRawScore, include ? 4 : 0);

        // The regression of the test station's grade line runs only when the station is included.
        exam.Definition(1).fGrades.Items(0)->fBeta = 99;
        // The 99 is put in after Run and before the statistics, so a changed value can come only
        // from the regression.
        ASSERT_TRUE(exam.Statistics());
        // Slope of score over grade: (4 - 2) / (2 - 1) = 2. An untouched 99 shows that the
        // regression did not run.
        EXPECT_EQ(exam.Definition(1).fGrades.Items(0)->fBeta, include ? 2 : 99);
        EXPECT_EQ(exam.Definition(1).fStationStats.fNoOfCands, include ? 2 : 0);
    }
}

TEST(CandidateScoring, OnlyPassedItemsAddUpWhenAsked)
{
    for (const bool onlyPassed : {false, true}) {
        SCOPED_TRACE(onlyPassed);
        TScoreTestExam exam;
        exam.Settings.OnlyPassed = onlyPassed;
        exam.Station(1);
        for (const int item : {0, 1}) {
            exam.Item(1, ptExaminer, item).PassMark = 3;
            exam.Response(1, ptExaminer, item, 0, ScoringScores({"0", "5"}));
        }
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 4);
        exam.Mark(1, 1, ptExaminer, 3, 1, 0, 2);
        exam.Run();
        // The items score 4 and 2 against a pass mark of 3. With OnlyPassed the failed item's 2
        // points drop out, otherwise both count to 6.
        EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptExaminer).fRawScore, onlyPassed ? 4 : 6);
        // The setting changes which points are added, not which items pass.
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer).fQuestionsPassed, 1);
    }
}

TEST(CandidateScoring, TopicsCollectTheCombinedItems)
{
    for (const TScoreAxis axis : {saRaw, saCapped}) {
        SCOPED_TRACE(axis);
        TScoreTestExam exam;
        // Only topic 4 is made known to the examination. Item 1 below names topic 7, which is not
        // in the list, and its points must not turn up anywhere in the topics.
        exam.Osce.fTopics.AddTopic(4, QStringLiteral("History"));
        exam.Settings.ScoreAxis = axis;
        // The points of the two examiners are added, so the highest possible score doubles as
        // well.
        exam.Settings.ExaminerAction = maAdd;
        exam.Station(1);
        TScoreItemDef& item = exam.Item(1, ptExaminer, 0);
        item.Topic = 4;
        item.MaxScore = 3;
        exam.Item(1, ptExaminer, 1).Topic = 7;
        exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "5"}));
        exam.Response(1, ptExaminer, 1, 0, ScoringScores({"0", "5"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 4);
        exam.Mark(1, 1, ptExaminer, 5, 0, 0, 5);
        exam.Mark(1, 1, ptExaminer, 5, 1, 0, 5);
        exam.Run();
        // The candidate and the copy of the station keep topic lists of their own. With one
        // station both must hold the same figures.
        for (const TTopicList* topics : {&exam.Candidate(1).fTopics, &exam.Copy(1, 0).fTopics}) {
            ASSERT_EQ(topics->Count(), 1);
            const TTopic& topic = *topics->Objects(0);
            // The item counts once although two examiners marked it.
            EXPECT_EQ(topic.fCount, 1);
            // Two examiners added: raw 9 of a highest 10, or capped at twice the maximum of 3.
            EXPECT_FLOAT_EQ(topic.fScore, axis == saRaw ? 9 : 6);
            EXPECT_FLOAT_EQ(topic.fMaxScore, axis == saRaw ? 10 : 6);
        }
    }
}

TEST(CandidateScoring, GradesOfItemsAndSpecials)
{
    TScoreTestExam exam;
    exam.Station(1);
    // The first line of the item becomes the description of its grade line further down.
    exam.Item(1, ptExaminer, 0).FirstLine = QStringLiteral("Overall");
    exam.Response(1, ptExaminer, 0, 0, ScoringScores({"0", "5"}));
    TScoreResponseDef& itemGrade = exam.Response(1, ptExaminer, 0, 1, ScoringScores({"1", "2", "3"}));
    itemGrade.IsGrade = true;
    itemGrade.TextList = ScoringScores({"Fail", "Borderline", "Pass"});
    TScoreResponseDef& specialGrade = exam.Special(1, ptExaminer, 0, ScoringScores({"0", "10"}));
    specialGrade.IsGrade = true;
    specialGrade.TextList = ScoringScores({"Low", "High"});
    for (const int cand : {1, 2}) {
        for (const int examiner : {3, 5}) {
            // Marks response 1, the grade, and leaves response 0 unmarked. All four combinations
            // of candidate and examiner get the same marks, so combining examiners does not change
            // the values.
            exam.Mark(cand, 1, ptExaminer, examiner, 0, 1, 2);
            exam.SpecialMark(cand, 1, ptExaminer, examiner, 0, 10);
        }
    }
    exam.Run();

    const TStationScores& definition = exam.Definition(0);
    EXPECT_TRUE(definition.fGraded[ptExaminer]);
    // The person's grade lists hold each graded response's scale once.
    EXPECT_EQ(definition.fGradeText[ptExaminer], ScoringScores({"Low", "High", "Fail", "Borderline", "Pass"}));
    // The special's scale comes before the item's although the item was defined first. The scores
    // run parallel to the texts, entry by entry.
    EXPECT_EQ(definition.fGradeScore[ptExaminer], ScoringScores({"0", "10", "1", "2", "3"}));
    EXPECT_EQ(definition.fGradeText[ptTotal], definition.fGradeText[ptExaminer]);

    // An examiner's copy of a special's grade line holds the special's score, as an item's line does.
    const TExaminerScores& first = exam.Examiner(1, 0, ptExaminer, 1);
    // Grade of the item and grade of the special added: 2 + 10.
    EXPECT_FLOAT_EQ(first.fStationGrade, 12);
    // Item number -1 stands for the specials, and the second argument is then the number of the
    // special.
    EXPECT_FLOAT_EQ(first.GetGradeSafe(-1, 0), 10);
    EXPECT_FLOAT_EQ(first.GetGradeSafe(0, 1), 2);
    // The person's scales follow each other in the list: the last threshold not above 12 wins.
    EXPECT_EQ(first.fStationGradeText, QStringLiteral("Pass"));

    // The candidate's grade lines: one per examiner entry and graded response.
    const TStationScores& copy = exam.Copy(1, 0);
    // The two examiners make three entries, the combined one included, and with two graded
    // responses each that gives 3 x 2 = 6.
    ASSERT_EQ(copy.fGrades.Count(), 6);
    EXPECT_EQ(copy.fGradeCount, 6);
    // The definition counts the lines of one candidate, so the second candidate does not raise it.
    EXPECT_EQ(definition.fGradeCount, 6);
    // Within an entry the special's line precedes the item's, in the same order as the scales
    // above.
    const TGrade& special = *copy.fGrades.Items(0);
    EXPECT_EQ(special.fItemNo, -1);
    EXPECT_EQ(special.fGrade, QStringLiteral("High"));
    EXPECT_EQ(special.fDescription, QStringLiteral("Special 0"));
    const TGrade& item = *copy.fGrades.Items(1);
    EXPECT_EQ(item.fItemNo, 0);
    EXPECT_EQ(item.fResponseNo, 1);
    EXPECT_EQ(item.fGrade, QStringLiteral("Borderline"));
    EXPECT_EQ(item.fDescription, QStringLiteral("Overall"));
    EXPECT_FLOAT_EQ(copy.fStationGradeScore, 12);
    EXPECT_EQ(exam.Examiner(1, 0, ptTotal).fStationGradeText, QStringLiteral("Pass"));
}

TEST(CandidateScoring, CountAxisAveragesQuestionsPassedOverPersons)
{
    TScoreTestExam exam(true);
    exam.Settings.ScoreAxis = saCount;
    // Averages the examiner and the role player instead of adding them.
    exam.Settings.ExaminerRolePlayerAction = maMean;
    exam.Station(1, ossRolePlay);
    for (const int item : {0, 1, 2}) {
        exam.Item(1, ptExaminer, item);
        exam.Response(1, ptExaminer, item, 0, ScoringScores({"0", "1"}));
    }
    exam.Item(1, ptRolePlayer, 0);
    exam.Response(1, ptRolePlayer, 0, 0, ScoringScores({"0", "1"}));
    for (const int item : {0, 1, 2}) {
        exam.Mark(1, 1, ptExaminer, 3, item, 0, 1);
    }
    // The role player's single question is marked with 0, so this person enters the mean with no
    // question passed.
    exam.Mark(1, 1, ptRolePlayer, 8, 0, 0, 0);
    exam.Run();
    // Three and none passed: 1.5 rounds to the even 2.
    EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptTotal).fScore, 2);
    // The count itself is summed over the persons, 3 + 0, and only the score on this axis is
    // averaged.
    EXPECT_EQ(exam.Examiner(1, 0, ptTotal).fQuestionsPassed, 3);
}
