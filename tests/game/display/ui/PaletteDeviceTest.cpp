// The game palette, palette-number maps and palette colours on a real device.
#include <cstring>

#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"

namespace {

using Palette = DisplayDeviceTest;

// Entry n of the pixel block (rows 8 and 9 only: the picture is 16 x 10); entry 5 is black, the
// transparent colour while none has been set on Direct3D.
Rgb BlockColour(int n)
{
    if (n == 5)
        return {0, 0, 0};
    return {static_cast<std::uint8_t>(n * 3 + 1), 100, static_cast<std::uint8_t>(200 - n)};
}

// An 8-bit palette picture: grey above the block. Its colour table lists grey, then the block's
// colours in order (table entry n + 1 holds BlockColour(n)), then entries (i, i, 0).
std::string PalettePicture()
{
    return MakeBmp(16, 10, 8, [](int x, int y) { return y < 8 ? Rgb{9, 9, 9} : BlockColour((y - 8) * 16 + x); });
}

void ExpectEntry(const PALETTEENTRY& e, Rgb c, int nFlags)
{
    EXPECT_EQ(e.peRed, c.r);
    EXPECT_EQ(e.peGreen, c.g);
    EXPECT_EQ(e.peBlue, c.b);
    EXPECT_EQ(e.peFlags, nFlags);
}

TEST_F(Palette, Direct3DPaletteFromTableAndPixels)
{
    ASSERT_TRUE(Start(1));
    const std::string file = Fixture("Palette.bmp", PalettePicture());
    PALETTEENTRY pal[256];
    std::memset(pal, 0x77, sizeof(pal));
    ASSERT_TRUE(DDLoadPaletteFromFile(pal, file.c_str(), 0));
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        // The transparent black pixel keeps the colour-table value of its entry.
        ExpectEntry(pal[n], n == 5 ? BlockColour(4) : BlockColour(n), 255);
    }
    ExpectEntry(pal[0x20], BlockColour(31), 255);
    ExpectEntry(pal[40], {40, 40, 0}, 255);
    ExpectEntry(pal[255], {255, 255, 0}, 255);
}

TEST_F(Palette, DirectDrawPaletteFromPixelsAt32Bits)
{
    ASSERT_TRUE(Start(0));
    const std::string file = Fixture("Palette.bmp", PalettePicture());
    PALETTEENTRY pal[256];
    std::memset(pal, 0x77, sizeof(pal));
    ASSERT_TRUE(DDLoadPaletteFromFile(pal, file.c_str(), 0));
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        ExpectEntry(pal[n], BlockColour(n), 0);
    }
    // Entries whose pixel lies below the picture are not read.
    ExpectEntry(pal[32], {0x77, 0x77, 0x77}, 0x77);
    ExpectEntry(pal[255], {0x77, 0x77, 0x77}, 0x77);
}

TEST_F(Palette, NumberMapsAndPaletteColours)
{
    const Rgb green = {0, 200, 0};
    const Rgb red = {255, 0, 0};
    const Rgb blue = {0, 0, 255};
    const std::string picture = MakeBmp(5, 2, 24, [&](int x, int y) {
        const Rgb row[5] = {green, red, blue, green, red};
        return y == 0 ? row[x] : row[4 - x];
    });
    const int expected[2][5] = {{3, 7, 0, 3, 7}, {7, 3, 0, 7, 3}};
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        std::memset(g_Palette, 0, sizeof(g_Palette));
        g_Palette[0] = {255, 255, 255, 0};
        g_Palette[3] = {green.r, green.g, green.b, 0};
        g_Palette[7] = {red.r, red.g, red.b, 0};
        g_Palette[9] = {green.r, green.g, green.b, 0};
        const std::string file = Fixture("map.bmp", picture);
        DDSURFACEDATA sd;
        ClearSurfaceRecord(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 0, 32, 0, 0, nullptr, 1, 0, 0, 0), 0);
        const std::uint8_t* lpMap = bUseD3D ? sd.lpDT->lpPalIndexMap : sd.lpDDS->lpPalIndexMap;
        ASSERT_NE(lpMap, nullptr);
        int nRowLength;
        {
            cSurfaceLock lock;
            ASSERT_TRUE(lock.Lock(&sd));
            nRowLength = lock.RowLength();
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(lpMap[y * nRowLength + x], expected[y][x]) << x << "," << y;

        if (bUseD3D) {
            EXPECT_EQ(PalNumToRGB(0), g_D3DContext->m_dwClearColor) << "palette number 0 is transparent";
            EXPECT_EQ(PalNumToRGB(7), 0xFFFF0000u);
        } else {
            EXPECT_EQ(PalNumToRGB(0), 0x00FFFFFFu);
            EXPECT_EQ(PalNumToRGB(7), 0x00FF0000u);
        }
        DDReleaseSurface(&sd);
        DDRelease();
    }
}

} // namespace
