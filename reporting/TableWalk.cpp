#include "reporting/TableWalk.h"

#include "data/twDataset.h"
#include "model/OSCEStation.h"

void WalkTable(TtwDataset& table,
               const std::function<void(TtwDataset&)>& eachRow,
               const std::function<void()>& reopened,
               const QString& order)
{
    const bool wasOpen = table.Active();
    const QString index = table.IndexFieldNames();
    TBookmark bookmark;
    if (wasOpen) {
        bookmark = table.GetBookmark();
        table.Close();
    }
    table.DisableControls();
    // Reopening can raise (the database went away), which a scope guard must not: the table is restored here, on
    // both ways out, and a failure to restore never hides the error that ended the walk.
    const auto restoreTable = [&] {
        table.EnableControls();
        table.Close();
        if (wasOpen) {
            table.Open();
            table.SetIndexFieldNames(index);
            table.GotoBookmark(bookmark);
            if (reopened) {
                reopened();
            }
        }
    };
    try {
        // The order is cleared before opening, so that the rows are not sorted for nothing; opening may set one of
        // its own (the candidates' table sorts by name), so the walk's order is set once the table is open.
        table.SetIndexFieldNames(QString());
        table.Open();
        if (table.IndexFieldNames() != order) {
            table.SetIndexFieldNames(order);
        }
        for (table.First(); !table.Eof(); table.Next()) {
            eachRow(table);
        }
    } catch (...) {
        try {
            restoreTable();
        } catch (...) {
        }
        throw;
    }
    restoreTable();
}

void WalkStationTable(TtwDataset& stations,
                      const TOSCE& osce,
                      const std::function<void(std::unique_ptr<TOSCEStation>)>& eachStation)
{
    WalkTable(stations, [&](TtwDataset& row) {
        auto station = std::make_unique<TOSCEStation>(&osce);
        if (station->LoadFromFile(&row)) {
            eachStation(std::move(station));
        }
    });
}
