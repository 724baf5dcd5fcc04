// Shots of a real stage (set up by the stage scene from a stage the test makes) drawn from a shot
// picture the test draws, read back at their screen rectangles on both drawing paths.
#include <gtest/gtest.h>

#include "game/objects/ShotObj.h"
#include "tests/game/scenes/StageShotsStage.h"
#include "tests/game/scenes/ui/StageSceneFixture.h"

namespace
{
const Rgb kRed = {200, 0, 0};

class StageShotsDisplay : public StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        g_SystemData.m_bTestFlowsAlways = 1;
    }
    void TearDown() override
    {
        DDReleaseSurface(&g_SystemSurfaces[20]);
        DDReleaseSurface(&g_SystemSurfaces[21]);
        StageSceneTest::TearDown();
    }

    // The stage set up by a fresh scene and played for nFrames frames.
    cStageScene& Play(int nFrames)
    {
        PlayScene& scene = StartStage(&MakeShotsStage);
        for (int i = 0; i < nFrames; ++i)
            scene.UpdatePlay();
        return scene;
    }
};

TEST_F(StageShotsDisplay, ShotColourAtItsScreenRectangle)
{
    // Every cell of the shot picture red, keyed magenta around a 2-dot frame.
    const std::string shots = MakeBmp(128, 480, 24, [](int x, int y) {
        return x % 16 < 2 || y % 16 < 2 ? kMagenta : kRed;
    });
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        const std::string file = Fixture("Shot.bmp", shots);
        for (int i : {20, 21}) {
            ClearSurfaceRecord(&g_SystemSurfaces[i]);
            ASSERT_EQ(0, DDCreateSurfaceFromFile(&g_SystemSurfaces[i], file.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0));
        }
        cStageScene& scene = Play(3);
        DDSURFACEDATA* lpDest = Empty(640, 480);
        const std::uint32_t background = PixelOf(lpDest, 0, 0);
        scene.DrawShots(lpDest, -1, 1);
        int nShots = 0;
        for (const cShotObj& shot : scene.m_lShots) {
            if (!shot.m_bShot)
                continue;
            ++nShots;
            const int x = shot.m_rcScreen[0];
            const int y = shot.m_rcScreen[1];
            EXPECT_EQ(Rgb32(kRed), PixelOf(lpDest, x + 8, y + 8) & 0xFFFFFF);
            EXPECT_EQ(Rgb32(kRed), PixelOf(lpDest, x + 15, y + 15) & 0xFFFFFF);
            EXPECT_EQ(background, PixelOf(lpDest, x, y)); // the keyed frame
        }
        EXPECT_EQ(3, nShots);
        ReleaseMade();
        DDReleaseSurface(&g_SystemSurfaces[20]);
        DDReleaseSurface(&g_SystemSurfaces[21]);
        DDRelease();
    }
}
} // namespace
