// The test context's answers to the stage scene operations that the objects call, until the
// stage scene defines them.
#include "StageContext.h"

int StageContext::s_nFlowConds = 1;
int StageContext::s_nFlowCondCalls = 0;
cItemObj* StageContext::s_lpItemTaken = nullptr;
int StageContext::s_nItemGetResult = 0;

int cStageScene::CheckFlowConds(cFlowInst&, cCharaObj&)
{
    ++StageContext::s_nFlowCondCalls;
    return StageContext::s_nFlowConds;
}

int cStageScene::ItemGetEffects(cItemObj* lpItem, cPlayerChara&)
{
    StageContext::s_lpItemTaken = lpItem;
    return StageContext::s_nItemGetResult;
}
