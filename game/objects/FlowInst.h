#pragma once
// The running state of a character's flows. Every flow of a character has one cFlowInst, every
// command of that flow one cCmdState. A step is one call of the character's Move in one update
// sub-step of a frame; all run times are counted in sub-steps ("実行時間(1/10s)" t gives
// t x 6 x the sub-steps per frame).
#include <cstdint>
#include <list>
#include <utility>

#include "common/List.h"
#include "common/Vector.h"
#include "project/CmdTables.h"

class cCharaObj;
class cEdCmd;
class cEdFlow;
class cEdFlowKey;

class cCmdState
{
public:
    // Prepares a new run of the command: the countdown from the full run time, the run flags and
    // phases cleared, then (for any kind but "アレンジ") the current flow's pending arranges
    // applied to the command and emptied.
    void Reset();
    // Runs the command's handler once on the current actor and counts down; 1 when the command
    // has finished (a run time of 0 or 1 runs the handler exactly once).
    int Step();

    cEdCmd* m_lpCmd = nullptr;     // the command in the character's own flow copy
    int32_t m_bDone = 0;           // finished in the current run of the flow
    int32_t m_nFrames = 0;         // run time in sub-steps
    int32_t m_nRemain = 0;         // sub-steps left; 0 = not started
    uint8_t m_cDir = 0;            // the move's direction byte
    int32_t m_nOffsetX = 0;        // move target offset in dots
    int32_t m_nOffsetY = 0;
    double m_dSpeed = 0;           // per sub-step (circle move: degrees per sub-step)
    int32_t m_nAngle = 0;          // degrees
    int32_t m_nPrep1 = 0;          // circle radius x sub-steps; homing slowness x sub-steps
    int32_t m_nPrep2 = 0;          // circle start angle x sub-steps
    int32_t m_nPrep3 = 0;          // circle end angle x sub-steps
    std::list<std::pair<double, double>> m_lAimQueue; // delayed aim points of the homing move
    double m_dStepX = 0;           // step of a move per sub-step
    double m_dStepY = 0;
    int32_t m_nFaceReq = 0;        // 0 none, 1 face left, 2 face right
    int32_t m_nCalls = 0;          // handler calls in this run
    int32_t m_bBegun = 0;          // the first call of this run was made
    double m_dPhaseX = 0;
    double m_dPhaseY = 0;
    double m_dMaxSpeed = 0;        // maximum speed of a move with inertia, per sub-step
    int32_t m_nLastFacing = 0;
};

// An anime scheduled on a flow's step timeline: it starts when the flow's step count reaches
// nStart, so that it ends (its loop frame shows) when its command starts.
struct cAnimeReq
{
    int32_t nStart = 0;       // flow step at which the anime starts
    int32_t nStart2 = 0;
    int16_t sAnime = 0;       // Anime table entry
    int16_t sSkip = 0;        // frames skipped at its start
    int16_t sLength = 0;      // frames played before its loop frame, less the skip
    int16_t sCmdTime = 0;     // the command's "実行時間(1/10s)" x 6 (frames)
    int32_t bHold = 0;        // the loop frame holds while the command runs (not for jumps and swords)
};

class cFlowInst
{
public:
    // Starts the instance. Group switches go to the scene's current actor. A flow timed before the
    // stage start ("ステージ開始前") runs at once: its parallel commands of kind 16 and above run one
    // step each, in order, the others are skipped, then it stops; the scene's current flow and
    // command are restored afterwards.
    void Start();
    // Stops a running instance: pending arranges dropped, every command back to not started, the
    // group marked ended on lpOwner.
    void Stop(cCharaObj& owner);
    // One step of the walk; 1 when the flow has ended (the caller then calls Stop).
    int Step();
    void Pause() { m_bPaused = 1; }
    void Resume() { m_bPaused = 0; }
    // "永久停止": halted for good; a running flow's commands and group are released as by Stop.
    void StopForever(cCharaObj& owner);

    int32_t m_nIndex = 0;         // position in the character's flow and instance vectors
    int32_t m_nSerial = 0;        // serial of this instance (its animes carry it)
    cEdFlow* m_lpFlow = nullptr;  // the character's own copy of the flow
    uint8_t m_bCondLatched = 0;
    int16_t m_nTrigger = -1;      // m_lpFlow's trigger kind, kept when the flow is linked; -1: read
                                  // it from the flow (saves a visit to the flow on every trigger)
    cVector<cEdFlowKey*> m_vKeys; // the flow's key conditions
    int32_t m_bKeyRepeat = 0;
    int32_t m_bKeyHeld = 0;
    cVector<cCmdState> m_vStates; // one per command, same order
    cVector<cAnimeReq> m_vAnimeReqs;
    int32_t m_bRunning = 0;
    int32_t m_bPaused = 0;
    int32_t m_bHalted = 0;
    int32_t m_bRemove = 0;
    int32_t m_nCurIndex = 0;      // the first command the walk has not passed
    int32_t m_nFrame = 0;         // steps stepped without ending: the timeline of m_vAnimeReqs
    int32_t m_nStartDir = 0;
    int32_t m_bChecked = 0;
    int32_t m_bStarted = 0;
    int32_t m_bMessageWait = 0;
    int32_t m_bBreakWalk = 0;     // a handler ends the walk for this step
    int32_t m_nRuns = 0;          // raised by every Start and every Stop or halt that acts: a command
                                  // that restarted or stopped its own flow leaves the walk at once
    cList<cVector<int32_t>> m_lArranges; // pending arrange entries of five values

private:
    void RunBeforeStageStart();
};

// Command kinds that the runtime names.
enum
{
    kCmdWait = 1,
    kCmdStraightMove = 2,
    kCmdTurnMove = 3,
    kCmdCircleMove = 4,
    kCmdChargeMove = 5,
    kCmdHomingMove = 6,
    kCmdAvoidMove = 7,
    kCmdDisableMove = 8,
    kCmdDirection = 9,
    kCmdJump = 10,
    kCmdSword = 12,
    kCmdFlowOp = 16,
    kCmdMessage = 19,
    kCmdArrange = 38,
    kCmdLoop = 39,
};

// Trigger kinds that the runtime names.
enum
{
    kTriggerAlways = 0,
    kTriggerDeath = 3,
};

// Prepares a command state when its flow is attached: command pointer, run time, the move's
// speeds and direction, then the kind's entry of CmdPrepareTable.
void PrepareCmdState(cCmdState& state, cEdCmd& cmd, cCharaObj& chara);
// A move's run time or speed from its distance ("時間と距離を指定": speed = distance / time;
// "速度と距離を指定": time = distance / speed). A time of 0 gives speed 0 and a speed of 0 time 0.
void CmdTimeFromParams(cCmdState& state, const cEdCmd& cmd, int nCloneValue);

typedef void (*CmdPrepareFunc)(cCmdState& state, cCharaObj& chara);
extern const CmdPrepareFunc CmdPrepareTable[kCmdKindCount];

// Jump formulas shared by characters and blocks; heights in dots or half blocks, speeds per
// sub-step (negative = upward). A negative height counts as 0.
double InitialJumpSpeed(double dHeight, const cCharaObj* lpChara);
double JumpSpeedForHeight(int nHalfBlocks, const cCharaObj* lpChara);
int JumpApexSteps(double dSpeed);
// Tenths of a second.
int JumpTime(int nHalfBlocks, const cCharaObj* lpChara);
