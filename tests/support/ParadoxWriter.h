#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/paradox/ParadoxTable.h"

namespace TestSupport
{
    struct TParadoxColumn
    {
        QString Name;
        TParadoxFieldType Type = TParadoxFieldType::pftAlpha;
        // Bytes in the record: the text length of an alpha field, the part of a memo kept in the row plus 10.
        int Size = 0;
    };

    // Writes a Paradox table as a legacy program left it, with its ".mb" memo file when a column needs one: texts
    // in Windows-1252, an invalid QVariant as an empty field. BCD and blob columns are refused (pxlib cannot write
    // them). The rows numbered in deleteRows (from 0, in the order
    // given) are deleted again after all rows were written.
    void WriteParadoxTable(const QString& fileName,
                           const QList<TParadoxColumn>& columns,
                           const QList<QVariantList>& rows,
                           const QList<int>& deleteRows = {});
} // namespace TestSupport
