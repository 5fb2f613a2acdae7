/*
 * Compares producing a complete station scores report with summing and drawing the same marks by
 * hand. Session builds the examination on its first call and returns the same one afterwards; the
 * benchmarks call it before their loops, so the filling is not timed. Report runs the real report
 * class in the style and output its registration names, while ReportFloor streams grouped sums
 * from candresps straight into a PDF. Both leave the marks unchanged, so they can run in whatever
 * order.
 */
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseIniFile.h"
#include "model/Globals.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScoresReport.h"
#include "ReportBenchSession.h"

// The station scores report of 1,000 candidates x 20 stations of 5 items on SQLite, in the score and the examiner
// style, recorded for the preview and written to PDF (the run: candidates, marks, scores, statistics and pages).
// The floor reads the same station scores with a bare query and draws their texts in rows of boxed cells onto a
// PDF in a plain loop. The ctest run only proves that the benchmark works, with a few candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 5;

    int Candidates()
    {
        // The full size gives 1,000 x 20 x 5 = 100,000 marks, the quick one 2,500.
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
    }

    // A fixed formula instead of random numbers gives the same marks in every run, from 0 to 3.
    // Candidate 1 at station 1 gets 11 % 4 = 3 for item 1, then 0, 1, 2 and 3, a station score of
    // 9.
    int Score(int cand, int station, int item)
    {
        return (cand * 7 + station * 3 + item) % 4;
    }

    TReportBenchSession& Session()
    {
        // A static local is initialised once, by the first caller; the lambda lets the whole
        // filling be part of that initialisation.
        static const std::unique_ptr<TReportBenchSession> session = [] {
            auto made = std::make_unique<TReportBenchSession>();
            for (int s = 1; s <= Stations; ++s) {
                made->AddStation(s, Items);
            }
            QSqlDatabase& db = made->Db();
            TSqlTransaction transaction(db);
            // The marks below name this examiner by the reference 11, so the two numbers must stay
            // equal.
            ExecSql(db,
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES (1, 11, 'E11', "
                                   "'Examiner')"));
            QSqlQuery cands(db);
            cands.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (1, ?, ?, ?)"));
            QSqlQuery marks(db);
            marks.prepare(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                         "itemnumber, responseno, score, responses, scanned) "
                                         "VALUES (1, ?, ?, 1, 11, ?, 1, ?, 'A', 1)"));
            for (int c = 1; c <= Candidates(); ++c) {
                cands.addBindValue(c);
                // Padding to four digits gives C0001 up to C1000, so sorting the numbers as text
                // gives the same order as sorting by candref.
                cands.addBindValue(QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')));
                cands.addBindValue(QStringLiteral("Candidate %1").arg(c));
                cands.exec();
                for (int s = 1; s <= Stations; ++s) {
                    for (int i = 1; i <= Items; ++i) {
                        marks.addBindValue(c);
                        marks.addBindValue(s);
                        marks.addBindValue(i);
                        marks.addBindValue(Score(c, s, i));
                        marks.exec();
                    }
                }
            }
            transaction.Commit();
            // Comes after the commit, because the rows were written by SQL directly and not
            // through the session.
            made->Refresh();
            // The option's key is put together from the examination's own candidate label, so it
            // follows that setting instead of assuming a fixed word.
            made->Globals().ExamIni()->WriteBool(TSortOrderOptions::Section(),
                                                 made->Globals().ExamSettings().CandLabel + QStringLiteral(" Number"),
                                                 true);
            return made;
        }();
        return *session;
    }

    void Report(benchmark::State& state, TReportStyle style, bool pdf)
    {
        TReportBenchSession& session = Session();
        // The session is shared, so the output is set anew here; otherwise the choice of the
        // benchmark before would remain.
        session.PrintTo(pdf);
        for (auto _ : state) {
            // Emptied in each iteration so that recorded previews do not pile up and use more
            // memory the longer the benchmark runs.
            session.Windows().Previewed.clear();
            TStationScoresReport report(&session.OSCE(), nullptr, session.Globals());
            report.SetReportStyle(style);
            report.Execute();
        }
        // An item is one candidate at one station, 20,000 per iteration in the full run; the floor
        // counts the same way.
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }

    // The floor: the station scores summed by a bare query and drawn as boxed cells, a row per candidate, onto a
    // landscape PDF with a new page every 30 rows.
    void ReportFloor(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("floor.pdf");
        for (auto _ : state) {
            QSqlQuery query(session.Db());
            // Rows are read once from first to last, so the driver need not keep earlier ones.
            query.setForwardOnly(true);
            // Ordering by candidate first is what the loop relies on: a changed candref means that
            // the previous row of cells is complete.
            query.exec(QStringLiteral("SELECT candref, qnnumber, SUM(score) FROM candresps WHERE examno = 1 "
                                      "GROUP BY candref, qnnumber ORDER BY candref, qnnumber"));
            QPdfWriter writer(file);
            // Page size, orientation and resolution are set before the painter starts, since the
            // first page begins with it. At 300 dots per inch a cell of 120 is 0.4 inch wide, so
            // the name, 20 scores and the total take 22 x 120 = 2,640 dots, within the width of a
            // landscape A4 page.
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(300);
            // Declared after the writer and so destroyed before it, which finishes the PDF inside
            // the timed iteration.
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            const int cell = 120;
            const int height = 70;
            int row = 0;
            // No candidate yet; the stored references start at 1, so -1 cannot be one of them.
            int lastCand = -1;
            int column = 0;
            double total = 0;
            // Draws the total one cell after the last score, then moves down a row. After the 30th
            // row it starts a new page at row 0, so 1,000 candidates fill 33 pages and 10 rows of
            // another.
            const auto endRow = [&] {
                const QRect box((column + 1) * cell, row * height + 100, cell, height);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, QString::number(total, 'f', 2));
                if (++row == 30) {
                    writer.newPage();
                    row = 0;
                }
            };
            while (query.next()) {
                const int cand = query.value(0).toInt();
                if (cand != lastCand) {
                    // The first candidate has no row before it to close.
                    if (lastCand >= 0) {
                        endRow();
                    }
                    lastCand = cand;
                    column = 0;
                    total = 0;
                    const QRect box(0, row * height + 100, cell, height);
                    painter.drawRect(box);
                    painter.drawText(box, Qt::AlignCenter, QStringLiteral("C%1").arg(cand, 4, 10, QLatin1Char('0')));
                }
                const double score = query.value(2).toDouble();
                total += score;
                // Raised before drawing because column 0 holds the candidate number; the first
                // score goes to column 1.
                ++column;
                const QRect box(column * cell, row * height + 100, cell, height);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, QString::number(score, 'f', 2));
            }
            // The loop closes a row only when the next candidate appears, so the last one is
            // closed here.
            endRow();
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }
} // namespace

// The last argument chooses the output: false records the pages for the preview, true writes a
// PDF.
BENCHMARK_CAPTURE(Report, ScoreRecorded, rsScore, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, ExaminerRecorded, rsExaminer, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, ScorePdf, rsScore, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, ExaminerPdf, rsExaminer, true)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportFloor)->Unit(benchmark::kMillisecond);
