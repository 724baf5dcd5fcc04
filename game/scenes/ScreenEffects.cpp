/*
 * Redraws the picture on the back buffer in a changed shape, and separately lays the stage's tint
 * over it. RunScreenEffect looks up the kind of the current effect and calls its handler from
 * ScrEffectTable; nearly all handlers copy the back buffer into a work picture and draw it back
 * moved, cut, bent or scaled. They share the stage's one m_scrEffect record, drawing from its
 * present values first and advancing it afterwards. A result other than 0 ends the effect, and on
 * a held frame they return 0 without advancing. ScreenFlash takes its level and colour from
 * cScreenColor instead.
 */
#include "game/scenes/ScreenEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Effects.h"
#include "game/display/Fade.h"
#include "game/display/Fill.h"
#include "game/display/Palette.h"
#include "game/display/Scene.h"
#include "game/display/StripEffects.h"
#include "game/objects/GameObj.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

namespace
{
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kUncoveredColour = 16;  // palette colour of the areas the moved copy leaves
constexpr int kWorkCopy = 68;         // system picture: the screen's copy
constexpr int kWorkCopy2 = 69;        // system picture: the copy of the rotation, lens and mosaic
// "拡大": the value is the width of the shown part of the screen in dots.
constexpr double kZoomPerDot = 0.0015625;
constexpr double kSqrt2 = 1.4142135623730951;

DDSURFACEDATA* BackBuffer()
{
    return &g_BackBufferSD;
}

// Step 1 and 2 of the common frame: the back buffer copied into the work picture, then (bFill)
// covered with the fill colour. The work picture.
DDSURFACEDATA* CopyScreen(DDSURFACEDATA* lpWork, bool bFill)
{
    // The copy has to come before the fill, which wipes the picture it reads.
    DDBlt(lpWork, 0, 0, kScreenW, kScreenH, BackBuffer(), 0, 0, 0);
    if (bFill)
        DDFillRectPal(BackBuffer(), 0, 0, kScreenW, kScreenH, kUncoveredColour);
    return lpWork;
}

DDSURFACEDATA* CopyScreen(int nWork, bool bFill)
{
    return CopyScreen(&g_SystemSurfaces[nWork], bFill);
}

// Step 3: the transformed copy is drawn with the texture's alpha left out (opaque).
class cOpaqueDraw
{
public:
    // The destructor restores the alpha operation at the end of the enclosing block, so later
    // drawing is not left opaque.
    cOpaqueDraw() { DDSetAlphaOp(D3DTOP_DISABLE); }
    ~cOpaqueDraw() { DDResetAlphaOp(); }
    cOpaqueDraw(const cOpaqueDraw&) = delete;
    cOpaqueDraw& operator=(const cOpaqueDraw&) = delete;
};

// The centre of the player's graphic on the screen (the screen's centre without a player).
void PlayerCentre(int* lpX, int* lpY)
{
    *lpX = kScreenW / 2;
    *lpY = kScreenH / 2;
    // An empty list and a null first entry both leave the screen's centre, (320, 240).
    if (g_Players.Size() > 0 && g_Players.At(0)) {
        *lpX = g_Players.At(0)->ScreenCentreX();
        *lpY = g_Players.At(0)->ScreenCentreY();
    }
}

// Advance of the kinds that run their value from p1 to p2.
int AdvanceSpan(cScrEffectInst& e)
{
    return e.Advance(e.m_anParams[1], e.m_anParams[2], e.m_dStep);
}

// Advance of the kinds that count their time.
int AdvanceTime(cScrEffectInst& e)
{
    return e.Advance(0, ScrEffectTime(e), e.m_dStep);
}

// Draws with the offset left by the frame before; ShakeStep then works out the next one, with
// m_nWork1 as its direction.
int Shake(cStageScene& scene, int bHold, bool bVertical)
{
    cScrEffectInst& e = scene.m_scrEffect;
    const double d = e.m_dShake;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy, bVertical);
    if (!bVertical) {
        // Only the strip the moved copy leaves open is filled, with a dot of overlap against gaps.
        // At d = 5.5 the fill covers dots 0..5 and the copy starts at 5.
        if (d > 0)
            DDFillRectPal(BackBuffer(), 0, 0, TruncToInt(d + 1), kScreenH, kUncoveredColour);
        else if (d < 0)
            DDFillRectPal(BackBuffer(), TruncToInt(kScreenW + d), 0, TruncToInt(1 - d), kScreenH, kUncoveredColour);
    }
    {
        cOpaqueDraw opaque;
        DDBlt(BackBuffer(), bVertical ? 0 : TruncToInt(d), bVertical ? TruncToInt(d) : 0, kScreenW, kScreenH, lpWork,
              0, 0, 0);
    }
    if (bHold)
        return 0;
    ShakeStep(e, &e.m_dShake, &e.m_nWork1);
    return AdvanceTime(e);
}

