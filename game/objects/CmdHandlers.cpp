#include "game/objects/CmdHandlers.h"

namespace
{
// Kind 0: no command.
void NoCommand(cCharaObj&, cCmdState&) {}
// Kind 1 "ウエイト": the command only lasts its run time.
void WaitCommand(cCharaObj&, cCmdState&) {}
// Kind 39 "ループ": loops are unrolled when flows are attached, so none reaches here.
void LoopCommand(cCharaObj&, cCmdState&) {}
// Kinds 2 to 38 run nothing until their commands' handlers take their places.
void EmptyHandler(cCharaObj&, cCmdState&) {}
} // namespace

const CmdHandler CmdHandlerTable[kCmdKindCount] = {
    NoCommand,     WaitCommand,   EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler,
    EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler,
    EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler,
    EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler,
    EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler,
    EmptyHandler, EmptyHandler, EmptyHandler, EmptyHandler, LoopCommand,
};
static_assert(sizeof(CmdHandlerTable) / sizeof(CmdHandlerTable[0]) == kCmdKindCount, "one handler per command kind");
