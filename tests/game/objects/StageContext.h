#pragma once
// The stage context that the object tests run in: a stage scene whose scroll axes are set up by the
// scene's own axis set-up for a W x H stage, the stage record's level and gravity, an empty block
// grid (scripted by the tests), one player, the database tables the objects read, compatibility
// switches off. Everything is put back
// when the context goes.
#include <algorithm>
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/objects/CharaObj.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/Flow.h"
#include "project/Globals.h"
#include "project/Move.h"

// A computer character whose clamps are the geometry's in the given mode (so the box follows every
// move) and whose jump operation only counts its calls and takes the prepared speed.
class TestChara : public cNpcChara
{
public:
    int ClampX(int nMode) override { return cGameObj::ClampX(nMode); }
    int ClampY(int nMode) override { return cGameObj::ClampY(nMode); }
    void StartJump(cCmdState& state) override
    {
        ++m_nJumps;
        m_dVY = state.m_dSpeed;
    }
    int m_nJumps = 0;
};

class StageContext : public ::testing::Test
{
protected:
    // A stage of W x H blocks at hit-detection level nLevel.
    void MakeStage(int nWidth, int nHeight, int nLevel, double dGravity = 0.4)
    {
        g_Stage.m_dGravity = dGravity;
        g_Stage.RecalcDerived(nLevel);
        m_Scene.m_axisX.SetUp(0, nWidth);
        m_Scene.m_axisY.SetUp(1, nHeight);
        const int nPitch = 1 << m_Scene.m_axisX.m_nShift;
        cEdBlock empty;
        empty.Validate(); // a cell without a block does not hit
        g_BlockGrid.assign(static_cast<size_t>(nPitch) * (nHeight + 20), empty);
        g_BlockHits.Invalidate();
        m_Scene.m_vStageVars.assign(cStageScene::kStageVarCount, 0);
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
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
        g_Players.push_back(std::make_unique<cPlayerChara>());
        g_Pads.assign(1, cPadState());
        ResetPlayMode();
        BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
    }

    void TearDown() override
    {
        m_Scene.m_lShots.clear();
        g_Items.clear();
        g_Charas.clear();
        g_Players.clear();
        g_BlockGrid.clear();
        g_pStageScene = nullptr;
        g_Stage.ResetToDefault();
        g_SystemData = m_SavedSystem;
        g_Database = m_SavedDatabase;
        g_StorySave = cStorySave();
        g_AnimeSteps.clear();
        g_Pads.assign(1, cPadState());
        ResetPlayMode();
        g_FileDataVersion = g_DataVersion;
    }

    // How the game was started and what it plays: a story from the title, not a test play or a
    // direct start, no ranking. Other suites leave these set, and a stage's end reads them all.
    static void ResetPlayMode()
    {
        g_SceneManager.m_nTitleCmd = 0;
        g_SceneManager.m_nPlayMode = 0;
        g_SceneManager.m_bRanking = 0;
        g_bDirectStart = 0;
        g_TestPlay = 0;
    }

