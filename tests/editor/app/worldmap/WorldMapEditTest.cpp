// The world map editor's state (history, modes, reset) and its window-free rules (cursor, paint,
// pick, source cells).
#include "editor/app/worldmap/WorldMapEdit.h"

#include <gtest/gtest.h>

#include "common/SysInfo.h"
#include "editor/app/worldmap/WorldMapRules.h"
#include "project/Globals.h"

namespace {
std::uint64_t g_Avail = 0;
std::uint64_t FakeAvail()
{
    return g_Avail;
}

class WorldMapEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Avail = 1ull << 40;
        SetAvailPhysMemSource(&FakeAvail);
        g_WorldMap = cWorldMap();
        g_WorldMap.SetSize(10, 8);
        g_WorldMap.m_vChipTypes.resize(8);
        g_WorldMapEdit.Reset();
    }
    void TearDown() override
    {
        SetAvailPhysMemSource(nullptr);
        g_WorldMapEdit.ClearHistory();
        g_WorldMap = cWorldMap();
    }
    // One edit as the window makes it: chip n at (0, 0) and an event at (n, 1).
    static void Edit(int n)
    {
        g_WorldMapEdit.BeginEdit();
        g_WorldMap.ChipAt(0, 0) = n;
        cWorldEvent event;
        g_WorldMap.PlaceEvent(event, n, 1);
        EXPECT_TRUE(g_WorldMapEdit.EndEdit());
    }
    static int Chip00() { return g_WorldMap.ChipAt(0, 0); }
};

TEST_F(WorldMapEditTest, HistoryKeepsThreeStepsAndANewEditDropsRedo)
{
    for (int n = 1; n <= 4; ++n)
        Edit(n);
    ASSERT_EQ(g_WorldMap.m_vEvents.Size(), 4);
    // The states before the last three edits.
    for (int nExpected : {3, 2, 1}) {
        g_WorldMapEdit.UndoMap();
        EXPECT_EQ(Chip00(), nExpected);
        EXPECT_EQ(g_WorldMap.m_vEvents.Size(), nExpected);
    }
    EXPECT_FALSE(g_WorldMapEdit.CanUndo());
    g_WorldMapEdit.UndoMap();
    EXPECT_EQ(Chip00(), 1);

    // Undo then redo gives back exactly the state before the undo.
    g_WorldMapEdit.RedoMap();
    EXPECT_EQ(Chip00(), 2);
    const cWorldMapEditState::Grid grid = g_WorldMap.m_vGrid;
    g_WorldMapEdit.UndoMap();
    g_WorldMapEdit.RedoMap();
    EXPECT_EQ(g_WorldMap.m_vGrid, grid);
    EXPECT_EQ(g_WorldMap.m_vEvents.Size(), 2);
    EXPECT_EQ(g_WorldMap.m_vEvents.At(1).m_nX, 2);

    // A new edit after an undo leaves nothing to redo.
    g_WorldMapEdit.UndoMap();
    Edit(7);
    EXPECT_FALSE(g_WorldMapEdit.CanRedo());
    g_WorldMapEdit.RedoMap();
    EXPECT_EQ(Chip00(), 7);
}

TEST_F(WorldMapEditTest, SnapshotNeedsMoreMemoryThanItsEstimate)
{
    g_WorldMap.SetSize(200, 150);
    ASSERT_EQ(g_WorldMap.m_nPitch, 256);
    for (int i = 0; i < 10; ++i) {
        cWorldEvent event;
        event.m_vPages.resize(2);
        g_WorldMap.PlaceEvent(event, i, 0);
    }
    const std::uint32_t nBytes = 4u * 256u * 150u + 10u * (76u + 32u);
    const cWorldMapEditState::Grid grid = g_WorldMap.m_vGrid;
    const cWorldMapEditState::Events placed = g_WorldMap.m_vEvents;
    EXPECT_EQ(cWorldMapEditState::HistoryBytes(grid, placed), nBytes);

    cWorldMapEditState& s = g_WorldMapEdit;
    Edit(1);
    Edit(2);
    s.UndoMap();
    ASSERT_TRUE(s.CanUndo() && s.CanRedo());
    std::deque<cWorldMapEditState::Grid> grids;
    std::deque<cWorldMapEditState::Events> events;
    // Exactly the estimate available: the whole history goes, both pairs.
    g_Avail = nBytes;
    EXPECT_FALSE(s.Snapshot(grids, events, grid, placed));
    EXPECT_TRUE(grids.empty());
    EXPECT_FALSE(s.CanUndo() || s.CanRedo());
    g_Avail = nBytes + 1;
    EXPECT_TRUE(s.Snapshot(grids, events, grid, placed));
    EXPECT_EQ(grids.size(), 1u);
    EXPECT_EQ(events.size(), 1u);

    // The edit that found too little memory still takes place, without history.
    g_Avail = 0;
    Edit(3);
    EXPECT_EQ(Chip00(), 3);
    EXPECT_FALSE(s.CanUndo());
    // An undo whose own snapshot fails leaves the map and an empty history.
    g_Avail = 1ull << 40;
    Edit(4);
    g_Avail = 0;
    s.UndoMap();
    EXPECT_EQ(Chip00(), 4);
    EXPECT_FALSE(s.CanUndo() || s.CanRedo());
}

