/*
 * Runs the commands of a taken item: the command kind picks a handler, which in most cases hands
 * the work to a character command implementation with the player as the character. Flow changes
 * take their own path, where ItemFlowCommand either edits the character's flows at once or leaves
 * a copy in the player's queue for a later call with bQueued set. The stage scene must exist
 * before a message or an unqueued flow command runs, since its flag and current actor are read
 * there.
 */
#include "game/objects/ItemCmdHandlers.h"

#include "game/app/GameGlobals.h"
#include "game/objects/CmdHandlers.h"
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

// Item kinds 2 to 24 stand for the character command kind + 15.
constexpr int kItemToCharaKind = 15;
constexpr int kItemStageClear = 2;
constexpr int kItemMessage = 4;

// "" and "ループ" (loops are unrolled when the item is set up).
int EmptyItemCommand(cPlayerChara&, cEdCmd&)
{
    return 0;
}

int FlowChangeItemCommand(cPlayerChara& player, cEdCmd& cmd)
{
    return ItemFlowCommand(player, cmd, 0);
}

// The character command's implementation on the player; only "ステージクリア" gives a result.
template <int nKind>
int CharaItemCommand(cPlayerChara& player, cEdCmd& cmd)
{
    // Item kind 4, for example, runs entry 19.
    const CmdImpl lpImpl = CmdImplTable[nKind + kItemToCharaKind];
    if (nKind == kItemMessage) {
        // The first message of an item does not wait for a fresh key press; the later ones do.
        cStageScene& scene = *g_pStageScene;
        const int bWait = scene.m_bItemMsgShown;
        lpImpl(player, cmd, bWait);
        scene.m_bItemMsgShown = 1;
        return 0;
    }
    const int r = lpImpl(player, cmd, 0);
    // Results of the other kinds are dropped, because a non-zero value would end the item's
    // command list early.
    return nKind == kItemStageClear ? r : 0;
}
} // namespace

// Indexed by item command kind, so the order must follow the kinds; 0 and 24 do nothing.
const ItemCmdHandler ItemCmdHandlerTable[kItemCmdKindCount] = {
    EmptyItemCommand,     FlowChangeItemCommand, CharaItemCommand<2>,  CharaItemCommand<3>,  CharaItemCommand<4>,
    CharaItemCommand<5>,  CharaItemCommand<6>,   CharaItemCommand<7>,  CharaItemCommand<8>,  CharaItemCommand<9>,
    CharaItemCommand<10>, CharaItemCommand<11>,  CharaItemCommand<12>, CharaItemCommand<13>, CharaItemCommand<14>,
    CharaItemCommand<15>, CharaItemCommand<16>,  CharaItemCommand<17>, CharaItemCommand<18>, CharaItemCommand<19>,
    CharaItemCommand<20>, CharaItemCommand<21>,  CharaItemCommand<22>, CharaItemCommand<23>, EmptyItemCommand,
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
    // A missing operation becomes -1 and reaches the default case, which changes nothing. A
    // missing ID becomes 0, and just the low byte counts, so 257 acts as 1.
    const int nOp = cmd.m_vParams.Size() > 0 ? cmd.m_vParams.At(0) : -1;
    const int nId = cmd.m_vParams.Size() > 1 ? (cmd.m_vParams.At(1) & 0xFF) : 0;
    switch (nOp) {
    case kFlowAdd:
        chara.InsertFlows(cmd.m_vFlow, 1, -1);
        break;
    case kFlowChange:
        // The removal finishes before the insertion starts, being its argument; its result
        // replaces the -1 that a plain add passes.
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
