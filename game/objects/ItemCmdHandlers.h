#pragma once
// ItemCmdHandlerTable: the handler of each item command kind, run by the player on the commands of
// a taken item (cPlayerChara::RunItemCommands). An item command runs to its end within one call;
// the only non-zero result is the 1 of "ステージクリア", which ends the item's list. Kinds 2 to 23
// run the implementation of character command kind + 15 on the player; "メッセージ" passes the
// stage's item-message flag as its message-wait flag and sets it.
#include "project/CmdTables.h"

class cCharaObj;
class cEdCmd;
class cPlayerChara;

typedef int (*ItemCmdHandler)(cPlayerChara& player, cEdCmd& cmd);

extern const ItemCmdHandler ItemCmdHandlerTable[kItemCmdKindCount];

// "フローの変更" on character c: parameter 0 the operation (0 "追加", 1 "変更", 2 "削除"), parameter 1
// the flow ID to remove (0 all); the flows are the command's own. While the player's own flows are
// being stepped (bQueued 0 and the player is the scene's current actor) a copy of the command is
// queued on the player instead and applied at the end of its step (bQueued 1). 0.
int ItemFlowCommand(cCharaObj& chara, cEdCmd& cmd, int bQueued);
