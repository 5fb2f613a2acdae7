#pragma once

#include <span>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/CaseInsensitiveName.h"

class ISqlDialect;

// The statements a dataset writes its rows of one table with, and reads one of them again with. Each is built once per
// kind, set of changed columns and way of finding the row, kept prepared while the dataset is open, and knows where
// each column it returns goes in a row: a post neither builds statement text nor matches column names.
class TRowWriteStatements final
{
public:
    // What the statements need to know of the dataset's rows: which slot holds which column.
    struct TLayout
    {
        QString Table;
        QStringList DataFields;  // the column of each data slot of a row, from slot 0
        QStringList KeyColumns;  // the row key's columns; empty when the key does not name the rows
        QList<int> KeySlots;     // where they sit in a row
        QString RowIdExpression; // the database's hidden row identity, or empty when rows do not carry it
        QString RowIdName;       // the name it is selected under
        int RowIdSlot = -1;      // where it sits in a row
    };

    struct TStatement
    {
        QSqlQuery Query;
        std::vector<int> Slots;      // the row slot of each returned column (-1: not kept); empty until first returned
        std::vector<QVariant> Bound; // the value bound at each position, which the query keeps from run to run

        // Binds the value at a position (from 0) unless the same value of the same type is bound there already:
        // rows written one after another repeat most of their values, and each bind costs the SQL layer a look-up
        // of the placeholder's name.
        void Bind(int position, const QVariant& value);
    };

    void Reset(const QSqlDatabase& db, const ISqlDialect& dialect, const TLayout& layout);
    // Forgets the statements and the table; whether inserts read back stays.
    void Clear();

    // Whether an insert returns the whole stored row (on by default) or only what finds the row again: the key and
    // the hidden identity.
    void SetReadsBackInserts(bool readsBack);

    // UPDATE of the changed data slots (bound first, in slot order), the row found by its key or by its hidden
    // identity (bound after); returns the changed columns, the key and the hidden identity.
    TStatement& Update(const std::vector<bool>& changed, bool byRowId);
    // INSERT of the changed data slots (DEFAULT VALUES when none); returns the whole stored row, or the key and the
    // hidden identity when inserts do not read back.
    TStatement& Insert(const std::vector<bool>& changed);
    // DELETE of the row found by its key or by its hidden identity.
    TStatement& Delete(bool byRowId);
    // SELECT of the whole stored row (and its hidden identity) found by its key or by its hidden identity, read into
    // a row by StoreReturned.
    TStatement& Reread(bool byRowId);

    // Copies the returned row of an executed statement into the row's values.
    void StoreReturned(TStatement& statement, std::span<QVariant> values) const;

private:
    TStatement& Prepared(const QByteArray& key, const QString& sql, std::vector<int> targets);
    QString Quoted(const QString& name) const;
    QString Condition(bool byRowId) const;
    QString Returning(const QStringList& columns) const;
    static QByteArray Key(char kind, bool byRowId, const std::vector<bool>& changed);

    QSqlDatabase FDatabase;
    const ISqlDialect* FDialect = nullptr;
    TLayout FLayout;
    QHash<TCaseInsensitiveName, int> FSlotOfColumn;
    QHash<QByteArray, TStatement> FStatements;
    bool FReadsBackInserts = true;
};
