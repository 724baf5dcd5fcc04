#pragma once
// The per-pixel work of the software effects (translucent blend, colour change, rotation, lens,
// blur, mosaic) on plain memory. The locked-surface routines in game/display/Effects.h describe
// their two surfaces as PixelViews and the running path as PixelRules and call these, so the same
// code runs on locked surfaces and on test buffers.
//
// Clipping, the same everywhere: a pixel is written only when its destination position lies inside
// the destination view and its source position inside the source view (the surface records' sizes),
// checked pixel by pixel; negative positions are skipped the same way. 24 bits changes nothing.
#include <windows.h>

#include <cstdint>

#include "game/display/Blit.h"
#include "game/display/PixelLayout.h"

// Locked pixel memory: the first byte, the row pitch in bytes, the depth in bits and the picture
// size in pixels.
struct PixelView
{
    std::uint8_t* lpBits;
    long lPitch;
    int nDepth;
    int nWidth;
    int nHeight;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
    std::uint8_t* Pixel(int x, int y) const { return PixelAt(lpBits, lPitch, nDepth, x, y); }
};

// How the running path reads and writes pixels.
struct PixelRules
{
    bool bDirect3D;
    // Source pixels are taken apart with the texture layout; the destination is put together with
    // the back-buffer layout when it is the full-screen back buffer (bDestBackBuffer: no alpha bit,
    // a five-bit green doubled to six), otherwise with the texture layout and kept opaque.
    PixelLayout texLayout;
    PixelLayout backLayout;
    bool bDestBackBuffer;
    std::uint32_t nColorKey;           // DirectDraw: the transparent colour (palette index at 8 bits)
    const std::uint8_t* lpBlendTable;  // DirectDraw at 8 bits: 256 x 256 palette indexes
};

// Where the pixel at offset (i, j) of a source rectangle is read: (sx + i, sy + j), or, on a
// mirrored axis (the mirror substitute's cells), sx - 1 - i counting leftwards from the mapped
// start (likewise for rows).
struct SourceMap
{
    int sx, sy;
    bool bMirrorX, bMirrorY;

    int X(int i) const { return bMirrorX ? sx - 1 - i : sx + i; }
    int Y(int j) const { return bMirrorY ? sy - 1 - j : sy + j; }
};
// A source rectangle mapped by ApplyMirrorToRect: a negative size means a mirrored axis.
SourceMap MapSource(int sx, int sy, int sw, int sh);

// Colour operation that adds a colour setting's or tint record's colour (D3DTOP_ADD).
constexpr DWORD kColorOpAdd = 7;

// True when the source pixel counts as transparent on the running path (Direct3D 16 bits: none of
// the bits of 0xA000; Direct3D 32 bits: fourth byte 0; DirectDraw: equal to the colour key).
bool IsTransparentSource(const PixelRules& rules, const std::uint8_t* p, int nDepth);

// Half-and-half blend of the source rectangle over the destination (the per-pixel translucent
// copy). Flags 1 leaves transparent source pixels out (8 bits: index 0). A destination pixel of
// the transparent colour (DirectDraw; 8 bits: index 0) takes the source pixel unblended.
void BlendPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, const PixelView& src,
                 const SourceMap& from, DWORD dwFlags, const PixelRules& rules);

// Tints the source rectangle toward the tint colour (0..255 intensities on Direct3D and at 32
// bits, the display format's raw channel values at 16 bits on DirectDraw) by level 1 to 4, writing
// it to the destination. 8 bits: the blend table (pixel, nTintIndex) applied level times. A level
// below 1 draws nothing; levels above 16 count as 16. lpSetting (Direct3D): with operation 7 its
// colour is added first.
void ColorChangePixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, const PixelView& src,
                       const SourceMap& from, int bKey, const PALETTEENTRY& tint, int nTintIndex, int nLevel,
                       const ModulateSettings* lpSetting, const PixelRules& rules);

// The 10-bit fixed-point factors of the rotation: trunc(sin * 1024), trunc(cos * 1024) of the
// angle in degrees.
void RotationFactors(int nAngle, int* lpSin, int* lpCos);
// Rotates the w x h source rectangle about the pivot, the pivot landing on (cx, cy), by inverse
// nearest-pixel mapping. Flags 1 leaves pixels equal to the colour key out (both paths); pixels
// are copied without conversion.
void RotatePixels(const PixelView& dest, int cx, int cy, int nWidth, int nHeight, int nPivotX, int nPivotY, int nAngle,
                  const PixelView& src, const SourceMap& from, DWORD dwFlags, const PixelRules& rules);

// The arguments of EffectLens.
struct EffectLensArgs
{
    DDSURFACEDATA* lpDest;
    int nCenterX, nCenterY;
    int nRadius, nDepth;          // pixels
    DDSURFACEDATA* lpSrc;
    int nSrcCenterX, nSrcCenterY;
    int bKey;                     // Direct3D 16 bits: leave transparent texels out
    int bClearOutside;            // Direct3D 32 bits: clear every pixel of the square not drawn
    const ModulateSettings* lpSetting;
};
// False when the lens is refused (a negative radius or depth, or a depth that fills the whole
// sphere); the surfaces in the arguments are not used.
bool LensPixels(const PixelView& dest, const PixelView& src, const EffectLensArgs& args, const PixelRules& rules);

// The palette form of the blur at 8 bits: the indexes of the box (as BlurPixels takes it) are
// blended pairwise through the blend table, neighbour with neighbour, until one index is left (a
// 2 x 2 box gives blend(blend(a, b), blend(c, d))). Nothing without a table or at other depths.
void BlurPalettePixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int rx, int ry,
                       const PixelView& src, const SourceMap& from, int bUseKey, const PixelRules& rules);
// Box blur over 2 rx by 2 ry pixels (one more to the left and up), summing only pixels inside the
// rectangle and the source (and not transparent with bUseKey). Nothing at 8 bits or for a radius
// below 1.
void BlurPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int rx, int ry, const PixelView& src,
                const SourceMap& from, int bUseKey, const ModulateSettings* lpTint, const PixelRules& rules);
// Blocks of nBlock pixels in one colour: the block origin's pixel on Direct3D and at 8 bits, the
// average of the block's pixels on DirectDraw above 8 bits. Nothing for a block below 1.
void MosaicPixels(const PixelView& dest, int x, int y, int nWidth, int nHeight, int nBlock, const PixelView& src,
                  const SourceMap& from, int bUseKey, const ModulateSettings* lpTint, const PixelRules& rules);
