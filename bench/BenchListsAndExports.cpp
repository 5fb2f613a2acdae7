/*
 * Times the check list report and the examiners' score export, each beside a plain loop over the
 * same database rows. All the benchmarks share one session, which is built and filled the first
 * time one of them asks for it and then kept, so they should leave its rows as they found them.
 * Each fetches the session before its timed loop, which keeps the filling out of the result.
 * Report, exporter and query objects are made anew on every pass, so reading the rows is timed
 * along with the writing. Throughput is counted in candidates times stations everywhere, which
 * makes the rates comparable.
 */
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseIniFile.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "reporting/CheckListReport.h"
#include "reporting/ExaminerScoresExport.h"
#include "reporting/StationScoresExport.h"
#include "ReportBenchSession.h"

// The examiners' check lists of 1,000 candidates in 50 circuits over 20 stations written to PDF, beside the floor of
// the same rows read by a bare query and their texts drawn by a plain loop onto a PDF; both examiners' score exports
// of the same candidates marked by two examiners at every station, beside the floor of the same scores read by a
// bare query and appended by a plain loop. On SQLite; the ctest run only proves that the benchmark works, with a few
// candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 5;

    int Candidates()
    {
        // Should stay a multiple of the 20 stations, so that each circuit is full: 40 candidates
        // make two circuits, 1,000 make 50. Any value of the variable, even 0, selects the small
        // number.
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 40 : 1000;
    }

    TReportBenchSession& Session()
    {
        // A function's static is initialised once, on the first call, so the lambda runs a single
        // time although the benchmark library may call a benchmark function repeatedly while it
        // looks for an iteration count.
        static const std::unique_ptr<TReportBenchSession> session = [] {
            auto made = std::make_unique<TReportBenchSession>();
            for (int s = 1; s <= Stations; ++s) {
                made->AddStation(s, Items);
            }
            made->OSCE().fClientDef->fExaminerSheet = true;
            QSqlDatabase& db = made->Db();
            // One transaction spans all the inserts, 200,000 marks for 1,000 candidates. Without
            // it SQLite would commit after each row, and the filling would take far longer.
            TSqlTransaction transaction(db);
            ExecSql(db,
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES "
                                   "(1, 11, 'E11', 'First'), (1, 12, 'E12', 'Second')"));
            QSqlQuery cands(db);
            cands.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, "
                                         "session, circuit, startstn) VALUES (1, ?, ?, ?, 'Centre', 'Mon', ?, ?, ?)"));
            QSqlQuery marks(db);
            marks.prepare(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                         "itemnumber, responseno, score, responses, scanned) "
                                         "VALUES (1, ?, ?, 1, ?, ?, 1, ?, 'A', 1)"));
            for (int c = 1; c <= Candidates(); ++c) {
                // The values are bound by position, so these six calls must keep the order of the
                // question marks in the statement. After exec the next addBindValue starts again
                // at the first one.
                cands.addBindValue(c);
                cands.addBindValue(QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')));
                cands.addBindValue(QStringLiteral("Candidate %1").arg(c));
                // Integer division puts 200 candidates into a session and 20 into a circuit, and
                // the remainder gives the starting station. Candidate 223 gets session S1 (222 /
                // 200), circuit C11 (222 / 20) and starting station 3 (222 % 20 + 1).
                cands.addBindValue(QStringLiteral("S%1").arg((c - 1) / (Stations * 10)));
                cands.addBindValue(QStringLiteral("C%1").arg((c - 1) / Stations));
                cands.addBindValue((c - 1) % Stations + 1);
                cands.exec();
                for (int s = 1; s <= Stations; ++s) {
                    for (const int examiner : {11, 12}) {
                        for (int i = 1; i <= Items; ++i) {
                            marks.addBindValue(c);
                            marks.addBindValue(s);
                            marks.addBindValue(examiner);
                            marks.addBindValue(i);
                            // Gives scores from 0 to 3 that are the same in every run. For
                            // candidate 1, station 1, item 1 the sum is 22 for examiner 11, so the
                            // score is 2, and 23 for examiner 12, so it is 3. The two examiners
                            // thus differ on every item.
                            marks.addBindValue((c * 7 + s * 3 + i + examiner) % 4);
                            marks.exec();
                        }
                    }
                }
            }
            transaction.Commit();
            made->Refresh();
            made->Globals().ExamIni()->WriteBool(TStationScoresExport::Section(), QStringLiteral("Field Names"), true);
            // These answers are set once for all the benchmarks, as nobody is there to answer a
            // window while they run.
            made->Windows().StationChoice = -1;
            made->Windows().ConfirmScoring = true;
            return made;
        }();
        return *session;
    }

    void CheckList(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        session.PrintTo(true);
        for (auto _ : state) {
            TCheckListReport report(&session.OSCE(), nullptr, session.Globals());
            report.SetSortOrder(cstNone);
            report.Execute();
        }
        // A pass counts one item per candidate and station, 20,000 in the full run, which is also
        // the number of rows the floor draws.
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }

    // The floor: the candidates read in the check list's order by a bare query and, for every station, their order
    // number, number and name drawn in rows onto a PDF with a new page every 30 rows.
    void CheckListFloor(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("floor.pdf");
        for (auto _ : state) {
            QSqlQuery query(session.Db());
            // Has to be set before exec. The rows can then be read only once, from first to last,
            // so they are copied into two lists that the loop below walks once for every station.
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT candno, candname FROM cands WHERE examno = 1 ORDER BY centre, "
                                      "examday, session, circuit, startstn DESC, candref"));
            QStringList numbers;
            QStringList names;
            while (query.next()) {
                numbers << query.value(0).toString();
                names << query.value(1).toString();
            }
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            int row = 0;
            for (int s = 1; s <= Stations; ++s) {
                for (qsizetype c = 0; c < numbers.size(); ++c) {
                    const int y = 100 + row * 70;
                    // The order number starts again at 1 with each circuit: the rows 0 to 19 get 1
                    // to 20 and row 20 gets 1.
                    painter.drawText(150, y, QString::number(c % Stations + 1));
                    painter.drawText(375, y, numbers[c]);
                    painter.drawText(750, y, names[c]);
                    painter.drawRect(1778, y - 45, 45, 45);
                    // The row count runs on from one station to the next, so a station need not
                    // start on a new page. The 30 rows of a page lie between y 100 and 2130, which
                    // fits on A4 at 300 dpi; 20,000 rows fill 666 pages and leave 20 rows on the
                    // last.
                    if (++row == 30) {
                        writer.newPage();
                        row = 0;
                    }
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }

    // The flag chooses between the two forms of the export; the registrations below run each of
    // them under its own name.
    void ExaminerScores(benchmark::State& state, bool stationScores)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("examiners.csv");
        for (auto _ : state) {
            TExaminerScoresExport exporter(&session.OSCE(), nullptr, session.Globals());
            exporter.SetExportStationScores(stationScores);
            exporter.SetExportFileName(file);
            exporter.Execute();
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }

    // The floor: every mark read with its examiner's number by a bare query and appended, a line per candidate,
    // each score beside its examiner's number, then written to a file.
    void ExaminerScoresFloor(benchmark::State& state)
    {
        TReportBenchSession& session = Session();
        const QString file = session.ExportDir() + QStringLiteral("floor.csv");
        for (auto _ : state) {
            QSqlQuery query(session.Db());
            query.setForwardOnly(true);
            // The order by candidate comes first because the loop starts a new line whenever the
            // candidate changes; mixed rows would split a candidate over several lines. Each line
            // receives 200 marks: 20 stations, two examiners, five items.
            query.exec(QStringLiteral("SELECT r.candref, c.candno, e.candno, r.score FROM candresps r "
                                      "JOIN cands c ON c.examno = r.examno AND c.candref = r.candref "
                                      "JOIN examiners e ON e.examno = r.examno AND e.candref = r.examinerno "
                                      "WHERE r.examno = 1 ORDER BY r.candref, r.qnnumber, r.examinerno, r.itemnumber"));
            QByteArray text;
            QByteArray line;
            // No candidate has the number -1, so the first row always starts a line, and the check
            // on last below keeps an empty line from being written before it.
            int last = -1;
            while (query.next()) {
                const int cand = query.value(0).toInt();
                if (cand != last) {
                    if (last >= 0) {
                        text += line + "\r\n";
                    }
                    last = cand;
                    line = '"' + query.value(1).toString().toLatin1() + '"';
                }
                // The line of candidate 1 begins "C0001","E11","2.00","E11","3.00", the scores of
                // the first two items at station 1.
                line += ",\"" + query.value(2).toString().toLatin1() + "\",\""
                        + QByteArray::number(query.value(3).toDouble(), 'f', 2) + '"';
            }
            // The loop stores a line only when the next candidate appears, so the last candidate's
            // line is added here.
            text += line + "\r\n";
            QFile out(file);
            // WriteOnly empties an existing file, so each pass replaces the output of the one
            // before. The file is closed when out goes out of scope, within the timed pass.
            out.open(QIODevice::WriteOnly);
            out.write(text);
        }
        state.SetItemsProcessed(state.iterations() * Candidates() * Stations);
    }
} // namespace

BENCHMARK(CheckList)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckListFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExaminerScores, Responses, false)->Unit(benchmark::kMillisecond);
// Stations is only the label in the benchmark's name here, not the constant above; true is the
// argument passed on.
BENCHMARK_CAPTURE(ExaminerScores, Stations, true)->Unit(benchmark::kMillisecond);
BENCHMARK(ExaminerScoresFloor)->Unit(benchmark::kMillisecond);
