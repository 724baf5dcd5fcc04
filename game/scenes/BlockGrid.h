#pragma once
// The cells of the runtime block grid (g_BlockGrid): (stage height + 20) x pitch cells, the stage
// with 10 empty cells on every side; the cell of stage column x and row y is
// ((y + 10) << the X axis's shift) + (x + 10). Each cell is a copy of its placed block record.
#include <cstdint>

#include "project/Block.h"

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

// Whether cell nCell of g_BlockGrid stops a character of the group (its block hits the group). A
// cell outside the grid stops nothing.
bool IsCellSolid(int nCell, int nGroup);

struct DDSURFACEDATA;
// Draws the cell's block at screen position (x, y): its 32 x 32 picture from the block bitmap
// (system picture 2; graphic n at column n / 15, row n % 15) and, when the block shows a mark, mark
// tile n from g_lpBlockTagPicture over it.
void DrawBlockCell(const cEdBlock& cell, DDSURFACEDATA* lpSurface, int x, int y);
