/*
 * Times the writing of feedback PDFs through the report class against drawing equal texts straight
 * onto a QPdfWriter. RunReport fills one exam before the timed loop, then runs the report into a
 * fresh temporary folder on every pass; the two report benchmarks differ only in the flag they
 * hand it. The floor uses no exam and no database: it takes its texts from the same Sentence and
 * repeats the pass rule of Fill. A change to that rule or to the page content has to be made in
 * both places for the times to stay comparable.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/CandidateFeedbackReport.h"
#include "reporting/PrintSetup.h"
#include "BenchSupport.h"
#include "FeedbackBenchExam.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The narrative feedback report of 1,000 candidates over 20 stations (a profile page and a page per station each,
// the item's and the response's feedback chosen by the marks) written as one PDF and as one PDF per candidate, on
// SQLite. Beside it the floor: the same texts and bars drawn by a plain loop onto a QPdfWriter. VT_BENCH_QUICK makes
// the examination small.
namespace
{
    constexpr int Stations = 20;

    int Candidates()
    {
        // The presence of the variable decides, not its value, so VT_BENCH_QUICK=0 also gives five
        // candidates.
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 5 : 1000;
    }

    // Each benchmark calls this before it does anything else, because Qt needs a QGuiApplication
    // before fonts are used and text is painted.
    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_FeedbackReport");
    }

    // The text is plain ASCII, so the floor's QString::fromLatin1 turns it into exactly the same
    // characters.
    QByteArray Sentence(const char* what, int station)
    {
        return QByteArray(what) + " at station " + QByteArray::number(station)
               + ": the history was taken in order, the examination was explained to the patient and the findings "
                 "were summarised before the plan was agreed.";
    }

    // The examination's stations with their feedback texts and its candidates, two stations in three passed.
    void Fill(TFeedbackBenchExam& exam)
    {
        for (int number = 1; number <= Stations; ++number) {
            exam.AddStation(number,
                            [number](TOSCEStation& station, TCustomOSCEItem& item, TCustomOSCEResponse& response) {
                                station.Values().fFeedback = Sentence("Overview", number);
                                item.fFeedback = Sentence("Well done", number);
                                item.fNegFeedback = Sentence("To improve", number);
                                // The order matters: Fill gives a failed candidate 0 with "A" and
                                // a passed one 3 with "B", the first and the second entry of this
                                // list.
                                response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
                                response.fFeedback = Sentence("Response achieved", number);
                                response.fNegFeedback = Sentence("Response missed", number);
                            });
        }
        exam.AddCandidates(Candidates(), Stations, [](int ref, int station) {
            // Candidate 1 at station 1 has the sum 2 and passes with 3 and "B"; at station 2 the
            // sum is 3, which 3 divides, so the result is 0 and "A". The choice depends on the
            // numbers alone, so every run has the same mix of texts.
            const bool passed = (ref + station) % 3 != 0;
            return std::pair {passed ? 3 : 0, passed ? QStringLiteral("B") : QStringLiteral("A")};
        });
        exam.Windows.Axis = saPercent;
    }

    void RunReport(benchmark::State& state, bool separate)
    {
        Application();
        TFeedbackBenchExam exam;
        Fill(exam);
        for (auto _ : state) {
            // The folder and the PDFs in it are removed at the end of the pass, still inside the
            // timed loop, so with separate documents the deletion of all their files counts too.
            QTemporaryDir folder;
            exam.Run<TCandidateFeedbackReport>(folder.path(), sodFile, separate);
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    void BM_FeedbackReportOneDocument(benchmark::State& state)
    {
        RunReport(state, false);
    }

    void BM_FeedbackReportSeparateDocuments(benchmark::State& state)
    {
        RunReport(state, true);
    }

    // The floor: per candidate a profile page (a row and a bar per station) and a page per station with the same
    // sentences, drawn in a plain loop onto one PDF.
    void BM_FeedbackReportFloor(benchmark::State& state)
    {
        Application();
        for (auto _ : state) {
            QTemporaryDir folder;
            QPdfWriter writer(QDir(folder.path()).filePath(QStringLiteral("floor.pdf")));
            writer.setResolution(600);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            const int line = 150;
            for (int candidate = 1; candidate <= Candidates(); ++candidate) {
                // The writer already starts on a first page; a new page before candidate 1 would
                // leave that one blank. With 21 pages each, 1,000 candidates give 21,000 pages.
                if (candidate > 1) {
                    writer.newPage();
                }
                painter.drawText(
                    300, line, QStringLiteral("Candidate No: C%1").arg(candidate, 4, 10, QLatin1Char('0')));
                for (int station = 1; station <= Stations; ++station) {
                    // The rows start below the candidate's number: station 1 is at 600 and station
                    // 20 at 3450, in dots of 1/600 inch.
                    const int y = line * (station + 3);
                    const int percent = (candidate + station) % 3 != 0 ? 100 : 0;
                    painter.drawText(300, y, QStringLiteral("S%1").arg(station));
                    painter.drawText(480, y, QStringLiteral("Station %1").arg(station));
                    painter.drawText(2220, y, QStringLiteral("%1%").arg(percent, 4));
                    // Text is placed by its baseline, so the bar starts 108 dots higher to stand
                    // beside it. A pass gives a bar 2100 dots wide, a fail one of width 0.
                    painter.fillRect(2640, y - 108, 21 * percent, 108, Qt::gray);
                }
                for (int station = 1; station <= Stations; ++station) {
                    writer.newPage();
                    const bool passed = (candidate + station) % 3 != 0;
                    // Moved down by 1, 5 and 9 lines of 150 dots, this box covers 150 to 750, 750
                    // to 1350 and 1350 to 1950, so the three wrapped texts are stacked without
                    // overlap.
                    const QRect text(450, 0, 4050, 600);
                    painter.drawText(
                        text.translated(0, line), Qt::TextWordWrap, QString::fromLatin1(Sentence("Overview", station)));
                    painter.drawText(text.translated(0, 5 * line),
                                     Qt::TextWordWrap,
                                     QString::fromLatin1(Sentence(passed ? "Well done" : "To improve", station)));
                    painter.drawText(
                        text.translated(150, 9 * line),
                        Qt::TextWordWrap,
                        QString::fromLatin1(Sentence(passed ? "Response achieved" : "Response missed", station)));
                }
            }
            // Ending the painter completes the PDF within the timed pass, while the writer and the
            // folder still exist.
            painter.end();
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    // One iteration is set for each benchmark, so the reported time is that of a single pass over
    // all the candidates and not an average over many.
    BENCHMARK(BM_FeedbackReportOneDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_FeedbackReportSeparateDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_FeedbackReportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
