/*
 * Defines the shared containers of the stage's objects, its block grid and the story save, each
 * starting out default-constructed.
 */
#include <memory>

#include "game/objects/CharaEffectInst.h"
#include "game/objects/ObjectLists.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/StorySave.h"

cVector<cCharaEffectInst> g_CharaEffectInsts;
cVector<cCharaEffectInst> g_CharaEffectInstsRev;
cVector<std::unique_ptr<cCharaObj>> g_Players;
cVector<cEdBlock> g_BlockGrid;
cList<std::unique_ptr<cCharaObj>> g_Charas;
cStorySave g_StorySave;
