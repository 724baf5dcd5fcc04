/*
 * Packs colour channels into raw pixel values and moves those values to and from memory at 8, 16,
 * 24 or 32 bits. A layout comes from a constant or from LayoutFromMasks; MakePixelRgb narrows its
 * channels and hands them to MakePixel, which shifts them into place. WritePixel stores the result
 * low byte first, the order in which ReadPixel puts it together again.
 */
#include "game/display/PixelLayout.h"

PixelLayout g_TexLayout;
PixelLayout g_BackBufferLayout;

const PixelLayout kLayoutA1R5G5B5 = {10, 5, 0, 15, 31, 31, 31, 1};
const PixelLayout kLayoutR5G6B5 = {11, 5, 0, 16, 31, 63, 31, 0};
const PixelLayout kLayoutA8R8G8B8 = {16, 8, 0, 24, 255, 255, 255, 255};

namespace {
// Finds the mask's lowest set bit: 0x07E0 at 16 bits gives shift 5 and maximum 0x07E0 >> 5 = 63.
void MaskToChannel(std::uint32_t nMask, std::uint32_t nBits, std::int32_t* lpShift, std::int32_t* lpMax)
{
    *lpShift = 0;
    *lpMax = 0;
    for (std::uint32_t bit = 0; bit < nBits && bit < 32; ++bit) {
        if (nMask & (1u << bit)) {
            *lpMax = static_cast<std::int32_t>(nMask >> bit);
            return;
        }
        ++*lpShift;
    }
}
} // namespace

void LayoutFromMasks(const DDPIXELFORMAT& format, PixelLayout* lpLayout)
{
    const std::uint32_t nBits = format.dwRGBBitCount;
    MaskToChannel(format.dwRBitMask, nBits, &lpLayout->nRedShift, &lpLayout->nRedMax);
    MaskToChannel(format.dwGBitMask, nBits, &lpLayout->nGreenShift, &lpLayout->nGreenMax);
    MaskToChannel(format.dwBBitMask, nBits, &lpLayout->nBlueShift, &lpLayout->nBlueMax);
    lpLayout->nAlphaShift = 0;
    lpLayout->nAlphaMax = 0;
}

std::uint32_t ReadPixel(const std::uint8_t* p, int nDepth)
{
    switch (nDepth) {
    case 8:
        return p[0];
    case 16:
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    case 24:
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    case 32:
        // The bytes are widened before the shift because a byte of 128 or more shifted by 24 does
        // not fit a signed int.
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    default:
        return 0;
    }
}

void WritePixel(std::uint8_t* p, int nDepth, std::uint32_t nValue)
{
    const int nBytes = nDepth / 8;
    if (nDepth != 8 && nDepth != 16 && nDepth != 24 && nDepth != 32)
        return;
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<std::uint8_t>(nValue >> (8 * i));
}

std::uint32_t MakePixel(int nRed, int nGreen, int nBlue, const PixelLayout& layout, bool bOpaque)
{
    // Channels are masked, not clamped: with maximum 31 a red of 32 becomes 0, so callers pass
    // values already in range.
    std::uint32_t v = (static_cast<std::uint32_t>(nRed & layout.nRedMax) << layout.nRedShift) |
                      (static_cast<std::uint32_t>(nGreen & layout.nGreenMax) << layout.nGreenShift) |
                      (static_cast<std::uint32_t>(nBlue & layout.nBlueMax) << layout.nBlueShift);
    if (bOpaque && layout.nAlphaMax > 0)
        v |= static_cast<std::uint32_t>(layout.nAlphaMax) << layout.nAlphaShift;
    return v;
}

std::uint32_t MakePixelRgb(int nRed, int nGreen, int nBlue, const PixelLayout& layout, bool bOpaque)
{
    // With maximum 31, 200 becomes 200 * 31 / 255 = 24.
    return MakePixel(NarrowChannel(nRed, layout.nRedMax), NarrowChannel(nGreen, layout.nGreenMax),
                     NarrowChannel(nBlue, layout.nBlueMax), layout, bOpaque);
}