    cPlayerChara& Player() { return *g_Players.At(0); }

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
        g_Charas.push_back(std::make_unique<cNpcChara>());
        cCharaObj& chara = *g_Charas.back();
        cEdChara def;
        for (const cEdFlow& flow : flows)
            def.m_vFlow.push_back(flow);
        chara.cCharaObj::SetUp(&def, 0, 0, 0);
        chara.InsertFlows(chara.m_Def.m_vFlow, 0, 0);
        m_Scene.m_lpCurActor = &chara;
        return chara;
    }

    // A flow that may start only while stage variable S1 is 1 (see SetFlowCondsHold).
    static cEdFlow GatedFlow(int nTrigger, const std::vector<cEdCmd>& cmds)
    {
        cEdFlow flow = Flow(nTrigger, cmds);
        cCond cond;
        cond.m_byKind = 2;
        cond.m_sNumber = 1;
        cond.m_nValue = 1;
        flow.m_vCond.push_back(cond);
        return flow;
    }
    void SetFlowCondsHold(bool bHold) { m_Scene.m_vStageVars.At(1) = bHold ? 1 : 0; }

    // A character of the stage list with a 32 x 32 box and graphic, its box's top-left at stage dot
    // (x, y) (without the margin), facing left and free to turn, walking unless bFlying; the definition holds the
    // flows, attached in mode 0. It is the scene's current actor.
    TestChara& Walker(double x, double y, const std::vector<cEdFlow>& flows = {}, int bFlying = 0)
    {
        g_Charas.push_back(std::make_unique<TestChara>());
        TestChara& chara = static_cast<TestChara&>(*g_Charas.back());
        cEdChara def;
        def.m_byGiant = 1;
        def.m_byOperation = 1;
        def.m_bDirFixed = 0;
        for (const cEdFlow& flow : flows)
            def.m_vFlow.push_back(flow);
        chara.cCharaObj::SetUp(&def, 0, 0, 0);
        chara.cGameObj::SetUp(static_cast<int>(g_Charas.size()), 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0,
                              bFlying ? 2 : 0, 0);
        chara.InsertFlows(chara.m_Def.m_vFlow, 0, 0);
        chara.m_dX = x + 320;
        chara.m_dY = y + 320;
        chara.ClampX(2);
        chara.ClampY(2);
        chara.UpdateScreenRect();
        m_Scene.m_lpCurActor = &chara;
        return chara;
    }

    // A definition for the character kinds: the operation ("操作" 0 player, 1 computer), scale 1,
    // 100 HP, the flows.
    static cEdChara CharaDef(int nOperation, const std::vector<cEdFlow>& flows = {}, int nFlying = 0)
    {
        cEdChara def;
        def.m_byOperation = static_cast<uint8_t>(nOperation);
        def.m_byGiant = 1;
        def.m_byFlight = static_cast<uint8_t>(nFlying);
        def.m_nHp = 100;
        for (const cEdFlow& flow : flows)
            def.m_vFlow.push_back(flow);
        return def;
    }

    // The player set up from the definition with its graphic's top-left on stage cell (column, row).
    cPlayerChara& SetUpPlayer(cEdChara def, int nColumn, int nRow)
    {
        cPlayerChara& player = Player();
        player.SetUp(1, def, 0, 0);
        player.cCharaObj::PlaceAtCell(nColumn, nRow, 1);
        player.UpdateScreenRect();
        return player;
    }

    // A computer character of the stage list set up from the definition and placed on stage cell
    // (column, row); the type may be a test kind of computer character.
    template <class T = cNpcChara>
    T& AddNpc(cEdChara def, int nColumn, int nRow, const cItemObj* lpItem = nullptr)
    {
        g_Charas.push_back(std::make_unique<T>());
        T& chara = static_cast<T&>(*g_Charas.back());
        chara.SetUp(static_cast<int>(g_Charas.size()) + 1, def, lpItem, 0, 0, 0);
        chara.PlaceAtCell(nColumn, nRow);
        return chara;
    }

    // The cell of the runtime grid under a dot of the grid.
    cEdBlock& CellAt(double x, double y)
    {
        return g_BlockGrid.At((TruncToInt(y) >> 5 << m_Scene.m_axisX.m_nShift) + (TruncToInt(x) >> 5));
    }

    // The scripted block grid's floor: a character whose feet went into a solid cell lands on it;
    // the cell under its feet becomes its foot block.
    void LandOnBlocks(cCharaObj& chara)
    {
        const double x = chara.m_dX + (chara.m_nW >> 1);
        if (chara.m_dVY >= 0 && BlockHitTest(CellAt(x, chara.m_dBottom), chara.m_nGroup))
            chara.OnBlockBelow();
        cEdBlock& under = CellAt(x, chara.m_dBottom + 1);
        chara.m_lpFootBlock = BlockHitTest(under, chara.m_nGroup) ? &under : nullptr;
    }

    // One update sub-step of a character in the play frame's order, nStep the sub-step's index:
    // timers, contact flags, trigger "常時", Move, the horizontal move, gravity, the vertical move,
    // the block grid's floor, the push decay. The result of Move.
    int SubStep(cCharaObj& chara, int nStep = 1)
    {
        m_Scene.m_nPlayStep = nStep;
        chara.TickHitCooldowns();
        chara.ClearContactFlags();
        chara.SavePrevPos();
        chara.FireTriggerSimple(kTriggerAlways);
        const int r = chara.Move(0);
        chara.MoveX();
        chara.ApplyGravity();
        chara.MoveY();
        LandOnBlocks(chara);
        chara.DecayPushX();
        chara.DecayPushY();
        return r;
    }

    // A command of the kind with a movement record.
    static cEdCmd MoveCmd(int nKind, int nTime = 1)
    {
        cEdCmd cmd = Cmd(nKind, nTime);
        cmd.m_spMove = boost::make_shared<cEdMove>();
        cmd.m_spMove->m_bUntilTarget = 0;
        return cmd;
    }

    // A solid block at stage cell (column, row).
    void SetBlock(int nColumn, int nRow)
    {
        const int nCell = ((nRow + 10) << m_Scene.m_axisX.m_nShift) + nColumn + 10;
        cEdBlock& cell = g_BlockGrid.At(nCell);
        cell.m_byBlockType = 1;
        cell.m_byIgnoreFaction = static_cast<uint8_t>(-1);
        g_BlockHits.RefreshCell(nCell);
    }

    // Key nKey (0 to 9 directions, 10 to 18 buttons) of record nPad gets the runs, newest first,
    // each {state, frames}; the older runs are empty.
    static void SetKeyRuns(int nKey, const std::vector<PadRun>& runs, int nPad = 0)
    {
        cPadState& pad = g_Pads.At(nPad);
        cVector<PadRun>& list = nKey < 10 ? pad.m_vDirRuns.At(nKey) : pad.m_vButtonRuns.At(nKey - 10);
        list.assign(cPadState::kRunCount, PadRun{0, 0});
        for (size_t i = 0; i < runs.size(); ++i)
            list.At(static_cast<int>(i)) = runs[i];
    }

    cStageScene m_Scene;
    cSystemData m_SavedSystem;
    cDatabase m_SavedDatabase;
};
