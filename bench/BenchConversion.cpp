#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "data/UpgradeDatabase.h"
#include "conversion/ExamNumberMap.h"
#include "conversion/LegacyTableCopy.h"
#include "tests/support/ParadoxWriter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    using Type = TParadoxFieldType;

    int RowCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 2000 : 50000;
    }

    // A legacy examination's candidate responses: 12candresps.db in a folder of its own, and a database with the
    // program's schema to copy them into.
    struct TConversionBench
    {
        TConversionBench()
            : Database(TSqlDialectKind::skSQLite)
        {
            QList<QVariantList> rows;
            for (int i = 0; i < RowCount(); ++i) {
                rows.append({i / 40 + 1, i % 40 + 1, i % 7, i % 3, true, QStringLiteral("A"), 1.5 * (i % 5)});
            }
            TestSupport::WriteParadoxTable(Folder.filePath(QStringLiteral("12candresps.db")),
                                           {{QStringLiteral("candref"), Type::pftLong, 0},
                                            {QStringLiteral("qnnumber"), Type::pftLong, 0},
                                            {QStringLiteral("itemnumber"), Type::pftLong, 0},
                                            {QStringLiteral("sheettype"), Type::pftShort, 0},
                                            {QStringLiteral("scanned"), Type::pftLogical, 0},
                                            {QStringLiteral("responses"), Type::pftAlpha, 20},
                                            {QStringLiteral("score"), Type::pftNumber, 0}},
                                           rows);
            UpgradeDatabaseIfNeeded(Database.Db(), ufSilent);
        }

        TestSupport::TTempHome Home;
        QTemporaryDir Folder;
        TestSupport::TTestDatabase Database;
    };

    TConversionBench& Bench()
    {
        static TConversionBench bench;
        return bench;
    }

    // The conversion's own copy: the legacy row read, mapped to the target's columns, converted and inserted in a
    // savepoint of its own. Each round is rolled back, so every round starts from an empty table.
    void BM_CopyCandResps(benchmark::State& state)
    {
        TConversionBench& bench = Bench();
        QSqlDatabase& db = bench.Database.Db();
        for (auto _ : state) {
            TSqlTransaction transaction(db);
            TExamNumberMap numbers(db, false);
            TTableCopyContext context {db, false, numbers, nullptr, nullptr, [](const QString&) {}, {}};
            CopyLegacyTable(bench.Folder.filePath(QStringLiteral("12candresps")), context);
            transaction.Rollback();
        }
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The floor: the same file read with the same reader and its rows inserted through one prepared statement in
    // one transaction, without savepoints, column mapping or conversion.
    void BM_CopyCandRespsFloor(benchmark::State& state)
    {
        TConversionBench& bench = Bench();
        QSqlDatabase& db = bench.Database.Db();
        for (auto _ : state) {
            TSqlTransaction transaction(db);
            TParadoxTable legacy(bench.Folder.path(), QStringLiteral("12candresps.db"), [](QByteArrayView bytes) {
                return AnsiToString(bytes);
            });
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, itemnumber, sheettype, "
                                          "scanned, responses, score) VALUES (12, ?, ?, ?, ?, ?, ?, ?)"));
            while (legacy.Next()) {
                for (int i = 0; i < 7; ++i) {
                    const QVariant value = legacy.Value(i);
                    insert.bindValue(i, value.typeId() == QMetaType::Bool ? QVariant(int(value.toBool())) : value);
                }
                insert.exec();
            }
            insert.finish();
            transaction.Rollback();
        }
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    BENCHMARK(BM_CopyCandResps)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_CopyCandRespsFloor)->Unit(benchmark::kMillisecond);
} // namespace
