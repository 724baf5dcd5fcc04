/*
 * Checks creation of a new stage through MakeNewStage, the default values a reset gives, and the
 * rule that enables the palette file controls. The rule and the defaults are tested on plain
 * values. The creation tests share a fixture that puts a recognisable stage into the globals
 * g_Stage and g_StageDoc. A successful creation must replace that stage and leave the path empty,
 * while a failed one must report once and leave both globals as they were.
 */
#include "editor/app/stage/NewStageDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxRecorder.h"

namespace {
// Gives each test a fresh sample project and an open stage whose values differ from the defaults,
// so that both replacement and survival can be seen.
class NewStage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a project
        // that is not ready.
        ASSERT_TRUE(m_Project.Ready());
        // The stage being edited: 33 wide, one block, open under its file.
        g_Stage.ResetToDefault();
        // Must follow the reset, which sets the default size of 20 x 15. A width of 33 then tells
        // this stage from a newly created one.
        g_Stage.SetSize(33, 12, 0, 0);
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(2, 2)).m_sGraphicNo = 7;
        g_StageDoc.g_StageOpen = 1;
        g_StageDoc.m_strPath = "data\\stgk\\Open.stgk_890";
    }
    void TearDown() override { g_StageDoc.Reset(); }

    // Call after each failed creation. Size, block, path and open flag are checked together, so a
    // creation that resets the globals before it finds its error is caught.
    static void ExpectStageKept()
    {
        EXPECT_EQ(g_Stage.m_nWidth, 33);
        EXPECT_EQ(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(2, 2)).m_sGraphicNo, 7);
        EXPECT_EQ(g_StageDoc.m_strPath, "data\\stgk\\Open.stgk_890");
        EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    }

    // Built before SetUp and destroyed after TearDown, so the project copy lasts for the whole
    // test.
    cSampleCopy m_Project;
};

// CountBeforeBox takes no argument and so has to count here. The value outlives a test, so a test
// that reads it sets it to 0 first.
int s_nBeforeBox = 0;
void CountBeforeBox()
{
    ++s_nBeforeBox;
}
} // namespace

