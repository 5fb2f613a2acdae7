#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "model/OSCEStation.h"
#include "scanning/OSCESheet.h"
#include "DialectBench.h"
#include "tests/scanning/AcceptanceExam.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// Accepting scanned sheets: 1,000 documents of a 20-item station, each a candidate of its own, mapped, checked
// and stored as candidate-response rows, on SQLite and on the PostgreSQL test server (skipped when none runs). The
// floor inserts the same rows with a bare prepared query, one transaction per sheet, so the ratio shows what the
// acceptance adds. VT_BENCH_QUICK makes the stack small.
namespace
{
    constexpr int Items = 20;
    constexpr int Columns = 3;

    int Sheets()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 20 : 1000;
    }

    // The candidate of each sheet: references 2 upwards (1 is the examination's own).
    int CandRef(int sheet)
    {
        return sheet + 2;
    }

    QByteArray Document(int sheet)
    {
        // One option of each item marked, the column moving from item to item.
        const char* const rows[Columns] = {"A  ", " B ", "  C"};
        QByteArray grid;
        for (int item = 0; item < Items; ++item) {
            grid += rows[(item + sheet) % Columns];
        }
        // Candidate and station numbers and special boxes left blank: the identification row says it all.
        return TAcceptanceExam::IdRow(1, 0, 1, CandRef(sheet)) + QByteArray(8, ' ') + grid;
    }

    // The acceptance examination with a station of 20 items, one grid row each, and a candidate per sheet.
    class TStack final
    {
    public:
        explicit TStack(TSqlDialectKind kind)
            : Database(kind)
            , Exam(Database.Db())
        {
            Exam.Def.fNoOfQuestions = Items;
            Exam.Station = std::make_unique<TOSCEStation>(&Exam.OSCE);
            Exam.Station->Header().fNumber = 1;
            for (int i = 0; i < Items; ++i) {
                TCustomOSCEItem& item = Exam.Station->AddItem(ptCandidate);
                item.CreateItem(i);
                TCustomOSCEResponse& response = item.AddResponse();
                response.CreateResponse(0);
                response.fScoreList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
                response.fTextList = {QStringLiteral("No"), QStringLiteral("Partly"), QStringLiteral("Yes")};
                response.fPage = 1;
                response.fFirstResp = i + 1;
            }
            TSqlTransaction transaction(Database.Db());
            QSqlQuery insert(Database.Db());
            insert.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                                          "VALUES (?, ?, ?, ?, 0)"));
            for (int sheet = 0; sheet < Sheets(); ++sheet) {
                insert.addBindValue(TAcceptanceExam::ExamNo);
                insert.addBindValue(CandRef(sheet));
                insert.addBindValue(QString::number(CandRef(sheet)).rightJustified(4, QLatin1Char('0')));
                insert.addBindValue(QStringLiteral("Candidate %1").arg(CandRef(sheet)));
                insert.exec();
            }
            transaction.Commit();
            for (int sheet = 0; sheet < Sheets(); ++sheet) {
                Documents.append(Document(sheet));
            }
        }

        void ClearRows()
        {
            ExecSql(Database.Db(), QStringLiteral("DELETE FROM candresps"));
        }

        TestSupport::TTestDatabase Database;
        TAcceptanceExam Exam;
        QList<QByteArray> Documents;
    };

    void AcceptSheets(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return;
        }
        TStack stack(kind);
        std::unique_ptr<TOSCESheet> sheet = stack.Exam.NewSheet(stack.Database.TempPath());
        const QByteArray densities(stack.Documents.first().size(), char(12));
        for (auto _ : state) {
            state.PauseTiming();
            stack.ClearRows();
            state.ResumeTiming();
            int stored = 0;
            for (const QByteArray& document : stack.Documents) {
                stored += sheet->AcceptDocument(document, densities) ? 1 : 0;
            }
            if (stored != Sheets()) {
                state.SkipWithError("A sheet was not stored");
                return;
            }
        }
        state.SetItemsProcessed(state.iterations() * Sheets());
    }

    // The floor: the same rows inserted with one bare prepared query, one transaction per sheet.
    void BareRows(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return;
        }
        TStack stack(kind);
        QSqlDatabase& db = stack.Database.Db();
        for (auto _ : state) {
            state.PauseTiming();
            stack.ClearRows();
            state.ResumeTiming();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral(
                "INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, responseno, "
                "scanned, responses, grade, score, text) VALUES (?, ?, 1, 0, 0, ?, 1, 1, ?, 0, ?, ?)"));
            for (int sheet = 0; sheet < Sheets(); ++sheet) {
                TSqlTransaction transaction(db);
                for (int item = 1; item <= Items; ++item) {
                    insert.addBindValue(TAcceptanceExam::ExamNo);
                    insert.addBindValue(CandRef(sheet));
                    insert.addBindValue(item);
                    insert.addBindValue(QStringLiteral("#A**"));
                    insert.addBindValue(0.0);
                    insert.addBindValue(QStringLiteral("No"));
                    insert.exec();
                }
                transaction.Commit();
            }
        }
        state.SetItemsProcessed(state.iterations() * Sheets());
    }

    BENCHMARK_CAPTURE(AcceptSheets, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(AcceptSheets, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BareRows, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(BareRows, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSupport::TTempHome home;
    return RunBenchmarks(argc, argv, {});
}
