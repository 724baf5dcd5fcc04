#pragma once
// Small drawing operations of the game's windows, boxes and counters, and the numbered file names
// of the replay files.
#include <windows.h>

#include <cstddef>

#include "game/display/SurfaceData.h"

// A frame of the given thickness in a palette colour: top, bottom, left and right edges drawn
// together through the fill queue (the corners twice).
void DrawFrameRect(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum);
// The picture's top-left w x h (transparent colour honoured) at (x, y) with a frame of the given
// thickness around it, outside the picture.
void DrawBorderBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpPicture,
                   int nThickness, DWORD dwPalNum);
// Draws the value digit by digit from a picture of the digits 0 to 9 side by side (digit d at
// (sx0 + d x digit width, sy)). A number shorter than nMinDigits is right-aligned in a field of
// that many digits, or centred in it (bCentre); no leading zeros. A negative value draws as 0.
void DrawNumber(DDSURFACEDATA* lpDest, int x, int y, int nDigitW, int nDigitH, DDSURFACEDATA* lpDigits, int sx0,
                int sy, DWORD dwFlags, int nValue, int nMinDigits, int bCentre);
// The digits of a value, most significant first (a negative value gives the single digit 0); the
// count is returned (1 to 10).
int SplitDigits(int nValue, int* lpDigits);
// lpOut (nOutSize bytes) = the path with " (n)" put before its extension: "a.b.c" and 5 give
// "a.b (5).c". 0 when the path has no extension or the name does not fit; lpOut then holds the path
// as far as it fits.
int MakeNumberedFileName(char* lpOut, std::size_t nOutSize, const char* lpPath, int nNumber);
