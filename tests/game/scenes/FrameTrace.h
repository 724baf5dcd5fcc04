#pragma once
// A frame's trace for the tests that play a stage twice and compare the plays frame by frame:
// every character's box, contact, riding, falling and dying flags, carrier, HP and the run count
// of each of its flows (a flow on a trigger counts the trigger's firings).
#include <memory>
#include <sstream>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/objects/FlowInst.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"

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
