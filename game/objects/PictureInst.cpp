/*
 * Places a picture over the stage and draws it one frame at a time. The constructor fixes the
 * drawn size, which the centring and the copy both use later. Each Draw first ages a timed
 * picture, then works out a screen position from its kind and the stage's scroll, then applies the
 * latch and copies the surface. The scroll is read from g_pStageScene, which must therefore exist
 * before Draw is called.
 */
#include "game/objects/PictureInst.h"

#include <algorithm>
#include <cmath>

#include "game/display/Blit.h"
#include "game/objects/CharaDraw.h"
#include "game/objects/CharaObj.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatPictureFollow = 32; // pictures centred on a character, as in 8.17 to 8.32

int32_t ScaledSize(int nSize, int nScale)
{
    // The product is formed in double so it cannot overflow, and the clamp keeps the cast defined.
    // 33 dots at 50 percent give 16.5, which rounds to 17.
    const double v = std::round(static_cast<double>(nSize) * nScale / 100);
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
} // namespace

cPictureInst::cPictureInst(int nPicture, int nPosKind, int nCellX, int nCellY, int nOffX, int nOffY, int nWidth,
                           int nHeight, int bFollowScreen, int bFront, int nScale, int nDispKind, int nFrames,
                           int bPause, int nCharaNo, int bIdSwitch, int nId)
    : m_nPicture(nPicture), m_nPosKind(nPosKind), m_nCellX(nCellX), m_nCellY(nCellY), m_nOffX(nOffX), m_nOffY(nOffY),
      m_nW(ScaledSize(nWidth, nScale)), m_nH(ScaledSize(nHeight, nScale)), m_bScaled(nScale != 100 ? 1 : 0),
      m_bFront(bFront), m_nDispKind(nDispKind), m_nCharaNo(nCharaNo), m_nRemain(nFrames), m_bPause(bPause),
      m_bFollowScreen(bFollowScreen), m_bIdSwitch(bIdSwitch), m_nId(nId)
{
}

void cPictureInst::FollowChara(int& x, int& y)
{
    // When the character is not found the last centre stays in use, or (0, 0) if none was ever
    // seen.
    if (const cCharaObj* lpChara = FindCharaByNo(m_nCharaNo)) {
        m_dLastCX = lpChara->m_dX + (lpChara->m_nW >> 1);
        m_dLastCY = lpChara->m_dY + (lpChara->m_nH >> 1);
    }
    x = Clamp32(static_cast<int64_t>(TruncToInt(m_dLastCX - (m_nW >> 1))) + m_nOffX);
    y = Clamp32(static_cast<int64_t>(TruncToInt(m_dLastCY - (m_nH >> 1))) + m_nOffY);
}

int cPictureInst::Draw(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSurface, int bHold)
{
    // The end test comes before the countdown, so 3 frames give three drawn calls and the fourth
    // returns 1. While the game is held, a picture without m_bPause skips both and stays visible.
    if (m_nDispKind == kTimed && (m_bPause || !bHold)) {
        if (m_nRemain <= 0)
            return 1;
        --m_nRemain;
    }
    const double sx = g_pStageScene->m_axisX.m_dPos;
    const double sy = g_pStageScene->m_axisY.m_dPos;
    int64_t x = 0;
    int64_t y = 0;
    switch (m_nPosKind) {
    case kScreenCentre:
        x = static_cast<int64_t>(m_nOffX) - (m_nW >> 1) + 320;
        y = static_cast<int64_t>(m_nOffY) - (m_nH >> 1) + 240;
        break;
    case kScreenCoords:
        x = m_nOffX + static_cast<int64_t>(m_nCellX) * 32;
        y = m_nOffY + static_cast<int64_t>(m_nCellY) * 32;
        break;
    case kStageCoords:
        // Cells count from inside the margin: cell 2, margin 1, offset 4 and scroll 50 give 3 * 32
        // + 4 - 50 = 50.
        x = TruncToInt((static_cast<double>(m_nCellX) + g_pStageScene->m_axisX.m_nMargin) * 32 + m_nOffX - sx);
        y = TruncToInt((static_cast<double>(m_nCellY) + g_pStageScene->m_axisY.m_nMargin) * 32 + m_nOffY - sy);
        break;
    case kCharaCentre:
    case kPlayerCentre: {
        int nLeft = m_nCellX;
        int nTop = m_nCellY;
        if (g_SystemData.Compat(kCompatPictureFollow))
            FollowChara(nLeft, nTop);
        x = static_cast<int64_t>(nLeft) - TruncToInt(sx);
        y = static_cast<int64_t>(nTop) - TruncToInt(sy);
        break;
    }
    default:
        return 0;
    }
    // The latch: a picture placed on the stage that follows the screen keeps its first screen
    // place; a screen-placed one that does not follow the screen keeps its first stage place.
    const bool bScreenKind = m_nPosKind == kScreenCentre || m_nPosKind == kScreenCoords;
    if (!bScreenKind && m_bFollowScreen) {
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchX = Clamp32(x);
            m_nLatchY = Clamp32(y);
        }
        x = m_nLatchX;
        y = m_nLatchY;
    } else if (bScreenKind && !m_bFollowScreen) {
        if (!m_bLatched) {
            m_bLatched = 1;
            // The half dots here and below make the first place survive the round trip. Scroll
            // 10.3 and x 100 latch 110, and 110 - 9.8 truncates back to 100; without them it would
            // give 99.
            m_nLatchX = TruncToInt(sx + 0.5 + static_cast<double>(x));
            m_nLatchY = TruncToInt(sy + 0.5 + static_cast<double>(y));
        }
        x = TruncToInt(m_nLatchX - (sx - 0.5));
        y = TruncToInt(m_nLatchY - (sy - 0.5));
    }
    // Tested only now, so a call without a surface still counts down and sets the latch.
    if (!lpDest || !lpSurface)
        return 0;
    const int nX = Clamp32(x);
    const int nY = Clamp32(y);
    if (m_bScaled)
        DDStretchBlt(lpDest, nX, nY, m_nW, m_nH, lpSurface, 0, 0, lpSurface->nWidth, lpSurface->nHeight, 1);
    else
        DDBlt(lpDest, nX, nY, m_nW, m_nH, lpSurface, 0, 0, 1);
    return 0;
}
