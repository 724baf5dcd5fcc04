/*
 * Turns the movement commands of a flow into velocity, facing and basic anime requests of a
 * character. A move command works out a step and a facing request, mostly kept in its cCmdState,
 * and passes them to ApplyMove, which changes the character. Straight and charge moves fix their
 * step on the first call and repeat it, while turn, circle, homing and avoid moves go by the
 * current situation; the state therefore has to survive from call to call. Screen coordinates are
 * used throughout, so a positive vertical step goes down, and a character that is not flying gets
 * no vertical step.
 */
#include "game/objects/MoveCommands.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"
#include "project/Move.h"

namespace
{
constexpr int kCompatChargeAngle = 11;          // charge moves with an angle, as up to 7.22
constexpr int kCompatStraightDisable = 19;      // straight moves with a disabled axis, as up to 7.72
constexpr int kCompatStraightTargetReverse = 22; // straight moves toward target coordinates, as up to 7.82
constexpr int kCompatTurnNegativeSpeed = 24;    // ground turn-back moves with a negative speed, as up to 8.04

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = kPi / 180;
// Steps smaller than this count as no horizontal movement, so a rounding remainder of the division
// does not turn the character.
constexpr double kSignEpsilon = 1e-8;

// Move record fields by their values.
constexpr int kPosModeTarget = 1;               // "目標座標で指定"
constexpr int kCoordFromPlacement = 0;          // "配置位置からの相対座標"
constexpr int kCoordRelative = 1;               // "相対座標"
constexpr int kCoordAbsolute = 2;               // "絶対座標"
constexpr int kCoordScreen = 3;                 // "画面座標"
constexpr int kAnimeMove = 0;                   // "移動アニメ"
constexpr int kAnimeStill = 1;                  // "静止アニメ"
constexpr int kRotateLeft = 1;                  // "左回り"
constexpr int kRotateLeftWhenRight = 2;         // "左向きなら右回り、右向きなら左回り"
constexpr int kRotateLeftWhenLeft = 3;          // "左向きなら左回り、右向きなら右回り"

// Basic anime numbers.
constexpr int kAnimeStand = 0;
constexpr int kAnimeWalk = 1;
constexpr int kAnimeFly = 2;
constexpr int kAnimeFlyMove = 3;

bool FacingFixed(const cCharaObj& chara)
{
    return chara.m_Def.m_bDirFixed != 0;
}

int FacingSign(const cCharaObj& chara)
{
    return chara.m_bRight ? 1 : -1;
}

void ClearDrawHolds(cCharaObj& chara)
{
    chara.m_dDrawHoldX = 0;
    chara.m_dDrawHoldY = 0;
}

// Base angle and facing request of the eight fixed directions; false for any other code.
bool DirectionBase(int nDir, int& nBase, int& nFace)
{
    // Angles start at left and run clockwise on screen: 0 left, 90 up, 180 right, 270 down. The
    // facing request is 1 for left, 2 for right and 0 for no change.
    switch (nDir) {
    case kDirLeft: nBase = 0; nFace = 1; return true;
    case kDirRight: nBase = 180; nFace = 2; return true;
    case kDirUp: nBase = 90; nFace = 0; return true;
    case kDirDown: nBase = 270; nFace = 0; return true;
    case kDirUpLeft: nBase = 45; nFace = 1; return true;
    case kDirDownLeft: nBase = 315; nFace = 1; return true;
    case kDirUpRight: nBase = 135; nFace = 2; return true;
    case kDirDownRight: nBase = 225; nFace = 2; return true;
    default: nBase = 0; nFace = 0; return false;
    }
}

void AddInertia(double& v, int32_t& bDecel, double dStep, double dTurnFactor, double dMax)
{
    // A step against the present movement is multiplied by the turn factor: v = -3, step 1 and
    // factor 2 give -1. A step of 0 takes the other branch, clears bDecel and leaves v to the
    // limit below.
    if ((v < 0 && dStep > 0) || (v > 0 && dStep < 0)) {
        v += dStep * dTurnFactor;
    } else {
        bDecel = 0;
        v += dStep;
    }
    v = std::max(std::min(v, dMax), -dMax);
}

// The target slot of a charge or homing move (slots above 3 hold nothing).
cCharaObj* MoveTarget(const cCharaObj& chara, const cEdMove& move)
{
    const int n = move.m_byTargetSlot;
    return n < chara.m_vTargets.Size() ? chara.m_vTargets.At(n) : nullptr;
}

// First call of a straight or charge move: the angle and the target offsets.
void BeginMove(const cCharaObj& chara, cCmdState& state, const cEdMove& move)
{
    state.m_bBegun = 1;
    // The angle grows with the clone value: value 3 with 30 per clone and a base of 15 gives 105,
    // mirrored 360 - 105 = 255. The product is formed in 64 bits.
    int64_t a = static_cast<int64_t>(chara.m_nCloneValue) * move.m_sAnglePerClone + move.m_sAngle;
    // Mirroring goes by the facing set in the definition, not by the present m_bRight, so turning
    // before the move begins does not alter it.
    const bool bPlacedRight = chara.m_Def.m_bFaceRight != 0;
    if (move.m_bMirrorRotation && bPlacedRight)
        a = 360 - a;
    // Mirroring an angle of 0 gives 360, which has to become 0 again because the straight and
    // charge moves test for 0 to skip the rotation. Negative angles may stay; sine and cosine
    // accept them.
    if (a >= 360)
        a %= 360;
    state.m_nAngle = static_cast<int32_t>(a);
    if (move.m_byPosMode == kPosModeTarget) {
        // Target coordinates are blocks of 32 dots plus single dots: 3 blocks and 5 dots make 101.
        int32_t x = move.m_sTargetX * 32 + move.m_sTargetXDot;
        int32_t y = move.m_sTargetY * 32 + move.m_sTargetYDot;
        if (bPlacedRight && move.m_bMirrorX)
            x = -x;
        if (bPlacedRight && move.m_bMirrorY)
            y = -y;
        state.m_nOffsetX = x;
        state.m_nOffsetY = y;
    }
}

// The aim point of a charge or homing move: the target's graphic centre on screen plus the offsets,
// an axis whose movement is disabled without its offset.
void TargetAimPoint(const cCharaObj& target, const cCmdState& state, const cEdMove& move, double& x, double& y)
{
    x = target.ScreenCentreX() + (move.m_bNoHorizontal ? 0 : state.m_nOffsetX);
    y = target.ScreenCentreY() + (move.m_bNoVertical ? 0 : state.m_nOffsetY);
}

void AdvanceCirclePhase(double& p, double d)
{
    // The phase is held in units of 1/StepScale() degree. One turn is taken off at the top; a
    // negative d lets p run below 0, which the cosine accepts.
    p += d;
    const double dWrap = 360.0 * StepScale();
    if (p >= dWrap)
        p -= dWrap;
}

const cEdMove* MoveOf(const cCmdState& state)
{
    return state.m_lpCmd ? state.m_lpCmd->GetMove() : nullptr;
}
} // namespace

