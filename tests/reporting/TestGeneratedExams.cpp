/*
 * Scores generated exams under varying combination settings and checks that the results keep the
 * relations expected between them, so no expected figures have to be stored. Each case fixes a
 * seed, a score axis and whether essential rules count. A one-examiner exam scored with maNone
 * serves as the reference. Where results must be equal, both exams are flattened into lists of
 * named text lines and compared line by line; where they must double, the two exams are walked
 * side by side and compared figure by figure.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QStringList>

#include "GeneratedExam.h"
#include "ScoreTestExam.h"

namespace
{
    // Nine significant digits tell any two different float values apart, while differences in a
    // double beyond the ninth digit are dropped. For example 2.0 / 3 becomes 0.666666667, and 5.0
    // becomes plain 5.
    QString Number(double value)
    {
        return QString::number(value, 'g', 9);
    }

    // Everything a candidate's scores show that does not depend on how many examiners marked alike: totals,
    // results, each station copy, and each marking person's combined entry with its items and responses, plus
    // the station statistics and regressions.
    QStringList Snapshot(TScoreTestExam& exam)
    {
        // The order of the lines is the order of the loops below. Two snapshots can be compared by
        // position only because both are built by this same walk.
        QStringList lines;
        // Builds one line from a name and its numbers: the name "c1 s2" with the values 1 and 0.5
        // gives "c1 s2=1 0.5". Flags and counts are cast to double by the callers so that one list
        // can hold them all.
        const auto add = [&lines](const QString& name, std::initializer_list<double> values) {
            QStringList parts;
            for (const double value : values) {
                parts.append(Number(value));
            }
            lines.append(name + QLatin1Char('=') + parts.join(QLatin1Char(' ')));
        };
        // Names grow with the depth of the walk, from candidate to station, person, item and
        // response, as in "c3 s2 p0 i4 r1". A reported difference can thus be traced to its place
        // without counting lines.
        for (const TReportCand* candidate : exam.Candidates.Items()) {
            const QString cand = QStringLiteral("c%1").arg(candidate->fCand->fCandRef);
            add(cand,
                {double(candidate->fAttended),
                 candidate->fTotalScore,
                 candidate->fTotalRaw,
                 candidate->fTotalPercent,
                 candidate->fTotalFacility,
                 candidate->fTotalCapped,
                 candidate->fTotalCappedPercent,
                 double(candidate->fPassedQuestions),
                 double(candidate->fPassedStations),
                 double(candidate->fTotalCorrect),
                 double(candidate->fTotalIncorrect)});
            // Texts such as the result and the grades get lines of their own, since add takes only
            // numbers.
            lines.append(cand + QStringLiteral(" result ") + candidate->fExamResult);
            for (std::size_t s = 0; s < candidate->fStationScores.size(); ++s) {
                const TStationScores& copy = *candidate->fStationScores[s];
                const QString station = cand + QStringLiteral(" s%1").arg(copy.fStationNo);
                add(station,
                    {double(copy.fAttended),
                     double(copy.fPassed),
                     copy.fStationScore,
                     copy.fStationRawScore,
                     copy.fStationPercentScore,
                     copy.fStationFacility,
                     copy.fStationGradeScore});
                for (const TPersonType p : {ptExaminer, ptRolePlayer, ptTotal}) {
                    // Only the first entry of each person type is recorded. Entries of single
                    // examiners after it would make the number of lines depend on how many
                    // examiners marked, and the comparison of one examiner with two would fail on
                    // length alone. The list must hold at least one entry for all three person
                    // types, as front() on an empty one is undefined.
                    const TExaminerScores& e = *copy.fExaminerScores[p].front();
                    const QString person = station + QStringLiteral(" p%1").arg(p);
                    add(person,
                        {double(e.fAttended),
                         e.fScore,
                         e.fDeviation,
                         e.fRawScore,
                         e.fPercentScore,
                         e.fFacility,
                         e.fCappedScore,
                         e.fCappedFacility,
                         e.fCappedPercentScore,
                         e.fMaxScore,
                         double(e.fQuestionsPassed),
                         double(e.fCorrectCount),
                         double(e.fIncorrectCount),
                         e.fStationGrade,
                         double(e.fExaminerPassed),
                         double(e.fStationPositive),
                         double(e.fStationNegative)});
                    lines.append(person + QStringLiteral(" grade ") + e.fStationGradeText);
                    for (std::size_t a = 0; a < e.QuestionCount(); ++a) {
                        const TQuestionScores item = e.Question(a);
                        const QString name = person + QStringLiteral(" i%1").arg(item.Def().ItemNo);
                        add(name,
                            {item.Score(),
                             item.RawScore(),
                             item.PercentScore(),
                             item.Facility(),
                             item.CappedScore(),
                             item.CappedFacility(),
                             item.CappedPercentScore(),
                             double(item.Passed()),
                             double(item.Positive()),
                             double(item.Negative())});
                        lines.append(name + QStringLiteral(" grade ") + item.QuestionGrade());
                        for (std::size_t d = 0; d < item.ResponseCount(); ++d) {
                            const TResponseScores r = item.Response(d);
                            add(name + QStringLiteral(" r%1").arg(r.Def().ResponseNo),
                                {r.Score(),
                                 r.RawScore(),
                                 r.Facility(),
                                 r.PercentScore(),
                                 double(r.Passed()),
                                 double(r.CorrectCount()),
                                 double(r.IncorrectCount())});
                        }
                    }
                }
            }
        }
        // Station statistics and regression values are computed over all candidates, so they come
        // after the candidate lines and show a shift that rounding might hide in a single entry.
        for (const auto& station : exam.Calculation->Stations()) {
            const TStatistics& stats = station->fStationStats;
            add(QStringLiteral("stats s%1").arg(station->fStationNo),
                {double(stats.fNoOfCands),
                 double(stats.fNoPassed),
                 stats.fMean,
                 stats.fStdDev,
                 stats.fMedian,
                 stats.fCorrCoeff});
            for (const auto& grade : station->fGrades) {
                add(QStringLiteral("regression s%1").arg(station->fStationNo), {grade->fAlpha, grade->fBeta});
            }
        }
        return lines;
    }

    // The generator is a temporary that is destroyed before the caller gets the exam, so the
    // returned exam has to stand without it. Every call generates afresh, and no scored state
    // passes from one action to the next.
    std::unique_ptr<TScoreTestExam> Score(const TExamShape& shape, const std::function<void(TScoringSettings&)>& set)
    {
        return TGeneratedExam(shape).Score(set);
    }

    // Stops at the first differing line, because one wrong response usually changes every total
    // above it as well. The assertions used here return from the enclosing function, which must
    // therefore return void; they leave only this helper, and the calling test goes on with its
    // next action.
    void ExpectSame(const QStringList& actual, const QStringList& expected)
    {
        // Equal lengths are required first, since the loop indexes both lists with the size of
        // one.
        ASSERT_EQ(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            if (actual[i] != expected[i]) {
                FAIL() << "first difference: " << actual[i].toStdString() << " instead of "
                       << expected[i].toStdString();
            }
        }
    }

    // One parameter set of the suite: the same seed with the same shape has to give the same marks
    // each time, or the comparisons below mean nothing.
    struct GeneratedCase
    {
        std::uint64_t seed;
        TScoreAxis axis;
        bool considerEssentials;
    };

    // GoogleTest accepts only unique names made of letters, digits and underscores. The axis
    // appears as its enumerator's number, and the suffix is added only when essentials count: seed
    // 2 with them gives "Seed2Axis", that number and "Essentials".
    std::string CaseName(const testing::TestParamInfo<GeneratedCase>& info)
    {
        return "Seed" + std::to_string(info.param.seed) + "Axis" + std::to_string(info.param.axis)
               + (info.param.considerEssentials ? "Essentials" : "");
    }

    // Builds the shape and settings for the current parameters, leaving open just the two things
    // the tests vary: the number of examiners and the action that combines their marks.
    class GeneratedExamTest : public testing::TestWithParam<GeneratedCase>
    {
    protected:
        // The number of examiners is the only difference between the shapes of one case. Changing
        // another field for just one of the compared exams would make their scores unrelated.
        TExamShape Shape(int examiners) const
        {
            TExamShape shape;
            shape.Seed = GetParam().seed;
            shape.Stations = 6;
            shape.Examiners = examiners;
            return shape;
        }

        // Examiners and role players get the same action, so a test checks both kinds of person in
        // one run.
        void Common(TScoringSettings& settings, TMultipleAction action) const
        {
            settings.ScoreAxis = GetParam().axis;
            settings.ConsiderEssNegative = settings.ConsiderEssPositive = GetParam().considerEssentials;
            settings.ExaminerAction = settings.RolePlayerAction = action;
            // Stays maAdd whatever the action under test, so a difference in the ptTotal entries
            // comes from combining persons of one kind and not from joining the two kinds.
            settings.ExaminerRolePlayerAction = maAdd;
        }
    };

    constexpr TMultipleAction Combining[] = {maNone, maAdd, maMean, maHighest, maLowest};
} // namespace

// A single mark has nothing to be combined with: the sum, mean, highest and lowest of 3 alone are
// all 3. The list also holds maNone, which repeats the reference settings and so checks that
// generating and scoring twice gives the same result.
TEST_P(GeneratedExamTest, WithOneExaminerEveryActionScoresAlike)
{
    const auto reference = Score(Shape(1), [this](TScoringSettings& s) { Common(s, maNone); });
    const QStringList expected = Snapshot(*reference);
    for (const TMultipleAction action : Combining) {
        SCOPED_TRACE(action);
        const auto exam = Score(Shape(1), [&](TScoringSettings& s) { Common(s, action); });
        ExpectSame(Snapshot(*exam), expected);
    }
}

// The mean, highest and lowest of two equal marks are that mark: 3 and 3 give 3 each time. Adding
// gives 6, so maAdd is left out here and has the next test to itself.
TEST_P(GeneratedExamTest, TwoExaminersMarkingAlikeScoreAsOneUnlessAdded)
{
    const auto reference = Score(Shape(1), [this](TScoringSettings& s) { Common(s, maNone); });
    const QStringList expected = Snapshot(*reference);
    for (const TMultipleAction action : {maNone, maMean, maHighest, maLowest}) {
        SCOPED_TRACE(action);
        const auto exam = Score(Shape(2), [&](TScoringSettings& s) { Common(s, action); });
        ExpectSame(Snapshot(*exam), expected);
    }
}

// With equal marks added, 6 out of 10 becomes 12 out of 20: raw and capped scores double, while
// facilities and percentages stay at 60 percent.
TEST_P(GeneratedExamTest, TwoAddedExaminersDoubleScoresAndKeepProportions)
{
    // With a threshold of 5, for example, a mark of 3 falls short but its double of 6 does not,
    // and the scores would no longer be in the ratio of two. The cases with seeds 2, 4 and 6 are
    // skipped for this.
    if (GetParam().considerEssentials) {
        GTEST_SKIP() << "an essential rule judges the doubled score against the same threshold";
    }
    const auto one = Score(Shape(1), [this](TScoringSettings& s) { Common(s, maNone); });
    const auto two = Score(Shape(2), [this](TScoringSettings& s) { Common(s, maAdd); });
    int compared = 0;
    // Candidates are paired by position, which relies on both exams holding the same people in the
    // same order.
    for (int i = 0; i < one->Candidates.Count(); ++i) {
        const TReportCand& a = *one->Candidates[i];
        const TReportCand& b = *two->Candidates[i];
        SCOPED_TRACE(a.fCand->fCandRef);
        // The float comparison allows a few units in the last place, because summing two marks and
        // doubling one sum can round differently.
        EXPECT_FLOAT_EQ(b.fTotalRaw, 2 * a.fTotalRaw);
        EXPECT_FLOAT_EQ(b.fTotalCapped, 2 * a.fTotalCapped);
        EXPECT_FLOAT_EQ(b.fTotalPercent, a.fTotalPercent);
        EXPECT_FLOAT_EQ(b.fTotalCappedPercent, a.fTotalCappedPercent);
        // Must hold before the loop, which uses one index for both lists; a mismatch ends the test
        // here.
        ASSERT_EQ(a.fStationScores.size(), b.fStationScores.size());
        for (std::size_t s = 0; s < a.fStationScores.size(); ++s) {
            for (const TPersonType p : {ptExaminer, ptRolePlayer, ptTotal}) {
                const TExaminerScores& ea = *a.fStationScores[s]->fExaminerScores[p].front();
                const TExaminerScores& eb = *b.fStationScores[s]->fExaminerScores[p].front();
                SCOPED_TRACE(testing::Message() << "station " << s << " person " << p);
                EXPECT_FLOAT_EQ(eb.fRawScore, 2 * ea.fRawScore);
                EXPECT_FLOAT_EQ(eb.fCappedScore, 2 * ea.fCappedScore);
                EXPECT_FLOAT_EQ(eb.fFacility, ea.fFacility);
                EXPECT_FLOAT_EQ(eb.fPercentScore, ea.fPercentScore);
                EXPECT_FLOAT_EQ(eb.fCappedFacility, ea.fCappedFacility);
                EXPECT_FLOAT_EQ(eb.fCappedPercentScore, ea.fCappedPercentScore);
                for (std::size_t q = 0; q < ea.QuestionCount(); ++q) {
                    const TQuestionScores qa = ea.Question(q);
                    const TQuestionScores qb = eb.Question(q);
                    EXPECT_FLOAT_EQ(qb.RawScore(), 2 * qa.RawScore());
                    EXPECT_FLOAT_EQ(qb.CappedScore(), 2 * qa.CappedScore());
                    EXPECT_FLOAT_EQ(qb.Facility(), qa.Facility());
                    EXPECT_FLOAT_EQ(qb.PercentScore(), qa.PercentScore());
                    EXPECT_FLOAT_EQ(qb.CappedFacility(), qa.CappedFacility());
                    EXPECT_FLOAT_EQ(qb.CappedPercentScore(), qa.CappedPercentScore());
                    for (std::size_t r = 0; r < qa.ResponseCount(); ++r) {
                        const TResponseScores ra = qa.Response(r);
                        const TResponseScores rb = qb.Response(r);
                        // Added grades are averaged: the same grade.
                        EXPECT_FLOAT_EQ(rb.RawScore(), ra.IsGrade() ? ra.RawScore() : 2 * ra.RawScore());
                        EXPECT_FLOAT_EQ(rb.Facility(), ra.Facility());
                        EXPECT_FLOAT_EQ(rb.PercentScore(), ra.PercentScore());
                        ++compared;
                    }
                }
            }
        }
    }
    // Guards against passing with nothing compared: with empty candidate, station, question or
    // response lists the loops above would check no response at all.
    EXPECT_GT(compared, 100);
}

// saRaw and saCappedPercent run both with and without essentials. saPercent runs only with them,
// and saCapped and saCount only without. Seeds must stay distinct or at least yield distinct
// names, as a repeated test name is rejected.
INSTANTIATE_TEST_SUITE_P(Seeds,
                         GeneratedExamTest,
                         testing::Values(GeneratedCase {1, saRaw, false},
                                         GeneratedCase {2, saPercent, true},
                                         GeneratedCase {3, saCapped, false},
                                         GeneratedCase {4, saCappedPercent, true},
                                         GeneratedCase {5, saCount, false},
                                         GeneratedCase {6, saRaw, true},
                                         GeneratedCase {7, saCappedPercent, false}),
                         CaseName);
