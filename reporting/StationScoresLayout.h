#pragma once

// How the station cells of the station scores report share the width left beside the candidate columns and the
// totals: over as many column pages as 0.3 inch per cell needs, one station slot more than an even split per page.
struct TStationScoresLayout
{
    int ColumnPages = 1;
    int StationsPerPage = 0;
    // The width of one cell, inches.
    double CellWidth = 0;
    // No width was left: each column page holds one station of cells at the least width.
    bool NoRoom = false;

    // The column pages that hold stations (the last of the split may hold none), at least one.
    int PrintedPages(int stationCount) const;
    // The stations (counted from 1) of column page j (from 1): first and last, last < first when none.
    int FirstStation(int page) const;
    int LastStation(int page, int stationCount) const;
};

// The layout for the available width (inches), the cells per station and the stations shown.
TStationScoresLayout LayOutStationScores(double available, int cellsPerStation, int stationCount);
