#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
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
#include "PlainRows.h"
#include "PooledRows.h"
#include "ProcessMemory.h"
#include "tests/support/TestDatabase.h"

// The candidate table that the candidates list shows, opened over 200,000 candidates of one examination in the name
// order, then read again 15 times in a row, nothing trimmed between the reads: the resident memory of the process with
// the list open and after each read, and the read's time beside a plain program that reads the same rows, keeps every
// one and puts them in the same order, which is checked to be the list's. On SQLite and on the PostgreSQL test server
// (skipped when none runs), without and with the extra fields of a client definition as calculated fields.
// VT_BENCH_QUICK makes the table small.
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

    // The value of each of the client's extra fields in a candidate's "extrafields" text (lines of name=value), each
    // kept as a text, an empty one where the text has no line for the field.
    void SetExtraFieldValues(TPooledRows& rows, std::uint64_t* cells, std::size_t textColumn, std::size_t firstColumn)
    {
        std::string_view text;
        if (rows.Kind(cells, textColumn) == TPooledRows::pkText) {
            text = rows.Text(cells, textColumn);
        }
        for (std::size_t field = 0; field < std::size(ExtraFieldNames); ++field) {
            const std::string_view name = ExtraFieldNames[field];
            std::string_view value;
            for (std::string_view rest = text; !rest.empty();) {
                const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
                const std::string_view line = rest.substr(0, end);
                rest.remove_prefix(std::min(rest.find_first_not_of("\r\n", end), rest.size()));
                if (line.size() > name.size() && line[name.size()] == '=' && line.substr(0, name.size()) == name) {
                    value = line.substr(name.size() + 1);
                    break;
                }
            }
            rows.SetText(cells, firstColumn + field, value.data(), value.size());
        }
    }

    // What the floor of a database and case kept after its last read: the candidates' ids in the name order, by the
    // list's collator and by another locale's.
    struct TFloorOrders
    {
        std::vector<std::int64_t> Ids;
        std::vector<std::int64_t> OtherLocaleIds;
    };

    TFloorOrders& FloorOrders(const std::string& name)
    {
        static std::map<std::string, TFloorOrders> orders;
        return orders[name];
    }

    // The rows in the name order by a collator: rows without a name first, equal names in the order read.
    TPooledRows::TRowOrder NameOrder(const TPooledRows& rows, std::size_t name, const QCollator& settings)
    {
        const TPlainCollator collator(settings);
        TPooledRows::TRowOrder order = rows.RowPointers();
        std::stable_sort(order.begin(), order.end(), [&](const std::uint64_t* a, const std::uint64_t* b) {
            const bool aNull = rows.Kind(a, name) == TPooledRows::pkNull;
            const bool bNull = rows.Kind(b, name) == TPooledRows::pkNull;
            if (aNull || bNull) {
                return aNull && !bNull;
            }
            return collator.Compare(rows.Text(a, name), rows.Text(b, name)) < 0;
        });
        return order;
    }

    std::vector<std::int64_t> IdsInOrder(const TPooledRows& rows, const TPooledRows::TRowOrder& order)
    {
        std::vector<std::int64_t> ids;
        ids.reserve(order.size());
        for (const std::uint64_t* cells : order) {
            ids.push_back(rows.Integer(cells, 0));
        }
        return ids;
    }

    // A locale whose order of the benchmark's names is not the list's: Danish puts "Ø" and "aa" after "Z".
    QLocale OtherLocale()
    {
        return QLocale().language() == QLocale::Danish ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                       : QLocale(QLocale::Danish, QLocale::Denmark);
    }

    // The statement the list sends for its rows, word for word.
    constexpr const char* ReadSql = "SELECT * FROM \"cands\" WHERE \"examno\" = ? ORDER BY \"id\"";
    constexpr const char* ReadPostgresSql = "SELECT * FROM \"cands\" WHERE \"examno\" = $1 ORDER BY \"id\"";

    // The floor: a plain program on the database's own interface (sqlite3 on a connection of its own opened before as
    // the program's reader opens one; libpq on the driver's connection, where the list reads, a row at a time),
    // sending the list's statement and reading the rows the table reads in the order it reads them and keeping every
    // column of every row in pooled blocks (PlainRows.h), with the extra fields' values taken from the row's text where
    // the table shows them; then the row pointers put in the name order as the table puts them, with ICU's collator of
    // the list's settings: rows without a name first, equal names in the order read. The rows read take the place of
    // those kept only once they are all read, as the table's do.
    void ReadAgainFloor(benchmark::State& state, TSqlDialectKind kind, bool calculated)
    {
        TestSupport::TTestDatabase* database = Databases.Get(state, kind);
        if (database == nullptr) {
            return;
        }
        QSqlDatabase db = database->Db();
        const QSqlRecord record = db.record(QStringLiteral("cands"));
        const auto name = std::size_t(record.indexOf(QStringLiteral("candname")));
        const auto extraFields = std::size_t(record.indexOf(QStringLiteral("extrafields")));
        if (record.indexOf(QStringLiteral("id")) != 0) {
            FailBenchmark(state, "the candidates' id is not their first column");
            return;
        }
        const std::size_t extraCount = calculated ? std::size(ExtraFieldNames) : 0;
        const auto afterRow = [&](TPooledRows& rows, std::uint64_t* cells) {
            if (calculated) {
                SetExtraFieldValues(rows, cells, extraFields, std::size_t(record.count()));
            }
        };
        sqlite3* sqlite = nullptr;
        PGconn* postgres = nullptr;
        if (kind == TSqlDialectKind::skSQLite) {
            sqlite = OpenPlainSqlite(db.databaseName().toUtf8().constData());
        } else {
            postgres = PlainPostgresConnection(db);
        }
        const auto readInOrder = [&](TPooledRows& rows, TPooledRows::TRowOrder& order) {
            TPooledRows read;
            if (sqlite != nullptr) {
                sqlite3_stmt* statement = PreparePlainSqlite(sqlite, ReadSql);
                sqlite3_bind_int(statement, 1, 1);
                read = KeepSqliteRows(statement, extraCount, afterRow);
                sqlite3_finalize(statement);
            } else {
                SendPlainPostgres(postgres, ReadPostgresSql, "1");
                read = KeepPostgresRows(postgres, extraCount, afterRow);
            }
            TPooledRows::TRowOrder readOrder = NameOrder(read, name, NameCollator());
            rows = std::move(read);
            order = std::move(readOrder);
        };
        // The first read, untimed, as the list's opening is: what is timed is a read again, with the rows of the read
        // before held until it ends, ICU's collation data and the server's session as the list's reads again find
        // them.
        TPooledRows rows;
        TPooledRows::TRowOrder order;
        readInOrder(rows, order);
        const std::string timesName = TimesName("ReadAgainFloor", kind, calculated);
        TIterationTimes& times = IterationTimes(timesName);
        for (auto _ : state) {
            times.Time([&] { readInOrder(rows, order); });
            if (int(rows.Count()) != CandidateCount()) {
                state.SkipWithError("the floor did not read every candidate");
            }
        }
        TFloorOrders& orders = FloorOrders(timesName);
        orders.Ids = IdsInOrder(rows, order);
        orders.OtherLocaleIds = IdsInOrder(rows, NameOrder(rows, name, NameCollator(OtherLocale())));
        sqlite3_close(sqlite);
        times.First->Report(state);
        state.SetItemsProcessed(state.iterations() * CandidateCount());
    }

    // The floor's order is the list's, and is not what any collator gives: another locale's gives another.
    void CheckFloorOrder(benchmark::State& state, TtwExamTable& table, const TFloorOrders& floor)
    {
        std::vector<std::int64_t> listIds;
        for (table.First(); !table.Eof(); table.Next()) {
            listIds.push_back(table.FieldByName(QStringLiteral("id")).AsInteger());
        }
        if (listIds != floor.Ids) {
            FailBenchmark(state, "the floor's name order is not the list's");
        } else if (listIds == floor.OtherLocaleIds) {
            FailBenchmark(state, "another locale's collator gives the list's order: the check shows nothing");
        }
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
        const std::string floorName = TimesName("ReadAgainFloor", kind, calculated);
        ReportRatios(state, times, IterationTimes(floorName));
        if (IterationTimes(floorName).Iterations > 0) {
            CheckFloorOrder(state, table, FloorOrders(floorName));
        }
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
