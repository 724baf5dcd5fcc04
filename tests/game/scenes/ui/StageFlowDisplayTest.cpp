// A real stage (set up by the stage scene from a stage the test makes) whose player runs a story
// flow: a message in a window, a game wait, a message that waits for the decision key (pressed
// through the key source while the pause thread polls), a warp, flow operations, a vanish and the
// stage clear. Stepped frame by frame on both drawing paths; the message is read back at its place.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include "common/MainWnd.h"
#include "game/objects/FlowCommands.h"
#include "game/objects/FlowInst.h"
#include "game/objects/MessageObj.h"
#include "game/objects/NpcChara.h"
#include "project/Move.h"
#include "tests/game/scenes/ui/StageSceneFixture.h"

namespace
{
const Rgb kGreen = {0, 200, 0};

// Button 1 ("Z") is held once the pause thread has polled it often enough that its 10 frames of
// delay are over: a new press, not one held since before the message.
std::atomic<int> s_nPolls{0};
std::atomic<bool> s_bArmed{false};

SHORT TestKeys(int nKey)
{
    if (nKey != 'Z' || !s_bArmed)
        return 0;
    return ++s_nPolls > 14 ? static_cast<SHORT>(0x8000) : 0;
}

class StageFlowDisplayTest : public StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        m_SavedKeys = g_KeyConfig;
        m_hSavedMain = g_hMainWnd;
        g_hMainWnd = nullptr; // the pause thread's sound requests go nowhere
        SetDefaultKeyConfig(g_KeyConfig);
        SetKeyStateSource(TestKeys);
    }
    void TearDown() override
    {
        StageSceneTest::TearDown();
        SetKeyStateSource(nullptr);
        g_KeyConfig = m_SavedKeys;
        g_hMainWnd = m_hSavedMain;
    }

    // A 20 x 15 stage at one sub-step per frame; the flying player on (2, 9) runs the story flow,
    // one command per frame.
    static void MakeStage()
    {
        cEdChara player = EmptyStageAndPlayer();

        cEdFlow flow;
        flow.m_byTrigger = 0;
        // A window message "A " at screen cell (5, 5) for 10 s, ID 5, fixed on the screen.
        cEdCmd window = Command(19, {cMessageObj::kPosScreen, 5, 5, 0, 0, 0, cMessageObj::kShowTimed, 100, 0, 0, 1,
                                     0, 1, 5, 1, 0, 1, 0});
        window.m_strText = "A ";
        flow.m_vCmd.push_back(window);
        flow.m_vCmd.push_back(Command(18, {1}));
        // A message waiting for the key, with the pause.
        cEdCmd keyWait = Command(19, {cMessageObj::kPosCentre, 0, 0, 0, 0, 0, cMessageObj::kShowUntilKey, 0, 1});
        keyWait.m_strText = "B";
        flow.m_vCmd.push_back(keyWait);
        cEdCmd warp = Command(20);
        warp.m_spMove = boost::make_shared<cEdMove>();
        warp.m_spMove->m_byPosMode = 0;
        warp.m_spMove->m_byDirection = 3; // "右"
        warp.m_spMove->m_sDistance = 2;
        flow.m_vCmd.push_back(warp);
        flow.m_vCmd.push_back(Command(16, {kFlowOpStop, 1, 0, 0}));
        flow.m_vCmd.push_back(Command(24, {2, 0, 0}));
        flow.m_vCmd.push_back(Command(17, {0}));
        player.m_vFlow.push_back(flow);
        g_Stage.PlaceChara(g_Stage.CellIndex(2, 9), player);
    }

    // The flying player on (2, 9) and, on (3, 9), a flying villager of another group without body
    // power whose flow, run on every touch of a character, shows a message at the centre until its
    // key, without a pause and without an ID.
    static void MakeGreetingStage()
    {
        cEdChara player = EmptyStageAndPlayer();
        g_Stage.PlaceChara(g_Stage.CellIndex(2, 9), player);
        cEdChara villager = player;
        villager.m_byOperation = 1;
        villager.m_byFaction = 2;
        villager.m_sCellX = 3;
        cEdFlow greet;
        greet.m_byTrigger = 4; // on touching a character
        cEdCmd message = Command(19, {cMessageObj::kPosCentre, 0, 0, 0, 0, 0, cMessageObj::kShowUntilKey});
        message.m_strText = "Hi";
        greet.m_vCmd.push_back(message);
        villager.m_vFlow.push_back(greet);
        g_Stage.PlaceChara(g_Stage.CellIndex(3, 9), villager);
    }

    PlayScene& SetUpStage(void (*makeStage)() = &MakeStage) { return StartStage(makeStage); }

    KeyConfig m_SavedKeys;
    HWND m_hSavedMain = nullptr;
};

