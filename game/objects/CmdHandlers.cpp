/*
 * Runs a flow's current command by its kind number, through two tables that share the same index.
 * Kinds below 17 go straight to a handler that gets the command's state. Kinds 17 to 38 pass
 * through small adapters, which look up the implementation and hand it the command record instead.
 * The adapters do not write to the state, so they leave a forwarded command's run time as it was
 * prepared.
 */
#include "game/objects/CmdHandlers.h"

#include "game/objects/FlowCommands.h"
#include "game/objects/FlowInst.h"
#include "game/objects/Formations.h"
#include "game/objects/MoveCommands.h"
#include "game/objects/ObjectCommands.h"
#include "game/objects/PresentCommands.h"
#include "game/objects/StatusOps.h"
#include "game/objects/TargetCommand.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"

namespace
{
// Kind 0: no command.
void NoCommand(cCharaObj&, cCmdState&) {}
// Kind 1 "ウエイト": the command only lasts its run time.
void WaitCommand(cCharaObj&, cCmdState&) {}
// Kind 39 "ループ": loops are unrolled when flows are attached, so none reaches here.
void LoopCommand(cCharaObj&, cCmdState&) {}

// Gives null both for a kind outside the table and for an empty slot, so one test in the adapters
// covers both and the command then does nothing. The state must hold a command record.
CmdImpl ImplOf(const cCmdState& state)
{
    const int nKind = state.m_lpCmd->m_byKind;
    return nKind >= 0 && nKind < kCmdKindCount ? CmdImplTable[nKind] : nullptr;
}

void ForwardCommand(cCharaObj& actor, cCmdState& state)
{
    if (CmdImpl impl = ImplOf(state))
        impl(actor, *state.m_lpCmd, 0);
}

// Stores the result whatever it is, so a 0 also replaces an end request set earlier.
void ForwardStageClear(cCharaObj& actor, cCmdState& state)
{
    if (CmdImpl impl = ImplOf(state))
        g_pStageScene->m_nEndRequest = impl(actor, *state.m_lpCmd, 0);
}

void ForwardMessage(cCharaObj& actor, cCmdState& state)
{
    // With no current flow the wait flag is passed as 0.
    const cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
    if (CmdImpl impl = ImplOf(state))
        impl(actor, *state.m_lpCmd, lpFlow ? lpFlow->m_bMessageWait : 0);
}
} // namespace

// The position is the kind: SwordCommand is entry 12, ForwardStageClear entry 17. A kind that uses
// an adapter also needs its slot in CmdImplTable filled, or it has no effect.
const CmdHandler CmdHandlerTable[kCmdKindCount] = {
    NoCommand,          WaitCommand,        StraightMoveCommand, TurnMoveCommand, CircleMoveCommand,
    ChargeMoveCommand,  HomingMoveCommand,  AvoidMoveCommand,    DisableMoveCommand, DirectionCommand,
    JumpCommand,        ShotCommand,
    SwordCommand,   BlockSummonCommand, CharaSummonCommand, ItemSummonCommand, FlowOpCommand, ForwardStageClear,
    ForwardCommand, ForwardMessage,    ForwardCommand, ForwardCommand, ForwardCommand, ForwardCommand,
    ForwardCommand, ForwardCommand,    ForwardCommand, ForwardCommand, ForwardCommand, ForwardCommand,
    ForwardCommand, ForwardCommand,    ForwardCommand, ForwardCommand, ForwardCommand, ForwardCommand,
    ForwardCommand, ForwardCommand,    ForwardCommand, LoopCommand,
};
static_assert(sizeof(CmdHandlerTable) / sizeof(CmdHandlerTable[0]) == kCmdKindCount, "one handler per command kind");

// The nulls up to 16 belong to kinds whose handler does the work itself.
const CmdImpl CmdImplTable[kCmdKindCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    StageClearCommand, // 17
    GameWaitCommand,   // 18
    MessageCommand,    // 19
    WarpCommand,       // 20
    TargetCommand,    // 21
    ExecStatusOperation, // 22
    Status2Command,   // 23
    VanishCommand,     // 24
    ItemGetCommand,    // 25
    GraphicCommand,    // 26
    AnimeSetCommand,   // 27
    AnimeCommand,      // 28
    EffectCommand,    // 29
    CharaEffectCommand, // 30
    ScreenEffectCommand, // 31
    PictureCommand,   // 32
    ScreenColorCommand, // 33
    BackgroundCommand, // 34
    SoundCommand,     // 35
    BgmCommand,       // 36
    CodeCommand,      // 37
    ArrangeCommand,   // 38
    nullptr,           // 39
};
static_assert(sizeof(CmdImplTable) / sizeof(CmdImplTable[0]) == kCmdKindCount, "one implementation slot per command kind");
