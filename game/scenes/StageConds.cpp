// Condition lists of the stage: flows (and later blocks, characters and items) ask these whether
// they take part. The latch memory of a list's owner is written on every success; the latch flag
// only decides whether it is consulted.
#include "game/scenes/StageScene.h"

#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/KeyConditions.h"
#include "game/scenes/StorySave.h"
#include "project/Cond.h"
#include "project/Flow.h"

namespace {

// Kinds 1 to 3: the variable of the given number compared with the constant.
int CompareVariable(const cVector<int32_t>& vVars, const cCond& cond)
{
    if (cond.m_sNumber < 0 || cond.m_sNumber >= vVars.Size())
        return 0;
    return CompareByOperator(vVars[cond.m_sNumber], cond.m_nValue, cond.m_byCompare) ? 1 : 0;
}

} // namespace

int cStageScene::CheckCondList(cVector<cCond>& vConds, int nMode, cCharaObj& chara)
{
    if (nMode == 0) {
        for (cCond& cond : vConds) {
            if (!CheckCond(cond, chara))
                return 0;
        }
        return 1;
    }
    if (nMode == 1) {
        for (cCond& cond : vConds) {
            if (CheckCond(cond, chara))
                return 1;
        }
        return 0;
    }
    return 0;
}

int cStageScene::CheckCond(cCond& cond, cCharaObj& chara)
{
    switch (cond.m_byKind) {
    case 1: return CompareVariable(g_StorySave.m_vCommonVars, cond);
    case 2: return CompareVariable(m_vStageVars, cond);
    case 3: return CompareVariable(chara.m_vVars, cond);
    case 5: return CheckCondStatus2(chara, cond) ? 1 : 0;
    case 6: return CheckCondStatus3(chara, cond) ? 1 : 0;
    case 7: return CheckCondDistance(chara, cond) ? 1 : 0;
    default: return 0;
    }
}

int cStageScene::CheckFlowConds(cFlowInst& inst, cCharaObj& chara)
{
    cEdFlow* lpFlow = inst.m_lpFlow;
    if (!lpFlow || lpFlow->m_vCond.empty())
        return 1;
    if (lpFlow->m_bCondLatch && inst.m_bCondLatched)
        return 1;
    if (!CheckCondList(lpFlow->m_vCond, lpFlow->m_byCondJudge, chara))
        return 0;
    inst.m_bCondLatched = 1;
    return 1;
}
