/*
 * Shows texts and icons over the stage and keeps a text's picture in a surface of Off_Msg. SetUp
 * expands the variables, measures the box and renders the text into that surface; Update then
 * copies the finished surface to the screen frame by frame, and renders again when the expanded
 * text has changed or the surface was lost. Within Update the order matters: a changed text sets
 * the box size before ScreenPos uses it, and the latch works on the position before the auto-fit
 * moves it. When Update returns 1 the surface has already been released through End.
 */
#include "game/objects/MessageObj.h"

#include <windows.h>

#include <cstdlib>
#include <iterator>

#include "common/MainWnd.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DisplayReport.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/Surface.h"
#include "game/objects/CharaDraw.h"
#include "game/objects/CharaObj.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"

namespace
{
constexpr int kOpeningFrames = 10;   // the window grows for 9 frames, the text shows on the 10th
constexpr int kIconRiseFrames = 30;  // the icons rise by (30 - remaining frames) / 4 dots
constexpr int kVarMax = 1000;        // variable numbers 1 to 1000 (as far as each list goes)

int Trunc(double v)
{
    return TruncToInt(v);
}

// The surface's position in Off_Msg, or -1.
int SurfacePos(const DDSURFACEDATA* lpSD)
{
    // Entries are compared by address, so the pointer must be the one into Off_Msg; a copy of the
    // entry is not found.
    int nPos = 0;
    for (const DDSURFACEDATA& sd : Off_Msg) {
        if (&sd == lpSD)
            return nPos;
        ++nPos;
    }
    return -1;
}

// DirectDraw: a message surface goes to system memory when less than 20 % of the video memory is free.
int DDMemoryType()
{
    if (g_D3DContext)
        return 0;
    DWORD dwFree = 0;
    DWORD dwTotal = 0;
    GetVideoMemory(&dwFree, &dwTotal);
    // The product is formed in 64 bits because five times the free bytes may exceed a DWORD. With
    // 1000 units in total, 199 free gives 1 and 200 gives 0; a total of 0 also gives 0.
    return dwTotal != 0 && static_cast<uint64_t>(dwFree) * 5 < dwTotal ? 1 : 0;
}

// The text of value v with at least nMin digits: leading zeros become spaces unless bZeros; a
// minus sign before a negative value, a plus sign before another with bPlus.
std::string FormatVar(int32_t v, int nMin, bool bZeros, bool bPlus)
{
    // Widened before the absolute value is taken, since the magnitude of the smallest int32_t does
    // not fit in 32 bits.
    const int64_t a = std::llabs(static_cast<int64_t>(v));
    std::string digits = std::to_string(a);
    // The minimum counts digits without the sign: -7 with nMin 3 becomes "-007" with bZeros and
    // "-", two spaces, "7" without.
    if (static_cast<int>(digits.size()) < nMin)
        digits.insert(0, static_cast<std::size_t>(nMin) - digits.size(), '0');
    if (!bZeros) {
        // Stops before the last digit, so the value 0 still shows a "0".
        for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i)
            digits[i] = ' ';
    }
    if (v < 0)
        return "-" + digits;
    return bPlus ? "+" + digits : digits;
}
} // namespace

