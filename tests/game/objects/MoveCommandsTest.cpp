/*
 * Checks the movement commands of character flows: straight, turning, circling, homing, charging
 * and avoiding moves, the direction and jump commands, and ApplyMove. Most tests fill a command,
 * give it to a new character as flow 0 through Mover, run frames with RunFrames, and compare the
 * distance covered and the facing with hand-worked values. RunFrames stands in for the play frame:
 * flows write a speed, then the speed moves the character. Speeds are given in tenths of a dot per
 * frame and run times in tenths of a second, so 20 means 2 dots.
 */
#include "game/objects/MoveCommands.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/CmdHandlers.h"
#include "game/objects/StepValues.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class MoveCommandsTest : public StageContext
{
protected:
    // Steps flow 0 of the character for up to nFrames frames as the play frame would: the
    // sub-step's speed starts at 0, the flow steps, the speed moves the box. The frames run until
    // the flow ended.
    int RunFrames(TestChara& chara, int nFrames, int nFlow = 0)
    {
        cFlowInst& inst = chara.m_vFlowInsts.At(nFlow);
        for (int f = 1; f <= nFrames; ++f) {
            for (int s = 0; s < StepsPerFrame(); ++s) {
                m_Scene.m_lpCurActor = &chara;
                chara.m_dVX = 0;
                // A walker keeps its vertical speed from one sub-step to the next, so jumps and
                // falls go on; a flyer starts each sub-step at rest.
                if (chara.m_bFlying)
                    chara.m_dVY = 0;
                int bEnded = 0;
                // All running flows step in index order before the character is moved, so they
                // share one speed, but the end of flow nFlow is what stops the run.
                for (int i = 0; i < chara.m_vFlowInsts.Size(); ++i) {
                    cFlowInst& each = chara.m_vFlowInsts.At(i);
                    if (each.m_bRunning && each.Step()) {
                        each.Stop(chara);
                        bEnded |= i == nFlow;
                    }
                }
                chara.m_dX += chara.m_dVX;
                chara.m_dY += chara.m_dVY;
                chara.ClampX(2);
                chara.ClampY(2);
                chara.UpdateScreenRect();
                // A flow that ended but is running again by now does not count as ended. The
                // answer is the frame's number, counted from 1, and the frame's remaining
                // sub-steps are skipped.
                if (bEnded && !inst.m_bRunning)
                    return f;
            }
        }
        // This is also the answer for a flow that is still running, so a test of the end passes
        // far more frames than it expects.
        return nFrames;
    }

    TestChara& Mover(const cEdCmd& cmd, double x = 320, double y = 160, int bFlying = 0)
    {
        TestChara& chara = Walker(x, y, {Flow(0, {cmd})}, bFlying);
        chara.m_vFlowInsts.At(0).Start();
        return chara;
    }

    static cEdCmd Straight(int nDir, int nSpeed = 20, int nTime = 100)
    {
        cEdCmd cmd = MoveCmd(kCmdStraightMove, nTime);
        cmd.m_spMove->m_byDirection = static_cast<uint8_t>(nDir);
        cmd.m_spMove->m_sSpeed = static_cast<int16_t>(nSpeed);
        return cmd;
    }
};

