/*
 * Steps single flows by hand and checks how a flow instance walks its commands: when sequential
 * and parallel ones start, how long they take and when the flow ends. Start arms the instance,
 * Step advances it by one sub-step and tells the caller when it has ended, and the caller then
 * calls Stop. The last two tests check how times and speeds are derived from distances and jump
 * heights.
 */
#include "game/objects/FlowInst.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "project/Move.h"
#include "tests/game/objects/StageContext.h"
#include "tests/support/BoxRecorder.h"

namespace
{
class FlowInstTest : public StageContext
{
protected:
    // The flow's walk as text after each step: per command "-" not started, "d" done, else the
    // sub-steps left; then the current index; "|end" when the step ended the flow.
    static std::vector<std::string> Walk(cCharaObj& chara, cFlowInst& inst, int nSteps)
    {
        std::vector<std::string> out;
        inst.Start();
        // Bounded by nSteps, so a flow that does not end fails the comparison instead of looping
        // forever.
        for (int n = 0; n < nSteps && inst.m_bRunning; ++n) {
            const int bEnd = inst.Step();
            std::string line;
            for (const cCmdState& state : inst.m_vStates)
                line += state.m_bDone ? "d " : (state.m_nRemain == 0 ? "- " : std::to_string(state.m_nRemain) + " ");
            line += "@" + std::to_string(inst.m_nCurIndex);
            if (bEnd) {
                line += "|end";
                // Stop puts the remaining times back to 0, so the line has to be built before it.
                inst.Stop(chara);
            }
            out.push_back(line);
        }
        return out;
    }

    static void SetFrames(cFlowInst& inst, const std::vector<int>& frames)
    {
        for (size_t i = 0; i < frames.size(); ++i)
            inst.m_vStates.At(static_cast<int>(i)).m_nFrames = frames[i];
    }
};

// Times 0 and 1 both take one step, so the first two commands cost a step each and the third, with
// 3, ends in step 5.
TEST_F(FlowInstTest, SequentialCommandsStartOneStepAfterTheirPredecessorEnds)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1), Cmd(1), Cmd(1)})});
    cFlowInst& inst = chara.m_vFlowInsts.At(0);
    SetFrames(inst, {0, 1, 3});
    const std::vector<std::string> expected = {"d - - @1", "d d - @2", "d d 2 @2", "d d 1 @2", "d d d @2|end"};
    EXPECT_EQ(expected, Walk(chara, inst, 10));
    EXPECT_EQ(4, inst.m_nFrame); // the ending step is not counted
}

// A step starts commands from the current index on and goes past parallel ones until it meets a
// sequential one, where the index waits. In the last row step 1 finishes the sequential command of
// 1 sub-step; step 2 then starts the parallel one and the next sequential one together, both going
// from 2 to 1. The end of the last command ends the flow, whatever time the others have left.
TEST_F(FlowInstTest, ParallelCommandsRunBesideTheWalk)
{
    struct Row
    {
        const char* label;
        std::vector<cEdCmd> cmds;
        std::vector<int> frames;
        std::vector<std::string> expected;
    } rows[] = {
        {"a parallel command keeps running after the index passed it",
         {Cmd(1, 1, 1), Cmd(1), Cmd(1, 1, 1)},
         {3, 2, 1},
         {"2 1 - @1", "1 d - @2", "d d d @2|end"}},
        {"all parallel: every command starts in the first step",
         {Cmd(1, 1, 1), Cmd(1, 1, 1), Cmd(1, 1, 1)},
         {2, 1, 3},
         {"1 d 2 @3", "d d 1 @3", "d d d @3|end"}},
        {"a parallel last command ends the flow while others run",
         {Cmd(1, 1, 1), Cmd(1, 1, 1)},
         {5, 1},
         {"4 d @1|end"}},
        {"parallel commands after a finishing sequential one start in the next step",
         {Cmd(1), Cmd(1, 1, 1), Cmd(1)},
         {1, 2, 2},
         {"d - - @1", "d 1 1 @2", "d d d @2|end"}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCharaObj& chara = CharaWithFlows({Flow(0, row.cmds)});
        cFlowInst& inst = chara.m_vFlowInsts.At(0);
        SetFrames(inst, row.frames);
        EXPECT_EQ(row.expected, Walk(chara, inst, 10));
    }
}

TEST_F(FlowInstTest, KindsOutsideTheTableRunNothingButTheirTime)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(45), Cmd(-3)})});
    cFlowInst& inst = chara.m_vFlowInsts.At(0);
    SetFrames(inst, {2, 1});
    const std::vector<std::string> expected = {"1 - @0", "d - @1", "d d @1|end"};
    EXPECT_EQ(expected, Walk(chara, inst, 10));
}

