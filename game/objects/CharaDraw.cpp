/*
 * Turns the state of characters and items into pixels: it picks a graphic cell, passes it through
 * the running chara effect and lays marks, gauges, boxes and ranges over it. For a visible
 * character the animation steps first, then the screen rectangle is refreshed, SelectFrame finds
 * the cell, and the table entry for the effect kind draws it and advances the effect. The overlays
 * read the screen rectangle left by that pass, so they belong after it. Effects on enlarged cells
 * read a shared work surface that the next enlarged character overwrites. Drawing also moves
 * counters on; bNoAdvance holds back the animation and effect ones.
 */
#include "game/objects/CharaDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DrawHelpers.h"
#include "game/display/Effects.h"
#include "game/display/Fill.h"
#include "game/display/Palette.h"
#include "game/display/StripEffects.h"
#include "game/objects/CharaObj.h"
#include "game/objects/ItemObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"

namespace
{
// Gauge pictures of "Accessory": rows from R with step g (see DrawGauge).
constexpr int kGaugeWidth = 50;
constexpr int kGaugeHeight = 2;

// An index outside the system bitmaps gives null, so callers can pass computed indices and test
// the pointer instead of the range.
DDSURFACEDATA* SystemSurface(int i)
{
    return i >= 0 && i < kSystemBmpCount ? &g_SystemSurfaces[i] : nullptr;
}

// The size of a surface's picture; a linked record without its own size has its link's.
void PictureSize(const DDSURFACEDATA* lpSD, int& w, int& h)
{
    w = lpSD ? lpSD->nWidth : 0;
    h = lpSD ? lpSD->nHeight : 0;
    if (lpSD && (w <= 0 || h <= 0) && lpSD->lpSubstitute) {
        w = lpSD->lpSubstitute->nWidth;
        h = lpSD->lpSubstitute->nHeight;
    }
}

// A null surface has size 0 x 0 here, so a cell of positive size fails the test. The sums are
// 64-bit and cannot wrap for a position near the int32 limit.
bool CellInside(const DDSURFACEDATA* lpSD, int64_t x, int64_t y, int w, int h)
{
    int W = 0;
    int H = 0;
    PictureSize(lpSD, W, H);
    return x >= 0 && y >= 0 && x + w <= W && y + h <= H;
}

// Sets the cell's position when it fits in int32; otherwise the cell draws nothing.
void SetCell(cCellDraw& cell, int64_t x, int64_t y)
{
    // Positions are computed in 64 bits from unchecked picture and frame numbers. Clearing both
    // surfaces is the signal the drawing code tests for, so a wrapped coordinate never reaches a
    // blit.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
        cell.lpSurface = cell.lpAlternate = nullptr;
        return;
    }
    cell.nX = static_cast<int32_t>(x);
    cell.nY = static_cast<int32_t>(y);
}

