#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/RowWriteStatements.h"

class ISqlDialect;
class TDatasetRows;
#include <QSqlDatabase>

// The expression that identifies a row of a table without a primary key: SQLite's rowid, PostgreSQL's ctid.
// A ctid moves when the row is updated, so whoever writes by it takes the new one back (RETURNING) at once.
QString RowIdentityExpression(const ISqlDialect& dialect);

// What finds a dataset's row again in the table it writes to: the table's primary key, else a unique index. Where
// neither names every row (no key, or a key column that may hold NULL, which no comparison finds) the database's
// hidden row identity stands in, selected as the last value of each row, when the statement selects the table's
// rows straight.
class TRowIdentity final
{
public:
    // Learns the table's key from the catalogue, which is asked once per table until ForgetCatalogue.
    void Discover(QSqlDatabase db, const ISqlDialect& dialect, const QString& table, bool selectsWholeTable);
    // No table to write to: no identity.
    void Clear();
    // After a close the connection may point at another database.
    void ForgetCatalogue();

    // Where the key's values sit in a row: fieldIndex gives the field of a column (-1 when there is none). The key
    // names the rows only when the statement selects all its columns among its first dataCount fields; the hidden
    // identity sits at rowIdSlot.
    void Place(const std::function<int(const QString&)>& fieldIndex, int dataCount, int rowIdSlot);
    // The rows are gone: nothing sits anywhere.
    void Unplace();

    // Whether rows carry the hidden identity.
    bool HasRowId() const;
    // Whether a row can be found in the table: by a key whose values it holds, or by the hidden identity.
    bool NamesRows() const;
    // ", <hidden identity> AS <its name>" to append to the select list, or "" when the key names every row.
    QString SelectList() const;
    // The name the hidden identity is selected under.
    static QString HiddenName();
    // The key's columns (else the hidden identity) for ORDER BY, the natural order of a table; "" when none.
    QString Order(const ISqlDialect& dialect) const;

    // The values that identify a row of the rows (from 0): its key's, else its hidden identity, else none.
    QVariantList Of(const TDatasetRows& rows, int row) const;
    // Whether the row is found in its table by its hidden identity: it has no key, or a key value is NULL.
    bool FindsByRowId(const TDatasetRows& rows, int row) const;
    // Binds the values that find the row (its key or its hidden identity) from position first on.
    void BindCondition(TRowWriteStatements::TStatement& statement,
                       int first,
                       const TDatasetRows& rows,
                       int row,
                       bool byRowId) const;
    // The key and hidden identity of the write statements' layout.
    void Describe(TRowWriteStatements::TLayout& layout) const;

private:
    struct TRowKey
    {
        QStringList Columns;
        bool MayBeNull = false; // a column of the key may hold NULL
    };

    static TRowKey FindRowKey(QSqlDatabase db, const ISqlDialect& dialect, const QString& table);

    QStringList FColumns;
    QString FRowIdExpression;
    QList<int> FSlots; // where the key's values sit in a row; empty when the key does not name the rows
    int FRowIdSlot = -1;
    QHash<QString, TRowKey> FKeyCache; // by lower-case table name
};
