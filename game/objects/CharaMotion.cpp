// The motion state of a character: grid placement, the previous sub-step's box, gravity, landing
// and ceiling reactions, riding's end, hit points and skill points with their gauges, impacts and
// the push they give, the hit boxes and the foot correction on a scale change.
#include "game/objects/CharaObj.h"

#include <algorithm>
#include <cstdint>

#include "game/objects/FlowInst.h"
#include "game/objects/ShotObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatGiantFlyingStart = 2;  // start position of enlarged flying characters, as up to 2.60
constexpr int kCompatUpwardImpact = 20;     // upward impact against blocks, as up to 7.80
constexpr int kCompatGiantFlyingChange = 31; // position correction when a flying character changes size, as up to 8.29
constexpr int kCompatMultiImpact = 35;      // several impact shots at once, as up to 8.40

constexpr int kTriggerBlock = 9;            // "ブロックに当たった時"
constexpr int kTriggerBlockUpDown = 13;     // "自分の上下にブロックが当たった時"
constexpr int kTriggerBlockAbove = 14;      // "自分の上にブロックが当たった時"
constexpr int kTriggerBlockBelow = 15;      // "自分の下にブロックが当たった時"

constexpr int kGaugeFrames = 120;           // frames a gauge shows a change
constexpr int kGaugeLength = 50;            // pixels of a full gauge
constexpr int kImpactLimit = 20;            // half blocks
constexpr double kSignEpsilon = 1e-8;

// Starts the gauge animation of a change of d on a value v of the maximum m (m > 0).
void AnimateGauge(cGaugeAnime& gauge, int64_t v, int64_t d, int64_t m)
{
    gauge.nTimer = kGaugeFrames;
    // Bar and change are in pixels of a 50-pixel gauge: a value of 30 after a loss of 24, with a
    // maximum of 120, gives a bar of 12 and a change of -10.
    gauge.nBar = static_cast<int32_t>(v * kGaugeLength / m);
    gauge.dChange = static_cast<double>(d) * kGaugeLength / static_cast<double>(m);
    gauge.dShare = gauge.dChange / 60;
}

// The value after a change of d within 0..m, a gain first cut to the room left. 64-bit, so that no
// sum of stored values overflows.
int64_t ChangeWithin(int64_t v, int64_t& d, int64_t m)
{
    // The cut is written back through d, so the gauge shows the real gain: 90 of 100 plus 30
    // leaves d at 10. A loss is not cut, so 5 minus 20 gives 0 while d stays -20.
    if (d > 0)
        d = std::min(d, m - v);
    int64_t r = v + d;
    r = std::min(r, m);
    return std::max<int64_t>(r, 0);
}

// True when the signs differ clearly; a zero on either side, or a b within the epsilon, does not
// count as opposite.
bool Opposite(double a, double b)
{
    return (a > 0 && b < -kSignEpsilon) || (a < 0 && b > kSignEpsilon);
}

// Moves the value towards 0 by 1 / StepScale() and stops exactly there, which the comparisons of
// the push with 0 rely on.
void DecayToZero(double& p)
{
    const double step = 1 / StepScale();
    if (p > 0)
        p = std::max(p - step, 0.0);
    else if (p < 0)
        p = std::min(p + step, 0.0);
}
} // namespace

void cCharaObj::PlaceAtCell(int nColumn, int nRow, int nFlag)
{
    PlaceAtCellX(nColumn);
    PlaceAtCellY(nRow, nFlag);
}

void cCharaObj::PlaceAtCellX(int nColumn)
{
    // Cells are 32 dots wide and counted from inside the margin: column 3 with a margin of 2
    // starts at 160, before the image offset. The position is first set for scale 1, then
    // corrected for the enlargement and clamped.
    m_dX = (static_cast<double>(nColumn) + g_pStageScene->m_axisX.m_nMargin) * 32 + m_nBaseImgOffX + 0.5;
    KeepCentreX(m_Def.m_byGiant, 1);
    ClampX(2);
}

