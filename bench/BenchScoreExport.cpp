/*
 * Times two ways of turning one scored model into a file on disk. Exam builds that model on its
 * first call, before either timed loop starts, and both benchmarks then read the same instance.
 * Export sends it through TScoreExportColumns and SaveStringsToFile, while ExportFloor appends the
 * bytes itself with the help of AppendNumber. Each reports throughput from the size of its own
 * output, so the rates can be compared even where the two files differ in length.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/NumberFormat.h"
#include "model/ExamSettings.h"
#include "reporting/SaveStringsToFile.h"
#include "reporting/ScoreExportColumns.h"
#include "reporting/StationScores.h"
#include "GeneratedExam.h"
#include "ScoreTestExam.h"

// The score export's lines over a scored examination of 1,000 candidates x 20 stations x 10 items x 4 responses,
// every column chosen, written to a file; beside its floor, the same values appended to a byte array by a plain loop
// over the computed model and written with a bare file. The ctest run only proves that the benchmark works, with a
// few candidates.
namespace
{
    TExamShape Shape()
    {
        TExamShape shape;
        shape.Seed = 56;
        // Only the presence of the variable counts, so even a value of 0 selects 25 candidates.
        shape.Candidates = std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
        shape.Stations = 20;
        shape.Items = 10;
        shape.Responses = 4;
        shape.AbsentEvery = 0;
        shape.RolePlayers = false;
        return shape;
    }

    // The scored examination, built once.
    TScoreTestExam& Exam()
    {
        // The library may call a benchmark function several times while it settles on an iteration
        // count; the static keeps generation and scoring to one run per process. The exam is
        // filled and built before the marks are read in, and Finish follows the last mark.
        static const std::unique_ptr<TScoreTestExam> exam = [] {
            const TGeneratedExam generated(Shape());
            auto scored = std::make_unique<TScoreTestExam>(false);
            generated.Fill(*scored);
            scored->Build();
            generated.ForEachMark([&scored](const TScoreMark& mark) { scored->Read(mark); });
            scored->Finish();
            return scored;
        }();
        return *exam;
    }

    // Gives positions into Stations(), counted from zero: 20 stations yield 0 to 19.
    std::vector<int> AllStations(const TScoreTestExam& exam)
    {
        std::vector<int> stations;
        for (std::size_t index = 0; index < exam.Calculation->Stations().size(); ++index) {
            stations.push_back(static_cast<int>(index));
        }
        return stations;
    }

    void Export(benchmark::State& state)
    {
        TScoreTestExam& exam = Exam();
        const TExamSettings labels;
        TScoreExportSource source;
        source.Labels = &labels;
        // Walks the enumeration by value, so an option placed after eoQuestionTopics would not be
        // exported.
        for (int option = eoCandNo; option <= eoQuestionTopics; ++option) {
            source.Fields.Include(static_cast<TFieldOption>(option));
        }
        source.Stations = &exam.Calculation->Stations();
        source.Persons = {ptExaminer};
        const QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("scores.csv"));
        qint64 bytes = 0;
        for (auto _ : state) {
            // Built anew in every pass, so setting up the columns is part of the measured time.
            const TScoreExportColumns columns(source, AllStations(exam));
            QStringList lines {columns.Header()};
            for (const TReportCand* candidate : exam.Candidates.Items()) {
                lines << columns.Line(*candidate);
            }
            SaveStringsToFile(lines, file);
            bytes = QFile(file).size();
        }
        // The variable holds the size from the last pass; each pass exports the same model, so
        // multiplying by the iterations gives the total.
        state.SetBytesProcessed(state.iterations() * bytes);
    }

    // Writes the comma before the value, so the line must already hold its first field.
    void AppendNumber(QByteArray& line, float value)
    {
        line += ",\"";
        line += FormatFloatText(value, 2, QStringLiteral("NAN"), true).toLatin1();
        line += '"';
    }

    // The floor: the candidate number, each item's score, each response's score and text, the station scores and
    // grades and the totals of the same model, appended in a plain loop.
    void ExportFloor(benchmark::State& state)
    {
        TScoreTestExam& exam = Exam();
        const QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("floor.csv"));
        qint64 bytes = 0;
        for (auto _ : state) {
            QByteArray text;
            for (const TReportCand* candidate : exam.Candidates.Items()) {
                QByteArray line = '"' + candidate->fCand->fCandNo.toLatin1() + '"';
                // With 10 questions of 4 responses a station adds 10 x (2 + 4 x 2) + 2 = 102
                // fields; 20 stations, the candidate number and three totals make 2,044.
                for (std::size_t index = 0; index < exam.Calculation->Stations().size(); ++index) {
                    const TStationScores* copy = candidate->StationScores(static_cast<int>(index));
                    // A station without scores for this candidate adds no fields at all.
                    if (copy == nullptr) {
                        continue;
                    }
                    // Taking front() relies on at least one entry under ptExaminer, and under
                    // ptTotal below.
                    const TExaminerScores& combined = *copy->fExaminerScores[ptExaminer].front();
                    for (std::size_t q = 0; q < combined.QuestionCount(); ++q) {
                        const TQuestionScores question = combined.Question(q);
                        AppendNumber(line, question.Score());
                        line += ",\"" + question.QuestionGrade().toLatin1() + '"';
                        for (std::size_t r = 0; r < question.ResponseCount(); ++r) {
                            const TResponseScores response = question.Response(r);
                            AppendNumber(line, response.Score());
                            line += ",\"" + response.Text().toLatin1() + '"';
                        }
                    }
                    const TExaminerScores& total = *copy->fExaminerScores[ptTotal].front();
                    AppendNumber(line, total.fScore);
                    AppendNumber(line, total.fStationGrade);
                }
                AppendNumber(line, candidate->fTotalScore);
                AppendNumber(line, candidate->fTotalRaw);
                AppendNumber(line, candidate->fTotalPercent);
                text += line + "\r\n";
            }
            QFile out(file);
            // WriteOnly truncates, so each pass replaces the file; without the Text flag the line
            // ends are written as they stand.
            out.open(QIODevice::WriteOnly);
            out.write(text);
            out.close();
            bytes = text.size();
        }
        state.SetBytesProcessed(state.iterations() * bytes);
    }
} // namespace

BENCHMARK(Export)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportFloor)->Unit(benchmark::kMillisecond);
