/*
 * Checks the basic pixel operations: finding a pixel by byte pitch, reading and writing it at 8 to
 * 32 bits, packing and unpacking channels through a PixelLayout, telling transparent texels and
 * deriving a layout from DirectDraw masks. Each test compares against literal bytes or bit
 * patterns, so the memory format itself is pinned down and not just a round trip.
 */
#include "game/display/PixelLayout.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Pixels are addressed by the byte pitch: a pitch wider than the row (padding) must not shift the
// rows, and every depth reads back what it wrote, byte order included.
TEST(PixelKernels, WriteAndReadByPitchAtEveryDepth)
{
    struct Case
    {
        int nDepth;
        std::uint32_t nValue;
        std::vector<std::uint8_t> bytes; // memory order
    };
    const Case cases[] = {
        {8, 0xAB, {0xAB}},
        {16, 0xA1B2, {0xB2, 0xA1}},
        {24, 0x112233, {0x33, 0x22, 0x11}},
        {32, 0xFF102030, {0x30, 0x20, 0x10, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDepth);
        const int w = 5;
        // At 24 bits the pitch is 5 * 3 + 7 = 22, so pixel (3, 2) starts at byte 2 * 22 + 3 * 3 =
        // 53.
        const long lPitch = w * (c.nDepth / 8) + 7; // padded rows
        std::vector<std::uint8_t> mem(static_cast<size_t>(lPitch) * 4 + 8, 0xEE);
        std::uint8_t* p = PixelAt(mem.data(), lPitch, c.nDepth, 3, 2);
        // Must hold before anything is written, hence the assertion that ends the test.
        ASSERT_EQ(p - mem.data(), 2 * lPitch + 3 * (c.nDepth / 8));
        WritePixel(p, c.nDepth, c.nValue);
        // Compares the raw bytes, lowest first. Reading back alone would not notice if both
        // directions swapped them.
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + c.bytes.size()), c.bytes);
        EXPECT_EQ(p[c.bytes.size()], 0xEE) << "wrote past the pixel";
        EXPECT_EQ(ReadPixel(p, c.nDepth), c.nValue);
    }
}

TEST(PixelKernels, ChannelsThroughTheLayouts)
{
    // A1R5G5B5: red 31, green 0, blue 15, alpha bit set.
    const std::uint32_t v = MakePixel(31, 0, 15, kLayoutA1R5G5B5, true);
    // 0x8000 + 0x7C00 + 0x0F = 0xFC0F.
    EXPECT_EQ(v, 0x8000u | (31u << 10) | 15u);
    EXPECT_EQ(MakePixel(31, 0, 15, kLayoutA1R5G5B5, false), v & 0x7FFF);
    EXPECT_EQ(RedOf(v, kLayoutA1R5G5B5), 31);
    EXPECT_EQ(BlueOf(v, kLayoutA1R5G5B5), 15);
    EXPECT_EQ(AlphaOf(v, kLayoutA1R5G5B5), 1);
    // R5G6B5 has no alpha: opaque adds nothing; green has six bits.
    EXPECT_EQ(MakePixel(1, 63, 1, kLayoutR5G6B5, true), (1u << 11) | (63u << 5) | 1u);
    // A8R8G8B8 opaque: the fourth byte is 255.
    EXPECT_EQ(MakePixelRgb(255, 0, 128, kLayoutA8R8G8B8, true), 0xFFFF0080u);
    // 0..255 and back truncate: 255 -> 31 -> 255, 100 -> 12 -> 98.
    EXPECT_EQ(MakePixelRgb(255, 100, 0, kLayoutA1R5G5B5, false), (31u << 10) | (12u << 5));
    // 12 * 255 / 31 is 98.7, cut to 98.
    EXPECT_EQ(ExpandChannel(12, 31), 98);
    EXPECT_EQ(ExpandChannel(31, 31), 255);
    EXPECT_EQ(NarrowChannel(255, 63), 63);
}

TEST(PixelKernels, TransparentTexels)
{
    EXPECT_TRUE(IsTransparentTexel16(0x0000));
    EXPECT_TRUE(IsTransparentTexel16(0x5FFF)); // neither bit 15 nor bit 13
    // Either of the two bits is enough on its own to make the texel opaque.
    EXPECT_FALSE(IsTransparentTexel16(0x8000));
    EXPECT_FALSE(IsTransparentTexel16(0x2000));
    // Black with a fourth byte of 1 is opaque and white with 0 is transparent, so the colour bytes
    // have no say.
    const std::uint8_t opaque[4] = {0, 0, 0, 1};
    const std::uint8_t clear[4] = {255, 255, 255, 0};
    EXPECT_FALSE(IsTransparentTexel32(opaque));
    EXPECT_TRUE(IsTransparentTexel32(clear));
}

TEST(PixelKernels, LayoutFromPixelFormatMasks)
{
    struct Case
    {
        const char* lpLabel;
        DWORD dwBits, dwR, dwG, dwB;
        // Shifts of red, green, blue and alpha, then their maxima. Mask 0x07E0 has its lowest set
        // bit at 5, and 0x07E0 >> 5 = 63.
        PixelLayout expected;
    };
    const Case cases[] = {
        {"R5G6B5", 16, 0xF800, 0x07E0, 0x001F, {11, 5, 0, 0, 31, 63, 31, 0}},
        {"X1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F, {10, 5, 0, 0, 31, 31, 31, 0}},
        {"X8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF, {16, 8, 0, 0, 255, 255, 255, 0}},
        {"B8G8R8", 24, 0xFF, 0xFF00, 0xFF0000, {0, 8, 16, 0, 255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        DDPIXELFORMAT format;
        std::memset(&format, 0, sizeof(format));
        format.dwRGBBitCount = c.dwBits;
        format.dwRBitMask = c.dwR;
        format.dwGBitMask = c.dwG;
        format.dwBBitMask = c.dwB;
        PixelLayout l;
        // Filling with 0x55 exposes a field that LayoutFromMasks does not set. The alpha shift and
        // maximum must be written as 0 too.
        std::memset(&l, 0x55, sizeof(l));
        LayoutFromMasks(format, &l);
        EXPECT_EQ(0, std::memcmp(&l, &c.expected, sizeof(l)));
    }
}

} // namespace
