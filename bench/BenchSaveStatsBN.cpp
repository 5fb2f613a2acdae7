#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "model/Globals.h"
#include "reporting/BankStatsChoice.h"
#include "reporting/SaveStatsBN.h"
#include "DialectBench.h"
#include "ReportBenchSession.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The statistics of 1,000 candidates x 20 stations x 30 items saved to a bank database of the same dialect, on
// SQLite and on the PostgreSQL test server (skipped when none runs): the whole run (the bank connected, candidates,
// marks, raw scores and statistics, then per station its question row with 30 items of one response each, and the
// bank questions stored on the stations), the stations put under bank questions 1 to 20 through the choice. The
// floor writes the same rows (the old item and response rows deleted, then the question, item and response rows
// inserted) with bare prepared queries in one transaction. The ctest run only proves that the benchmark works, with
// a few candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 30;

    int Candidates()
    {
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
    }

    void FillExam(TReportBenchSession& session)
    {
        session.AddMarkedExam(Stations, Items, Candidates(), false);
        session.OSCE().fName = QStringLiteral("Bench");
        session.OSCE().fExamDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    }

    // The bank GEN with one station question per station.
    void FillBank(QSqlDatabase& db)
    {
        UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, QString(), QStringLiteral("Brenholt"));
        ExecSql(db, QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('GEN', 'General', 2)"));
        for (int s = 1; s <= Stations; ++s) {
            ExecSql(db,
                    QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status) "
                                   "VALUES ('GEN', ?, -1, 8, 'Station', 2)"),
                    {s});
        }
    }

    // One session at a time: a session points the report windows and the main connection at itself. Freed by main,
    // while the database connections can still be closed.
    std::unique_ptr<TReportBenchSession> Current;
    std::unique_ptr<TestSupport::TTestDatabase> CurrentBank;
    TSqlDialectKind CurrentKind = TSqlDialectKind::skSQLite;

    TReportBenchSession* Session(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return nullptr;
        }
        if (!Current || CurrentKind != kind) {
            Current.reset();
            CurrentBank.reset();
            Current = std::make_unique<TReportBenchSession>(kind);
            CurrentKind = kind;
            FillExam(*Current);
            CurrentBank = std::make_unique<TestSupport::TTestDatabase>(kind);
            FillBank(CurrentBank->Db());
            TestSupport::WriteDataLink(Current->Globals().BNDataLinkFile(), CurrentBank->Params());
            // Station 1 under question 1 and 2 under 2; the bank fills down and the numbers continue.
            Current->Windows().BankQuestions = [](TBankStatsChoice& choice) {
                choice.ChooseBank(0, 0);
                choice.SetQuestionNo(0, 1, false);
                choice.SetQuestionNo(1, 2, true);
                TBankStatsField field = bsfNone;
                int row = -1;
                return choice.Validate(field, row);
            };
        }
        return Current.get();
    }

    void Save(benchmark::State& state, TSqlDialectKind kind)
    {
        TReportBenchSession* session = Session(state, kind);
        if (session == nullptr) {
            return;
        }
        for (auto _ : state) {
            TSaveStatsBN saver(&session->OSCE(), nullptr, session->Globals());
            saver.Execute();
            if (!saver.Saved()) {
                state.SkipWithError("Nothing saved");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }

    // The floor: per station the old item and response rows deleted, then its question row and per item one item
    // and one response row inserted, by prepared queries in one transaction.
    void SaveFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        if (Session(state, kind) == nullptr) {
            return;
        }
        QSqlDatabase& db = CurrentBank->Db();
        for (auto _ : state) {
            TSqlTransaction transaction(db);
            QSqlQuery items(db);
            PrepareSql(items,
                       QStringLiteral("DELETE FROM osceitst WHERE qnnumber = ? AND version = -1 AND testno = ? "
                                      "AND bank = 'GEN'"));
            QSqlQuery responses(db);
            PrepareSql(responses,
                       QStringLiteral("DELETE FROM oscerespst WHERE qnnumber = ? AND version = -1 AND testno = ? "
                                      "AND bank = 'GEN'"));
            QSqlQuery question(db);
            PrepareSql(question,
                       QStringLiteral("INSERT INTO oscest (bank, qnnumber, version, testno, testdate, testname, cands, "
                                      "passed, mean, facility, stddev, corrcoeff, testqnno, subject, filter) "
                                      "VALUES ('GEN', ?, -1, ?, ?, 'Bench', ?, ?, 1.5, 0.5, 0.75, 0.25, ?, '', '')"));
            QSqlQuery item(db);
            PrepareSql(item,
                       QStringLiteral("INSERT INTO osceitst (bank, qnnumber, version, testno, itemnumber, cands, "
                                      "passed, mean, facility, stddev, corrcoeff, subject, filter, sheetno) "
                                      "VALUES ('GEN', ?, -1, ?, ?, ?, ?, 1.5, 0.5, 0.75, 0.25, '', '', 1)"));
            QSqlQuery response(db);
            PrepareSql(response,
                       QStringLiteral("INSERT INTO oscerespst (bank, qnnumber, version, testno, itemnumber, "
                                      "respnumber, cands, passed, mean, facility, stddev, corrcoeff, subject, "
                                      "filter, sheetno) "
                                      "VALUES ('GEN', ?, -1, ?, ?, 1, ?, ?, 1.5, 0.5, 0.75, 0.25, '', '', 1)"));
            const QVariant date = CurrentBank->Dialect().DateTimeValue(QDateTime::currentDateTime());
            for (int s = 1; s <= Stations; ++s) {
                RunPreparedSql(items, {s, TReportBenchSession::ExamNo});
                RunPreparedSql(responses, {s, TReportBenchSession::ExamNo});
                RunPreparedSql(question, {s, TReportBenchSession::ExamNo, date, Candidates(), Candidates() / 2, s});
                for (int i = 1; i <= Items; ++i) {
                    RunPreparedSql(item, {s, TReportBenchSession::ExamNo, i, Candidates(), Candidates() / 2});
                    RunPreparedSql(response, {s, TReportBenchSession::ExamNo, i, Candidates(), Candidates() / 2});
                }
            }
            transaction.Commit();
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations * Items);
    }
} // namespace

BENCHMARK_CAPTURE(Save, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TReportBenchSession::Application();
    return RunBenchmarks(argc, argv, [] {
        Current.reset();
        CurrentBank.reset();
    });
}
