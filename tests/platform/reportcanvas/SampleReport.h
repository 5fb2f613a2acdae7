#pragma once

#include <QString>

#include "platform/reportcanvas/ReportDocument.h"

// A two-page report that uses what the reports draw: a portrait page with a tab table (open and full box
// edges, a column shaded 15 % of its own, alternate rows shaded 15 %), rotated text, a dotted line, a filled
// circle and a block-justified memo; then a landscape page. The geometry is kept for the pixel checks.
struct TSampleReport
{
    static constexpr double RowHeight = 0.25;
    static constexpr int Rows = 6;
    // Columns: 0.5-2.5 open at the bottom, 2.5-4.0 full box, 4.0-5.0 full box with its own 15 % shade.
    static constexpr double Column1 = 0.5;
    static constexpr double Column2 = 2.5;
    static constexpr double Column3 = 4.0;
    static constexpr double TableRight = 5.0;
    static constexpr double DottedY = 5.0;
    static constexpr double CircleX = 6.5;
    static constexpr double CircleY = 5.5;
    static constexpr double CircleRadius = 0.2;
    static constexpr double MemoStart = 0.5;
    static constexpr double MemoEnd = 4.5;

    double TableTop = 0;
    double MemoTop = 0;
    int MemoLines = 0;
    TReportDocument Document;

    static TSampleReport Build();
    static QString MemoText();
};
