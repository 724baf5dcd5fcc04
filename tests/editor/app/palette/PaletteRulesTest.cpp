/*
 * Checks the palette windows' arithmetic with plain numbers and without opening a window: row
 * counts and client heights, the cell under a point, the top row after a resize, the popup items
 * on offer and the placement slots. The expected values rest on rows of eight cells, each 32
 * pixels square. The tests share no state.
 */
#include "editor/app/palette/PaletteRules.h"

#include <gtest/gtest.h>

#include "project/EditConfig.h"
#include "resources/EditorResource.h"

namespace {

TEST(PaletteRules, RowsAndHeightsOfAList)
{
    // Rows are n / 8 rounded up, at least 1; the default height is one row less, at least one: 300
    // entries make 38 rows and 37 * 32 = 1184.
    const struct
    {
        int n, nRows, nDefaultH;
    } rows[] = {{0, 1, 32}, {1, 1, 32}, {8, 1, 32}, {9, 2, 32}, {17, 3, 64}, {300, 38, 1184}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(r.nRows, PaletteRows(r.n));
        EXPECT_EQ(r.nDefaultH, PaletteDefaultClientHeight(r.n));
    }
    // All rows, at most 30, and within the work area with the two bars.
    EXPECT_EQ(32, PaletteMaxClientHeight(1, 26, 20, 768));
    EXPECT_EQ(96, PaletteMaxClientHeight(17, 26, 20, 768));
    // 30 rows would take 960, but 768 - 26 - 20 leaves 722.
    EXPECT_EQ(722, PaletteMaxClientHeight(300, 26, 20, 768));
    EXPECT_EQ(960, PaletteMaxClientHeight(300, 26, 20, 2000));
    EXPECT_EQ(0, PaletteMaxClientHeight(300, 26, 20, 30));
}

TEST(PaletteRules, HitCellAndTopRowAfterASize)
{
    const struct
    {
        // (100, 70) with top row 2 is column 3 of row 2 + 2, cell 35.
        int x, y, nTop, nCell;
    } hits[] = {
        {0, 0, 0, 0}, {31, 31, 0, 0}, {32, 0, 0, 1}, {255, 0, 0, 7}, {0, 32, 0, 8}, {100, 70, 2, 3 + 4 * 8},
        {-1, 0, 0, -1}, {0, -5, 0, -1}, {256, 0, 0, -1},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(testing::Message() << h.x << "," << h.y << " top " << h.nTop);
        EXPECT_EQ(h.nCell, PaletteHitCell(h.x, h.y, h.nTop));
    }
    // Largest height 320 (10 rows).
    EXPECT_EQ(3, PaletteTopAfterSize(3, 96, 320));
    // 96 pixels show 3 of the 10 rows, so the top row can be 7 at most.
    EXPECT_EQ(7, PaletteTopAfterSize(8, 96, 320));
    EXPECT_EQ(0, PaletteTopAfterSize(2, 320, 320));
    EXPECT_EQ(0, PaletteTopAfterSize(1, 400, 320));
}

TEST(PaletteRules, PopupItemsOnEntryZeroAndOthers)
{
    const UINT kAll[] = {IDM_PLT_EDIT,        IDM_PLT_CUT,        IDM_PLT_COPY,
                         IDM_PLT_PASTE,       IDM_PLT_INSERT_COPY, IDM_PLT_INSERT_NEW,
                         IDM_PLT_DELETE,      IDM_PLT_APPEND_COPY, IDM_PLT_APPEND_NEW};
    for (UINT nId : kAll) {
        SCOPED_TRACE(nId);
        const bool bEnd = nId == IDM_PLT_APPEND_COPY || nId == IDM_PLT_APPEND_NEW;
        EXPECT_EQ(bEnd, PalettePopupEnabled(nId, 0, true, false));
        EXPECT_TRUE(PalettePopupEnabled(nId, 3, true, false));
    }
    EXPECT_FALSE(PalettePopupEnabled(IDM_PLT_APPEND_COPY, 0, false, false));
    EXPECT_FALSE(PalettePopupEnabled(IDM_PLT_APPEND_COPY, 3, false, false));
    // The fourth argument turns off paste here but leaves inserting a copy on.
    EXPECT_FALSE(PalettePopupEnabled(IDM_PLT_PASTE, 3, true, true));
    EXPECT_TRUE(PalettePopupEnabled(IDM_PLT_INSERT_COPY, 3, true, true));
    EXPECT_FALSE(PalettePopupEnabled(IDM_PLT_INSERT_COPY, 3, false, false));
    EXPECT_TRUE(PalettePopupEnabled(IDM_PLT_DELETE, 3, false, false));
}

TEST(PaletteRules, PlacementsMatchTheMainWindowsToolSlots)
{
    EXPECT_EQ(cEditConfig::kWndPalette1, PalettePlacement(0, 0));
    EXPECT_EQ(cEditConfig::kWndPalette2, PalettePlacement(1, 0));
    // Kind 2 takes slots 5 and 6, palette 0 before palette 1.
    EXPECT_EQ(cEditConfig::kWndPalette5, PalettePlacement(0, 2));
    EXPECT_EQ(cEditConfig::kWndPalette6, PalettePlacement(1, 2));
    EXPECT_EQ(-1, PalettePlacement(1, 3));
}

} // namespace