// Saturating sum: a result beyond int32 sticks at the limit instead of wrapping to the other sign.
int32_t AddClamped(int64_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// The kind counts only while an effect number is set; otherwise kind 0 selects the plain drawing,
// whatever m_nKind still holds.
int EffectKindOf(const cCharaObj& chara)
{
    return chara.m_Effect.m_nEffect != 0 ? chara.m_Effect.m_nKind : 0;
}

// One frame of the effect unless the game is frozen; 1 when it ended.
int AdvanceEffect(cCharaObj& chara, int bNoAdvance)
{
    return bNoAdvance ? 0 : chara.m_Effect.Advance();
}

ModulateSettings TintOf(const cCellDraw& cell)
{
    return ModulateSettings{cell.dwTint, cell.dwTintOp};
}

// The cell drawn plainly at the graphic's place and size.
void DrawPlain(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell)
{
    if (!lpDest || !cell.lpSurface)
        return;
    const int x = chara.m_rcScreen[0];
    const int y = chara.m_rcScreen[1];
    const int w = chara.m_nImgW;
    const int h = chara.m_nImgH;
    // An enlarged cell has to be stretched from its own nW x nH to the image size, and its tint
    // needs the Direct3D context; without one it is stretched untinted. A cell of matching size is
    // copied 1:1.
    if (chara.IsEnlarged(cell)) {
        if (cell.bTint && g_D3DContext)
            D3DBltModulate(lpDest, x, y, w, h, cell.lpSurface, cell.nX, cell.nY, cell.nW, cell.nH, 1, TintOf(cell));
        else
            DDStretchBlt(lpDest, x, y, w, h, cell.lpSurface, cell.nX, cell.nY, cell.nW, cell.nH, 1);
    } else if (cell.bTint) {
        DDBltModulate(lpDest, x, y, w, h, cell.lpSurface, cell.nX, cell.nY, 1, TintOf(cell));
    } else {
        DDBlt(lpDest, x, y, w, h, cell.lpSurface, cell.nX, cell.nY, 1);
    }
}

// Where an effect reads the character's graphic (at its drawn size w x h) and where it draws it.
struct cEffectSource
{
    DDSURFACEDATA* lpSrc = nullptr;
    int sx = 0, sy = 0;
    // The picture for the other facing, which DrawFlip hands over as the second side.
    DDSURFACEDATA* lpAlt = nullptr;
    int ax = 0, ay = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool bWork = false;        // the enlarged graphic in the work surface
    int nScale = 1;            // the factor of the effect's distances: the scale when enlarged
};

// Queued copies of an open draw group are drawn at once while the effect works on pixels.
class cGroupPause
{
public:
    // Remembers whether a group was open at construction, so the destructor resumes only a group
    // that this object paused.
    cGroupPause() : m_bPaused(g_CurDrawGroup != nullptr)
    {
        if (m_bPaused)
            DDPauseDrawGroup();
    }
    ~cGroupPause()
    {
        if (m_bPaused)
            DDResumeDrawGroup();
    }
    cGroupPause(const cGroupPause&) = delete;
    cGroupPause& operator=(const cGroupPause&) = delete;

private:
    bool m_bPaused;
};

// The tint of the draw record as the per-draw colour of the effect's copies.
class cScopedTint
{
public:
    // The draw colour and colour operation are global state, so they are set only for a tinted
    // cell with a Direct3D context, and the destructor undoes exactly that case. Copies made
    // within the scope take the tint.
    explicit cScopedTint(const cCellDraw& cell) : m_bOn(cell.bTint && g_D3DContext)
    {
        if (m_bOn) {
            DDSetDrawColor(cell.dwTint);
            DDSetColorOp(cell.dwTintOp);
        }
    }
    ~cScopedTint()
    {
        if (m_bOn) {
            DDResetDrawColor();
            DDResetColorOp();
        }
    }
    cScopedTint(const cScopedTint&) = delete;
    cScopedTint& operator=(const cScopedTint&) = delete;

private:
    bool m_bOn;
};

// Gives the effects one form of source for both sizes. A cell of matching size is read in place
// from its picture; an enlarged one is first rendered at its full drawn size, and the effect then
// reads that copy from 0, 0. False means there is nothing to draw, and s must not be used.
bool PrepareSource(cCharaObj& chara, const cCellDraw& cell, cEffectSource& s)
{
    s.x = chara.m_rcScreen[0];
    s.y = chara.m_rcScreen[1];
    s.w = chara.m_nImgW;
    s.h = chara.m_nImgH;
    if (!chara.IsEnlarged(cell)) {
        s.lpSrc = cell.lpSurface;
        s.sx = cell.nX;
        s.sy = cell.nY;
        // The other facing uses the same cell coordinates; a cell without an alternate shows its
        // own picture on both sides.
        s.lpAlt = cell.lpAlternate ? cell.lpAlternate : cell.lpSurface;
        s.ax = cell.nX;
        s.ay = cell.nY;
        return s.lpSrc != nullptr;
    }
    DDSURFACEDATA* lpWork = SystemSurface(kSurfaceWork);
    // The tint goes into the pixels of the work copy here, so later steps must not apply it again.
    // That is why callers check bWork before passing on a tint.
    const bool bDrawn = cell.bTint ? chara.DrawCellTinted(cell, lpWork) : chara.DrawCellToWork(cell, lpWork);
    if (!bDrawn)
        return false;
    // Both sides point at the one work copy, so an enlarged character flips to the same facing.
    s.lpSrc = s.lpAlt = lpWork;
    s.bWork = true;
    s.nScale = chara.DrawScale();
    return true;
}

// The common frame of entries 1 to 16: with bDraw the cell is drawn by draw() from its source,
// the draw group paused and the tint set around it; then the effect advances.
template <class F>
int RunEffect(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int bNoAdvance, int bDraw, F draw)
{
    // Drawing is optional but the advance below is not, so an effect keeps its timing and can
    // still end while its character is invisible or has no picture.
    if (bDraw && lpDest && cell.lpSurface) {
        cGroupPause pause;
        cEffectSource s;
        if (PrepareSource(chara, cell, s)) {
            // An empty cell stands in when the work copy already carries the tint; otherwise the
            // colour would be applied twice. The tint is declared after the pause, so it is reset
            // before the draw group resumes.
            cScopedTint tint(s.bWork ? cCellDraw() : cell);
            draw(s);
        }
    }
    // Advancing comes after drawing: callers read the effect value first, so the frame shows the
    // value from before this step.
    return AdvanceEffect(chara, bNoAdvance);
}

// Returns null when there is no tint, when the work copy already carries it, or without Direct3D.
// Otherwise the result points into the caller's settings object, which must outlive the effect
// call.
const ModulateSettings* TintPointer(const cCellDraw& cell, ModulateSettings& settings, bool bWork)
{
    if (!cell.bTint || bWork || !g_D3DContext)
        return nullptr;
    settings = TintOf(cell);
    return &settings;
}

// The blink counter of "点滅" and "半透明": c counts advanced frames; at the interval (the entry's
// first parameter) the state flips and c starts again.
void StepBlink(cCharaObj& chara, int bNoAdvance)
{
    if (bNoAdvance)
        return;
    cCharaEffectInst& e = chara.m_Effect;
    // With an interval of 3 the counter goes 1, 2, 3; the third advanced frame flips the state and
    // restarts at 0. An interval of 1 or less flips on every advanced frame.
    if (++e.m_nCounter >= e.m_anParams[1]) {
        e.m_nState ^= 1;
        e.m_nCounter = 0;
    }
}

void StepWave(cCharaObj& chara, int bNoAdvance)
{
    if (bNoAdvance)
        return;
    cCharaEffectInst& e = chara.m_Effect;
    // The phase stays in 0..359: after 359 comes 0.
    e.m_nCounter = e.m_nCounter + 1 >= 360 ? 0 : e.m_nCounter + 1;
}

int DrawNone(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int, int bDraw)
{
    if (bDraw)
        DrawPlain(chara, lpDest, cell);
    // There is no effect to advance, so this entry never reports an end.
    return 0;
}

int DrawBurst(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        // The distance grows with the scale of an enlarged graphic: a value of 10 at scale 2
        // becomes 20. The product is taken in 64 bits and clamped.
        EffectBurst(lpDest, s.x, s.y, s.w, s.h, s.lpSrc, s.sx, s.sy, AddClamped(0, static_cast<int64_t>(v) * s.nScale),
                    1);
    });
}

int SplitStrip(int nLength, int nCount)
{
    // Rounds up so that the strips cover the whole length: 32 pixels in 5 parts give (32 + 4) / 5
    // = 7, and 5 x 7 = 35 reaches the edge. A count of 0 or less gives 0 instead of dividing by
    // it.
    return nCount > 0 ? (nLength + nCount - 1) / nCount : 0;
}

int DrawSplit(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d, int bColumns)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    const int p3 = chara.m_Effect.m_anParams[3];
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        EffectSplit(lpDest, s.x, s.y, s.w, s.h, SplitStrip(bColumns ? s.w : s.h, p3), v, s.lpSrc, s.sx, s.sy, 1,
                    bColumns);
    });
}

int DrawSplitRows(cCharaObj& c, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    return DrawSplit(c, lpDest, cell, n, d, 0);
}

int DrawSplitColumns(cCharaObj& c, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    return DrawSplit(c, lpDest, cell, n, d, 1);
}

int DrawWave(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d, int bColumns)
{
    const cCharaEffectInst& e = chara.m_Effect;
    const double v = e.m_dValue;
    const int nWaves = e.m_anParams[3];
    const int nRough = e.m_anParams[4];
    // Value and phase are copied before the steps at the end, so the frame is drawn with the state
    // it started with.
    const int nPhase = e.m_nCounter;
    if (d && lpDest && cell.lpSurface) {
        cGroupPause pause;
        cEffectSource s;
        if (PrepareSource(chara, cell, s)) {
            cScopedTint tint(s.bWork ? cCellDraw() : cell);
            EffectWave(lpDest, s.x, s.y, s.w, s.h, nWaves, v, nPhase, nRough, s.lpSrc, s.sx, s.sy, 1, bColumns);
        }
    }
    // The wave has a phase of its own beside the effect value, which RunEffect does not step; both
    // move even when nothing was drawn.
    StepWave(chara, n);
    return AdvanceEffect(chara, n);
}

int DrawWaveRows(cCharaObj& c, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    return DrawWave(c, lpDest, cell, n, d, 0);
}

