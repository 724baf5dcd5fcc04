#include "game/objects/ItemCmdHandlers.h"

#include "game/app/GameGlobals.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"

namespace
{
enum
{
    kFlowAdd = 0,
    kFlowChange = 1,
    kFlowRemove = 2,
};

// Kinds whose commands run nothing yet.
int EmptyItemCommand(cPlayerChara&, cEdCmd&)
{
    return 0;
}

int FlowChangeItemCommand(cPlayerChara& player, cEdCmd& cmd)
{
    return ItemFlowCommand(player, cmd, 0);
}
} // namespace

const ItemCmdHandler ItemCmdHandlerTable[kItemCmdKindCount] = {
    EmptyItemCommand, FlowChangeItemCommand, EmptyItemCommand, EmptyItemCommand, EmptyItemCommand,
    EmptyItemCommand, EmptyItemCommand,      EmptyItemCommand, EmptyItemCommand, EmptyItemCommand,
    EmptyItemCommand, EmptyItemCommand,      EmptyItemCommand, EmptyItemCommand, EmptyItemCommand,
    EmptyItemCommand, EmptyItemCommand,      EmptyItemCommand, EmptyItemCommand, EmptyItemCommand,
    EmptyItemCommand, EmptyItemCommand,      EmptyItemCommand, EmptyItemCommand, EmptyItemCommand,
};
static_assert(sizeof(ItemCmdHandlerTable) / sizeof(ItemCmdHandlerTable[0]) == kItemCmdKindCount,
              "one handler per item command kind");

int ItemFlowCommand(cCharaObj& chara, cEdCmd& cmd, int bQueued)
{
    cPlayerChara* lpPlayer = g_Players.empty() ? nullptr : g_Players.At(0).get();
    if (!bQueued && lpPlayer && g_pStageScene->m_lpCurActor == lpPlayer) {
        lpPlayer->m_vItemFlowQueue.push_back(cmd);
        return 0;
    }
    const int nOp = cmd.m_vParams.Size() > 0 ? cmd.m_vParams.At(0) : -1;
    const int nId = cmd.m_vParams.Size() > 1 ? (cmd.m_vParams.At(1) & 0xFF) : 0;
    switch (nOp) {
    case kFlowAdd:
        chara.InsertFlows(cmd.m_vFlow, 1, -1);
        break;
    case kFlowChange:
        chara.InsertFlows(cmd.m_vFlow, 1, chara.RemoveFlowsById(nId));
        break;
    case kFlowRemove:
        chara.RemoveFlowsById(nId);
        break;
    default:
        break;
    }
    return 0;
}