// The common last stage of the moves. bTurnAlways lets a character with fixed facing turn too, but
// the move's m_bKeepFacing still prevents it.
void ApplyMove(cCharaObj& chara, double dStepX, double dStepY, int nFaceReq, cCmdState& state, const cEdMove& move,
               int bTurnAlways)
{
    if ((!FacingFixed(chara) || bTurnAlways) && !move.m_bKeepFacing) {
        if (nFaceReq == 1)
            chara.m_bRight = 0;
        else if (nFaceReq == 2)
            chara.m_bRight = 1;
    }
    // With inertia the step acts as an acceleration on m_dMoveVX and m_dMoveVY, limited to
    // m_dMaxSpeed per axis. Without it the step is added to m_dVX and m_dVY with no limit, so
    // several moves add up.
    if (move.m_bInertia) {
        AddInertia(chara.m_dMoveVX, chara.m_bDecelX, dStepX, move.m_dTurnFactor, state.m_dMaxSpeed);
        AddInertia(chara.m_dMoveVY, chara.m_bDecelY, dStepY, move.m_dTurnFactor, state.m_dMaxSpeed);
    } else {
        chara.m_dVX += dStepX;
        chara.m_dVY += dStepY;
    }
    if (move.m_byAnimeType == kAnimeMove) {
        chara.m_bBasicAnimeReq = 1;
        // A request of a higher priority stays. The move anime has priority 2 and the still anime
        // 1, so a moving command wins over a still one in either order, and between equals the
        // later call wins.
        if (chara.m_nBasicAnimePriority <= 2) {
            chara.m_nBasicAnimePriority = 2;
            chara.m_nBasicAnimeReq = chara.m_bFlying ? kAnimeFlyMove : kAnimeWalk;
        }
    } else if (move.m_byAnimeType == kAnimeStill) {
        chara.m_bBasicAnimeReq = 1;
        if (chara.m_nBasicAnimePriority <= 1) {
            chara.m_nBasicAnimePriority = 1;
            chara.m_nBasicAnimeReq = chara.m_bFlying ? kAnimeFly : kAnimeStand;
        }
    }
}