int DrawWaveColumns(cCharaObj& c, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    return DrawWave(c, lpDest, cell, n, d, 1);
}

int DrawBlink(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    // State 1 shows the cell and state 0 hides it. The counter below runs in both, otherwise a
    // hidden character would never come back.
    if (d && chara.m_Effect.m_nState == 1)
        DrawPlain(chara, lpDest, cell);
    StepBlink(chara, n);
    return AdvanceEffect(chara, n);
}

int DrawRotate(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        EffectRotateArgs args;
        args.lpDest = lpDest;
        // The graphic's middle is both the pivot in the source and the target point, so it turns
        // in place: a 32 x 32 graphic at 100, 100 turns around 116, 116.
        args.nCenterX = s.x + (s.w >> 1);
        args.nCenterY = s.y + (s.h >> 1);
        args.nWidth = s.w;
        args.nHeight = s.h;
        args.nPivotX = s.w >> 1;
        args.nPivotY = s.h >> 1;
        args.nAngle = v;
        args.lpSrc = s.lpSrc;
        args.sx = s.sx;
        args.sy = s.sy;
        args.dwFlags = 1;
        EffectRotate(args);
    });
}

int DrawFlip(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        // Both sides get the same size, and the alternate picture is the reverse, so a character
        // turning over shows its other facing where one exists.
        EffectFlip(lpDest, s.x, s.y, s.w, s.h, s.lpSrc, s.sx, s.sy, s.lpAlt, s.ax, s.ay, s.w, s.h, 1, v, 0);
    });
}

int DrawCircle(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const double v = chara.m_Effect.m_dValue;
    // The band is kept at 1 or more, whatever the parameter holds.
    const int nBand = std::max(chara.m_Effect.m_anParams[3], 1);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        EffectCircleArgs args;
        args.lpDest = lpDest;
        args.nCenterX = s.x + (s.w >> 1);
        args.nCenterY = s.y + (s.h >> 1);
        args.nHalfWidth = s.w >> 1;
        args.nHalfHeight = s.h >> 1;
        // The radius is in unscaled pixels, so it is multiplied by the scale before truncation,
        // which keeps the fraction of the value.
        args.nRadius = TruncToInt(v * s.nScale);
        args.nBand = nBand;
        args.lpSrc = s.lpSrc;
        args.nSrcCenterX = s.sx + (s.w >> 1);
        args.nSrcCenterY = s.sy + (s.h >> 1);
        args.dwFlags = 1;
        EffectCircle(args);
    });
}

int DrawEnlarge(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const double v = chara.m_Effect.m_dValue;
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        // A value of 32 means unchanged size, and the difference is added to both width and
        // height. An unenlarged 32 x 32 cell at value 48 has e = 16, is drawn 48 x 48 and starts 8
        // pixels further left and up, so its centre stays put.
        const int e = s.bWork ? (TruncToInt((v - 32) * s.nScale) >> 1) : TruncToInt(v - 32);
        const int64_t w = static_cast<int64_t>(s.w) + e;
        const int64_t h = static_cast<int64_t>(s.h) + e;
        // A value that shrinks the graphic to nothing draws nothing: at value 0 a 32-pixel cell
        // has e = -32 and width 0.
        if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
            return;
        DDStretchBlt(lpDest, s.x - (e >> 1), s.y - (e >> 1), static_cast<int>(w), static_cast<int>(h), s.lpSrc, s.sx,
                     s.sy, s.w, s.h, 1);
    });
}

// The lens reaches g = (the larger offset x scale + half the graphic's width) x the lens factor
// around the graphic's centre; the graphic is put into the middle of a work square of side 4g.
constexpr double kLensFactor = 1.4142135623730951;

int DrawLens(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const cCharaEffectInst& e = chara.m_Effect;
    const double v = e.m_dValue;
    const int p3 = e.m_anParams[3];
    const int p4 = e.m_anParams[4];
    const int nScale = chara.DrawScale();
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        DDSURFACEDATA* lpWork = SystemSurface(kSurfaceLensWork);
        // For offsets 10 and -20, scale 1 and width 32 the reach is 20 + 16 = 36 and g = 50. The
        // square has side 200, the graphic starts at 100 - 16 = 84, and the lens reads around 110,
        // 80.
        const int64_t nReach = std::max(std::abs(static_cast<int64_t>(p3)), std::abs(static_cast<int64_t>(p4))) *
                                   nScale + (s.w >> 1);
        const int g = TruncToInt(static_cast<double>(nReach) * kLensFactor);
        // The square lies in a 640 x 480 work picture: a reach beyond it has nothing to magnify.
        if (g <= 0 || g > 4096)
            return;
        int W = 0;
        int H = 0;
        PictureSize(lpWork, W, H);
        // The work picture still holds the previous lens source, so the square is first filled
        // with the transparent colour: 0 with Direct3D, the colour key otherwise. The fill is cut
        // to the picture's size because 4g may exceed it.
        DDFillRectLocked(lpWork, 0, 0, std::min(4 * g, W), std::min(4 * g, H), g_D3DContext ? 0 : g_ColorKey);
        DDBlt(lpWork, 2 * g - (s.w >> 1), 2 * g - (s.h >> 1), s.w, s.h, s.lpSrc, s.sx, s.sy, 1);
        ModulateSettings settings;
        EffectLensArgs args{};
        args.lpDest = lpDest;
        // The destination centre and the source centre below carry the same scaled offsets, so the
        // lens magnifies the part of the graphic it lies over.
        args.nCenterX = s.x + (s.w >> 1) + p3 * nScale;
        args.nCenterY = s.y + (s.h >> 1) + p4 * nScale;
        args.nRadius = g;
        args.nDepth = TruncToInt(v);
        args.lpSrc = lpWork;
        args.nSrcCenterX = 2 * g + p3 * nScale;
        args.nSrcCenterY = 2 * g + p4 * nScale;
        // Keyed, so the cleared surroundings of the graphic in the square do not cover the
        // background.
        args.bKey = 1;
        args.bClearOutside = 0;
        args.lpSetting = TintPointer(cell, settings, s.bWork);
        EffectLens(args);
    });
}

int DrawColourChange(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    const int p3 = chara.m_Effect.m_anParams[3];
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        ModulateSettings settings;
        EffectColorChange(lpDest, s.x, s.y, s.w, s.h, s.lpSrc, s.sx, s.sy, 1, g_Palette, g_BlendTable, p3, v,
                          TintPointer(cell, settings, s.bWork));
    });
}

