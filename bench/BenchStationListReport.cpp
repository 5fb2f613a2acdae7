#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include "model/Globals.h"
#include "reporting/StationListReport.h"
#include "ReportBenchSession.h"

// The station list of an examination of 200 stations x 30 items on SQLite, recorded for the preview and written to
// PDF (the stations loaded and measured, the pages drawn). The floor reads the same rows with a bare query and
// draws their number, title and item count onto a PDF in a plain loop. The ctest run only proves that the benchmark
// works, with a few stations.
namespace
{
    constexpr int Items = 30;

    int Stations()
    {
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 10 : 200;
    }

    TReportBenchSession& Session()
    {
        static const std::unique_ptr<TReportBenchSession> session = [] {
            auto made = std::make_unique<TReportBenchSession>();
            for (int s = 1; s <= Stations(); ++s) {
                made->AddStation(s, Items);
            }
            return made;
        }();
        return *session;
    }

    void StationList(benchmark::State& state, bool pdf)
    {
        TReportBenchSession& session = Session();
        session.PrintTo(pdf);
        for (auto _ : state) {
            session.Windows().Previewed.clear();
            TStationListReport report(&session.OSCE(), nullptr, session.Globals());
            report.Execute();
        }
        state.SetItemsProcessed(state.iterations() * Stations());
    }

    // The floor: the stations' rows and their item counts by a bare query, drawn as a row of boxed cells each onto
    // a landscape PDF with a new page every 30 rows.
    void StationListFloor(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("floor.pdf");
        for (auto _ : state) {
            QSqlQuery query(session.Db());
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT s.qnnumber, s.title, (SELECT COUNT(*) FROM osceit i WHERE "
                                      "i.examno = s.examno AND i.qnnumber = s.qnnumber) FROM osce s WHERE "
                                      "s.examno = 1 ORDER BY s.qnnumber"));
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(300);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            int row = 0;
            while (query.next()) {
                const QStringList texts = {query.value(0).toString(),
                                           query.value(1).toString(),
                                           query.value(2).toString(),
                                           QString::number(query.value(2).toInt() * 3.0, 'f', 2)};
                int x = 0;
                for (const QString& text : texts) {
                    const QRect box(x, row * 70 + 100, text.size() > 6 ? 900 : 250, 70);
                    painter.drawRect(box);
                    painter.drawText(box, Qt::AlignCenter, text);
                    x += box.width();
                }
                if (++row == 30) {
                    writer.newPage();
                    row = 0;
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * Stations());
    }
} // namespace

BENCHMARK_CAPTURE(StationList, Recorded, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StationList, Pdf, true)->Unit(benchmark::kMillisecond);
BENCHMARK(StationListFloor)->Unit(benchmark::kMillisecond);
