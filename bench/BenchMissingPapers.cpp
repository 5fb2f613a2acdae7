#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "model/Globals.h"
#include "reporting/MissingPapersReport.h"
#include "DialectBench.h"
#include "ReportBenchSession.h"
#include "tests/support/TestEnvironment.h"

// The missing-papers report of 1,000 candidates over 20 stations of 5 items on SQLite and on the PostgreSQL test
// server (skipped when none runs), recorded for the preview in both forms (the grid of unread and faulty sheets; the
// count of papers read): the people loaded, the sheets read once into the index, the pages drawn. Every 13th sheet is
// unread and every 17th has a multiple mark. The floor reads the same rows with a bare forward-only query. The ctest
// run only proves that the benchmark works, with a few candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 5;
    constexpr int Examiner = 11;

    int Candidates()
    {
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
    }

    void Fill(TReportBenchSession& session)
    {
        for (int s = 1; s <= Stations; ++s) {
            session.AddStation(s, Items, 1);
        }
        QSqlDatabase& db = session.Db();
        TSqlTransaction transaction(db);
        ExecSql(db,
                QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES (?, ?, 'E11', "
                               "'Examiner')"),
                {TReportBenchSession::ExamNo, Examiner});
        QSqlQuery cand(db);
        PrepareSql(cand,
                   QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, circuit, session) "
                                  "VALUES (?, ?, ?, ?, 'A', 'AM')"));
        QSqlQuery mark(db);
        PrepareSql(mark,
                   QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                  "itemnumber, responseno, score, responses, scanned) "
                                  "VALUES (?, ?, ?, 1, ?, ?, 1, 1, ?, 1)"));
        for (int c = 1; c <= Candidates(); ++c) {
            RunPreparedSql(cand,
                           {TReportBenchSession::ExamNo,
                            c,
                            QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')),
                            QStringLiteral("Candidate %1").arg(c)});
            for (int s = 1; s <= Stations; ++s) {
                const int sheet = (c - 1) * Stations + s;
                if (sheet % 13 == 0) {
                    continue;
                }
                for (int i = 1; i <= Items; ++i) {
                    const bool multiple = sheet % 17 == 0 && i == 1;
                    RunPreparedSql(mark,
                                   {TReportBenchSession::ExamNo,
                                    c,
                                    s,
                                    Examiner,
                                    i,
                                    multiple ? QStringLiteral(">") : QStringLiteral("A")});
                }
            }
        }
        transaction.Commit();
        session.Refresh();
    }

    // One session at a time: a session points the report windows and the main connection at itself. Freed by main,
    // while the database connections can still be closed.
    std::unique_ptr<TReportBenchSession> Current;
    TSqlDialectKind CurrentKind = TSqlDialectKind::skSQLite;

    TReportBenchSession* Session(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return nullptr;
        }
        if (!Current || CurrentKind != kind) {
            Current.reset();
            Current = std::make_unique<TReportBenchSession>(kind);
            CurrentKind = kind;
            Fill(*Current);
        }
        return Current.get();
    }

    void MissingPapers(benchmark::State& state, TSqlDialectKind kind, bool count)
    {
        TReportBenchSession* session = Session(state, kind);
        if (session == nullptr) {
            return;
        }
        session->Windows().MissingPapers = TMissingPapersChoice {count, cstNumber};
        for (auto _ : state) {
            session->Windows().Previewed.clear();
            session->Windows().Progress.clear();
            TMissingPapersReport report(&session->OSCE(), nullptr, session->Globals());
            report.Execute();
        }
        if (session->Windows().Previewed.isEmpty()) {
            state.SkipWithError("Nothing previewed");
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }

    // The floor: the candidates and every row of their sheets read by bare forward-only queries, each sheet's
    // rows checked for a faulty mark.
    void MissingPapersFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TReportBenchSession* session = Session(state, kind);
        if (session == nullptr) {
            return;
        }
        for (auto _ : state) {
            QSqlQuery cands(session->Db());
            cands.setForwardOnly(true);
            cands.prepare(QStringLiteral("SELECT candref, candno, candname, circuit, session FROM cands "
                                         "WHERE examno = ? ORDER BY candno"));
            cands.addBindValue(TReportBenchSession::ExamNo);
            cands.exec();
            int people = 0;
            while (cands.next()) {
                people += cands.value(0).toInt() > 0 ? 1 : 0;
            }
            QSqlQuery rows(session->Db());
            rows.setForwardOnly(true);
            rows.prepare(QStringLiteral("SELECT candref, qnnumber, sheettype, examinerno, itemnumber, responseno, "
                                        "responses, scanned FROM candresps WHERE examno = ?"));
            rows.addBindValue(TReportBenchSession::ExamNo);
            rows.exec();
            int faulty = 0;
            while (rows.next()) {
                const QString responses = rows.value(6).toString();
                faulty += responses.contains(QLatin1Char('>')) || responses.contains(QLatin1Char('<')) ? 1 : 0;
            }
            benchmark::DoNotOptimize(people);
            benchmark::DoNotOptimize(faulty);
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }
} // namespace

BENCHMARK_CAPTURE(MissingPapers, SQLite, TSqlDialectKind::skSQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingPapers, SQLiteCount, TSqlDialectKind::skSQLite, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingPapersFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingPapers, PostgreSQL, TSqlDialectKind::skPostgreSQL, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingPapers, PostgreSQLCount, TSqlDialectKind::skPostgreSQL, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingPapersFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TReportBenchSession::Application();
    return RunBenchmarks(argc, argv, [] { Current.reset(); });
}