TEST(NewStageRules, PaletteFileControlsFollowTheChoice)
{
    // Pairs of choice and expected result. Only choice 3 enables the controls, and a choice
    // outside 0 to 3 gives -1 rather than 0.
    const int rows[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, -1}, {-1, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(NewStagePaletteFileEnabled(r[0]), r[1]) << r[0];
}

TEST(NewStageRules, StageDefaults)
{
    cStage stage;
    // These two fields are spoiled first to show that the reset overwrites old values and does not
    // merely rely on the constructor.
    stage.m_nTimeLimit = 5;
    stage.m_strName = "old";
    stage.ResetToDefault();
    // Some rows pack several numbers into one: a box of 16 x 24 becomes 16 * 100 + 24 = 1624, a
    // position pair 1 and 0 becomes 10, and one entry in each of the three palettes becomes 111.
    const struct
    {
        const char* lpLabel;
        // Double holds these integers exactly, so one table serves all field types and the
        // comparison needs no tolerance.
        double dActual, dExpected;
    } rows[] = {
        {"time limit on", double(stage.m_bTimeLimit), 0},
        {"time limit", double(stage.m_nTimeLimit), 200},
        {"warning sound", double(stage.m_nWarnTime), 20},
        {"gravity", stage.m_dGravity, 0.4},
        {"frame rate", double(stage.m_nFrameRate), 60},
        {"hit level", double(stage.m_nHitLevel), 10},
        {"shot precision", double(stage.m_nShotPrecision), 0},
        {"z on", double(stage.m_bZOn), 1},
        {"no damage off screen", double(stage.m_bNoDamageOffScreen), 1},
        {"status window", double(stage.m_bStatusWindow), 1},
        {"no wait after clear", double(stage.m_bNoWaitAfterClear), 0},
        {"STAGE X", double(stage.m_bShowStageX), 0},
        {"READY", double(stage.m_bShowReady), 1},
        {"CLEAR", double(stage.m_bShowClear), 1},
        {"GAMEOVER", double(stage.m_bShowGameOver), 1},
        {"hero damage pause", double(stage.m_nHeroDamagePause), 0},
        {"hero same pause", double(stage.m_nHeroSamePause), 30},
        {"enemy damage pause", double(stage.m_nEnemyDamagePause), 0},
        {"enemy same pause", double(stage.m_nEnemySamePause), 30},
        {"hero walk block w", double(stage.m_nHeroBlockBox[0]), 16},
        {"hero walk block h", double(stage.m_nHeroBlockBox[1]), 24},
        {"hero fly block w", double(stage.m_nHeroBlockBox[2]), 16},
        {"hero fly block h", double(stage.m_nHeroBlockBox[3]), 16},
        {"hero block walk pos", double(stage.m_nHeroBlockPos[0]), 1},
        {"hero block fly pos", double(stage.m_nHeroBlockPos[1]), 0},
        {"hero chara walk", double(stage.m_nHeroCharaWalk[0] * 100 + stage.m_nHeroCharaWalk[1]), 1624},
        {"hero chara fly", double(stage.m_nHeroCharaFly[0] * 100 + stage.m_nHeroCharaFly[1]), 1616},
        {"hero chara pos", double(stage.m_nHeroCharaPos[0] * 10 + stage.m_nHeroCharaPos[1]), 10},
        {"hero item", double(stage.m_nHeroItemBox[0] * 100 + stage.m_nHeroItemBox[1]), 1616},
        {"hero shot", double(stage.m_nHeroShotBox[0] * 100 + stage.m_nHeroShotBox[1]), 1208},
        {"enemy walk block", double(stage.m_nEnemyBlockBox[0] * 100 + stage.m_nEnemyBlockBox[1]), 1624},
        {"enemy fly block", double(stage.m_nEnemyBlockBox[2] * 100 + stage.m_nEnemyBlockBox[3]), 1616},
        {"enemy block pos", double(stage.m_nEnemyBlockPos[0] * 10 + stage.m_nEnemyBlockPos[1]), 10},
        {"enemy chara walk", double(stage.m_nEnemyCharaWalk[0] * 100 + stage.m_nEnemyCharaWalk[1]), 1224},
        {"enemy chara fly", double(stage.m_nEnemyCharaFly[0] * 100 + stage.m_nEnemyCharaFly[1]), 1216},
        {"enemy chara pos", double(stage.m_nEnemyCharaPos[0] * 10 + stage.m_nEnemyCharaPos[1]), 10},
        {"enemy shot", double(stage.m_nEnemyShotBox[0] * 100 + stage.m_nEnemyShotBox[1]), 3030},
        {"item chara", double(stage.m_nItemCharaBox[0] * 100 + stage.m_nItemCharaBox[1]), 2828},
        {"hero shot chara", double(stage.m_nHeroShotCharaBox[0] * 100 + stage.m_nHeroShotCharaBox[1]), 1616},
        {"hero shot shot", double(stage.m_nHeroShotShotBox[0] * 100 + stage.m_nHeroShotShotBox[1]), 1616},
        {"enemy shot chara", double(stage.m_nEnemyShotCharaBox[0] * 100 + stage.m_nEnemyShotCharaBox[1]), 1616},
        {"enemy shot shot", double(stage.m_nEnemyShotShotBox[0] * 100 + stage.m_nEnemyShotShotBox[1]), 1616},
        {"undo count", double(stage.m_nUndoCount), 1},
        {"width", double(stage.m_nWidth), 20},
        {"height", double(stage.m_nHeight), 15},
        {"variable names", double(stage.m_vVarName.Size()), 1000},
        {"background layers", double(stage.m_vBackLayer.Size()), 1},
        {"layer by colour", double(stage.m_vBackLayer.Size() ? stage.m_vBackLayer[0].m_bColorFill : -1), 1},
        {"palette entries", double(stage.m_vPalBlock.Size() * 100 + stage.m_vPalChara.Size() * 10 + stage.m_vPalItem.Size()), 111},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.dActual, r.dExpected) << r.lpLabel;
    EXPECT_TRUE(stage.m_strName.empty());
    EXPECT_EQ(stage.m_vRankItem.Size(), 5);
    for (int i = 0; i < stage.m_vRankItem.Size(); ++i)
        EXPECT_EQ(stage.m_vRankItem[i], 1) << i;
    // Vanishing: enemies and items off at 0, the hero's shots on at 0, the enemies' shots on at 10.
    const int vanishOn[] = {0, 0, 0, 1, 1};
    // Indexed by k like vanishOn. Both arrays must have at least kVanishCount entries, or the loop
    // below reads past their end.
    const int vanishDist[] = {0, 0, 0, 0, 10};
    for (int k = 0; k < cStage::kVanishCount; ++k) {
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(stage.m_Vanish[k].m_bOn[side], vanishOn[k]) << k << "/" << side;
            EXPECT_EQ(stage.m_Vanish[k].m_nDist[side], vanishDist[k]) << k << "/" << side;
        }
    }
}