TEST_F(MoveCommandsTest, StraightMoveInAFixedDirection)
{
    // Two dots along a diagonal are 2 / sqrt(2) = 1.414 on each axis. A walker loses the vertical
    // part but does not get a longer horizontal one.
    const double r2 = std::sqrt(2.0);
    const struct
    {
        const char* lpLabel;
        int nDir, bFlying, bFixed, nLevel;
        double dx, dy; // per frame
        int bRight;    // facing afterwards (started facing right)
    } rows[] = {
        {"left, walking", kDirLeft, 0, 0, 1, -2, 0, 0},
        {"left, two sub-steps per frame", kDirLeft, 0, 0, 12, -2, 0, 0},
        {"left, facing fixed", kDirLeft, 0, 1, 1, -2, 0, 1},
        {"up-left, walking: no vertical part", kDirUpLeft, 0, 0, 1, -r2, 0, 0},
        {"up-left, flying", kDirUpLeft, 1, 0, 1, -r2, -r2, 0},
        {"up, walking: no step", kDirUp, 0, 0, 1, 0, 0, 1},
        {"front of a right-facing character", kDirFront, 0, 0, 1, 2, 0, 1},
        {"back", kDirBack, 0, 0, 1, -2, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // Level 12 splits a frame into two sub-steps of 1 dot each; the distance per frame must
        // stay 2.
        MakeStage(30, 20, row.nLevel);
        TestChara& chara = Mover(Straight(row.nDir), 320, 160, row.bFlying);
        chara.m_bRight = 1;
        chara.m_Def.m_bDirFixed = static_cast<uint8_t>(row.bFixed);
        const double x0 = chara.m_dX;
        const double y0 = chara.m_dY;
        RunFrames(chara, 10);
        EXPECT_NEAR(chara.m_dX - x0, 10 * row.dx, 1e-9);
        EXPECT_NEAR(chara.m_dY - y0, 10 * row.dy, 1e-9);
        EXPECT_EQ(chara.m_bRight, row.bRight);
    }
}

TEST_F(MoveCommandsTest, StraightMoveAngle)
{
    // Whole turns are dropped and the sign is kept: 370 becomes 10, 720 becomes 0 and -30 stays.
    // The angle turns the direction left towards up, so 90 gives the step (0, -2).
    const struct
    {
        int nAngle, nExpect;
    } rows[] = {{370, 10}, {-30, -30}, {720, 0}, {90, 90}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nAngle);
        cEdCmd cmd = Straight(kDirLeft);
        cmd.m_spMove->m_sAngle = static_cast<int16_t>(row.nAngle);
        TestChara& chara = Mover(cmd, 320, 160, 1);
        RunFrames(chara, 1);
        const cCmdState& state = chara.m_vFlowInsts.At(0).m_vStates.At(0);
        EXPECT_EQ(state.m_nAngle, row.nExpect);
        const double t = row.nExpect * 3.141592653589793 / 180;
        EXPECT_NEAR(state.m_dStepX, -2 * std::cos(t), 1e-9);
        EXPECT_NEAR(state.m_dStepY, -2 * std::sin(t), 1e-9);
    }
}

TEST_F(MoveCommandsTest, StraightMoveToARelativeTargetEndsOnArrival)
{
    // The target lies 3 cells, 96 dots, to the right, and 2 dots per frame cover that in 48
    // frames. The run time of 100 seconds is far longer, so it is the arrival that ends the flow;
    // the direction left does not decide the way.
    cEdCmd cmd = Straight(kDirLeft, 20, 1000);
    cEdMove& move = *cmd.m_spMove;
    move.m_byPosMode = 1;
    move.m_byTargetCoord = 1;
    move.m_sTargetX = 3;
    move.m_bUntilTarget = 1;
    move.m_bMirrorX = 0;
    TestChara& chara = Mover(cmd);
    const double x0 = chara.m_dX;
    EXPECT_EQ(RunFrames(chara, 200), 48);
    EXPECT_NEAR(chara.m_dX - x0, 96, 1e-9);
    EXPECT_EQ(chara.m_bRight, 1);

    // With the horizontal movement disabled the character stays, and the run time still counts.
    move.m_bNoHorizontal = 1;
    TestChara& still = Mover(cmd);
    const double x1 = still.m_dX;
    RunFrames(still, 5);
    EXPECT_EQ(still.m_dX, x1);
}

