#pragma once
// The stage of the shot play tests, written into g_Stage (and the sword type 0 of g_Database, the
// common palette's character 1): a 20 x 15 stage with a block on (8, 9) and the flying player on
// (2, 9). Four flows of the player run at once: "直進A" (two shots a half block apart,
// 4 dots a frame, a range of 4 half blocks), "拡散" (one shot, 8 dots a frame, no range), a sword
// of 32 x 16 and a character summon by "爆発" of a flying computer character whose flow waits.
#include <boost/make_shared.hpp>

#include <algorithm>

#include "game/objects/FlowInst.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/Globals.h"
#include "project/Shot.h"
#include "tests/game/scenes/StageFixture.h"

inline cEdCmd ShotsStageCmd(int nKind, int nTime)
{
    cEdCmd cmd;
    cmd.m_bySet = 0;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_sTime = static_cast<int16_t>(nTime);
    cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
    if (nKind >= 11 && nKind <= 15) {
        cmd.m_spShot = boost::make_shared<cEdShot>();
        cmd.m_spShot->m_sGraphic = 1;
        cmd.m_spShot->m_byDirection = 3; // "右"
        cmd.m_spShot->m_byCount = 1;
    }
    return cmd;
}

// A "常時" flow: the command, then a long wait.
inline cEdFlow ShotsStageFlow(const cEdCmd& cmd)
{
    cEdFlow flow;
    flow.m_byTrigger = 0;
    flow.m_vCmd.push_back(cmd);
    flow.m_vCmd.push_back(ShotsStageCmd(kCmdWait, 100));
    return flow;
}

inline void MakeShotsStage()
{
    cEdChara player = EmptyStageAndPlayer(10);
    cEdBlock block;
    block.m_sGraphicNo = 1;
    block.m_byBlockType = 1;
    block.m_byIgnoreFaction = 255;
    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(8, 9)) = block;

    cEdCmd line = ShotsStageCmd(11, 1);
    line.m_spShot->m_byFormation = 0;
    line.m_spShot->m_byCount = 2;
    line.m_spShot->m_asFormationParam[0] = 1;
    line.m_spShot->m_sSpeed = 40;
    line.m_spShot->m_bUseRange = 1;
    line.m_spShot->m_sRange = 4;
    player.m_vFlow.push_back(ShotsStageFlow(line));

    cEdCmd spread = ShotsStageCmd(11, 1);
    spread.m_spShot->m_byFormation = 2;
    spread.m_spShot->m_sSpeed = 80;
    player.m_vFlow.push_back(ShotsStageFlow(spread));

    cDbSwordType& type = g_Database.m_SwordTypes.At(0);
    type.m_Positions.assign(1, cDbSwordPos());
    type.m_Positions.At(0).m_nWidth = 32;
    type.m_Positions.At(0).m_nHeight = 16;
    type.m_Positions.At(0).m_nTime = 10;
    cEdCmd sword = ShotsStageCmd(12, 1);
    sword.m_spShot->m_byMoveType = 0;
    player.m_vFlow.push_back(ShotsStageFlow(sword));

    cEdChara summoned;
    summoned.m_byOperation = 1;
    summoned.m_sGraphicNo = 1;
    summoned.m_nHp = 10;
    summoned.m_byGiant = 1;
    summoned.m_byFlight = 1;
    summoned.m_vFlow.push_back(ShotsStageFlow(ShotsStageCmd(kCmdWait, 100)));
    g_CommonPalette.m_vChara.resize(std::max<size_t>(g_CommonPalette.m_vChara.size(), 2));
    g_CommonPalette.m_vChara.At(1) = summoned;
    cEdCmd summon = ShotsStageCmd(14, 1);
    summon.m_spShot->m_byFormation = 4;
    summon.m_spShot->m_sSummonIndex = 1;
    summon.m_spShot->m_byFactionMode = 1; // the player's group
    player.m_vFlow.push_back(ShotsStageFlow(summon));

    g_Stage.PlaceChara(g_Stage.CellIndex(2, 9), player);
}