int DrawHalfClear(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    // Draws in state 0 only, the opposite of DrawBlink, so the graphic alternates between
    // half-transparent and absent.
    if (d && lpDest && cell.lpSurface && chara.m_Effect.m_nState == 0) {
        cGroupPause pause;
        cEffectSource s;
        if (PrepareSource(chara, cell, s)) {
            cScopedTint tint(s.bWork ? cCellDraw() : cell);
            EffectHalfTransparent(lpDest, s.x, s.y, s.w, s.h, s.lpSrc, s.sx, s.sy, 1, g_BlendTable);
        }
    }
    StepBlink(chara, n);
    return AdvanceEffect(chara, n);
}

int DrawMosaic(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        ModulateSettings settings;
        EffectMosaic(lpDest, s.x, s.y, s.w, s.h, v, s.lpSrc, s.sx, s.sy, 1, TintPointer(cell, settings, s.bWork));
    });
}

int DrawBlur(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int n, int d)
{
    const int v = TruncToInt(chara.m_Effect.m_dValue);
    return RunEffect(chara, lpDest, cell, n, d, [&](const cEffectSource& s) {
        ModulateSettings settings;
        EffectBlur(lpDest, s.x, s.y, s.w, s.h, v, v, s.lpSrc, s.sx, s.sy, 1, TintPointer(cell, settings, s.bWork));
    });
}

// The frame of a living or dying character drawn through its chara effect (steps 1 to 5 of the
// drawing); 1 when the effect ended (its number is then 0).
int DrawThroughEffect(cCharaObj& chara, DDSURFACEDATA* lpDest, int bNoAdvance)
{
    // Runs before the transparency test, so the animations of an invisible character keep their
    // time and it reappears on the right frame.
    const int nFrame = chara.CurrentFrame(bNoAdvance);
    if (chara.m_Def.m_bTransparent)
        return chara.DrawEffectOnly(bNoAdvance);
    chara.UpdateScreenRect();
    // A warp to screen coordinates holds the drawn position of its axis.
    if (chara.m_dDrawHoldX != 0) {
        chara.m_rcScreen[0] = TruncToInt(chara.m_dDrawHoldX);
        chara.m_rcScreen[2] = AddClamped(chara.m_rcScreen[0], chara.m_nImgW - 1);
    }
    if (chara.m_dDrawHoldY != 0) {
        chara.m_rcScreen[1] = TruncToInt(chara.m_dDrawHoldY);
        chara.m_rcScreen[3] = AddClamped(chara.m_rcScreen[1], chara.m_nImgH - 1);
    }
    cCellDraw tint;
    // FrameOffset writes its tint into a scratch cell because SelectFrame returns a fresh one; the
    // three tint fields are carried over afterwards.
    const int nOffset = chara.FrameOffset(tint);
    cCellDraw cell = cCharaObj::SelectFrame(1, chara.m_Def.m_byGraphicKind, chara.m_nImage,
                                            AddClamped(nFrame, nOffset), &chara, 0);
    cell.bTint = tint.bTint;
    cell.dwTint = tint.dwTint;
    cell.dwTintOp = tint.dwTintOp;
    const int r = CharaEffectDrawFor(EffectKindOf(chara))(chara, lpDest, cell, bNoAdvance, 1);
    // Resetting clears the effect number, so the next frame draws plainly. The returned 1 is what
    // tells DrawDying that the effect is over.
    if (r)
        chara.m_Effect.Reset();
    return r;
}

// Counter of the distance-range colours, 0..31.
int s_nRangeCounter = 0;

bool PaletteAnimation()
{
    // In this 8-bit mode the colour indices of boxes and ranges are left fixed rather than cycled
    // by the counters here.
    return g_DDContext && g_Display.nBpp == 8 && g_SystemData.m_bInvincibleColorAnime;
}

} // namespace

// Indexed by the kind: 0 none, 1 "破裂", 2-3 "分割", 4-5 "波", 6 "点滅", 7 "回転A", 8 "回転B",
// 9 "回転（奥）", 10 "円", 11 "拡大", 12 "レンズ", 13 "色変化", 14 "半透明", 15 "モザイク", 16 "ぼかし".
const CharaEffectDrawFunc CharaEffectDrawTable[kCharaEffectKindCount] = {
    DrawNone,   DrawBurst,  DrawSplitRows, DrawSplitColumns, DrawWaveRows,     DrawWaveColumns,
    DrawBlink,  DrawRotate, DrawRotate,    DrawFlip,         DrawCircle,       DrawEnlarge,
    DrawLens,   DrawColourChange, DrawHalfClear, DrawMosaic, DrawBlur,
};
static_assert(sizeof(CharaEffectDrawTable) / sizeof(CharaEffectDrawTable[0]) == 17,
              "one drawing per chara effect kind");

// Any kind outside the table falls back to entry 0, so the result can be called without a check.
CharaEffectDrawFunc CharaEffectDrawFor(int nKind)
{
    return nKind >= 0 && nKind < kCharaEffectKindCount ? CharaEffectDrawTable[nKind] : CharaEffectDrawTable[0];
}

// Chooses between the two sets of picture surfaces; SelectFrame uses it for the base index of the
// block, chara, item and special pictures.
bool UseFirstSurfaces()
{
    return g_DDContext && g_SystemIni.m_nDDVideoStretch != 0 && g_Display.nBpp != 8;
}

// Steps the base animation and the list of overlaid ones, then decides which of them is shown.
// With bNoAdvance the choice is still made, from unchanged counters.
int cCharaObj::CurrentFrame(int bNoAdvance)
{
    if (!bNoAdvance) {
        // The base animation steps even while a list entry hides it, so it has moved on when that
        // entry is gone.
        m_anime.Step();
        for (auto it = m_lAnimes.begin(); it != m_lAnimes.end();) {
            if (it->m_bPaused) {
                ++it;
                continue;
            }
            if (it->m_player.Step() == PlayStep::kEnd) {
                // An ended entry leaves the list, and DropAnime supplies the iterator to go on
                // with, so the loop must not increment here.
                it = DropAnime(it);
                continue;
            }
            // The count runs on below 0 while an entry stays on its loop frame; the test stops it
            // at the int32 minimum instead of overflowing.
            if (it->m_nRemain > INT32_MIN)
                --it->m_nRemain;
            ++it;
        }
    }
    // The entry shown: a held entry on its loop frame (remaining 0 or less) closest to zero wins;
    // otherwise the held entry with the fewest remaining frames, else the first entry.
    const cCharaAnime* lpChosen = nullptr;
    // Holds the remaining count of the entry chosen so far. Held entries with 5, 3, -2 and -1 take
    // over in turn: 3 and -2 because they are smaller, then -1 because it is closer to zero than
    // -2.
    int64_t a = INT32_MAX;
    bool bHeld = false;
    for (const cCharaAnime& e : m_lAnimes) {
        if (e.m_bPaused)
            continue;
        const int64_t r = e.m_nRemain;
        if (bHeld) {
            // Once two entries on loop frames have met, fewer remaining frames no longer win; only
            // a count at or below 0 that is closer to zero does.
            if (r <= 0 && a <= 0 && a < r) {
                lpChosen = &e;
                a = r;
            }
        } else if (e.m_bHold) {
            // A second entry on its loop frame takes over only when it is closer to zero.
            if (r <= 0 && a <= 0) {
                if (a < r) {
                    lpChosen = &e;
                    a = r;
                }
                bHeld = true;
            } else if (r < a) {
                lpChosen = &e;
                a = r;
            }
        } else if (!lpChosen) {
            lpChosen = &e;
            // Left at the maximum so that a later held entry with a smaller count replaces this
            // one.
            a = INT32_MAX;
        }
    }
    return lpChosen ? lpChosen->m_player.Current() : m_anime.Current();
}

