#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "reporting/StatisticsReport.h"
#include "ReportBenchSession.h"

// The statistical analysis of 1,000 candidates x 20 stations x 30 items on SQLite, recorded for the preview and
// written to PDF (the run: candidates, marks, scores, statistics, the figures and the pages). The floor draws the
// same texts at the same places onto a PDF in a plain loop, taken from a recorded run beforehand. The ctest run only
// proves that the benchmark works, with a few candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 30;

    int Candidates()
    {
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
    }

    TReportBenchSession& Session()
    {
        return TReportBenchSession::MarkedExam(Stations, Items, Candidates());
    }

    void Report(benchmark::State& state, bool pdf)
    {
        TReportBenchSession& session = Session();
        session.PrintTo(pdf);
        for (auto _ : state) {
            session.Windows().Previewed.clear();
            session.Windows().Progress.clear();
            TStatisticsReport report(&session.OSCE(), nullptr, session.Globals());
            report.Execute();
        }
        if (!pdf && session.Windows().Previewed.isEmpty()) {
            state.SkipWithError("Nothing previewed");
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }

    // The floor: the texts of a recorded run drawn where the report put them, a PDF page per recorded page.
    void ReportFloor(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        session.PrintTo(false);
        session.Windows().Previewed.clear();
        {
            TStatisticsReport report(&session.OSCE(), nullptr, session.Globals());
            report.Execute();
        }
        if (session.Windows().Previewed.isEmpty()) {
            state.SkipWithError("Nothing previewed");
            return;
        }
        QList<QList<TReportTextLine>> pages;
        for (const TReportPage& page : session.Windows().Previewed.first().Pages) {
            pages << ReportTextLines(page);
        }
        const QString file = session.ExportDir() + QStringLiteral("floor.pdf");
        for (auto _ : state) {
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 10));
            bool first = true;
            for (const QList<TReportTextLine>& lines : std::as_const(pages)) {
                if (!first) {
                    writer.newPage();
                }
                first = false;
                for (const TReportTextLine& line : lines) {
                    for (const TReportTextRun& run : line.Runs) {
                        painter.drawText(QPointF(run.X * 300, line.Y * 300), run.Text);
                    }
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }
} // namespace

BENCHMARK_CAPTURE(Report, Recorded, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, Pdf, true)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportFloor)->Unit(benchmark::kMillisecond);
