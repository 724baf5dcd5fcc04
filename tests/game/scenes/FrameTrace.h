#pragma once
// A frame's trace for the tests that play a stage twice and compare the plays frame by frame:
// every character's box, contact, riding, falling and dying flags, carrier, HP and the run count
// of each of its flows (a flow on a trigger counts the trigger's firings).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/objects/FlowInst.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "project/Move.h"
#include "tests/game/scenes/StageShotsStage.h"

inline std::string CharaFrameTrace()
{
    std::ostringstream out;
    out.precision(17);
    auto one = [&out](const cCharaObj& c) {
        out << c.m_nNo << ':' << c.m_dX << ',' << c.m_dY << ',' << c.m_dRight << ',' << c.m_dBottom << ' ' << c.m_bRiding
            << c.m_bHitLeft << c.m_bHitRight << c.m_bHitTop << c.m_bLanded << c.m_bFalling << c.m_bDying << ' '
            << c.m_nCarrierNo << ' ' << c.m_nHp << " [";
        for (const cFlowInst& inst : c.m_vFlowInsts)
            out << inst.m_nRuns << ' ';
        out << "]\n";
    };
    if (!g_Players.empty())
        one(*g_Players.At(0));
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas)
        one(*lpChara);
    return out.str();
}

// Flows and commands the crowded stages of those tests are made of.
namespace frame_stage {

// A move command of the kind toward a direction at a speed, for a time, not stopping at a target.
inline cEdCmd Move(int nKind, int nDirection, int nSpeed, int nTime)
{
    cEdCmd cmd = ShotsStageCmd(nKind, nTime);
    cEdMove* lpMove = cmd.NewMove();
    lpMove->m_bUntilTarget = 0;
    lpMove->m_byDirection = static_cast<uint8_t>(nDirection);
    lpMove->m_sSpeed = static_cast<int16_t>(nSpeed);
    return cmd;
}

// A flow of one short wait on the trigger: its run count counts the trigger's firings.
inline cEdFlow Counter(int nTrigger)
{
    cEdFlow flow;
    flow.m_byTrigger = static_cast<uint8_t>(nTrigger);
    flow.m_vCmd.push_back(ShotsStageCmd(kCmdWait, 1));
    return flow;
}

// A flow run all the time (trigger 0) of the commands in turn.
inline cEdFlow Always(std::vector<cEdCmd> vCmds)
{
    cEdFlow flow;
    flow.m_byTrigger = 0;
    for (cEdCmd& cmd : vCmds)
        flow.m_vCmd.push_back(cmd);
    return flow;
}

} // namespace frame_stage
