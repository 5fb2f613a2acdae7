#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include "platform/paradox/ParadoxTable.h"

struct TParadoxColumn
{
    QString Name;
    TParadoxFieldType Type = TParadoxFieldType::pftAlpha;
    // Bytes in the record: the text length of an alpha field, the part of a memo kept in the row plus 10.
    int Size = 0;
};

// Writes a Paradox table as the legacy program left it, with its ".mb" memo file when a column needs one: texts
// encoded by the encoder given (the code page the table is meant for), an invalid QVariant as an empty field. BCD
// and blob columns are refused (pxlib cannot write them). The rows numbered in deleteRows (from 0, in the order
// given) are deleted again after all rows were written. Raises EParadoxError naming the file when it cannot be
// written.
using TParadoxTextEncoder = std::function<QByteArray(QStringView text)>;
void WriteParadoxTable(const QString& fileName,
                       const QList<TParadoxColumn>& columns,
                       const QList<QVariantList>& rows,
                       const TParadoxTextEncoder& encoder,
                       const QList<int>& deleteRows = {});
