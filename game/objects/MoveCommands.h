#pragma once
// The handlers of the waiting and movement command kinds 2 to 10 and the step operations they
// share. A handler computes a step in dots per sub-step and hands it to ApplyMove, which turns it
// into the character's motion, facing and basic animation.
//
// Direction codes are the indexes of g_DirectionNames: 0 "前", 1 "後", 2 "左", 3 "右", 4 "前Y",
// 5 "後Y", 6 "上", 7 "下", 8 "左上", 9 "左下", 10 "右上", 11 "右下", 12 "入力方向". Only 2, 3 and
// 6 to 11 give a step; ResolveDirection turns the others into one of them (or into 0: no step).
#include <cstdint>

class cCharaObj;
class cCmdState;
class cEdMove;

enum
{
    kDirFront = 0,
    kDirBack = 1,
    kDirLeft = 2,
    kDirRight = 3,
    kDirFrontY = 4,
    kDirBackY = 5,
    kDirUp = 6,
    kDirDown = 7,
    kDirUpLeft = 8,
    kDirDownLeft = 9,
    kDirUpRight = 10,
    kDirDownRight = 11,
    kDirInput = 12,
};

// Applies one step: the facing request (0 none, 1 left, 2 right) unless the character's facing is
// fixed (bTurnAlways overrides that) or the move keeps the facing; the step into the inertia
// velocities (with "慣性") or the sub-step's speed; the basic anime request of the move.
void ApplyMove(cCharaObj& chara, double dStepX, double dStepY, int nFaceReq, cCmdState& state, const cEdMove& move,
               int bTurnAlways);
// The fixed direction of a direction code for the character: front and back by its facing, the
// input direction from the direction held when the running flow started (0 when it gives none).
int ResolveDirection(const cCharaObj& chara, int nDir);
// The step of a fixed direction at the state's speed into the state's steps and facing request;
// a walking character keeps only the horizontal part. A code without a step gives 0, 0.
void DirectionStep(const cCharaObj& chara, int nDir, cCmdState& state);
// The same rotated by nAngle degrees (0 left, 90 up, 180 right, 270 down).
void DirectionAngleStep(const cCharaObj& chara, int nDir, int nAngle, cCmdState& state);
// The step toward the move's target coordinates; with "目標座標に着くまで実行" it also sets the
// remaining run time to the sub-steps that reach the target.
void TargetCoordStep(const cCharaObj& chara, cCmdState& state, const cEdMove& move);
// Aims the state's step at a point (graphic centre on screen), on the axes the move leaves on.
void AimAtPoint(cCharaObj& chara, cCmdState& state, const cEdMove& move, double x, double y);
// The step of the off-screen avoiding move for the resolved direction.
void AvoidMoveStep(const cCharaObj& chara, int nDir, double s, double& dStepX, double& dStepY);
// The turn at a ledge or at the end of a ride: the step x and the facing request.
void TurnMoveLedgeCheck(cCharaObj& chara, double s, double& dStepX, int& nFaceReq);

void StraightMoveCommand(cCharaObj& actor, cCmdState& state);
void TurnMoveCommand(cCharaObj& actor, cCmdState& state);
void CircleMoveCommand(cCharaObj& actor, cCmdState& state);
void ChargeMoveCommand(cCharaObj& actor, cCmdState& state);
void HomingMoveCommand(cCharaObj& actor, cCmdState& state);
void AvoidMoveCommand(cCharaObj& actor, cCmdState& state);
void DisableMoveCommand(cCharaObj& actor, cCmdState& state);
void DirectionCommand(cCharaObj& actor, cCmdState& state);
void JumpCommand(cCharaObj& actor, cCmdState& state);
