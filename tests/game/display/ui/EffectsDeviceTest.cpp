// The effects on a real device at 32 bits, read back: the translucent copy and the colour change on
// the Direct3D quad and on the pixel paths, strips and rotations on both paths, a mosaic through a
// render-target lock, and the blend table file.
#include <cstring>
#include <vector>

#include "game/display/Effects.h"
#include "game/display/Fill.h"
#include "game/display/StripEffects.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace {

using Effects = DrawDeviceTest;

Rgb Column(int x, int)
{
    return Rgb{static_cast<std::uint8_t>(10 + x * 20), 100, 50};
}

const Rgb kRed = {200, 0, 0};
const Rgb kDarkGrey = {20, 20, 20};

std::uint32_t Rgb32Of(std::uint32_t v)
{
    return v & 0xFFFFFF;
}

TEST_F(Effects, BlendIsOpaqueOnTheQuadAtTransparencyZeroAndHalfPerPixel)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpDest = Empty(16, 4);
    DDSURFACEDATA* lpSrc = Loaded(MakeBmp(4, 4, 24, [](int, int) { return kRed; }), 0);
    DDSURFACEDATA* lpSysSrc = Loaded(MakeBmp(4, 4, 24, [](int, int) { return kRed; }), 0, DTMEMORYTYPE_SYSTEM);
    ASSERT_EQ(DDFillSurfaceLocked(lpDest, 0xFF0000FF), 1);
    EXPECT_TRUE(DDBlendBlt(lpDest, 0, 0, 4, 4, lpSrc, 0, 0, 0, g_BlendTable, 0));
    EXPECT_TRUE(DDBlendBlt(lpDest, 4, 0, 4, 4, lpSysSrc, 0, 0, 0, g_BlendTable, 0));
    EXPECT_TRUE(EffectHalfTransparent(lpDest, 8, 0, 4, 4, lpSrc, 0, 0, 0, g_BlendTable));
    EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 1, 1)), 0xC80000u) << "quad, transparency 0: opaque";
    EXPECT_EQ(PixelOf(lpDest, 5, 1), 0xFF64007Fu) << "per pixel: half whatever the transparency";
    const std::uint32_t half = PixelOf(lpDest, 9, 1);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 100, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
    EXPECT_EQ(PixelOf(lpDest, 13, 1), 0xFF0000FFu);
    ReleaseMade();
    DDRelease();

    ASSERT_TRUE(Start(0));
    lpDest = Empty(8, 4);
    lpSrc = Loaded(MakeBmp(4, 4, 24, [](int, int) { return kRed; }), 0);
    ASSERT_EQ(DDFillSurfaceLocked(lpDest, 0x000000FF), 1);
    EXPECT_TRUE(DDBlendBlt(lpDest, 0, 0, 4, 4, lpSrc, 0, 0, 0, g_BlendTable, 0));
    EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 1, 1)), 0x64007Fu);
    EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 5, 1)), 0x0000FFu);
}

TEST_F(Effects, ColorChangeKeepsMoreOfThePictureOnTheQuadThanPerPixel)
{
    ASSERT_TRUE(Start(1));
    g_Palette[31] = PALETTEENTRY{255, 255, 255, 0};
    DDSURFACEDATA* lpDest = Empty(12, 2);
    // Dark grey: black is the transparent colour until one is set.
    const std::string grey = MakeBmp(4, 2, 24, [](int, int) { return kDarkGrey; });
    DDSURFACEDATA* lpSrc = Loaded(grey, 0);
    DDSURFACEDATA* lpSysSrc = Loaded(grey, 0, DTMEMORYTYPE_SYSTEM);
    ASSERT_EQ(DDFillSurfaceLocked(lpDest, 0xFF0000FF), 1);
    EXPECT_TRUE(EffectColorChange(lpDest, 0, 0, 4, 2, lpSrc, 0, 0, 0, g_Palette, g_BlendTable, 31, 2, nullptr));
    EXPECT_TRUE(EffectColorChange(lpDest, 4, 0, 4, 2, lpSysSrc, 0, 0, 0, g_Palette, g_BlendTable, 31, 2, nullptr));
    EXPECT_TRUE(EffectColorChange(lpDest, 8, 0, 4, 2, lpSrc, 0, 0, 0, g_Palette, g_BlendTable, 31, 0, nullptr));
    // Level 2 keeps 80/255 of the picture on the quad (20 x 80/255 + 255 x 175/255 = 181) and 64/255
    // per pixel (5 + 191 = 196).
    EXPECT_NEAR(static_cast<int>(PixelOf(lpDest, 1, 1) & 0xFF), 181, 2);
    EXPECT_NEAR(static_cast<int>(PixelOf(lpDest, 5, 1) & 0xFF), 196, 1);
    EXPECT_EQ(PixelOf(lpDest, 9, 1), 0xFF0000FFu) << "level 0 draws nothing";
}

