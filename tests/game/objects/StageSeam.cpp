// The test context's answers to the stage scene operations that the objects call, until the
// stage scene defines them.
#include "StageContext.h"

cItemObj* StageContext::s_lpItemTaken = nullptr;
int StageContext::s_nItemGetResult = 0;

int cStageScene::ItemGetEffects(cItemObj* lpItem, cPlayerChara&)
{
    StageContext::s_lpItemTaken = lpItem;
    return StageContext::s_nItemGetResult;
}

std::vector<StageContext::SummonCall> StageContext::s_vSummons;

void cStageScene::SummonChara(cList<std::unique_ptr<cNpcChara>>& list, double x, double y, int nGroup,
                              int nDirection, const cEdShot&, const cEdChara& def, int32_t& nIdCounter,
                              cCharaObj* lpSummoner)
{
    StageContext::s_vSummons.push_back({14, x, y, nGroup, nDirection, lpSummoner, 0});
    list.push_back(std::make_unique<cNpcChara>());
    cNpcChara& chara = *list.back();
    chara.cCharaObj::SetUp(&def, x + 16, y + 16, 0);
    chara.cGameObj::SetUp(nIdCounter, 1, 0, nGroup, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, nDirection, 0, 0);
    chara.m_dX = x;
    chara.m_dY = y;
    chara.InitTargets(lpSummoner);
    m_vCharaGroups.At(nGroup).push_back(&chara);
    ++nIdCounter;
}

void cStageScene::SummonItem(cList<std::unique_ptr<cItemObj>>&, double x, double y, const cEdShot&, const cEdItem&,
                             int32_t& nIdCounter)
{
    StageContext::s_vSummons.push_back({15, x, y, 0, 0, nullptr, 0});
    ++nIdCounter;
}

void cStageScene::SummonBlock(double x, double y, cCharaObj* lpSummoner, const cEdShot& params, const cEdBlock&)
{
    StageContext::s_vSummons.push_back({13, x, y, 0, 0, lpSummoner, params.m_byBlockSummonMode});
}