TEST_F(MoveCommandsTest, InputDirectionFollowsTheDirectionHeldAtTheStart)
{
    const struct
    {
        const char* lpLabel;
        int nStartDir, bFlying, bReplay;
        uint32_t nVersion;
        double dx, dy;
    } rows[] = {
        {"none held: the front", 0, 0, 0, 890, -2, 0},
        {"right", 2, 0, 0, 890, 2, 0},
        {"down-right flying", 8, 1, 0, 890, std::sqrt(2.0), std::sqrt(2.0)},
        {"down-right walking becomes right", 8, 0, 0, 890, 2, 0},
        {"any direction: no step", 9, 0, 0, 890, 0, 0},
        {"any direction in a replay of 779: the front", 9, 0, 1, 779, -2, 0},
        {"any direction in a replay of 777: no step", 9, 0, 1, 777, 0, 0},
        {"any direction in a replay of 780: no step", 9, 0, 1, 780, 0, 0},
        {"a stored value past the table: no step", 42, 0, 0, 890, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // Title command 4 marks a replay. Of the replay versions tried, 779 alone reads "any
        // direction" as the front.
        g_SceneManager.m_nTitleCmd = row.bReplay ? 4 : 0;
        g_FileDataVersion = row.nVersion;
        TestChara& chara = Mover(Straight(kDirInput), 320, 160, row.bFlying);
        // Set after Mover started the flow and before the first step, which turns the held
        // direction into a movement. A new character faces left, so its front is -2.
        chara.m_vFlowInsts.At(0).m_nStartDir = row.nStartDir;
        const double x0 = chara.m_dX;
        const double y0 = chara.m_dY;
        RunFrames(chara, 1);
        EXPECT_NEAR(chara.m_dX - x0, row.dx, 1e-9);
        EXPECT_NEAR(chara.m_dY - y0, row.dy, 1e-9);
    }
}

TEST_F(MoveCommandsTest, TurnMoveTurnsAtTheEdgeOfTheGround)
{
    // The box spans stage columns 2 and 3; the cells below its feet are in row 3.
    const struct
    {
        const char* lpLabel;
        int nBlockColumn; // -1 none, 4 both
        int nSpeed, bCompat;
        int bFlying;
        int bRight;       // facing afterwards (started facing left)
        double dx;        // the first frame's step, by the facing before the turn
    } rows[] = {
        {"only the right foot on a block: turns right", 3, 20, 0, 0, 1, -2},
        {"only the left foot on a block: keeps left", 2, 20, 0, 0, 0, -2},
        {"both feet on blocks: no turn", 4, 20, 0, 0, 0, -2},
        {"no block: no turn", -1, 20, 0, 0, 0, -2},
        {"negative speed swaps the turn", 3, -20, 0, 0, 0, 2},
        {"negative speed as up to 8.04", 3, -20, 1, 0, 1, 2},
        {"flying: nothing at all", 3, 20, 0, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        MakeStage(20, 15, 1);
        g_SystemData.Compat(24) = row.bCompat;
        if (row.nBlockColumn == 4) {
            SetBlock(2, 3);
            SetBlock(3, 3);
        } else if (row.nBlockColumn >= 0) {
            SetBlock(row.nBlockColumn, 3);
        }
        // Facing left, speed 20 steps -2 and speed -20 steps +2, which is backwards. Moving right
        // with only the right foot on a block leads onto the ground, so the normal rule keeps the
        // facing, while Compat(24) selects the older rule that turns.
        cEdCmd cmd = MoveCmd(kCmdTurnMove, 100);
        cmd.m_spMove->m_sSpeed = static_cast<int16_t>(row.nSpeed);
        TestChara& chara = Mover(cmd, 80, 64, row.bFlying);
        chara.m_Def.m_bDirFixed = 1; // the turn move turns even a fixed-facing character
        const double x0 = chara.m_dX;
        RunFrames(chara, 1);
        EXPECT_EQ(chara.m_bRight, row.bRight);
        EXPECT_NEAR(chara.m_dX - x0, row.dx, 1e-9);
    }
}

TEST_F(MoveCommandsTest, TurnMoveAfterARideFollowsTheBlockCharacter)
{
    TestChara& carrier = Walker(0, 200);
    carrier.m_nNo = 77;
    cEdCmd cmd = MoveCmd(kCmdTurnMove, 100);
    cmd.m_spMove->m_sSpeed = 20;
    TestChara& chara = Mover(cmd, 80, 64);
    // These fields are the state a finished ride leaves behind: the flag, the carrier's number and
    // the carrier's earlier left edge. The difference of 3 gives 2 * 3 + 2 = 8 dots, and the flag
    // is cleared afterwards so that the correction is made once.
    chara.m_bRideEnded = 1;
    chara.m_nCarrierNo = 77;
    chara.m_rcCarrier[0] = carrier.m_dX - 3; // the carrier moved 3 dots right since
    const double x0 = chara.m_dX;
    RunFrames(chara, 1);
    EXPECT_EQ(chara.m_bRight, 1) << "walked off facing left: turns round";
    EXPECT_NEAR(chara.m_dX - x0, 2 * 3 + 2, 1e-9) << "twice the carrier's move against the facing, plus the step";
    EXPECT_EQ(chara.m_bRideEnded, 0);
}

TEST_F(MoveCommandsTest, DisableMoveCancelsAParallelMove)
{
    cEdCmd move = Straight(kDirLeft);
    // A parallel command lets the next one run beside it, so the straight move is active when the
    // disabling command cancels its speed and the push set below.
    move.m_bParallel = 1;
    TestChara& chara = Walker(320, 160, {Flow(0, {move, MoveCmd(kCmdDisableMove, 10)})});
    chara.m_vFlowInsts.At(0).Start();
    chara.m_dPushX = 1.5;
    const double x0 = chara.m_dX;
    RunFrames(chara, 5);
    EXPECT_EQ(chara.m_dX, x0);
    EXPECT_EQ(chara.m_dPushX, 0);
    EXPECT_EQ(chara.m_bMoveHold, 1);
}

TEST_F(MoveCommandsTest, DirectionCommand)
{
    const struct
    {
        const char* lpLabel;
        // Side -1 means no block touched yet, 0 left and 1 right. The command works on characters
        // with a fixed facing; without a usable side, target or table entry the facing stays.
        int nTurn, bFixed, nLastSide;
        int bTarget;   // a target at the character's right in slot 1
        int bRight;    // facing afterwards (started facing left)
    } rows[] = {
        {"not fixed: no effect", 1, 0, -1, 0, 0},
        {"face right", 1, 1, -1, 0, 1},
        {"toward target 1", 2, 1, -1, 1, 1},
        {"away from target 1", 3, 1, -1, 1, 0},
        {"toward an empty target 2", 4, 1, -1, 1, 0},
        {"last block side right", 10, 1, 1, 0, 1},
        {"opposite of the last block side left", 11, 1, 0, 0, 1},
        {"no block side yet", 10, 1, -1, 0, 0},
        {"a stored value past the table", 40, 1, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd = Cmd(kCmdDirection, 1);
        cmd.m_vParams.At(0) = row.nTurn;
        TestChara& other = Walker(500, 160);
        TestChara& chara = Mover(cmd);
        chara.m_Def.m_bDirFixed = static_cast<uint8_t>(row.bFixed);
        chara.m_nLastBlockSide = row.nLastSide;
        chara.m_vTargets.assign(4, nullptr);
        if (row.bTarget)
            SetTargetFromFlow(chara, 0, &other, 1);
        RunFrames(chara, 1);
        EXPECT_EQ(chara.m_bRight, row.bRight);
    }
}

TEST_F(MoveCommandsTest, JumpCallsTheCharactersJump)
{
    cEdCmd cmd = Cmd(kCmdJump, 1);
    cmd.m_vParams.At(2) = 4;
    TestChara& chara = Mover(cmd);
    chara.m_dDrawHoldX = 5;
    RunFrames(chara, 1);
    EXPECT_EQ(chara.m_nJumps, 1);
    EXPECT_LT(chara.m_dVY, 0);
    EXPECT_EQ(chara.m_dDrawHoldX, 0);
}

TEST_F(MoveCommandsTest, CircleMoveMakesOneTurnInItsTime)
{
    cEdCmd cmd = MoveCmd(kCmdCircleMove, 10); // one second
    cEdMove& move = *cmd.m_spMove;
    move.m_sHoming = 4;                        // radius 4 hbl
    move.m_sAngle = 0;
    move.m_sDistance = 360;
    move.m_byTiming = 0;
    move.m_bMirrorX = 0;
    move.m_bMirrorRotation = 0;
    TestChara& chara = Mover(cmd, 320, 200, 1);
    const double x0 = chara.m_dX;
    const double y0 = chara.m_dY;
    // The start lies on the circle, so the farthest point from it is a diameter away: 2 * 64 = 128
    // dots for a radius of 4 units of 16 dots. 360 degrees in 60 frames are 6 per frame, so the
    // far side is reached after 30.
    double dMaxDist = 0;
    for (int f = 0; f < 60; ++f) {
        RunFrames(chara, 1);
        dMaxDist = std::max(dMaxDist, std::hypot(chara.m_dX - x0, chara.m_dY - y0));
    }
    EXPECT_NEAR(dMaxDist, 128, 1) << "the diameter";
    EXPECT_NEAR(chara.m_dX, x0, 0.5);
    EXPECT_NEAR(chara.m_dY, y0, 0.5);
}
} // namespace

namespace
{
TEST_F(MoveCommandsTest, ApplyMoveWithInertiaAndTheBasicAnime)
{
    TestChara& chara = Walker(320, 160);
    cEdMove move;
    move.m_bInertia = 1;
    move.m_dTurnFactor = 0.5;
    move.m_byAnimeType = 0;
    cCmdState state;
    state.m_dMaxSpeed = 3;
    chara.m_bDecelX = chara.m_bDecelY = 1;
    // Speed builds up in m_dMoveVX: 0 + 2 = 2, then 4 is cut to the maximum of 3, and the later
    // push against it adds -2 * 0.5 = -1 and leaves 2.
    ApplyMove(chara, 2, 0, 2, state, move, 0);
    EXPECT_EQ(chara.m_dMoveVX, 2);
    EXPECT_EQ(chara.m_bDecelX, 0) << "pushing along: no slow-down in this step";
    ApplyMove(chara, 2, 0, 2, state, move, 0);
    EXPECT_EQ(chara.m_dMoveVX, 3) << "held at the maximum speed";
    chara.m_bDecelX = 1;
    ApplyMove(chara, -2, 0, 1, state, move, 0);
    EXPECT_EQ(chara.m_dMoveVX, 2) << "against the motion the step is scaled by the turn factor";
    EXPECT_EQ(chara.m_bDecelX, 1);
    EXPECT_EQ(chara.m_dVX, 0) << "inertia moves leave the step's speed alone";
    EXPECT_EQ(chara.m_bRight, 0);
    EXPECT_EQ(chara.m_nBasicAnimeReq, 1);
    EXPECT_EQ(chara.m_nBasicAnimePriority, 2);

    move.m_byAnimeType = 1;
    ApplyMove(chara, 0, 0, 0, state, move, 0);
    EXPECT_EQ(chara.m_nBasicAnimeReq, 1) << "a still anime does not override a moving one";
    // With m_bKeepFacing the request to face right, the 2 in the call, is ignored, so the
    // character still faces left from the third call.
    move.m_bKeepFacing = 1;
    ApplyMove(chara, 0, 0, 2, state, move, 1);
    EXPECT_EQ(chara.m_bRight, 0) << "\"キャラの向きを変えない\"";
}
} // namespace

namespace
{
TEST_F(MoveCommandsTest, ChargeAndHomingMovesAimAtTheirTarget)
{
    const struct
    {
        const char* lpLabel;
        int nKind, bFlying, nTarget; // 0 none, 1 alive, 2 defeated
        double dx, dy;               // per frame
    } rows[] = {
        {"charge, walking", kCmdChargeMove, 0, 1, 2, 0},
        {"charge, flying: toward the centre", kCmdChargeMove, 1, 1, 1.6, 1.2},
        {"charge, no target", kCmdChargeMove, 0, 0, 0, 0},
        {"charge, defeated target", kCmdChargeMove, 0, 2, 0, 0},
        {"homing, flying", kCmdHomingMove, 1, 1, 1.6, 1.2},
        {"homing, defeated target", kCmdHomingMove, 1, 2, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd = MoveCmd(row.nKind, 100);
        cmd.m_spMove->m_sSpeed = 20;
        // The target is 400 dots to the right and 300 below, 500 away, so 2 dots split into 2 *
        // 0.8 = 1.6 and 2 * 0.6 = 1.2. A walker goes the full 2 dots sideways.
        TestChara& target = Walker(320 + 400, 160 + 300);
        target.m_bDying = row.nTarget == 2;
        TestChara& chara = Mover(cmd, 320, 160, row.bFlying);
        chara.m_vTargets.assign(4, nullptr);
        if (row.nTarget != 0)
            SetTargetFromFlow(chara, 0, &target, 1);
        const double x0 = chara.m_dX;
        const double y0 = chara.m_dY;
        RunFrames(chara, 1);
        EXPECT_NEAR(chara.m_dX - x0, row.dx, 1e-9);
        EXPECT_NEAR(chara.m_dY - y0, row.dy, 1e-9);
    }
}

TEST_F(MoveCommandsTest, AvoidMoveKeepsTheCharacterOnScreen)
{
    const struct
    {
        const char* lpLabel;
        int nDir;
        // A graphic 32 dots wide at 610 ends at 642, past the view's 640; at 600 it ends at 632.
        // The up-left row expects the full 2 dots, not the 1.414 of a straight move.
        double x;      // screen left of the graphic
        double dx;     // per frame
    } rows[] = {
        {"left while near the right edge", kDirLeft, 610, -2},
        {"left while inside", kDirLeft, 600, 0},
        {"right while near the left edge", kDirRight, -2, 2},
        {"right while inside", kDirRight, 10, 0},
        {"up-left walking: the left part", kDirUpLeft, 620, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd = MoveCmd(kCmdAvoidMove, 100);
        cmd.m_spMove->m_byDirection = static_cast<uint8_t>(row.nDir);
        cmd.m_spMove->m_sSpeed = 20;
        TestChara& chara = Mover(cmd, row.x, 160);
        m_Scene.m_axisX.m_dPos = 320;
        // RunFrames refreshes the screen rectangle after the move, so it is brought up to date
        // here for the first step, once the scroll position is set.
        chara.UpdateScreenRect();
        const double x0 = chara.m_dX;
        RunFrames(chara, 1);
        EXPECT_NEAR(chara.m_dX - x0, row.dx, 1e-9);
    }
}
} // namespace
