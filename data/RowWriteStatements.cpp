/*
 * Builds, prepares and caches the statements that update, insert, delete and reread single rows of
 * one table. Reset supplies the connection, dialect and layout and must come before any statement
 * is asked for. Each request forms a cache key from the kind of statement, the way the row is
 * found and the changed columns, and only a key not met before leads to new SQL. The caller binds
 * values by position, and StoreReturned then copies the columns that come back into the row's
 * slots.
 */
#include "data/RowWriteStatements.h"

#include <bit>

#include <QSqlError>
#include <QSqlRecord>

#include "platform/sql/SqlDialect.h"
#include "foundation/DatabaseErrors.h"
#include "data/RowPlaceholders.h"

namespace
{
    // Whether the value bound already sends the database the same as the new one: the same type, and equal to the
    // bit for numbers (0.0 and -0.0 compare equal); other types than numbers, text and bytes are bound again.
    bool SameBoundValue(const QVariant& bound, const QVariant& value)
    {
        if (bound.metaType() != value.metaType() || bound.isNull() != value.isNull()) {
            return false;
        }
        if (value.isNull()) {
            return true;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            // Both values have the same type here and neither is null, so plain equality decides.
            return bound == value;
        case QMetaType::Double:
            return std::bit_cast<quint64>(bound.toDouble()) == std::bit_cast<quint64>(value.toDouble());
        default:
            return false;
        }
    }
} // namespace

// Remembers what each position last received, so that a value unchanged from one row to the next
// is not sent to the query again. This relies on every bind of the query going through here; a
// direct bindValue would leave Bound out of date.
void TRowWriteStatements::TStatement::Bind(int position, const QVariant& value)
{
    const std::size_t at = std::size_t(position);
    if (at < Bound.size() && SameBoundValue(Bound[at], value)) {
        return;
    }
    Query.bindValue(RowPlaceholder(position), value);
    if (at >= Bound.size()) {
        Bound.resize(at + 1);
    }
    Bound[at] = value;
}

void TRowWriteStatements::Reset(const QSqlDatabase& db, const ISqlDialect& dialect, const TLayout& layout)
{
    // The cached statements were prepared on the old connection with the old table's names, so
    // none may survive a new layout.
    Clear();
    FDatabase = db;
    // Only the pointer is kept, so the dialect must outlive its use here, until the next Clear or
    // Reset.
    FDialect = &dialect;
    FLayout = layout;
    for (int slot = 0; slot < int(layout.DataFields.size()); ++slot) {
        FSlotOfColumn.insert(TCaseInsensitiveName {layout.DataFields.at(slot)}, slot);
    }
}

// Leaves the layout and the read-back setting in place. With no dialect set, Quoted cannot be
// called again until Reset.
void TRowWriteStatements::Clear()
{
    FStatements.clear();
    FSlotOfColumn.clear();
    FDatabase = QSqlDatabase();
    FDialect = nullptr;
}

// Needs no clearing of the cache: Insert files the two forms under different letters, so both can
// stay prepared side by side.
void TRowWriteStatements::SetReadsBackInserts(bool readsBack)
{
    FReadsBackInserts = readsBack;
}

// One letter for the kind, one for how the row is found, then a digit for each column: an update
// by key that changes the first and third of three columns gives "uk101". Statements whose SQL
// differs must get different keys, or one would be run in place of the other.
QByteArray TRowWriteStatements::Key(char kind, bool byRowId, const std::vector<bool>& changed)
{
    QByteArray key(qsizetype(changed.size()) + 2, '0');
    key[0] = kind;
    key[1] = byRowId ? 'r' : 'k';
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (changed[i]) {
            key[qsizetype(i) + 2] = '1';
        }
    }
    return key;
}

QString TRowWriteStatements::Quoted(const QString& name) const
{
    return FDialect->QuoteIdentifier(name);
}

// The marks follow the order of KeyColumns, so the key values must be bound in that same order. By
// key, KeyColumns must not be empty, as the condition would be blank.
QString TRowWriteStatements::Condition(bool byRowId) const
{
    if (byRowId) {
        return FLayout.RowIdExpression + QStringLiteral(" = ?");
    }
    QStringList parts;
    for (const QString& column : FLayout.KeyColumns) {
        parts << Quoted(column) + QStringLiteral(" = ?");
    }
    return parts.join(QStringLiteral(" AND "));
}

// The row identity is appended last, and Update counts on that when it lists its targets.
QString TRowWriteStatements::Returning(const QStringList& columns) const
{
    QStringList list = columns;
    if (!FLayout.RowIdExpression.isEmpty()) {
        list << QStringLiteral("%1 AS %2").arg(FLayout.RowIdExpression, FLayout.RowIdName);
    }
    return list.join(QStringLiteral(", "));
}

TRowWriteStatements::TStatement&
TRowWriteStatements::Prepared(const QByteArray& key, const QString& sql, std::vector<int> targets)
{
    QSqlQuery query(FDatabase);
    query.setForwardOnly(true);
    // A failure must not get past this block, because the query would then be cached as if it were
    // ready.
    if (!query.prepare(NameRowPlaceholders(sql))) {
        RaiseStatementError(
            query, QStringLiteral("The statement could not be prepared: %1\n%2").arg(query.lastError().text(), sql));
    }
    // The reference handed back points into FStatements, so it must not be kept across Clear or
    // Reset.
    return FStatements.insert(key, TStatement {query, std::move(targets), {}}).value();
}

