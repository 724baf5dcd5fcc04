// The test context's answers to the stage scene operations that the objects call, until the
// stage scene defines them.
#include "StageContext.h"

int StageContext::s_nFlowConds = 1;
int StageContext::s_nFlowCondCalls = 0;

int cStageScene::CheckFlowConds(cFlowInst&, cCharaObj&)
{
    ++StageContext::s_nFlowCondCalls;
    return StageContext::s_nFlowConds;
}
