#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/sql/SqlDialect.h"

class QSqlDatabase;

namespace benchmark
{
    class State;
} // namespace benchmark

namespace TestSupport
{
    class TTestDatabase;
} // namespace TestSupport

// Whether a benchmark's database becomes the dataset layer's main connection each time it is handed out (the tables
// and data modules the benchmark opens read it), or is only handed out (the benchmark names its connection itself).
enum TBenchConnection
{
    bcMain,
    bcOwn
};

// One database per dialect for a benchmark program's whole run: made on first use and filled (as the main connection
// already when bcMain, so that a fill may go through the dataset layer), then handed out again as it is. Clear it in
// the release of RunBenchmarks, while the application still exists.
class TDialectDatabases final
{
public:
    using TFill = std::function<void(TestSupport::TTestDatabase&)>;

    TDialectDatabases(TBenchConnection connection, TFill fill);
    ~TDialectDatabases();
    TDialectDatabases(const TDialectDatabases&) = delete;
    TDialectDatabases& operator=(const TDialectDatabases&) = delete;

    // The dialect's database, or nullptr where the dialect cannot run (the state told why: no PostgreSQL test server).
    TestSupport::TTestDatabase* Get(benchmark::State& state, TSqlDialectKind kind);
    // The same for a benchmark that has checked the dialect already.
    TestSupport::TTestDatabase& Get(TSqlDialectKind kind);
    // The connection opened with the dialect's database, or nullptr as Get.
    QSqlDatabase* Db(benchmark::State& state, TSqlDialectKind kind);
    void Clear();

private:
    TBenchConnection FConnection;
    TFill FFill;
    std::map<TSqlDialectKind, std::unique_ptr<TestSupport::TTestDatabase>> FDatabases;
};
