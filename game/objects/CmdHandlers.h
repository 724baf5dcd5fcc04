#pragma once
// CmdHandlerTable: the handler of each command kind, called once per sub-step for the running
// command of a flow. Entries 0 to 16 take the acting character and the command's state; entries
// 17 to 39 forward the acting character and the command record, so that the item commands run
// the same implementations (17 stores its result in the stage scene's end request, 19 passes the
// current flow's message-wait flag). A handler ends its command by setting the state's
// m_nRemain; one that leaves it alone runs for the prepared run time.
#include "project/CmdTables.h"

class cCharaObj;
class cCmdState;

typedef void (*CmdHandler)(cCharaObj& actor, cCmdState& state);

extern const CmdHandler CmdHandlerTable[kCmdKindCount];
