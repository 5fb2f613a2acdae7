
/*
 * Measures merging two generated examinations into a third inside one database, for each of two
 * database dialects. Both examinations are written by FillExam, and each run produces examination
 * 3 from them, either through MergeExaminations or, in the floor, from rows that ReadRows has
 * already renumbered. Each run then follows the same order: stop the clock, check the number of
 * responses, delete examination 3, start the clock. The deletion is what lets the next run begin
 * from the same state, with examinations 1 and 2 untouched.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "shell/ExamMerge.h"
#include "tests/support/TestDatabase.h"

// Two examinations of 2,000 candidates, 40 examiners and 20 stations of 5 items each (200,000 candidate responses
// each) merged into a third, on SQLite and on the PostgreSQL test server (skipped when none runs): the candidates of
// the second appended under new references (every reference clashes), its examiners matched by number. Beside it the
// floor: the same rows, read beforehand, written by bare prepared inserts in one transaction. The merged examination
// is deleted after each run, untimed. VT_BENCH_QUICK makes the examinations 20 candidates.
namespace
{
    constexpr int First = 1;
    constexpr int Second = 2;
    constexpr int Merged = 3;
    constexpr int StationCount = 20;
    constexpr int ItemCount = 5;
    constexpr int ExaminerCount = 40;

    int CandidateCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 20 : 2000;
    }

    // ReadRows and DeleteMerged both go through this list, so a table added for the floor is also
    // cleared after each run.
    const QStringList Tables {QStringLiteral("exams"),
                              QStringLiteral("osce"),
                              QStringLiteral("osceit"),
                              QStringLiteral("osceresp"),
                              QStringLiteral("cands"),
                              QStringLiteral("examiners"),
                              QStringLiteral("candresps")};

    // Called once for each source examination, each time in a transaction of its own. The
    // candidate references run from 1 in both, which makes them clash, while the candidate numbers
    // contain the examination, such as N1-5 and N2-5, and differ.
    void FillExam(QSqlDatabase& db, int examNo)
    {
        TSqlTransaction transaction(db);
        ExecSql(db,
                QStringLiteral("INSERT INTO exams (examno, version, examname, status) VALUES (?, -1, ?, 1)"),
                {examNo, QStringLiteral("Exam %1").arg(examNo)});
        QSqlQuery station(db);
        PrepareSql(station, QStringLiteral("INSERT INTO osce (examno, qnnumber, version, title) VALUES (?, ?, -1, ?)"));
        QSqlQuery item(db);
        PrepareSql(item,
                   QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                  "VALUES (?, ?, -1, 0, ?)"));
        QSqlQuery response(db);
        PrepareSql(response,
                   QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, "
                                  "responseno) VALUES (?, ?, -1, 0, ?, 1)"));
        for (int s = 1; s <= StationCount; ++s) {
            RunPreparedSql(station, {examNo, s, QStringLiteral("Station %1").arg(s)});
            // Items count from 0 here, and the marks below use the same numbers, so each mark
            // refers to an item that exists.
            for (int i = 0; i < ItemCount; ++i) {
                RunPreparedSql(item, {examNo, s, i});
                RunPreparedSql(response, {examNo, s, i});
            }
        }
        QSqlQuery examiner(db);
        PrepareSql(examiner,
                   QStringLiteral("INSERT INTO examiners (examno, version, candref, candno, candname) "
                                  "VALUES (?, -1, ?, ?, ?)"));
        // The examiners have the same references and numbers, E1 to E40, in both examinations,
        // which is what lets the merge match them by number.
        for (int e = 1; e <= ExaminerCount; ++e) {
            RunPreparedSql(examiner, {examNo, e, QStringLiteral("E%1").arg(e), QStringLiteral("Examiner %1").arg(e)});
        }
        QSqlQuery cand(db);
        PrepareSql(cand,
                   QStringLiteral("INSERT INTO cands (examno, version, candref, candno, candname) "
                                  "VALUES (?, -1, ?, ?, ?)"));
        QSqlQuery mark(db);
        PrepareSql(mark,
                   QStringLiteral("INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, examinerno, "
                                  "itemnumber, responseno, scanned, responses, score) "
                                  "VALUES (?, -1, ?, ?, 0, ?, ?, 1, 1, 'A', ?)"));
        for (int c = 1; c <= CandidateCount(); ++c) {
            RunPreparedSql(cand,
                           {examNo,
                            c,
                            QStringLiteral("N%1-%2").arg(examNo).arg(c),
                            QStringLiteral("Candidate %1 of %2").arg(c).arg(examNo)});
            for (int s = 1; s <= StationCount; ++s) {
                for (int i = 0; i < ItemCount; ++i) {
                    // The examiner is always between 1 and 40: candidate 38 at station 1 gives 39
                    // % 40 + 1 = 40, and candidate 39 wraps round to 1. The score is between 0 and
                    // 3: candidate 1, station 1, item 4 gives 6 % 4 = 2.
                    RunPreparedSql(mark, {examNo, c, s, (c + s) % ExaminerCount + 1, i, (c + s + i) % 4});
                }
            }
        }
        transaction.Commit();
    }

    // Both source examinations are in the same database, since the merge reads and writes through
    // a single connection.
    TDialectDatabases Databases(bcOwn, [](TestSupport::TTestDatabase& database) {
        ExecuteSQLResource(database.Db(), QStringLiteral("CREATETABLES"));
        FillExam(database.Db(), First);
        FillExam(database.Db(), Second);
    });

    // The merged examination holds the responses of both.
    bool MergedComplete(QSqlDatabase& db, qint64 responses)
    {
        return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = ?"), {Merged}).toLongLong()
               == responses;
    }

    // Removes only the rows of examination 3, in one transaction, so that its number is free again
    // for the next run.
    void DeleteMerged(QSqlDatabase& db)
    {
        TSqlTransaction transaction(db);
        for (const QString& table : Tables) {
            ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE examno = ?").arg(table), {Merged});
        }
        transaction.Commit();
    }

    // What a complete merge must hold: 2 * 2,000 * 20 * 5 = 400,000 responses, or 4,000 with 20
    // candidates. Starting from a qint64 keeps the whole product in 64 bits.
    qint64 ResponseRows()
    {
        return qint64(2) * CandidateCount() * StationCount * ItemCount;
    }

    void Merge(benchmark::State& state, TSqlDialectKind kind)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        for (auto _ : state) {
            // The call's outcome is judged by the row count below, not by a return value.
            MergeExaminations(*db, {First, Second, Merged, QStringLiteral("Merged"), mmAppend, mmByNumber});
            // The check and the clean-up are not part of merging, so the clock stands still until
            // the next run.
            state.PauseTiming();
            if (!MergedComplete(*db, ResponseRows())) {
                state.SkipWithError("The merged examination is incomplete");
                // Once the benchmark is marked as failed the loop must be left, because Google
                // Benchmark does not end it by itself.
                break;
            }
            DeleteMerged(*db);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * ResponseRows());
    }

    // The rows of both examinations as the floor writes them, every column but the identity.
    struct TTableRows
    {
        QString Table;
        QStringList Columns;
        QList<QVariantList> Rows;
    };

    // The examination, its stations and its examiners (the second's all join them) come from the first; the
    // candidates and their responses from both, the second's under references above the first's.
    QList<int> Sources(const QString& table)
    {
        if (table == QStringLiteral("cands") || table == QStringLiteral("candresps")) {
            return {First, Second};
        }
        return {First};
    }

    // Prepares the rows exactly as they will be stored under examination 3, so that the timed loop
    // of the floor has only to insert them.
    QList<TTableRows> ReadRows(QSqlDatabase& db)
    {
        QList<TTableRows> read;
        for (const QString& table : Tables) {
            TTableRows rows {table, {}, {}};
            for (const int examNo : Sources(table)) {
                QSqlQuery query = ExecSql(db, QStringLiteral("SELECT * FROM %1 WHERE examno = ?").arg(table), {examNo});
                // The columns are taken from the first examination read and kept for the second.
                // The values are fetched by name, so the rows of both line up.
                if (rows.Columns.isEmpty()) {
                    for (int i = 0; i < query.record().count(); ++i) {
                        const QString name = query.record().fieldName(i);
                        // The id is left out because a copied value would collide with the row it
                        // came from, which is in the same table.
                        if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0) {
                            rows.Columns << name;
                        }
                    }
                }
                const qsizetype examColumn = rows.Columns.indexOf(QStringLiteral("examno"));
                // This is -1 for a table without candref. The index is used only for rows of the
                // second examination, and Sources returns that one only for cands and candresps,
                // which both have the column.
                const qsizetype refColumn = rows.Columns.indexOf(QStringLiteral("candref"));
                while (query.next()) {
                    QVariantList row;
                    for (const QString& column : std::as_const(rows.Columns)) {
                        row << query.value(column);
                    }
                    row[examColumn] = Merged;
                    if (examNo == Second) {
                        // The second's references move up by the number of candidates, so with
                        // 2,000 of them 1 becomes 2,001 and 2,000 becomes 4,000. Candidates and
                        // responses move by the same amount, so each response stays with its
                        // candidate.
                        row[refColumn] = row[refColumn].toInt() + CandidateCount();
                    }
                    rows.Rows << row;
                }
            }
            read << rows;
        }
        return read;
    }

    void MergeFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        // Reading happens once before the loop and is not measured; the floor therefore shows the
        // cost of writing alone.
        const QList<TTableRows> read = ReadRows(*db);
        for (auto _ : state) {
            TSqlTransaction transaction(*db);
            for (const TTableRows& rows : read) {
                QSqlQuery insert(*db);
                PrepareSql(insert,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(rows.Table,
                                    rows.Columns.join(QLatin1Char(',')),
                                    QStringList(rows.Columns.size(), QStringLiteral("?")).join(u',')));
                for (const QVariantList& row : rows.Rows) {
                    RunPreparedSql(insert, row);
                }
            }
            // The commit is inside the measured time, because storing the rows durably is part of
            // the work. It also has to come before DeleteMerged, which opens a transaction of its
            // own on the same connection.
            transaction.Commit();
            state.PauseTiming();
            if (!MergedComplete(*db, ResponseRows())) {
                state.SkipWithError("The copy is incomplete");
                break;
            }
            DeleteMerged(*db);
            state.ResumeTiming();
        }
        // Counts the same number of rows per run as Merge does, so the two throughputs can be
        // compared directly.
        state.SetItemsProcessed(state.iterations() * ResponseRows());
    }

    // Each merge is registered next to its floor for the same dialect, so their results appear one
    // after the other.
    BENCHMARK_CAPTURE(Merge, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(MergeFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Merge, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(MergeFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

// The application object must exist before a database driver is loaded. The callback clears the
// global databases, which would otherwise outlive it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