int ResolveDirection(const cCharaObj& chara, int nDir)
{
    const bool bRight = chara.m_bRight != 0;
    switch (nDir) {
    case kDirFront: return bRight ? kDirRight : kDirLeft;
    case kDirBack: return bRight ? kDirLeft : kDirRight;
    // The vertical front and back also depend on the horizontal facing: front is down for a
    // character facing right and up for one facing left.
    case kDirFrontY: return bRight ? kDirDown : kDirUp;
    case kDirBackY: return bRight ? kDirUp : kDirDown;
    case kDirInput: {
        const cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
        // Uses the start direction stored in the current flow, not the direction held now; without
        // a flow it is 0.
        const int nDirection = TargetSettingToGroup(lpFlow ? lpFlow->m_nStartDir : 0, 1, chara.m_bRight);
        if (chara.m_bFlying)
            return nDirection;
        // On the ground a diagonal input counts as its horizontal part. Plain up and down pass
        // through, and their vertical step is dropped later.
        if (nDirection == kDirUpLeft || nDirection == kDirDownLeft)
            return kDirLeft;
        if (nDirection == kDirUpRight || nDirection == kDirDownRight)
            return kDirRight;
        return nDirection;
    }
    default: return nDir;
    }
}

void DirectionStep(const cCharaObj& chara, int nDir, cCmdState& state)
{
    const double s = state.m_dSpeed;
    // Diagonals use this shortened length on both axes, so that the speed along the path stays s.
    const double k = g_dInvSqrt2 * s;
    double x = 0;
    double y = 0;
    switch (nDir) {
    case kDirLeft: x = -s; break;
    case kDirRight: x = s; break;
    case kDirUp: y = -s; break;
    case kDirDown: y = s; break;
    case kDirUpLeft: x = -k; y = -k; break;
    case kDirDownLeft: x = -k; y = k; break;
    case kDirUpRight: x = k; y = -k; break;
    case kDirDownRight: x = k; y = k; break;
    default: break;
    }
    state.m_dStepX = x;
    state.m_dStepY = chara.m_bFlying ? y : 0;
    int nBase = 0;
    int nFace = 0;
    // An unknown direction or a fixed facing leaves the earlier request in the state untouched.
    if (DirectionBase(nDir, nBase, nFace) && !FacingFixed(chara))
        state.m_nFaceReq = nFace;
}

void DirectionAngleStep(const cCharaObj& chara, int nDir, int nAngle, cCmdState& state)
{
    int nBase = 0;
    int nFace = 0;
    const bool bKnown = DirectionBase(nDir, nBase, nFace);
    // The angle is added clockwise to the direction's base: right (180) with 90 gives 270, so
    // speed 4 yields a step of 4 straight down. An unknown direction has base 0 and turns from
    // left.
    const double t = (static_cast<double>(nBase) + nAngle) * kDegToRad;
    const double s = state.m_dSpeed;
    state.m_dStepX = -s * std::cos(t);
    state.m_dStepY = chara.m_bFlying ? -s * std::sin(t) : 0;
    // The facing follows the direction before the rotation, even if the angle sends the character
    // the other way.
    if (bKnown && !FacingFixed(chara))
        state.m_nFaceReq = nFace;
}

