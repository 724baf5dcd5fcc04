/*
 * Computes, frame by frame, how strongly and in which colour the whole screen is tinted. Set
 * stores the command's parameters and keeps the colour, strength and level it replaces, so that a
 * restore can start from them. StepDraw and StepPalette then take the level for the current
 * counter from CurrentLevel, hand it to the caller and move the counter on. StepDraw has to give a
 * level for as long as a tint is visible, while StepPalette may stop once the palette holds it.
 */
#include "game/scenes/ScreenColor.h"

#include <algorithm>
#include <cstring>

#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/objects/GameObj.h"
#include "project/Cmd.h"

namespace
{
// Percent to a level: the double nearest 2.55.
constexpr double kPercentToLevel = 2.55;

int HeldLevel(double dLevel)
{
    return std::clamp(TruncToInt(dLevel), 0, 255);
}
} // namespace

// 30 of 60 frames toward 100 percent give 255 - 0.5 * 100 * 2.55 = 127.5, cut to 127.
int GrowingTintLevel(int nCounter, int nFrames, int nStrength)
{
    if (nFrames <= 0)
        return HeldLevel(255 - nStrength * kPercentToLevel);
    return HeldLevel(255 - static_cast<double>(nCounter) / nFrames * nStrength * kPercentToLevel);
}

// From level 127, 30 of 60 frames give 0.5 * 128 + 127 = 191.
int RestoreTintLevel(int nCounter, int nFrames, int nPrevLevel)
{
    if (nFrames <= 0)
        return 255;
    return HeldLevel(static_cast<double>(nCounter) / nFrames * (255 - nPrevLevel) + nPrevLevel);
}

void cScreenColor::Reset()
{
    *this = cScreenColor();
    m_nPrevLevel = 255;
}

int cScreenColor::Set(const cEdCmd& cmd)
{
    Path path = kPathDirect3D;
    if (g_DDContext)
        path = g_Display.nBpp == 8 ? kPathPalette : kPathDDOther;
    return Set(cmd.m_vParams.data(), cmd.m_vParams.Size(), path);
}

int cScreenColor::Set(const int32_t* lpParams, int nCount, Path path)
{
    int32_t p[kParamCount] = {};
    for (int i = 0; i < kParamCount && i < nCount; ++i)
        p[i] = lpParams[i];
    const bool bRestore = p[4] != 0;
    // Tested before any field is written, so an ignored restore leaves the record as it was.
    if (bRestore && ((path == kPathDirect3D && !m_bActive) || (path == kPathPalette && !m_bTintSet)))
        return 0;
    // The old values are saved before the new ones overwrite them; a restore copies them back
    // below.
    std::memcpy(m_abyPrevRgb, m_abyRgb, sizeof(m_abyPrevRgb));
    m_nPrevStrength = m_nStrength;
    m_nPrevLevel = m_nLevel;
    for (int i = 0; i < 3; ++i)
        m_abyRgb[i] = static_cast<uint8_t>(p[i] & 0xFF);
    m_nStrength = p[3];
    m_bRestore = bRestore ? 1 : 0;
    // Multiplied in 64 bits and clamped, since a large time would overflow an int; 10 tenths give
    // 60 frames.
    m_nFrames = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(p[5]) * 6, INT32_MIN, INT32_MAX));
    m_bFlash = p[6];
    m_nFlashCount = p[7];
    m_bActive = 1;
    m_nCounter = 0;
    m_nFlashNo = 0;
    if (!bRestore) {
        m_nLevel = 0;
        m_bTintSet = 1;
    } else {
        std::memcpy(m_abyRgb, m_abyPrevRgb, sizeof(m_abyRgb));
        m_nStrength = m_nPrevStrength;
        m_nLevel = m_nPrevLevel;
    }
    return 1;
}

int cScreenColor::CurrentLevel() const
{
    if (m_bRestore && !m_bFlash)
        return RestoreTintLevel(m_nCounter, m_nFrames, m_nPrevLevel);
    return GrowingTintLevel(m_nCounter, m_nFrames, m_nStrength);
}

void cScreenColor::CurrentColour(uint8_t* lpRgb) const
{
    const uint8_t* lpFrom = m_bRestore && !m_bFlash ? m_abyPrevRgb : m_abyRgb;
    std::memcpy(lpRgb, lpFrom, 3);
}

bool cScreenColor::StepDraw(int bHold, int* lpLevel, uint8_t* lpRgb)
{
    if (!m_bActive)
        return false;
    CurrentColour(lpRgb);
    if (m_bFlash) {
        // With 12 frames the counter gives tinted frames 0..11, and the untinted one makes the
        // period 13 frames long.
        if (m_nCounter < m_nFrames) {
            m_nLevel = CurrentLevel();
            *lpLevel = m_nLevel;
            if (!bHold)
                ++m_nCounter;
            return true;
        }
        // The untinted frame that closes a period. A count of 0 or less ends after one period.
        *lpLevel = 255;
        if (!bHold) {
            m_nCounter = 0;
            ++m_nFlashNo;
            if (m_nFlashNo >= m_nFlashCount)
                m_bActive = 0;
        }
        return true;
    }
    m_nLevel = CurrentLevel();
    *lpLevel = m_nLevel;
    if (bHold)
        return true;
    // The level for m_nCounter == m_nFrames was already given out above, so the change ends only
    // after its last step.
    if (m_nCounter >= m_nFrames) {
        // A plain tint stays at its final level until it is replaced, unless it tints nothing.
        if (m_bRestore || m_nStrength == 0)
            m_bActive = 0;
    } else {
        ++m_nCounter;
    }
    return true;
}

cScreenColor::PaletteStep cScreenColor::StepPalette(int* lpLevel, uint8_t* lpRgb)
{
    if (!m_bActive)
        return kPaletteNone;
    CurrentColour(lpRgb);
    m_nLevel = CurrentLevel();
    *lpLevel = m_nLevel;
    if (m_bFlash && m_nCounter >= m_nFrames) {
        m_nCounter = 0;
        ++m_nFlashNo;
        if (m_nFlashNo >= m_nFlashCount)
            m_bActive = 0;
        *lpLevel = 255;
        return kPaletteUntinted;
    }
    if (m_nCounter >= m_nFrames)
        m_bActive = 0; // the palette keeps the final tint
    else
        ++m_nCounter;
    return kPaletteTint;
}
