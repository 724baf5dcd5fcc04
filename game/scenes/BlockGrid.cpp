#include "game/scenes/BlockGrid.h"

#include "game/app/GameGlobals.h"
#include "game/scenes/StageScene.h"

uint8_t BlockHitTestWithConds(const cEdBlock& cell, int nGroup)
{
    if (g_pStageScene && !g_pStageScene->CheckBlockConds(cell))
        return 0;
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
