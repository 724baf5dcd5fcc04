#pragma once
// A stage built in g_Stage by the test and set up by the real stage scene: the globals the set-up
// reads and writes are kept and put back, compatibility switches are off, and the scene is the
// running stage scene (g_pStageScene) for the life of the test.
#include <gtest/gtest.h>

#include "game/app/GameGlobals.h"
#include "game/app/RuntimeTables.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageStart.h"
#include "project/CmdParamTable.h"
#include "project/Cond.h"
#include "project/Globals.h"
#include "project/StageLoad.h"

// The globals a stage's set-up and play change, kept when made and put back by Restore(): the system
// data, the database and the common palette.
struct cSavedStageData
{
    cSystemData system = g_SystemData;
    cDatabase database = g_Database;
    cCommonPalette palette = g_CommonPalette;
    void Restore() const
    {
        g_SystemData = system;
        g_Database = database;
        g_CommonPalette = palette;
    }
};

// The rules a test's stage runs under: every compatibility switch off, the command parameter table
// built, no title command.
inline void PlainStageRules()
{
    for (int n = 1; n <= cSystemData::kCompatCount; ++n)
        g_SystemData.Compat(n) = 0;
    InitCmdParamTable();
    g_SceneManager.m_nTitleCmd = 0;
}

// An empty 20 x 15 stage in g_Stage at the hit level (sub-steps per frame; 10 is a new stage's),
// and the flying player for (2, 9) (not placed).
inline cEdChara EmptyStageAndPlayer(int nHitLevel = 1)
{
    g_Stage.ResetToDefault();
    g_Stage.SetSize(20, 15, 0, 0);
    g_Stage.m_nHitLevel = nHitLevel;
    cEdChara player;
    player.m_byOperation = 0;
    player.m_sGraphicNo = 1;
    player.m_nHp = 100;
    player.m_byGiant = 1;
    player.m_byFlight = 1;
    player.m_sCellX = 2;
    player.m_sCellY = 9;
    return player;
}

// The load's snapshot and player copy of g_Stage, then the scene's set-up of it as stage entry 0;
// the set-up's result.
inline int SetUpTestStage(cStageScene& scene)
{
    g_StageSnapshot.CopySettingsFrom(g_Stage);
    g_PlayerDef = g_Stage.m_vCharaGrid.At(FindPlayerStart(g_Stage));
    return scene.SetStage(0, 1);
}

// Ends the stage a test set up: its objects and block grid emptied, the scene deleted and no longer
// the running one, the stage and what the set-up took from it reset.
inline void EndTestStage(cStageScene* lpScene)
{
    g_Items.clear();
    g_Charas.clear();
    g_Players.clear();
    g_BlockGrid.clear();
    g_pStageScene = nullptr;
    delete lpScene;
    g_Stage.ResetToDefault();
    g_StageSnapshot = cStage();
    g_PlayerDef = cEdChara();
}

class StageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedStory = g_StorySave;
        PlainStageRules();
        g_Pads.assign(1, cPadState());
        g_bDirectStart = 0;
        g_Stage.ResetToDefault();
        m_lpScene = new cStageScene();
        g_pStageScene = m_lpScene;
    }

    void TearDown() override
    {
        EndTestStage(m_lpScene);
        m_lpScene = nullptr;
        m_Saved.Restore();
        g_StorySave = m_SavedStory;
        g_Pads.assign(1, cPadState());
        g_bDirectStart = 0;
        g_PlayStagePath.clear();
        SetStageLoadProgram(StageLoadProgram::Editor);
    }

    // The player: 100 HP, graphic 1.
    static cEdChara PlayerRec()
    {
        cEdChara rec;
        rec.m_byOperation = 0;
        rec.m_sGraphicNo = 1;
        rec.m_nHp = 100;
        rec.m_byGiant = 1;
        return rec;
    }
    // A flying computer character (it stays where it is placed).
    static cEdChara EnemyRec()
    {
        cEdChara rec = PlayerRec();
        rec.m_byOperation = 1;
        rec.m_byFlight = 1;
        rec.m_nHp = 10;
        return rec;
    }
    static cEdBlock BlockRec(int nGraphic = 1)
    {
        cEdBlock rec;
        rec.m_sGraphicNo = static_cast<int16_t>(nGraphic);
        rec.m_byBlockType = 1;
        rec.m_byIgnoreFaction = 255;
        return rec;
    }
    static cCond StageVarIs(int nNumber, int nValue)
    {
        cCond cond;
        cond.m_byKind = 2;
        cond.m_sNumber = static_cast<int16_t>(nNumber);
        cond.m_byCompare = 0;
        cond.m_nValue = nValue;
        return cond;
    }

    // A W x H stage with the player on cell (column, row).
    void MakeStage(int nWidth, int nHeight, int nColumn, int nRow)
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(nWidth, nHeight, 0, 0), 1);
        g_Stage.PlaceChara(g_Stage.CellIndex(nColumn, nRow), PlayerRec());
    }
    void PlaceChara(int nColumn, int nRow, const cEdChara& rec)
    {
        cEdChara placed = rec;
        placed.m_sCellX = static_cast<int16_t>(nColumn);
        placed.m_sCellY = static_cast<int16_t>(nRow);
        g_Stage.PlaceChara(g_Stage.CellIndex(nColumn, nRow), placed);
    }
    void PlaceBlock(int nColumn, int nRow, const cEdBlock& rec) { g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(nColumn, nRow)) = rec; }

    // The load's snapshot and player copy, then the set-up of a stage entry.
    int SetUpStage() { return SetUpTestStage(*m_lpScene); }

    // Sets the stage up and plays it for the frames, calling onFrame after each; then the stage's
    // objects are cleared, so the same stage can be played again. False when the set-up fails.
    template <class OnFrame> bool PlayFrames(int nFrames, OnFrame onFrame)
    {
        if (SetUpStage() != 1)
            return false;
        for (int i = 0; i < nFrames; ++i) {
            m_lpScene->UpdatePlay();
            onFrame();
        }
        g_Items.clear();
        g_Charas.clear();
        g_Players.clear();
        return true;
    }

    cStageScene& Scene() { return *m_lpScene; }
    cPlayerChara& Player() { return *g_Players.At(0); }
    // The runtime cell of stage cell (column, row), to be written before the next block question
    // (the block-hit table is refreshed then).
    cEdBlock& Cell(int nColumn, int nRow)
    {
        g_BlockHits.Invalidate();
        return g_BlockGrid.At(((nRow + 10) << m_lpScene->m_axisX.m_nShift) + nColumn + 10);
    }

    cStageScene* m_lpScene = nullptr;
    cSavedStageData m_Saved;
    cStorySave m_SavedStory;
};
