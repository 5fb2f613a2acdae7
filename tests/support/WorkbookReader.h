#pragma once

#include <QStringList>

namespace TestSupport
{
    // A workbook as an independent reader (python3-openpyxl) sees it: the sheet names joined by "|", then a line per
    // row of the active sheet, its cells as "type:value" joined by "|" ("s:" a text, "n:None" an empty cell). Empty
    // when the reader fails; its error is logged.
    QStringList ReadWorkbook(const QString& path);
} // namespace TestSupport
