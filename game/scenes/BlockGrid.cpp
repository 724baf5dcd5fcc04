#include "game/scenes/BlockGrid.h"

uint8_t BlockHitTest(const cEdBlock& cell, int nGroup)
{
    if (static_cast<int8_t>(cell.m_byIgnoreFaction) == nGroup)
        return 0;
    return cell.m_byBlockType;
}
