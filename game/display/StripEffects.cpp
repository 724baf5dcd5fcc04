/*
 * Draws a source picture as a set of rectangular copies, so that it waves, splits, bursts, turns
 * over or shows through a circle. Each planning function only does arithmetic and returns pieces
 * holding matching destination and source positions. The drawing functions hand those pieces to
 * DDBlt between DDBeginDrawGroup and DDEndDrawGroup, in planned order. The turn is the exception:
 * it plans an inset and a side, then makes one stretched copy without a group. Nothing is
 * remembered between calls, so the caller animates by passing a new phase, shift, distance, radius
 * or counter.
 */
#include "game/display/StripEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/display/Blit.h"
#include "game/display/Scene.h"

namespace {
// Degrees to radians for the wave (the turning effects use a slightly smaller constant).
constexpr double kWaveRadians = 0.017453292519943295;

// Array order is drawing order, so where pieces overlap the later one ends on top. The result of
// each DDBlt is dropped, and a piece that fails does not stop the rest.
void BlitPieces(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, const BlitPiece* lpPieces, std::size_t nPieces,
                DWORD dwFlags)
{
    for (std::size_t i = 0; i < nPieces; ++i) {
        const BlitPiece& p = lpPieces[i];
        DDBlt(lpDest, p.x, p.y, p.nWidth, p.nHeight, lpSrc, p.sx, p.sy, dwFlags);
    }
}

void BlitPieces(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, const std::vector<BlitPiece>& pieces, DWORD dwFlags)
{
    BlitPieces(lpDest, lpSrc, pieces.data(), pieces.size(), dwFlags);
}

// Half chord of a circle of radius r at row offset i, one less where it reaches the radius.
int HalfChord(int r, int i)
{
    // Squaring in double keeps a large radius from overflowing int. With r = 5, row 3 gives
    // sqrt(25 - 9) = 4, while row 0 gives 5, which reaches the radius and is cut to 4.
    const double d = static_cast<double>(r) * r - static_cast<double>(i) * i;
    int c = d > 0 ? static_cast<int>(std::floor(std::sqrt(d))) : 0;
    if (c >= r)
        c -= 1;
    return c;
}
} // namespace

std::vector<BlitPiece> PlanWave(int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude, int nPhase,
                                int nThick, int sx, int sy, int bColumns)
{
    std::vector<BlitPiece> pieces;
    if (nThick <= 0)
        return pieces;
    // The factor nWaves also multiplies nPhase: with two waves, a phase step of 180 degrees
    // already brings the same picture back.
    const double k = nWaves * kWaveRadians;
    const int nExtent = bColumns ? nWidth : nHeight;
    double dAcc = 0.0;
    for (int s = 0; s < nExtent; s += nThick) {
        // The angle advances before it is used, so the first strip is already one step past
        // nPhase. For an extent of 100 and strips of 10 each step is 36 degrees; with one wave,
        // phase 0 and amplitude 8 the first offset is 8 * sin 36 = 4.7, truncated to 4.
        dAcc += (360.0 / nExtent) * nThick;
        const int nOffset = static_cast<int>(std::trunc(dAmplitude * std::sin(k * (nPhase + dAcc))));
        const int nSize = std::min(nThick, nExtent - s);
        if (bColumns)
            pieces.push_back({x + s, y + nOffset, nSize, nHeight, sx + s, sy});
        else
            pieces.push_back({x + nOffset, y + s, nWidth, nSize, sx, sy + s});
    }
    return pieces;
}

std::vector<BlitPiece> PlanSplit(int x, int y, int nWidth, int nHeight, int nStrip, int nShift, int sx, int sy,
                                 int bColumns)
{
    std::vector<BlitPiece> pieces;
    if (nStrip <= 0) {
        pieces.push_back({x, y, nWidth, nHeight, sx, sy});
        return pieces;
    }
    const int nExtent = bColumns ? nWidth : nHeight;
    for (int nParity : {1, 0}) {
        // The 64-bit counter lets a very wide strip step by two widths without overflow. Height
        // 50, strip 20 and shift 3 give rows 20-39 moved by -3, then rows 0-19 and the short strip
        // 40-49 moved by +3.
        for (long long s = static_cast<long long>(nParity) * nStrip; s < nExtent; s += 2LL * nStrip) {
            const int o = static_cast<int>(s);
            const int nSize = std::min(nStrip, nExtent - o);
            const int d = nParity ? -nShift : nShift;
            if (bColumns)
                pieces.push_back({x + o, y + d, nSize, nHeight, sx + o, sy});
            else
                pieces.push_back({x + d, y + o, nWidth, nSize, sx, sy + o});
        }
    }
    return pieces;
}

