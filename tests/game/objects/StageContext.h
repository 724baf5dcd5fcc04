#pragma once
// The stage context that the object tests run in, standing in for the stage scene's set-up: the
// stage record's level and gravity, the two scroll axes of a W x H stage, an empty block grid, one
// player, the database tables the objects read, compatibility switches off. Everything is put back
// when the context goes.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/CharaObj.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/Flow.h"
#include "project/Globals.h"

class StageContext : public ::testing::Test
{
protected:
    // A stage of W x H blocks at hit-detection level nLevel.
    void MakeStage(int nWidth, int nHeight, int nLevel, double dGravity = 0.4)
    {
        g_Stage.m_dGravity = dGravity;
        g_Stage.RecalcDerived(nLevel);
        SetAxis(m_Scene.m_axisX, 0, nWidth);
        SetAxis(m_Scene.m_axisY, 1, nHeight);
        const int nPitch = 1 << m_Scene.m_axisX.m_nShift;
        cEdBlock empty;
        empty.Validate(); // a cell without a block does not hit
        g_BlockGrid.assign(static_cast<size_t>(nPitch) * (nHeight + 20), empty);
        m_Scene.m_vStageVars.assign(cStageScene::kStageVarCount, 0);
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
    }

    void SetUp() override
    {
        m_SavedSystem = g_SystemData;
        m_SavedDatabase = g_Database;
        for (int n = 1; n <= cSystemData::kCompatCount; ++n)
            g_SystemData.Compat(n) = 0;
        InitCmdParamTable();
        g_pStageScene = &m_Scene;
        MakeStage(20, 15, 1);
        g_Players.clear();
        g_Players.push_back(std::make_unique<cCharaObj>());
        BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
    }

    void TearDown() override
    {
        g_Charas.clear();
        g_Players.clear();
        g_BlockGrid.clear();
        g_pStageScene = nullptr;
        g_Stage.ResetToDefault();
        g_SystemData = m_SavedSystem;
        g_Database = m_SavedDatabase;
        g_StorySave = cStorySave();
        g_AnimeSteps.clear();
    }

    static void SetAxis(cScrollAxis& axis, int nAxis, int nSize)
    {
        axis = cScrollAxis();
        axis.m_nAxis = nAxis;
        axis.m_nView = nAxis == 0 ? 640 : 480;
        axis.m_nMargin = 10;
        axis.m_nCells = nSize + 20;
        axis.m_nStageMin = 320;
        axis.m_nStageMax = (nSize + 10) * 32;
        axis.m_nOuter = nSize * 32 + 640;
        axis.m_nMin = axis.m_nStageMin;
        axis.m_nMax = axis.m_nStageMax;
        if (nAxis == 0) {
            int nBits = 0;
            while ((nSize + 19) >> nBits)
                ++nBits;
            axis.m_nShift = nBits;
            axis.m_nPitch = 1 << nBits;
        } else {
            axis.m_nPitch = nSize + 20;
        }
    }

    cCharaObj& Player() { return *g_Players.At(0); }

    // A character command of the kind with its parameter count, run time in tenths of a second.
    static cEdCmd Cmd(int nKind, int nTime = 1, int bParallel = 0)
    {
        cEdCmd cmd;
        cmd.m_bySet = 0;
        cmd.m_byKind = static_cast<int8_t>(nKind);
        cmd.m_sTime = static_cast<int16_t>(nTime);
        cmd.m_bParallel = static_cast<uint8_t>(bParallel);
        cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
        return cmd;
    }

    static cEdFlow Flow(int nTrigger, const std::vector<cEdCmd>& cmds, int nGroup = 0, int nId = 0)
    {
        cEdFlow flow;
        flow.m_byTrigger = static_cast<int8_t>(nTrigger);
        flow.m_byGroup = static_cast<uint8_t>(nGroup);
        flow.m_byFlowId = static_cast<uint8_t>(nId);
        for (const cEdCmd& cmd : cmds)
            flow.m_vCmd.push_back(cmd);
        return flow;
    }

    // A character of the stage list whose definition holds the flows, attached in mode 0; it is the
    // scene's current actor.
    cCharaObj& CharaWithFlows(const std::vector<cEdFlow>& flows)
    {
        g_Charas.push_back(std::make_unique<cCharaObj>());
        cCharaObj& chara = *g_Charas.back();
        cEdChara def;
        for (const cEdFlow& flow : flows)
            def.m_vFlow.push_back(flow);
        chara.SetUp(&def, 0, 0, 0);
        chara.InsertFlows(chara.m_Def.m_vFlow, 0, 0);
        m_Scene.m_lpCurActor = &chara;
        return chara;
    }

    cStageScene m_Scene;
    cSystemData m_SavedSystem;
    cDatabase m_SavedDatabase;
};
