// Triggers: which idle flows of a character start when an event of a kind happens to it, and
// the per-frame flags that limit how often a flow is considered.
#include "game/objects/CharaObj.h"

#include "game/objects/FlowInst.h"
#include "game/objects/KeyConditions.h"
#include "game/scenes/PadState.h"
#include "game/scenes/StageScene.h"
#include "project/Flow.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatFlowCondRepeat = 3; // flow start conditions, as up to 5.23
constexpr int kCompatFlowRerun = 13;     // repeated flow execution, as up to 7.34
constexpr int kCompatStatusCond3 = 40;   // some status conditions 3 of characters, as up to 8.60

bool GroupSet(const cVector<uint8_t>& v, int g)
{
    return g < v.Size() && v.At(g) != 0;
}
} // namespace

void cCharaObj::FireTrigger(int nKind, cCharaObj* lpInvolved, int nId)
{
    cStageScene& scene = *g_pStageScene;
    cCharaObj* lpPrevActor = scene.m_lpCurActor;
    cFlowInst* lpPrevFlow = scene.m_lpCurFlow;
    cCmdState* lpPrevCmd = scene.m_lpCurCmd;
    scene.m_lpCurActor = this;
    const bool bRerun = g_SystemData.Compat(kCompatFlowRerun) != 0;
    const bool bCondRepeat = g_SystemData.Compat(kCompatFlowCondRepeat) != 0;
    const bool bStatusCond3 = g_SystemData.Compat(kCompatStatusCond3) != 0;
    // By index: a flow started before the stage start runs its commands at once, and they may
    // add or remove flows.
    for (int i = 0; i < m_vFlowInsts.Size(); ++i) {
        cFlowInst& inst = m_vFlowInsts.At(i);
        if (!inst.m_lpFlow || (inst.m_nTrigger >= 0 ? inst.m_nTrigger : inst.m_lpFlow->m_byTrigger) != nKind)
            continue;
        const cEdFlow& flow = *inst.m_lpFlow;
        if (bRerun && !bCondRepeat) {
            if (inst.m_bChecked)
                continue;
            inst.m_bChecked = 1;
        }
        if (inst.m_bRunning || inst.m_bPaused || inst.m_bHalted || inst.m_bStarted)
            continue;
        const int g = flow.m_byGroup;
        if (nKind == kTriggerAlways && g != 0 && (GroupSet(m_vGroupRunning, g) || GroupSet(m_vGroupStarted, g)))
            continue;
        if (nId >= 1 && flow.m_byFlowId != nId)
            continue;
        if (!bRerun && !bCondRepeat) {
            if (inst.m_bChecked)
                continue;
            if (bStatusCond3)
                inst.m_bChecked = 1;
        }
        if (flow.m_bTargetInvolved && lpInvolved) {
            const int nSlot = flow.m_byInvolvedTarget;
            cCharaObj* lpOld = nSlot < m_vTargets.Size() ? m_vTargets.At(nSlot) : nullptr;
            SetTargetFromFlow(*this, nSlot, lpInvolved, 1);
            if (!scene.CheckFlowConds(inst, *this) || !CheckFlowKeys(inst)) {
                SetTargetFromFlow(*this, nSlot, lpOld, 1);
                continue;
            }
        } else if (!scene.CheckFlowConds(inst, *this) || !CheckFlowKeys(inst)) {
            continue;
        }
        if (!bStatusCond3)
            inst.m_bChecked = 1;
        const cPadState* lpPad = PadOf(m_nOperation == 1 ? 0 : m_Def.m_byPlayerNo);
        inst.m_nStartDir = lpPad ? CurrentDirection(*lpPad) : 0;
        inst.Start();
    }
    scene.m_lpCurActor = lpPrevActor;
    scene.m_lpCurFlow = lpPrevFlow;
    scene.m_lpCurCmd = lpPrevCmd;
}

void cCharaObj::ResetFlowFlags()
{
    for (cFlowInst& inst : m_vFlowInsts) {
        inst.m_bChecked = 0;
        inst.m_bStarted = 0;
    }
    m_vGroupStarted.assign(static_cast<size_t>(m_vGroupStarted.Size()), 0);
}

int cCharaObj::CheckFlowKeys(cFlowInst& inst)
{
    if (inst.m_vKeys.empty() || !inst.m_lpFlow)
        return 1;
    const cEdFlow& flow = *inst.m_lpFlow;
    const cCharaObj* lpPlayer = ThePlayer();
    const cPadState* lpPad = PadOf(lpPlayer ? lpPlayer->m_Def.m_byPlayerNo : 0);
    const int r = lpPad ? MatchKeySequence(*lpPad, inst) : 0;
    if (flow.m_bKeyHoldRepeat) {
        inst.m_bKeyRepeat = r ? 1 : 0;
        return r;
    }
    inst.m_bKeyRepeat = 0;
    if (!r) {
        inst.m_bKeyHeld = 0;
        return 0;
    }
    if (inst.m_bKeyHeld) {
        // The keys are still held since the last match: a group waits for their release.
        const int g = flow.m_byGroup;
        cCharaObj* lpActor = g_pStageScene->m_lpCurActor;
        if (flow.m_byTrigger == kTriggerAlways && g != 0 && g < m_vGroupEnded.Size()) {
            if (lpActor && g < lpActor->m_vGroupRunning.Size())
                lpActor->m_vGroupRunning.At(g) = 1;
            m_vGroupEnded.At(g) = 1;
            m_bGroupsEnded = 1;
        }
        return 0;
    }
    inst.m_bKeyHeld = 1;
    return r;
}
