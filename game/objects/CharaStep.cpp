// The parts of a character's per-sub-step Move that the player and the computer characters share.
#include "game/objects/CharaObj.h"

#include "game/objects/FlowInst.h"
#include "game/scenes/StageScene.h"
#include "project/Flow.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatAutoScrollMove = 1; // charge and homing moves during auto-scroll, as up to 2.12

constexpr int kAnimeStand = 0;
constexpr int kAnimeFly = 2;

double ScrollSpeed(const cScrollAxis& axis)
{
    return axis.m_bAtEdge ? 0.0 : axis.m_dScrollSpeed;
}
} // namespace

void cCharaObj::BeginStep()
{
    g_pStageScene->m_lpCurActor = this;
    g_pStageScene->m_bPendingDefeat = 0;
    m_bGravityOff = 0;
    m_bDecelX = m_bDecelY = 1;
    m_bBasicAnimeReq = m_nBasicAnimeReq = m_nBasicAnimePriority = 0;
}

void cCharaObj::FollowScroll(int bPlayer)
{
    const cStageScene& scene = *g_pStageScene;
    bool bFollow = false;
    if (!g_SystemData.Compat(kCompatAutoScrollMove)) {
        bFollow = m_bScrollSync != 0;
    } else if (bPlayer) {
        if (!m_bFlying) {
            m_dVX = 0;
            return;
        }
        bFollow = true;
    }
    m_dVX = bFollow ? ScrollSpeed(scene.m_axisX) : 0.0;
    if (m_bFlying)
        m_dVY = bFollow ? ScrollSpeed(scene.m_axisY) : 0.0;
}

int cCharaObj::StepFlows(int bDying, int bRemoval)
{
    // By index: a command may stop or start flows of this character while it runs.
    for (int i = 0; i < m_vFlowInsts.Size(); ++i) {
        cFlowInst& inst = m_vFlowInsts.At(i);
        if (!inst.m_bRunning || !inst.m_lpFlow)
            continue;
        if (inst.m_vStates.empty()) {
            inst.Stop(*this);
            continue;
        }
        // The kind kept at the link: the step itself reads nothing else of the flow record.
        const int nTrigger = inst.m_nTrigger >= 0 ? inst.m_nTrigger : inst.m_lpFlow->m_byTrigger;
        if (inst.m_bPaused || inst.m_bHalted || (bDying && nTrigger != kTriggerDeath))
            continue;
        if (inst.Step() && i < m_vFlowInsts.Size())
            m_vFlowInsts.At(i).Stop(*this);
        if (bRemoval && m_bRemoved)
            return 1;
        if (!bDying && nTrigger != kTriggerDeath && m_nHp <= 0)
            return 1;
    }
    return 0;
}

void cCharaObj::EndStep()
{
    g_pStageScene->m_lpCurActor = nullptr;
    g_pStageScene->m_lpCurFlow = nullptr;
    g_pStageScene->m_lpCurCmd = nullptr;
}

void cCharaObj::UpdateBasicAnime()
{
    if (m_bBasicAnimeReq)
        m_anime.ChangeAnime(m_nBasicAnimeReq, 1);
    else if (m_dMoveVX == 0 && m_dMoveVY == 0)
        m_anime.ChangeAnime(m_bFlying ? kAnimeFly : kAnimeStand, 1);
}
