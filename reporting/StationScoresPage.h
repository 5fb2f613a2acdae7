#pragma once

#include <QString>

#include "platform/reportcanvas/ReportTypes.h"

// What the pages of the station scores report share: the font, the margins of measured columns and cells, the shade
// of marked stations and alternate rows, and the boxes of the heading rows.
namespace StationScoresPage
{
    inline const QString Font = DefaultReportFont;
    inline constexpr double MeasureMargin = 0.05;
    inline constexpr double CellMargin = 0.01;
    inline constexpr int Shade = 15;
    inline constexpr TBoxLines OpenBottom = bxLeft | bxRight | bxTop;
    inline constexpr TBoxLines OpenTop = bxLeft | bxRight | bxBottom;
} // namespace StationScoresPage