// Needs a flag for every data field, and at least one of them set, since SET takes no empty list.
// With the fields id, name and note, key id and only name changed, the SQL is UPDATE t SET name =
// ? WHERE id = ? RETURNING name, id and the targets are 1, 0. The new values take the first
// positions and the condition follows.
TRowWriteStatements::TStatement& TRowWriteStatements::Update(const std::vector<bool>& changed, bool byRowId)
{
    const QByteArray key = Key('u', byRowId, changed);
    const auto found = FStatements.find(key);
    if (found != FStatements.end()) {
        return found.value();
    }
    QStringList assignments;
    QStringList returned;
    std::vector<int> targets;
    for (int slot = 0; slot < int(FLayout.DataFields.size()); ++slot) {
        if (changed[std::size_t(slot)]) {
            const QString column = Quoted(FLayout.DataFields.at(slot));
            assignments << column + QStringLiteral(" = ?");
            returned << column;
            targets.push_back(slot);
        }
    }
    // Targets must grow in step with the returned columns. A key column that was also changed
    // comes back twice, both times into the same slot.
    for (int i = 0; i < int(FLayout.KeySlots.size()); ++i) {
        returned << Quoted(FLayout.KeyColumns.at(i));
        targets.push_back(FLayout.KeySlots.at(i));
    }
    if (!FLayout.RowIdExpression.isEmpty()) {
        targets.push_back(FLayout.RowIdSlot);
    }
    // One arg call with all the parts replaces the markers in a single pass, so a "%1" within a
    // column name stays as it is.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
            .arg(
                Quoted(FLayout.Table), assignments.join(QStringLiteral(", ")), Condition(byRowId), Returning(returned));
    return Prepared(key, sql, std::move(targets));
}

TRowWriteStatements::TStatement& TRowWriteStatements::Insert(const std::vector<bool>& changed)
{
    const QByteArray key = Key(FReadsBackInserts ? 'i' : 'j', false, changed);
    const auto found = FStatements.find(key);
    if (found != FStatements.end()) {
        return found.value();
    }
    QStringList columns;
    QStringList marks;
    for (int slot = 0; slot < int(FLayout.DataFields.size()); ++slot) {
        if (changed[std::size_t(slot)]) {
            columns << Quoted(FLayout.DataFields.at(slot));
            marks << QStringLiteral("?");
        }
    }
    // The whole row comes back (defaults, numbers the database drew); which returned column goes where is
    // learnt from the first answer, since the table may hold columns the dataset does not select. Without the
    // read-back only the key comes back, which the database may have drawn and a later write finds the row by.
    QStringList returned;
    if (FReadsBackInserts) {
        returned << QStringLiteral("*");
    } else {
        for (const QString& column : FLayout.KeyColumns) {
            returned << Quoted(column);
        }
    }
    const QString returning = Returning(returned);
    // An insert with no column set has its own form, because an empty column list is not valid
    // SQL.
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(Quoted(FLayout.Table), returning)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                  .arg(Quoted(FLayout.Table),
                       columns.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")),
                       returning);
    return Prepared(key, sql, {});
}

TRowWriteStatements::TStatement& TRowWriteStatements::Delete(bool byRowId)
{
    const QByteArray key = Key('d', byRowId, {});
    const auto found = FStatements.find(key);
    if (found != FStatements.end()) {
        return found.value();
    }
    // Nothing is returned by a delete, so there are no targets to give.
    return Prepared(key, QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(FLayout.Table), Condition(byRowId)), {});
}

TRowWriteStatements::TStatement& TRowWriteStatements::Reread(bool byRowId)
{
    const QByteArray key = Key('s', byRowId, {});
    const auto found = FStatements.find(key);
    if (found != FStatements.end()) {
        return found.value();
    }
    // Which column goes where is learnt from the first answer, as for an insert.
    return Prepared(key,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(Returning({QStringLiteral("*")}), Quoted(FLayout.Table), Condition(byRowId)),
                    {});
}

// The query must stand on a returned row, and values must reach as far as RowIdSlot when there is
// a row identity.
void TRowWriteStatements::StoreReturned(TStatement& statement, std::span<QVariant> values) const
{
    if (statement.Slots.empty()) {
        const QSqlRecord record = statement.Query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            // Unknown columns are kept as -1 so that positions stay aligned with the record: id,
            // extra, note against the fields id and note gives 0, -1, 1, and extra is passed over
            // below. The list stays with the statement, so later rows skip the lookup.
            statement.Slots.push_back(!FLayout.RowIdExpression.isEmpty() && name == FLayout.RowIdName
                                          ? FLayout.RowIdSlot
                                          : FSlotOfColumn.value(TCaseInsensitiveName {name}, -1));
        }
    }
    for (int i = 0; i < int(statement.Slots.size()); ++i) {
        const int slot = statement.Slots[std::size_t(i)];
        if (slot >= 0) {
            values[std::size_t(slot)] = statement.Query.value(i);
        }
    }
}