TEST_F(FlowInstTest, StopAndStartRunEveryCommandAgainFromItsFullTime)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1, 2), Cmd(1)}, 5)});
    cFlowInst& inst = chara.m_vFlowInsts.At(0);
    inst.Start();
    EXPECT_EQ(1, chara.m_vGroupRunning.At(5));
    EXPECT_EQ(1, chara.m_vGroupStarted.At(5));
    inst.Step();
    // 2 tenths are 12 sub-steps, and the first step has used one.
    EXPECT_EQ(11, inst.m_vStates.At(0).m_nRemain);
    inst.m_lArranges.push_back({1, 0, 0, 2, 1});
    inst.Stop(chara);
    EXPECT_EQ(0, inst.m_bRunning);
    EXPECT_EQ(0, inst.m_vStates.At(0).m_nRemain);
    EXPECT_TRUE(inst.m_lArranges.empty());
    // The group is freed at the end of the character's Move.
    EXPECT_EQ(1, chara.m_vGroupRunning.At(5));
    chara.FinishFlowStep();
    EXPECT_EQ(0, chara.m_vGroupRunning.At(5));

    inst.Start();
    inst.Step();
    EXPECT_EQ(11, inst.m_vStates.At(0).m_nRemain);
    EXPECT_EQ(0, inst.m_vStates.At(0).m_bDone);
}

// For this trigger Start runs the flow by itself in one go: no Step is called, and the flow is not
// running afterwards.
TEST_F(FlowInstTest, FlowsBeforeTheStageStartRunOnlyTheirParallelLateKinds)
{
    SetErrorLog(1, "EC_FlowTest.txt");
    cBoxRecorder boxes;
    // Kinds 1 and 2 are skipped even when parallel; kind 22 is skipped as a sequential command; the
    // two kind-35 commands run once, the one of 6 sub-steps with the box that says it cannot be.
    cCharaObj& chara = CharaWithFlows({Flow(kTriggerStageStart, {Cmd(1, 5, 1), Cmd(2, 5, 1), Cmd(35, 0, 1), Cmd(22, 0),
                                                                 Cmd(35, 1, 1)})});
    cFlowInst& inst = chara.m_vFlowInsts.At(0);
    // Start must leave the scene's current flow and command as it found them, so two recognisable
    // ones are put there.
    cFlowInst other;
    cCmdState otherCmd;
    m_Scene.m_lpCurFlow = &other;
    m_Scene.m_lpCurCmd = &otherCmd;
    inst.Start();
    SetErrorLog(0, "EC_FlowTest.txt");

    EXPECT_EQ(0, inst.m_bRunning);
    const int done[] = {0, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(done[i], inst.m_vStates.At(i).m_bDone);
        EXPECT_EQ(0, inst.m_vStates.At(i).m_nRemain);
    }
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("使用時間0なので、ここにくることはあり得ないはず！", boxes.Last().text);
    EXPECT_EQ(&other, m_Scene.m_lpCurFlow);
    EXPECT_EQ(&otherCmd, m_Scene.m_lpCurCmd);

    // With the error log off the box stays silent.
    inst.Start();
    EXPECT_EQ(1u, boxes.Count());
}

TEST_F(FlowInstTest, ArrangesReachOnlyTheNextNonArrangeCommand)
{
    cEdCmd color = Cmd(33);
    color.m_vParams.At(3) = 98;
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(38), color, Cmd(33)})});
    chara.m_vVars.At(1) = 5;
    cFlowInst& inst = chara.m_vFlowInsts.At(0);
    // With all times 0 each step finishes one command, so the two steps below can be told apart:
    // first the arrange command, then the colour.
    SetFrames(inst, {0, 0, 0});
    inst.Start();
    // "%" of "画面の色を変更" + character variable 1, queued before the arrange command starts.
    inst.m_lArranges.push_back({33, 3, 1, 2, 1});
    inst.Step();
    EXPECT_EQ(2u, inst.m_lArranges.size()); // the arrange command queued its own (empty) entry
    // Both queued entries go with this command: 98 + 5 = 103 is held at 100, and the second
    // kind-33 command keeps its 0 because nothing is left for it.
    inst.Step();
    EXPECT_TRUE(inst.m_lArranges.empty());
    EXPECT_EQ(100, chara.m_Def.m_vFlow.At(0).m_vCmd.At(1).m_vParams.At(3)); // held at the maximum
    EXPECT_EQ(0, chara.m_Def.m_vFlow.At(0).m_vCmd.At(2).m_vParams.At(3));
}

