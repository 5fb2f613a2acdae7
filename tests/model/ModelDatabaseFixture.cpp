#include "tests/model/ModelDatabaseFixture.h"

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"

void TModelDatabaseTest::SetUpDatabase()
{
    SetMainConnectionName(Db().connectionName());
    ExecuteSQLResource(Db(), QStringLiteral("CREATETABLES"));
}

void TModelDatabaseTest::TearDown()
{
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    TDialectTest::TearDown();
}

void TModelDatabaseTest::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(Db(), sql, values);
}

QVariant TModelDatabaseTest::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(Db(), sql, values);
}

std::unique_ptr<TtwTable> TModelDatabaseTest::OpenTable(const QString& name, const QString& filter)
{
    auto table = std::make_unique<TtwTable>();
    table->SetTableName(name);
    if (!filter.isEmpty()) {
        table->SetFilter(filter);
        table->SetFiltered(true);
    }
    table->Open();
    return table;
}
