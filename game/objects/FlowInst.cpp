/*
 * Prepares command states from their commands and runs a flow as a list of such states, one step
 * per call. PrepareCmdState works out time, speed and direction; Start, Step and Stop then drive
 * the states, and cCmdState::Step hands the command to the scene's current actor. The scene's
 * current flow, command and actor are shared by these methods, so they have to be right before a
 * command runs. Starting or stopping raises m_nRuns, by which a walk notices that a command has
 * restarted or stopped its own flow.
 */
#include "game/objects/FlowInst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/MsgBox.h"
#include "game/objects/Arrange.h"
#include "game/objects/CharaObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/Globals.h"
#include "project/Move.h"

namespace
{
// Compatibility switches by their check-box texts.
constexpr int kCompatNegativeSpeed = 8;     // speed-and-distance moves with a negative speed, as up to 6.94
constexpr int kCompatPlayerJumpHeight = 38; // the player's jump height, as up to 8.44
constexpr int kCompatKeyHold = 41;          // key conditions without repeat-while-held, as up to 8.73

int Kind(const cEdCmd& cmd)
{
    return cmd.m_byKind;
}

// A message that waits for its key: the message-wait state follows it.
bool IsWaitingMessage(cEdCmd& cmd)
{
    // Parameter 15 is the erase flag and 6 the display kind that MessageCommand reads.
    return Kind(cmd) == kCmdMessage && cmd.m_vParams.At(15) == 0 && cmd.m_vParams.At(6) == 0;
}

int32_t ClampToInt(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void MarkGroupEnded(cCharaObj& owner, int nGroup)
{
    if (nGroup == 0)
        return;
    owner.m_vGroupEnded.At(nGroup) = 1;
    owner.m_bGroupsEnded = 1;
}
} // namespace

// Readies the state for a fresh run. Arrange commands leave the flow's pending list alone, so it
// builds up until the next command of another kind, which applies it here and empties it.
void cCmdState::Reset()
{
    m_nRemain = m_nFrames;
    m_bDone = 0;
    m_nCalls = 0;
    m_bBegun = 0;
    m_dPhaseX = 0;
    m_dPhaseY = 0;
    if (!m_lpCmd || Kind(*m_lpCmd) == kCmdArrange)
        return;
    cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
    if (!lpFlow)
        return;
    ApplyPendingArranges(*m_lpCmd, g_pStageScene->m_lpCurActor, lpFlow);
    lpFlow->m_lArranges.Clear();
}

// Runs the command, then counts down: 3 frames give 0, 0, 1. A state of 0 frames also runs once,
// since its count drops to -1. The count is left at 0, which cFlowInst::Step takes as the sign to
// Reset.
int cCmdState::Step()
{
    g_pStageScene->m_lpCurCmd = this;
    if (cCharaObj* lpActor = g_pStageScene->m_lpCurActor)
        lpActor->RunCommand(*this);
    --m_nRemain;
    if (m_nRemain > 0)
        return 0;
    m_nRemain = 0;
    return 1;
}

void cFlowInst::Start()
{
    ++m_nRuns;
    m_bRunning = 1;
    m_nCurIndex = 0;
    m_nFrame = 0;
    m_bMessageWait = 0;
    // Clears the done marks but not the remaining counts; Stop zeroes those, so ApplyFlowOp stops
    // a flow before starting it again.
    for (cCmdState& state : m_vStates)
        state.m_bDone = 0;
    m_bStarted = 1;
    cCharaObj* lpActor = g_pStageScene->m_lpCurActor;
    if (m_lpFlow->m_byTrigger == kTriggerAlways && m_lpFlow->m_byGroup != 0 && lpActor) {
        lpActor->m_vGroupRunning.At(m_lpFlow->m_byGroup) = 1;
        lpActor->m_vGroupStarted.At(m_lpFlow->m_byGroup) = 1;
    }
    if (!m_vStates.empty() && m_lpFlow->m_byTrigger == kTriggerStageStart)
        RunBeforeStageStart();
}

// Runs the parallel commands from kCmdFlowOp up once each, inside the start itself, then stops the
// flow. This may happen within another flow's step, so the scene's flow and command are put back.
// A restart from within reuses m_nCurIndex; the break flag set after it ends this outer loop.
void cFlowInst::RunBeforeStageStart()
{
    cStageScene& scene = *g_pStageScene;
    cFlowInst* lpPrevFlow = scene.m_lpCurFlow;
    cCmdState* lpPrevCmd = scene.m_lpCurCmd;
    scene.m_lpCurFlow = this;
    m_bBreakWalk = 0;
    for (m_nCurIndex = 0; m_nCurIndex < m_vStates.Size(); ++m_nCurIndex) {
        cCmdState& state = m_vStates.At(m_nCurIndex);
        if (Kind(*state.m_lpCmd) < kCmdFlowOp || !state.m_lpCmd->m_bParallel)
            continue;
        state.Reset();
        if (!state.Step())
            ShowDebugBox("%s", "使用時間0なので、ここにくることはあり得ないはず！");
        if (m_bBreakWalk)
            break;
        state.m_bDone = 1;
    }
    if (scene.m_lpCurActor)
        Stop(*scene.m_lpCurActor);
    scene.m_lpCurFlow = lpPrevFlow;
    scene.m_lpCurCmd = lpPrevCmd;
}

void cFlowInst::Stop(cCharaObj& owner)
{
    if (!m_bRunning)
        return;
    m_bRunning = 0;
    // Tells a walk in progress that its run is over; the zeroed counts below make each state Reset
    // when next stepped.
    ++m_nRuns;
    m_lArranges.Clear();
    for (cCmdState& state : m_vStates)
        state.m_nRemain = 0;
    MarkGroupEnded(owner, m_lpFlow->m_byGroup);
    if (!g_SystemData.Compat(kCompatKeyHold) && m_lpFlow->m_byTrigger != kTriggerAlways)
        m_bKeyHeld = 0;
}

void cFlowInst::StopForever(cCharaObj& owner)
{
    // Set ahead of the running check so that an idle flow is halted too. Unlike in Stop,
    // m_bRunning, the pending arranges and the held key are left alone.
    m_bHalted = 1;
    if (!m_bRunning)
        return;
    ++m_nRuns;
    for (cCmdState& state : m_vStates)
        state.m_nRemain = 0;
    MarkGroupEnded(owner, m_lpFlow->m_byGroup);
}

// Walks the states from 0 to m_nCurIndex. A parallel command at the front lets the next one start
// in the same step; an ordinary one holds the front until it finishes, and its successor starts a
// step later. With a parallel command of 30 frames before ordinary ones of 2 and 1, step 1 runs
// the first two, step 2 finishes the second, and step 3 runs the third and returns 1 although the
// parallel one is not done: the last command decides.
int cFlowInst::Step()
{
    g_pStageScene->m_lpCurFlow = this;
    m_bBreakWalk = 0;
    const int nLast = m_vStates.Size() - 1;
    for (int i = 0; i <= m_nCurIndex; ++i) {
        // An unfinished parallel command in last place moves m_nCurIndex past the end.
        if (i > nLast)
            continue;
        cCmdState& state = m_vStates.At(i);
        if (state.m_bDone)
            continue;
        cEdCmd& cmd = *state.m_lpCmd;
        if (state.m_nRemain == 0) {
            state.Reset();
            // The wait state outlasts a row of waiting messages and ends with the next ordinary
            // command of another sort.
            if (!cmd.m_bParallel && !IsWaitingMessage(cmd))
                m_bMessageWait = 0;
        }
        // A command that restarted or stopped this flow has reset every state: the walk ends here.
        const int32_t nRuns = m_nRuns;
        if (cmd.m_bParallel == 1) {
            const int bFinished = state.Step();
            if (m_nRuns != nRuns)
                return 0;
            if (bFinished) {
                state.m_bDone = 1;
                if (i == nLast)
                    return 1;
            }
            if (i == m_nCurIndex)
                ++m_nCurIndex;
            // Looked at after the bookkeeping, so a later step goes on behind this command.
            if (m_bBreakWalk)
                return 0;
            continue;
        }
        const int bFinished = state.Step();
        if (m_nRuns != nRuns)
            return 0;
        if (!bFinished) {
            if (m_bBreakWalk)
                return 0;
            continue;
        }
        state.m_bDone = 1;
        if (IsWaitingMessage(cmd))
            m_bMessageWait = 1;
        if (i == nLast)
            return 1;
        ++m_nCurIndex;
        break;
    }
    // A flow without commands has nLast -1 and so does not report an end here.
    if (nLast >= 0 && m_vStates.At(nLast).m_bDone)
        return 1;
    ++m_nFrame;
    return 0;
}

// Derives speed or time from the distance: 5 units of 16 are 80 dots, so 40 frames give a speed of
// 2, and a speed of 3 gives 26 frames. A divisor of 0 gives 0.
void CmdTimeFromParams(cCmdState& state, const cEdCmd& cmd, int nCloneValue)
{
    const cEdMove* lpMove = cmd.GetMove();
    if (!lpMove)
        return;
    double dDistance = lpMove->m_sDistance;
    if (lpMove->m_sDistancePerClone != 0)
        dDistance += static_cast<double>(nCloneValue) * lpMove->m_sDistancePerClone;
    if (lpMove->m_byDistanceUnit != 1)
        dDistance *= 16;
    switch (lpMove->m_byTiming) {
    case 1:
        state.m_dSpeed = state.m_nFrames != 0 ? dDistance / state.m_nFrames : 0.0;
        break;
    case 2: {
        int32_t nFrames = state.m_dSpeed != 0 ? TruncToInt(dDistance / state.m_dSpeed) : 0;
        // A distance against the speed gives a negative time, which is turned positive; INT32_MIN
        // has no positive counterpart, hence INT32_MAX.
        if (nFrames < 0 && !g_SystemData.Compat(kCompatNegativeSpeed))
            nFrames = nFrames == INT32_MIN ? INT32_MAX : -nFrames;
        state.m_nFrames = nFrames;
        break;
    }
    default:
        break;
    }
}

namespace
{
void PrepMoveTime(cCmdState& state, cCharaObj& chara)
{
    const cEdMove* lpMove = state.m_lpCmd->GetMove();
    if (lpMove && lpMove->m_byTiming != 0)
        CmdTimeFromParams(state, *state.m_lpCmd, chara.m_nCloneValue);
}

void PrepHomingMove(cCmdState& state, cCharaObj& chara)
{
    const cEdMove* lpMove = state.m_lpCmd->GetMove();
    if (!lpMove)
        return;
    const int64_t nSlowness = lpMove->m_sHoming + static_cast<int64_t>(lpMove->m_sHomingPerClone) * chara.m_nCloneValue;
    state.m_nPrep1 = ClampToInt(nSlowness * StepsPerFrame());
    PrepMoveTime(state, chara);
}

// Here m_sHoming is the radius, m_sAngle the start and m_sDistance the end angle. Timing codes
// differ from CmdTimeFromParams: 0 derives the speed and 1 the time. Going from 0 to 360 in 60
// frames gives a speed of 6 at one step per frame and scale 1.
void PrepCircleMove(cCmdState& state, cCharaObj& chara)
{
    const cEdMove* lpMove = state.m_lpCmd->GetMove();
    if (!lpMove)
        return;
    const int nClone = chara.m_nCloneValue;
    const int64_t nSteps = StepsPerFrame();
    int nAdd = 0;
    if (chara.m_Def.m_bFaceRight) {
        // Mirroring both ways swaps the direction twice, so just the half turn remains.
        if (lpMove->m_bMirrorX) {
            nAdd = 180;
            state.m_cDir = state.m_cDir == 0 ? 1 : (state.m_cDir == 1 ? 0 : state.m_cDir);
        }
        if (lpMove->m_bMirrorY)
            state.m_cDir = state.m_cDir == 0 ? 1 : (state.m_cDir == 1 ? 0 : state.m_cDir);
    }
    const int64_t nRadius = std::clamp<int64_t>(lpMove->m_sHoming + static_cast<int64_t>(lpMove->m_sHomingPerClone) * nClone, 0, 20);
    state.m_nPrep1 = ClampToInt(nRadius * 16 * nSteps);
    const int64_t nStart = nAdd + lpMove->m_sAngle + static_cast<int64_t>(lpMove->m_sAnglePerClone) * nClone;
    const int64_t nEnd = nAdd + lpMove->m_sDistance + static_cast<int64_t>(lpMove->m_sDistancePerClone) * nClone;
    state.m_nPrep2 = ClampToInt(nStart * nSteps);
    state.m_nPrep3 = ClampToInt(nEnd * nSteps);
    const double dSpan = lpMove->m_sDistance > lpMove->m_sAngle ? static_cast<double>(state.m_nPrep3) - state.m_nPrep2
                                                                 : static_cast<double>(state.m_nPrep2) - state.m_nPrep3;
    const double S = StepScale();
    switch (lpMove->m_byTiming) {
    case 0:
        state.m_dSpeed = state.m_nFrames != 0 ? dSpan / state.m_nFrames / S : 0.0;
        break;
    case 1: {
        int32_t nFrames = state.m_dSpeed != 0 ? TruncToInt(dSpan / state.m_dSpeed / S) : 0;
        if (nFrames < 0)
            nFrames = nFrames == INT32_MIN ? INT32_MAX : -nFrames;
        state.m_nFrames = nFrames;
        break;
    }
    default:
        break;
    }
}

void PrepJump(cCmdState& state, cCharaObj& chara)
{
    cEdCmd& cmd = *state.m_lpCmd;
    const int nHeight = static_cast<int8_t>(cmd.m_vParams.At(2));
    state.m_dSpeed = JumpSpeedForHeight(nHeight, &chara);
    const int nTime = std::clamp(JumpTime(nHeight, &chara), 0, 32767);
    // Writes the time into the command itself; the frames are worked out anew because
    // PrepareCmdState used the old time.
    cmd.m_sTime = static_cast<int16_t>(nTime);
    state.m_nFrames = ClampToInt(static_cast<int64_t>(nTime) * 6 * StepsPerFrame());
}
} // namespace

// Indexed by command kind, so the order matters; a null entry keeps what PrepareCmdState set.
const CmdPrepareFunc CmdPrepareTable[kCmdKindCount] = {
    nullptr,        nullptr,        PrepMoveTime, PrepMoveTime, PrepCircleMove, PrepMoveTime, PrepHomingMove,
    PrepMoveTime,   nullptr,        nullptr,      PrepJump,     nullptr,        nullptr,      nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,      nullptr,        nullptr,      nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,      nullptr,        nullptr,      nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,      nullptr,        nullptr,      nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,      nullptr,
};
static_assert(sizeof(CmdPrepareTable) / sizeof(CmdPrepareTable[0]) == kCmdKindCount, "one entry per command kind");

void PrepareCmdState(cCmdState& state, cEdCmd& cmd, cCharaObj& chara)
{
    const int nClone = chara.m_nCloneValue;
    const int64_t nSteps = StepsPerFrame();
    // Must be set before the table call, as the prepare functions read the command through the
    // state.
    state.m_lpCmd = &cmd;
    // Time 5, 1 per clone, clone value 2 and 2 steps per frame give 7 * 6 * 2 = 84.
    state.m_nFrames = ClampToInt((cmd.m_sTime + static_cast<int64_t>(cmd.m_sTimePerClone) * nClone) * 6 * nSteps);
    if (const cEdMove* lpMove = cmd.GetMove()) {
        const double S = StepScale();
        state.m_dSpeed = (lpMove->m_sSpeed + static_cast<double>(lpMove->m_sSpeedPerClone) * nClone) * 0.1 / S;
        if (lpMove->m_bInertia)
            state.m_dMaxSpeed = lpMove->m_sMaxSpeed * 0.1 / S;
        state.m_cDir = lpMove->m_byDirection;
    }
    const int nKind = Kind(cmd);
    if (nKind >= 0 && nKind < kCmdKindCount && CmdPrepareTable[nKind])
        CmdPrepareTable[nKind](state, chara);
}

// Solves for the speed whose steps, each shortened by g before it counts, add up to the height;
// negative is up. With g = 1 and height 45 the root is 19 and v is -10: 9 + 8 + ... + 1 = 45. A
// height of 0 or below gives -g.
double InitialJumpSpeed(double dHeight, const cCharaObj* lpChara)
{
    const double g = Gravity();
    const double x = std::max(dHeight, 0.0);
    double v = (-g - std::sqrt(g * (g + 8 * x))) * 0.5;
    if (g_SystemData.Compat(kCompatPlayerJumpHeight) && lpChara && lpChara->m_Def.m_byOperation != 1)
        v *= 0.99 - 0.025 * g_Stage.m_dGravity;
    return v;
}

double JumpSpeedForHeight(int nHalfBlocks, const cCharaObj* lpChara)
{
    return InitialJumpSpeed(static_cast<double>(nHalfBlocks) * 16, lpChara);
}

int JumpApexSteps(double dSpeed)
{
    const double g = Gravity();
    if (g <= 0)
        return 0;
    return TruncToInt(StepScale() - dSpeed / g);
}

int JumpTime(int nHalfBlocks, const cCharaObj* lpChara)
{
    const int nSteps = std::max(StepsPerFrame(), 1);
    // Whole tenths of a second, one more than the division gives: 11 steps at one per frame are 11
    // / 6 + 1 = 2.
    return JumpApexSteps(JumpSpeedForHeight(nHalfBlocks, lpChara)) / nSteps / 6 + 1;
}
