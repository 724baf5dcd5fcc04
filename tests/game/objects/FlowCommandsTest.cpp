#include "game/objects/FlowCommands.h"

#include "game/objects/MoveCommands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/CondList.h"
#include "tests/game/objects/ShotFixture.h"
#include "tests/support/BoxRecorder.h"

namespace
{
class FlowCommandsTest : public ShotFixture
{
protected:
    static cEdCmd WithParams(int nKind, const std::vector<int>& params)
    {
        cEdCmd cmd = Cmd(nKind, 0);
        for (size_t i = 0; i < params.size(); ++i)
            cmd.m_vParams.At(static_cast<int>(i)) = params[i];
        return cmd;
    }
    static cEdCmd FlowOp(int nOp, int nScope, int nId = 0, int nWhose = 0)
    {
        return WithParams(16, {nOp, nScope, nId, nWhose});
    }
    static cEdCmd Graphic(int nNumber) { return WithParams(26, {1, nNumber, 0}); }
    static cEdCmd Anime(int nAnime) { return WithParams(28, {nAnime, 0}); }

    // One step of the character's flows as its Move makes it.
    void Step(cCharaObj& chara)
    {
        m_Scene.m_lpCurActor = &chara;
        chara.StepFlows(0, 0);
        chara.FinishFlowStep();
        m_Scene.m_lpCurFlow = nullptr;
    }
    void StartFlow(cCharaObj& chara, int nIndex)
    {
        m_Scene.m_lpCurActor = &chara;
        chara.m_vFlowInsts.At(nIndex).Start();
    }
    static std::vector<int> FlowIds(const cCharaObj& chara)
    {
        std::vector<int> ids;
        for (const cFlowInst& inst : chara.m_vFlowInsts)
            ids.push_back(inst.m_lpFlow->m_byFlowId);
        return ids;
    }
    // A stepping flow of every ID in the list.
    static std::vector<cEdFlow> FlowsOfIds(const std::vector<int>& ids)
    {
        std::vector<cEdFlow> flows;
        for (int nId : ids)
            flows.push_back(Flow(0, {Cmd(1, 5)}, 0, nId));
        return flows;
    }
};

TEST_F(FlowCommandsTest, ThisFlowEndsAtOnceOrRestartsFromItsFirstCommand)
{
    ASSERT_GT(g_AnimeSteps.Size(), 0);
    // "終了": the graphic command after it never runs; the anime the flow started goes with it.
    TestChara& a = Walker(100, 100, {Flow(0, {Anime(0), FlowOp(kFlowOpStop, 0), Graphic(7)})});
    StartFlow(a, 0);
    const cFlowInst& instA = a.m_vFlowInsts.At(0);
    Step(a);
    ASSERT_EQ(a.m_lAnimes.size(), 1u);
    EXPECT_EQ(a.m_lAnimes.front().m_nSerial, instA.m_nSerial);
    Step(a);
    EXPECT_EQ(instA.m_bRunning, 0);
    EXPECT_TRUE(a.m_lAnimes.empty());
    for (int i = 0; i < 3; ++i)
        Step(a);
    EXPECT_NE(a.m_nImage, 7);

    // "開始": the walk goes back to the first command, which runs again in the next step; the
    // command after the restart is never reached.
    TestChara& b = Walker(200, 100, {Flow(0, {Anime(0), FlowOp(kFlowOpStart, 0), Graphic(7)})});
    StartFlow(b, 0);
    const cFlowInst& instB = b.m_vFlowInsts.At(0);
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        Step(b);
        EXPECT_EQ(b.m_lAnimes.size(), 1u);
        EXPECT_EQ(instB.m_nCurIndex, 1);
        Step(b);
        EXPECT_EQ(instB.m_bRunning, 1);
        EXPECT_EQ(instB.m_nCurIndex, 0);
        EXPECT_EQ(instB.m_vStates.At(0).m_bDone, 0);
        EXPECT_EQ(instB.m_vStates.At(1).m_bDone, 0);
        EXPECT_TRUE(b.m_lAnimes.empty());
    }
    EXPECT_NE(b.m_nImage, 7);
}

