// Condition lists of the stage: block cells, placed characters and items, and flows ask these
// whether they take part. The latch memory of a list's owner is written on every success; the latch flag
// only decides whether it is consulted.
#include "game/scenes/StageScene.h"

#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/KeyConditions.h"
#include "game/objects/NpcChara.h"
#include "game/objects/StatusOps.h"
#include "game/scenes/StorySave.h"
#include "project/Block.h"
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

// The latch rule: a list without conditions always holds; a latched list that held once holds
// again unevaluated; otherwise the list is evaluated for the character and a success is kept in
// the latch memory.
template <class Latch>
int CheckLatched(cStageScene& scene, cVector<cCond>& vConds, int nMode, int bLatch, Latch& latch, cCharaObj* lpChara)
{
    if (vConds.empty())
        return 1;
    if (bLatch && latch)
        return 1;
    // Blocks and items are judged for the player; without one their conditions cannot hold.
    if (!lpChara || !scene.CheckCondList(vConds, nMode, *lpChara))
        return 0;
    latch = 1;
    return 1;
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
    case 4: return CheckCondStatus(cond, chara);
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

int cStageScene::CheckBlockConds(const cEdBlock& cell)
{
    // The conditions are evaluated in place (a kind-4 condition keeps its computed operand); the
    // cell's record stays the same block.
    cEdBlock& block = const_cast<cEdBlock&>(cell);
    return CheckLatched(*this, block.m_vCond, block.m_byCondJudge, block.m_bCondLatch, block.m_bCondLatched,
                        ThePlayer());
}

int cStageScene::CheckCharaAppearConds(cNpcChara& chara)
{
    return CheckLatched(*this, chara.m_Def.m_vCond, chara.m_Def.m_byCondJudge, chara.m_Def.m_bCondLatch,
                        chara.m_cCollFlag, &chara);
}

int cStageScene::CheckItemConds(cItemObj& item)
{
    return CheckLatched(*this, item.m_Item.m_vCond, item.m_Item.m_byCondJudge, item.m_Item.m_bCondLatch,
                        item.m_cCollFlag, ThePlayer());
}