void ExpandMessageVars(std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '#') {
            // A double-byte character is stepped over whole; a lead byte that ends the text counts
            // as one byte, which keeps i inside the text.
            i += IsDbcsLeadByte932(c) && i + 1 < text.size() ? 2 : 1;
            continue;
        }
        std::size_t j = i + 1;
        int nNumber = 0;
        bool bNumber = false;
        bool bCommon = false;
        bool bStage = false;
        bool bOptions = false;
        int nMin = 0;
        bool bZeros = false;
        bool bPlus = false;
        // Number, letters and options are collected in whatever order they come. "#C12_3ZP." gives
        // number 12, common, nMin 3, zeros and plus, so a value of 5 is written as "+005".
        for (; j < text.size(); ++j) {
            const char d = text[j];
            if (d >= '0' && d <= '9') {
                if (bOptions) {
                    // A later option digit replaces the earlier one, so the minimum is at most 9.
                    nMin = d - '0';
                } else {
                    bNumber = true;
                    // Held above the largest variable number: a long digit run cannot overflow.
                    if (nNumber <= kVarMax)
                        nNumber = nNumber * 10 + (d - '0');
                }
            } else if (d == 'C' || d == 'c') {
                bCommon = true;
            } else if (d == 'S' || d == 's') {
                bStage = true;
            } else if (d == '_') {
                bOptions = true;
            } else if (bOptions && (d == 'Z' || d == 'z')) {
                bZeros = true;
            } else if (bOptions && (d == 'P' || d == 'p')) {
                bPlus = true;
            } else {
                break;
            }
        }
        // The swallowed "." lets a digit follow a value directly: with common variable 1 at 7,
        // "#C1.5" becomes "75", while "#C15" would ask for variable 15.
        const std::size_t nEnd = j < text.size() && text[j] == '.' ? j + 1 : j;
        const cVector<int32_t>* lpVars = nullptr;
        if (bCommon)
            lpVars = &g_StorySave.m_vCommonVars;
        else if (bStage && g_pStageScene)
            lpVars = &g_pStageScene->m_vStageVars;
        // The number indexes the list directly and 0 is refused, so a list of 1000 entries serves
        // numbers 1 to 999. On refusal just the "#" is passed and the rest is scanned as ordinary
        // text.
        if (!lpVars || !bNumber || nNumber < 1 || nNumber > kVarMax || nNumber >= lpVars->Size()) {
            i += 1;
            continue;
        }
        const std::string value = FormatVar(lpVars->At(nNumber), nMin, bZeros, bPlus);
        text.replace(i, nEnd - i, value);
        // Continues behind the inserted value, so the value itself is not scanned for tokens.
        i += value.size();
    }
}

void MeasureTextWidth(const char* lpText, int* lpWidth, int* lpHeight)
{
    // The 2 dots added at the end leave a border of one dot on each side, matching RenderText,
    // which draws from (1, 1).
    int w = 0;
    int h = 0;
    if (Font16.m_nCellW != 0) {
        MeasureTextBlock(&Font16, lpText, &w, &h);
    } else {
        HDC hDC = GetDC(g_hMainWnd);
        // The previous font is kept so that it can be selected back before the device context is
        // released.
        HGDIOBJ hOld = hDC && Font16.m_hFont ? SelectObject(hDC, Font16.m_hFont) : nullptr;
        Font16.MeasureGdi(hDC, lpText, &w, &h);
        if (hOld)
            SelectObject(hDC, hOld);
        if (hDC)
            ReleaseDC(g_hMainWnd, hDC);
    }
    *lpWidth = w + 2;
    *lpHeight = h + 2;
}

cMessageObj::cMessageObj(const cMessageParams& params)
{
    SetUp(params, 0);
}

