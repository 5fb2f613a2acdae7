// Writes every figure of the score run over generated examinations to standard output, numbers as hexadecimal
// floating point, so that a change to the score run's code can be shown to keep its results bit for bit: run it
// before and after and compare the outputs.
//
//     score_figure_dump generated   the test suite's generated examinations under many scoring settings
//     score_figure_dump bench       the score benchmark's examination (1,000 candidates); pipe it to sha256sum
//     score_figure_dump database    the same examination with its marks read from a SQLite database as a report
//                                   reads them: the same output as "bench"
//     score_figure_dump database-postgresql   the same on the PostgreSQL test server (scripts/pg-test-server.sh)
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "data/DatasetRoutines.h"
#include "reporting/ScoreMarkReader.h"
#include "GeneratedExam.h"
#include "ScoreBenchShape.h"
#include "ScoreMarksDatabase.h"
#include "ScoreTestExam.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Writes the dump's two kinds of line to standard output. It holds no state, so the lines come
    // out in the order in which the Write functions below call it. That order is part of the
    // result, because two outputs are compared as a whole.
    class TFigureWriter
    {
    public:
        // One line: the name, then each value in hexadecimal floating point (exact).
        void Line(const std::string& name, std::initializer_list<double> values)
        {
            std::string line = name;
            // Large enough for a double in %a: a sign, 13 hexadecimal digits after the point and
            // an exponent such as p+1023 take about 25 characters.
            char buffer[64];
            for (const double value : values) {
                // %a shows the binary value without rounding, so two results that differ only in
                // the last bit give different lines. With glibc 0.5 comes out as 0x1p-1.
                std::snprintf(buffer, sizeof buffer, " %a", value);
                line += buffer;
            }
            line += '\n';
            std::fputs(line.c_str(), stdout);
        }

        // The quotes make an empty text or a trailing space visible. The text goes out as UTF-8
        // and unescaped, so a line break inside it continues on the next line of the output.
        void Text(const std::string& name, const QString& text)
        {
            std::fputs((name + " \"" + text.toStdString() + "\"\n").c_str(), stdout);
        }
    };

    // Adds one level to the name of a line. Key("bench", "c", 5) gives "bench c5", and Key of that
    // with "s" and 0 gives "bench c5 s0", so a differing line tells where in the examination it
    // belongs.
    std::string Key(const std::string& prefix, const char* kind, long long number)
    {
        return prefix + " " + kind + std::to_string(number);
    }

    // Writes the accumulated sums and the results derived from them as separate lines, so that a
    // difference can be placed in the accumulation or in the calculation. The statistics are not
    // const because Calculate stores its results in them.
    void WriteStatistics(TFigureWriter& out, const std::string& name, TStatistics& stats)
    {
        out.Line(name + " sums",
                 {double(stats.fNoOfCands),
                  double(stats.fNoPassed),
                  double(stats.fNoOfFacilities),
                  stats.fSumScores,
                  stats.fSumSquares,
                  stats.fSumPCScores,
                  stats.fSumPCSquares,
                  stats.fSumFacility,
                  stats.fSumProducts,
                  stats.fSumTotalScores,
                  stats.fSumTotalSquares,
                  stats.fSumProductsLessStation,
                  stats.fSumTotalScoresLessStation,
                  stats.fSumTotalSquaresLessStation});
        // Has to stay between the two lines: the one above shows the sums as the score run left
        // them, the one below needs the results filled in.
        stats.Calculate();
        out.Line(name + " results",
                 {stats.fPercentPassed,
                  stats.fMean,
                  stats.fMedian,
                  stats.fLowRange,
                  stats.fHighRange,
                  stats.fStdDev,
                  stats.fPCMean,
                  stats.fFacility,
                  stats.fPCMedian,
                  stats.fPCLowRange,
                  stats.fPCHighRange,
                  stats.fPCStdDev,
                  stats.fCorrCoeff});
    }

    // Names the grades by their place in the list, not by item or response number, so a changed
    // order of the list shows as a difference too.
    void WriteGrades(TFigureWriter& out, const std::string& name, const TGradeList& grades)
    {
        int g = 0;
        for (const auto& grade : grades) {
            const std::string line = Key(name, "g", g++);
            out.Line(line,
                     {grade->fAlpha,
                      grade->fBeta,
                      grade->fScore,
                      double(grade->fPerson),
                      double(grade->fItemNo),
                      double(grade->fResponseNo)});
            out.Text(line + " grade", grade->fGrade);
            out.Text(line + " texts", grade->fScoreText + QLatin1Char('|') + grade->fGradeText);
            out.Text(line + " description", grade->fDescription);
            for (const auto& point : grade->fScorePoints) {
                out.Line(line + " point", {point->Score, point->Grade, double(point->Count)});
            }
        }
    }

    // Serves both the responses of an item and the specials of an examiner's entry. Flags and
    // counts are cast to double so that one line format carries them all.
    void WriteResponse(TFigureWriter& out, const std::string& name, const TResponseScores& r)
    {
        out.Line(name,
                 {double(r.IsGrade()),
                  r.RawScore(),
                  r.Facility(),
                  r.PercentScore(),
                  r.CappedScore(),
                  r.CappedPercentScore(),
                  double(r.RespScoreCount()),
                  r.Score(),
                  double(r.Passed()),
                  double(r.CorrectCount()),
                  double(r.IncorrectCount())});
        // The second line is left out when marks and text are both empty, which keeps a large dump
        // shorter. Nothing is hidden by this, since a text that appears or vanishes adds or
        // removes a line.
        if (!r.Responses().isEmpty() || !r.Text().isEmpty()) {
            out.Text(name + " marks", r.Responses() + QLatin1Char('|') + r.Text());
        }
    }

    // Writes one examiner's entry from the outside in: its totals, its specials, each item with
    // its responses, then the grade lines. The list in lines is the station definition's and not
    // the entry's own; it only supplies the item and response numbers to look up.
    void WriteEntry(TFigureWriter& out, const std::string& name, const TExaminerScores& e, const TGradeList& lines)
    {
        out.Line(name,
                 {double(e.fExaminerRef),
                  double(e.fExaminerNo),
                  double(e.fPersonType),
                  double(e.fAttended),
                  e.fScore,
                  e.fDeviation,
                  e.fRawScore,
                  e.fPercentScore,
                  e.fFacility,
                  e.fCappedFacility,
                  e.fCappedScore,
                  e.fCappedPercentScore,
                  e.fMaxScore,
                  double(e.fCorrectCount),
                  double(e.fIncorrectCount),
                  double(e.fQuestionsPassed),
                  e.fStationGrade,
                  double(e.fExaminerPassed),
                  double(e.fStationPositive),
                  double(e.fStationNegative)});
        out.Text(name + " grade", e.fStationGradeText);
        for (std::size_t d = 0; d < e.SpecialCount(); ++d) {
            WriteResponse(out, Key(name, "special", static_cast<long long>(d)), e.Special(d));
        }
        for (std::size_t a = 0; a < e.QuestionCount(); ++a) {
            const TQuestionScores q = e.Question(a);
            const std::string item = Key(name, "i", static_cast<long long>(a));
            out.Line(item,
                     {q.RawScore(),
                      q.PercentScore(),
                      q.Facility(),
                      q.CappedScore(),
                      q.CappedFacility(),
                      q.CappedPercentScore(),
                      q.Score(),
                      double(q.Passed()),
                      double(q.CorrectCount()),
                      double(q.IncorrectCount()),
                      double(q.Positive()),
                      double(q.Negative())});
            out.Text(item + " grade", q.QuestionGrade());
            for (std::size_t d = 0; d < q.ResponseCount(); ++d) {
                WriteResponse(out, Key(item, "r", static_cast<long long>(d)), q.Response(d));
            }
        }
        // Because the list comes from the definition, each entry of a station is asked for the
        // same grades in the same order, and the lines of two candidates can be compared one to
        // one.
        for (const auto& grade : lines) {
            out.Line(name + " grade line",
                     {double(grade->fItemNo),
                      double(grade->fResponseNo),
                      e.GetGradeSafe(grade->fItemNo, grade->fResponseNo)});
        }
    }

    // Used for a station's topics and for a candidate's. A topic is named by its own number rather
    // than its place in the list, so it can be matched between the two.
    void WriteTopics(TFigureWriter& out, const std::string& name, const TTopicList& topics)
    {
        for (int t = 0; t < topics.Count(); ++t) {
            const TTopic& topic = *topics.Objects(t);
            out.Line(Key(name, "topic", topic.fNumber), {double(topic.fCount), topic.fScore, topic.fMaxScore});
        }
    }

    // Writes one candidate's result at one station. The definition is the same station as the
    // calculation holds it, and only its grade list is used here, to drive the grade lines of each
    // entry. Entries are named by both indexes of fExaminerScores, as in "bench c5 s0 p1 e0".
    void
    WriteStation(TFigureWriter& out, const std::string& name, const TStationScores& s, const TStationScores& definition)
    {
        out.Line(name,
                 {double(s.fStationNo),
                  double(s.fAttended),
                  s.fStationScore,
                  s.fStationRawScore,
                  s.fStationPercentScore,
                  s.fStationFacility,
                  s.fStationGradeScore,
                  s.fPassMark,
                  s.fPredictedMark,
                  double(s.fPassed),
                  double(s.fGradeCount),
                  double(s.fPersonCount[0]),
                  double(s.fPersonCount[1]),
                  double(s.fPersonCount[2]),
                  double(s.fPersonCount[3]),
                  double(s.fPersonCount[4])});
        out.Text(name + " grade", s.fStationGradeText);
        WriteTopics(out, name, s.fTopics);
        WriteGrades(out, name, s.fGrades);
        for (std::size_t p = 0; p < s.fExaminerScores.size(); ++p) {
            const auto& entries = s.fExaminerScores[p];
            for (std::size_t j = 0; j < entries.size(); ++j) {
                WriteEntry(out,
                           Key(Key(name, "p", static_cast<long long>(p)), "e", static_cast<long long>(j)),
                           *entries[j],
                           definition.fGrades);
            }
        }
    }

    // Writes a station as the calculation holds it for the whole examination, with the statistics
    // of the station, its items and their responses. It takes the station non-const because
    // WriteStatistics calculates each of these on the way.
    void WriteDefinition(TFigureWriter& out, const std::string& name, TStationScores& s)
    {
        out.Line(name,
                 {double(s.fStationNo),
                  double(s.fGradeCount),
                  double(s.fPersonCount[0]),
                  double(s.fPersonCount[1]),
                  double(s.fPersonCount[2]),
                  double(s.fGraded[0]),
                  double(s.fGraded[1]),
                  double(s.fGraded[2]),
                  double(s.fGraded[4])});
        // Both lists are walked with one index, so fGradeScore needs at least as many entries as
        // fGradeText.
        for (std::size_t p = 0; p < s.fGradeText.size(); ++p) {
            out.Text(Key(name, "gradelists", static_cast<long long>(p)),
                     s.fGradeText[p].join(QLatin1Char(',')) + QLatin1Char('|')
                         + s.fGradeScore[p].join(QLatin1Char(',')));
        }
        WriteStatistics(out, name + " stats", s.fStationStats);
        WriteGrades(out, name, s.fGrades);
        for (std::size_t p = 0; p < s.fQuestionList.size(); ++p) {
            for (std::size_t a = 0; a < s.fQuestionList[p].size(); ++a) {
                TQuestionTemplate& q = *s.fQuestionList[p][a];
                const std::string item = Key(Key(name, "p", static_cast<long long>(p)), "i", static_cast<long long>(a));
                // The item's and the responses' statistics are reached through pointers, which
                // have to be set by the time the examination is dumped.
                WriteStatistics(out, item, *q.fQuestionStats);
                for (std::size_t d = 0; d < q.fResponses.size(); ++d) {
                    WriteStatistics(out, Key(item, "r", static_cast<long long>(d)), *q.fResponses[d].fResponseStats);
                }
            }
        }
    }

    // Writes a scored examination: its totals, each candidate with the stations, the statistics
    // over the candidates, and last the station definitions. The examination must have been
    // through the whole scoring first, as Score or the steps in DumpDatabase leave it.
    void WriteExam(TFigureWriter& out, const std::string& name, TScoreTestExam& exam)
    {
        out.Line(name,
                 {exam.Calculation->TotalMax(),
                  double(exam.Calculation->TestStationCount()),
                  exam.Calculation->ExamHighestScore(),
                  exam.Calculation->ExamLowestScore()});
        for (const TReportCand* c : exam.Candidates.Items()) {
            // Candidates are named by their reference, so a candidate's lines keep their names
            // even if the order of the list changes.
            const std::string cand = Key(name, "c", c->fCand->fCandRef);
            out.Line(cand,
                     {double(c->fAttended),
                      c->fTotalScore,
                      c->fTotalRaw,
                      c->fTotalFacility,
                      c->fTotalPercent,
                      c->fTotalCapped,
                      c->fTotalCappedFacility,
                      c->fTotalCappedPercent,
                      double(c->fTotalCorrect),
                      double(c->fTotalIncorrect),
                      double(c->fPassedQuestions),
                      double(c->fPassedStations)});
            out.Text(cand + " result", c->fTotalGrade + QLatin1Char('|') + c->fExamResult);
            WriteTopics(out, cand, c->fTopics);
            // The candidate's station scores and the calculation's stations run in parallel: index
            // s has to mean the same station in both, or the grade lines would be asked for with
            // another station's numbers.
            for (std::size_t s = 0; s < c->fStationScores.size(); ++s) {
                WriteStation(out,
                             Key(cand, "s", static_cast<long long>(s)),
                             *c->fStationScores[s],
                             *exam.Calculation->Stations()[s]);
            }
        }
        WriteStatistics(out, name + " candidates", exam.Candidates.fCandidateStats);
        const auto& stations = exam.Calculation->Stations();
        for (std::size_t s = 0; s < stations.size(); ++s) {
            WriteDefinition(out, Key(name + " definition", "s", static_cast<long long>(s)), *stations[s]);
        }
    }

    // Scores one generated examination in memory and writes it. The generated examination and the
    // result of Score are temporaries that live until the end of the statement, so WriteExam must
    // not keep references to them. The function in set adjusts the scoring settings.
    void Run(TFigureWriter& out,
             const std::string& name,
             const TExamShape& shape,
             const std::function<void(TScoringSettings&)>& set)
    {
        WriteExam(out, name, *TGeneratedExam(shape).Score(set));
    }

    // The shapes and settings of the generated examinations' tests, and more settings beside them.
    void DumpGenerated(TFigureWriter& out)
    {
        const TScoreAxis axes[] = {saRaw, saPercent, saCapped, saCappedPercent, saCount, saNone};
        const TMultipleAction actions[] = {maNone, maAdd, maMean, maHighest, maLowest};
        // Twelve seeds, three examiner counts, five actions and four variants make 12 x 3 x 5 x 4
        // = 720 examinations.
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            // Six axes over twelve seeds give each axis two seeds: seeds 1 and 7 use saRaw, seeds
            // 6 and 12 use saNone.
            const TScoreAxis axis = axes[(seed - 1) % std::size(axes)];
            for (const int examiners : {1, 2, 3}) {
                // The fields not set here, such as the number of candidates, keep what TExamShape
                // starts with, so a change of those defaults changes this output as well.
                TExamShape shape;
                shape.Seed = seed;
                shape.Stations = 6;
                shape.Examiners = examiners;
                {
                    for (const TMultipleAction action : actions) {
                        for (int variant = 0; variant < 4; ++variant) {
                            // The name carries each loop variable, so a differing line leads
                            // straight to its settings. Axis and action appear as enumerator
                            // numbers; reordering either enumeration would change the names even
                            // where the figures stay equal.
                            const std::string name = "seed" + std::to_string(seed) + " x" + std::to_string(examiners)
                                                     + " axis" + std::to_string(axis) + " action"
                                                     + std::to_string(action) + " v" + std::to_string(variant);
                            // Variant 0 is the plain case. Variant 1 considers essential negatives
                            // and positives and turns PointMeasure off, variant 2 sets OnlyPassed
                            // and IncludeTest and turns EssentialZero off, and variant 3 scores
                            // examiners individually, allows grade changes and takes the highest
                            // of examiner and role player.
                            Run(out, name, shape, [&](TScoringSettings& s) {
                                s.ScoreAxis = axis;
                                s.ExaminerAction = s.RolePlayerAction = action;
                                s.ExaminerRolePlayerAction = variant == 3 ? maHighest : maAdd;
                                s.ConsiderEssNegative = s.ConsiderEssPositive = variant == 1;
                                s.OnlyPassed = variant == 2;
                                s.IncludeTest = variant == 2;
                                s.IndividualExaminer = variant == 3;
                                s.AllowGradeChange = variant == 3;
                                s.PointMeasure = variant != 1;
                                s.EssentialZero = variant != 2;
                            });
                        }
                    }
                }
            }
        }
    }

    // The score benchmark's examination and settings.
    void DumpBench(TFigureWriter& out)
    {
        // DumpDatabase repeats this one setting by hand; a setting changed here has to be changed
        // there too, or the two outputs no longer match.
        Run(out, "bench", ScoreBenchShape(1000), [](TScoringSettings& s) { s.ExaminerAction = maMean; });
    }

    // The score benchmark's examination with its marks stored in a database and read back as a report reads them,
    // written under the same name as DumpBench, so that the two outputs are equal.
    int DumpDatabase(TFigureWriter& out, TSqlDialectKind kind)
    {
        // Tested before any database is made, so a missing server ends in a message and exit
        // status 2.
        if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
            std::fputs("no PostgreSQL test server: run scripts/pg-test-server.sh first\n", stderr);
            return 2;
        }
        const TExamShape shape = ScoreBenchShape(1000);
        const TGeneratedExam generated(shape);
        TestSupport::TTestDatabase database(kind);
        FillScoreMarks(database, generated);
        // The read below is not handed this database, so the main connection name is pointed at it
        // first.
        SetMainConnectionName(database.Db().connectionName());
        // The steps of the scoring are spelled out here because the marks come from the database:
        // fill, set the action, build, read the marks one by one, finish, then the statistics. The
        // setting has to be in place before Build, and Build before the first mark is read.
        auto exam = std::make_unique<TScoreTestExam>(shape.RolePlayers);
        generated.Fill(*exam);
        exam->Settings.ExaminerAction = maMean;
        exam->Build();
        ReadScoreMarks(ScoreMarksExamNo,
                       nullptr,
                       QStringLiteral("Calculating Station Scores"),
                       nullptr,
                       [&exam](const TScoreMark& mark) { exam->Read(mark); });
        exam->Finish();
        exam->Statistics();
        WriteExam(out, "bench", *exam);
        // Set back while the test database still exists, so that the main connection name no
        // longer refers to its connection when that object is destroyed on return.
        SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
        return 0;
    }
} // namespace

// Takes exactly one argument. The exit status is 0 after a dump and 2 for a wrong call or a
// missing test server.
int main(int argc, char** argv)
{
    TFigureWriter out;
    if (argc == 2 && std::strcmp(argv[1], "generated") == 0) {
        DumpGenerated(out);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "bench") == 0) {
        DumpBench(out);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "database") == 0 || std::strcmp(argv[1], "database-postgresql") == 0)) {
        // Qt loads its SQL drivers as plugins and needs an application object for that before the
        // first database is opened. The other two modes open none.
        const QCoreApplication application(argc, argv);
        return DumpDatabase(
            out, std::strcmp(argv[1], "database") == 0 ? TSqlDialectKind::skSQLite : TSqlDialectKind::skPostgreSQL);
    }
    std::fputs("usage: score_figure_dump generated|bench|database|database-postgresql\n", stderr);
    return 2;
}
