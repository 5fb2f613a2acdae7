#pragma once

#include <QString>

class TOSCEStation;
class TtwDataset;

// Appends the items of every person type to the open dataset of osceit rows, and their responses and the special
// responses to the one of osceresp rows, keyed to the copy (an examination number above 0, or a bank's name) and
// numbered by position. The copy's stored lists are deleted first, in the caller's transaction. The examination
// copy's save and the bank transfer write the lists alike.
void AppendStationLists(TOSCEStation& station,
                        TtwDataset& items,
                        TtwDataset& responses,
                        int examNo,
                        const QString& bankName,
                        int number);

// Writes the station into the table's row being edited or appended and posts it, the row and the station's lists in
// one transaction (a savepoint within the caller's): a failure changes neither and cancels the edit.
void SaveStationRow(TOSCEStation& station, TtwDataset& table);
