#include "game/scenes/BlockGrid.h"

#include "game/app/GameGlobals.h"

uint8_t BlockHitTest(const cEdBlock& cell, int nGroup)
{
    if (static_cast<int8_t>(cell.m_byIgnoreFaction) == nGroup)
        return 0;
    return cell.m_byBlockType;
}

bool IsCellSolid(int nCell, int nGroup)
{
    if (nCell < 0 || nCell >= g_BlockGrid.Size())
        return false;
    return BlockHitTest(g_BlockGrid.At(nCell), nGroup) != 0;
}