// Adds the shifts for flight, block and invincibility to the character's own shift and may put the
// invincible colour into the cell; other cell fields stay untouched.
int cCharaObj::FrameOffset(cCellDraw& cell) const
{
    int64_t nOffset = m_Def.m_sGraphicShift;
    const cVector<cDbAnimeSet>& sets = g_Database.m_AnimeSets;
    // An index outside the anime sets drops the set's offsets but keeps the graphic shift and the
    // tint.
    const cDbAnimeSet* lpSet =
        m_Def.m_sAnimeSet >= 0 && m_Def.m_sAnimeSet < sets.Size() ? &sets[m_Def.m_sAnimeSet] : nullptr;
    if (lpSet && m_bFlying)
        nOffset += lpSet->m_nFlightOffset;
    if (lpSet && m_Def.m_bBlock)
        nOffset += lpSet->m_nBlockOffset;
    if (m_Def.m_byInvincible) {
        if (lpSet)
            nOffset += lpSet->m_nInvincibleOffset;
        const int nColour = m_Def.m_byInvincibleEffect;
        // The range test guards the colour table: numbers outside 1..9 leave the graphic untinted.
        if (g_D3DContext && g_SystemData.m_bInvincibleEffect && nColour >= 1 && nColour <= 9) {
            cell.bTint = 1;
            cell.dwTint = kInvincibleColors[nColour].dwColor;
            cell.dwTintOp = kInvincibleColors[nColour].dwOp;
        }
    }
    return AddClamped(nOffset, 0);
}

// Maps a graphic kind and number to a surface and a cell position. Here a is the graphic number
// and b the frame, while c is an extra offset that characters pass as 0 and items as their
// animation frame. Mode 1 honours the facing and is used for characters, 2 for items and 0 for
// icons. A case that breaks off early leaves the cell without a surface, so nothing is drawn.
cCellDraw cCharaObj::SelectFrame(int nMode, int nKind, int a, int b, const cGameObj* lpObj, int c)
{
    cCellDraw cell;
    const bool bFirst = UseFirstSurfaces();
    // Without an object the facing counts as left.
    const int r = lpObj && lpObj->m_bRight ? 1 : 0;
    const int64_t A = a;
    switch (nKind) {
    case kGraphicBlock:
        if (a < 0)
            break;
        cell.lpSurface = cell.lpAlternate = SystemSurface(bFirst ? 2 : 3);
        // Numbers run down a column of 15 and then to the next one: 17 gives x = 32, y = 64.
        SetCell(cell, A / 15 * 32, A % 15 * 32);
        break;
    case kGraphicChara: {
        const int64_t k = A / 15;
        const int nBase = bFirst ? 4 : 22;
        int64_t x = 0;
        int nFirst = 0;
        int nAlt = 0;
        if (nMode == 1) {
            x = (static_cast<int64_t>(b) + c) * 32;
            // Each picture has two neighbouring surfaces, one per facing. With base 4, number 17
            // and facing right, k is 1, the cell comes from surface 7 and the alternate from 6.
            nFirst = nBase + static_cast<int>(2 * k) + r;
            nAlt = nBase + static_cast<int>(2 * k) + 1 - r;
        } else {
            // Outside mode 1 the frames 0 to 19 lie on the first surface and those from 20 on the
            // second: frame 23 is x = 96 there. A negative frame gives a negative x and ends in
            // the fallback below.
            x = static_cast<int64_t>(b % 20) * 32;
            nFirst = nAlt = nBase + static_cast<int>(2 * k) + (b >= 20 ? 1 : 0);
        }
        const int64_t y = A % 15 * 32;
        // A chara picture beyond the eight, or a cell outside its picture, shows cell 0.
        if (a < 0 || k >= 8 || !CellInside(SystemSurface(nFirst), x, y, 32, 32)) {
            cell.lpSurface = SystemSurface(nBase);
            cell.lpAlternate = SystemSurface(nBase + 1);
            SetCell(cell, 0, 0);
            break;
        }
        cell.lpSurface = SystemSurface(nFirst);
        cell.lpAlternate = SystemSurface(nAlt);
        SetCell(cell, x, y);
        break;
    }
    case kGraphicItem:
        if (a < 0)
            break;
        cell.lpSurface = cell.lpAlternate = SystemSurface(bFirst ? 40 : 41);
        // A column is 64 wide and holds two cells side by side: number 17 with c = 1 in mode 2
        // gives x = 64 + 32 = 96, y = 64.
        SetCell(cell, A / 15 * 64 + (nMode == 2 ? static_cast<int64_t>(c) * 32 : 0), A % 15 * 32);
        break;
    case kGraphicShot:
        if (a < 0)
            break;
        if (nMode == 1) {
            cell.lpSurface = SystemSurface(64 + r);
            cell.lpAlternate = SystemSurface(65 - r);
        } else {
            cell.lpSurface = cell.lpAlternate = SystemSurface(64);
        }
        // Shots have 30 rows to a column, and the frame b plays no part.
        SetCell(cell, A / 30 * 64, A % 30 * 32);
        break;
    case kGraphicSpecial: {
        // Special bitmap entry a owns surfaces 4a - 4 .. 4a - 1; entry 0 and entries beyond the
        // loaded ones draw nothing.
        if (a <= 0 || 4 * A > g_CharaBmpSurfaces.Size())
            break;
        // Of an entry's four surfaces the flag picks a pair and the facing one of that pair: entry
        // 2 without the first set starts at 4 + 2 = 6 and uses 6 or 7.
        const int nBase = static_cast<int>(4 * A - 4) + (bFirst ? 0 : 2);
        if (nMode == 1) {
            cell.lpSurface = &g_CharaBmpSurfaces[nBase + r];
            cell.lpAlternate = &g_CharaBmpSurfaces[nBase + 1 - r];
        } else {
            cell.lpSurface = cell.lpAlternate = &g_CharaBmpSurfaces[nBase];
        }
        int f = 0;
        const cVector<cDbCharaBmp>& bmps = g_Database.m_CharaBmps;
        // The limit of 16 keeps 16 / f at 1 or more, so the division below cannot be by zero.
        // Sizes outside 1..16 are treated as ordinary 32-pixel cells.
        if (a < bmps.Size() && bmps[a].m_bGiant && bmps[a].m_nGiantSize >= 1 && bmps[a].m_nGiantSize <= 16)
            f = bmps[a].m_nGiantSize;
        const int64_t B = nMode == 1 ? static_cast<int64_t>(b) + c : b;
        if (f) {
            // Giant cells are f x 32 pixels, as many to a row as fit into 16 small ones. With f =
            // 3 a row holds 5; frame 7 is in row 1, column 2, at x = 192, y = 96, and measures 96
            // x 96.
            const int64_t nPerRow = 16 / f;
            int64_t q = B / nPerRow;
            int64_t m = B % nPerRow;
            cell.bScaledCell = 1;
            cell.nCellFactor = f;
            cell.nW = cell.nH = f * 32;
            SetCell(cell, m * f * 32, q * f * 32);
        } else {
            SetCell(cell, B % 16 * 32, B / 16 * 32);
        }
        break;
    }
    default:
        break;
    }
    return cell;
}

