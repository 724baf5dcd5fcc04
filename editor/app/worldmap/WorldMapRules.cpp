/*
 * Turns view points into map cells, carries chips between the map grid and the pen block, and
 * works out picture cells and palette sizes. The functions keep no state of their own and work on
 * the map and editor state handed in. PickChipPen sets the selection size and pen entries that
 * PaintChipPen later stamps, and both pass over cells outside the map or beyond the stored grid.
 */
#include "editor/app/worldmap/WorldMapRules.h"

#include "editor/app/worldmap/WorldMapEdit.h"
#include "project/WorldMap.h"

namespace {
constexpr int kChipColumns = 5;

int Hold(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

int Abs(int v)
{
    return v < 0 ? -v : v;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}
} // namespace

WorldCursor WorldCursorAt(int x, int y, int w, int h, int nPosH, int nPosV)
{
    // In a view 640 wide, x = 700 is held at 639 and gives column 19, the last one shown.
    if (!(x >= 0 && x < w && y >= 0 && y < h)) {
        x = Hold(x, 0, w - 1);
        y = Hold(y, 0, h - 1);
    }
    const int cx = x / kWorldCellPixels;
    const int cy = y / kWorldCellPixels;
    return {nPosH + cx, nPosV + cy, cx * kWorldCellPixels, cy * kWorldCellPixels};
}

WorldRect WorldPickRect(int nAnchorX, int nAnchorY, int nCursorX, int nCursorY)
{
    // Both end cells count, hence the + 1: anchor column 5 and cursor column 3 give left 3, width
    // 3.
    return {Min(nAnchorX, nCursorX), Min(nAnchorY, nCursorY), Abs(nCursorX - nAnchorX) + 1,
            Abs(nCursorY - nAnchorY) + 1};
}

int PaintChipPen(cWorldMap& map, const cWorldMapEditState& state, int x, int y)
{
    const int nTypes = map.m_vChipTypes.Size();
    const int nRows = Min(state.m_nSelH, kWorldPenRows);
    const int nCols = Min(state.m_nSelW, kWorldPenColumns);
    int nWritten = 0;
    for (int i = 0; i < nRows && y + i < map.m_nHeight; ++i) {
        // A pen hanging over the top or left edge skips those entries and still paints the rest,
        // while the bottom and right edges end the loops.
        if (y + i < 0)
            continue;
        for (int j = 0; j < nCols && x + j < map.m_nWidth; ++j) {
            if (x + j < 0)
                continue;
            const std::int32_t nChip = state.m_aPen[i][j];
            const int nCell = map.CellIndex(x + j, y + i);
            if (nChip < 0 || nChip >= nTypes || nCell >= map.m_vGrid.Size())
                continue;
            map.m_vGrid.At(nCell) = nChip;
            // Cells that already held the same chip are counted too, so a result above 0 does not
            // prove a change.
            ++nWritten;
        }
    }
    return nWritten;
}

void PickChipPen(const cWorldMap& map, cWorldMapEditState& state, int x, int y)
{
    const WorldRect r = WorldPickRect(state.m_nAnchorX, state.m_nAnchorY, x, y);
    state.m_nSelW = Min(r.w, kWorldPenColumns);
    state.m_nSelH = Min(r.h, kWorldPenRows);
    for (int i = 0; i < state.m_nSelH && r.y + i < map.m_nHeight; ++i) {
        if (r.y + i < 0)
            continue;
        for (int j = 0; j < state.m_nSelW && r.x + j < map.m_nWidth; ++j) {
            if (r.x + j < 0)
                continue;
            const int nCell = map.CellIndex(r.x + j, r.y + i);
            // The pen is indexed from the rectangle's corner, so its top-left chip lands in entry
            // (0, 0) whichever way the drag went.
            if (nCell < map.m_vGrid.Size())
                state.m_aPen[i][j] = map.m_vGrid.At(nCell);
        }
    }
}

bool ChipSourceCell(const cWorldMap& map, int x, int y, int w, int h, int& sx, int& sy)
{
    if (x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight)
        return false;
    const int nCell = map.CellIndex(x, y);
    if (nCell >= map.m_vGrid.Size())
        return false;
    const std::int32_t nChip = map.m_vGrid.At(nCell);
    if (nChip < 0 || nChip >= map.m_vChipTypes.Size())
        return false;
    const std::int32_t g = map.m_vChipTypes.At(nChip).m_nGraphic;
    // Only whole rows count: a picture 96 high has rows 0 to 2, so graphic 12 (row 2, column 2,
    // source 64, 64) passes and 15 is refused.
    if (g < 0 || g / kChipColumns >= h / kWorldCellPixels)
        return false;
    sx = (g % kChipColumns) * kWorldCellPixels;
    sy = (g / kChipColumns) * kWorldCellPixels;
    return sx + kWorldCellPixels <= w;
}

bool EventSourceCell(const cWorldEventPage& page, int w, int h, int& sx, int& sy)
{
    if (page.m_nGraphic < 0 || page.m_nGraphic >= h / kWorldCellPixels)
        return false;
    sx = page.m_nWorldNo == 0 ? kWorldCellPixels : 0;
    sy = page.m_nGraphic * kWorldCellPixels;
    return sx + kWorldCellPixels <= w;
}

int WorldNumberX(int nIconX, int nNumber)
{
    // A minus sign takes a digit's place, so -10 is placed like 100 and -5 like 10.
    if (nNumber >= 100 || nNumber <= -10)
        return nIconX - 8;
    if (nNumber >= 10 || nNumber < 0)
        return nIconX;
    return nIconX + 4;
}

int ChipPaletteRows(int nCount)
{
    // Rounds up: 5 chips need one row, 6 need two.
    return nCount <= 0 ? 1 : (nCount - 1) / kChipPaletteColumns + 1;
}

int ChipPaletteClientHeight(int nCount, int nFrameH, int nWorkBottom)
{
    // The row count is capped before the multiplication so that the pixel height cannot overflow
    // an int.
    int h = nCount <= 0 ? kChipPaletteMaxClientH : Min(ChipPaletteRows(nCount), 1 << 20) * kWorldCellPixels;
    h = Min(h, kChipPaletteMaxClientH);
    // With a frame of 60 and a work bottom of 500, a height of 480 shrinks to 440.
    if (h + nFrameH > nWorkBottom)
        h = nWorkBottom - nFrameH;
    return h < 0 ? 0 : h;
}

int ChipPaletteHit(int x, int y, int nTopRow)
{
    if (x < 0 || y < 0 || x >= kChipPaletteClientW)
        return -1;
    // Point (70, 40) with row 2 at the top is column 2, row 3, so chip 17.
    return x / kWorldCellPixels + (nTopRow + y / kWorldCellPixels) * kChipPaletteColumns;
}
