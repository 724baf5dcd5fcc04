#pragma once
// Effects that redraw a source picture as many small copies: the wave, the split, the burst into
// quarters, the turn in depth and the circular cut-out. They only call DDBlt and D3DBlt, so they
// run on both paths at every depth; except EffectFlip, each draws its pieces inside one unsorted
// draw group (one batch on Direct3D). Positions and sizes are pixels; flags are the DDBlt flag
// word (1 = the source's transparent colour is honoured).
//
// The pieces of each effect are planned by plain functions, so the strips, insets and spans can be
// checked without a device.
#include <windows.h>

#include <vector>

#include "game/display/SurfaceData.h"

// One copy of a piece: w x h pixels from (sx, sy) of the source to (x, y) of the destination.
struct BlitPiece
{
    int x, y, nWidth, nHeight;
    int sx, sy;
    bool operator==(const BlitPiece& o) const
    {
        return x == o.x && y == o.y && nWidth == o.nWidth && nHeight == o.nHeight && sx == o.sx && sy == o.sy;
    }
};

// Strips of nThick pixels (the last one shorter) moved along a sine wave of nWaves periods over the
// picture, nAmplitude pixels high, starting at nPhase degrees. bColumns: vertical strips moved up
// and down; otherwise horizontal strips moved left and right. Nothing for a thickness below 1.
std::vector<BlitPiece> PlanWave(int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude, int nPhase,
                                int nThick, int sx, int sy, int bColumns);
// Strips of nStrip pixels, the even ones (0, 2, ...) moved by +nShift, the odd ones by -nShift; odd
// strips come first. A strip width below 1 gives the whole rectangle unmoved as one piece.
std::vector<BlitPiece> PlanSplit(int x, int y, int nWidth, int nHeight, int nStrip, int nShift, int sx, int sy,
                                 int bColumns);
// The four quarters (width >> 1 by height >> 1) moved nDistance pixels apart on both axes:
// top-left, top-right, bottom-left, bottom-right.
std::vector<BlitPiece> PlanBurst(int x, int y, int nWidth, int nHeight, int sx, int sy, int nDistance);
// The same four pieces into an array (no heap block: the burst is drawn every frame of a defeat).
constexpr int kBurstPieces = 4;
void PlanBurst(int x, int y, int nWidth, int nHeight, int sx, int sy, int nDistance, BlitPiece (&pieces)[kBurstPieces]);

// The destination of a picture turning in depth at a counter: the inset u on the turning axis
// (the rectangle loses u pixels on both sides) and whether the back side shows. Direction 0 turns
// about the vertical axis (width), 1 about the horizontal one (height). False (nothing to draw)
// for another direction or a turning size below 2; a negative counter counts as 0.
bool PlanFlip(int nWidth, int nHeight, int nCounter, int nDirection, int* lpInset, bool* lpBack);

// The arguments of EffectCircle.
struct EffectCircleArgs
{
    DDSURFACEDATA* lpDest;
    int nCenterX, nCenterY;     // destination centre
    int nHalfWidth, nHalfHeight; // the cut-out rectangle around the centres
    int nRadius;
    int nBand;                   // rows per span (1 = every row)
    DDSURFACEDATA* lpSrc;
    int nSrcCenterX, nSrcCenterY;
    DWORD dwFlags;
};
// The spans of the circle from the bottom row upward, cut to the half sizes around the centres and
// to the source's width (nSrcWidth); spans of no width are left out.
std::vector<BlitPiece> PlanCircle(const EffectCircleArgs& args, int nSrcWidth);

void EffectWave(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude, int nPhase,
                int nThick, DDSURFACEDATA* lpSrc, int sx, int sy, DWORD dwFlags, int bColumns);
// The result of closing the group, or of the plain copy for a strip width below 1.
int EffectSplit(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nStrip, int nShift,
                DDSURFACEDATA* lpSrc, int sx, int sy, DWORD dwFlags, int bColumns);
void EffectBurst(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int nDistance, DWORD dwFlags);
// Stretches the front or back source rectangle (nSrcWidth x nSrcHeight) into the inset destination
// with DDStretchBlt (the quad on Direct3D, nearest pixels on DirectDraw); 1 when drawn, 0 when
// nothing is drawn.
int EffectFlip(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFront, int fx, int fy,
               DDSURFACEDATA* lpBack, int bx, int by, int nSrcWidth, int nSrcHeight, DWORD dwFlags, int nCounter,
               int nDirection);
// 0 when nothing is drawn (radius or band below 1, no surface), else the result of closing the
// group.
int EffectCircle(const EffectCircleArgs& args);