// The steps depend on each other: expansion decides the text that is measured, the measured box
// decides the surface size, and rendering needs the surface. The pointer to an earlier surface is
// overwritten without releasing it, so the caller gives it back with ReleaseSurface first unless
// the surface is kept.
void cMessageObj::SetUp(const cMessageParams& p, int bKeepSurface)
{
    m_nKind = p.nKind;
    if (p.lpText) {
        m_strText = p.lpText;
        m_strRaw = p.lpText;
    }
    m_nGraphicKind = p.nGraphicKind;
    m_nGraphicNo = p.nGraphicNo;
    m_nGraphicSub = p.nGraphicSub;
    m_nPosKind = p.nPosKind;
    m_nCoordX = p.nCoordX;
    m_nCoordY = p.nCoordY;
    m_nOffsetX = p.nOffsetX;
    m_nOffsetY = p.nOffsetY;
    m_bAutoFit = p.bAutoFit;
    m_bFollowScreen = p.bFollowScreen;
    m_nDisplayKind = p.nDisplayKind;
    m_bVariables = p.bVariables;
    m_bAutoUpdate = p.bAutoUpdate;
    m_nUpdateInterval = p.nUpdateInterval;
    m_bWindow = p.bWindow;
    m_bUseId = p.bUseId;
    m_nId = p.nId;
    // A replaced message must latch its new position on the next Update instead of staying at the
    // old one.
    m_bLatched = 0;
    m_nLatchX = m_nLatchY = 0;
    if (m_bVariables)
        ExpandMessageVars(m_strText);
    if (m_nKind == kKindText) {
        MeasureTextWidth(m_strText.c_str(), &m_nWidth, &m_nHeight);
    } else {
        m_nWidth = 16;
        m_nHeight = 16;
    }
    m_nAttached = p.nAttached;
    m_bPause = p.bPause;
    m_nRemain = p.nFrames;
    m_dOpening = 0;
    m_bOpening = p.nDisplayKind == kShowUntilKey && p.bMessageWait == 0 ? 1 : 0;
    if (m_nKind != kKindText) {
        m_lpSurface = nullptr;
        return;
    }
    // A kept surface is not resized, so bKeepSurface requires that the new box has the size of the
    // old one.
    if (!bKeepSurface || !m_lpSurface)
        CreateSurface();
    RenderText();
}

bool cMessageObj::CreateSurface()
{
    const bool bMade = DDAppendOffScreen(Off_Msg, g_MessageBmpRecords, m_nWidth, m_nHeight, 1, DDMemoryType(), 0,
                                         nullptr);
    // The entry stays in the list when the surface could not be made, so that it is released with it.
    m_lpSurface = &Off_Msg.back();
    if (!bMade)
        PostCloseMainWindow();
    return bMade;
}

bool cMessageObj::CreateSurfaceAt()
{
    // The position has to be read before the removal, because the address no longer identifies an
    // entry afterwards.
    const int nPos = SurfacePos(m_lpSurface);
    if (nPos < 0)
        return CreateSurface();
    DDRemoveOffScreen(Off_Msg, g_MessageBmpRecords, m_lpSurface);
    const bool bMade = DDInsertOffScreen(Off_Msg, g_MessageBmpRecords, nPos, m_nWidth, m_nHeight, 1, DDMemoryType(),
                                         0, nullptr);
    m_lpSurface = nPos < Off_Msg.Size() ? &*std::next(Off_Msg.begin(), nPos) : &Off_Msg.back();
    if (!bMade)
        PostCloseMainWindow();
    return bMade;
}

void cMessageObj::ReleaseSurface()
{
    if (m_lpSurface)
        DDRemoveOffScreen(Off_Msg, g_MessageBmpRecords, m_lpSurface);
    // Cleared so that a second call does nothing and RenderText returns early.
    m_lpSurface = nullptr;
}

void cMessageObj::RenderText()
{
    if (!m_lpSurface)
        return;
    if (g_D3DContext || g_Display.nBpp != 8)
        DDFillSurfacePal(m_lpSurface, 0);
    if (m_bWindow)
        Font16.DrawTextBox(m_lpSurface, 1, 1, m_nWidth - 2, m_nHeight - 2, m_strText.c_str(), 0);
    else
        Font16.DrawText(m_lpSurface, 1, 1, m_strText.c_str());
    // Copied onto the screen every frame while shown.
    DDSettleSurface(m_lpSurface);
}

int cMessageObj::End()
{
    ReleaseSurface();
    return 1;
}