void TargetCoordStep(const cCharaObj& chara, cCmdState& state, const cEdMove& move)
{
    const cScrollAxis& ax = g_pStageScene->m_axisX;
    const cScrollAxis& ay = g_pStageScene->m_axisY;
    // The screen centre plus the scroll position gives the stage position, the frame in which the
    // differences below are taken.
    const double cx = chara.ScreenCentreX() + ax.m_dPos;
    const double cy = chara.ScreenCentreY() + ay.m_dPos;
    const double ox = state.m_nOffsetX;
    const double oy = state.m_nOffsetY;
    double dx = 0;
    double dy = 0;
    switch (move.m_byTargetCoord) {
    case kCoordFromPlacement:
        dx = chara.m_dPlaceX + ox - cx;
        dy = chara.m_dPlaceY + oy - cy;
        break;
    case kCoordRelative:
        dx = ox;
        dy = oy;
        break;
    case kCoordAbsolute:
        // The 16 dots aim at the middle of a 32-dot block: with a margin of 2 blocks and an offset
        // of 96 the aim is at 64 + 96 + 16 = 176.
        dx = ax.m_nMargin * 32.0 + ox + 16 - cx;
        dy = ay.m_nMargin * 32.0 + oy + 16 - cy;
        break;
    case kCoordScreen:
        dx = ox + ax.m_dPos + 16 - cx;
        dy = oy + ay.m_dPos + 16 - cy;
        break;
    default:
        break;
    }
    // An unused target axis is removed before the distance is taken, so the other axis gets the
    // full speed.
    if (!move.m_bUseTargetX)
        dx = 0;
    if (!move.m_bUseTargetY)
        dy = 0;
    const double s = state.m_dSpeed;
    const double d = std::sqrt(dx * dx + dy * dy);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
    if (d != 0) {
        // A disabled axis is dropped after the division, so the other keeps its share: dx = 30, dy
        // = 40 and speed 5 give 3 and 4, and without horizontal movement 0 and 4. The test for d
        // above avoids a division by zero at the target.
        state.m_dStepX = move.m_bNoHorizontal ? 0 : dx / d * s;
        state.m_dStepY = move.m_bNoVertical ? 0 : dy / d * s;
    }
    if (!FacingFixed(chara))
        state.m_nFaceReq = state.m_dStepX < -kSignEpsilon ? 1 : (state.m_dStepX > kSignEpsilon ? 2 : 0);
    if (move.m_bUntilTarget && s != 0) {
        // The number of whole steps to the target: distance 50 at speed 4 gives 12. When less than
        // one step is left, m_bNoJitter clears the step so that the character does not jump past
        // the target.
        state.m_nRemain = TruncToInt(std::fabs(d) / std::fabs(s));
        if (move.m_bNoJitter && state.m_nRemain < 1) {
            if (move.m_bUseTargetX && !move.m_bNoHorizontal) {
                state.m_dStepX = 0;
                state.m_nFaceReq = 0;
            }
            if (move.m_bUseTargetY && !move.m_bNoVertical)
                state.m_dStepY = 0;
        }
    }
}

void AimAtPoint(cCharaObj& chara, cCmdState& state, const cEdMove& move, double x, double y)
{
    // A disabled axis selects the solver of the other axis alone; with both disabled there is
    // nothing to solve and the step is 0.
    const bool bX = !move.m_bNoHorizontal;
    const bool bY = !move.m_bNoVertical;
    if (bX && bY)
        chara.SolveMoveToward(state, &chara, x, y, 0, move.m_bNoJitter);
    else if (bX)
        chara.SolveMoveTowardX(state, &chara, x, 0, move.m_bNoJitter);
    else if (bY)
        chara.SolveMoveTowardY(state, &chara, y, 0, move.m_bNoJitter);
    else
        state.m_dStepX = state.m_dStepY = 0;
}

void AvoidMoveStep(const cCharaObj& chara, int nDir, double s, double& dStepX, double& dStepY)
{
    // A diagonal sets one flag on each axis, so the two axes can be worked out independently.
    const bool bLeft = nDir == kDirLeft || nDir == kDirUpLeft || nDir == kDirDownLeft;
    const bool bRight = nDir == kDirRight || nDir == kDirUpRight || nDir == kDirDownRight;
    const bool bUp = nDir == kDirUp || nDir == kDirUpLeft || nDir == kDirUpRight;
    const bool bDown = nDir == kDirDown || nDir == kDirDownLeft || nDir == kDirDownRight;
    dStepX = 0;
    dStepY = 0;
    // One axis: the near and far screen edges of the graphic, the view length; positions and
    // lengths measured from the stage's edge.
    auto axisStep = [s](const cScrollAxis& axis, bool bBack, bool bFore, int nNear, int nFar, int nView) {
        const double c = axis.m_dScrollSpeed;
        // The avoidance starts in the last 32 dots of the view. With a resting scroll and a view
        // of 640, a leftward move acts once the graphic's left edge is beyond 608, a rightward one
        // once its right edge is below 32.
        const int nEdge = nView - 32;
        if (c == 0 || axis.m_bAtEdge) {
            if (bBack && nNear > nEdge)
                return -s;
            if (bFore && nFar < 32)
                return s;
            return 0.0;
        }
        const double p = axis.m_dPos - axis.m_nStageMin;
        const double dRoom = static_cast<double>(axis.m_nStageMax - axis.m_nStageMin) - nView;
        // While scrolling, the zone is widened by the lead, and the step carries the scroll speed
        // as well: at scroll speed 3 the lead is 4, the limit falls from 608 to 604 and the step
        // is 3 - s.
        const double dLead = std::fabs(c + 1);
        // The tests on p and dRoom keep this to a scroll that still has way to go between the
        // stage's limits; otherwise the axis returns 0.
        if (bBack && nNear > nEdge - dLead && p > 0 && c + p <= dRoom)
            return c - s;
        if (bFore && dLead + 32 > nFar && c + p > 0 && p < dRoom)
            return c + s;
        return 0.0;
    };
    dStepX = axisStep(g_pStageScene->m_axisX, bLeft, bRight, chara.m_rcScreen[0], chara.m_rcScreen[2], 640);
    if (chara.m_bFlying)
        dStepY = axisStep(g_pStageScene->m_axisY, bUp, bDown, chara.m_rcScreen[1], chara.m_rcScreen[3], 480);
}