int Split(cStageScene& scene, int bHold, int bColumns)
{
    cScrEffectInst& e = scene.m_scrEffect;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy, true);
    const int nStrip = SplitStripLength(bColumns ? kScreenW : kScreenH, e.m_anParams[3]);
    {
        cOpaqueDraw opaque;
        EffectSplit(BackBuffer(), 0, 0, kScreenW, kScreenH, nStrip, TruncToInt(e.m_dValue), lpWork, 0, 0, 0,
                    bColumns);
    }
    return bHold ? 0 : AdvanceSpan(e);
}

int Wave(cStageScene& scene, int bHold, int bColumns)
{
    cScrEffectInst& e = scene.m_scrEffect;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy, true);
    {
        cOpaqueDraw opaque;
        EffectWave(BackBuffer(), 0, 0, kScreenW, kScreenH, e.m_anParams[3], e.m_dValue, e.m_nWork1,
                   std::max(e.m_anParams[4], 1), lpWork, 0, 0, 0, bColumns);
    }
    if (bHold)
        return 0;
    // m_nWork1 moves the wave on by one per advanced frame and runs 0..359, apart from the value
    // that AdvanceSpan runs.
    if (++e.m_nWork1 >= 360)
        e.m_nWork1 = 0;
    return AdvanceSpan(e);
}
} // namespace

int ScrEffectTime(const cScrEffectInst& effect)
{
    // At least 1, because MoveOffset and ShakeStep divide by it.
    return std::max(effect.m_anParams[0], 1);
}

// A straight line from (p[1], p[2]) at t = 0 to (p[3], p[4]) when t reaches the time. From x = 0
// to 640 over a time of 20, t = 5 gives 640 / 20 * 5 = 160.
void MoveOffset(const cScrEffectInst& effect, double t, int* lpX, int* lpY)
{
    const double p0 = ScrEffectTime(effect);
    const int* p = effect.m_anParams;
    *lpX = TruncToInt((static_cast<double>(p[3]) - p[1]) / p0 * t + p[1]);
    *lpY = TruncToInt((static_cast<double>(p[4]) - p[2]) / p0 * t + p[2]);
}

// A full swing goes from 0 to one limit, to the other and back, 4 amplitudes in all, and parameter
// 2 swings are spread over time * 6 calls. Amplitude 10, 3 swings and time 10 give v = 120 / 60 =
// 2, so 5 calls reach the first limit and 20 make a swing.
void ShakeStep(const cScrEffectInst& effect, double* lpOffset, int* lpDirection)
{
    const double dAmplitude = effect.m_anParams[1];
    const double v = 4.0 * dAmplitude * effect.m_anParams[2] / (static_cast<double>(ScrEffectTime(effect)) * 6);
    if (*lpDirection == 0) {
        *lpOffset += v;
        // A step that overshoots is cut to the limit before the direction turns.
        if (*lpOffset >= dAmplitude) {
            *lpOffset = dAmplitude;
            *lpDirection = 1;
        }
    } else {
        *lpOffset -= v;
        if (*lpOffset <= -dAmplitude) {
            *lpOffset = -dAmplitude;
            *lpDirection = 0;
        }
    }
}

// Rounded up so that nCount strips cover the whole length: 480 in 7 strips gives 69, and 7 * 69 =
// 483. Counts below 2 are taken as 2.
int SplitStripLength(int nLength, int nCount)
{
    nCount = std::max(nCount, 2);
    return nLength / nCount + (nLength % nCount != 0 ? 1 : 0);
}

// The distance to the farther edge: a centre of 100 in 640 gives 540. A centre off the screen
// works too, -50 giving 690.
int ScreenReach(int nCentre, int nLength)
{
    return nCentre < nLength / 2 ? nLength - nCentre : nCentre;
}

