// Shots and swords drawn on a real device from pictures the test makes, read back at their screen
// rectangles on both drawing paths.
#include "game/objects/ShotObj.h"

#include <gtest/gtest.h>

#include "game/app/GameGlobals.h"
#include "project/Globals.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace
{
// Shot picture: 16 x 16 cells, each of its own colour.
Rgb ShotCell(int x, int y)
{
    return Rgb{static_cast<std::uint8_t>(40 + 50 * (x / 16)), static_cast<std::uint8_t>(30 + 60 * (y / 16)), 90};
}

Rgb SwordPixel(int x, int y)
{
    return Rgb{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 10), 77};
}

class ShotDraw : public DrawDeviceTest
{
protected:
    void SetUp() override
    {
        DrawDeviceTest::SetUp();
        m_SavedDatabase = g_Database;
    }
    void TearDown() override
    {
        DDReleaseSurface(&g_SystemSurfaces[21]);
        DDReleaseSurfaces(g_SwordSurfaces);
        g_SwordSurfaces.clear();
        g_Database = m_SavedDatabase;
        DrawDeviceTest::TearDown();
    }

    // The shot picture facing right (system surface 21) and sword type 0's picture facing right.
    void LoadPictures()
    {
        ClearSurfaceRecord(&g_SystemSurfaces[21]);
        const std::string shots = Fixture("Shot.bmp", MakeBmp(64, 48, 24, ShotCell));
        ASSERT_EQ(0, DDCreateSurfaceFromFile(&g_SystemSurfaces[21], shots.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0));
        g_SwordSurfaces.assign(4, DDSURFACEDATA());
        for (DDSURFACEDATA& sd : g_SwordSurfaces)
            ClearSurfaceRecord(&sd);
        const std::string sword = Fixture("Sword.bmp", MakeBmp(64, 32, 24, SwordPixel));
        ASSERT_EQ(0, DDCreateSurfaceFromFile(&g_SwordSurfaces.At(1), sword.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0));
    }

    // A shot of picture 31 (second column pair, second row) facing right at (100, 50).
    static cShotObj Shot(int nScale)
    {
        cShotObj shot;
        shot.m_bShot = 1;
        shot.m_nImage = 31;
        shot.m_bRight = 1;
        shot.m_shot.m_bySize = static_cast<int8_t>(nScale);
        shot.m_rcScreen[0] = 100;
        shot.m_rcScreen[1] = 50;
        return shot;
    }

    cDatabase m_SavedDatabase;
};

TEST_F(ShotDraw, ShotColourAtItsScreenRectangle)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        LoadPictures();
        DDSURFACEDATA* lpDest = Empty(320, 200);
        const std::uint32_t background = PixelOf(lpDest, 99, 50);
        cShotObj shot = Shot(1);
        shot.Draw(lpDest, 1);
        // Frame 0 of picture 31: cell (2, 1) of the picture.
        const std::uint32_t colour = Rgb32(ShotCell(32, 16));
        EXPECT_EQ(colour, PixelOf(lpDest, 100, 50) & 0xFFFFFF);
        EXPECT_EQ(colour, PixelOf(lpDest, 115, 65) & 0xFFFFFF);
        EXPECT_EQ(background, PixelOf(lpDest, 99, 50));
        EXPECT_EQ(background, PixelOf(lpDest, 116, 50));

        // An invisible shot draws nothing.
        DDSURFACEDATA* lpClear = Empty(320, 200);
        const std::uint32_t clear = PixelOf(lpClear, 100, 50);
        shot.m_shot.m_bTransparent = 1;
        shot.Draw(lpClear, 1);
        EXPECT_EQ(clear, PixelOf(lpClear, 100, 50));

        // A sword shows the piece of its position at its size.
        cDbSwordType& type = g_Database.m_SwordTypes.At(0);
        type.m_Positions.assign(1, cDbSwordPos());
        type.m_Positions.At(0).m_nSrcX = 8;
        type.m_Positions.At(0).m_nSrcY = 4;
        cShotObj sword;
        sword.m_bShot = 0;
        sword.m_bRight = 1;
        sword.m_shot.m_bySize = 1;
        sword.m_shot.m_byMoveType = 0;
        sword.m_nImgW = 24;
        sword.m_nImgH = 8;
        sword.m_rcScreen[0] = 200;
        sword.m_rcScreen[1] = 100;
        sword.Draw(lpDest, 1);
        EXPECT_EQ(Rgb32(SwordPixel(8, 4)), PixelOf(lpDest, 200, 100) & 0xFFFFFF);
        EXPECT_EQ(Rgb32(SwordPixel(31, 11)), PixelOf(lpDest, 223, 107) & 0xFFFFFF);
        ReleaseMade();
        DDReleaseSurface(&g_SystemSurfaces[21]);
        DDReleaseSurfaces(g_SwordSurfaces);
        DDRelease();
    }
}

TEST_F(ShotDraw, EnlargedShotIsStretchedOnDirect3D)
{
    ASSERT_TRUE(Start(1));
    LoadPictures();
    DDSURFACEDATA* lpDest = Empty(320, 200);
    cShotObj shot = Shot(2);
    shot.Draw(lpDest, 1);
    const std::uint32_t colour = Rgb32(ShotCell(32, 16));
    EXPECT_EQ(colour, PixelOf(lpDest, 101, 51) & 0xFFFFFF);
    EXPECT_EQ(colour, PixelOf(lpDest, 130, 80) & 0xFFFFFF);
}
} // namespace
