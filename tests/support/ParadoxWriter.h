#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/paradox/ParadoxWriter.h"

namespace TestSupport
{
    using ::TParadoxColumn;

    // Writes a Paradox table as a legacy program left it, texts in Windows-1252 (the platform's writer with the
    // program's code page).
    void WriteParadoxTable(const QString& fileName,
                           const QList<TParadoxColumn>& columns,
                           const QList<QVariantList>& rows,
                           const QList<int>& deleteRows = {});
} // namespace TestSupport