// From value 640 up the rectangle is the part of the copy to magnify; below it, the place on the
// back buffer where the whole copy goes, and bShrink tells ScrEffectZoom which. Value 320 gives
// 320 x 240 at (160, 120), wherever the player is.
ZoomRect PlanZoom(double dValue, int nCentreX, int nCentreY)
{
    const double f = dValue * kZoomPerDot;
    ZoomRect r = {};
    if (f >= 1) {
        const double w = kScreenW / f;
        const double h = kScreenH / f;
        // Centres the shown part on c, then pushes it back inside the screen. Value 1280 shows 320
        // dots; around c = 600 they would span 440..760, so they start at 640 - 320 = 320 instead.
        auto place = [](double c, double s, int nSide) {
            int x = TruncToInt(c - s / 2);
            if (x + TruncToInt(s) >= nSide)
                x = TruncToInt(nSide - s);
            else if (x < 0)
                x = 0;
            return x;
        };
        r.x = place(nCentreX, w, kScreenW);
        r.y = place(nCentreY, h, kScreenH);
        r.nWidth = TruncToInt(w);
        r.nHeight = TruncToInt(h);
        r.bShrink = false;
    } else {
        const double W = f * kScreenW;
        const double H = f * kScreenH;
        r.x = TruncToInt((kScreenW - W) / 2);
        r.y = TruncToInt((kScreenH - H) / 2);
        r.nWidth = TruncToInt(W);
        r.nHeight = TruncToInt(H);
        r.bShrink = true;
    }
    return r;
}

// Both reaches are at most M, so the farthest corner is no more than M * kSqrt2 away. From (320,
// 240) M is 320 and the radius 452.
int LensRadius(int nCentreX, int nCentreY)
{
    const int M = std::max(ScreenReach(nCentreX, kScreenW), ScreenReach(nCentreY, kScreenH));
    return TruncToInt(M * kSqrt2);
}

// Returns 0, so this kind stays current until the effect is replaced or stopped.
int ScrEffectNone(cStageScene&, int)
{
    if (g_D3DContext && g_D3DContext->m_bUseVirBackBuffer)
        DDUseVirBackBuffer(0);
    return 0;
}

int ScrEffectMove(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy, true);
    {
        cOpaqueDraw opaque;
        DDBlt(BackBuffer(), e.m_nWork1, e.m_nWork2, kScreenW, kScreenH, lpWork, 0, 0, 0);
    }
    if (bHold)
        return 0;
    // Uses the value before it is advanced, for the next frame's drawing, so the picture trails
    // the value by one frame.
    MoveOffset(e, e.m_dValue, &e.m_nWork1, &e.m_nWork2);
    return AdvanceTime(e);
}

int ScrEffectShakeH(cStageScene& scene, int bHold)
{
    return Shake(scene, bHold, false);
}

int ScrEffectShakeV(cStageScene& scene, int bHold)
{
    return Shake(scene, bHold, true);
}

int ScrEffectSplitH(cStageScene& scene, int bHold)
{
    return Split(scene, bHold, 0);
}

int ScrEffectSplitV(cStageScene& scene, int bHold)
{
    return Split(scene, bHold, 1);
}

int ScrEffectWaveH(cStageScene& scene, int bHold)
{
    return Wave(scene, bHold, 0);
}

int ScrEffectWaveV(cStageScene& scene, int bHold)
{
    return Wave(scene, bHold, 1);
}

int ScrEffectBlink(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    // The hidden phase: the layers behind the characters cover everything drawn in front of them.
    if (e.m_nWork2 == 0) {
        scene.DrawBackLayers(BackBuffer(), 0);
        scene.DrawBackLayers(BackBuffer(), 1);
    }
    // The phase turns after the drawing, so the switch shows from the next frame. With parameter 1
    // at 10 and a count from 0, the first phase lasts 11 frames and later ones 10, as the
    // switching frame already counts 1.
    if (e.m_nWork1 >= e.m_anParams[1]) {
        e.m_nWork1 = 0;
        e.m_nWork2 = e.m_nWork2 ? 0 : 1;
    }
    if (bHold)
        return 0;
    ++e.m_nWork1;
    return AdvanceTime(e);
}

int ScrEffectRotate(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy2, true);
    {
        cOpaqueDraw opaque;
        EffectRotateArgs args;
        args.lpDest = BackBuffer();
        args.nCenterX = kScreenW / 2;
        args.nCenterY = kScreenH / 2;
        args.nWidth = kScreenW;
        args.nHeight = kScreenH;
        args.nPivotX = kScreenW / 2;
        args.nPivotY = kScreenH / 2;
        args.nAngle = TruncToInt(e.m_dValue);
        args.lpSrc = lpWork;
        args.sx = 0;
        args.sy = 0;
        args.dwFlags = 0;
        EffectRotate(args);
    }
    return bHold ? 0 : AdvanceSpan(e);
}

