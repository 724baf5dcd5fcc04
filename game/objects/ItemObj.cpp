/*
 * Sets up, places, scales and copies the items of a stage. SetUp must come before PlaceAtCell,
 * which reads the image offsets and the scale from the record stored there.
 */
#include "game/objects/ItemObj.h"

#include "game/objects/Arrange.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

const cVector<AnimeSequence> kItemAnimeSeq = {{{0, 15, 1}, {1, 15, 1}, {-2, 0, 1}}};

void cItemObj::KeepFootOnScale(int nNew, int nOld, int)
{
    if (nNew == nOld)
        return;
    // With a base box 24 high the image offset is 16 - 12 = 4, so going from scale 1 to 2 lifts
    // the top by 28.
    m_dY -= (static_cast<double>(nNew) - nOld) * (static_cast<double>(m_nBaseH) + m_nBaseImgOffY);
    cGameObj::ClampY(2);
}

void cItemObj::SetUp(int nNo, cEdItem& src, int bHeld)
{
    if (src.m_byGiant == 0)
        src.m_byGiant = 1;
    m_Item = src;
    const int w = g_Stage.m_nItemCharaBox[0];
    const int h = g_Stage.m_nItemCharaBox[1];
    cGameObj::SetUp(nNo, 0, 0, 0, m_Item.m_sGraphicNo, &kItemAnimeSeq, 0, 16 - (w >> 1), 16 - (h >> 1), w, h, 32, 32, 0,
                    1, 0);
    m_bScrollSync = 0;
    m_bHeld = bHeld;
    if (bHeld)
        m_bAppeared = 1;
    else
        SetScale(m_Item.m_byGiant, 1, 1);
    // Works on the item's own copy, so the loops in the source record stay as they are.
    UnrollLoopCommands(m_Item.m_vCmd);
}

int cItemObj::PlaceAtCell(int nColumn, int nRow, int nFlag)
{
    // With a margin of 10, column 3 starts at (3 + 10) * 32 = 416, to which the unscaled image
    // offset is added.
    m_dX = (static_cast<double>(nColumn) + g_pStageScene->m_axisX.m_nMargin) * 32 + m_nBaseImgOffX + 0.5;
    m_dY = (static_cast<double>(nRow) + g_pStageScene->m_axisY.m_nMargin) * 32 + m_nBaseImgOffY;
    ApplyScale(m_Item.m_byGiant, 1, nFlag);
    cGameObj::ClampX(2);
    return cGameObj::ClampY(2);
}

void cItemObj::CopyFrom(const cItemObj& other)
{
    if (&other == this)
        return;
    cGameObj::Assign(other);
    m_Item = other.m_Item;
    m_bHeld = other.m_bHeld;
}
