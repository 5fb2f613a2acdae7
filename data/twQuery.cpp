#include "data/twQuery.h"

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"

TtwQuery::TtwQuery(TDatasetType type, QObject* parent)
    : TtwDataset(type, parent)
{}

QStringList& TtwQuery::SQL()
{
    return FSQL;
}

const QStringList& TtwQuery::SQL() const
{
    return FSQL;
}

QVariantList& TtwQuery::Params()
{
    return FParams;
}

QString TtwQuery::UpdateTable() const
{
    return FUpdateTable;
}

void TtwQuery::SetUpdateTable(const QString& table)
{
    FUpdateTable = table;
}

void TtwQuery::Open()
{
    CloseCursor();
    TtwDataset::Open();
}

int TtwQuery::ExecSQL()
{
    CheckInnerDataset();
    if (!HasInnerDataset()) {
        return 0;
    }
    QSqlDatabase db = Database();
    return WithDatabaseErrors([&] { return ExecSqlCount(db, StatementText(), FParams); });
}

QString TtwQuery::StatementText() const
{
    return FSQL.join(QLatin1Char('\n'));
}

TtwDataset::TStatement TtwQuery::SelectStatement()
{
    const QString filter = FilterInForce();
    if (filter.isEmpty()) {
        return {StatementText(), FParams};
    }
    // The filter works on the statement's result, whatever its columns are called.
    TStatement condition = TranslateFilter(filter, {});
    TStatement statement;
    statement.Sql = QStringLiteral("SELECT * FROM (%1) vt_filtered WHERE %2").arg(StatementText(), condition.Sql);
    statement.Values = FParams + condition.Values;
    return statement;
}

QString TtwQuery::UpdateTableName() const
{
    return FUpdateTable;
}
