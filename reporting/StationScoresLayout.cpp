/*
 * Splits the station cells over column pages by arithmetic on widths and counts alone; the page
 * queries then rely on the StationsPerPage and ColumnPages fixed by that split.
 */
#include "reporting/StationScoresLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double LeastCellWidth = 0.3;
} // namespace

TStationScoresLayout LayOutStationScores(double available, int cellsPerStation, int stationCount)
{
    TStationScoresLayout layout;
    if (!(available > 0)) {
        layout.NoRoom = true;
        layout.ColumnPages = std::max(1, stationCount);
        layout.StationsPerPage = 1;
        layout.CellWidth = LeastCellWidth;
        return layout;
    }
    // With 7 inches, one cell per station and 30 stations, 9 / 7 truncates to 1, giving 2 pages of
    // 30 / 2 + 1 = 16 slots and cells of 0.4375 inch; page 2 then holds stations 17 to 30.
    layout.ColumnPages = static_cast<int>(std::trunc(LeastCellWidth * cellsPerStation * stationCount / available)) + 1;
    layout.StationsPerPage = stationCount / layout.ColumnPages + 1;
    layout.CellWidth = available / (layout.StationsPerPage * cellsPerStation);
    return layout;
}

int TStationScoresLayout::PrintedPages(int stationCount) const
{
    if (StationsPerPage <= 0) {
        return 1;
    }
    const int withStations = (stationCount + StationsPerPage - 1) / StationsPerPage;
    return std::clamp(withStations, 1, ColumnPages);
}

int TStationScoresLayout::FirstStation(int page) const
{
    return (page - 1) * StationsPerPage + 1;
}

int TStationScoresLayout::LastStation(int page, int stationCount) const
{
    return std::min(page * StationsPerPage, stationCount);
}
