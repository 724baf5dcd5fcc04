#pragma once
// Rectangles, points and circle outlines in palette colours on both paths, the Direct3D fill queue
// and the debug text drawn from a picture of fixed character cells.
//
// Rectangles are clipped to the surface on both edges of each axis. Palette number 0 is the
// transparent colour at 16 and 32 bits on Direct3D: on a colour-keyed render target it clears the
// rectangle to the target's transparent colour. Numbers above 255 are reported and fill with 0.
#include <windows.h>

#include <d3d9.h>

#include <vector>

#include "common/StrUtil.h"
#include "game/display/DrawQueue.h"
#include "game/display/SurfaceData.h"

// 1 when something was filled or queued, 0 when the rectangle lies outside the surface or the
// surface has nothing to fill.
int DDFillRectPal(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwPalNum);
int DDFillSurfacePal(DDSURFACEDATA* lpSD, DWORD dwPalNum);
// The colour in the running path's format: ARGB on Direct3D, the surface's pixel value on
// DirectDraw.
int DDFillRectLocked(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColour);
int DDFillSurfaceLocked(DDSURFACEDATA* lpSD, DWORD dwColour);

// Direct3D: between these two the fills of render targets are queued and then drawn together, one
// vertex buffer per run of fills into the same target. The flush gives the number of runs drawn.
// Only the drawing thread uses the queue; a queue is flushed before another one begins.
void D3DBeginFillQueue();
int D3DFlushFillQueue();
// The queued fills (empty while the queue is off).
const std::vector<FillRecord>& FillQueue();
// Frees the queue's memory (at exit).
void D3DReleaseFillQueue();

// One pixel; nothing outside the surface.
void DDSetPixelPal(DDSURFACEDATA* lpSD, int x, int y, DWORD dwPalNum);
// A circle outline one pixel wide (midpoint circle); nothing for a radius below 1.
void DrawCirclePal(DDSURFACEDATA* lpSD, int cx, int cy, int nRadius, DWORD dwPalNum);

// Draws the text from a font picture of cells nCellW x nCellH (ASCII in rows 2 to 7, half-width
// katakana in rows 0, 1, 8 and 9), honouring its transparent colour, inside one unsorted draw
// group. "\n" starts a new line; a line also breaks when it reaches the display width. The result
// of closing the group.
int DrawDebugText(DDSURFACEDATA* lpTarget, int x, int y, int nCellW, int nCellH, DDSURFACEDATA* lpFont,
                  const char* lpText);
// The same with a text formatted into 256 bytes (longer texts are cut).
int DrawDebugTextF(DDSURFACEDATA* lpTarget, int x, int y, int nCellW, int nCellH, DDSURFACEDATA* lpFont,
                   const char* lpFormat, ...) KESTREL_PRINTF(7, 8);
// The cell (column, row) of a text byte in the debug font picture.
void DebugFontCell(unsigned char c, int* lpColumn, int* lpRow);