void cCharaObj::PlaceAtCellY(int nRow, int nFlag)
{
    m_dY = (static_cast<double>(nRow) + g_pStageScene->m_axisY.m_nMargin) * 32 + m_nBaseImgOffY;
    KeepFootOnScale(m_Def.m_byGiant, 1, nFlag);
    ClampY(2);
}

void cCharaObj::SavePrevPos()
{
    m_dPrevX = m_dX;
    m_dPrevY = m_dY;
    m_dPrevRight = m_dRight;
    m_dPrevBottom = m_dBottom;
}

void cCharaObj::RestorePrevPos()
{
    m_dX = m_dPrevX;
    m_dY = m_dPrevY;
    m_dRight = m_dPrevRight;
    m_dBottom = m_dPrevBottom;
}

void cCharaObj::ClearContactFlags()
{
    m_bHitLeft = m_bHitRight = m_bHitTop = m_bLanded = 0;
}

// Leaves the character falling, with no foot block and no carrier, so IsOnGround is false until
// the motion finds ground again.
void cCharaObj::ResetMotion()
{
    m_dPushX = m_dPushY = m_dPrevPushY = 0;
    m_bImpacted = 0;
    m_bGravityOff = 0;
    m_nLastBlockSide = -1;
    m_bFalling = 1;
    m_bAirborne = m_bJumping = 0;
    m_nJumpWord = m_bJumpBlocked = 0;
    m_lpFootBlock = nullptr;
    m_bRiding = 0;
    m_nCarrierNo = 0;
    std::fill(m_rcCarrier, m_rcCarrier + 4, 0.0);
    m_bSidePushed = m_bRideEnded = 0;
    ClearContactFlags();
    m_dPrevX = m_dPrevY = m_dPrevRight = m_dPrevBottom = 0;
    m_dDrawHoldX = m_dDrawHoldY = 0;
    m_bMoveHold = 0;
    m_nGroundLoss = 0;
    m_lpLandBlock = nullptr;
}

void cCharaObj::ApplyGravity()
{
    // Y grows downwards, so a negative push is an upward one; gravity waits until that push has
    // decayed.
    if (m_bFlying || m_bRiding || m_bGravityOff || m_dPushY < 0)
        return;
    m_dVY += Gravity();
}

bool cCharaObj::IsOnGround() const
{
    // A remembered foot block counts only while it still blocks this character's group.
    return (m_lpFootBlock && BlockHitOf(*m_lpFootBlock, m_nGroup) != 0) || m_bRiding;
}

void cCharaObj::OnBlockBelow()
{
    m_dVY = 0;
    m_dMoveVY = 0;
    m_bLanded = 1;
    m_bFalling = m_bAirborne = m_bJumping = 0;
    m_nJumpWord = 0;
    m_bImpacted = 0;
    if (m_nOperation == 1)
        m_bJumpBlocked = 0;
    // Lifts the box so that its bottom is the last dot above the block's cell. A bottom of 133
    // lies 5 dots into the cell at 128, so y drops by 6 and the bottom becomes 127.
    m_dY -= (TruncToInt(m_dBottom) % 32) + 1;
    ClampY(2);
    // Fired last, when speed, flags and position are settled, so the flows they start see the
    // landed state.
    FireTriggerSimple(kTriggerBlock);
    FireTriggerSimple(kTriggerBlockUpDown);
    FireTriggerSimple(kTriggerBlockBelow);
}

void cCharaObj::OnBlockAbove()
{
    m_bAirborne = m_bJumping = 1;
    m_bHitTop = 1;
    m_bJumpBlocked = 1;
    m_dVY = 0;
    m_dMoveVY = 0;
    if (!g_SystemData.Compat(kCompatUpwardImpact))
        m_dPushY = 0;
    // Moves the top to the first dot under the block's cell: a y of 70 lies 6 dots into the cell
    // from 64 to 95, so 26 is added to reach 96.
    m_dY += 32 - (TruncToInt(m_dY) % 32);
    ClampY(2);
    FireTriggerSimple(kTriggerBlock);
    FireTriggerSimple(kTriggerBlockUpDown);
    FireTriggerSimple(kTriggerBlockAbove);
}

