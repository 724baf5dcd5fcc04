#pragma once
// CmdHandlerTable: the handler of each command kind, called once per sub-step for the running
// command of a flow. Entries 0 to 16 take the acting character and the command's state; entries
// 17 to 39 forward the acting character and the command record to the kind's implementation in
// CmdImplTable, which the item commands run through their own table too. The forwarding entry of
// kind 17 stores the implementation's result in the stage scene's end request; that of kind 19
// passes the current flow's message-wait flag. A handler ends its command by setting the state's
// m_nRemain; one that leaves it alone runs for the prepared run time.
#include "project/CmdTables.h"

class cCharaObj;
class cCmdState;
class cEdCmd;

typedef void (*CmdHandler)(cCharaObj& actor, cCmdState& state);
// An implementation of kinds 17 to 38: the acting character, the command record and, for kind 19,
// the message-wait flag (0 for the others). The result is the end request for kind 17 (0 none,
// 1 stage cleared, 2 the player dies) and is not used for the others.
typedef int (*CmdImpl)(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);

// Kinds 0 to 12 (none, wait, the movement kinds, direction, jump, shot and sword) change only the
// acting character and add shots or swords; the later kinds may reach other characters.
constexpr int kLastActorOnlyCmdKind = 12;

extern const CmdHandler CmdHandlerTable[kCmdKindCount];
// Null for the kinds below 17 and for kind 39 ("ループ", unrolled before flows run).
extern const CmdImpl CmdImplTable[kCmdKindCount];
