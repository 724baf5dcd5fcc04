#pragma once
// The game palette, the transparent colour and the palette-number map of a surface.
#include <windows.h>

#include <cstdint>

#include "game/display/SurfaceData.h"

// The palette as loaded ("bmp\plt\Palette.bmp"), and the palette the display shows (a copy the
// fades compute from g_Palette). On DirectDraw at 16 bits the entries hold the display format's
// raw channel values; everywhere else 0..255 intensities.
extern PALETTEENTRY g_Palette[256];
extern PALETTEENTRY g_BasePalette[256];
// The transparent colour in the surfaces' pixel format: a palette index at 8 bits, the 16- or
// 32-bit pixel value above. The source colour key of every DirectDraw surface made keyed.
extern std::uint32_t g_ColorKey;

// Loads a 256-entry palette from a picture: the colour table of an 8-bit picture at 8 bits (also
// set on the DirectDraw palette), the 16 x 16 block of pixels 8 rows below the top-left corner at
// 16, 24 and 32 bits. False when the picture cannot be read (the palette stays as it was).
bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFile, int nUnused);
// The transparent colour becomes the top-left pixel of the picture; 0 when it cannot be loaded or
// locked.
int DDSetTransmitFromFile(const char* lpFile);
// Sets the transparent colour from 0..255 channels (raw channel values on Direct3D at 16 bits).
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
// Builds the surface's map of palette numbers (zero-filled, then the first g_Palette entry equal to
// each pixel); 1 built, 0 when the surface cannot be locked.
int MakeTransmitData(void* lpUnused, DDSURFACEDATA* lpSD);
// A palette number to the pixel value of the running path and depth; 0 for numbers above 255.
std::uint32_t PalNumToRGB(DWORD dwPalNum);
// DirectDraw: an entry's 16-bit value; 0 on Direct3D.
WORD DDPalToRGB16(const PALETTEENTRY& entry);
// Reads a palette out of the 16 x 16 pixel block starting 8 rows below the top-left corner of the
// surface (entry n from column n mod 16, row 8 + n / 16). Entries whose pixel lies outside the
// picture, or that are transparent on Direct3D, keep their values. Result 1.
int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD);
