#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/OSCEStation.h"
#include "model/SheetDef.h"
#include "reporting/ReportGradeStats.h"
#include "reporting/StationScoresReport.h"
#include "scanning/OSCESheet.h"
#include "scanning/ScanErrorOptions.h"
#include "ReportBenchSession.h"
#include "tests/scanning/AcceptanceExam.h"

// The examination day at full size on SQLite: 1,000 candidates at 20 stations of 5 items, each marked on the
// examiner's sheet. Each step of the day runs beside its floor, so that the slowest step and what it adds show:
// - scan acceptance: the 20,000 read documents mapped onto the examination and stored as candidate-response rows;
//   the floor inserts the same rows with a bare prepared query, one transaction per sheet;
// - score calculation: the scores, statistics and borderline regressions every report starts from; the floor sums
//   the same marks per candidate and station with a bare query and works out each station's mean and deviation in
//   a plain loop;
// - the station scores report written to PDF; the floor draws the station scores of a bare query as boxed cells
//   onto a PDF in a plain loop.
// The ctest run only proves that the benchmark works, with a few candidates.
namespace
{
    constexpr int Stations = 20;
    constexpr int Items = 5;
    constexpr int Columns = 4;

    int Candidates()
    {
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 25 : 1000;
    }

    // The box (and score) the examiner marked.
    int Box(int cand, int station, int item)
    {
        return (cand * 7 + station * 3 + item) % Columns;
    }

    // What the reader made of a candidate's sheet of a station: the identification row and a grid line per item.
    QByteArray Document(int cand, int station)
    {
        QByteArray grid(Items * Columns, ' ');
        for (int item = 1; item <= Items; ++item) {
            const int box = Box(cand, station, item);
            grid[(item - 1) * Columns + box] = char('A' + box);
        }
        return TAcceptanceExam::IdRow(1, ptExaminer, station, cand) + grid;
    }

    // The session with the stations and candidates of the day, the sheet the documents were read from, and the
    // stations as the print placed them: item k's response on grid line k.
    struct TDay
    {
        TDay()
        {
            for (int s = 1; s <= Stations; ++s) {
                Session.AddStation(s, Items);
            }
            QSqlDatabase& db = Session.Db();
            {
                TSqlTransaction transaction(db);
                QSqlQuery cands(db);
                cands.prepare(QStringLiteral(
                    "INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (1, ?, ?, ?, 1)"));
                for (int c = 1; c <= Candidates(); ++c) {
                    cands.addBindValue(c);
                    cands.addBindValue(QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')));
                    cands.addBindValue(QStringLiteral("Candidate %1").arg(c));
                    cands.exec();
                }
                transaction.Commit();
            }
            Session.Refresh();
            Sheet.fSheetIDLength = 32;
            Sheet.fNoOfColumns = Columns;
            Sheet.fNoOfQuestions = Items;
            TtwExamTable table(TReportBenchSession::ExamNo);
            table.SetTableName(QStringLiteral("osce"));
            table.SetIndexFieldNames(QStringLiteral("qnnumber"));
            table.Open();
            for (table.First(); !table.Eof(); table.Next()) {
                auto station = std::make_unique<TOSCEStation>(&Session.OSCE());
                station->fExamNo = TReportBenchSession::ExamNo;
                station->LoadFromFile(&table);
                int line = 1;
                for (const auto& item : station->fItems[ptExaminer]) {
                    for (auto& response : item->Responses()) {
                        response->fPage = 1;
                        response->fFirstResp = line;
                        response->fLastResp = line;
                    }
                    ++line;
                }
                StationList.push_back(station.get());
                Loaded.push_back(std::move(station));
            }
            for (int c = 1; c <= Candidates(); ++c) {
                for (int s = 1; s <= Stations; ++s) {
                    Documents.append(Document(c, s));
                }
            }
        }

        void ClearMarks()
        {
            ExecSql(Session.Db(), QStringLiteral("DELETE FROM candresps"));
        }

        // Every sheet accepted once, as a scan run of the whole stack stores them.
        bool Accept()
        {
            TtwTable cands;
            cands.SetDatabaseName(Session.Db().connectionName());
            cands.SetTableName(QStringLiteral("cands"));
            cands.SetFilter(QStringLiteral("examno='1'"));
            cands.SetFiltered(true);
            TScanErrorOptions store;
            store.IniDir = store.DataDir = store.TempFolder = Session.ExportDir();
            TOSCESheet sheet(store);
            sheet.ScanOptions() = TScanOptions {};
            sheet.SetOSCE(&Session.OSCE());
            sheet.SetSheetDef(&Sheet);
            sheet.SetStationList(StationList);
            sheet.SetCandTable(&cands);
            sheet.OpenDataFile(QString(), dfmNoFile);
            const QByteArray densities(Documents.first().size(), char(12));
            bool all = true;
            for (const QByteArray& document : Documents) {
                all = sheet.AcceptDocument(document, densities) && all;
            }
            sheet.CloseDataFile();
            return all;
        }

        TReportBenchSession Session;
        TSheetDef Sheet;
        std::vector<std::unique_ptr<TOSCEStation>> Loaded;
        std::vector<TOSCEStation*> StationList;
        QList<QByteArray> Documents;
    };

