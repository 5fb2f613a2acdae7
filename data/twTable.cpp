/*
 * Builds the statements for a dataset over one table: the select, its textual form and the delete
 * that empties it. SetTableName normalises the name, and most methods work from that stored name.
 * SelectStatement and EmptyTable both take their WHERE part from FilterCondition, so the rows
 * deleted are picked by the same condition as the rows read.
 */
#include "data/twTable.h"

#include <QRegularExpression>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"

namespace
{
    // "[dbo].[exams]", "[exams]", "dbo.exams" and "exams" all name the table exams.
    QString PlainTableName(const QString& name)
    {
        // Brackets go first so that the prefix test sees plain text: "[dbo].[exams]" becomes
        // "dbo.exams", then loses four characters and ends as "exams".
        QString plain = name.trimmed();
        plain.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (plain.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive)) {
            plain = plain.mid(4);
        }
        return plain;
    }
} // namespace

TtwTable::TtwTable(TDatasetType type, QObject* parent)
    : TtwDataset(type, parent)
{}

QString TtwTable::TableName() const
{
    if (DatasetType() == dtBDE) {
        // The stored name carries an extension for dtBDE, so "exams.db" is given back as "exams".
        return FTableName.section(QLatin1Char('.'), 0, 0);
    }
    return FTableName;
}

void TtwTable::SetTableName(const QString& name)
{
    if (DatasetType() == dtBDE) {
        FTableName = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".db");
        return;
    }
    if (DatasetType() == dtADO && !name.isEmpty() && name.at(0).isDigit()) {
        throw ETwError(QStringLiteral("Exam table detected: ") + name);
    }
    const QString plain = PlainTableName(name);
    // The normalised names are compared, so setting "[exams]" over "exams" changes nothing and
    // avoids a reopen.
    if (plain != FTableName) {
        FTableName = plain;
        Reopen();
    }
}

TtwTable::TCommandType TtwTable::CommandType() const
{
    return FilterInForce().isEmpty() ? cmdTableDirect : cmdText;
}

QString TtwTable::CommandText() const
{
    const QString filter = FilterInForce();
    if (filter.isEmpty()) {
        return QStringLiteral("[") + FTableName + QStringLiteral("]");
    }
    // Both values go in through one arg call, so a "%1" inside the filter text is not taken for a
    // placeholder.
    return QStringLiteral("select * from \"%1\" where %2").arg(FTableName, filter);
}

TtwDataset::TStatement TtwTable::FilterCondition()
{
    const QString filter = FilterInForce();
    if (filter.isEmpty()) {
        return {};
    }
    return TranslateFilter(filter, TableColumnNames(FTableName));
}

TtwDataset::TStatement TtwTable::SelectStatement()
{
    if (FTableName.isEmpty()) {
        throw EDatabaseError(QStringLiteral("No table name given."));
    }
    // The condition's Values stay in this object while its Sql is replaced below by the full
    // select, which keeps the bound values in step with their placeholders.
    TStatement statement = FilterCondition();
    QString sql = QStringLiteral("SELECT *%1 FROM %2").arg(IdentitySelect(), QuoteName(FTableName));
    if (!statement.Sql.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + statement.Sql;
    }
    const QString order = IdentityOrder();
    if (!order.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + order;
    }
    statement.Sql = sql;
    return statement;
}

QString TtwTable::UpdateTableName() const
{
    return FTableName;
}

QString TtwTable::LegacyTableFile() const
{
    return DatasetType() == dtBDE ? FTableName : QString();
}

bool TtwTable::SelectsWholeTable() const
{
    return true;
}

void TtwTable::EmptyTable()
{
    CheckInnerDataset();
    // A pending edit is dropped before the delete, and Refresh afterwards reads the table again so
    // that deleted rows do not linger.
    Cancel();
    const TStatement condition = FilterCondition();
    QString sql = QStringLiteral("DELETE FROM ") + QuoteName(FTableName);
    if (!condition.Sql.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condition.Sql;
    }
    QSqlDatabase db = Database();
    WithDatabaseErrors([&] { ExecSql(db, sql, condition.Values); });
    Refresh();
}