void TurnMoveLedgeCheck(cCharaObj& chara, double s, double& dStepX, int& nFaceReq)
{
    const int nSign = FacingSign(chara);
    nFaceReq = 0;
    // Walking on in the facing direction is the default; a turn found at a ledge changes the
    // request while this call's step still goes the old way.
    dStepX = nSign * s;
    if (chara.m_bRideEnded) {
        // The character walked off a block character: it turns round, following that character's
        // move since the riding pass saw it.
        nFaceReq = chara.m_bRight ? 1 : 2;
        dStepX = -(nSign * s);
        // Cleared so that one departure from a block character causes one turn.
        chara.m_bRideEnded = 0;
        for (const auto& lpOther : g_Charas) {
            if (!lpOther || lpOther->m_nNo != chara.m_nCarrierNo)
                continue;
            // How far the carrier has moved since its position was stored. Facing right with s =
            // 2, a carrier that moved by 3 gives 3 - 2 = 1, and one that moved by -3, against the
            // facing, counts twice: -6 - 2 = -8. If no carrier is found, the plain reversed step
            // stays.
            const double diff = lpOther->m_dX - chara.m_rcCarrier[0];
            if ((chara.m_bRight && diff < 0) || (!chara.m_bRight && diff > 0))
                dStepX = 2 * diff - nSign * s;
            else
                dStepX = diff - nSign * s;
            break;
        }
        return;
    }
    const cScrollAxis& ax = g_pStageScene->m_axisX;
    const cScrollAxis& ay = g_pStageScene->m_axisY;
    // The row below the feet, held at the stage's last row (and inside the grid).
    const int nLastRow = std::max(std::min(ay.m_nStageMax / 32 - 1, ay.m_nCells - 1), 0);
    // Looks just below the feet: a bottom of 319 gives 320.1 / 32, row 10. The clamps keep the row
    // and the columns inside the grid, also for a character beyond the stage's border.
    const int nRow = std::clamp(TruncToInt((chara.m_dBottom + 1.1) / 32), 0, nLastRow);
    const int nLastColumn = std::max(ax.m_nCells - 1, 0);
    const int nLeft = std::clamp(TruncToInt(chara.m_dX) >> 5, 0, nLastColumn);
    const int nRight = std::clamp(TruncToInt(chara.m_dRight) >> 5, 0, nLastColumn);
    // A cell index is the row shifted by m_nShift plus the column; solidity is asked for the
    // character's own group.
    const bool bLeftSolid = IsCellSolid((nRow << ax.m_nShift) + nLeft, chara.m_nGroup);
    const bool bRightSolid = IsCellSolid((nRow << ax.m_nShift) + nRight, chara.m_nGroup);
    // Turns toward the side that still has ground. With ground under both corners or under
    // neither, the facing stays.
    if (bLeftSolid && !bRightSolid)
        nFaceReq = 1;
    else if (!bLeftSolid && bRightSolid)
        nFaceReq = 2;
    // With a negative speed the character walks backwards, so it has to face away from the ground
    // to walk toward it; 3 - nFaceReq swaps 1 and 2.
    if (s < 0 && !g_SystemData.Compat(kCompatTurnNegativeSpeed) && nFaceReq != 0)
        nFaceReq = 3 - nFaceReq;
}

