// Play frames of small stages set up by the real stage scene, with the keys and the sound requests
// injected.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/objects/FlowInst.h"
#include "game/objects/MoveCommands.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/PadState.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Move.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"

namespace
{
bool s_bRight = false;
bool s_bSpace = false;

SHORT TestKeys(int nKey)
{
    const bool bHeld = (nKey == VK_RIGHT && s_bRight) || (nKey == VK_SPACE && s_bSpace);
    return bHeld ? static_cast<SHORT>(0x8000) : 0;
}

class StagePlayTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        s_bRight = s_bSpace = false;
        SetKeyStateSource(TestKeys);
        g_SystemData.m_bSpacePause = 0;
        g_SystemData.m_bTestFlowsAlways = 1;
    }
    void TearDown() override
    {
        SetKeyStateSource(nullptr);
        g_TestPlay = 0;
        g_SceneManager.m_nPlayMode = 0;
        StageFixture::TearDown();
    }

    // A 20 x 15 stage with a floor on row 12 and the player on (2, 11); its flows are given.
    void FloorStage(const cEdChara& player)
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(20, 15, 0, 0), 1);
        for (int x = 0; x < 20; ++x)
            PlaceBlock(x, 12, BlockRec());
        cEdChara placed = player;
        placed.m_sCellX = 2;
        placed.m_sCellY = 11;
        g_Stage.PlaceChara(g_Stage.CellIndex(2, 11), placed);
    }

    // One frame as the scene manager runs it: input polled, then the play state.
    void Frame()
    {
        g_SceneManager.PollInput(g_Pads);
        Scene().UpdatePlay();
    }

    // A "常時" flow walking right at 2 dots a frame while the right key is held.
    static cEdFlow WalkRightFlow()
    {
        cEdCmd cmd;
        cmd.m_bySet = 0;
        cmd.m_byKind = static_cast<int8_t>(kCmdStraightMove);
        cmd.m_sTime = 1;
        cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
        cmd.m_spMove = boost::make_shared<cEdMove>();
        cmd.m_spMove->m_bUntilTarget = 0;
        cmd.m_spMove->m_byDirection = static_cast<uint8_t>(kDirRight);
        cmd.m_spMove->m_sSpeed = 20;
        cEdFlowKey key;
        key.m_bbKeys.At(2) = 1; // right
        key.m_bPressUnlimited = 1;
        key.m_sPressMin = 1;
        key.m_sPressMax = 30;
        cEdFlow flow;
        flow.m_byTrigger = 0;
        flow.m_vCmd.push_back(cmd);
        flow.m_vKey.push_back(key);
        flow.m_bKeyHoldRepeat = 1;
        return flow;
    }

    SoundRecorder m_Sounds;
};

TEST_F(StagePlayTest, TheTimeRunsOutOnThe180thFrameAtEveryFrameRate)
{
    for (int nRate : {30, 60, 120}) {
        SCOPED_TRACE("frame rate " + std::to_string(nRate));
        FloorStage(PlayerRec());
        g_Stage.m_nFrameRate = nRate;
        g_Stage.m_bTimeLimit = 1;
        g_Stage.m_nTimeLimit = 3;
        ASSERT_EQ(1, SetUpStage());
        for (int i = 1; i < 180; ++i) {
            Frame();
            ASSERT_GT(Scene().m_nTimeLeft, 0) << "frame " << i;
        }
        EXPECT_EQ(0, Player().m_bDying);
        m_Sounds.Take();
        Frame();
        EXPECT_EQ(0, Scene().m_nTimeLeft);
        EXPECT_EQ(1, Player().m_bDying);
        EXPECT_EQ(std::vector<int>{8}, m_Sounds.Take());
        EXPECT_EQ(300, Scene().m_nPlayTime); // hundredths of a second
        // A dying player is not killed again.
        for (int i = 0; i < 60; ++i)
            Frame();
        EXPECT_TRUE(m_Sounds.Take().empty());
    }
}

TEST_F(StagePlayTest, AStageClearedDuringThePlayersDeathGoesToTheResult)
{
    FloorStage(PlayerRec());
    g_Stage.m_bTimeLimit = 1;
    g_Stage.m_nTimeLimit = 1;
    ASSERT_EQ(1, SetUpStage());
    for (int i = 1; i < 60; ++i)
        Frame();
    // The time runs out while a clear is pending: the player's defeat reports the clear.
    Scene().m_nEndRequest = 1;
    Frame();
    EXPECT_EQ(4, Scene().State());
    EXPECT_EQ((std::vector<int>{8, 14}), m_Sounds.Take());
}