TEST_F(FlowInstTest, MoveTimesFromDistances)
{
    struct Row
    {
        const char* label;
        // 1 derives the speed from time and distance, 2 the time from speed and distance, and 0
        // leaves both. A zero divisor gives 0 instead of a division.
        int nTiming;
        int nFrames;
        double dSpeed;
        int nDistance;
        // 0 counts in half blocks of 16 dots, 1 in dots: 3 half blocks are 48 dots, and 48 / 12
        // frames gives speed 4.
        int nUnit;
        // Goes into Compat(8): 10 / -2 is -5 sub-steps, which stays with the setting on and
        // becomes 5 with it off.
        int bCompat;
        int nFramesAfter;
        double dSpeedAfter;
    } rows[] = {
        {"time and distance", 1, 12, 0, 3, 0, 0, 12, 4},
        {"time 0 gives speed 0", 1, 0, 0, 3, 0, 0, 0, 0},
        {"speed and distance in dots", 2, 0, 2.5, 10, 1, 0, 4, 2.5},
        {"speed 0 gives time 0", 2, 99, 0, 10, 1, 0, 0, 0},
        {"a negative speed counts forward", 2, 0, -2, 10, 1, 0, 5, -2},
        {"as up to 6.94, a negative speed stays", 2, 0, -2, 10, 1, 1, -5, -2},
        {"time and speed: nothing", 0, 7, 1.5, 10, 1, 0, 7, 1.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        g_SystemData.Compat(8) = row.bCompat;
        cEdCmd cmd = Cmd(2);
        cEdMove* lpMove = cmd.NewMove();
        lpMove->m_byTiming = static_cast<uint8_t>(row.nTiming);
        lpMove->m_sDistance = static_cast<int16_t>(row.nDistance);
        lpMove->m_sDistancePerClone = 0;
        lpMove->m_byDistanceUnit = static_cast<uint8_t>(row.nUnit);
        cCmdState state;
        state.m_nFrames = row.nFrames;
        state.m_dSpeed = row.dSpeed;
        CmdTimeFromParams(state, cmd, 0);
        EXPECT_EQ(row.nFramesAfter, state.m_nFrames);
        EXPECT_DOUBLE_EQ(row.dSpeedAfter, state.m_dSpeed);
    }
}

TEST_F(FlowInstTest, JumpPreparationWritesTheTimeIntoTheCharactersCopy)
{
    MakeStage(20, 15, 1, 0.5);
    cEdCmd jump = Cmd(10, 1);
    jump.m_vParams.At(2) = 4; // 4 half blocks = 64 dots
    cCharaObj& chara = CharaWithFlows({Flow(0, {jump}), Flow(0, {jump})});
    chara.m_Def.m_byOperation = 1;
    const double g = 0.5;
    // The speed falls by g each sub-step, so the height reached is s * (s - g) / (2 * g) for a
    // starting speed s. Solved for 64 dots this gives s of about 8.25, written as a negative value
    // because up is negative.
    const double v = (-g - std::sqrt(g * (g + 8 * 64))) * 0.5;
    const cCmdState& state = chara.m_vFlowInsts.At(0).m_vStates.At(0);
    EXPECT_DOUBLE_EQ(v, state.m_dSpeed);
    // 1 + 8.25 / 0.5 is 17.5, cut to 17 sub-steps; 17 / 6 + 1 makes 3 tenths, so the time of 1
    // given above is replaced by 3 and the state gets 18.
    const int nTime = static_cast<int>(1 - v / g) / 1 / 6 + 1;
    EXPECT_EQ(nTime, chara.m_Def.m_vFlow.At(0).m_vCmd.At(0).m_sTime);
    EXPECT_EQ(nTime * 6, state.m_nFrames);

    // A negative height counts as 0: the speed of a jump of no height.
    EXPECT_DOUBLE_EQ(-g, JumpSpeedForHeight(-3, &chara));
}
} // namespace