bool cMessageObj::ScreenPos(int& x, int& y)
{
    const cStageScene& scene = *g_pStageScene;
    const int w = m_nWidth;
    const int h = m_nHeight;
    const double dScrollX = scene.m_axisX.m_dPos;
    const double dScrollY = scene.m_axisY.m_dPos;
    switch (m_nPosKind) {
    case kPosCentre:
        // The screen is 640 x 480, so 320 and 240 are its middle: a box 200 wide without offset
        // starts at x = 220.
        x = m_nOffsetX - (w >> 1) + 320;
        y = m_nOffsetY - (h >> 1) + 240;
        break;
    case kPosAboveSelf:
    case kPosBelowSelf:
    case kPosCentreSelf:
    case kPosAbovePlayer:
    case kPosBelowPlayer:
    case kPosCentrePlayer: {
        // Looked up by number on each call instead of holding a pointer, so a character that has
        // been removed is noticed here.
        const cCharaObj* lpChara = FindCharaByNo(m_nAttached);
        if (!lpChara)
            return false;
        const int sx = Trunc(dScrollX);
        const int sy = Trunc(dScrollY);
        // gx is the horizontal middle of the character's graphic on screen and gy its top edge;
        // the three rows below are placed from these.
        const int gx = Trunc(lpChara->m_dX - sx) + (lpChara->m_nImgW >> 1) - lpChara->m_nImgOffX;
        const int gy = Trunc(lpChara->m_dY - sy) - lpChara->m_nImgOffY;
        x = gx + m_nOffsetX - (w >> 1);
        // Kinds 1 to 3 and 4 to 6 share the same three rows, above, below and centre: kind 5 gives
        // (5 - 1) % 3 = 1, below. Which character is meant depends on m_nAttached alone.
        const int nRow = (m_nPosKind - kPosAboveSelf) % 3;
        if (nRow == 0)
            y = gy - h + m_nOffsetY;
        else if (nRow == 1)
            y = gy + lpChara->m_nImgH + 1 + m_nOffsetY;
        else
            y = gy + (lpChara->m_nImgH >> 1) - (h >> 1) + m_nOffsetY;
        break;
    }
    case kPosScreen:
        x = Trunc(m_nOffsetX + static_cast<double>(m_nCoordX) * 32);
        y = Trunc(m_nOffsetY + static_cast<double>(m_nCoordY) * 32);
        break;
    case kPosStage:
        // The margin blocks are added before the conversion to dots: block 2 with margin 1 and
        // scroll 40 gives 3 * 32 - 40 = 56.
        x = Trunc((static_cast<double>(m_nCoordX) + scene.m_axisX.m_nMargin) * 32 + m_nOffsetX - dScrollX);
        y = Trunc((static_cast<double>(m_nCoordY) + scene.m_axisY.m_nMargin) * 32 + m_nOffsetY - dScrollY);
        break;
    default:
        x = 0;
        y = 0;
        break;
    }
    return true;
}

