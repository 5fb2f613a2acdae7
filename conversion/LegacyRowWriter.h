#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/paradox/ParadoxTable.h"

class ISqlDialect;

// Writes the rows of a legacy table into a table of the database. Each legacy column goes into the column of the
// same name (without regard to case); a column the target lacks becomes a "name=value" line of the target's
// extrafields text when it has one, else it is left behind. (A station's legacy bankname stays behind too: bank
// names the bank of a bank's own copy and must be empty in an examination's rows.)
// Columns the database numbers itself are left to it. Values are turned into what the target column holds (texts
// to bytes in the ANSI code page for binary columns, dates to date-times, Booleans to bits or "T"/"F").
class TLegacyRowWriter final
{
public:
    // The target table must exist; its columns come from the database's catalogue.
    TLegacyRowWriter(QSqlDatabase db, const QString& table, const QList<TParadoxField>& legacyFields);

    // The legacy columns that become extra fields, and those left behind.
    const QStringList& ExtraFieldColumns() const;
    const QStringList& MissingColumns() const;
    // The position of a legacy column among the values (without regard to case); -1 when there is none.
    int LegacyIndex(const QString& name) const;

    // Inserts one row of legacy values (in the order of the legacy fields); examNo, when not negative, is written
    // to the target's examno column whatever the legacy row holds. Raises ESqlError when the row is refused.
    void Insert(const QVariantList& values, int examNo = -1);

private:
    enum TTargetKind
    {
        tkText,
        tkBinary,
        tkDateTime,
        tkBit,
        tkOther
    };

    struct TTarget
    {
        int Legacy = -1; // the legacy value's position; -1 for the examno and extrafields slots
        TTargetKind Kind = tkOther;
    };

    QVariant Converted(const QVariant& value, TTargetKind kind) const;
    static QString ExtraFieldsText(const QString& start, const QStringList& names, const QList<QVariant>& values);

    QSqlDatabase FDb;
    const ISqlDialect& FDialect;
    QList<TParadoxField> FLegacyFields;
    QList<TTarget> FTargets;
    int FExamNoSlot = -1;
    int FExtraFieldsSlot = -1;
    QList<int> FExtraFieldLegacy;
    QStringList FExtraFieldColumns;
    QStringList FMissingColumns;
    QSqlQuery FInsert;
};