TEST_F(Effects, SplitFlipAndRotationReadBackOnBothPaths)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSURFACEDATA* lpSrc = Loaded(MakeBmp(8, 6, 24, Column), 0);
        DDSURFACEDATA* lpDest = Empty(32, 32);
        // Rows 0..2 move right by 2, rows 3..5 left by 2.
        EffectSplit(lpDest, 4, 4, 8, 6, 3, 2, lpSrc, 0, 0, 0, 0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 6 + k, 5)), Rgb32(Column(k, 0))) << k;
            EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 2 + k, 8)), Rgb32(Column(k, 0))) << k;
        }
        // A rotation by 0 degrees about the middle puts the picture's corner at centre - (4, 3):
        // the quad on Direct3D, pixel by pixel on DirectDraw.
        EffectRotateArgs rotate = {lpDest, 20, 24, 8, 6, 4, 3, 0, lpSrc, 0, 0, 0};
        EXPECT_TRUE(EffectRotate(rotate));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 16 + k, 22)), Rgb32(Column(k, 0))) << k;
        // A turn in depth (width 8, so t = 4): counter 0 shows the front at full width, counter 4
        // the back two pixels wide in the middle (inset 3).
        DDSURFACEDATA* lpBack = Loaded(MakeBmp(8, 6, 24, [](int, int) { return kRed; }), 0);
        EffectFlip(lpDest, 4, 12, 8, 6, lpSrc, 0, 0, lpBack, 0, 0, 8, 6, 0, 0, 0);
        EffectFlip(lpDest, 4, 24, 8, 6, lpSrc, 0, 0, lpBack, 0, 0, 8, 6, 0, 4, 0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 4 + k, 14)), Rgb32(Column(k, 0))) << k;
            const bool bNarrow = k == 3 || k == 4;
            EXPECT_EQ(Rgb32Of(PixelOf(lpDest, 4 + k, 26)) == Rgb32(kRed), bNarrow) << k;
        }
        ReleaseMade();
        DDRelease();
    }
}

TEST_F(Effects, MosaicThroughARenderTargetLockShowsAfterTheUpload)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpSrc = Loaded(MakeBmp(8, 4, 24, Column), 0);
    DDSURFACEDATA* lpDest = Empty(8, 4);
    ASSERT_TRUE(EffectMosaic(lpDest, 0, 0, 8, 4, 4, lpSrc, 0, 0, 0, nullptr));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelOf(lpDest, x, 3), 0xFF000000u | Rgb32(Column(x / 4 * 4, 0))) << x;
    EXPECT_TRUE(EffectMosaic(lpDest, 0, 0, 8, 4, -3, lpSrc, 0, 0, 0, nullptr));
    EXPECT_TRUE(EffectBlur(lpDest, 0, 0, 8, 4, 0, 2, lpSrc, 0, 0, 0, nullptr));
}

TEST_F(Effects, BlendTableFileIsReadWholeOrRefused)
{
    std::string bytes(kBlendTableSize, '\0');
    for (int i = 0; i < kBlendTableSize; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7);
    const std::string good = Fixture("hbt00.dat", bytes);
    const std::string shortFile = Fixture("hbt01.dat", bytes.substr(0, kBlendTableSize - 1));
    const std::string missing = m_Dir.File("hbt02.dat");
    std::vector<std::uint8_t> table(kBlendTableSize, 0xEE);

    ASSERT_TRUE(Start(0));
    EXPECT_FALSE(LoadBlendTable(table.data(), missing.c_str()));
    EXPECT_FALSE(LoadBlendTable(table.data(), shortFile.c_str()));
    EXPECT_EQ(table[5], 0xEE) << "a short file leaves the table as it was";
    EXPECT_TRUE(LoadBlendTable(table.data(), good.c_str()));
    EXPECT_EQ(0, std::memcmp(table.data(), bytes.data(), table.size()));
    DDRelease();

    // Direct3D reads nothing.
    ASSERT_TRUE(Start(1));
    std::vector<std::uint8_t> untouched(kBlendTableSize, 0xEE);
    EXPECT_TRUE(LoadBlendTable(untouched.data(), missing.c_str()));
    EXPECT_EQ(untouched[0], 0xEE);
}

} // namespace