TEST_F(StageFlowDisplayTest, AStoryFlowShowsWaitsWarpsAndClearsTheStage)
{
    const std::string frame = MakeBmp(64, 64, 24, [](int, int) { return kGreen; });
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        const FontSpec desc = TestFontDesc(16, 0);
        ASSERT_EQ(Font16.Create(&desc), 1);
        Font16.m_lpFrameBmp = Loaded(frame, 0);
        Font16.m_nFrameThickness = 0;
        s_bArmed = false;
        s_nPolls = 0;

        PlayScene& scene = SetUpStage();
        scene.Play();
        // Frame 1: the window message, drawn at (160, 160): its keyed border, the window box.
        scene.UpdatePlay();
        ASSERT_EQ(scene.m_lMessages.size(), 1u);
        const cMessageObj& msg = scene.m_lMessages.front();
        EXPECT_EQ(msg.m_nWidth, 2 * 16 + 2);
        EXPECT_EQ(msg.m_nHeight, 16 + 2);
        EXPECT_EQ(Screen(160 + 20, 160 + 8), Rgb32(kGreen));
        EXPECT_EQ(Screen(160 + 32, 160 + 16), Rgb32(kGreen));
        EXPECT_NE(Screen(160, 160), Rgb32(kGreen));
        EXPECT_NE(Screen(160 + 33, 160 + 17), Rgb32(kGreen));
        EXPECT_NE(Screen(160 + 40, 160 + 8), Rgb32(kGreen));

        // Frame 2: the game wait returns once the pause thread has run and ended; its own message
        // is gone again.
        scene.UpdatePlay();
        EXPECT_FALSE(thPause.IsRunning());
        EXPECT_EQ(scene.m_lMessages.size(), 1u);
        EXPECT_EQ(Screen(160 + 20, 160 + 8), Rgb32(kGreen));

        // Frame 3: the key wait ends on the injected press, which the play state then ignores.
        s_bArmed = true;
        scene.UpdatePlay();
        EXPECT_FALSE(thPause.IsRunning());
        EXPECT_GT(s_nPolls.load(), 14);
        EXPECT_EQ(scene.m_bButtonLatch, 1);
        EXPECT_EQ(scene.m_lMessages.size(), 1u);

        // Frame 4: the warp, 2 half blocks to the right.
        cPlayerChara& player = *g_Players.At(0);
        const double x0 = player.m_dX;
        scene.UpdatePlay();
        EXPECT_EQ(player.m_dX, x0 + 32);

        // Frames 5 to 7: the flow operation, the vanish and the stage clear.
        for (int i = 0; i < 3 && scene.State() == 2; ++i)
            scene.UpdatePlay();
        EXPECT_EQ(scene.State(), 4);
        EXPECT_EQ(scene.m_nNextStage, g_StorySave.m_nStageNo + 1);

        EndStage(scene);
    }
}

// A villager that greets on every touch with a message that never ends by itself (no time, no
// pause, no ID), touched by the player on every frame: the stage keeps at most kMaxMessages of
// them, with as many text surfaces, however long the touching goes on.
TEST_F(StageFlowDisplayTest, MessagesAddedOnEveryTouchStayBounded)
{
    ASSERT_TRUE(Start(1));
    const FontSpec desc = TestFontDesc(16, 0);
    ASSERT_EQ(Font16.Create(&desc), 1);
    PlayScene& scene = SetUpStage(&MakeGreetingStage);
    scene.Play();
    ASSERT_EQ(g_Charas.Size(), 1);
    cNpcChara& villager = *g_Charas.front();
    villager.m_dX = g_Players.At(0)->m_dX; // on the player
    villager.ClampX(0);
    std::size_t nMost = 0;
    for (int i = 0; i < static_cast<int>(cStageScene::kMaxMessages) + 60 && scene.State() == 2; ++i) {
        scene.UpdatePlay();
        nMost = std::max(nMost, scene.m_lMessages.size());
    }
    EXPECT_EQ(scene.State(), 2);
    EXPECT_EQ(nMost, cStageScene::kMaxMessages);
    EXPECT_EQ(scene.m_lMessages.size(), cStageScene::kMaxMessages);
    EXPECT_EQ(static_cast<std::size_t>(Off_Msg.Size()), cStageScene::kMaxMessages);
    EndStage(scene);
}
} // namespace
