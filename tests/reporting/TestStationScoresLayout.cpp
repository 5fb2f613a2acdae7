#include <gtest/gtest.h>

#include "reporting/StationScoresLayout.h"

// The station cells of the station scores report across column pages.
namespace
{
    struct TLayoutCase
    {
        const char* Name;
        double Available;
        int Cells;
        int Stations;
        int ColumnPages;
        int PerPage;
        double CellWidth;
        int PrintedPages;
        bool NoRoom;
    };

    class StationScoresLayout : public testing::TestWithParam<TLayoutCase>
    {
    };
} // namespace

TEST_P(StationScoresLayout, PagesSlotsAndCellWidth)
{
    const TLayoutCase& c = GetParam();
    const TStationScoresLayout layout = LayOutStationScores(c.Available, c.Cells, c.Stations);
    EXPECT_EQ(layout.ColumnPages, c.ColumnPages);
    EXPECT_EQ(layout.StationsPerPage, c.PerPage);
    EXPECT_DOUBLE_EQ(layout.CellWidth, c.CellWidth);
    EXPECT_EQ(layout.PrintedPages(c.Stations), c.PrintedPages);
    EXPECT_EQ(layout.NoRoom, c.NoRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    StationScoresLayout,
    testing::Values(
        // Thirty stations beside 6 inches: two pages of 16 slots, stations 1-16 and 17-30.
        TLayoutCase {"thirty_stations", 6, 1, 30, 2, 16, 6.0 / 16, 2, false},
        TLayoutCase {"one_station", 8, 1, 1, 1, 2, 4, 1, false},
        // Two stations of four cells in 2 inches: two pages of two slots, the second left without stations.
        TLayoutCase {"last_page_without_stations", 2, 4, 2, 2, 2, 0.25, 1, false},
        TLayoutCase {"no_width_left", -1.5, 4, 3, 3, 1, 0.3, 3, true},
        TLayoutCase {"no_width_and_no_station", 0, 1, 0, 1, 1, 0.3, 1, true}),
    [](const testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

TEST(StationScoresLayout, StationsOfEachColumnPage)
{
    const TStationScoresLayout layout = LayOutStationScores(6, 1, 30);
    EXPECT_EQ(layout.FirstStation(1), 1);
    EXPECT_EQ(layout.LastStation(1, 30), 16);
    EXPECT_EQ(layout.FirstStation(2), 17);
    EXPECT_EQ(layout.LastStation(2, 30), 30);
}