TEST_F(FlowCommandsTest, PausedFlowsStandUntilResumed)
{
    TestChara& a = Walker(100, 100, {Flow(0, {Anime(0), Cmd(1, 5)}, 0, 4)});
    StartFlow(a, 0);
    Step(a);
    Step(a);
    cEdCmd pause = FlowOp(kFlowOpPause, 2, 4);
    Fire(a, pause);
    const cFlowInst& inst = a.m_vFlowInsts.At(0);
    EXPECT_EQ(inst.m_bPaused, 1);
    // The command's anime has no frames left before a loop frame: pausing removes it.
    EXPECT_TRUE(a.m_lAnimes.empty());
    const int nRemain = inst.m_vStates.At(1).m_nRemain;
    Step(a);
    EXPECT_EQ(inst.m_vStates.At(1).m_nRemain, nRemain);
    cEdCmd resume = FlowOp(kFlowOpResume, 2, 4);
    Fire(a, resume);
    EXPECT_EQ(inst.m_bPaused, 0);
    Step(a);
    EXPECT_EQ(inst.m_vStates.At(1).m_nRemain, nRemain - 1);
}

TEST_F(FlowCommandsTest, RemovingFlowsOfAnIdOnAnotherCharacterTakesEveryMatch)
{
    TestChara& b = Walker(200, 100, FlowsOfIds({2, 3, 3, 5, 3}));
    TestChara& a = Walker(100, 100);
    SetTargetFromFlow(a, 0, &b, 1);
    cEdCmd remove = FlowOp(kFlowOpRemove, 2, 3, 1);
    // A failing execution condition: nothing happens.
    remove.m_spCondList = boost::make_shared<cCondList>();
    remove.m_spCondList->m_byEnabled = 1;
    cCond cond;
    cond.m_byKind = 2;
    cond.m_sNumber = 1;
    cond.m_nValue = 1;
    remove.m_spCondList->m_vConds.push_back(cond);
    Fire(a, remove);
    EXPECT_EQ(FlowIds(b), (std::vector<int>{2, 3, 3, 5, 3}));
    m_Scene.m_vStageVars.At(1) = 1;
    Fire(a, remove);
    EXPECT_EQ(FlowIds(b), (std::vector<int>{2, 5}));
    EXPECT_EQ(b.m_Def.m_vFlow.Size(), 2);

    // A target slot holding the acting character itself: its flows are only marked and go at the
    // end of its step.
    SetTargetFromFlow(b, 0, &b, 1);
    cEdCmd self = FlowOp(kFlowOpRemove, 2, 5, 1);
    Fire(b, self);
    EXPECT_EQ(FlowIds(b), (std::vector<int>{2, 5}));
    EXPECT_EQ(b.m_vFlowInsts.At(1).m_bRemove, 1);
    b.FinishFlowStep();
    EXPECT_EQ(FlowIds(b), (std::vector<int>{2}));

    // An empty target slot does nothing.
    cEdCmd empty = FlowOp(kFlowOpRemove, 2, 2, 3);
    Fire(a, empty);
    EXPECT_EQ(FlowIds(b), (std::vector<int>{2}));
}