void StraightMoveCommand(cCharaObj& actor, cCmdState& state)
{
    ClearDrawHolds(actor);
    const cEdMove* lpMove = MoveOf(state);
    if (!lpMove)
        return;
    const cEdMove& move = *lpMove;
    const bool bTargetMode = move.m_byPosMode == kPosModeTarget;
    if (!state.m_bBegun) {
        BeginMove(actor, state, move);
        if (bTargetMode) {
            TargetCoordStep(actor, state, move);
        } else {
            const int nDir = ResolveDirection(actor, state.m_cDir);
            // Without an angle the step comes from fixed signs, so a horizontal move has an exact
            // 0 on the other axis instead of a rounding remainder from sine and cosine.
            if (state.m_nAngle == 0)
                DirectionStep(actor, nDir, state);
            else
                DirectionAngleStep(actor, nDir, state.m_nAngle, state);
        }
        if (!actor.m_bFlying)
            state.m_dStepY = 0;
    } else {
        // Checked again on later calls because the character may have stopped flying; once
        // cleared, the vertical step stays 0 for the rest of the move.
        if (!actor.m_bFlying)
            state.m_dStepY = 0;
        // A character with fixed facing can still be turned, for example by DirectionCommand.
        // Comparing with the facing stored at the end of the last call reverses the step once per
        // turn.
        if (move.m_bReverseOnTurn && FacingFixed(actor) && actor.m_bRight != state.m_nLastFacing &&
            (!bTargetMode || g_SystemData.Compat(kCompatStraightTargetReverse))) {
            state.m_dStepX = -state.m_dStepX;
            state.m_dStepY = -state.m_dStepY;
        }
    }
    // TargetCoordStep drops disabled axes by itself, so the compatibility setting makes a
    // difference for moves given by direction.
    if (!g_SystemData.Compat(kCompatStraightDisable)) {
        if (move.m_bNoHorizontal)
            state.m_dStepX = 0;
        if (move.m_bNoVertical)
            state.m_dStepY = 0;
    }
    ApplyMove(actor, state.m_dStepX, state.m_dStepY, state.m_nFaceReq, state, move, 0);
    // Stored after ApplyMove, so a turn made by this move itself is not taken for a turn from
    // outside on the next call.
    state.m_nLastFacing = actor.m_bRight;
}

void TurnMoveCommand(cCharaObj& actor, cCmdState& state)
{
    const cEdMove* lpMove = MoveOf(state);
    if (actor.m_bFlying || !lpMove)
        return;
    ClearDrawHolds(actor);
    const double s = state.m_dSpeed;
    double dStepX = 0;
    int nFaceReq = 0;
    // While the character is being pushed it walks straight on, and the ledge check, including its
    // m_bRideEnded handling, waits for a later call.
    if (actor.m_dPushX != 0 || actor.m_dPushY != 0)
        dStepX = FacingSign(actor) * s;
    else
        TurnMoveLedgeCheck(actor, s, dStepX, nFaceReq);
    ApplyMove(actor, dStepX, 0, nFaceReq, state, *lpMove, 1);
}

void CircleMoveCommand(cCharaObj& actor, cCmdState& state)
{
    const cEdMove* lpMove = MoveOf(state);
    // m_nPrep1 is the radius; with 0 there is no circle and the character is left as it is.
    if (state.m_nPrep1 == 0 || !lpMove)
        return;
    const cEdMove& move = *lpMove;
    ClearDrawHolds(actor);
    if (!state.m_bBegun) {
        state.m_bBegun = 1;
        state.m_dPhaseX = state.m_dPhaseY = state.m_nPrep2;
    }
    bool bLeft = state.m_cDir == kRotateLeft;
    // These two settings read the facing on each call, so turning during the move also reverses
    // the rotation.
    if (state.m_cDir == kRotateLeftWhenRight)
        bLeft = actor.m_bRight != 0;
    else if (state.m_cDir == kRotateLeftWhenLeft)
        bLeft = actor.m_bRight == 0;
    const double S = StepScale();
    // The phase angle advances by the speed in degrees per call. The step is the derivative of a
    // circle: with radius 100, a step scale of 1 and speed 3, the path per call is 100 * 3 * pi /
    // 180, about 5.24 dots.
    const double R = state.m_nPrep1 / S;
    const double dDelta = S * state.m_dSpeed;
    auto phaseTerm = [S, R, dDelta](double& dPhase, double c) {
        // Taken before the phase moves on, so the first call uses the starting phase from
        // m_nPrep2.
        const double f = kDegToRad * std::cos(kDegToRad * (dPhase / S + c)) * R;
        AdvanceCirclePhase(dPhase, dDelta);
        return f;
    };
    const double fx = phaseTerm(state.m_dPhaseX, 0);
    // The vertical phase is a quarter turn off. With 90 the movement goes left first and then
    // down, which is anticlockwise on screen; 270 makes it go left and then up.
    const double fy = phaseTerm(state.m_dPhaseY, bLeft ? 90 : 270);
    const double dStepX = move.m_bNoHorizontal ? 0 : -fx * state.m_dSpeed;
    const double dStepY = actor.m_bFlying && !move.m_bNoVertical ? -fy * state.m_dSpeed : 0;
    ApplyMove(actor, dStepX, dStepY, 0, state, move, 0);
}