TEST_F(StagePlayTest, ADirectStartWalksDiesRestartsAndClears)
{
    g_bDirectStart = 1;
    g_TestPlay = 1;
    g_SceneManager.m_nPlayMode = 2;
    g_StorySave.m_nLives = 999999;
    cEdChara player = PlayerRec();
    player.m_vFlow.push_back(WalkRightFlow());
    FloorStage(player);
    ASSERT_EQ(1, SetUpStage());

    // Settled on the floor, then walking right with the key held.
    for (int i = 0; i < 20; ++i)
        Frame();
    const double x0 = Player().m_dX;
    const int nBottom = TruncToInt(Player().m_dBottom);
    s_bRight = true;
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_GT(Player().m_dX, x0 + 40);
    EXPECT_EQ(nBottom, TruncToInt(Player().m_dBottom));
    EXPECT_EQ(0, Player().m_bFalling);
    EXPECT_EQ(0, Player().m_bDying);

    // After a miss the stage starts again from the start display, lives untouched.
    Scene().ResolveMiss();
    EXPECT_EQ(1, Scene().State());
    EXPECT_EQ(999999, g_StorySave.m_nLives);
    EXPECT_EQ(0, Player().m_bDying);

    // An end request of 1: the clear, state 4, no ranking place in a test play.
    m_Sounds.Take();
    Scene().m_nEndRequest = 1;
    Frame();
    EXPECT_EQ(4, Scene().State());
    EXPECT_EQ(std::vector<int>{14}, m_Sounds.Take());
    EXPECT_EQ(cVector<int32_t>(5, -1), Scene().m_vRankPos);
}

TEST_F(StagePlayTest, TheStageMenuIsNotBuiltYetAndClosesTheGame)
{
    FloorStage(PlayerRec());
    ASSERT_EQ(1, SetUpStage());
    g_SystemData.m_bSpacePause = 1;
    s_bSpace = true;
    cBoxRecorder boxes;
    Frame();
    EXPECT_EQ(3, Scene().State());
    EXPECT_EQ(std::vector<int>{4}, m_Sounds.Take());
    Scene().Frame();
    Scene().Frame();
    EXPECT_EQ(1u, boxes.Count());
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}
TEST_F(StagePlayTest, TheStartDisplayShowsItsCaptionsFor79FramesEach)
{
    const struct
    {
        const char* label;
        int bStageX, bReady, bTestPlay, bDirect;
        int nFrames; // frames in the start display, the last one included
    } rows[] = {
        {"no captions", 0, 0, 0, 0, 1},
        {"STAGE X", 1, 0, 0, 0, 80},
        {"STAGE X, then READY", 1, 1, 0, 0, 159},
        {"a test play started on the stage shows none", 1, 1, 1, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        delete m_lpScene; // a new scene: the display counts from its start
        m_lpScene = new cStageScene();
        g_pStageScene = m_lpScene;
        FloorStage(PlayerRec());
        g_Stage.m_bShowStageX = row.bStageX;
        g_Stage.m_bShowReady = row.bReady;
        g_TestPlay = row.bTestPlay;
        g_bDirectStart = row.bDirect;
        ASSERT_EQ(1, SetUpStage());
        int nFrames = 0;
        while (Scene().State() != 2 && nFrames < 400) {
            Scene().StartDisplay();
            ++nFrames;
        }
        EXPECT_EQ(row.nFrames, nFrames);
        EXPECT_EQ(0, Scene().m_nStateFrames);
    }
}

TEST_F(StagePlayTest, TheFadeOutOfADirectStartLoadsTheStageAgain)
{
    // The stage file cannot be read: the game window is asked to close.
    g_bDirectStart = 1;
    g_PlayStagePath = "data\\stgk\\missing.stgk_890";
    g_SceneManager.m_nFrameRate = 120;
    cBoxRecorder boxes;
    Scene().FadeOut();
    EXPECT_EQ(60, g_SceneManager.m_nFrameRate);
    EXPECT_EQ(-1, Scene().State());
    MSG msg;
    bool bClose = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        bClose = bClose || msg.message == WM_CLOSE;
    EXPECT_TRUE(bClose);
    g_SceneManager.m_nCurScene = 0;
    g_SceneManager.m_nPrevScene = 0;
}
TEST_F(StagePlayTest, ACharacterLeavingTheStageMidWalkLeavesTheOthersStepping)
{
    cEdChara enemy = EnemyRec();
    cEdCmd wait;
    wait.m_bySet = 0;
    wait.m_byKind = static_cast<int8_t>(kCmdWait);
    wait.m_sTime = 50;
    cEdFlow always;
    always.m_byTrigger = 0;
    always.m_vCmd.push_back(wait);
    enemy.m_vFlow.push_back(always);
    FloorStage(PlayerRec());
    PlaceChara(4, 5, enemy);
    PlaceChara(6, 5, enemy);
    ASSERT_EQ(1, SetUpStage());
    ASSERT_EQ(2, g_Charas.Size());
    // The first one has vanished (as a vanish command leaves it): its move reports it and it
    // leaves the stage in the middle of the walk.
    cNpcChara& first = *g_Charas.front();
    cNpcChara& second = *g_Charas.back();
    first.m_bRemoved = 1;
    Frame();
    ASSERT_EQ(1, g_Charas.Size());
    EXPECT_EQ(&second, g_Charas.front().get());
    EXPECT_TRUE(second.m_vFlowInsts.At(0).m_bRunning);
}
} // namespace