// Ends riding. The vertical speed is cleared only without a vertical push, since that speed may
// carry a share of the push.
void cCharaObj::StopFall(int bFlag)
{
    m_bRiding = 0;
    if (m_dPushY == 0)
        m_dVY = 0;
    if (bFlag)
        m_bRideEnded = 1;
}

// Returns 1 when the hit points reach 0. An invincible character ignores losses unless bForce is
// set, but still takes gains. The gauge is left alone on death; past that test the value is above
// 0 and so is the maximum, which makes the division in AnimateGauge valid.
int cCharaObj::ChangeHp(int nDelta, int bForce, int bShow)
{
    if (!bForce && nDelta <= 0 && m_Def.m_byInvincible)
        return 0;
    int64_t d = nDelta;
    const int64_t m = m_Def.m_nHp;
    const int64_t v = ChangeWithin(m_nHp, d, m);
    m_nHp = static_cast<int32_t>(v);
    if (v <= 0) {
        m_nHp = 0;
        return 1;
    }
    if (bShow && d != 0)
        AnimateGauge(m_HpGauge, v, d, m);
    return 0;
}

int cCharaObj::ChangeSp(int nDelta, int bShow)
{
    int64_t d = nDelta;
    const int64_t m = m_Def.m_nSp;
    const int64_t v = ChangeWithin(m_nSp, d, m);
    m_nSp = static_cast<int32_t>(v);
    // A character without skill points has no gauge to show, and the gauge would divide by this
    // maximum.
    if (m <= 0)
        return 1;
    if (bShow)
        AnimateGauge(m_SpGauge, v, d, m);
    return 0;
}

// Displays a change without making it: the stored value is used for the bar, so it must already be
// the new one.
void cCharaObj::ShowGaugeChange(int bSp, int nDelta)
{
    const int64_t m = bSp ? m_Def.m_nSp : m_Def.m_nHp;
    if (m <= 0 || nDelta == 0)
        return;
    AnimateGauge(bSp ? m_SpGauge : m_HpGauge, bSp ? m_nSp : m_nHp, nDelta, m);
}

void cCharaObj::ApplyImpact(int8_t nImpact, double vx, double vy)
{
    if (nImpact == 0)
        return;
    // Resistance brings the impact towards 0 without changing its sign, then the limit applies: 30
    // with a resistance of 5 gives 25, cut to 20, while -3 gives 0.
    const int r = m_Def.m_byImpactResist;
    int s = 0;
    if (nImpact > 0)
        s = std::min(std::max(nImpact - r, 0), kImpactLimit);
    else
        s = std::max(std::min(nImpact + r, 0), -kImpactLimit);
    // Fully resisted: the character is not touched at all.
    if (s == 0)
        return;
    ImpactSpeed(m_dPushX, m_dPushY, static_cast<int8_t>(s), vx, vy);
    // Movement against the new push is stopped, as it would otherwise cancel part of the push.
    if (m_dMoveVX != 0 && Opposite(m_dMoveVX, m_dPushX))
        m_dMoveVX = 0;
    if (m_dMoveVY != 0 && Opposite(m_dMoveVY, m_dPushY))
        m_dMoveVY = 0;
    if (Opposite(m_dVY, m_dPushY))
        m_dVY = 0;
    m_bImpacted = 1;
}

void cCharaObj::ImpactFromChara(const cCharaObj& other)
{
    double vy = other.m_dVY;
    // Without flight, a vertical speed below this threshold, such as the little that gravity adds
    // in a few steps, is taken as 0 and does not tilt the impact's direction.
    if (other.m_Def.m_byFlight == 0 && other.m_dVY < FallDelay() * Gravity())
        vy = 0;
    ApplyImpact(other.m_Def.m_cBodyImpact, other.m_dVX, vy);
}