std::vector<BlitPiece> PlanBurst(int x, int y, int nWidth, int nHeight, int sx, int sy, int nDistance)
{
    BlitPiece pieces[kBurstPieces];
    PlanBurst(x, y, nWidth, nHeight, sx, sy, nDistance, pieces);
    return std::vector<BlitPiece>(std::begin(pieces), std::end(pieces));
}

void PlanBurst(int x, int y, int nWidth, int nHeight, int sx, int sy, int nDistance, BlitPiece (&pieces)[kBurstPieces])
{
    // Halving rounds down, so an odd last column or row belongs to no quarter: width 33 gives two
    // halves of 16.
    const int hw = nWidth >> 1;
    const int hh = nHeight >> 1;
    // Each quarter moves outward by nDistance on both axes, which leaves a gap of twice nDistance
    // between neighbours.
    pieces[0] = {x - nDistance, y - nDistance, hw, hh, sx, sy};
    pieces[1] = {x + hw + nDistance, y - nDistance, hw, hh, sx + hw, sy};
    pieces[2] = {x - nDistance, y + hh + nDistance, hw, hh, sx, sy + hh};
    pieces[3] = {x + hw + nDistance, y + hh + nDistance, hw, hh, sx + hw, sy + hh};
}

bool PlanFlip(int nWidth, int nHeight, int nCounter, int nDirection, int* lpInset, bool* lpBack)
{
    if (nDirection != 0 && nDirection != 1)
        return false;
    const int nSize = nDirection == 0 ? nWidth : nHeight;
    // A size below 2 would make the half size t zero, and the divisions below would fail.
    if (nSize < 2)
        return false;
    const int c = std::max(nCounter, 0);
    // One half size of counts closes the picture and the next opens it on the other side. For size
    // 100, counts 0-49 give insets 0-49 of the front, 50-99 give 49-0 of the back, 100-149 close
    // the back, and 150 shows the front again at inset 49.
    const int t = nSize >> 1;
    const int r = c % t;
    *lpInset = (c / t) % 2 == 0 ? r : t - r - 1;
    *lpBack = ((static_cast<long long>(c) + t) / nSize) % 2 == 1;
    return true;
}

std::vector<BlitPiece> PlanCircle(const EffectCircleArgs& a, int nSrcWidth)
{
    std::vector<BlitPiece> pieces;
    const int r = a.nRadius;
    const int b = a.nBand;
    if (r <= 0 || b <= 0)
        return pieces;
    // Both limits are source columns. The destination needs no limits of its own because addSpan
    // shifts it together with the source.
    const int nLeft = std::max(a.nSrcCenterX - a.nHalfWidth, 0);
    const int nRight = std::min(a.nSrcCenterX + a.nHalfWidth, nSrcWidth);
    const int hh = a.nHalfHeight;
    // One span of nRows rows at row offset i, its chord taken at row offset m.
    auto addSpan = [&](int i, int m, int nRows) {
        const int c = HalfChord(r, m);
        int ssx = a.nSrcCenterX - c;
        int dsx = a.nCenterX - c;
        int w = 2 * c;
        // Cutting the left side moves source and destination by the same amount, so the remaining
        // pixels keep their place in the circle.
        if (ssx < nLeft) {
            const int d = nLeft - ssx;
            ssx += d;
            dsx += d;
            w -= d;
        }
        if (ssx + w >= nRight)
            w = nRight - ssx;
        if (w > 0 && nRows > 0)
            pieces.push_back({dsx, a.nCenterY + i, w, nRows, ssx, a.nSrcCenterY + i});
    };
    // With one row per span every row gets its own exact chord. The row at -r has chord 0 and is
    // dropped by the width test.
    if (b == 1) {
        for (int i = r - 1; i >= -r; --i) {
            if (i >= hh)
                continue;
            if (i < -hh)
                break;
            addSpan(i, i, 1);
        }
        return pieces;
    }
    // Each band takes the chord of its middle row. With r = 10 and b = 4 the bands start at 6, 2,
    // -2, -6 and -10, and their half chords are 6, 9, 9, 9 and 6.
    for (long long s = static_cast<long long>(r) - b; s >= -r; s -= b) {
        int nStart = static_cast<int>(s);
        if (nStart >= hh)
            continue;
        if (s + b <= -hh)
            break;
        // A band crossing the bottom edge is pushed up until it ends on that edge, and its chord
        // is then taken at the new middle.
        if (nStart + b > hh)
            nStart = hh - b;
        if (nStart < -hh)
            nStart = -hh;
        // A band taller than the cut-out stops at its bottom edge.
        addSpan(nStart, nStart + (b >> 1), std::min(b, hh - nStart));
    }
    return pieces;
}

