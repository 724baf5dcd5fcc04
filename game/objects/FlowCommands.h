#pragma once
// The commands that act on the flow machinery and on the stage as a whole: "フローの操作" (kind 16)
// starts, stops, pauses, resumes or removes flows; "ステージクリア" (17) ends the stage and says where
// play continues; "ゲームウエイト" (18) freezes the game for a time; "メッセージ" (19) shows, replaces
// or erases a message and may freeze the game until it is read; "ワープ" (20) moves the acting
// character at once. All run once per run of their command.
//
// The game wait and a pausing message hand the frozen stage to the pause thread and wait for it on
// the game thread (the stage scene's one start-and-join).
class cCharaObj;
class cCmdState;
class cEdCmd;
class cFlowInst;

// Flow operations ("g_FlowOpNames").
enum
{
    kFlowOpStart = 0,
    kFlowOpStop = 1,
    kFlowOpPause = 2,
    kFlowOpResume = 3,
    kFlowOpRemove = 4,
    kFlowOpHalt = 5,
};

// Kind 16: parameter 0 the operation, 1 the scope (0 this flow, 1 every other flow of the actor, 2
// the flows of ID parameter 2), 3 whose flows (0 the actor, 1..4 its target 1..4), with the
// command's condition list. Every operation but "再開" ends the walk of the flows it acts on for this
// step ("削除" of the running flow only marks it). "削除" removes the flows of another character at
// once, every match in turn; on the actor it marks them for the end of its step.
void FlowOpCommand(cCharaObj& actor, cCmdState& state);
// One operation on one flow instance of owner (the running flow is the one being stepped).
void ApplyFlowOp(cCharaObj& owner, cFlowInst& inst, int nOp, bool bRunning);
// Kind 17: the next stage, the map position and the next start; 1 (the stage is cleared).
int StageClearCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 18: the game stands still for "実行時間(1/10s)" x 6 frames while the pause thread redraws it.
int GameWaitCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 19 with the running flow's message-wait flag; 0.
int MessageCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 20 by the command's movement record; a place outside the stage or refused by the placement
// test of summoned objects is undone. 0.
int WarpCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
