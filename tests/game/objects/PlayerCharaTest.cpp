#include "game/objects/PlayerChara.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/ItemCmdHandlers.h"
#include "game/objects/StepValues.h"
#include "project/FlowKey.h"
#include "tests/game/objects/StageContext.h"

namespace
{
constexpr int kKeyZ = 11;
constexpr int kTriggerUnfired = 20; // a trigger the tests never fire: flows are started by hand

class PlayerCharaTest : public StageContext
{
protected:
    // A jump command: type, speed for the highest jump, its height, speed for the lowest, its height.
    static cEdCmd Jump(int nType, int nHeight, int nFast = 0, int nLow = 0, int nLowHeight = 0)
    {
        cEdCmd cmd = Cmd(kCmdJump);
        const int params[5] = {nType, nFast, nHeight, nLow, nLowHeight};
        for (int i = 0; i < 5; ++i)
            cmd.m_vParams.At(i) = params[i];
        return cmd;
    }

    // A flow of the jump, with the key condition "Z pressed" when bKey.
    static cEdFlow JumpFlow(const cEdCmd& jump, int bKey)
    {
        cEdFlow flow = Flow(kTriggerUnfired, {jump});
        if (bKey) {
            cEdFlowKey key;
            key.m_bbKeys.assign(19, 0);
            key.m_bbKeys.At(kKeyZ) = 1;
            flow.m_vKey.push_back(key);
        }
        return flow;
    }

    // The walking player on stage cell (3, 5) above a floor on row 6, its flow 0 not started (the
    // trigger of a key-conditioned flow starts it when the key goes down).
    cPlayerChara& PlayerOnFloor(const cEdFlow& flow)
    {
        for (int c = 0; c < 20; ++c)
            SetBlock(c, 6);
        return SetUpPlayer(CharaDef(0, {flow}), 3, 5);
    }

    // One sub-step with the jump key down or up. Counts the jumps that start and the rising speeds
    // cut by the player's own step.
    void Step(cPlayerChara& player, bool bKey)
    {
        SetKeyRuns(kKeyZ, {{bKey ? 1 : 0, 1}});
        m_Scene.m_nPlayStep = 1;
        const double dBefore = player.m_dVY;
        const int bWasJumping = player.m_bJumping;
        player.Move(0);
        if (!bWasJumping && player.m_bJumping)
            ++m_nJumps;
        if (dBefore < 0 && player.m_dVY != dBefore) {
            ++m_nCuts;
            EXPECT_DOUBLE_EQ(0.3 * dBefore, player.m_dVY);
        }
        player.MoveX();
        player.ApplyGravity();
        player.MoveY();
        LandOnBlocks(player);
        m_dTop = std::min(m_dTop, player.m_dY);
    }

