#pragma once

#include <QString>

class TOSCEStation;
class TtwDataset;

// Appends the items (with their responses) and special responses of every person type to the open datasets, keyed
// to the copy (an examination number above 0, or a bank's name) and numbered by position. The examination copy's
// save and the bank transfer write the lists alike.
void AppendStationLists(TOSCEStation& station,
                        TtwDataset& items,
                        TtwDataset& specials,
                        int examNo,
                        const QString& bankName,
                        int number);