TEST_F(FlowCommandsTest, StageClearSetsTheNextStageMapPositionAndStart)
{
    g_StorySave.m_nStageNo = 3;
    g_WorldMap.m_nWidth = 10;
    g_WorldMap.m_nHeight = 8;
    TestChara& a = Walker(100, 100);
    struct Row
    {
        const char* lpLabel;
        std::vector<int> params;
        std::string text;
        int nNext;
        std::string path;
    };
    const Row rows[] = {
        {"next", {0}, "", 4, ""},
        {"by number", {1, 7}, "", 7, ""},
        {"by path", {2}, "data\\stgk\\B.stgk", 3, "data\\stgk\\B."},
        {"path without extension", {2}, "data\\stgk\\B.", 3, "data\\stgk\\B."},
        {"world clear", {3}, "", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd = WithParams(17, row.params);
        cmd.m_strText = row.text;
        m_Scene.m_strNextStage = "old";
        EXPECT_EQ(StageClearCommand(a, cmd, 0), 1);
        EXPECT_EQ(m_Scene.m_nNextStage, row.nNext);
        EXPECT_EQ(m_Scene.m_strNextStage, row.path);
        if (!row.path.empty()) {
            EXPECT_EQ(cmd.m_strText, row.path);
        }
    }
    {
        cBoxRecorder boxes;
        cEdCmd cmd = WithParams(17, {2});
        EXPECT_EQ(StageClearCommand(a, cmd, 0), 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "ステージクリアの「パスで指定」にステージファイルが指定されていません！");
        EXPECT_EQ(m_Scene.m_nNextStage, 3);
        EXPECT_EQ(m_Scene.m_strNextStage, "");
    }
    // The map cell is held within the map on both sides; the start takes the player's facing.
    Player().m_bRight = 1;
    cEdCmd moves = WithParams(17, {0, 0, 1, 50, -5, 1, 4, 6, 2});
    g_StorySave.m_nMapDir = 3;
    StageClearCommand(a, moves, 0);
    EXPECT_EQ(g_StorySave.m_nMapX, 9);
    EXPECT_EQ(g_StorySave.m_nMapY, 0);
    EXPECT_EQ(g_StorySave.m_nMapDir, 0);
    EXPECT_EQ(g_StorySave.m_bNextStart, 1);
    EXPECT_EQ(g_StorySave.m_nNextStartX, 4);
    EXPECT_EQ(g_StorySave.m_nNextStartY, 6);
    EXPECT_EQ(g_StorySave.m_nNextStartDir, 1);
    // A start cell past the settings' range and a facing other than the three are held to what the
    // story record holds (its save refuses others); a stage number below 1 ends the world.
    cEdCmd outside = WithParams(17, {1, -4, 0, 0, 0, 1, 1500, -3, 7});
    StageClearCommand(a, outside, 0);
    EXPECT_EQ(m_Scene.m_nNextStage, 0);
    EXPECT_EQ(g_StorySave.m_nNextStartX, 999);
    EXPECT_EQ(g_StorySave.m_nNextStartY, 0);
    EXPECT_EQ(g_StorySave.m_nNextStartDir, 1);
    cEdCmd plain = WithParams(17, {0});
    StageClearCommand(a, plain, 0);
    EXPECT_EQ(g_StorySave.m_bNextStart, 0);
    // Through the handler table the result becomes the end request.
    m_Scene.m_nEndRequest = 0;
    Fire(a, plain);
    EXPECT_EQ(m_Scene.m_nEndRequest, 1);
    g_WorldMap = cWorldMap();
}

TEST_F(FlowCommandsTest, WarpMovesUnlessTheNewPlaceIsOffTheStageOrBlocked)
{
    auto warp = [](int nMode, int nDir, int nDistance) {
        cEdCmd cmd = MoveCmd(20, 0);
        cmd.m_spMove->m_byPosMode = static_cast<uint8_t>(nMode);
        cmd.m_spMove->m_byDirection = static_cast<uint8_t>(nDir);
        cmd.m_spMove->m_sDistance = static_cast<int16_t>(nDistance);
        cmd.m_spMove->m_sDistancePerClone = 0;
        return cmd;
    };
    cEdChara def = CharaDef(1, {}, 2); // flies and hits blocks
    def.m_sGraphicNo = 1;
    cNpcChara& c = AddNpc(def, 5, 5);
    const double x0 = c.m_dX;
    const double y0 = c.m_dY;
    cEdCmd right2 = warp(0, kDirRight, 2);
    Fire(c, right2);
    EXPECT_EQ(c.m_dX, x0 + 32);
    EXPECT_EQ(c.m_dY, y0);
    // A solid block where it would land: refused, back where it was.
    SetBlock(7, 5);
    Fire(c, right2);
    EXPECT_EQ(c.m_dX, x0 + 32);
    // Off the stage's right edge (the stage is 20 blocks wide): undone.
    cEdCmd offStage = warp(0, kDirRight, 2 * 14);
    Fire(c, offStage);
    EXPECT_EQ(c.m_dX, x0 + 32);
    EXPECT_EQ(c.m_dY, y0);
    // "上" and a diagonal.
    cEdCmd up = warp(0, kDirUp, 4);
    Fire(c, up);
    EXPECT_EQ(c.m_dY, y0 - 64);
    cEdCmd diag = warp(0, kDirDownLeft, 2);
    Fire(c, diag);
    EXPECT_NEAR(c.m_dX, x0 + 32 - 32 * g_dInvSqrt2, 1e-9);
    EXPECT_NEAR(c.m_dY, y0 - 64 + 32 * g_dInvSqrt2, 1e-9);

    // From target 1: the centres meet, then the distance in the direction ("前" of the target).
    cNpcChara& t = AddNpc(def, 10, 3);
    t.m_bRight = 1;
    SetTargetFromFlow(c, 0, &t, 1);
    cEdCmd fromTarget = warp(1, kDirFront, 2);
    Fire(c, fromTarget);
    EXPECT_EQ(c.m_dX, t.m_dX + 32);
    EXPECT_EQ(c.m_dY, t.m_dY);
    // An empty target slot: nothing.
    cEdCmd fromEmpty = warp(2, kDirRight, 2);
    const double x1 = c.m_dX;
    Fire(c, fromEmpty);
    EXPECT_EQ(c.m_dX, x1);
}
} // namespace
