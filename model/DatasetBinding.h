#pragma once

#include <QString>

#include "model/ModelDefs.h"

class TtwDataset;

// What an item, a response or a base question remembers of the dataset it was last bound to: the dataset
// doing the work, its kind, its connection and its table name (empty for a query).
struct TDatasetBinding
{
    TtwDataset* Table = nullptr;
    TDatabaseType DatabaseType = dtMSDE;
    QString DatabaseName;
    QString TableName;

    void Bind(TtwDataset* dataset);
};
