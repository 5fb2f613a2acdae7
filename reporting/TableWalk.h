#pragma once

#include <functional>
#include <memory>

class QString;
class TOSCE;
class TOSCEStation;
class TtwDataset;

// Reads every row of a table in the given order (field names as TtwDataset::SetIndexFieldNames takes them; none:
// the table's natural order), whatever order the table shows or sets for itself on opening, its grids kept still.
// Whatever happens, also when a row raises, the table is left as it was found: closed, or open again with its
// order and current row (and then reopened is called).
void WalkTable(TtwDataset& table,
               const std::function<void(TtwDataset&)>& eachRow,
               const std::function<void()>& reopened = {},
               const QString& order = {});

// Walks the examination's stations table, loading each row (with its items and special responses) as a station of
// the examination, and hands every station that loads to eachStation.
void WalkStationTable(TtwDataset& stations,
                      const TOSCE& osce,
                      const std::function<void(std::unique_ptr<TOSCEStation>)>& eachStation);
