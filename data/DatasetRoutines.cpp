/*
 * Keeps one connection name for the whole process and tells, for any dataset, which dataset does
 * its work and where it connects. A new name is seen by later calls to the getter, which hands out
 * a copy; copies taken earlier keep the old one.
 */
#include "data/DatasetRoutines.h"

#include <QSqlDatabase>

#include "data/twTable.h"

namespace
{
    // Made on the first call, so it is ready even for code that runs before main.
    QString& MainConnection()
    {
        static QString name = QString::fromLatin1(QSqlDatabase::defaultConnection);
        return name;
    }
} // namespace

QString MainConnectionName()
{
    return MainConnection();
}

void SetMainConnectionName(const QString& connectionName)
{
    MainConnection() = connectionName;
}

TtwDataset* GetInnerDataset(TtwDataset* dataset)
{
    if (dataset == nullptr) {
        return nullptr;
    }
    TtwDataset* inner = dataset->Dataset();
    return inner != nullptr ? inner : dataset;
}

TDatasetDatabase GetDatasetDatabase(TtwDataset* dataset)
{
    TDatasetDatabase result;
    // A null dataset gives the defaults: no dataset, dtADO and an empty connection name.
    if (dataset != nullptr) {
        result.Dataset = dataset->Dataset();
        result.Type = dataset->DatasetType();
        result.DatabaseName = dataset->DatabaseName();
    }
    return result;
}

TDatasetTableInfo GetDatasetTableInfo(TtwDataset* dataset)
{
    TDatasetTableInfo result;
    if (dataset != nullptr) {
        result.Dataset = dataset->Dataset();
        result.Type = dataset->DatasetType();
        result.DatabaseName = dataset->DatabaseName();
        if (const auto* table = qobject_cast<const TtwTable*>(dataset)) {
            result.TableName = table->TableName();
        }
    }
    return result;
}

void CopyDatasetConnection(const TtwDataset& source, TtwDataset& target)
{
    target.SetDatabaseName(source.DatabaseName());
}