void ChargeMoveCommand(cCharaObj& actor, cCmdState& state)
{
    const cEdMove* lpMove = MoveOf(state);
    if (!lpMove)
        return;
    const cEdMove& move = *lpMove;
    if (!state.m_bBegun) {
        BeginMove(actor, state, move);
        const cCharaObj* lpTarget = MoveTarget(actor, move);
        // BeginMove has already marked the move as begun, so no later call looks for a target
        // again; the move goes on with a step of 0.
        if (!lpTarget) {
            state.m_dStepX = state.m_dStepY = 0;
            return;
        }
        if (lpTarget->m_bDying)
            return;
        const double s = state.m_dSpeed;
        if (actor.m_bFlying) {
            double x = 0;
            double y = 0;
            TargetAimPoint(*lpTarget, state, move, x, y);
            AimAtPoint(actor, state, move, x, y);
        } else if (move.m_bNoHorizontal) {
            state.m_dStepX = 0;
        } else {
            // On the ground the aim is horizontal alone, so the target's height does not take away
            // any speed.
            actor.SolveMoveTowardX(state, &actor, lpTarget->ScreenCentreX() + state.m_nOffsetX, 0, move.m_bNoJitter);
        }
        if (state.m_nAngle != 0) {
            double t = 0;
            if (!g_SystemData.Compat(kCompatChargeAngle)) {
                const int a = TruncToInt(std::atan2(state.m_dStepY, state.m_dStepX) / kDegToRad);
                // The aim in whole degrees plus 180 converts to the convention in which 0 is left.
                // A step of (4, 0) with angle 90 gives 270 and becomes (0, 4), downward, as in
                // DirectionAngleStep. The length is set to the full speed again.
                t = (static_cast<double>(a) + 180 + state.m_nAngle) * kDegToRad;
                state.m_dStepX = -s * std::cos(t);
            } else {
                const int a = TruncToInt(std::atan2(state.m_dStepX, state.m_dStepY) / kDegToRad + 90);
                t = (static_cast<double>(state.m_nAngle) + a) * kDegToRad;
                state.m_dStepX = s * std::cos(t);
            }
            if (actor.m_bFlying)
                state.m_dStepY = -s * std::sin(t);
        }
    } else if (!actor.m_bFlying) {
        state.m_dStepY = 0;
    }
    ApplyMove(actor, state.m_dStepX, state.m_dStepY, state.m_nFaceReq, state, move, 0);
}

void HomingMoveCommand(cCharaObj& actor, cCmdState& state)
{
    const cEdMove* lpMove = MoveOf(state);
    if (!lpMove)
        return;
    const cEdMove& move = *lpMove;
    const cCharaObj* lpTarget = MoveTarget(actor, move);
    // Returns before the call counter moves, so the aiming interval stands still while there is no
    // living target.
    if (!lpTarget || lpTarget->m_bDying)
        return;
    if (!actor.m_bFlying && move.m_bNoHorizontal)
        return;
    const bool bFirst = state.m_nCalls == 0;
    if (bFirst)
        BeginMove(actor, state, move);
    double x = 0;
    double y = 0;
    TargetAimPoint(*lpTarget, state, move, x, y);
    if (!actor.m_bFlying) {
        x = lpTarget->ScreenCentreX() + state.m_nOffsetX;
        y = 0;
    }
    auto aim = [&](double ax, double ay) {
        if (actor.m_bFlying)
            AimAtPoint(actor, state, move, ax, ay);
        else
            actor.SolveMoveTowardX(state, &actor, ax, 0, move.m_bNoJitter);
    };
    // The number of calls between two aims; 0 or less aims on each call. In between, the last step
    // is repeated.
    const int b = state.m_nPrep1;
    if (b <= 0) {
        aim(x, y);
    } else if (bFirst) {
        state.m_lAimQueue.clear();
        state.m_lAimQueue.emplace_back(x, y);
        aim(x, y);
    } else if (state.m_nCalls % b == 0 && !state.m_lAimQueue.empty()) {
        // The queue holds one older aim point, so the aim lags one interval behind. With b = 10,
        // call 0 aims at the target's position and stores it, call 10 aims at that same point and
        // stores the new one, and call 20 aims at the position from call 10.
        const auto oldest = state.m_lAimQueue.front();
        aim(oldest.first, oldest.second);
        state.m_lAimQueue.emplace_back(x, y);
        state.m_lAimQueue.pop_front();
    }
    if (!actor.m_bFlying)
        state.m_dStepY = 0;
    ApplyMove(actor, state.m_dStepX, state.m_dStepY, state.m_nFaceReq, state, move, 0);
    ++state.m_nCalls;
}