TEST_F(WorldMapEditTest, EachModeKeepsItsSelection)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    s.SetPaletteMode(2);
    EXPECT_EQ(s.m_nPaletteMode, kWorldModeChip);

    // Chip 7 chosen in the palette, a template chosen in event mode, back: chip 7 at 1 x 1.
    s.m_nPaletteIndex = 7;
    s.TogglePaletteMode();
    EXPECT_EQ(s.m_nPaletteMode, kWorldModeEvent);
    EXPECT_EQ(s.m_nPaletteIndex, 0); // the new map's "デフォルト" template
    s.m_nPaletteIndex = 0;
    s.TogglePaletteMode();
    EXPECT_EQ(s.m_nPaletteIndex, 7);
    EXPECT_EQ(s.m_nSelW, 1);
    EXPECT_EQ(s.m_nSelH, 1);

    // A 3 x 2 pick comes back with no chip framed, and the pen block still holds the picked chips.
    g_WorldMap.ChipAt(4, 3) = 5;
    s.m_nAnchorX = 4;
    s.m_nAnchorY = 3;
    s.m_nPaletteIndex = -1;
    PickChipPen(g_WorldMap, s, 6, 4);
    s.SetPaletteMode(kWorldModeEvent);
    s.SetPaletteMode(kWorldModeChip);
    EXPECT_EQ(s.m_nSelW, 3);
    EXPECT_EQ(s.m_nSelH, 2);
    EXPECT_EQ(s.m_nPaletteIndex, -1);
    EXPECT_EQ(s.Pen(0, 0), 5);
}

TEST_F(WorldMapEditTest, ResetChoosesTemplateZeroOnlyWhenThereIsOne)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    g_WorldMap.m_vTemplateEvents.At(0).m_strName = "門";
    s.m_PenEvent.m_strName = "old";
    s.Reset();
    s.SetPaletteMode(kWorldModeEvent);
    EXPECT_EQ(s.m_nPaletteIndex, 0);
    EXPECT_EQ(s.m_nSelW, 1);
    EXPECT_EQ(s.m_PenEvent.m_strName, "門");

    g_WorldMap.m_vTemplateEvents.clear();
    s.m_PenEvent.m_strName = "kept";
    s.m_bClipValid = 1;
    s.Reset();
    EXPECT_EQ(s.m_nPaletteMode, kWorldModeChip);
    EXPECT_EQ(s.m_bClipValid, 0);
    s.SetPaletteMode(kWorldModeEvent);
    EXPECT_EQ(s.m_nPaletteIndex, -1);
    EXPECT_EQ(s.m_nSelW, 0);
    EXPECT_EQ(s.m_nSelH, 0);
    EXPECT_EQ(s.m_PenEvent.m_strName, "kept");
}

TEST_F(WorldMapEditTest, PaintAndPickStayInsideMapAndPen)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    // A 3 x 2 pen on the last column paints only its first column; an entry that is not a chip
    // type leaves its cell.
    s.m_nSelW = 3;
    s.m_nSelH = 2;
    const int pen[2][3] = {{1, 2, 3}, {8, 5, 6}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            s.Pen(i, j) = pen[i][j];
    g_WorldMap.ChipAt(9, 3) = 4;
    EXPECT_EQ(PaintChipPen(g_WorldMap, s, 9, 2), 1);
    EXPECT_EQ(g_WorldMap.ChipAt(9, 2), 1);
    EXPECT_EQ(g_WorldMap.ChipAt(9, 3), 4);
    EXPECT_EQ(g_WorldMap.ChipAt(8, 2), 0);

    // A drag from (5, 5) to (2, 7): 4 x 3 from (2, 5); the row outside the map keeps its values.
    for (int x = 2; x < 6; ++x)
        for (int y = 5; y < 8; ++y)
            g_WorldMap.ChipAt(x, y) = x + y % 2;
    s.m_nAnchorX = 5;
    s.m_nAnchorY = 5;
    const WorldRect r = WorldPickRect(5, 5, 2, 7);
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.w, 4);
    EXPECT_EQ(r.h, 3);
    PickChipPen(g_WorldMap, s, 2, 7);
    EXPECT_EQ(s.m_nSelW, 4);
    EXPECT_EQ(s.m_nSelH, 3);
    EXPECT_EQ(s.Pen(0, 0), 3);
    EXPECT_EQ(s.Pen(2, 3), 6);
    // Row 8 lies outside the 8-row map: its block entries keep their values.
    s.Pen(2, 0) = 99;
    s.m_nAnchorX = 8;
    s.m_nAnchorY = 6;
    PickChipPen(g_WorldMap, s, 9, 8);
    EXPECT_EQ(s.m_nSelH, 3);
    EXPECT_EQ(s.Pen(1, 1), g_WorldMap.ChipAt(9, 7));
    EXPECT_EQ(s.Pen(2, 0), 99);

    // A map from a file may be larger than the pen: the pick keeps its top-left part.
    g_WorldMap.SetSize(260, 160);
    g_WorldMap.ChipAt(0, 0) = 2;
    s.m_nAnchorX = 0;
    s.m_nAnchorY = 0;
    PickChipPen(g_WorldMap, s, 259, 159);
    EXPECT_EQ(s.m_nSelW, kWorldPenColumns);
    EXPECT_EQ(s.m_nSelH, kWorldPenRows);
    EXPECT_EQ(s.Pen(0, 0), 2);
    EXPECT_EQ(PaintChipPen(g_WorldMap, s, 0, 0), kWorldPenColumns * kWorldPenRows);
}

