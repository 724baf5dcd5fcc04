/*
 * Checks how the stage scene evaluates lists of variable conditions, alone and as the gate of a
 * flow. The tests write known values into stage, common and character variables, build conditions
 * with one helper, and compare the scene's answer of 0 or 1. The common variables live in the
 * global story save, so the fixture keeps a copy and puts it back after each test.
 */
#include "game/scenes/StageScene.h"

#include <gtest/gtest.h>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "project/Cond.h"
#include "project/Flow.h"

namespace {

cCond VarCond(int nKind, int nNumber, int nCompare, int nValue)
{
    cCond cond;
    cond.m_byKind = static_cast<uint8_t>(nKind);
    cond.m_sNumber = static_cast<int16_t>(nNumber);
    cond.m_byCompare = static_cast<uint8_t>(nCompare);
    cond.m_nValue = nValue;
    return cond;
}

class StageCondsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene.m_vStageVars.assign(cStageScene::kStageVarCount, 0);
        m_SavedVars = g_StorySave.m_vCommonVars;
    }
    void TearDown() override { g_StorySave.m_vCommonVars = m_SavedVars; }

    cStageScene m_Scene;
    cCharaObj m_Chara;
    cVector<int32_t> m_SavedVars;
};

TEST_F(StageCondsTest, ListModesAndVariableKinds)
{
    // The rows below rest on these values: S5 = 7 makes "= 7" true and "> 7" false, and C1000 = -6
    // leaves no remainder when divided by -3.
    m_Scene.m_vStageVars.At(5) = 7;
    g_StorySave.m_vCommonVars.At(1000) = -6;
    m_Chara.m_vVars.At(8) = 3;
    const struct
    {
        const char* lpLabel;
        std::vector<cCond> conds;
        int nMode;
        int nExpected;
    } rows[] = {
        {"empty, every", {}, 0, 1},
        {"empty, one of", {}, 1, 0},
        {"empty, bad mode", {}, 2, 0},
        {"stage S5 = 7", {VarCond(2, 5, 0, 7)}, 0, 1},
        {"stage S5 > 7", {VarCond(2, 5, 4, 7)}, 0, 0},
        {"common C1000 multiple of -3", {VarCond(1, 1000, 6, -3)}, 0, 1},
        {"multiple of 0 always", {VarCond(1, 1000, 6, 0)}, 0, 1},
        {"not a multiple of 0 never", {VarCond(1, 1000, 7, 0)}, 0, 0},
        {"character variable 8 <= 3", {VarCond(3, 8, 3, 3)}, 0, 1},
        {"one false of two, every", {VarCond(2, 5, 0, 7), VarCond(3, 8, 0, 4)}, 0, 0},
        {"one true of two, one of", {VarCond(2, 5, 0, 1), VarCond(3, 8, 0, 3)}, 1, 1},
        {"non-empty, bad mode", {VarCond(2, 5, 0, 7)}, 3, 0},
        {"variable number past the list", {VarCond(3, 9, 0, 0)}, 0, 0},
        {"negative variable number", {VarCond(2, -1, 0, 0)}, 0, 0},
        {"unknown kind", {VarCond(8, 0, 0, 0)}, 0, 0},
    };
    // The rows with variable numbers 9 and -1 ask for equality with 0, so reading a missing
    // variable as 0 would turn them true and fail the test.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cVector<cCond> vConds;
        for (const cCond& cond : row.conds)
            vConds.push_back(cond);
        EXPECT_EQ(m_Scene.CheckCondList(vConds, row.nMode, m_Chara), row.nExpected);
    }
}

TEST_F(StageCondsTest, FlowLatchKeepsAListTrueOnlyWhenItsFlagIsSet)
{
    for (int bLatch = 0; bLatch <= 1; ++bLatch) {
        SCOPED_TRACE(bLatch);
        cEdFlow flow;
        flow.m_vCond.push_back(VarCond(2, 1, 0, 1));
        flow.m_bCondLatch = static_cast<uint8_t>(bLatch);
        // A new instance for each pass, so no latch carries over.
        cFlowInst inst;
        inst.m_lpFlow = &flow;

        m_Scene.m_vStageVars.At(1) = 0;
        EXPECT_EQ(m_Scene.CheckFlowConds(inst, m_Chara), 0);
        EXPECT_EQ(inst.m_bCondLatched, 0);
        m_Scene.m_vStageVars.At(1) = 1;
        EXPECT_EQ(m_Scene.CheckFlowConds(inst, m_Chara), 1);
        EXPECT_EQ(inst.m_bCondLatched, 1) << "written on every success";
        // The condition itself is false again, so only the latch can still give 1: pass 0 expects
        // 0 and pass 1 expects 1, although m_bCondLatched was set in both.
        m_Scene.m_vStageVars.At(1) = 0;
        EXPECT_EQ(m_Scene.CheckFlowConds(inst, m_Chara), bLatch);
    }

    cEdFlow open;
    open.m_byCondJudge = 1;  // "one of" over no conditions would fail, but no list means no gate
    cFlowInst inst;
    inst.m_lpFlow = &open;
    EXPECT_EQ(m_Scene.CheckFlowConds(inst, m_Chara), 1);
    EXPECT_EQ(inst.m_bCondLatched, 0);
}

} // namespace
