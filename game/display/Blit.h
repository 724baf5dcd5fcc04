#pragma once
// Copies between surfaces (the game's sprite drawing) on both paths, the draw groups that queue and
// batch Direct3D copies, the per-draw colour settings and the copy of the virtual back buffer.
//
// Flags are the DirectDraw blit-fast flags on both paths: 0 copies opaquely, 1 (DDBLTFAST_SRCCOLORKEY)
// leaves the source's transparent pixels out. Direct3D copies from a render target or managed
// texture into a render target are textured quads (queued while a draw group is open and active);
// copies into surfaces that are not render targets, stretched or mirrored copies from system-memory
// textures, copies from surfaces without a texture and every copy from a system-memory texture
// below 32 bits go pixel by pixel through cSurfaceLock. A copy of the same size from a system-memory
// texture into a render target at 32 bits gives the pixels of that pixel copy (each pixel as it
// is, the transparent ones left out with flags 1) drawn at once from the texture's drawable copy,
// without reading the render target back. A copy that clips away draws nothing and gives 0.
//
// Draw groups (Direct3D): DDBeginDrawGroup pushes a group on g_DrawGroups, DDEndDrawGroup draws and
// pops it; each Begin is matched by one End. A Begin refused because kMaxDrawGroups groups are open
// is counted, and its End closes nothing. Queued copies keep the per-draw settings current when
// they were queued. Copies made while the group is paused are drawn at once.
#include <cstddef>

#include <windows.h>

#include <d3d9.h>

#include "common/List.h"
#include "game/display/DrawQueue.h"
#include "game/display/SurfaceData.h"

// The open groups, innermost last; g_CurDrawGroup is its last element or null.
extern cList<cDrawGroup> g_DrawGroups;
extern cDrawGroup* g_CurDrawGroup;

// Diffuse colour (ARGB) and colour operation of a modulated copy.
struct ModulateSettings
{
    D3DCOLOR dwDiffuse;
    DWORD dwColorOp;
};

// Copies w x h pixels from (sx, sy) of the source to (x, y) of the destination. Direct3D: 1 when
// queued or drawn; DirectDraw: the BltFast result (DD_OK is 0), 0 also when nothing is left after
// clipping.
int DDBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
          DWORD dwFlags);
// Direct3D: copies the source rectangle (sw x sh; negative sizes mirror) stretched to w x h.
// Nothing on DirectDraw or with a null surface (0).
int D3DBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
           int sh, DWORD dwFlags);
// As DDBlt and D3DBlt with the diffuse colour and colour operation of the settings for this copy
// only (Direct3D; DirectDraw ignores them).
int DDBltModulate(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                  DWORD dwFlags, const ModulateSettings& settings);
int D3DBltModulate(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                   int sw, int sh, DWORD dwFlags, const ModulateSettings& settings);

// A stretched copy on either path: Direct3D draws it as D3DBlt does; DirectDraw copies the clipped
// rectangle nearest pixel by nearest pixel through locks (flags 1: pixels of the colour key are
// left out), or with DDBlt when the sizes are equal. 1 when drawn, 0 when nothing is left after
// clipping, a size is not positive or a lock fails.
int DDStretchBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, DWORD dwFlags);

// Releases the drawable copy of a system-memory texture (device reset, release of the texture);
// the next copy from the texture makes it again.
void D3DReleaseShownCopy(DTEXTUREDATA* lpDT);

// ClipCopyRect with the two surfaces' sizes on the running path.
bool ClipBltRect(DDSURFACEDATA* lpDest, int* x, int* y, int* w, int* h, DDSURFACEDATA* lpSrc, int* sx, int* sy,
                 int* sw, int* sh);
// Direct3D, a source with a substitute: mirrors the rectangle inside the source's mirror cells.
void ApplyMirrorToRect(DDSURFACEDATA* lpSrc, int* sx, int* sy, int* sw, int* sh);

// Draw groups (Direct3D only). DDEndDrawGroup gives 1 when every batch was drawn, 0 when one failed
// or no group was open.
void DDBeginDrawGroup(int bSort);
int DDEndDrawGroup();
void DDPauseDrawGroup();
void DDResumeDrawGroup();
// Declares a source whose copies the current sorted group draws after all others (all of its
// copies, or only those from the source position).
void DDDeferSurface(DDSURFACEDATA* lpSrc);
void DDDeferSurfaceAt(DDSURFACEDATA* lpSrc, int sx, int sy);
void AddDeferredLayer(DDSURFACEDATA* lpSrc, int bMatchPos, int sx, int sy);
// Gives a spare group (the one a frame whose groups do not nest uses for each) and the quad buffers
// room for groups of nRecords copies, so that a frame drawing no more than that makes no heap block.
// Does nothing without Direct3D.
void DDReserveDrawGroups(std::size_t nRecords);
// Drops every open group and the count of refused ones without drawing (the display's release).
void DDDiscardDrawGroups();

// Per-draw settings taken by every later quad (Direct3D; nothing on DirectDraw). Reset values:
// 0xFFFFFFFF, D3DTOP_MODULATE, D3DTOP_SELECTARG1.
void DDSetDrawColor(D3DCOLOR dwColour);
void DDResetDrawColor();
void DDSetColorOp(DWORD dwOp);
void DDResetColorOp();
void DDSetAlphaOp(DWORD dwOp);
void DDResetAlphaOp();

// Copies the whole virtual back buffer opaquely onto the back buffer (the virtual back buffer is
// being switched off).
void D3DCopyVirBackBuffer(DDSURFACEDATA* lpBackBuffer, DDSURFACEDATA* lpVirBackBuffer);

// Direct3D: redraws each whole cell of nCellW columns of the loaded picture into the same place of
// the surface, mirrored left to right. True (doing nothing) on DirectDraw, with a cell width of 0
// or with a cell height; false when a copy fails.
bool CreateMirror(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpLoaded, int nCellW, int nCellH);

// The colour a Direct3D render target shows where it is transparent: the key colour on the back
// buffer (at 16 bits the 16-bit key expanded to ARGB), the clear colour (0) on textures.
D3DCOLOR TransparentTargetColour(const DDSURFACEDATA* lpTarget);
// Clears a rectangle of the current render target to the colour.
void ClearTargetRect(int x, int y, int nWidth, int nHeight, D3DCOLOR dwColour);
