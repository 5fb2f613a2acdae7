#pragma once

#include <functional>

#include <QString>

class TtwDataset;

// Writes one row of a definition table (sheets' details: areas, pages, extra fields, custom reports) by its id
// column "id": a negative id draws the largest id plus 1 and appends the row, drawn again when the primary key
// refuses it (a concurrent save took the number); an id that has a row edits it; an id without one appends a row
// with that id. writeColumns sets every other column. The id drawn is given back in id. Runs in its own
// transaction, a savepoint inside the caller's.
void SaveDefinitionRow(const QString& connectionName,
                       const QString& table,
                       int& id,
                       const std::function<void(TtwDataset&)>& writeColumns);
