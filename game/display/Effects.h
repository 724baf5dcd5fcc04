#pragma once
// The effects that change pixels rather than copy pieces: the translucent copy and its half form,
// the colour change, the rotation, the lens, the blur and the mosaic. Where Direct3D can draw an
// effect as a textured quad (the destination is a render target and the source is not a
// system-memory texture) it does; every other case locks both surfaces once and runs the pixel
// work of game/display/PixelEffects.h. A failed lock unlocks what was locked and draws nothing.
// Direct3D per-pixel paths read a mirror substitute mirrored inside its cells, as the quad draws it.
#include <windows.h>

#include <cstdint>

#include "game/display/Blit.h"
#include "game/display/PixelEffects.h"
#include "game/display/SurfaceData.h"

// Size of a blend table: entry first x 256 + second is the palette index standing for the blend of
// palette colours first and second.
constexpr int kBlendTableSize = 65536;
// The blend table of the current palette (8-bit DirectDraw only).
extern std::uint8_t g_BlendTable[kBlendTableSize];

// Reads a blend table file: no header, exactly the kBlendTableSize table bytes in index order (row =
// first colour). True when read, and at once without reading while Direct3D runs; false when the
// file cannot be opened or holds fewer bytes (the table is then unchanged).
bool LoadBlendTable(std::uint8_t* lpTable, const char* lpPath);

// Translucent copy: transparency 0 opaque, 255 invisible (quad path; the flags are not used there,
// the texture's own alpha applies). The per-pixel path always blends half and half and honours the
// transparent colour with flags 1; at 8 bits it looks up lpTable. False when a lock fails.
bool DDBlendBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                DWORD dwFlags, const std::uint8_t* lpTable, int nTransparency);
bool EffectHalfTransparent(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx,
                           int sy, DWORD dwFlags, const std::uint8_t* lpTable);

// Tints the copy toward entry nTintIndex of the palette by level 1 (half) to 4 (nearly all tint):
// the quad keeps 128, 80, 48 or 16 / 255 of the picture, the Direct3D per-pixel path 128, 64, 32 or
// 16 / 255, DirectDraw 1 / 2^level (8 bits: lpTable applied level times). lpSetting (Direct3D per
// pixel): with operation 7 its colour is added to the picture first. True when done or nothing to
// do (a level below 1, no palette, an index outside 0..255); false when a lock fails.
bool EffectColorChange(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx,
                       int sy, int bKey, const PALETTEENTRY* lpPalette, const std::uint8_t* lpTable, int nTintIndex,
                       int nLevel, const ModulateSettings* lpSetting);

// The arguments of EffectRotate. The game passes the pivot at the picture's middle (width >> 1,
// height >> 1) and the centre as the destination of that middle.
struct EffectRotateArgs
{
    DDSURFACEDATA* lpDest;
    int nCenterX, nCenterY;
    int nWidth, nHeight;
    int nPivotX, nPivotY;
    int nAngle;                 // whole degrees
    DDSURFACEDATA* lpSrc;
    int sx, sy;
    DWORD dwFlags;              // 1: leave pixels of the transparent colour out (per-pixel path)
};
// The quad of a rotation: corners (0, 0), (0, h), (w, 0), (w, h) turned about the pivot, texture
// coordinates of the source rectangle (sx, sy, sw, sh) over the texture size.
void BuildRotatedQuad(QuadVertex* lpOut, const EffectRotateArgs& args, int sx, int sy, int sw, int sh, int nTexWidth,
                      int nTexHeight, D3DCOLOR dwDiffuse);
// True when drawn or nothing to draw; false when a lock fails.
bool EffectRotate(const EffectRotateArgs& args);

// Magnifies the source under a circle of the radius (always per pixel). False when refused (see
// LensPixels) or when a lock fails.
bool EffectLens(const EffectLensArgs& args);

// Box blur of the rectangle (radii in pixels) and blocks of one colour, both per pixel; lpTint
// (Direct3D) with operation 7 adds its 0x00RRGGBB colour. A radius or block size below 1 returns
// true at once; at 8 bits the blur is the palette form (BlurPalettePixels over g_BlendTable).
// False when a lock fails.
bool EffectBlur(DDSURFACEDATA* lpDest, int dx, int dy, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
                DDSURFACEDATA* lpSrc, int sx, int sy, int bUseKey, const ModulateSettings* lpTint);
bool EffectMosaic(DDSURFACEDATA* lpDest, int dx, int dy, int nWidth, int nHeight, int nBlock, DDSURFACEDATA* lpSrc,
                  int sx, int sy, int bUseKey, const ModulateSettings* lpTint);
