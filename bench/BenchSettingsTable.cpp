/*
 * Times storing 10,000 numeric settings in a database table and reading them back, once through
 * TDatabaseIniFile and once through bare SQL. Each benchmark call creates its own database before
 * the timed loop, and each pass writes under a new root, so the passes insert new rows and the
 * table grows as they go on. The SQLite pair is registered by macro, the PostgreSQL pair by a
 * run-time check during static initialisation.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseIniFile.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    constexpr int Sections = 100;
    constexpr int KeysPerSection = 100;

    // A fresh database with the settings table as the schema creates it.
    std::unique_ptr<TestSupport::TTestDatabase> CreateDatabase(TSqlDialectKind kind)
    {
        auto database = std::make_unique<TestSupport::TTestDatabase>(kind);
        const QString text = database->Dialect().TextColumnType();
        // A single arg() call fills all four %1 markers, so every column gets the dialect's text
        // type and numbers are stored as text.
        ExecSql(
            database->Db(),
            QStringLiteral("CREATE TABLE userconfig (configroot %1, configsection %1, configkey %1, configvalue %1)")
                .arg(text));
        // Besides keeping keys unique, this index is what the ON CONFLICT clause in the floor
        // needs: its column list must match a unique index.
        ExecSql(
            database->Db(),
            QStringLiteral("CREATE UNIQUE INDEX userconfig_key ON userconfig (configroot, configsection, configkey)"));
        return database;
    }

    // One pass writes all keys, calls UpdateFile, then reads every key back through a second
    // object that is given only the same connection and root. Both halves are timed together.
    void WriteAndReadSettings(benchmark::State& state, TSqlDialectKind kind)
    {
        const std::unique_ptr<TestSupport::TTestDatabase> database = CreateDatabase(kind);
        int round = 0;
        for (auto _ : state) {
            // The counter starts at bench1 in each call, which cannot clash with an earlier call
            // because the database is new too.
            const QString root = QStringLiteral("bench%1").arg(++round);
            TDatabaseIniFile writer(database->Db());
            writer.SetRoot(root);
            for (int s = 0; s < Sections; ++s) {
                const QString section = QStringLiteral("Section %1").arg(s);
                for (int k = 0; k < KeysPerSection; ++k) {
                    // Each key gets its own value: section 3, key 7 holds 3007.25. The quarter is
                    // exact in binary, so it adds no rounding of its own.
                    writer.WriteFloat(section, QStringLiteral("Key%1").arg(k), s * 1000.0 + k + 0.25);
                }
            }
            writer.UpdateFile();

            TDatabaseIniFile reader(database->Db());
            reader.SetRoot(root);
            double sum = 0;
            for (int s = 0; s < Sections; ++s) {
                const QString section = QStringLiteral("Section %1").arg(s);
                for (int k = 0; k < KeysPerSection; ++k) {
                    sum += reader.ReadFloat(section, QStringLiteral("Key%1").arg(k), 0);
                }
            }
            // Marks the sum as used, so the compiler cannot drop the additions that feed it.
            benchmark::DoNotOptimize(sum);
        }
        // An item is one key both written and read, 10,000 to a pass.
        state.SetItemsProcessed(state.iterations() * Sections * KeysPerSection);
    }

    // The floor: the same keys upserted through one prepared statement in one transaction, then the root's rows
    // selected and their values read as numbers.
    void WriteAndReadSettingsFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        const std::unique_ptr<TestSupport::TTestDatabase> database = CreateDatabase(kind);
        // The copy is a handle to the same connection, not a second one.
        QSqlDatabase db = database->Db();
        int round = 0;
        for (auto _ : state) {
            const QString root = QStringLiteral("bench%1").arg(++round);
            TSqlTransaction transaction(db);
            QSqlQuery upsert(db);
            // Prepared once per pass and executed 10,000 times. Since the root is new, the rows
            // take the insert branch and the update branch stays idle.
            upsert.prepare(QStringLiteral(
                "INSERT INTO userconfig (configroot, configsection, configkey, configvalue) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (configroot, configsection, configkey) DO UPDATE SET configvalue = excluded.configvalue"));
            for (int s = 0; s < Sections; ++s) {
                const QString section = QStringLiteral("Section %1").arg(s);
                for (int k = 0; k < KeysPerSection; ++k) {
                    upsert.bindValue(0, root);
                    upsert.bindValue(1, section);
                    upsert.bindValue(2, QStringLiteral("Key%1").arg(k));
                    // Fifteen significant digits keep the largest value, 99099.25, whole; the
                    // default of six would lose its last digit.
                    upsert.bindValue(3, QString::number(s * 1000.0 + k + 0.25, 'g', 15));
                    upsert.exec();
                }
            }
            // Releases the statement before the commit, so that it is no longer active when the
            // transaction ends.
            upsert.finish();
            transaction.Commit();

            QSqlQuery select(db);
            // Each row is visited once, so Qt need not cache the results; the setting has to be
            // made before the query runs.
            select.setForwardOnly(true);
            select.prepare(
                QStringLiteral("SELECT configsection, configkey, configvalue FROM userconfig WHERE configroot = ?"));
            select.addBindValue(root);
            select.exec();
            double sum = 0;
            while (select.next()) {
                // Columns count from zero, so 2 is configvalue, parsed from its text form.
                sum += select.value(2).toString().toDouble();
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * Sections * KeysPerSection);
    }

    // The macro registers a function that takes only the state, so a wrapper fixes the dialect.
    void BM_SettingsSQLite(benchmark::State& state)
    {
        WriteAndReadSettings(state, TSqlDialectKind::skSQLite);
    }

    void BM_SettingsSQLiteFloor(benchmark::State& state)
    {
        WriteAndReadSettingsFloor(state, TSqlDialectKind::skSQLite);
    }

    BENCHMARK(BM_SettingsSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_SettingsSQLiteFloor)->Unit(benchmark::kMillisecond);

    // The PostgreSQL rows exist only when the test script started a server.
    const bool PostgresRegistered = [] {
        // Runs before main, so the registrations are in place when the benchmarks start.
        // RegisterBenchmark is used because the choice depends on a run-time condition.
        if (TestSupport::PostgresServer()) {
            benchmark::RegisterBenchmark("BM_SettingsPostgreSQL", [](benchmark::State& state) {
                WriteAndReadSettings(state, TSqlDialectKind::skPostgreSQL);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_SettingsPostgreSQLFloor", [](benchmark::State& state) {
                WriteAndReadSettingsFloor(state, TSqlDialectKind::skPostgreSQL);
            })->Unit(benchmark::kMillisecond);
        }
        // The value carries no result; it gives the initialiser something to store so that the
        // lambda runs.
        return true;
    }();
} // namespace