int ScrEffectCircle(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    int cx = 0;
    int cy = 0;
    PlayerCentre(&cx, &cy);
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy, true);
    {
        cOpaqueDraw opaque;
        EffectCircleArgs args;
        args.lpDest = BackBuffer();
        args.nCenterX = cx;
        args.nCenterY = cy;
        // Measured to the farther edge, so the area around an off-centre player still covers the
        // screen: at x = 100 it spans -440..640.
        args.nHalfWidth = ScreenReach(cx, kScreenW);
        args.nHalfHeight = ScreenReach(cy, kScreenH);
        args.nRadius = TruncToInt(e.m_dValue);
        args.nBand = std::max(e.m_anParams[3], 1);
        args.lpSrc = lpWork;
        args.nSrcCenterX = cx;
        args.nSrcCenterY = cy;
        args.dwFlags = 0;
        EffectCircle(args);
    }
    return bHold ? 0 : AdvanceSpan(e);
}

int ScrEffectZoom(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    int cx = 0;
    int cy = 0;
    PlayerCentre(&cx, &cy);
    // No fill here: a magnified picture covers the whole screen, and the shrunk case fills it
    // below.
    DDSURFACEDATA* lpWork = CopyScreen(g_lpEffectWork2 ? g_lpEffectWork2 : &g_SystemSurfaces[kWorkCopy2], false);
    const ZoomRect r = PlanZoom(e.m_dValue, cx, cy);
    {
        cOpaqueDraw opaque;
        // A stretch on both paths (DirectDraw stretches through the work picture its option chose).
        if (r.bShrink) {
            DDFillRectPal(BackBuffer(), 0, 0, kScreenW, kScreenH, kUncoveredColour);
            DDStretchBlt(BackBuffer(), r.x, r.y, r.nWidth, r.nHeight, lpWork, 0, 0, kScreenW, kScreenH, 1);
        } else {
            DDStretchBlt(BackBuffer(), 0, 0, kScreenW, kScreenH, lpWork, r.x, r.y, r.nWidth, r.nHeight, 1);
        }
    }
    return bHold ? 0 : AdvanceSpan(e);
}

int ScrEffectLens(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    int cx = 0;
    int cy = 0;
    PlayerCentre(&cx, &cy);
    // Added before the radius is worked out, because LensRadius has to measure from the moved
    // centre.
    cx += e.m_anParams[3];
    cy += e.m_anParams[4];
    const int R = LensRadius(cx, cy);
    DDSURFACEDATA* lpWork = &g_SystemSurfaces[kWorkCopy2];
    const int nSquare = (g_Display.nBpp == 16 ? 4 : 2) * R;
    DDFillRectPal(lpWork, 0, 0, std::min(nSquare, kScreenW), std::min(nSquare, kScreenH), 0);
    CopyScreen(lpWork, true);
    {
        cOpaqueDraw opaque;
        EffectLensArgs args{};
        args.lpDest = BackBuffer();
        args.nCenterX = cx;
        args.nCenterY = cy;
        args.nRadius = R;
        args.nDepth = TruncToInt(e.m_dValue);
        args.lpSrc = lpWork;
        args.nSrcCenterX = cx;
        args.nSrcCenterY = cy;
        args.bKey = 0;
        args.bClearOutside = 0;
        args.lpSetting = nullptr;
        EffectLens(args);
    }
    return bHold ? 0 : AdvanceSpan(e);
}

int ScrEffectMosaic(cStageScene& scene, int bHold)
{
    cScrEffectInst& e = scene.m_scrEffect;
    DDSURFACEDATA* lpWork = CopyScreen(kWorkCopy2, true);
    {
        cOpaqueDraw opaque;
        EffectMosaic(BackBuffer(), 0, 0, kScreenW, kScreenH, TruncToInt(e.m_dValue), lpWork, 0, 0, 0, nullptr);
    }
    return bHold ? 0 : AdvanceSpan(e);
}

