#include <cstdlib>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "reporting/StatsExportBN.h"
#include "ReportBenchSession.h"

// The statistics file for the bank product of 1,000 candidates x 20 stations x 30 items on SQLite (the run:
// candidates, marks, raw scores, statistics and the records written). The floor packs the same records, field by
// field, into a byte array in a plain loop. The ctest run only proves that the benchmark works, with a few
// candidates.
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

    void Export(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("bench.exp");
        for (auto _ : state) {
            TStatsExportBN exporter(&session.OSCE(), nullptr, session.Globals());
            exporter.SetExportFileName(file);
            exporter.Execute();
            if (!exporter.Written()) {
                state.SkipWithError("Nothing written");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }

    // The floor: the header, the examination, and per station its two records, two person records, and a question
    // and a response record per item, each packed field by field into one byte array.
    void ExportFloor(benchmark::State& state)
    {
        for (auto _ : state) {
            QByteArray bytes;
            const auto field = [&bytes](const auto value) {
                char raw[sizeof value];
                std::memcpy(raw, &value, sizeof value);
                bytes.append(raw, sizeof value);
            };
            const auto pad = [&bytes](qsizetype start, int size) { bytes.append(size - (bytes.size() - start), '\0'); };
            qsizetype start = bytes.size();
            bytes.append("HVtoZYRB\1");
            pad(start, 265);
            start = bytes.size();
            field(qint32(1));
            pad(start, 540);
            for (int s = 1; s <= Stations; ++s) {
                start = bytes.size();
                field(quint16(s));
                bytes.append("BANK\0\0\0\0", 8);
                field(qint32(s));
                field(quint8(2));
                field(qint32(1));
                field(qint32(0));
                field(1.5f);
                field(0.5f);
                pad(start, 287);
                start = bytes.size();
                field(quint16(s));
                field(qint32(1));
                field(qint32(Candidates()));
                field(qint32(Candidates() / 2));
                field(0.5f);
                field(0.25f);
                pad(start, 278);
                for (qint16 person = 0; person <= 1; ++person) {
                    start = bytes.size();
                    field(quint16(s));
                    field(person);
                    field(qint32(person == 0 ? 0 : Items));
                    pad(start, 264);
                }
                // Each item's question record and its one response record.
                for (int i = 1; i <= Items; ++i) {
                    for (int record = 0; record < 2; ++record) {
                        start = bytes.size();
                        field(quint16(s));
                        field(qint32(i));
                        field(qint32(1));
                        field(qint32(Candidates()));
                        field(qint32(Candidates() / 2));
                        for (const float figure : {1.5f, 0.5f, 0.5f, 0.25f}) {
                            field(figure);
                        }
                        pad(start, 290);
                    }
                }
            }
            benchmark::DoNotOptimize(bytes.data());
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }
} // namespace

BENCHMARK(Export)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportFloor)->Unit(benchmark::kMillisecond);