TEST_F(NewStage, CommonPaletteCopyLinksEveryEntryButTheFirst)
{
    // Five entries with graphic numbers 10 to 14 make the size of the copied palette recognisable.
    ResetBlockList(g_CommonPalette.m_vBlock, 5);
    for (int i = 0; i < 5; ++i)
        g_CommonPalette.m_vBlock.At(i).m_sGraphicNo = static_cast<int16_t>(10 + i);
    // The project option, not an argument of MakeNewStage, decides that copied blocks become links
    // to the common palette.
    g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][cPrjOption::kBlock] = kInheritCommon;
    ASSERT_TRUE(MakeNewStage("", kNewPaletteCommon, "", nullptr));
    // Fatal, because the checks below index entries 0 to 4.
    ASSERT_EQ(g_Stage.m_vPalBlock.Size(), 5);
    // Entry 0 stays a default block and gets no link, even though the common palette's entry 0 was
    // given graphic number 10.
    EXPECT_EQ(g_Stage.m_vPalBlock.At(0).m_sGraphicNo, cEdBlock().m_sGraphicNo);
    EXPECT_EQ(g_Stage.m_vPalBlock.At(0).m_byInheritSrc, cEdBlock().m_byInheritSrc);
    // A link carries the index of its source: stage entry 3 refers to common entry 3.
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_Stage.m_vPalBlock.At(i).m_byInheritSrc, kInheritCommon);
        EXPECT_EQ(g_Stage.m_vPalBlock.At(i).m_sInheritNo, i);
    }
    // The default width in place of the fixture's 33 proves that the open stage was replaced.
    EXPECT_EQ(g_Stage.m_nWidth, 20);
    EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    EXPECT_TRUE(g_StageDoc.m_strPath.empty());
}

TEST_F(NewStage, FailuresLeaveTheOpenStage)
{
    cBoxRecorder boxes;
    s_nBeforeBox = 0;
    // The palette file choice with an empty path fails. The callback must run exactly once for the
    // one box shown.
    EXPECT_FALSE(MakeNewStage("", kNewPaletteFile, "", &CountBeforeBox));
    ASSERT_EQ(boxes.Count(), 1u);
    // The two spaces in the message surround the empty path.
    EXPECT_EQ(boxes.Last().text, "ステージパレットファイル  が見つかりません！");
    EXPECT_EQ(s_nBeforeBox, 1);
    ExpectStageKept();

    // A missing template is reported with its full path, and a null callback is accepted. The
    // recorder still holds the first box, so only the last text is compared.
    EXPECT_FALSE(MakeNewStage("data\\stgk\\Nothing.stgk_890", kNewPaletteTemplate, "", nullptr));
    EXPECT_EQ(boxes.Last().text, "ステージファイル data\\stgk\\Nothing.stgk_890 が見つかりません！");
    ExpectStageKept();

    // A palette file that exists but does not load is reported; the stage stays.
    ASSERT_TRUE(WriteFileBytes("data\\bad.pltk", "damaged"));
    // Emptied so that the count below covers this attempt alone.
    boxes.Clear();
    EXPECT_FALSE(MakeNewStage("", kNewPaletteFile, "data\\bad.pltk", nullptr));
    EXPECT_EQ(boxes.Count(), 1u);
    ExpectStageKept();
}

TEST_F(NewStage, TemplateOfAnOlderVersionLoadsTheNewestFile)
{
    // The two files share a base name and differ in width, 21 against 44, so the loaded width
    // tells which one was read.
    cStage older;
    older.SetSize(21, 10, 0, 0);
    ASSERT_TRUE(older.SaveToPath("data\\stgk\\Tpl.stgk_850"));
    cStage newest;
    newest.SetSize(44, 10, 0, 0);
    ASSERT_TRUE(newest.SaveToPath("data\\stgk\\Tpl.stgk_890"));
    // The path names the _850 file, but the _890 file beside it must be loaded.
    ASSERT_TRUE(MakeNewStage("data\\stgk\\Tpl.stgk_850", kNewPaletteEmpty, "", nullptr));
    EXPECT_EQ(g_Stage.m_nWidth, 44);
    // The template's path is not taken over, so the new stage has no file of its own yet.
    EXPECT_TRUE(g_StageDoc.m_strPath.empty());
}