void EffectWave(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude, int nPhase,
                int nThick, DDSURFACEDATA* lpSrc, int sx, int sy, DWORD dwFlags, int bColumns)
{
    if (nThick <= 0)
        return;
    DDBeginDrawGroup(0);
    BlitPieces(lpDest, lpSrc, PlanWave(x, y, nWidth, nHeight, nWaves, dAmplitude, nPhase, nThick, sx, sy, bColumns),
               dwFlags);
    DDEndDrawGroup();
}

int EffectSplit(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nStrip, int nShift,
                DDSURFACEDATA* lpSrc, int sx, int sy, DWORD dwFlags, int bColumns)
{
    if (nStrip <= 0)
        return DDBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, dwFlags);
    DDBeginDrawGroup(0);
    BlitPieces(lpDest, lpSrc, PlanSplit(x, y, nWidth, nHeight, nStrip, nShift, sx, sy, bColumns), dwFlags);
    return DDEndDrawGroup();
}

void EffectBurst(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int nDistance, DWORD dwFlags)
{
    DDBeginDrawGroup(0);
    BlitPiece pieces[kBurstPieces];
    PlanBurst(x, y, nWidth, nHeight, sx, sy, nDistance, pieces);
    BlitPieces(lpDest, lpSrc, pieces, kBurstPieces, dwFlags);
    DDEndDrawGroup();
}

int EffectFlip(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFront, int fx, int fy,
               DDSURFACEDATA* lpBack, int bx, int by, int nSrcWidth, int nSrcHeight, DWORD dwFlags, int nCounter,
               int nDirection)
{
    int u = 0;
    bool bBack = false;
    if (!PlanFlip(nWidth, nHeight, nCounter, nDirection, &u, &bBack))
        return 0;
    // The whole source rectangle is squeezed into the inset destination: width 100 with inset 30
    // draws 40 pixels starting at x + 30.
    DDSURFACEDATA* lpSrc = bBack ? lpBack : lpFront;
    const int sx = bBack ? bx : fx;
    const int sy = bBack ? by : fy;
    // The stretched copy of the running path: the quad on Direct3D, nearest pixels on DirectDraw.
    if (nDirection == 0)
        return DDStretchBlt(lpDest, x + u, y, nWidth - 2 * u, nHeight, lpSrc, sx, sy, nSrcWidth, nSrcHeight, dwFlags);
    return DDStretchBlt(lpDest, x, y + u, nWidth, nHeight - 2 * u, lpSrc, sx, sy, nSrcWidth, nSrcHeight, dwFlags);
}

int EffectCircle(const EffectCircleArgs& args)
{
    if (args.nRadius <= 0 || args.nBand <= 0 || !args.lpDest || !args.lpSrc)
        return 0;
    DDSURFACEDATA* lpDest = args.lpDest;
    DDSURFACEDATA* lpSrc = args.lpSrc;
    // DDResolveSurface may replace the pointers it is given, so it works on local copies. It must
    // run before the source width is read for clipping.
    DDResolveSurface(&lpDest);
    DDResolveSurface(&lpSrc);
    DDBeginDrawGroup(0);
    BlitPieces(lpDest, lpSrc, PlanCircle(args, lpSrc->nWidth), args.dwFlags);
    return DDEndDrawGroup();
}