    int m_nJumps = 0;
    int m_nCuts = 0;
    double m_dTop = 1e9;
};

TEST_F(PlayerCharaTest, JumpHeightFollowsTheMovementSpeed)
{
    // Speeds 40 and 10 give the thresholds 4 and 1 at step scale 1.
    cPlayerChara& player = SetUpPlayer(CharaDef(0, {JumpFlow(Jump(2, 6, 40, 10, 2), 0)}), 3, 5);
    const struct
    {
        double dSpeed;
        int nHeight;
    } rows[] = {{5, 6}, {-5, 6}, {4, 6}, {0.5, 2}, {1, 2}, {2, 4}, {3, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dSpeed);
        cCmdState state = player.m_vFlowInsts.At(0).m_vStates.At(0);
        player.m_bJumpDone = 0;
        player.m_dMoveVX = row.dSpeed;
        player.StartJump(state);
        EXPECT_DOUBLE_EQ(JumpSpeedForHeight(row.nHeight, &player), state.m_dSpeed);
    }
}

TEST_F(PlayerCharaTest, HeldKeyJumpRisesFullyAndAReleaseCutsOnce)
{
    // Two half blocks: the run time (time to the apex) is 18 sub-steps.
    const struct
    {
        const char* label;
        int nRelease; // sub-step after the press at which the key goes up, 0 never
        int nCuts;
        double dMinRise, dMaxRise;
    } rows[] = {
        {"held to the apex", 0, 0, 30, 34},
        {"released early: a short hop", 4, 1, 10, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cPlayerChara& player = PlayerOnFloor(JumpFlow(Jump(1, 2), 1));
        for (int s = 0; s < 4; ++s)
            Step(player, false); // lands
        player.m_vFlowInsts.At(0).Start();
        const double y0 = player.m_dY;
        m_nJumps = m_nCuts = 0;
        m_dTop = y0;
        for (int s = 1; s <= 16; ++s)
            Step(player, row.nRelease == 0 || s < row.nRelease);
        EXPECT_EQ(1, m_nJumps);
        EXPECT_EQ(row.nCuts, m_nCuts);
        EXPECT_GE(y0 - m_dTop, row.dMinRise);
        EXPECT_LE(y0 - m_dTop, row.dMaxRise);
    }
}

TEST_F(PlayerCharaTest, AKeyHeldFromBeforeStartsNoJump)
{
    // Held while falling onto the floor: the hold count is past one frame when it lands.
    cPlayerChara& player = PlayerOnFloor(JumpFlow(Jump(1, 2), 1));
    cFlowInst& inst = player.m_vFlowInsts.At(0);
    inst.Start();
    for (int s = 0; s < 8; ++s)
        Step(player, true);
    EXPECT_EQ(0, m_nJumps);
    EXPECT_EQ(0, player.m_bFalling);
    EXPECT_TRUE(inst.m_bRunning);
    // Let go on the ground: the command ends. A new press starts the flow again and it jumps.
    Step(player, false);
    EXPECT_FALSE(inst.m_bRunning);
    inst.Start();
    Step(player, true);
    EXPECT_EQ(1, m_nJumps);

    // Type 1 in a flow without key conditions never starts.
    g_Players.clear();
    g_Players.push_back(std::make_unique<cPlayerChara>());
    m_nJumps = 0;
    cPlayerChara& keyless = PlayerOnFloor(JumpFlow(Jump(1, 2), 0));
    for (int s = 0; s < 4; ++s)
        Step(keyless, false);
    keyless.m_vFlowInsts.At(0).Start();
    for (int s = 0; s < 12; ++s)
        Step(keyless, true);
    EXPECT_EQ(0, m_nJumps);
}

TEST_F(PlayerCharaTest, SqueezeGraceAfterAFlyingChange)
{
    const struct
    {
        const char* label;
        int nFlying;
        int bRestore;
        int nGrace;        // SqueezeGrace right after the player's next step
        int bMovedBack;
    } rows[] = {
        {"a change that asks to be moved back", 1, 1, 1, 1},
        {"a change without the request", 1, 0, 1, 0},
        {"no change of the flying state", 0, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 5);
        const double x0 = player.m_dX, y0 = player.m_dY;
        player.SetFlying(row.nFlying, 0, 1, row.bRestore);
        player.m_dX += 40;
        player.m_dY += 8;
        player.Move(0);
        EXPECT_EQ(row.nGrace, player.SqueezeGrace());
        EXPECT_EQ(row.bMovedBack ? x0 : x0 + 40, player.m_dX);
        EXPECT_EQ(row.bMovedBack ? y0 : y0 + 8, player.m_dY);
        // Moved back once only; two sub-steps after the change the squeeze kills.
        player.m_dX += 40;
        EXPECT_EQ(row.nGrace, player.SqueezeGrace());
        EXPECT_NE(x0, player.m_dX);
        player.Move(0);
        EXPECT_EQ(0, player.SqueezeGrace());
        EXPECT_EQ(0, player.m_bRestorePos);
    }
}

TEST_F(PlayerCharaTest, FlyingChangeRebuildsTheBoxes)
{
    // Defaults: walking block box 16 x 24 at the foot, flying 16 x 16 centred; contact boxes
    // 16 x 24 (foot) and 16 x 16; shot box 12 x 8; item box 16 x 16.
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 5);
    EXPECT_EQ(24, player.m_nH);
    EXPECT_EQ(8, player.m_nImgOffY);
    EXPECT_EQ(0, player.m_ContactBox.anCur[1]);
    EXPECT_EQ(2, player.m_ShotBox.anCur[0]);
    EXPECT_EQ(4, player.m_ShotBox.anCur[1]);
    EXPECT_EQ(0, player.m_ItemBox.anCur[0]);
    EXPECT_EQ(0, player.m_ItemBox.anCur[1]);

    player.m_dVX = 3;
    player.m_bFalling = 0;
    player.SetFlying(2, 0, 0, 0);
    EXPECT_EQ(1, player.m_bFlying);
    EXPECT_EQ(16, player.m_nH);
    EXPECT_EQ(16, player.m_ContactBox.anCur[3]);
    EXPECT_EQ(1, player.m_bFalling);
    EXPECT_EQ(FallDelay(), player.m_nJumpWord);
    EXPECT_EQ(2, player.m_nScaleTimer);

    // Back to walking: the speeds stop. With the old rule a flyer is not made to fall.
    player.SetFlying(0, 0, 0, 0);
    EXPECT_EQ(0, player.m_dVX);
    g_SystemData.Compat(27) = 1;
    player.m_bFalling = 0;
    player.m_Def.m_byGiant = 2;
    player.SetFlying(1, 1, 0, 0);
    EXPECT_EQ(0, player.m_bFalling);
    EXPECT_EQ(32, player.m_nH);
    EXPECT_EQ(64, player.m_nImgW);
    EXPECT_EQ(32, player.m_ItemBox.anCur[2]);
    EXPECT_EQ(16, player.m_ItemBox.anBase[2]);
}

TEST_F(PlayerCharaTest, BoxViewsLargestFirst)
{
    g_Stage.m_nHeroBoxShow[2] = 1;
    g_Stage.m_nHeroBoxColor[2] = 3;
    const struct
    {
        const char* label;
        int nItemW;
        std::vector<int> kinds;
    } rows[] = {
        {"the small shot box goes last", 16, {cBoxView::kHitBox, cBoxView::kContactBox, cBoxView::kItemBox, cBoxView::kShotBox}},
        {"a large item box goes first", 40, {cBoxView::kItemBox, cBoxView::kHitBox, cBoxView::kContactBox, cBoxView::kShotBox}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        g_Stage.m_nHeroItemBox[0] = row.nItemW;
        cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 5);
        ASSERT_EQ(4, player.m_vBoxViews.Size());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.kinds[static_cast<size_t>(i)], player.m_vBoxViews.At(i).nKind);
        const cBoxView& shot = player.m_vBoxViews.At(3);
        EXPECT_EQ(1, shot.nMode);
        EXPECT_EQ(220, shot.nColor); // "黄"
    }
}