int cCharaObj::DrawScale() const
{
    // A giant value of 0 counts as scale 1, so the result can be used as a factor.
    return std::max<int>(m_Def.m_byGiant, 1);
}

bool cCharaObj::IsEnlarged(const cCellDraw& cell) const
{
    // A giant cell already has the size of its factor, so a factor-3 cell at scale 3 is copied as
    // it is, while at scale 1 or 2 it must be stretched.
    return cell.bScaledCell ? DrawScale() != cell.nCellFactor : DrawScale() > 1;
}

bool cCharaObj::DrawCellToWork(const cCellDraw& cell, DDSURFACEDATA* lpWork) const
{
    if (!lpWork || !cell.lpSurface || m_nImgW <= 0 || m_nImgH <= 0)
        return false;
    // The copy below is keyed and skips transparent pixels, so without this fill the previous
    // graphic would show through the gaps.
    DDFillRectLocked(lpWork, 0, 0, m_nImgW, m_nImgH, g_D3DContext ? 0 : g_ColorKey);
    DDStretchBlt(lpWork, 0, 0, m_nImgW, m_nImgH, cell.lpSurface, cell.nX, cell.nY, cell.nW, cell.nH, 1);
    return true;
}

bool cCharaObj::DrawCellTinted(const cCellDraw& cell, DDSURFACEDATA* lpWork) const
{
    // Without a tint or Direct3D the plain copy does the same work, so callers need not tell the
    // cases apart.
    if (!cell.bTint || !g_D3DContext)
        return DrawCellToWork(cell, lpWork);
    if (!lpWork || !cell.lpSurface || m_nImgW <= 0 || m_nImgH <= 0)
        return false;
    DDFillRectLocked(lpWork, 0, 0, m_nImgW, m_nImgH, 0);
    D3DBltModulate(lpWork, 0, 0, m_nImgW, m_nImgH, cell.lpSurface, cell.nX, cell.nY, cell.nW, cell.nH, 1,
                   TintOf(cell));
    return true;
}

void cCharaObj::Draw(DDSURFACEDATA* lpDest, int bNoAdvance)
{
    // Must come first: it refreshes the screen rectangle used for the mark, and the mark then lies
    // on top, unaffected by the effect.
    DrawThroughEffect(*this, lpDest, bNoAdvance);
    if (m_Def.m_bTransparent || !lpDest || !m_Def.m_byMarkDisp || m_Def.m_sMarkNo < 0)
        return;
    const int nMark = m_Def.m_sMarkNo;
    DDSURFACEDATA* lpMark = SystemSurface(kSurfaceMark);
    if (DrawScale() > 1)
        DDStretchBlt(lpDest, m_rcScreen[0], m_rcScreen[1], m_nImgW, m_nImgH, lpMark, nMark / 15 * 32,
                     nMark % 15 * 32, 32, 32, 1);
    else
        DDBlt(lpDest, m_rcScreen[0], m_rcScreen[1], 32, 32, lpMark, nMark / 15 * 32, nMark % 15 * 32, 1);
}

// Returns 1 once the dying character is finished. Others are done when their effect ends, or at
// once if none runs; a player-controlled one waits for a further count after the effect.
int cCharaObj::DrawDying(DDSURFACEDATA* lpDest, int bNoAdvance)
{
    const bool bRunning = m_Effect.m_nEffect != 0;
    if (!IsPlayerControlled()) {
        if (!bRunning)
            return 1;
        return DrawThroughEffect(*this, lpDest, bNoAdvance);
    }
    if (bRunning) {
        DrawThroughEffect(*this, lpDest, bNoAdvance);
        return 0;
    }
    if (!bNoAdvance && m_nDyingCount < INT32_MAX)
        ++m_nDyingCount;
    // The count must exceed the frame rate: at a rate of 60, starting from 0, the 61st advanced
    // call returns 1.
    return m_nDyingCount > g_SceneManager.m_nFrameRate ? 1 : 0;
}

int cCharaObj::DrawEffectOnly(int bNoAdvance)
{
    // The null destination, the empty cell and bDraw = 0 suppress drawing, while the entry still
    // steps its blink or wave counters and the effect.
    const int r = CharaEffectDrawFor(EffectKindOf(*this))(*this, nullptr, cCellDraw(), bNoAdvance, 0);
    if (r)
        m_Effect.Reset();
    return r;
}

