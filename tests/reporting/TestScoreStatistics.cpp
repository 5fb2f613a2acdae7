/*
 * Checks the sums and the borderline regression that Statistics builds from scored marks. A test
 * sets up stations, items, responses and marks in a TScoreTestExam, calls Run to score them and
 * then Statistics to add them up. Results are read from the station definitions and from the
 * candidate list's own totals. Settings such as PointMeasure, IndividualExaminer and ScoreAxis are
 * set before Run.
 */
#include <gtest/gtest.h>

#include "reporting/ScoreStatistics.h"
#include "ScoreTestExam.h"

namespace
{
    QStringList StatisticsScores(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // Station 1: an examiner item with a scored response (0 .. 10) and a grade response (grades 1 .. 3).
    void GradedStation(TScoreTestExam& exam, int stationNo = 1)
    {
        exam.Station(stationNo);
        exam.Item(stationNo, ptExaminer, 0);
        exam.Response(stationNo, ptExaminer, 0, 0, StatisticsScores({"0", "10"}));
        // The returned reference turns the second response into a grade. TextList runs parallel to
        // the scores, so grade 1 is Fail and grade 3 is Pass.
        TScoreResponseDef& grade = exam.Response(stationNo, ptExaminer, 0, 1, StatisticsScores({"1", "2", "3"}));
        grade.IsGrade = true;
        grade.TextList = StatisticsScores({"Fail", "Borderline", "Pass"});
    }

    // Gives one examiner's marks for a candidate: the score goes to response 0 and the grade to
    // response 1, as GradedStation lays them out. Together they make one point of the regression.
    void Graded(TScoreTestExam& exam, int cand, int examiner, float score, float grade, int stationNo = 1)
    {
        exam.Mark(cand, stationNo, ptExaminer, examiner, 0, 0, score);
        exam.Mark(cand, stationNo, ptExaminer, examiner, 0, 1, grade);
    }
} // namespace

// Statistics returns false when either side is missing: first a station with no candidate, then a
// candidate with no station.
TEST(ScoreStatistics, NothingToSumWithoutCandidatesOrStations)
{
    TScoreTestExam noCandidates;
    GradedStation(noCandidates);
    noCandidates.Run();
    EXPECT_FALSE(noCandidates.Statistics());

    TScoreTestExam noStations;
    noStations.Candidate(1);
    noStations.Run();
    EXPECT_FALSE(noStations.Statistics());
}

TEST(ScoreStatistics, BorderlineRegressionWeightsMergedPoints)
{
    TScoreTestExam exam;
    GradedStation(exam);
    Graded(exam, 1, 3, 2, 1);
    Graded(exam, 2, 3, 4, 2);
    Graded(exam, 3, 3, 6, 3);
    Graded(exam, 4, 3, 6, 3);
    // Has no marks, so this candidate adds no point and is left out of the count of 4 below.
    exam.Candidate(5);
    exam.Run();
    ASSERT_TRUE(exam.Statistics());

    const TStationScores& station = exam.Definition(0);
    // The reference is read again after the second pass, so that pass has to refill this grade
    // line and not replace it.
    const TGrade& line = *station.fGrades.Items(0);
    ASSERT_EQ(line.fScorePoints.Count(), 3);
    EXPECT_EQ(line.fScorePoints.Items(2)->Score, 6);
    EXPECT_EQ(line.fScorePoints.Items(2)->Grade, 3);
    // Candidates 3 and 4 both scored 6 with grade 3, so they share one point that weighs double.
    EXPECT_EQ(line.fScorePoints.Items(2)->Count, 2);
    // Score = 2 x grade exactly.
    EXPECT_FLOAT_EQ(line.fBeta, 2);
    EXPECT_NEAR(line.fAlpha, 0, 1e-6);
    // The line read at grade 2.5 gives 0 + 2 x 2.5 = 5.
    EXPECT_FLOAT_EQ(station.GetBorderlinePassMark(2.5f), 5);

    // A second pass starts from empty points.
    ASSERT_TRUE(exam.Statistics());
    // Still 3 points and 4 candidates: points or counts left from the first pass would have raised
    // these.
    EXPECT_EQ(line.fScorePoints.Count(), 3);
    EXPECT_EQ(station.fStationStats.fNoOfCands, 4);
}

TEST(ScoreStatistics, RegressionOfEqualGradesIsZero)
{
    TScoreTestExam exam;
    GradedStation(exam);
    Graded(exam, 1, 3, 2, 2);
    Graded(exam, 2, 3, 8, 2);
    exam.Run();
    TGrade& line = *exam.Definition(0).fGrades.Items(0);
    // Both candidates have grade 2, so the grades have no spread to divide by. Starting from 7
    // shows that the pass really writes the zeros.
    line.fAlpha = line.fBeta = 7;
    ASSERT_TRUE(exam.Statistics());
    EXPECT_EQ(line.fAlpha, 0);
    EXPECT_EQ(line.fBeta, 0);
}

TEST(ScoreStatistics, RegressionOverIndividualExaminers)
{
    TScoreTestExam exam;
    exam.Settings.IndividualExaminer = true;
    exam.Settings.ExaminerAction = maMean;
    GradedStation(exam);
    // Two examiners per candidate: the combined entry would give (3, 1.5) and (7, 2.5).
    Graded(exam, 1, 3, 2, 1);
    Graded(exam, 1, 5, 4, 2);
    Graded(exam, 2, 3, 6, 2);
    Graded(exam, 2, 5, 8, 3);
    exam.Run();
    ASSERT_TRUE(exam.Statistics());
    const TGrade& line = *exam.Definition(0).fGrades.Items(0);
    int points = 0;
    for (const auto& point : line.fScorePoints) {
        // Adds up the counts and not the entries, because equal points are merged into one.
        points += point->Count;
    }
    EXPECT_EQ(points, 4);
    // Points (2,1), (4,2), (6,2), (8,3): xs 2, ys 5, Sxy 6, Sxx 2.
    EXPECT_FLOAT_EQ(line.fBeta, 3);
    EXPECT_FLOAT_EQ(line.fAlpha, -1);
}

TEST(ScoreStatistics, OnlyTheChosenStationIsRegressed)
{
    TScoreTestExam exam;
    GradedStation(exam, 1);
    GradedStation(exam, 2);
    Graded(exam, 1, 3, 2, 1, 1);
    Graded(exam, 2, 3, 4, 2, 1);
    Graded(exam, 1, 3, 2, 1, 2);
    Graded(exam, 2, 3, 4, 2, 2);
    exam.Run();
    // The argument is a station number, while Definition takes an index from 0: station 2 is
    // Definition(1). Station 1 has the same marks, so its empty points come from the choice and
    // not from a lack of data.
    ASSERT_TRUE(exam.Statistics(2));
    EXPECT_EQ(exam.Definition(0).fGrades.Items(0)->fScorePoints.Count(), 0);
    EXPECT_EQ(exam.Definition(1).fGrades.Items(0)->fScorePoints.Count(), 2);
}

TEST(ScoreStatistics, SumsAgainstTheTotalOrTheTotalLessTheValue)
{
    // Runs the same exam under both settings. With PointMeasure on, a value is set against the
    // total less that value; with it off, against the whole total.
    for (const bool pointMeasure : {true, false}) {
        SCOPED_TRACE(pointMeasure);
        TScoreTestExam exam;
        exam.Settings.PointMeasure = pointMeasure;
        for (const int s : {1, 2}) {
            exam.Station(s).PassMark = 2;
            exam.Item(s, ptExaminer, 0);
            exam.Response(s, ptExaminer, 0, 0, StatisticsScores({"0", "5"}));
        }
        // Candidate 1 scores 3 and 5, a total of 8; candidate 3 scores 1 and 2, a total of 3.
        // Candidate 2 has no marks and is not counted.
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 3);
        exam.Mark(1, 2, ptExaminer, 3, 0, 0, 5);
        exam.Candidate(2);
        exam.Mark(3, 1, ptExaminer, 3, 0, 0, 1);
        exam.Mark(3, 2, ptExaminer, 3, 0, 0, 2);
        exam.Run();
        ASSERT_TRUE(exam.Statistics());

        const TStatistics& candidates = exam.Candidates.fCandidateStats;
        EXPECT_EQ(candidates.fNoOfCands, 2);
        EXPECT_DOUBLE_EQ(candidates.fSumScores, 11);
        // Each candidate can reach 10 over the two stations, so the totals 8 and 3 are 80 and 30
        // percent.
        EXPECT_NEAR(candidates.fSumPCScores, 110, 1e-4);

        const TStationScores& first = exam.Definition(0);
        EXPECT_EQ(first.fStationStats.fNoOfCands, 2);
        // Station 1 has pass mark 2: a score of 3 passes and a score of 1 fails.
        EXPECT_EQ(first.fStationStats.fNoPassed, 1);
        EXPECT_DOUBLE_EQ(first.fStationStats.fSumScores, 4);
        // With the station's own score taken off, the totals are 8 - 3 = 5 and 3 - 1 = 2, together
        // 7; whole they are 8 + 3 = 11.
        EXPECT_DOUBLE_EQ(first.fStationStats.fSumTotalScores, pointMeasure ? 7 : 11);
        const TQuestionTemplate& item = *first.fQuestionList[ptExaminer][0];
        EXPECT_EQ(item.fQuestionStats->fNoOfCands, 2);
        // Facility is the share of the maximum: 3 / 5 + 1 / 5 = 0.8. The response percentages
        // below are the same shares, 60 + 20 = 80.
        EXPECT_NEAR(item.fQuestionStats->fSumFacility, 0.8, 1e-6);
        EXPECT_DOUBLE_EQ(item.fQuestionStats->fSumProducts, pointMeasure ? 3 * 5 + 1 * 2 : 3 * 8 + 1 * 3);
        const TStatistics& response = *item.fResponses[0].fResponseStats;
        EXPECT_EQ(response.fNoOfCands, 2);
        EXPECT_NEAR(response.fSumPCScores, 80, 1e-4);
    }
}

