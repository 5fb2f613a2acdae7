/*
 * Forwards to the global WriteParadoxTable, where the leading :: keeps the call from finding this
 * function again, with StringToAnsi as the encoder of texts.
 */
#include "tests/support/ParadoxWriter.h"

#include "foundation/AnsiCodec.h"

namespace TestSupport
{
    void WriteParadoxTable(const QString& fileName,
                           const QList<TParadoxColumn>& columns,
                           const QList<QVariantList>& rows,
                           const QList<int>& deleteRows)
    {
        ::WriteParadoxTable(
            fileName, columns, rows, [](QStringView text) { return StringToAnsi(text); }, deleteRows);
    }
} // namespace TestSupport