TEST(WorldMapRules, CursorAndSourceCells)
{
    const struct
    {
        int x, y;
        WorldCursor expected;
    } cursors[] = {
        {40, 70, {1 + 3, 2 + 5, 32, 64}},
        {-5, 500, {3, 5 + 14, 0, 448}}, // held at the view's edge cells
        {639, 0, {3 + 19, 5, 608, 0}},
    };
    for (const auto& c : cursors) {
        const WorldCursor got = WorldCursorAt(c.x, c.y, 640, 480, 3, 5);
        EXPECT_EQ(got.nMapX, c.expected.nMapX) << c.x;
        EXPECT_EQ(got.nMapY, c.expected.nMapY) << c.y;
        EXPECT_EQ(got.nViewX, c.expected.nViewX);
        EXPECT_EQ(got.nViewY, c.expected.nViewY);
    }

    cWorldMap map;
    map.SetSize(4, 4);
    map.m_vChipTypes.resize(2);
    map.m_vChipTypes.At(1).m_nGraphic = 7;
    map.ChipAt(1, 0) = 1;
    map.ChipAt(2, 0) = 5;    // not a chip type
    int sx = -1, sy = -1;
    EXPECT_TRUE(ChipSourceCell(map, 1, 0, 160, 64, sx, sy));
    EXPECT_EQ(sx, 64);
    EXPECT_EQ(sy, 32);
    EXPECT_FALSE(ChipSourceCell(map, 1, 0, 160, 32, sx, sy)); // row 1 is not in the picture
    EXPECT_FALSE(ChipSourceCell(map, 2, 0, 160, 64, sx, sy));
    EXPECT_FALSE(ChipSourceCell(map, 4, 0, 160, 64, sx, sy));
    map.m_vChipTypes.At(1).m_nGraphic = 0x7FFFFFFF;
    EXPECT_FALSE(ChipSourceCell(map, 1, 0, 160, 64, sx, sy));

    cWorldEventPage page;
    page.m_nGraphic = 2;
    page.m_nWorldNo = 0;
    EXPECT_TRUE(EventSourceCell(page, 64, 96, sx, sy));
    EXPECT_EQ(sx, 32);
    EXPECT_EQ(sy, 64);
    page.m_nWorldNo = 3;
    EXPECT_TRUE(EventSourceCell(page, 64, 96, sx, sy));
    EXPECT_EQ(sx, 0);
    page.m_nGraphic = 3;
    EXPECT_FALSE(EventSourceCell(page, 64, 96, sx, sy));
    page.m_nGraphic = -1;
    EXPECT_FALSE(EventSourceCell(page, 64, 96, sx, sy));

    EXPECT_EQ(WorldNumberX(100, 7), 104);
    EXPECT_EQ(WorldNumberX(100, 42), 100);
    EXPECT_EQ(WorldNumberX(100, 999), 92);
}

} // namespace

TEST(WorldMapRules, ChipPaletteRowsHeightAndHit)
{
    // Rows of five; no chip types still make one row (never a count wrapped to a huge one).
    const struct
    {
        int nCount;
        int nRows;
    } rows[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 1}, {6, 2}, {12, 3}, {75, 15}, {76, 16}};
    for (const auto& r : rows)
        EXPECT_EQ(ChipPaletteRows(r.nCount), r.nRows) << r.nCount;

    // The client height: the rows, at most 480, at most what the work area leaves below its top
    // once frame and bars (60 pixels here) are added; no chip types take the greatest height.
    const struct
    {
        int nCount;
        int nWorkBottom;
        int nHeight;
    } heights[] = {
        {12, 768, 96}, {76, 768, 480}, {0, 768, 480}, {0, 400, 340}, {12, 120, 60}, {12, 40, 0},
    };
    for (const auto& h : heights)
        EXPECT_EQ(ChipPaletteClientHeight(h.nCount, 60, h.nWorkBottom), h.nHeight) << h.nCount << " " << h.nWorkBottom;

    // The clicked chip counts rows from the top row; past the last chip the number goes on.
    EXPECT_EQ(ChipPaletteHit(5, 5, 0), 0);
    EXPECT_EQ(ChipPaletteHit(5, 5, 2), 10);
    EXPECT_EQ(ChipPaletteHit(3 * 32 + 1, 33, 1), 13);
    EXPECT_EQ(ChipPaletteHit(-1, 5, 0), -1);
    EXPECT_EQ(ChipPaletteHit(160, 5, 0), -1);
}
