#pragma once
// Screen fades and palette effects. Palettes are 256 PALETTEENTRY values (red, green, blue,
// flags).
//
// The fade steps advance a sine curve by one step per call (speed in degrees per call) and give
// true on the call that completes the fade. Each step function keeps one angle per drawing path
// (fade-out from 90, fade-in from 0; only the running path's angle moves), so a fade must be
// driven to completion before the opposite one starts. The finish-now flag makes the call draw the
// final state and give true. Direct3D lays a black quad of alpha 255 - 255 sin(angle) over the back
// buffer; DirectDraw blends the palette at 8 bits or the pixels of the unfaded picture (g_DDWorkSD)
// at 16 and 32 bits with weight 256 sin(angle).
#include <windows.h>

#include "game/display/SurfaceData.h"

bool FadeOutScreen(PALETTEENTRY* lpPalette, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dSpeed,
                   const PALETTEENTRY* lpBase, BYTE bFinishNow);
bool FadeInScreen(PALETTEENTRY* lpPalette, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dSpeed,
                  const PALETTEENTRY* lpBase, BYTE bFinishNow);
// Puts every fade angle back to its start (fade-out 90, fade-in 0).
void ResetFadeAngles();

// Entries first to last: (colour x (256 - weight) + weight x source) >> 8, flags byte 1. Entries
// outside 0..255 are left out.
void BlendPaletteRows(PALETTEENTRY* lpDest, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                      const PALETTEENTRY* lpSrc);
// DirectDraw at 16 and 32 bits: every destination pixel becomes the blend of the source pixel at
// the same place with the colour (positions outside the source are left alone). 1, or 0 when a
// lock fails; Direct3D writes that it has no such blend and gives 1.
int DDFade_UnPal(DDSURFACEDATA* lpDest, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrc);
// Copies the source palette, then rotates entries first to last by count places: direction 0
// toward higher indices, 1 toward lower. A run outside 0..255 or a count above its length only
// copies. Nothing at all at 24 bits.
void ShiftPaletteRows(PALETTEENTRY* lpDest, int nFirst, int nLast, int nCount, int nDirection,
                      const PALETTEENTRY* lpSrc);
// Direct3D: lays a quad of the colour ((255 - alpha) << 24 | red << 16 | green << 8 | blue) times
// the source's texture over the whole destination. DirectDraw writes that it has no such draw. 1.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue);
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nAlpha,
                  BYTE bRed, BYTE bGreen, BYTE bBlue);
