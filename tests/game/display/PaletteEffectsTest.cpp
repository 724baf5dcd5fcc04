// Palette blends and rotations and the stepping of the fades, without a device.
#include <cstring>

#include <gtest/gtest.h>

#include "game/display/Display.h"
#include "game/display/Fade.h"

namespace {

void Ramp(PALETTEENTRY* lpPalette)
{
    for (int i = 0; i < 256; ++i)
        lpPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
}

TEST(PaletteEffects, BlendPaletteRowsWeights)
{
    PALETTEENTRY src[256];
    Ramp(src);
    PALETTEENTRY dest[256];
    std::memset(dest, 7, sizeof(dest));
    BlendPaletteRows(dest, 10, 20, 256, 50, 60, 70, src);
    for (int i = 10; i <= 20; ++i) {
        EXPECT_EQ(dest[i].peRed, src[i].peRed) << i;
        EXPECT_EQ(dest[i].peGreen, src[i].peGreen) << i;
        EXPECT_EQ(dest[i].peBlue, src[i].peBlue) << i;
        EXPECT_EQ(dest[i].peFlags, 1) << i;
    }
    EXPECT_EQ(dest[9].peRed, 7);
    EXPECT_EQ(dest[21].peRed, 7);
    BlendPaletteRows(dest, 0, 0, 0, 50, 60, 70, src);
    EXPECT_EQ(dest[0].peRed, 50);
    EXPECT_EQ(dest[0].peGreen, 60);
    EXPECT_EQ(dest[0].peBlue, 70);
    BlendPaletteRows(dest, 200, 200, 128, 0, 0, 0, src);
    EXPECT_EQ(dest[200].peRed, 100);
    // A run reaching outside the palette is cut to it.
    BlendPaletteRows(dest, -5, 300, 0, 1, 2, 3, src);
    EXPECT_EQ(dest[255].peBlue, 3);
}

TEST(PaletteEffects, ShiftPaletteRows)
{
    const int nOldBpp = g_Display.nBpp;
    g_Display.nBpp = 32;
    PALETTEENTRY src[256];
    Ramp(src);
    struct Case
    {
        const char* lpLabel;
        int nFirst, nLast, nCount, nDirection;
        int nIndex;    // an entry to look at
        int nExpected; // red of the entry (the source index it came from)
    } const cases[] = {
        {"up by one", 16, 31, 1, 0, 16, 31},
        {"up by one, rest moves", 16, 31, 1, 0, 17, 16},
        {"down by 16", 16, 207, 16, 1, 16, 32},
        {"down by 16, wraps", 16, 207, 16, 1, 207, 31},
        {"count = length", 208, 211, 4, 1, 208, 208},
        {"direction 2 only copies", 16, 31, 1, 2, 16, 16},
        {"count above length only copies", 16, 19, 5, 1, 16, 16},
        {"run outside only copies", 250, 260, 1, 1, 250, 250},
        {"outside the run untouched", 16, 31, 1, 0, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        PALETTEENTRY dest[256];
        std::memset(dest, 0, sizeof(dest));
        ShiftPaletteRows(dest, c.nFirst, c.nLast, c.nCount, c.nDirection, src);
        EXPECT_EQ(dest[c.nIndex].peRed, c.nExpected);
        EXPECT_EQ(dest[255].peRed, 255);
    }
    // Source and destination may be the same palette.
    PALETTEENTRY same[256];
    Ramp(same);
    ShiftPaletteRows(same, 208, 211, 1, 1, same);
    EXPECT_EQ(same[208].peRed, 209);
    EXPECT_EQ(same[211].peRed, 208);
    // At 24 bits nothing happens, not even the copy.
    g_Display.nBpp = 24;
    PALETTEENTRY dest[256];
    std::memset(dest, 9, sizeof(dest));
    ShiftPaletteRows(dest, 16, 31, 1, 0, src);
    EXPECT_EQ(dest[100].peRed, 9);
    g_Display.nBpp = nOldBpp;
}

TEST(PaletteEffects, FadesStepTenCallsAtSpeedTen)
{
    // Without a display only the angles move (24 bits: the picture does not change).
    const int nOldBpp = g_Display.nBpp;
    g_Display.nBpp = 24;
    ResetFadeAngles();
    PALETTEENTRY pal[256];
    Ramp(pal);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 0)) << i;
        EXPECT_TRUE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 0));
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(FadeInScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 0)) << i;
        EXPECT_TRUE(FadeInScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 0));
    }
    // A fade broken off resumes; the finish-now flag ends it on that call.
    EXPECT_FALSE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 0));
    EXPECT_TRUE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 1));
    EXPECT_TRUE(FadeInScreen(pal, 0, 255, 0, 0, 0, 10.0, pal, 1));
    // A speed that does not divide 90 still ends at the full colour.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 50.0, pal, 0));
    EXPECT_TRUE(FadeOutScreen(pal, 0, 255, 0, 0, 0, 50.0, pal, 0));
    g_Display.nBpp = nOldBpp;
    ResetFadeAngles();
}

} // namespace