void cCharaObj::DrawGauge(DDSURFACEDATA* lpDest, cGaugeAnime& gauge, int bSp)
{
    // A dying character's gauge is hidden and its timer stands still.
    if (gauge.nTimer <= 0 || m_bDying)
        return;
    DDSURFACEDATA* lpAcc = SystemSurface(kSurfaceAccessory);
    int W = 0;
    int H = 0;
    PictureSize(lpAcc, W, H);
    // The height of the picture decides its layout. With rows from 208 and step 2, 208 is the
    // background, 210 the bar, 212 the bar past its threshold, 214 the lost part and 216 the
    // gained part; the other layout starts at 128 with step 16.
    const int R = H > 208 ? 208 : 128;
    const int g = H > 208 ? 2 : 16;
    const int x = m_rcScreen[0] + m_nImgW / 2 - 25;
    const int y = m_rcScreen[1] - (bSp ? 7 : 3);
    const int sx = bSp ? 64 : 0;
    DDBlt(lpDest, x, y, kGaugeWidth, kGaugeHeight, lpAcc, sx, R, 1);
    const int nWarn = bSp ? TestGaugeThreshold(3, m_nSp, m_Def.m_nSp) : TestGaugeThreshold(2, m_nHp, m_Def.m_nHp);
    if (gauge.nBar > 0)
        DDBlt(lpDest, x, y, gauge.nBar, kGaugeHeight, lpAcc, sx, nWarn ? R + 2 * g : R + g, 1);
    // A gain colours the end of the bar and a loss the stretch beyond it. With a bar of 30, a
    // change of 8 covers 22 to 29 and a change of -8 covers 30 to 37.
    const int m = TruncToInt(gauge.dChange);
    if (m > 0)
        DDBlt(lpDest, x + gauge.nBar - m, y, m, kGaugeHeight, lpAcc, sx, R + 4 * g, 1);
    else if (m < 0 && m > INT32_MIN)
        DDBlt(lpDest, x + gauge.nBar, y, -m, kGaugeHeight, lpAcc, sx, R + 3 * g, 1);
    // The timer runs once per drawing, and there is no flag to hold it. The change is reduced by
    // one share per drawing until the timer falls below 60, when it is dropped and the bar stays
    // alone.
    --gauge.nTimer;
    if (gauge.nTimer < 60) {
        gauge.dChange = 0;
        gauge.dShare = 0;
    } else {
        gauge.dChange -= gauge.dShare;
    }
}

void cCharaObj::DrawSight(DDSURFACEDATA* lpDest)
{
    if (!lpDest || m_Def.m_byViewShape == 0)
        return;
    DDSURFACEDATA* lpSight = SystemSurface(kSurfaceSight);
    int W = 0;
    int H = 0;
    PictureSize(lpSight, W, H);
    // Chooses the 640 x 480 window of the sight picture that puts its centre on the character's.
    // With a picture 1280 wide and a 32-pixel graphic at x = 100, sx = 640 - 16 - 100 = 524, so
    // screen column 116 shows column 640.
    int64_t sx = W / 2 - m_nImgW / 2 - static_cast<int64_t>(m_rcScreen[0]);
    int64_t sy = H / 2 - m_nImgH / 2 - static_cast<int64_t>(m_rcScreen[1]);
    // Shapes 2 and 4 lie in front of the character.
    if (m_Def.m_byViewShape == 2 || m_Def.m_byViewShape == 4)
        sx += DirSign() * static_cast<int64_t>(m_nImgW / 2) - DirSign() * static_cast<int64_t>(m_nSight);
    // Keeps the window inside the picture. The inner maximum matters for a picture smaller than
    // the screen: a clamp whose upper bound is below its lower one is undefined.
    sx = std::clamp<int64_t>(sx, 0, std::max(W - 640, 0));
    sy = std::clamp<int64_t>(sy, 0, std::max(H - 480, 0));
    DDBlt(lpDest, 0, 0, 640, 480, lpSight, static_cast<int>(sx), static_cast<int>(sy), 1);
}

void cPlayerChara::Draw(DDSURFACEDATA* lpDest, int bNoAdvance)
{
    // The boxes are placed from the screen rectangle, which this call refreshes.
    cCharaObj::Draw(lpDest, bNoAdvance);
    for (cBoxView& view : m_vBoxViews) {
        if (view.nMode == 0)
            continue;
        int64_t x = static_cast<int64_t>(m_rcScreen[0]) + m_nImgOffX;
        int64_t y = static_cast<int64_t>(m_rcScreen[1]) + m_nImgOffY;
        const cCharaBox* lpBox = view.nKind == cBoxView::kContactBox ? &m_ContactBox
                                 : view.nKind == cBoxView::kItemBox  ? &m_ItemBox
                                 : view.nKind == cBoxView::kShotBox  ? &m_ShotBox
                                                                     : nullptr;
        // Other kinds have no box of their own and stay at the image offset.
        if (lpBox) {
            x += lpBox->anCur[0];
            y += lpBox->anCur[1];
        }
        view.nX = AddClamped(x, 0);
        view.nY = AddClamped(y, 0);
        const DWORD dwColour =
            static_cast<DWORD>(PaletteAnimation() ? view.nColor : view.nColor + (view.nBlink >> 3));
        if (view.nMode == 1)
            DDFillRectPal(lpDest, view.nX, view.nY, view.nW, view.nH, dwColour);
        else
            DrawFrameRect(lpDest, view.nX, view.nY, view.nW, view.nH, 1, dwColour);
        // Runs through 0..31, so the colour above moves by 0 to 3. It steps on each drawing,
        // bNoAdvance or not, but stands still while the view is off.
        view.nBlink = view.nBlink + 1 >= 32 ? 0 : view.nBlink + 1;
    }
}

void cNpcChara::DrawMarker(DDSURFACEDATA* lpDest)
{
    const cItemObj& item = m_CarriedItem;
    if (!item.m_bHeld || !m_bOnScreen || m_Def.m_bTransparent || item.m_Item.m_bTransparent)
        return;
    ++m_nMarkerCount;
    // The count runs from 1 to 96 and restarts, so the icon is hidden for 63 calls and shown for
    // 33. For a 32-pixel item it sits 8 pixels left of the character's centre and 16 above its
    // top.
    if (m_nMarkerCount >= 64)
        DrawGraphicIcon(lpDest, m_rcScreen[0] + m_nImgW / 2 - item.m_nImgW / 4, m_rcScreen[1] - item.m_nImgH / 2,
                        item.m_Item.m_byGraphicKind, item.m_nImage, item.m_Item.m_sGraphicFrame);
    if (m_nMarkerCount >= 96)
        m_nMarkerCount = 0;
}

