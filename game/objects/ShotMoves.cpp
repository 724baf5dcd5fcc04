// The movement kinds of shots ("移動タイプ"): aiming once, homing, wave and fall. Each runs once per
// sub-step from cShotObj::Motion. The counters m_nTicks, m_dOrbitSpeed, m_nTurnTick, m_nEndTick and
// m_bAimed start at 0; parameters 1 and 2 of the kinds that turn are distances in half blocks,
// turned into ticks at the kind's speed.
#include "game/objects/ShotObj.h"

#include <cmath>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = 0.017453292519943278;

// Ticks to fly the distance of nParam half blocks at speed v: 0 for a parameter or a speed of 0.
int32_t TicksFor(int nParam, double v)
{
    if (nParam == 0 || v == 0)
        return 0;
    return TruncToInt(nParam * 16 / v);
}

// A target that may be aimed at: set and not being defeated.
cCharaObj* Alive(cCharaObj* lpChara)
{
    return lpChara && !lpChara->m_bDying ? lpChara : nullptr;
}

cCharaObj* NearestOfGroup(const cShotObj& shot, int nGroup)
{
    return shot.FindNearestFrom(g_pStageScene->m_vCharaGroups.At(nGroup));
}
} // namespace

const ShotMove ShotMoveTable[cShotObj::kMoveKindCount] = {
    nullptr,
    &cShotObj::MoveAimPlayer,
    &cShotObj::MoveAimNearest,
    &cShotObj::MoveAimTarget,
    &cShotObj::MoveHomePlayer,
    &cShotObj::MoveHomeNearest,
    &cShotObj::MoveHomeTarget,
    &cShotObj::MoveHomeNearest,
    &cShotObj::MoveWave,
    &cShotObj::MoveFall,
};
static_assert(sizeof(ShotMoveTable) / sizeof(ShotMoveTable[0]) == cShotObj::kMoveKindCount,
              "one entry per movement kind");

void cShotObj::StartOrbit(int bEndTick)
{
    if (m_nTicks != 0)
        return;
    m_dOrbitSpeed = (m_shot.m_sSpeed + static_cast<double>(m_nCloneValue) * m_shot.m_sSpeedPerClone) * 0.1 / StepScale();
    m_nTurnTick = TicksFor(m_shot.m_asMoveParam[0], m_dOrbitSpeed);
    if (bEndTick)
        m_nEndTick = TicksFor(m_shot.m_asMoveParam[1], m_dOrbitSpeed);
}

void cShotObj::AimOnce(cCharaObj* lpTarget)
{
    if (lpTarget) {
        int nFace = 0;
        cGameObj::SolveMotion(m_dBaseVX, m_dBaseVY, nFace, lpTarget, ScreenCentreX(), ScreenCentreY(),
                              lpTarget->ScreenCentreX(), lpTarget->ScreenCentreY(), m_dOrbitSpeed, m_bScrollSync, 1,
                              0);
        if (m_bAccel)
            SplitAccel(m_dBaseVX, m_dBaseVY);
    }
    m_bAimed = 1;
}

void cShotObj::MoveAimPlayer()
{
    StartOrbit(0);
    if (m_bAimed)
        return;
    if (m_nTicks == m_nTurnTick) {
        UpdateScreenRect();
        AimOnce(ThePlayer());
    }
    ++m_nTicks;
}

void cShotObj::MoveAimNearest()
{
    StartOrbit(0);
    if (m_bAimed)
        return;
    if (m_nTicks == m_nTurnTick) {
        UpdateScreenRect();
        AimOnce(NearestOfGroup(*this, m_shot.m_asMoveParam[1]));
    }
    ++m_nTicks;
}

void cShotObj::MoveAimTarget()
{
    StartOrbit(0);
    if (m_bAimed)
        return;
    if (m_nTicks == m_nTurnTick) {
        UpdateScreenRect();
        AimOnce(Alive(m_lpTarget));
    }
    ++m_nTicks;
}

void cShotObj::HomeStep(cCharaObj& target)
{
    double dx = 0;
    double dy = 0;
    int nFace = 0;
    cGameObj::SolveMotion(dx, dy, nFace, &target, ScreenCentreX(), ScreenCentreY(), target.ScreenCentreX(),
                          target.ScreenCentreY(), m_dOrbitSpeed, m_bScrollSync, 1, 0);
    if (!m_bAccel) {
        m_dBaseVX = dx;
        m_dBaseVY = dy;
        return;
    }
    if (m_nTicks == m_nTurnTick) {
        m_dBaseVX = dx;
        m_dBaseVY = dy;
    }
    SplitAccel(dx, dy);
}

namespace
{
// One homing sub-step toward the target the kind picks (none: no step).
template <class Pick>
void Home(cShotObj& shot, Pick pick)
{
    if (shot.m_bAimed)
        return;
    if (shot.m_nTicks >= shot.m_nEndTick) {
        shot.m_bAimed = 1;
    } else if (shot.m_nTicks >= shot.m_nTurnTick) {
        shot.UpdateScreenRect();
        if (cCharaObj* lpTarget = pick())
            shot.HomeStep(*lpTarget);
    }
    ++shot.m_nTicks;
}
} // namespace

void cShotObj::MoveHomePlayer()
{
    StartOrbit(1);
    Home(*this, [] { return ThePlayer(); });
}

void cShotObj::MoveHomeNearest()
{
    StartOrbit(1);
    Home(*this, [this] { return NearestOfGroup(*this, m_shot.m_asMoveParam[2]); });
}

void cShotObj::MoveHomeTarget()
{
    StartOrbit(1);
    Home(*this, [this] { return Alive(m_lpTarget); });
}

void cShotObj::MoveWave()
{
    const double f = m_shot.m_asMoveParam[1];
    // A wave speed of 0 defines no wave: the shot flies straight.
    if (f == 0)
        return;
    const double S = StepScale();
    if (m_nTicks == 0) {
        m_nTicks = 1;
        m_dWaveAmp = m_shot.m_asMoveParam[0] * 16.0;
        const double alpha = m_bRight ? m_shot.m_asMoveParam[2] : m_shot.m_asMoveParam[2] + 180.0;
        m_dWavePhase = S * alpha / f;
        const double u = WaveSpeed(m_dWaveAmp, f, m_dWavePhase, 1, 0);
        double theta = std::atan2(m_dBaseVY, m_dBaseVX);
        if (theta < 0)
            theta += 2 * kPi;
        const double phi = (theta / kDegToRad - 90) * kDegToRad;
        m_dWaveCos = std::cos(phi);
        m_dWaveSin = std::sin(phi);
        m_dBaseVX += u * m_dWaveCos;
        m_dBaseVY += u * m_dWaveSin;
    } else {
        const double g = WaveAccel(m_dWaveAmp, f, m_dWavePhase, 1, 0);
        // A component that changes sign stops at 0 for this sub-step.
        auto add = [](double& v, double d) {
            const double n = v + d;
            v = (v < 0 && n > 0) || (v > 0 && n < 0) ? 0 : n;
        };
        add(m_dBaseVX, g * m_dWaveCos);
        add(m_dBaseVY, g * m_dWaveSin);
    }
    if (m_bAccel)
        SplitAccel(m_dBaseVX, m_dBaseVY);
}

void cShotObj::MoveFall()
{
    StartOrbit(0);
    if (m_bAimed)
        return;
    if (m_nTicks >= m_nTurnTick) {
        m_dVY = m_dBaseVY;
        m_bFlying = 0;
        m_bAimed = 1;
    }
    ++m_nTicks;
}
