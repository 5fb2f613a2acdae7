#pragma once

#include <QString>

#include "data/twDataset.h"

// The Qt SQL connection that datasets use unless given another: the examination database's main
// connection. The connection module sets it when it connects; by default it is Qt's default connection.
QString MainConnectionName();
void SetMainConnectionName(const QString& connectionName);

// What code that is handed any dataset learns about it.
struct TDatasetDatabase
{
    TtwDataset* Dataset = nullptr; // the dataset that does the work (none without an inner dataset)
    TDatasetType Type = dtADO;
    QString DatabaseName; // the connection's name
};

struct TDatasetTableInfo
{
    TtwDataset* Dataset = nullptr;
    TDatasetType Type = dtADO;
    QString DatabaseName;
    QString TableName; // a table's name; empty for a query
};

// The dataset that does the work behind a dataset: the dataset itself, or the argument when it has none.
TtwDataset* GetInnerDataset(TtwDataset* dataset);
TDatasetDatabase GetDatasetDatabase(TtwDataset* dataset);
TDatasetTableInfo GetDatasetTableInfo(TtwDataset* dataset);
// Makes target run on the same connection as source (closing target when that changes it).
void CopyDatasetConnection(const TtwDataset& source, TtwDataset& target);