void cCharaObj::ImpactFromShot(const cShotObj& shot)
{
    if (shot.m_dVX != 0 || shot.m_dVY != 0)
        ApplyImpact(shot.m_shot.m_byImpact, shot.m_dVX, shot.m_dVY);
    else
        ApplyImpact(shot.m_shot.m_byImpact, shot.DirSign(), 0);
}

// The vertical speed contains the push of the last step, which is exchanged here for the current
// one. With a speed of -8, a last push of -6 and a push of -5 now, the speed becomes -7. A
// downward push on the ground is dropped, and a flying character simply gains the push.
void cCharaObj::ApplyPushY()
{
    if (m_dPushY != 0) {
        if (m_bFlying) {
            m_dVY += m_dPushY;
        } else if (m_dPushY > 0 && IsOnGround()) {
            m_dPushY = 0;
        } else if (g_SystemData.Compat(kCompatMultiImpact) || m_dPrevPushY - m_dVY <= 1 / StepScale()) {
            m_dVY = m_dVY - m_dPrevPushY + m_dPushY;
        }
    }
    m_dPrevPushY = m_dPushY;
}

void cCharaObj::DecayPushX()
{
    DecayToZero(m_dPushX);
}

void cCharaObj::DecayPushY()
{
    DecayToZero(m_dPushY);
}

// Places the box in a 32-dot cell, centred across and either centred or standing on the cell's
// bottom. Without image offsets, 20 x 24 dots on the foot gives the offset (6, 8).
void cCharaObj::SetHitBox(int bFoot, int nW, int nH)
{
    const int32_t ox = 16 - m_nImgOffX - nW / 2;
    const int32_t oy = bFoot ? 32 - m_nImgOffY - nH : 16 - m_nImgOffY - nH / 2;
    m_ContactBox.Set(ox, oy, nW, nH);
}

void cCharaBox::Set(int nOffX, int nOffY, int nW, int nH)
{
    anBase[0] = nOffX;
    anBase[1] = nOffY;
    anBase[2] = nW;
    anBase[3] = nH;
    SetCur(nOffX, nOffY, nW, nH);
}

void cCharaBox::SetCur(int nOffX, int nOffY, int nW, int nH)
{
    anCur[0] = nOffX;
    anCur[1] = nOffY;
    anCur[2] = nW;
    anCur[3] = nH;
}

// Works from the base box, so repeated scaling does not add up: a base of 6, 8, 20, 24 at scale 2
// gives 12, 16, 40, 48.
void cCharaBox::Scale(int s)
{
    for (int i = 0; i < 4; ++i)
        anCur[i] = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(s) * anBase[i], INT32_MIN, INT32_MAX));
}

void cCharaBox::UpdateX(double x)
{
    dLeft = static_cast<double>(TruncToInt(x)) + anCur[0];
    // Edges are inclusive, hence the -1: x of 100.7 with offset 6 and width 20 covers 106 to 125.
    dRight = dLeft + anCur[2] - 1;
}

void cCharaBox::UpdateY(double y)
{
    dTop = static_cast<double>(TruncToInt(y)) + anCur[1];
    dBottom = dTop + anCur[3] - 1;
}

// Moves y so that the foot stays in place when the scale changes: from 1 to 3 with a base height
// of 32, y goes up by 64. With the compatibility setting, the amount no longer depends on nFlag.
void cCharaObj::KeepFootOnScale(int nNew, int nOld, int nFlag)
{
    if (nNew == nOld)
        return;
    const double d = static_cast<double>(nNew) - nOld;
    const double dFoot = static_cast<double>(m_nBaseImgH) - m_nBaseImgOffY;
    if (g_SystemData.Compat(kCompatGiantFlyingChange))
        m_dY -= g_SystemData.Compat(kCompatGiantFlyingStart) ? d * m_nBaseH : d * dFoot;
    else
        m_dY -= nFlag == 0 ? d * m_nBaseH : d * dFoot;
    ClampY(2);
}