void AvoidMoveCommand(cCharaObj& actor, cCmdState& state)
{
    const cEdMove* lpMove = MoveOf(state);
    if (!lpMove)
        return;
    const int nDir = ResolveDirection(actor, state.m_cDir);
    // Worked out anew on each call, since the scroll speed and the character's place on screen may
    // change.
    AvoidMoveStep(actor, nDir, state.m_dSpeed, state.m_dStepX, state.m_dStepY);
    ApplyMove(actor, state.m_dStepX, state.m_dStepY, state.m_nFaceReq, state, *lpMove, 0);
}

void DisableMoveCommand(cCharaObj& actor, cCmdState&)
{
    // Discards what earlier commands have added to the velocity. The inertia speed goes too, so a
    // later move with inertia starts from rest.
    actor.m_dVX = actor.m_dVY = 0;
    actor.m_dMoveVX = actor.m_dMoveVY = 0;
    actor.m_dPushX = actor.m_dPushY = 0;
    ClearDrawHolds(actor);
    actor.m_bMoveHold = 1;
}

void JumpCommand(cCharaObj& actor, cCmdState& state)
{
    ClearDrawHolds(actor);
    actor.StartJump(state);
}

void DirectionCommand(cCharaObj& actor, cCmdState& state)
{
    // Acts on characters with fixed facing; the others are turned by the facing requests of their
    // moves.
    if (!FacingFixed(actor) || !state.m_lpCmd)
        return;
    const cEdCmd& cmd = *state.m_lpCmd;
    // The turn is made on the first call of a cycle: with StepCycle() at 4, the calls 1, 5, 9 and
    // so on act and the ones between just count.
    if (state.m_nCalls == 0) {
        const int nTurn = cmd.m_vParams.Size() > 0 ? cmd.m_vParams.At(0) : -1;
        int nFace = -1; // 0 left, 1 right, -1 no change
        if (nTurn >= 2 && nTurn <= 9) {
            // Two settings belong to each target slot, the even one toward the target and the odd
            // one away: 7 gives slot (7 - 2) / 2 = 2, away. An empty slot returns before the
            // count, so the next call tries again.
            const cCharaObj* lpTarget = actor.m_vTargets.At((nTurn - 2) / 2);
            if (!lpTarget)
                return;
            // Centres are compared, not left edges, so characters of different widths are judged
            // correctly. A target on the right with an even setting gives 1, right.
            const bool bBeyond = lpTarget->m_dX + lpTarget->m_nW / 2 > actor.m_dX + actor.m_nW / 2;
            const bool bOpposite = (nTurn & 1) != 0;
            nFace = bBeyond != bOpposite ? 1 : 0;
        } else if (nTurn == 0 || nTurn == 1) {
            nFace = nTurn;
        } else if ((nTurn == 10 || nTurn == 11) && (actor.m_nLastBlockSide == 0 || actor.m_nLastBlockSide == 1)) {
            // Setting 10 takes the stored block side as the facing and 11 the opposite one; a
            // stored value other than 0 or 1 changes nothing.
            nFace = nTurn == 10 ? actor.m_nLastBlockSide : 1 - actor.m_nLastBlockSide;
        }
        // The sound does not depend on the turn: it also plays when the facing stays the same or
        // the setting asks for no change.
        if (!cmd.m_bSoundOnScreenOnly || actor.m_bOnScreen)
            PlaySoundEffect(cmd.m_sSound);
        if (nFace >= 0)
            actor.m_bRight = nFace;
    }
    if (++state.m_nCalls >= StepCycle())
        state.m_nCalls = 0;
}
