// Full-screen modes and 8- and 16-bit displays, run inside a Wine virtual desktop (the InDesktop
// suite; see tests/support/VirtualDesktop.h).
#include <cstring>

#include "game/display/Blit.h"
#include "game/display/Effects.h"
#include "game/display/Fill.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/VirtualDesktop.h"

namespace {

TEST(DesktopModes, RunInsideAWineVirtualDesktop)
{
    RunInVirtualDesktop("InDesktop.*");
}

class InDesktop : public DisplayDeviceTest
{
protected:
    void SetUp() override
    {
        if (!InVirtualDesktop())
            GTEST_SKIP() << "runs inside the virtual desktop only";
        DisplayDeviceTest::SetUp();
    }
    void TearDown() override
    {
        if (InVirtualDesktop())
            DisplayDeviceTest::TearDown();
    }
};

const Rgb kMagenta = {255, 0, 255};
const Rgb kGreen = {0, 200, 0};

TEST_F(InDesktop, Direct3DFullScreenAt32And16Bits)
{
    ASSERT_TRUE(Start(1, 32, 0));
    EXPECT_EQ(g_D3DContext->m_CreatedBackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_TRUE(IsFullScreenBackBuffer(&g_BackBufferSD));
    EXPECT_FALSE(IsFullScreenBackBuffer(&g_WorkSD));
    EXPECT_LT(ShowCursor(FALSE), 0) << "the cursor is hidden in full screen";
    ShowCursor(TRUE);
    DDRelease();

    ASSERT_TRUE(Start(1, 16, 0));
    EXPECT_EQ(g_D3DContext->m_CreatedBackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(g_D3DContext->m_TextureFormat, D3DFMT_A1R5G5B5);
    EXPECT_EQ(0, std::memcmp(&g_BackBufferLayout, &kLayoutR5G6B5, sizeof(PixelLayout)));
    EXPECT_EQ(0, std::memcmp(&g_TexLayout, &kLayoutA1R5G5B5, sizeof(PixelLayout)));

    // The transparent colour from an 8-bit picture whose top-left pixel is magenta.
    const std::string file =
        Fixture("key.bmp", MakeBmp(6, 4, 8, [](int x, int y) { return x == y ? kMagenta : kGreen; }));
    ASSERT_EQ(DDSetTransmitFromFile(file.c_str()), 1);
    EXPECT_EQ(g_ColorKey, 0xFC1Fu);
    EXPECT_EQ(g_D3DContext->wTransmit_16, 0xFC1F);
    EXPECT_EQ(g_D3DContext->m_rgbTransmit16.rgbtRed, 255);
    EXPECT_EQ(g_D3DContext->m_rgbTransmit16.rgbtBlue, 255);

    // Loaded with that key, magenta texels are 0 and fail the 0xA000 test; the others pass it.
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 16, 0, 0, nullptr, 1, 0, 0, 0), 0);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        ASSERT_EQ(lock.Depth(), 16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const std::uint32_t v = ReadPixel(lock.Pixel(x, y), 16);
                EXPECT_EQ(IsTransparentTexel16(static_cast<std::uint16_t>(v)), x == y) << x << "," << y;
                if (x == y) {
                    EXPECT_EQ(v, 0u);
                }
            }
        }
    }
    // Keyed texels map to palette number 0 without a search.
    ASSERT_NE(sd.lpDT->lpPalIndexMap, nullptr);
    EXPECT_EQ(sd.lpDT->lpPalIndexMap[0], 0);
    DDReleaseSurface(&sd);

    // A palette picture: its colour table first, then the pixels of the block at 16 bits, expanded
    // back to 0..255; the transparent (magenta) pixel of entry 5 keeps the table's colour. The
    // colour table lists grey, then the block's colours in order.
    auto block = [](int n) { return n == 5 ? kMagenta : Rgb{static_cast<std::uint8_t>(n * 8), 100, 7}; };
    const std::string palFile = Fixture("Palette.bmp", MakeBmp(16, 10, 8, [&](int x, int y) {
                                            return y < 8 ? Rgb{9, 9, 9} : block((y - 8) * 16 + x);
                                        }));
    PALETTEENTRY pal[256];
    std::memset(pal, 0x77, sizeof(pal));
    ASSERT_TRUE(DDLoadPaletteFromFile(pal, palFile.c_str(), 0));
    EXPECT_EQ(pal[5].peRed, 32);
    EXPECT_EQ(pal[5].peGreen, 100);
    EXPECT_EQ(pal[5].peBlue, 7);
    // The loader rounds to five bits (48 -> 6, 100 -> 12, 7 -> 1); the read expands truncating.
    EXPECT_EQ(pal[6].peRed, 49);
    EXPECT_EQ(pal[6].peGreen, 98);
    EXPECT_EQ(pal[6].peBlue, 8);
    EXPECT_EQ(pal[6].peFlags, 255);
}