int cMessageObj::Update(DDSURFACEDATA* lpDest, int bHold)
{
    cStageScene& scene = *g_pStageScene;
    // 1. Ageing: a message that does not freeze the game keeps its time while the game is frozen.
    if (m_nDisplayKind == kShowTimed) {
        // Tested before the countdown, so a message of 2 frames is drawn by two calls and ended by
        // the third.
        if (m_nRemain <= 0)
            return End();
        if (!bHold || m_bPause)
            --m_nRemain;
    }
    // 2. Automatic update of the variables.
    if (m_bAutoUpdate && m_nUpdateInterval > 0 && scene.m_nMessageFrames % m_nUpdateInterval == 0 &&
        m_nKind == kKindText && m_bVariables) {
        // Starts from the raw text, because the tokens in m_strText have already been replaced by
        // values.
        std::string text = m_strRaw;
        ExpandMessageVars(text);
        if (text != m_strText) {
            m_strText = text;
            int w = 0;
            int h = 0;
            MeasureTextWidth(m_strText.c_str(), &w, &h);
            // An unchanged box keeps its surface and is just rendered again.
            if (w != m_nWidth || h != m_nHeight) {
                m_nWidth = w;
                m_nHeight = h;
                CreateSurfaceAt();
            }
            RenderText();
        }
    }
    // 3. Position; a message whose character has gone ends.
    int x = 0;
    int y = 0;
    if (!ScreenPos(x, y))
        return End();
    // 4. Latch.
    const bool bScreenKind = m_nPosKind == kPosCentre || m_nPosKind == kPosScreen;
    // Character and stage positions move with the scroll by themselves; following the screen means
    // holding the first screen position.
    if (!bScreenKind && m_bFollowScreen) {
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchX = x;
            m_nLatchY = y;
        }
        x = m_nLatchX;
        y = m_nLatchY;
    } else if (bScreenKind && !m_bFollowScreen) {
        // The opposite case: a screen position is turned into a stage position once, then the
        // current scroll is taken off. At scroll 100, x = 220 latches 320; at scroll 110 the box
        // is drawn at Trunc(320 - 109.5) = 210.
        const double sx = scene.m_axisX.m_dPos;
        const double sy = scene.m_axisY.m_dPos;
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchX = Trunc(sx + 0.5 + x);
            m_nLatchY = Trunc(sy + 0.5 + y);
        }
        x = Trunc(m_nLatchX - (sx - 0.5));
        y = Trunc(m_nLatchY - (sy - 0.5));
    }
    // 5. Auto-fit.
    const int w = m_nWidth;
    const int h = m_nHeight;
    // Applied to this frame's position without touching the latch. The top 20 dots are kept free,
    // and the sums are 64-bit so that a huge coordinate cannot overflow.
    if (m_bAutoFit) {
        if (x < 0)
            x = 0;
        else if (static_cast<int64_t>(x) + w > 638)
            x = 640 - w;
        if (y <= 19)
            y = 20;
        else if (static_cast<int64_t>(y) + h > 478)
            y = 480 - h;
    }
    // Stored before the icons' rise, so an icon's recorded position is the one it rises from.
    m_nDrawX = x;
    m_nDrawY = y;
    // 6. Drawing.
    switch (m_nKind) {
    case kKindText: {
        if (m_lpSurface && m_lpSurface->bLost) {
            RenderText();
            m_lpSurface->bLost = 0;
        }
        if (m_strText.empty())
            break;
        if (m_bOpening) {
            m_dOpening += 1;
            // The window grows from its centre: for x = 220 and w = 200 the fifth frame has s =
            // 0.5, left edge 270 and width 100. Without a window nothing is drawn during these
            // frames.
            if (m_dOpening < kOpeningFrames) {
                const double s = m_dOpening * 0.1;
                if (m_bWindow)
                    Font16.DrawWindow(lpDest, Trunc(x + (w >> 1) - s * (w >> 1)), Trunc(y + (h >> 1) - s * (h >> 1)),
                                      Trunc(s * w), Trunc(s * h));
                break;
            }
            m_bOpening = 0;
        }
        if (m_lpSurface)
            DDBlt(lpDest, x, y, m_lpSurface->nWidth, m_lpSurface->nHeight, m_lpSurface, 0, 0, DDBLTFAST_SRCCOLORKEY);
        break;
    }
    case kKindGraphic:
        // With 10 frames left the icon stands (30 - 10) >> 2 = 5 dots higher; with more than 30
        // left the shift is negative and it starts lower.
        y -= (kIconRiseFrames - m_nRemain) >> 2;
        DrawGraphicIcon(lpDest, x, y, m_nGraphicKind, m_nGraphicNo, m_nGraphicSub);
        break;
    case kKindExtraLife:
        y -= (kIconRiseFrames - m_nRemain) >> 2;
        DDBlt(lpDest, x, y, 16, 16, &g_SystemSurfaces[kSurfaceAccessory], 0, 48, DDBLTFAST_SRCCOLORKEY);
        break;
    default:
        break;
    }
    return 0;
}
