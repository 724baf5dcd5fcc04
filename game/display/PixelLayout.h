#pragma once
// Pixel formats of the drawing library and the per-pixel kernels that the software effects share.
// The kernels work on plain memory: a first byte, a row pitch in bytes, a depth in bits and a
// layout, so they are the same for locked Direct3D and DirectDraw surfaces and for test buffers.
#include <ddraw.h>

#include <cstdint>

// How a 16-bit (or wider) pixel is taken apart: a channel value is (pixel >> shift) & maximum; the
// maximum is the channel's mask shifted down (31 for five bits, 63 for six, 255 for eight).
struct PixelLayout
{
    std::int32_t nRedShift;
    std::int32_t nGreenShift;
    std::int32_t nBlueShift;
    std::int32_t nAlphaShift;
    std::int32_t nRedMax;
    std::int32_t nGreenMax;
    std::int32_t nBlueMax;
    std::int32_t nAlphaMax;
};

// Every texture and off-screen surface.
extern PixelLayout g_TexLayout;
// The Direct3D back buffer at 16 bits (R5G6B5 in full screen, A1R5G5B5 in a window).
extern PixelLayout g_BackBufferLayout;

extern const PixelLayout kLayoutA1R5G5B5;
extern const PixelLayout kLayoutR5G6B5;
extern const PixelLayout kLayoutA8R8G8B8;

// Fills red, green and blue from the masks of a pixel format: shift = trailing zero bits below the
// mask, maximum = mask >> shift, looking only at the format's bit count; alpha stays 0/0.
void LayoutFromMasks(const DDPIXELFORMAT& format, PixelLayout* lpLayout);

// The first byte of pixel (x, y); rows are lPitch bytes apart.
inline std::uint8_t* PixelAt(std::uint8_t* lpBits, long lPitch, int nDepth, int x, int y)
{
    return lpBits + static_cast<std::intptr_t>(y) * lPitch + static_cast<std::intptr_t>(x) * (nDepth / 8);
}

// The raw value of one pixel at 8, 16, 24 or 32 bits (24 bits: blue, green, red bytes as
// red << 16 | green << 8 | blue).
std::uint32_t ReadPixel(const std::uint8_t* p, int nDepth);
void WritePixel(std::uint8_t* p, int nDepth, std::uint32_t nValue);

// Raw channel values of a pixel through a layout.
inline int RedOf(std::uint32_t v, const PixelLayout& l) { return static_cast<int>((v >> l.nRedShift) & l.nRedMax); }
inline int GreenOf(std::uint32_t v, const PixelLayout& l) { return static_cast<int>((v >> l.nGreenShift) & l.nGreenMax); }
inline int BlueOf(std::uint32_t v, const PixelLayout& l) { return static_cast<int>((v >> l.nBlueShift) & l.nBlueMax); }
inline int AlphaOf(std::uint32_t v, const PixelLayout& l) { return static_cast<int>((v >> l.nAlphaShift) & l.nAlphaMax); }

// A raw channel value (0..maximum) to 0..255 and back, both truncating.
inline int ExpandChannel(int nValue, int nMax) { return nMax > 0 ? nValue * 255 / nMax : 0; }
inline int NarrowChannel(int nValue, int nMax) { return nValue * nMax / 255; }

// Puts raw channel values together. bOpaque sets the alpha field to its maximum (the alpha bit of
// A1R5G5B5, the fourth byte 255 of A8R8G8B8), which keeps a written texture pixel opaque; layouts
// without alpha are unaffected.
std::uint32_t MakePixel(int nRed, int nGreen, int nBlue, const PixelLayout& layout, bool bOpaque);
// The same from 0..255 channel values (each narrowed to the layout's maximum).
std::uint32_t MakePixelRgb(int nRed, int nGreen, int nBlue, const PixelLayout& layout, bool bOpaque);

// Transparent texels on the Direct3D path: at 16 bits none of the bits of 0xA000 is set, at 32 bits
// the fourth byte (alpha) is 0.
inline bool IsTransparentTexel16(std::uint16_t v) { return (v & 0xA000) == 0; }
inline bool IsTransparentTexel32(const std::uint8_t* p) { return p[3] == 0; }