TEST_F(InDesktop, DirectDrawFullScreenAt8Bits)
{
    ASSERT_TRUE(Start(0, 8, 0));
    IDirectDrawPalette* lpAttached = nullptr;
    ASSERT_EQ(g_PrimarySD.lpDDS->lpSurface->GetPalette(&lpAttached), DD_OK);
    EXPECT_EQ(lpAttached, lpDDPalette);
    lpAttached->Release();

    const std::string palFile =
        Fixture("Palette.bmp", MakeBmp(16, 16, 8, [](int x, int y) {
                    const int n = y * 16 + x;
                    return Rgb{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n), 7};
                }));
    ASSERT_TRUE(DDLoadPaletteFromFile(g_Palette, palFile.c_str(), 0));
    for (int n : {0, 9, 10, 100, 245, 246, 255}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(g_Palette[n].peRed, n);
        EXPECT_EQ(g_Palette[n].peGreen, 255 - n);
        EXPECT_EQ(g_Palette[n].peFlags, n < 10 || n >= 246 ? PC_EXPLICIT : PC_RESERVED);
    }
    PALETTEENTRY shown[256];
    ASSERT_EQ(lpDDPalette->GetEntries(0, 0, 256, shown), DD_OK);
    EXPECT_EQ(shown[100].peRed, 100);
    EXPECT_EQ(shown[100].peGreen, 155);
    EXPECT_EQ(PalNumToRGB(100), 100u);

    // Index pictures copy index for index, mirrored by cells; a picture of another size is refused.
    const std::string file = Fixture("idx.bmp", MakeBmp(4, 2, 8, [](int x, int y) {
                                         return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1};
                                     }));
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 8, 1, 0, nullptr, 0, 2, 0, 0), 0);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        // The picture's own table lists its colours in scan order: index = y * 4 + x.
        const int expected[2][4] = {{1, 0, 3, 2}, {5, 4, 7, 6}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(*lock.Pixel(x, y), expected[y][x]) << x << "," << y;
    }
    cErrorLogCapture log;
    const std::string other = Fixture("other.bmp", SolidBmp(5, 2, 8, kGreen));
    EXPECT_FALSE(CopyBitmap(&sd, other.c_str(), 8, 0, 0, 0));
    EXPECT_TRUE(log.Has("CopyBitmap Err " + other + " Surface(4,2) Bmp(5,2)"));
    // A deeper picture goes through GDI onto the palette.
    const std::string deep = Fixture("deep.bmp", SolidBmp(6, 3, 24, kGreen));
    DDSURFACEDATA deepSD;
    ClearSurfaceRecord(&deepSD);
    EXPECT_EQ(DDCreateSurfaceFromFile(&deepSD, deep.c_str(), 0, 8, 1, 0, nullptr, 0, 4, 0, 0), 0);
    DDReleaseSurface(&deepSD);
    DDReleaseSurface(&sd);
}

TEST_F(InDesktop, DirectDrawFullScreenAt16Bits)
{
    ASSERT_TRUE(Start(0, 16, 0));
    const PixelLayout& l = g_TexLayout;
    EXPECT_EQ(l.nRedMax, 31);
    EXPECT_EQ(l.nBlueMax, 31);
    EXPECT_EQ(l.nBlueShift, 0);
    EXPECT_EQ(l.nAlphaMax, 0);

    {
        cErrorLogCapture log;
        cBoxRecorder boxes;
        DDSetTransmit(255, 0, 128);
        EXPECT_EQ(g_ColorKey, MakePixel(31, 0, 15, l, false));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Tr " + std::to_string(g_ColorKey) + " RGB32(255,0,128) -> RGB16(255,0,123)");
    }

    // The start-up's triple: magenta is transparent. A colour that converts to the key's value is
    // moved by one in its lowest field, so it stays opaque.
    g_DDContext->m_rgbTransmit16 = {255, 0, 255}; // blue, green, red
    g_ColorKey = MakePixelRgb(255, 0, 255, l, false);
    const Rgb nearMagenta = {255, 4, 255};
    ASSERT_EQ(MakePixelRgb(nearMagenta.r, nearMagenta.g, nearMagenta.b, l, false), g_ColorKey);
    const Rgb row[3] = {kMagenta, nearMagenta, kGreen};
    const std::string file = Fixture("c16.bmp", MakeBmp(3, 1, 24, [&](int x, int) { return row[x]; }));
    std::memset(g_Palette, 0, sizeof(g_Palette));
    g_Palette[3] = {0, static_cast<BYTE>(NarrowChannel(200, l.nGreenMax)), 0, 0};
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 16, 1, 0, nullptr, 1, 0, 0, 0), 0);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        EXPECT_EQ(ReadPixel(lock.Pixel(0, 0), 16), g_ColorKey);
        EXPECT_EQ(ReadPixel(lock.Pixel(1, 0), 16), g_ColorKey - 1) << "blue moved down from its maximum";
        EXPECT_EQ(ReadPixel(lock.Pixel(2, 0), 16), MakePixelRgb(0, 200, 0, l, false));
    }
    ASSERT_NE(sd.lpDDS->lpPalIndexMap, nullptr);
    EXPECT_EQ(sd.lpDDS->lpPalIndexMap[2], 3);
    EXPECT_EQ(PalNumToRGB(3), MakePixelRgb(0, 200, 0, l, false));
    DDReleaseSurface(&sd);
}

} // namespace

