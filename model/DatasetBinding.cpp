/*
 * Fills the binding from a single GetDatasetTableInfo lookup, replacing all four fields together
 * on each call.
 */
#include "model/DatasetBinding.h"

#include "data/DatasetRoutines.h"

void TDatasetBinding::Bind(TtwDataset* dataset)
{
    const TDatasetTableInfo info = GetDatasetTableInfo(dataset);
    Table = info.Dataset;
    DatabaseType = static_cast<TDatabaseType>(info.Type);
    DatabaseName = info.DatabaseName;
    TableName = info.TableName;
}
