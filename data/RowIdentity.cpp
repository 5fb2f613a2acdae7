#include "data/RowIdentity.h"

#include <algorithm>

#include <QSqlDatabase>
#include <QSqlIndex>

#include "platform/sql/SqlDialect.h"
#include "foundation/DatabaseErrors.h"
#include "data/DatasetRows.h"

QString RowIdentityExpression(const ISqlDialect& dialect)
{
    switch (dialect.Kind()) {
    case TSqlDialectKind::skSQLite:
        return QStringLiteral("rowid");
    case TSqlDialectKind::skPostgreSQL:
        return QStringLiteral("ctid");
    }
    return QStringLiteral("rowid");
}

void TRowIdentity::Discover(QSqlDatabase db, const ISqlDialect& dialect, const QString& table, bool selectsWholeTable)
{
    const QString cacheKey = table.toLower();
    auto cached = FKeyCache.constFind(cacheKey);
    if (cached == FKeyCache.constEnd()) {
        cached = FKeyCache.insert(cacheKey, FindRowKey(db, dialect, table));
    }
    FColumns = cached->Columns;
    FRowIdExpression.clear();
    // A row is written by its key. Where there is none, or where a key value may be NULL (which no comparison
    // finds), the database's own row identity stands in, when the statement can select it.
    if ((FColumns.isEmpty() || cached->MayBeNull) && selectsWholeTable) {
        FRowIdExpression = RowIdentityExpression(dialect);
    }
}

TRowIdentity::TRowKey TRowIdentity::FindRowKey(QSqlDatabase db, const ISqlDialect& dialect, const QString& table)
{
    TRowKey key;
    const QSqlIndex primary = db.primaryIndex(table);
    for (int i = 0; i < primary.count(); ++i) {
        key.Columns << primary.fieldName(i);
    }
    if (!key.Columns.isEmpty()) {
        return key;
    }
    // A table without a primary key is written by a unique index: one over NOT NULL columns first, the fewest
    // columns first. Neither SQLite's rowid (VACUUM may renumber it, a new row may take a deleted row's number)
    // nor PostgreSQL's ctid (every update moves it) keeps naming the same row.
    const QList<TSqlUniqueKeyFact> unique = WithDatabaseErrors([&] { return dialect.UniqueKeys(db, table); });
    const TSqlUniqueKeyFact* best = nullptr;
    for (const TSqlUniqueKeyFact& candidate : unique) {
        if (best == nullptr || (candidate.NotNull && !best->NotNull)
            || (candidate.NotNull == best->NotNull && candidate.Columns.size() < best->Columns.size())) {
            best = &candidate;
        }
    }
    if (best != nullptr) {
        key.Columns = best->Columns;
        key.MayBeNull = !best->NotNull;
    }
    return key;
}

void TRowIdentity::Clear()
{
    FColumns.clear();
    FRowIdExpression.clear();
}

void TRowIdentity::ForgetCatalogue()
{
    FKeyCache.clear();
}

void TRowIdentity::Place(const std::function<int(const QString&)>& fieldIndex, int dataCount, int rowIdSlot)
{
    FSlots.clear();
    FRowIdSlot = rowIdSlot;
    for (const QString& column : std::as_const(FColumns)) {
        const int index = fieldIndex(column);
        if (index < 0 || index >= dataCount) {
            FSlots.clear(); // the statement does not select the whole key: the key cannot name the rows
            return;
        }
        FSlots << index;
    }
}

void TRowIdentity::Unplace()
{
    FSlots.clear();
}

bool TRowIdentity::HasRowId() const
{
    return !FRowIdExpression.isEmpty();
}

bool TRowIdentity::NamesRows() const
{
    return !FSlots.isEmpty() || HasRowId();
}

QString TRowIdentity::SelectList() const
{
    return FRowIdExpression.isEmpty() ? QString() : QStringLiteral(", %1 AS %2").arg(FRowIdExpression, HiddenName());
}

QString TRowIdentity::HiddenName()
{
    return QStringLiteral("vt_row_identity");
}

QString TRowIdentity::Order(const ISqlDialect& dialect) const
{
    if (FColumns.isEmpty()) {
        return FRowIdExpression;
    }
    QStringList names;
    for (const QString& column : FColumns) {
        names << dialect.QuoteIdentifier(column);
    }
    return names.join(QStringLiteral(", "));
}

QVariantList TRowIdentity::Of(const TDatasetRows& rows, int row) const
{
    QVariantList values;
    for (const int slot : FSlots) {
        values << rows.Value(row, slot);
    }
    if (values.isEmpty() && HasRowId()) {
        values << rows.Value(row, FRowIdSlot);
    }
    return values;
}

bool TRowIdentity::FindsByRowId(const TDatasetRows& rows, int row) const
{
    if (FSlots.isEmpty()) {
        return true;
    }
    return HasRowId()
           && std::any_of(FSlots.cbegin(), FSlots.cend(), [&](int slot) { return rows.Value(row, slot).isNull(); });
}

void TRowIdentity::BindCondition(TRowWriteStatements::TStatement& statement,
                                 int first,
                                 const TDatasetRows& rows,
                                 int row,
                                 bool byRowId) const
{
    if (byRowId) {
        statement.Bind(first, rows.Value(row, FRowIdSlot));
        return;
    }
    for (const int slot : FSlots) {
        statement.Bind(first++, rows.Value(row, slot));
    }
}

void TRowIdentity::Describe(TRowWriteStatements::TLayout& layout) const
{
    if (!FSlots.isEmpty()) {
        layout.KeyColumns = FColumns;
        layout.KeySlots = FSlots;
    }
    if (HasRowId()) {
        layout.RowIdExpression = FRowIdExpression;
        layout.RowIdName = HiddenName();
        layout.RowIdSlot = FRowIdSlot;
    }
}