void cItemObj::Draw(DDSURFACEDATA* lpDest, int bNoAdvance)
{
    if (m_Item.m_bTransparent)
        return;
    // A transparent item has already returned, so its animation stands still while it is
    // invisible.
    const int a = bNoAdvance ? m_anime.Current() : m_anime.Step();
    const cCellDraw cell = cCharaObj::SelectFrame(2, m_Item.m_byGraphicKind, m_nImage, m_Item.m_sGraphicFrame, this, a);
    // The scale is recovered from the ratio of drawn to base width; a base width of 0 counts as
    // scale 1 instead of dividing by zero.
    const int nScale = m_nBaseImgW > 0 ? std::max(m_nImgW / m_nBaseImgW, 1) : 1;
    const int f = cell.bScaledCell ? cell.nCellFactor : 1;
    if (lpDest && cell.lpSurface) {
        // As in IsEnlarged: a giant cell whose factor equals the scale is copied without
        // stretching.
        const bool bEnlarged = cell.bScaledCell ? nScale != f : nScale > 1;
        if (bEnlarged)
            DDStretchBlt(lpDest, m_rcScreen[0], m_rcScreen[1], m_nImgW, m_nImgH, cell.lpSurface, cell.nX, cell.nY,
                         m_nBaseImgW * f, m_nBaseImgH * f, 1);
        else
            DDBlt(lpDest, m_rcScreen[0], m_rcScreen[1], m_nImgW, m_nImgH, cell.lpSurface, cell.nX, cell.nY, 1);
    }
    if (!lpDest || m_Item.m_byMarkDisp != 1 || m_Item.m_sMarkNo < 0)
        return;
    const int d = m_Item.m_sMarkNo;
    DDSURFACEDATA* lpMark = SystemSurface(kSurfaceMark);
    if (nScale > 1)
        DDStretchBlt(lpDest, m_rcScreen[0], m_rcScreen[1], m_nImgW, m_nImgH, lpMark, d / 15 * 32, d % 15 * 32,
                     m_nBaseImgW, m_nBaseImgH, 1);
    else
        DDBlt(lpDest, m_rcScreen[0], m_rcScreen[1], 32, 32, lpMark, d / 15 * 32, d % 15 * 32, 1);
}

void DrawGraphicIcon(DDSURFACEDATA* lpDest, int x, int y, int nKind, int nNumber, int nSub)
{
    if (!lpDest || nNumber < 0)
        return;
    // Items have ready 16-pixel icons, two side by side per 32-wide column: number 17 with nSub 1
    // gives x = 32 + 16 = 48, y = 32. Other kinds shrink their normal cell to 16 x 16.
    if (nKind == kGraphicItem) {
        const int64_t sx = static_cast<int64_t>(nNumber) / 15 * 32 + static_cast<int64_t>(nSub) * 16;
        if (sx < 0 || sx > INT32_MAX)
            return;
        DDBlt(lpDest, x, y, 16, 16, SystemSurface(kSurfaceItemMini), static_cast<int>(sx), nNumber % 15 * 16, 1);
        return;
    }
    const cCellDraw cell = cCharaObj::SelectFrame(0, nKind, nNumber, nSub, nullptr, 0);
    if (cell.lpSurface)
        DDStretchBlt(lpDest, x, y, 16, 16, cell.lpSurface, cell.nX, cell.nY, cell.nW, cell.nH, 1);
}

// Players are searched first, so they win if a number occurs twice. The pointer is borrowed from
// the list that owns the character; null means no match.
cCharaObj* FindCharaByNo(int nNo)
{
    for (const auto& lpPlayer : g_Players) {
        if (lpPlayer && lpPlayer->m_nNo == nNo)
            return lpPlayer.get();
    }
    for (const auto& lpChara : g_Charas) {
        if (lpChara && lpChara->m_nNo == nNo)
            return lpChara.get();
    }
    return nullptr;
}

void DrawDistanceRange(DDSURFACEDATA* lpDest, cCharaObj& chara, int nMode, int nDistance, int nColour)
{
    if (!lpDest || nMode < 0 || nMode > 6)
        return;
    const DWORD dwColour = static_cast<DWORD>(std::clamp(nColour, 0, 255));
    if (nMode == 6) {
        DrawCirclePal(lpDest, chara.ScreenCentreX(), chara.ScreenCentreY(), nDistance, dwColour);
        return;
    }
    // Modes 0 to 2 measure horizontally and 3 to 5 vertically, in the same order of sides: mode 4
    // is vertical and front.
    const bool bVertical = nMode >= 3;
    const int nKind = nMode % 3; // 0 both sides, 1 front, 2 back
    const bool bRight = chara.m_bRight != 0;
    int nBefore = nDistance;
    int nAfter = nDistance;
    // Before is the side of smaller coordinates and after the larger. Facing right puts the front
    // after, facing left before; the vertical modes use the same facing.
    if (nKind == 1) {
        nBefore = bRight ? 0 : nDistance;
        nAfter = bRight ? nDistance : 0;
    } else if (nKind == 2) {
        nBefore = bRight ? nDistance : 0;
        nAfter = bRight ? 0 : nDistance;
    }
    int nLo = 0;
    int nHi = 0;
    if (bVertical) {
        chara.JudgeRange(chara.m_rcScreen[1], chara.m_nImgH, nBefore, nAfter, nKind == 0, nLo, nHi);
        // The limits of a vertical range are lines across the full screen width; those of a
        // horizontal range, below, run its full height.
        DDFillRectPal(lpDest, 0, nLo, 640, 1, dwColour);
        DDFillRectPal(lpDest, 0, nHi, 640, 1, dwColour);
    } else {
        chara.JudgeRange(chara.m_rcScreen[0], chara.m_nImgW, nBefore, nAfter, nKind == 0, nLo, nHi);
        DDFillRectPal(lpDest, nLo, 0, 1, 480, dwColour);
        DDFillRectPal(lpDest, nHi, 0, 1, 480, dwColour);
    }
}

void DrawDistanceRanges(DDSURFACEDATA* lpDest)
{
    auto drawConds = [&](cCharaObj& chara, const cVector<cCond>& conds) {
        for (const cCond& cond : conds) {
            // "表示する", or "テストプレイ時のみ表示" during a test play.
            if (cond.m_byKind != 7 || !(cond.m_byLeftKind == 1 || (cond.m_byLeftKind == 2 && g_TestPlay)))
                continue;
            if (chara.m_Def.m_bTransparent && !cond.m_byRightSubject)
                continue;
            // The distance is given in units of 16 plus a remainder: value 3 and number 5 make 53
            // pixels.
            DrawDistanceRange(lpDest, chara, cond.m_byDirection, cond.m_nValue * 16 + cond.m_sRightNumber,
                              cond.m_byItem + s_nRangeCounter / 8);
        }
    };
    auto drawChara = [&](cCharaObj* lpChara) {
        if (!lpChara || lpChara->m_bRemoved)
            return;
        // Conditions occur both on the character itself and in each of its flows, and both are
        // searched.
        drawConds(*lpChara, lpChara->m_Def.m_vCond);
        for (const cEdFlow& flow : lpChara->m_Def.m_vFlow)
            drawConds(*lpChara, flow.m_vCond);
    };
    for (const auto& lpPlayer : g_Players)
        drawChara(lpPlayer.get());
    for (const auto& lpChara : g_Charas)
        drawChara(lpChara.get());
    // Stepped once after all characters, so the ranges of one frame share the same colour phase.
    if (!PaletteAnimation())
        s_nRangeCounter = s_nRangeCounter + 1 >= 32 ? 0 : s_nRangeCounter + 1;
}
