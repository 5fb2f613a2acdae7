#pragma once

#include <QList>

#include "platform/rtf/RtfTableGrid.h"

class QByteArray;

// The size of a table counted ahead in the RTF before the table is made: a QTextTable rebuilds its whole grid after
// every change of its shape, so a table grown a row at a time costs time in the square of its rows.
struct TRtfTableSize final
{
    int Rows = 1;
    int Columns = 0;    // the most cells that the definition of a row ahead gives; 0 when no row ahead defines any
    TRtfTableGrid Grid; // the cells' right edges of the rows ahead

    // The table whose first row is open at `from`: its rows up to the first text of a paragraph outside a table
    // (or the end of the document). `groupsInTable` holds the groups open at `from`, outermost first: whether the
    // paragraph of each lies in a table.
    static TRtfTableSize Ahead(const QByteArray& data, qsizetype from, QList<bool> groupsInTable);
};