TEST(ScoreStatistics, CountAxisSumsPassesAsOnesAndZeros)
{
    TScoreTestExam exam;
    exam.Settings.ScoreAxis = saCount;
    exam.Settings.PointMeasure = false;
    exam.Station(1);
    for (const int item : {0, 1}) {
        // On the count axis this pass mark decides the value: item 0 with 4 marks passes and
        // counts 1, item 1 with 2 marks fails and counts 0. The station and the candidate
        // therefore sum to 1, not to 6.
        exam.Item(1, ptExaminer, item).PassMark = 3;
        exam.Response(1, ptExaminer, item, 0, StatisticsScores({"0", "5"}));
    }
    exam.Mark(1, 1, ptExaminer, 3, 0, 0, 4);
    exam.Mark(1, 1, ptExaminer, 3, 1, 0, 2);
    exam.Run();
    ASSERT_TRUE(exam.Statistics());
    const TStationScores& station = exam.Definition(0);
    EXPECT_DOUBLE_EQ(station.fStationStats.fSumScores, 1);
    EXPECT_DOUBLE_EQ(station.fQuestionList[ptExaminer][0]->fQuestionStats->fSumScores, 1);
    // A pass counts as the whole of the item, so its percentage is 100 and not 4 out of 5.
    EXPECT_DOUBLE_EQ(station.fQuestionList[ptExaminer][0]->fQuestionStats->fSumPCScores, 100);
    EXPECT_DOUBLE_EQ(station.fQuestionList[ptExaminer][1]->fQuestionStats->fSumScores, 0);
    EXPECT_DOUBLE_EQ(exam.Candidates.fCandidateStats.fSumScores, 1);
}
