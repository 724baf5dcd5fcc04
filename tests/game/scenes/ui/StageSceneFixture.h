#pragma once
// A real stage scene on the test's drawing device, set up from a stage the test makes: the scene in
// the play state, the commands a test's flows are made of, and the end of a stage that releases
// what the stage made (its messages and pictures, characters, font and the display) so that the
// next drawing path starts from nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameGlobals.h"
#include "game/display/Font.h"
#include "game/display/Palette.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageStart.h"
#include "project/CmdParamTable.h"
#include "project/Globals.h"
#include "tests/game/display/FontFixtures.h"
#include "tests/game/display/ui/DrawDeviceTest.h"
#include "tests/game/scenes/StageFixture.h"

namespace {
// Palette entry 0, the clear colour, and the transparent colour of the tests' pictures.
const Rgb kMagenta = {255, 0, 255};

// The stage scene, put in the play state by Play().
class PlayScene : public cStageScene
{
public:
    void Play() { m_nState = 2; }
};

// A command of a kind with its first parameters (the rest 0) in a command set (0: a flow's).
[[maybe_unused]] cEdCmd Command(int nKind, const std::vector<int>& params = {}, int nSet = 0)
{
    cEdCmd cmd;
    cmd.m_bySet = static_cast<int8_t>(nSet);
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_sTime = 0;
    cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
    for (size_t i = 0; i < params.size(); ++i)
        cmd.m_vParams.At(static_cast<int>(i)) = params[i];
    return cmd;
}

class StageSceneTest : public DrawDeviceTest
{
protected:
    // Every compatibility switch off, no pause on Space, the title's command cleared and palette
    // entry 0 (the clear colour) magenta; the system data, database and common palette as they were
    // at the end.
    void SetUp() override
    {
        DrawDeviceTest::SetUp();
        PlainStageRules();
        g_SystemData.m_bSpacePause = 0;
        g_Palette[0] = PALETTEENTRY{kMagenta.r, kMagenta.g, kMagenta.b, 0};
    }
    void TearDown() override
    {
        EndTestStage(m_lpScene);
        m_lpScene = nullptr;
        Font16.Release();
        g_Pads.assign(1, cPadState());
        m_Saved.Restore();
        DrawDeviceTest::TearDown();
    }

    // A new scene set up on the stage that makeStage puts in g_Stage, with one pad.
    template <typename MakeStage> PlayScene& StartStage(MakeStage makeStage)
    {
        g_pStageScene = nullptr;
        delete m_lpScene;
        m_lpScene = new PlayScene();
        g_pStageScene = m_lpScene;
        makeStage();
        g_Pads.assign(1, cPadState());
        g_Pads.At(0).InitButtonMasks();
        EXPECT_EQ(1, SetUpTestStage(*m_lpScene));
        return *m_lpScene;
    }

    // Releases the stage's pictures and messages, the stage, its characters, the font, the test's
    // pictures and the display.
    void EndStage(PlayScene& scene)
    {
        scene.ClearPictures();
        scene.ClearMessageSurfaces();
        EndTestStage(m_lpScene);
        m_lpScene = nullptr;
        Font16.Release();
        ReleaseMade();
        DDRelease();
    }

    static std::uint32_t Screen(int x, int y) { return PixelOf(&g_BackBufferSD, x, y) & 0xFFFFFF; }

    PlayScene* m_lpScene = nullptr;
    cSavedStageData m_Saved;
};
} // namespace
