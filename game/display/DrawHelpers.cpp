/*
 * Draws frames, bordered pictures and numbers with the library's fills and blits, and builds
 * numbered file names. DrawBorderBox leaves its border to DrawFrameRect, and DrawNumber copies one
 * cell of a digit strip for each digit SplitDigits finds. No state is kept here between calls.
 */
#include "game/display/DrawHelpers.h"

#include <cstring>
#include <string>

#include "common/StrUtil.h"
#include "game/display/Blit.h"
#include "game/display/Fill.h"

// The bars lie inside the rectangle: 100 x 50 at (10, 10) with thickness 2 puts the bottom bar at
// y 58 and the right one at x 108.
void DrawFrameRect(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum)
{
    D3DBeginFillQueue();
    DDFillRectPal(lpDest, x, y, nWidth, nThickness, dwPalNum);
    DDFillRectPal(lpDest, x, y + nHeight - nThickness, nWidth, nThickness, dwPalNum);
    DDFillRectPal(lpDest, x, y, nThickness, nHeight, dwPalNum);
    DDFillRectPal(lpDest, x + nWidth - nThickness, y, nThickness, nHeight, dwPalNum);
    D3DFlushFillQueue();
}

void DrawBorderBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpPicture,
                   int nThickness, DWORD dwPalNum)
{
    DDBlt(lpDest, x, y, nWidth, nHeight, lpPicture, 0, 0, DDBLTFAST_SRCCOLORKEY);
    // Grown on each side so the border surrounds the picture without covering it.
    DrawFrameRect(lpDest, x - nThickness, y - nThickness, nWidth + 2 * nThickness, nHeight + 2 * nThickness,
                  nThickness, dwPalNum);
}

// Negative values count as 0, which gives one digit. 305 gives 3, 0, 5; lpDigits needs room for
// ten entries, the length of the largest int.
int SplitDigits(int nValue, int* lpDigits)
{
    unsigned int v = nValue > 0 ? static_cast<unsigned int>(nValue) : 0u;
    int nCount = 1;
    for (unsigned int t = v; t >= 10; t /= 10)
        ++nCount;
    for (int k = nCount - 1; k >= 0; --k, v /= 10)
        lpDigits[k] = static_cast<int>(v % 10);
    return nCount;
}

void DrawNumber(DDSURFACEDATA* lpDest, int x, int y, int nDigitW, int nDigitH, DDSURFACEDATA* lpDigits, int sx0,
                int sy, DWORD dwFlags, int nValue, int nMinDigits, int bCentre)
{
    int digits[10];
    const int nCount = SplitDigits(nValue, digits);
    int nOffset = 0;
    // Short numbers are shifted, not zero-filled: 42 with four places of width 8 moves 16 pixels
    // right, or 8 when centred.
    if (nCount < nMinDigits) {
        nOffset = nDigitW * (nMinDigits - nCount);
        if (bCentre)
            nOffset /= 2;
    }
    for (int k = 0; k < nCount; ++k)
        DDBlt(lpDest, x + nOffset + k * nDigitW, y, nDigitW, nDigitH, lpDigits, sx0 + nDigitW * digits[k], sy, dwFlags);
}

int MakeNumberedFileName(char* lpOut, std::size_t nOutSize, const char* lpPath, int nNumber)
{
    if (!lpOut || nOutSize == 0)
        return 0;
    const std::string path = lpPath ? lpPath : "";
    // Copied first, so a return of 0 below leaves the unnumbered path, cut to fit.
    lstrcpynA(lpOut, path.c_str(), static_cast<int>(nOutSize > 0x7FFFFFFF ? 0x7FFFFFFF : nOutSize));
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return 0;
    char szNumber[16];
    // The number brings its own dot: "a.bmp" with 2 becomes "a (2).bmp".
    FormatBounded(szNumber, sizeof(szNumber), " (%d).", nNumber);
    const std::string name = path.substr(0, dot) + szNumber + path.substr(dot + 1);
    if (name.size() >= nOutSize)
        return 0;
    std::memcpy(lpOut, name.c_str(), name.size() + 1);
    return 1;
}
