// The scene tests' answers to the summon operations that the objects call, until the stage scene
// defines them: nothing is summoned.
#include "game/scenes/StageScene.h"

void cStageScene::SummonChara(cList<std::unique_ptr<cNpcChara>>&, double, double, int, int, const cEdShot&,
                              const cEdChara&, int32_t&, cCharaObj*)
{
}

void cStageScene::SummonItem(cList<std::unique_ptr<cItemObj>>&, double, double, const cEdShot&, const cEdItem&,
                             int32_t&)
{
}

void cStageScene::SummonBlock(double, double, cCharaObj*, const cEdShot&, const cEdBlock&) {}