TEST_F(PlayerCharaTest, CameraFollowsWithinTheScrollLimits)
{
    MakeStage(60, 15, 1);
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 30, 5);
    // Centred: the box's centre at the view's centre.
    EXPECT_DOUBLE_EQ(player.m_dX - (320 - player.m_nW / 2), m_Scene.m_axisX.m_dPos);
    // At the left limit the scroll stays while the player walks left.
    player.cCharaObj::PlaceAtCell(1, 5, 1);
    EXPECT_EQ(m_Scene.m_axisX.m_nMin, m_Scene.m_axisX.m_dPos);
    for (int s = 0; s < 30; ++s) {
        player.m_dVX = 0;
        player.m_dMoveVX = -3;
        player.MoveX();
        EXPECT_EQ(m_Scene.m_axisX.m_nMin, m_Scene.m_axisX.m_dPos);
    }
    EXPECT_EQ(m_Scene.m_axisX.m_nStageMin, player.m_dX); // held inside the stage
    // An axis that scrolls by itself does not follow.
    m_Scene.m_axisX.m_bAutoScroll = 1;
    m_Scene.m_axisX.m_dPos = 500;
    player.cCharaObj::PlaceAtCell(30, 5, 1);
    EXPECT_EQ(500, m_Scene.m_axisX.m_dPos);
    player.UpdateScreenRect();
    EXPECT_EQ(TruncToInt(player.m_dX) - 500 - player.m_nImgOffX, player.m_rcScreen[0]);
}