    TDay& Day()
    {
        static const std::unique_ptr<TDay> day = std::make_unique<TDay>();
        return *day;
    }

    // The day's marks stored, for the steps after the scan.
    TDay& ScannedDay()
    {
        static const bool scanned = [] {
            Day().ClearMarks();
            return Day().Accept();
        }();
        if (!scanned) {
            std::abort();
        }
        return Day();
    }

    void ScanAcceptance(benchmark::State& state)
    {
        TDay& day = Day();
        for (auto _ : state) {
            state.PauseTiming();
            day.ClearMarks();
            state.ResumeTiming();
            if (!day.Accept()) {
                state.SkipWithError("A sheet was not stored");
                return;
            }
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }

    void ScanAcceptanceFloor(benchmark::State& state)
    {
        TDay& day = Day();
        QSqlDatabase& db = day.Session.Db();
        for (auto _ : state) {
            state.PauseTiming();
            day.ClearMarks();
            state.ResumeTiming();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral(
                "INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, responseno, "
                "scanned, responses, grade, score, text) VALUES (1, ?, ?, 1, 0, ?, 1, 1, ?, 0, ?, ?)"));
            for (int c = 1; c <= Candidates(); ++c) {
                for (int s = 1; s <= Stations; ++s) {
                    TSqlTransaction transaction(db);
                    for (int item = 1; item <= Items; ++item) {
                        const int box = Box(c, s, item);
                        insert.addBindValue(c);
                        insert.addBindValue(s);
                        insert.addBindValue(item);
                        insert.addBindValue(QStringLiteral("##****").replace(2 + box, 1, QChar(u'A' + box)));
                        insert.addBindValue(double(box));
                        insert.addBindValue(QString::number(box));
                        insert.exec();
                    }
                    transaction.Commit();
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }

    void ScoreCalculation(benchmark::State& state)
    {
        TDay& day = ScannedDay();
        for (auto _ : state) {
            TReportGradeStats statistics(&day.Session.OSCE(), day.Session.Globals());
            statistics.Execute();
            if (!statistics.IsValid()) {
                state.SkipWithError("The statistics could not be worked out");
                return;
            }
            benchmark::DoNotOptimize(statistics.Stations().size());
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }

    void ScoreCalculationFloor(benchmark::State& state)
    {
        TDay& day = ScannedDay();
        for (auto _ : state) {
            QSqlQuery query(day.Session.Db());
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT candref, qnnumber, SUM(score) FROM candresps WHERE examno = 1 "
                                      "GROUP BY candref, qnnumber ORDER BY candref, qnnumber"));
            std::vector<double> sums(Stations + 1);
            std::vector<double> squares(Stations + 1);
            std::vector<int> counts(Stations + 1);
            while (query.next()) {
                const int station = query.value(1).toInt();
                const double score = query.value(2).toDouble();
                sums[station] += score;
                squares[station] += score * score;
                ++counts[station];
            }
            double deviations = 0;
            for (int s = 1; s <= Stations; ++s) {
                const double mean = sums[s] / counts[s];
                deviations += std::sqrt((squares[s] - counts[s] * mean * mean) / (counts[s] - 1));
            }
            benchmark::DoNotOptimize(deviations);
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }

    void StationScoresPdf(benchmark::State& state)
    {
        TDay& day = ScannedDay();
        day.Session.PrintTo(true);
        for (auto _ : state) {
            TStationScoresReport report(&day.Session.OSCE(), nullptr, day.Session.Globals());
            report.SetReportStyle(rsScore);
            report.Execute();
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }

    void StationScoresPdfFloor(benchmark::State& state)
    {
        TDay& day = ScannedDay();
        const QString file = day.Session.ExportDir() + QStringLiteral("floor.pdf");
        for (auto _ : state) {
            QSqlQuery query(day.Session.Db());
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT candref, qnnumber, SUM(score) FROM candresps WHERE examno = 1 "
                                      "GROUP BY candref, qnnumber ORDER BY candref, qnnumber"));
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(300);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            constexpr int cell = 120;
            constexpr int height = 70;
            int row = -1;
            int lastCand = -1;
            int column = 0;
            const auto draw = [&](const QString& text) {
                const QRect box(column * cell, row * height + 100, cell, height);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, text);
                ++column;
            };
            while (query.next()) {
                const int cand = query.value(0).toInt();
                if (cand != lastCand) {
                    lastCand = cand;
                    if (++row == 30) {
                        writer.newPage();
                        row = 0;
                    }
                    column = 0;
                    draw(QStringLiteral("C%1").arg(cand, 4, 10, QLatin1Char('0')));
                }
                draw(QString::number(query.value(2).toDouble(), 'f', 2));
            }
        }
        state.SetItemsProcessed(state.iterations() * day.Documents.size());
    }
} // namespace

BENCHMARK(ScanAcceptance)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAcceptanceFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreCalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreCalculationFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(StationScoresPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(StationScoresPdfFloor)->Unit(benchmark::kMillisecond);
