/*
 * Checks the integer mapping between sheet and printed coordinates that an alignment set performs,
 * in 1/100 inch. Scaling adds the offset, multiplies by the scale in thousandths and rounds;
 * unscaling reverses this. The table runs each rectangle both ways, and separate tests fix the
 * rounding of halves and the treatment of a zero scale.
 */
#include <gtest/gtest.h>

#include "sheets/OvpTrayAlignSet.h"

namespace
{
    TSheetRect SheetEdges(int left, int top, int right, int bottom)
    {
        return {left, top, right, bottom};
    }

    TOvpTrayAlignSet Set(int left, int top, int across, int down)
    {
        TOvpTrayAlignSet set(QStringLiteral("P"));
        set.Left = left;
        set.Top = top;
        set.Across = across;
        set.Down = down;
        return set;
    }

    // One row of the table: Printed must be the image of Sheet under Set, and Sheet must come back
    // from Printed.
    struct TScaleCase
    {
        const char* Name;
        TOvpTrayAlignSet Set;
        TSheetRect Sheet;
        TSheetRect Printed;
    };

    class OvpTransform : public ::testing::TestWithParam<TScaleCase>
    {
    };
} // namespace

TEST_P(OvpTransform, MapsEveryEdgeAndBack)
{
    const TScaleCase& c = GetParam();
    // In the first case the left edge is (100 + 5) x 1010 / 1000 = 106.05, so 106, and the top is
    // (200 - 3) x 990 / 1000 = 195.03, so 195. Backwards, 106 x 1000 / 1010 is about 105, less 5
    // gives 100.
    EXPECT_EQ(c.Set.ScaleRect(c.Sheet), c.Printed);
    EXPECT_EQ(c.Set.UnscaleRect(c.Printed), c.Sheet);
}

// An all-zero rectangle is a special case: mapped like the others, its left edge would become 5.
// Zero width alone does not count as empty. The case names become test name suffixes, so they must
// be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Sheets,
                         OvpTransform,
                         ::testing::Values(TScaleCase {"shifted_and_scaled",
                                                       Set(5, -3, 1010, 990),
                                                       SheetEdges(100, 200, 116, 210),
                                                       SheetEdges(106, 195, 122, 205)},
                                           TScaleCase {"default_set_keeps_the_rectangle",
                                                       Set(0, 0, 1000, 1000),
                                                       SheetEdges(12, 34, 56, 78),
                                                       SheetEdges(12, 34, 56, 78)},
                                           TScaleCase {"all_zero_rectangle_stays",
                                                       Set(5, -3, 1010, 990),
                                                       SheetEdges(0, 0, 0, 0),
                                                       SheetEdges(0, 0, 0, 0)},
                                           TScaleCase {"zero_width_is_mapped",
                                                       Set(5, -3, 1010, 990),
                                                       SheetEdges(100, 200, 100, 210),
                                                       SheetEdges(106, 195, 106, 205)}),
                         [](const ::testing::TestParamInfo<TScaleCase>& info) { return std::string(info.param.Name); });

TEST(OvpTransformRounding, HalvesGoToTheEvenNeighbour)
{
    // 501 x 500 / 1000 = 250.5 prints at 250 (qRound would give 251); 503 x 500 / 1000 = 251.5 at 252.
    const TOvpTrayAlignSet set = Set(0, 0, 500, 500);
    EXPECT_EQ(set.ScaleRect(SheetEdges(501, 503, 501, 503)), SheetEdges(250, 252, 250, 252));
    // The inverse rounds the same way: 25 x 1000 / 2000 = 12.5 goes to 12.
    EXPECT_EQ(Set(0, 0, 2000, 2000).UnscalePoint(QPoint(25, 27)), QPoint(12, 14));
}

TEST(OvpTransformRounding, ZeroScaleIsNeverDividedBy)
{
    const TOvpTrayAlignSet set = Set(5, -3, 0, 0);
    // With a zero scale only the offset is undone: 50 - 5 = 45 and 60 + 3 = 63.
    EXPECT_EQ(set.UnscalePoint(QPoint(50, 60)), QPoint(45, 63));
    EXPECT_EQ(set.UnscaleRect(SheetEdges(50, 60, 70, 80)), SheetEdges(45, 63, 65, 83));
    // The axes are handled separately: across is unscaled as usual to 100, while down, with scale
    // 0, only loses its offset.
    EXPECT_EQ(Set(5, -3, 1010, 0).UnscalePoint(QPoint(106, 60)), QPoint(100, 63));
}