TEST_F(PlayerCharaTest, ItemFlowChangesWaitForTheEndOfThePlayersStep)
{
    cEdCmd add = Cmd(0);
    add.m_bySet = 1;
    add.m_byKind = 1;
    add.m_vParams.assign(2, 0);
    add.m_vFlow.push_back(Flow(kTriggerUnfired, {Cmd(kCmdWait, 3)}, 0, 7));
    cPlayerChara& player = SetUpPlayer(CharaDef(0, {Flow(kTriggerUnfired, {Cmd(kCmdWait, 5)}, 0, 2)}), 3, 5);
    player.m_vFlowInsts.At(0).Start();

    // Taken while the player's own flows run: queued, applied after they stepped.
    m_Scene.m_lpCurActor = &player;
    EXPECT_EQ(0, ItemFlowCommand(player, add, 0));
    EXPECT_EQ(1, player.m_vFlowInsts.Size());
    ASSERT_EQ(1, player.m_vItemFlowQueue.Size());
    cPlayerChara copy(player); // the queue is copied with the player
    EXPECT_EQ(1, copy.m_vItemFlowQueue.Size());
    player.Move(0);
    ASSERT_EQ(2, player.m_vFlowInsts.Size());
    EXPECT_EQ(7, player.m_vFlowInsts.At(1).m_lpFlow->m_byFlowId);
    EXPECT_TRUE(player.m_vItemFlowQueue.empty());
    EXPECT_EQ(1, player.m_vFlowInsts.At(0).m_nFrame);

    // Taken outside its step: at once, through the item command table.
    EXPECT_EQ(nullptr, m_Scene.m_lpCurActor);
    cVector<cEdCmd> item(1, add);
    EXPECT_EQ(0, player.RunItemCommands(item));
    EXPECT_EQ(3, player.m_vFlowInsts.Size());
    // "変更" with ID 0 replaces every flow; "削除" of an absent ID removes nothing.
    cEdCmd change = add;
    change.m_vParams.At(0) = 1;
    ItemFlowCommand(player, change, 0);
    ASSERT_EQ(1, player.m_vFlowInsts.Size());
    cEdCmd remove = add;
    remove.m_vParams.At(0) = 2;
    remove.m_vParams.At(1) = 9;
    ItemFlowCommand(player, remove, 0);
    EXPECT_EQ(1, player.m_vFlowInsts.Size());
    remove.m_vParams.At(1) = 0x107; // the low byte: ID 7
    ItemFlowCommand(player, remove, 0);
    EXPECT_TRUE(player.m_vFlowInsts.empty());
}

TEST_F(PlayerCharaTest, ItemCommandsReportDeathAndUseTheArranges)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 5);
    cEdCmd arrange = Cmd(0);
    arrange.m_bySet = 1;
    arrange.m_byKind = 23;
    cEdCmd other = Cmd(0);
    other.m_bySet = 1;
    other.m_byKind = 3;
    cEdCmd outside = other;
    outside.m_byKind = 40;

    player.m_lPendingArranges.push_back(cVector<int32_t>(5, 0));
    m_Scene.m_bItemMsgShown = 1;
    cVector<cEdCmd> vArrangeOnly(1, arrange);
    EXPECT_EQ(0, player.RunItemCommands(vArrangeOnly));
    EXPECT_EQ(0, m_Scene.m_bItemMsgShown);
    EXPECT_EQ(1, player.m_lPendingArranges.size()); // kept for the next command
    cVector<cEdCmd> vOthers{other, outside};
    EXPECT_EQ(0, player.RunItemCommands(vOthers));
    EXPECT_TRUE(player.m_lPendingArranges.empty());

    player.m_nHp = 0;
    EXPECT_EQ(2, player.RunItemCommands(vOthers));
    cVector<cEdCmd> vNone;
    EXPECT_EQ(2, player.RunItemCommands(vNone));
}

TEST_F(PlayerCharaTest, SetUpChoosesThePadAndResetsTheJump)
{
    g_Pads.assign(2, cPadState());
    cEdChara def = CharaDef(0);
    def.m_byPlayerNo = 1;
    def.m_bFaceRight = 0;
    cPlayerChara& player = SetUpPlayer(def, 3, 5);
    EXPECT_EQ(&g_Pads.At(1), player.m_lpPad);
    EXPECT_EQ(0, player.m_bRight);
    EXPECT_EQ(1, player.m_bJumpReady);
    def.m_byPlayerNo = 7; // no such record: record 0
    SetUpPlayer(def, 3, 5);
    EXPECT_EQ(&g_Pads.At(0), player.m_lpPad);

    // Touched items.
    player.m_lTouched.push_back(12);
    EXPECT_EQ(0, player.NotTouching(12));
    EXPECT_EQ(1, player.NotTouching(13));
    player.ForgetTouch(12);
    EXPECT_EQ(1, player.NotTouching(12));
}
} // namespace
