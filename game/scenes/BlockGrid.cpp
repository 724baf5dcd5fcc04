/*
 * Answers whether a grid cell's block hits a character group, keeping a two-byte entry per cell so
 * that questions about blocks without conditions need not read the record. CellOf condenses a
 * record, Refresh rebuilds the entries and notes which buffer they describe, and IsCellSolid asks
 * them.
 */
#include "game/scenes/BlockGrid.h"

#include "game/app/GameGlobals.h"
#include "game/scenes/StageScene.h"

uint8_t BlockHitTestWithConds(const cEdBlock& cell, int nGroup)
{
    // Without a stage the conditions count as met.
    if (g_pStageScene && !g_pStageScene->CheckBlockConds(cell))
        return 0;
    // The byte is read as signed, so 255 matches group -1.
    if (static_cast<int8_t>(cell.m_byIgnoreFaction) == nGroup)
        return 0;
    return cell.m_byBlockType;
}

cBlockHitTable g_BlockHits;

cBlockHitTable::cCell cBlockHitTable::CellOf(const cEdBlock& cell)
{
    if (!cell.m_vCond.empty() || cell.m_byBlockType == kAskRecord)
        return {kAskRecord, 0};
    return {cell.m_byBlockType, static_cast<int8_t>(cell.m_byIgnoreFaction)};
}

void cBlockHitTable::Refresh()
{
    m_vCells.resize(g_BlockGrid.size());
    for (std::size_t i = 0; i < m_vCells.size(); ++i)
        m_vCells[i] = CellOf(g_BlockGrid[i]);
    m_lpGrid = g_BlockGrid.data();
    m_lpGridEnd = g_BlockGrid.data() + g_BlockGrid.size();
}

void cBlockHitTable::RefreshCell(int nCell)
{
    if (!InStep())
        Refresh();
    else if (nCell >= 0 && nCell < g_BlockGrid.Size())
        m_vCells[static_cast<std::size_t>(nCell)] = CellOf(g_BlockGrid[static_cast<std::size_t>(nCell)]);
}

bool IsCellSolid(int nCell, int nGroup)
{
    if (nCell < 0 || nCell >= g_BlockGrid.Size())
        return false;
    return g_BlockHits.Test(nCell, nGroup) != 0;
}
