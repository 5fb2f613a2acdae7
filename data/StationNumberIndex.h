#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "foundation/RowListMessage.h"

// The unique index that keeps two stations of one examination from sharing a number (per language and version).
// Data converted from older databases may already hold such pairs; they are reported and kept, never deleted, and
// the index waits until they have been renumbered.

// The step of the version table that brings the index to existing databases.
inline constexpr int StationNumberIndexStep = 43;

// One line per number held more than once: "Examination 3, station 5 (language 0, version 1): 2 stations".
QStringList FindDuplicateStationNumbers(QSqlDatabase db);

// The message that names the duplicates and says what to do about them.
TRowListMessage DuplicateStationNumbersMessage(const QStringList& duplicates);

// Creates the index unless it exists or duplicates stand in its way; true when the index is in place afterwards.
bool CreateStationNumberIndex(QSqlDatabase db);
