#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/base/NameOrder.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/ClientExtraFieldSource.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "IterationTimes.h"
#include "ProcessMemory.h"
#include "tests/support/TestDatabase.h"

// The candidate table that the candidates list shows, opened over 200,000 candidates of one examination in the name
// order, then read again 15 times in a row, nothing trimmed between the reads: the resident memory of the process with
// the list open and after each read, and the read's time beside a bare query that reads the same rows, keeps every one
// and puts them in the same order. On SQLite and on the PostgreSQL test server (skipped when none runs), without and
// with the extra fields of a client definition as calculated fields. VT_BENCH_QUICK makes the table small.
namespace
{
    constexpr int ReadsAgain = 15;
    // The floor's mean over a few reads, not its first alone, which pays for fresh memory.
    constexpr int FloorReads = 5;

    int CandidateCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 2000 : 200000;
    }

    // Names of many lengths, some accented, and a few candidates without one, spread over the table so that the name
    // order moves nearly every row.
    QVariant CandidateName(int i)
    {
        static const char16_t* const given[] = {u"Anna",
                                                u"Björn",
                                                u"Chloé",
                                                u"Dmitri",
                                                u"Eleanor",
                                                u"Fátima",
                                                u"Giles",
                                                u"Hannelore",
                                                u"Ishaan",
                                                u"Jürgen",
                                                u"Kwame",
                                                u"Lætitia"};
        static const char16_t* const family[] = {u"Andersson",
                                                 u"Østergaard",
                                                 u"Nguyen",
                                                 u"O'Brien",
                                                 u"Müller-Lüdenscheidt",
                                                 u"Smith",
                                                 u"Żukowski",
                                                 u"Rossi",
                                                 u"Ng",
                                                 u"Van der Berg"};
        const int spread = int((quint64(i) * 7919) % quint64(CandidateCount()));
        if (spread % 997 == 0) {
            return QVariant(QMetaType(QMetaType::QString));
        }
        return QStringLiteral("%1, %2 %3")
            .arg(QString::fromUtf16(family[spread % std::size(family)]),
                 QString::fromUtf16(given[(spread / 10) % std::size(given)]))
            .arg(spread);
    }

    // The client definition's extra fields, stored in every candidate's "extrafields" text.
    const char* const ExtraFieldNames[] = {"Gender", "Year", "Programme", "Cohort"};

    QString ExtraFieldsText(int i)
    {
        return QStringLiteral("Gender=%1\r\nYear=%2\r\nProgramme=%3\r\nCohort=%4\r\n")
            .arg(i % 2 == 0 ? QStringLiteral("F") : QStringLiteral("M"))
            .arg(1 + i % 6)
            .arg(i % 3 == 0 ? QStringLiteral("MBChB") : QStringLiteral("Graduate entry"))
            .arg(2020 + i % 7);
    }

    void FillCands(QSqlDatabase& db)
    {
        ExecuteSQLResource(db, QStringLiteral("CREATETABLES"));
        TSqlTransaction transaction(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO cands (examno, version, candref, candno, candname, centre, examday, "
                                      "session, circuit, startstn, printed, extrafields) "
                                      "VALUES (1, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
        const int candidates = CandidateCount();
        for (int i = 0; i < candidates; ++i) {
            insert.bindValue(0, i + 1);
            insert.bindValue(1, QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
            insert.bindValue(2, CandidateName(i));
            insert.bindValue(3, QStringLiteral("Centre %1").arg(i % 40));
            insert.bindValue(4, QStringLiteral("Day %1").arg(1 + i % 3));
            insert.bindValue(5, i % 2 == 0 ? QStringLiteral("AM") : QStringLiteral("PM"));
            insert.bindValue(6, QStringLiteral("Circuit %1").arg(1 + i % 8));
            insert.bindValue(7, 1 + i % 12);
            insert.bindValue(8, ExtraFieldsText(i));
            insert.exec();
        }
        transaction.Commit();
    }

    // The fresh file read once, so that the first measured read does not pay for the disk.
    TDialectDatabases Databases(bcMain, [](TestSupport::TTestDatabase& database) {
        FillCands(database.Db());
        SqlScalar(database.Db(), QStringLiteral("SELECT COUNT(*) FROM cands WHERE extrafields IS NOT NULL"));
    });

    // The client definition whose extra fields the candidate table shows as calculated fields.
    const TClientDef& ClientWithExtraFields()
    {
        static TClientDef client;
        if (client.ExtraFields().Count() == 0) {
            for (const char* name : ExtraFieldNames) {
                TExtraField& field = client.ExtraFields().AddField(QString::fromLatin1(name));
                if (QLatin1String(name) == QLatin1String("Year") || QLatin1String(name) == QLatin1String("Cohort")) {
                    field.fFieldType = TExtraField::IntegerFieldType;
                }
            }
        }
        return client;
    }

    std::string TimesName(const char* benchmark, TSqlDialectKind kind, bool calculated)
    {
        return std::string(benchmark) + std::to_string(static_cast<int>(kind)) + (calculated ? "calc" : "");
    }

    // The floor: a bare forward-only query over the rows the table reads, in the order it reads them, keeping every
    // column of every row (one vector of values per row, reserved to the column count, with the extra fields' values
    // made from the row's text where the table shows them), then the rows put in the name order as the table puts
    // them: the user's language, rows without a name first, equal names in the order read.
    void ReadAgainFloor(benchmark::State& state, TSqlDialectKind kind, bool calculated)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        TClientExtraFieldSource source;
        source.SetClientDef(&ClientWithExtraFields());
        TIterationTimes& times = IterationTimes(TimesName("ReadAgainFloor", kind, calculated));
        std::vector<std::vector<QVariant>> rows;
        for (auto _ : state) {
            times.Time([&] {
                std::vector<std::vector<QVariant>> read;
                QSqlQuery query(db);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("SELECT * FROM cands WHERE examno = ? ORDER BY id"));
                query.addBindValue(1);
                query.exec();
                const QSqlRecord record = query.record();
                const int width = record.count();
                const int name = record.indexOf(QStringLiteral("candname"));
                const int extraFields = record.indexOf(QStringLiteral("extrafields"));
                const int extraCount = calculated ? int(std::size(ExtraFieldNames)) : 0;
                while (query.next()) {
                    std::vector<QVariant> row;
                    row.reserve(std::size_t(width + extraCount));
                    for (int column = 0; column < width; ++column) {
                        row.push_back(query.value(column));
                    }
                    if (calculated) {
                        for (const QString& value : source.Values(row[std::size_t(extraFields)].toString())) {
                            row.push_back(value);
                        }
                    }
                    read.push_back(std::move(row));
                }
                const QCollator collator = NameCollator();
                std::stable_sort(read.begin(), read.end(), [&](const auto& a, const auto& b) {
                    const QVariant& x = a[std::size_t(name)];
                    const QVariant& y = b[std::size_t(name)];
                    if (x.isNull() || y.isNull()) {
                        return x.isNull() && !y.isNull();
                    }
                    return collator.compare(x.toString(), y.toString()) < 0;
                });
                // The rows read take the place of those kept only once they are all read, as the table's do.
                rows.swap(read);
            });
            if (int(rows.size()) != CandidateCount()) {
                state.SkipWithError("the floor did not read every candidate");
            }
        }
        times.First->Report(state);
        state.SetItemsProcessed(state.iterations() * CandidateCount());
    }

    // The candidate table as the candidates list shows it, opened once and read again as the list's Refresh reads it.
    void ReadAgain(benchmark::State& state, TSqlDialectKind kind, bool calculated)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        TClientExtraFieldSource source;
        source.SetClientDef(&ClientWithExtraFields());
        TdmOSCECandData data;
        data.SetConnection(database->Db().connectionName());
        data.SetExamNo(1);
        data.SetExtraFieldSource(calculated ? &source : nullptr);
        TtwExamTable& table = data.dsCand();
        // What the benchmarks before this one freed is handed back first, so that the figures start from the list;
        // nothing is handed back after.
        ResetPeakResident();
        const double closedMegabytes = ResidentMegabytes();
        table.Open();
        const double openMegabytes = ResidentMegabytes();
        std::vector<double> afterRead;
        TIterationTimes& times = IterationTimes(TimesName("ReadAgain", kind, calculated));
        for (auto _ : state) {
            times.Time([&] { table.Refresh(); });
            afterRead.push_back(ResidentMegabytes());
            if (table.RecordCount() != CandidateCount()) {
                state.SkipWithError("the read again did not give every candidate");
            }
        }
        times.First->Report(state);
        ReportRatios(state, times, IterationTimes(TimesName("ReadAgainFloor", kind, calculated)));
        state.counters["list_mb"] = openMegabytes - closedMegabytes;
        state.counters["open_rss_mb"] = openMegabytes;
        // While a read runs, the rows read and the rows they replace are both held.
        state.counters["peak_rss_mb"] = PeakResidentMegabytes();
        for (std::size_t i = 0; i < afterRead.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "read%02zu_rss_mb", i + 1);
            state.counters[name] = afterRead[i];
        }
        if (!afterRead.empty()) {
            state.counters["last_rss_ratio"] = afterRead.back() / openMegabytes;
        }
        state.SetItemsProcessed(state.iterations() * CandidateCount());
    }

    // Each floor runs before its read, so that the read reports its ratio to it.
    BENCHMARK_CAPTURE(ReadAgainFloor, SQLite, TSqlDialectKind::skSQLite, false)
        ->Iterations(FloorReads)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgain, SQLite, TSqlDialectKind::skSQLite, false)
        ->Iterations(ReadsAgain)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgainFloor, SQLiteCalculated, TSqlDialectKind::skSQLite, true)
        ->Iterations(FloorReads)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgain, SQLiteCalculated, TSqlDialectKind::skSQLite, true)
        ->Iterations(ReadsAgain)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgainFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL, false)
        ->Iterations(FloorReads)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgain, PostgreSQL, TSqlDialectKind::skPostgreSQL, false)
        ->Iterations(ReadsAgain)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgainFloor, PostgreSQLCalculated, TSqlDialectKind::skPostgreSQL, true)
        ->Iterations(FloorReads)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadAgain, PostgreSQLCalculated, TSqlDialectKind::skPostgreSQL, true)
        ->Iterations(ReadsAgain)
        ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.Clear(); });
}
