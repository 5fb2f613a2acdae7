#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ScoreTestExam.h"

namespace
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

    QStringList Scores(std::initializer_list<const char*> entries)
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
        TScoreResponseDef& essential = exam.Response(1, ptExaminer, 0, 0, Scores({"0", "4"}));
        (negative ? essential.EssNeg : essential.EssPos) = true;
        essential.Threshold = 3;
        exam.Response(1, ptExaminer, 0, 1, Scores({"0", "6"}));
    }
} // namespace

TEST(CandidateScoring, EssentialItemsPerScoringStyle)
{
    struct Row
    {
        const char* name;
        bool negative;
        bool consider;
        bool essentialZero;
        float essential;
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
        exam.Settings.EssentialZero = row.essentialZero;
        (row.negative ? exam.Settings.ConsiderEssNegative : exam.Settings.ConsiderEssPositive) = row.consider;
        EssentialStation(exam, row.negative);
        exam.Definitions.Items[0].PassMark = 1;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.essential);
        exam.Mark(1, 1, ptExaminer, 3, 0, 1, 5);
        exam.Run();
        const TQuestionScores& item = *exam.Examiner(1, 0, ptExaminer, 1).fQuestionScores[0];
        EXPECT_FLOAT_EQ(item.fRawScore, row.itemRaw);
        EXPECT_EQ(item.fPassed, row.passed);
        EXPECT_FLOAT_EQ(exam.Examiner(1, 0, ptTotal).fRawScore, row.itemRaw);
    }
}

TEST(CandidateScoring, EssentialSpecialsAreJudgedOnTheirOwnScore)
{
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
        exam.Settings.ConsiderEssNegative = exam.Settings.ConsiderEssPositive = true;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, Scores({"0", "5"}));
        // The other special comes first, so that a running sum would already hold its score.
        exam.Special(1, ptExaminer, 0, Scores({"-3", "3"}));
        TScoreResponseDef& essential = exam.Special(1, ptExaminer, 1, Scores({"0", "2"}));
        (row.negative ? essential.EssNeg : essential.EssPos) = true;
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 5);
        exam.SpecialMark(1, 1, ptExaminer, 3, 0, row.other);
        exam.SpecialMark(1, 1, ptExaminer, 3, 1, row.essential);
        exam.Run();
        const TExaminerScores& examiner = exam.Examiner(1, 0, ptExaminer, 1);
        EXPECT_EQ(row.negative ? examiner.fStationNegative : examiner.fStationPositive, row.hit);
        EXPECT_FLOAT_EQ(examiner.fRawScore, row.hit ? 0 : 5 + row.essential + row.other);
    }
}

TEST(CandidateScoring, AnExaminerFailsWhenTheEssentialRuleZeroedTheScore)
{
    TScoreTestExam exam;
    exam.Settings.ConsiderEssPositive = true;
    exam.Station(1).PassMark = 3;
    exam.Item(1, ptExaminer, 0);
    exam.Response(1, ptExaminer, 0, 0, Scores({"0", "5"}));
    exam.Special(1, ptExaminer, 0, Scores({"0", "1"})).EssPos = true;
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 5);
    exam.Mark(2, 1, ptExaminer, 3, 0, 0, 5);
    exam.SpecialMark(2, 1, ptExaminer, 3, 0, 1);
    exam.Run();
    EXPECT_FALSE(exam.Examiner(1, 0, ptExaminer, 1).fExaminerPassed);
    EXPECT_FALSE(exam.Copy(1, 0).fPassed);
    EXPECT_TRUE(exam.Examiner(2, 0, ptExaminer, 1).fExaminerPassed);
    EXPECT_TRUE(exam.Copy(2, 0).fPassed);
}

TEST(CandidateScoring, ItemPassMarks)
{
    struct Row
    {
        float passMark;
        float raw;
        bool passed;
    } rows[] = {{NaN, 0.5f, true}, {NaN, 0, false}, {0, 0.5f, true}, {0, 0, false}, {2, 2, true}, {2, 1.5f, false}};

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.raw << " against " << row.passMark);
        TScoreTestExam exam;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0).PassMark = row.passMark;
        exam.Response(1, ptExaminer, 0, 0, Scores({"0", "0.5", "1.5", "2"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, row.raw);
        exam.Run();
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer).fQuestionScores[0]->fPassed, row.passed);
        EXPECT_EQ(exam.Examiner(1, 0, ptExaminer).fQuestionsPassed, row.passed ? 1 : 0);
        EXPECT_EQ(exam.Candidate(1).fPassedQuestions, row.passed ? 1 : 0);
    }
}

TEST(CandidateScoring, AStationPassMarkMayUseTheGrade)
{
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
        exam.Response(1, ptExaminer, 0, 0, Scores({"0", "9"}));
        exam.Response(1, ptExaminer, 0, 1, Scores({"1", "2", "3"})).IsGrade = true;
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
    struct Row
    {
        const char* name;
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
            exam.Station(s).DoubleStn = s == 5;
            exam.Item(s, ptExaminer, 0);
            exam.Response(s, ptExaminer, 0, 0, Scores({"0", "5"}));
            exam.Mark(1, s, ptExaminer, 3, 0, 0, s < 5 || row.doublePassed ? 5 : 0);
        }
        exam.Run();
        EXPECT_EQ(exam.Candidate(1).fExamResult, QString::fromLatin1(row.result));
        EXPECT_EQ(exam.Candidate(1).fTotalGrade, QString::fromLatin1(row.result));
    }
}

TEST(CandidateScoring, PassByScoreReadsTheTotalOfTheAxisAndPassMarkScale)
{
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
        exam.Exam.GradeScore = Scores({"0", "6", "8", "60", "80"});
        exam.Exam.GradeText = Scores({"None", "Capped", "Raw", "CappedPercent", "Percent"});
        exam.Station(1).MaxScore = 10;
        exam.Item(1, ptExaminer, 0).MaxScore = 6;
        exam.Response(1, ptExaminer, 0, 0, Scores({"0", "8", "10"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 8);
        exam.Run();
        const TReportCand& candidate = exam.Candidate(1);
        EXPECT_FLOAT_EQ(candidate.fTotalRaw, 8);
        EXPECT_FLOAT_EQ(candidate.fTotalPercent, 80);
        EXPECT_FLOAT_EQ(candidate.fTotalCapped, 6);
        EXPECT_FLOAT_EQ(candidate.fTotalCappedPercent, 60);
        EXPECT_EQ(candidate.fExamResult, QString::fromLatin1(row.result));
    }
}
