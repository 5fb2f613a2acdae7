/*
 * Keeps one lazily created, filled database per dialect and hands it out again on later calls.
 */
#include "DialectDatabases.h"

#include <utility>

#include "data/DatasetRoutines.h"
#include "DialectBench.h"
#include "tests/support/TestDatabase.h"

TDialectDatabases::TDialectDatabases(TBenchConnection connection, TFill fill)
    : FConnection(connection)
    , FFill(std::move(fill))
{}

TDialectDatabases::~TDialectDatabases() = default;

TestSupport::TTestDatabase* TDialectDatabases::Get(benchmark::State& state, TSqlDialectKind kind)
{
    if (!DialectAvailable(state, kind)) {
        return nullptr;
    }
    return &Get(kind);
}

TestSupport::TTestDatabase& TDialectDatabases::Get(TSqlDialectKind kind)
{
    // The map inserts an empty pointer for a new dialect, and the reference lets the code below
    // fill that entry in place.
    std::unique_ptr<TestSupport::TTestDatabase>& database = FDatabases[kind];
    if (!database) {
        database = std::make_unique<TestSupport::TTestDatabase>(kind);
        if (FConnection == bcMain) {
            SetMainConnectionName(database->Db().connectionName());
        }
        FFill(*database);
    }
    // Repeated on each call, since a call for another dialect may have moved the main connection
    // in between.
    if (FConnection == bcMain) {
        SetMainConnectionName(database->Db().connectionName());
    }
    return *database;
}

QSqlDatabase* TDialectDatabases::Db(benchmark::State& state, TSqlDialectKind kind)
{
    TestSupport::TTestDatabase* database = Get(state, kind);
    return database != nullptr ? &database->Db() : nullptr;
}

void TDialectDatabases::Clear()
{
    // Destroys the databases; a later Get would create and fill them afresh.
    FDatabases.clear();
}