namespace {

TEST_F(InDesktop, Direct3DCopiesAndFillsAt16Bits)
{
    ASSERT_TRUE(Start(1, 16, 0));
    ASSERT_TRUE(D3DSetRenderTarget(0, &g_BackBufferSD));
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    auto backBuffer = [](int x, int y) {
        cSurfaceLock lock;
        EXPECT_TRUE(lock.Lock(&g_BackBufferSD));
        return ReadPixel(lock.Pixel(x, y), 16);
    };
    ASSERT_EQ(backBuffer(0, 0), 0x001Fu);

    // A keyed system-memory texture goes pixel by pixel into the full-screen back buffer: the
    // transparent texel is left out, green's five bits become six.
    const std::string file =
        Fixture("key.bmp", MakeBmp(4, 4, 8, [](int x, int y) { return x == y ? kMagenta : kGreen; }));
    ASSERT_EQ(DDSetTransmitFromFile(file.c_str()), 1);
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file.c_str(), 1, 16, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, 0), 0);
    std::uint32_t nGreen5 = 0;
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        nGreen5 = (ReadPixel(lock.Pixel(1, 0), 16) >> 5) & 31;
    }
    ASSERT_GT(nGreen5, 0u);
    DDBlt(&g_BackBufferSD, 0, 0, 4, 4, &sd, 0, 0, DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(backBuffer(1, 1), 0x001Fu);
    EXPECT_EQ(backBuffer(1, 0), (nGreen5 * 2) << 5);

    // Fills of a system-memory texture are written in the texture layout with its alpha bit.
    DDFillRectLocked(&sd, 0, 0, 2, 1, 0xFFFF0000);
    DDFillRectLocked(&sd, 2, 0, 2, 1, 0x00FF0000);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&sd));
        EXPECT_EQ(ReadPixel(lock.Pixel(1, 0), 16), 0xFC00u);
        EXPECT_EQ(ReadPixel(lock.Pixel(2, 0), 16), 0x7C00u);
    }
    // An opaque copy of a keyed texture into the back buffer shows the key colour where it is
    // transparent, as an opaque DirectDraw copy would.
    DDSURFACEDATA managed;
    ClearSurfaceRecord(&managed);
    ASSERT_EQ(DDCreateSurfaceFromFile(&managed, file.c_str(), 1, 16, 0, 0, nullptr, 0, 0, 0, 0), 0);
    DDBlt(&g_BackBufferSD, 20, 0, 4, 4, &managed, 0, 0, 0);
    EXPECT_EQ(backBuffer(21, 1), 0xF81Fu);
    DDReleaseSurface(&managed);
    // A palette fill of the back buffer.
    g_Palette[5] = PALETTEENTRY{255, 0, 0, 0};
    DDFillRectPal(&g_BackBufferSD, 10, 10, 2, 2, 5);
    EXPECT_EQ(backBuffer(11, 11), 0xF800u);
    DDReleaseSurface(&sd);
}

TEST_F(InDesktop, PaletteBlurAt8BitsBlendsIndexesThroughTheBlendTable)
{
    ASSERT_TRUE(Start(0, 8, 0));
    // A blend table whose blend of a and b is their mean index.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            g_BlendTable[a * 256 + b] = static_cast<std::uint8_t>((a + b) / 2);
    DDSURFACEDATA src;
    DDSURFACEDATA dest;
    ClearSurfaceRecord(&src);
    ClearSurfaceRecord(&dest);
    ASSERT_TRUE(DDCreateOffScreen(&src, 4, 2, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0));
    ASSERT_TRUE(DDCreateOffScreen(&dest, 4, 2, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0));
    const std::uint8_t values[2][4] = {{20, 40, 80, 120}, {100, 160, 200, 240}};
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&src));
        ASSERT_EQ(lock.Depth(), 8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                *lock.Pixel(x, y) = values[y][x];
    }
    EXPECT_TRUE(EffectBlur(&dest, 0, 0, 4, 2, 1, 1, &src, 0, 0, 0, nullptr));
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&dest));
        EXPECT_EQ(*lock.Pixel(0, 0), 20) << "a box of one pixel";
        EXPECT_EQ(*lock.Pixel(1, 0), 30);
        // blend(blend(20, 40), blend(100, 160)) = (30 + 130) / 2.
        EXPECT_EQ(*lock.Pixel(1, 1), 80);
    }
    DDReleaseSurface(&src);
    DDReleaseSurface(&dest);
}

} // namespace
