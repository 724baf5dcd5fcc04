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