// Indexed by m_nType from the database, so the order must follow the kind numbers. RunScreenEffect
// calls an entry without a null test, so no slot may stay empty.
const ScrEffectHandler ScrEffectTable[kScrEffectKindCount] = {
    ScrEffectNone,   ScrEffectMove,  ScrEffectShakeH, ScrEffectShakeV, ScrEffectSplitH,
    ScrEffectSplitV, ScrEffectWaveH, ScrEffectWaveV,  ScrEffectBlink,  ScrEffectRotate,
    ScrEffectCircle, ScrEffectZoom,  ScrEffectLens,   ScrEffectMosaic,
};
static_assert(sizeof(ScrEffectTable) / sizeof(ScrEffectTable[0]) == kScrEffectKindCount,
              "one screen-effect handler per kind");

void cStageScene::StartScreenEffect(int nEffect, int nExecType, int bRepeat)
{
    // A number outside the table stops the effect instead of indexing past the prepared records.
    if (nEffect > 0 && nEffect < g_ScrEffectInsts.Size() && nEffect < g_ScrEffectInstsRev.Size())
        m_scrEffect.Start(nEffect, nExecType, bRepeat);
    else
        m_scrEffect = cScrEffectInst();
    // RunScreenEffect returns at once for effect 0 and would not turn the virtual back buffer off,
    // so it is done here.
    if (m_scrEffect.m_nEffect == 0 && g_D3DContext && g_D3DContext->m_bUseVirBackBuffer)
        DDUseVirBackBuffer(0);
}

void cStageScene::RunScreenEffect(int bHold)
{
    const int n = m_scrEffect.m_nEffect;
    if (n == 0)
        return;
    // A number outside the table or a kind without a handler ends the effect.
    int bEnded = 1;
    if (n > 0 && n < g_Database.m_ScrEffects.Size()) {
        const int nKind = g_Database.m_ScrEffects[n].m_nType;
        if (nKind >= 0 && nKind < kScrEffectKindCount)
            bEnded = ScrEffectTable[nKind](*this, bHold);
    }
    // Handlers return 0 on held frames, so an effect with a valid kind ends only on a frame that
    // advances.
    if (bEnded) {
        m_scrEffect.m_nEffect = 0;
        DDUseVirBackBuffer(0);
    }
}

// Direct3D draws the tint over the picture, so held frames need it too and StepDraw merely stops
// counting. At 8 bits the tint stays in the palette by itself, so held frames leave early.
void cStageScene::ScreenFlash(int bHold)
{
    cScreenColor& colour = m_scrColor;
    if (!colour.m_bActive)
        return;
    int nLevel = 255;
    uint8_t rgb[3] = {};
    if (g_D3DContext) {
        if (!colour.StepDraw(bHold, &nLevel, rgb))
            return;
        if (g_D3DContext->m_bUseVirBackBuffer) {
            // The colour is blended from a filled picture: the virtual back buffer cannot be drawn
            // onto itself.
            DDSURFACEDATA* lpWork = &g_SystemSurfaces[kWorkCopy];
            const DWORD dwColour = 0xFF000000u | (static_cast<DWORD>(rgb[0]) << 16) |
                                   (static_cast<DWORD>(rgb[1]) << 8) | rgb[2];
            DDFillSurfaceLocked(lpWork, dwColour);
            DDBlendBlt(BackBuffer(), 0, 0, kScreenW, kScreenH, lpWork, 0, 0, 0, g_BlendTable, nLevel);
        } else {
            DDChangeColor(BackBuffer(), 0, 0, kScreenW, kScreenH, nLevel, rgb[0], rgb[1], rgb[2]);
        }
        return;
    }
    if (!g_DDContext || bHold)
        return;
    // Ended at once, since nothing on this path would advance the change to its end.
    if (g_Display.nBpp != 8) {
        colour.m_bActive = 0;
        return;
    }
    switch (colour.StepPalette(&nLevel, rgb)) {
    // Each step blends from g_Palette, not from the last tinted result, so the tints do not add
    // up. Level 255 gives weight 256, level 127 gives 127.
    case cScreenColor::kPaletteTint:
        // The blend weighs the game palette in 256ths: level 255 keeps its colours exactly.
        BlendPaletteRows(g_BasePalette, 0, 255, nLevel * 256 / 255, rgb[0], rgb[1], rgb[2], g_Palette);
        if (lpDDPalette)
            lpDDPalette->SetEntries(0, 0, 256, g_BasePalette);
        break;
    case cScreenColor::kPaletteUntinted:
        if (lpDDPalette)
            lpDDPalette->SetEntries(0, 0, 256, g_Palette);
        break;
    default:
        break;
    }
}
