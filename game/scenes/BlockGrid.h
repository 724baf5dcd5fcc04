#pragma once
// The cells of the runtime block grid (g_BlockGrid): (stage height + 20) x pitch cells, the stage
// with 10 empty cells on every side; the cell of stage column x and row y is
// ((y + 10) << the X axis's shift) + (x + 10). Each cell is a copy of its placed block record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Vector.h"
#include "project/Block.h"

extern cVector<cEdBlock> g_BlockGrid; // game/app/GameGlobals.h

// The block-hit value of a cell for a character group: 0 when the block does not hit that group
// (its conditions do not hold for the player, no hit type, or the group is the block's no-hit
// group), else the block type (1 hits, 2 kills the player).
// Asked for every sample of every block scan: the common case (a block without conditions) is
// answered here, the conditions by BlockHitTestWithConds.
uint8_t BlockHitTestWithConds(const cEdBlock& cell, int nGroup);
inline uint8_t BlockHitTest(const cEdBlock& cell, int nGroup)
{
    if (!cell.m_vCond.empty())
        return BlockHitTestWithConds(cell, nGroup);
    if (static_cast<int8_t>(cell.m_byIgnoreFaction) == nGroup)
        return 0;
    return cell.m_byBlockType;
}

// The block-hit answers of the cells of g_BlockGrid, two bytes a cell beside the grid: every
// sample of a block scan asks one cell, and a cell's record is 160 bytes over two or three cache
// lines. A cell holds its block type and its no-hit group when they alone give the answer, or
// kAskRecord when the record must be asked (a cell with conditions, or a type equal to the mark).
//
// The grid's writers keep the table in step: the stage set-up refreshes it whole, a summoned or
// erased block refreshes its cell. A grid of another buffer or size than at the last refresh is
// refreshed at the next question; code that writes cells in place otherwise (tests) calls
// RefreshCell or Invalidate afterwards.
class cBlockHitTable
{
public:
    static constexpr uint8_t kAskRecord = 0xFF;
    struct cCell
    {
        uint8_t byType;
        int8_t cNoHitGroup;
    };

    // The entries of the cells of g_BlockGrid, in step with it.
    const cCell* Cells()
    {
        if (!InStep())
            Refresh();
        return m_vCells.data();
    }
    // BlockHitTest of cell nCell of g_BlockGrid; 0 <= nCell < g_BlockGrid.Size().
    uint8_t Test(int nCell, int nGroup) { return Answer(Cells(), nCell, nGroup); }
    // The answer of entry nCell of lpCells (from Cells()).
    static uint8_t Answer(const cCell* lpCells, int nCell, int nGroup)
    {
        const cCell c = lpCells[nCell];
        if (c.byType == kAskRecord)
            return BlockHitTest(g_BlockGrid[static_cast<std::size_t>(nCell)], nGroup);
        return c.cNoHitGroup == nGroup ? 0 : c.byType;
    }
    void Refresh();
    // After cell nCell of g_BlockGrid was written (nothing for a cell outside the grid).
    void RefreshCell(int nCell);
    void Invalidate() { m_lpGrid = m_lpGridEnd = nullptr; }
    // The entry of a record, as Refresh makes it.
    static cCell CellOf(const cEdBlock& cell);

private:
    // The grid has the buffer and the size of the last refresh (an empty grid asks nothing).
    bool InStep() const
    {
        return m_lpGrid == g_BlockGrid.data() && m_lpGridEnd == g_BlockGrid.data() + g_BlockGrid.size();
    }

    const cEdBlock* m_lpGrid = nullptr;
    const cEdBlock* m_lpGridEnd = nullptr;
    std::vector<cCell> m_vCells;
};

extern cBlockHitTable g_BlockHits;

// BlockHitTest of cell nCell of g_BlockGrid through g_BlockHits; a cell outside the grid goes to
// the grid's checked access (reported, element 0), as g_BlockGrid.At does.
inline uint8_t BlockHitAt(int nCell, int nGroup)
{
    if (nCell >= 0 && nCell < g_BlockGrid.Size())
        return g_BlockHits.Test(nCell, nGroup);
    return BlockHitTest(g_BlockGrid.At(nCell), nGroup);
}

// BlockHitTest of a record, through g_BlockHits when it is a cell of g_BlockGrid (the standing
// block members point there).
inline uint8_t BlockHitOf(const cEdBlock& cell, int nGroup)
{
    const std::size_t nOffset = reinterpret_cast<std::uintptr_t>(&cell) - reinterpret_cast<std::uintptr_t>(g_BlockGrid.data());
    const std::size_t nCell = nOffset / sizeof(cEdBlock);
    if (nCell < g_BlockGrid.size() && nOffset % sizeof(cEdBlock) == 0)
        return g_BlockHits.Test(static_cast<int>(nCell), nGroup);
    return BlockHitTest(cell, nGroup);
}

// Whether cell nCell of g_BlockGrid stops a character of the group (its block hits the group). A
// cell outside the grid stops nothing.
bool IsCellSolid(int nCell, int nGroup);

struct DDSURFACEDATA;
// Draws the cell's block at screen position (x, y): its 32 x 32 picture from the block bitmap
// (system picture 2; graphic n at column n / 15, row n % 15) and, when the block shows a mark, mark
// tile n from g_lpBlockTagPicture over it.
void DrawBlockCell(const cEdBlock& cell, DDSURFACEDATA* lpSurface, int x, int y);
