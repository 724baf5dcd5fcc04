/*
 * Checks the commands that show or play something (effects, sounds, back layers, arranges, code)
 * and the item commands that do the same on the player. Character commands are called straight
 * through CmdImplTable, while item commands go through RunItemCommands or their own handler table.
 * Results are read from the scene's lists and stage variables, the stage's layers and a sound
 * recorder. The effect tests rely on the one effect that SetUp puts into the global database.
 */
#include "game/objects/PresentCommands.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/objects/CmdHandlers.h"
#include "game/objects/ItemCmdHandlers.h"
#include "game/objects/ObjectCommands.h"
#include "project/CommonPalette.h"
#include "tests/game/objects/StageContext.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
class PresentCommandsTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        cDbEffect effect;
        effect.m_nWidth = 64;
        effect.m_nHeight = 48;
        cDbEffectFrame frame;
        frame.m_nFrame = 0;
        frame.m_nTime = 2;
        effect.m_Frames.push_back(frame);
        // Record 0 stays blank, so the effect becomes number 1. Number 0 is needed free because
        // the command uses it to end all effects.
        g_Database.m_Effects.resize(1);
        g_Database.m_Effects.push_back(effect);
        // Must follow the push, as the steps are built from the records present at this moment.
        BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);
    }
    void TearDown() override
    {
        // The step array is global and would otherwise carry over into the next test.
        g_EffectSteps.clear();
        m_Scene.m_lEffects.clear();
        StageContext::TearDown();
    }

    // The kind indexes the table directly, so it has to be a valid character command.
    static int Run(cCharaObj& actor, cEdCmd& cmd) { return CmdImplTable[cmd.m_byKind](actor, cmd, 0); }

    // An item command of the kind with its parameter count.
    static cEdCmd ItemCmd(int nKind)
    {
        cEdCmd cmd;
        cmd.m_bySet = 1;
        cmd.m_byKind = static_cast<int8_t>(nKind);
        // The count is asked for after set and kind are filled in. A negative count is raised to
        // 0, since the cast to size_t would turn it into a huge size.
        cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
        return cmd;
    }
};

TEST_F(PresentCommandsTest, EffectsArePlacedAndSizedByTheirKind)
{
    TestChara& a = Walker(100, 60);
    m_Scene.m_axisX.m_dPos = 0;
    m_Scene.m_axisY.m_dPos = 0;
    // The view was just moved, so the screen rectangle is brought up to date before an effect is
    // placed.
    a.UpdateScreenRect();
    struct Case
    {
        int nPos, nCellX, nCellY, nOffX, nOffY;
        // Expected top-left corner. Kind 0 centres on the screen: 320 - 16 = 304 and 240 - 12 =
        // 228. Kind 1 centres on the walker, which stands at 420, 380. Kind 3 counts 32-pixel
        // cells from the screen's corner, 2 * 32 + 1 = 65, and kind 4 adds 320 for the stage, 64 +
        // 320 = 384.
        double x, y;
    };
    // At 50 %: 32 x 24.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 304, 228},
        {0, 0, 0, -4, 6, 300, 234},
        {1, 0, 0, 0, 0, 420 + 16 - 16, 380 + 16 - 12},
        {3, 2, 1, 1, 0, 65, 32},
        {4, 2, 1, 0, 0, 384, 352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPos);
        m_Scene.m_lEffects.clear();
        cEdCmd cmd = Cmd(29, 0);
        cmd.m_vParams.At(0) = 1;
        cmd.m_vParams.At(1) = c.nPos;
        cmd.m_vParams.At(2) = c.nCellX;
        cmd.m_vParams.At(3) = c.nCellY;
        cmd.m_vParams.At(4) = c.nOffX;
        cmd.m_vParams.At(5) = c.nOffY;
        cmd.m_vParams.At(6) = 50;
        Run(a, cmd);
        ASSERT_EQ(m_Scene.m_lEffects.size(), 1u);
        const cEffectInst& e = m_Scene.m_lEffects.back();
        EXPECT_DOUBLE_EQ(e.m_dX, c.x);
        EXPECT_DOUBLE_EQ(e.m_dY, c.y);
        EXPECT_EQ(e.m_nW, 32);
        EXPECT_EQ(e.m_nH, 24);
        EXPECT_EQ(e.m_bStretched, 1);
    }
    // A kind outside the table makes none; number 0 ends them all; nothing while the game closes.
    cEdCmd bad = Cmd(29, 0);
    bad.m_vParams.At(0) = 1;
    bad.m_vParams.At(1) = 5;
    Run(a, bad);
    // The one left is from the last case above.
    EXPECT_EQ(m_Scene.m_lEffects.size(), 1u);
    cEdCmd none = Cmd(29, 0);
    Run(a, none);
    EXPECT_TRUE(m_Scene.m_lEffects.empty());
    m_Scene.m_bExit = 1;
    // The kind is made valid again, so only m_bExit can keep the effect from appearing.
    bad.m_vParams.At(1) = 0;
    Run(a, bad);
    EXPECT_TRUE(m_Scene.m_lEffects.empty());
    m_Scene.m_bExit = 0;
}

TEST_F(PresentCommandsTest, SoundsBackgroundsAndArranges)
{
    TestChara& a = Walker(100, 60);
    SoundRecorder sounds;
    cEdCmd sound = Cmd(35, 0);
    sound.m_vParams.At(0) = 3;
    sound.m_bSoundOnScreenOnly = 1;
    a.m_bOnScreen = 0;
    Run(a, sound);
    EXPECT_TRUE(sounds.Take().empty());
    a.m_bOnScreen = 1;
    Run(a, sound);
    // Take also empties the recorder, or the last check would find two sounds.
    EXPECT_EQ(sounds.Take(), std::vector<int>{19});
    sound.m_bSoundOnScreenOnly = 0;
    a.m_bOnScreen = 0;
    Run(a, sound);
    EXPECT_EQ(sounds.Take(), std::vector<int>{19});

    g_Stage.m_vBackLayer.assign(2, cStageBackLayer());
    g_Stage.m_vBackLayer.At(1).m_bShowAtStart = 1;
    cEdCmd toggle = Cmd(34, 0);
    // Layers count from 1 here, so 2 means index 1. The second parameter shows the layer with 0
    // and toggles it with 2.
    toggle.m_vParams.At(0) = 2;
    toggle.m_vParams.At(1) = 2;
    Run(a, toggle);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(1).m_bShowAtStart, 0);
    Run(a, toggle);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(1).m_bShowAtStart, 1);
    toggle.m_vParams.At(0) = 3; // no such layer
    Run(a, toggle);
    toggle.m_vParams.At(0) = 1;
    toggle.m_vParams.At(1) = 0;
    Run(a, toggle);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_bShowAtStart, 1);

    // Arranges queue on the running flow, or for an item command on the player.
    cFlowInst flow;
    m_Scene.m_lpCurFlow = &flow;
    cEdCmd arrange = Cmd(38, 0);
    arrange.m_vParams.At(0) = 11;
    Run(a, arrange);
    ASSERT_EQ(flow.m_lArranges.size(), 1u);
    EXPECT_EQ(flow.m_lArranges.front().At(0), 11);
    cEdCmd itemArrange = ItemCmd(23);
    itemArrange.m_vParams.At(0) = 12;
    ItemCmdHandlerTable[23](Player(), itemArrange);
    ASSERT_EQ(Player().m_lPendingArranges.size(), 1u);
    // The item's arrange went to the player although a flow is current, so the flow still has one.
    EXPECT_EQ(flow.m_lArranges.size(), 1u);
    // The pointer refers to a local of this test and must not outlive it.
    m_Scene.m_lpCurFlow = nullptr;

    // The chara effect and the code of the command.
    cEdCmd code = Cmd(37, 0);
    code.m_strText = "S2 = 3 * 4";
    Run(a, code);
    EXPECT_EQ(m_Scene.m_vStageVars.At(2), 12);
}

TEST_F(PresentCommandsTest, ItemCommandsRunTheCharacterCommandsOnThePlayer)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 5, 5);
    m_Scene.m_lpCurActor = nullptr;
    // Two messages: the first runs with the wait flag 0, then the item's flag is set for the second.
    cEdCmd message = ItemCmd(4);
    message.m_strText = "A";
    m_Scene.m_bItemMsgShown = 0;
    cVector<cEdCmd> messages;
    messages.push_back(message);
    EXPECT_EQ(player.RunItemCommands(messages), 0);
    EXPECT_EQ(m_Scene.m_bItemMsgShown, 1);
    EXPECT_EQ(m_Scene.m_lMessages.size(), 1u);
    m_Scene.m_lMessages.clear();

    // Status, code and the stage clear, which ends the list.
    cVector<cEdCmd> cmds;
    cEdCmd status = ItemCmd(7);
    status.m_vParams.At(0) = 1;
    status.m_vParams.At(1) = 1;
    status.m_vParams.At(2) = 9;
    // Leaves S9 at 5, which the code command then triples to 15.
    status.m_vParams.At(7) = 5;
    cmds.push_back(status);
    cEdCmd code = ItemCmd(22);
    code.m_strText = "S9 = S9 * 3";
    cmds.push_back(code);
    cmds.push_back(ItemCmd(2));
    cmds.push_back(code);
    EXPECT_EQ(player.RunItemCommands(cmds), 1);
    // A second run of the code after the clear would have given 45.
    EXPECT_EQ(m_Scene.m_vStageVars.At(9), 15);
    // Kinds outside the table do nothing.
    cVector<cEdCmd> odd;
    cEdCmd bad = ItemCmd(1);
    // Changed only now, so that the parameters were sized for a valid kind.
    bad.m_byKind = 25;
    odd.push_back(bad);
    EXPECT_EQ(player.RunItemCommands(odd), 0);
}

TEST_F(PresentCommandsTest, AnItemTakingItselfNestsSixteenDeep)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 5, 5);
    m_Scene.m_lpCurActor = nullptr;
    // The palette is global, so it is put back at the end of the test.
    cCommonPalette savedPalette = g_CommonPalette;
    cEdItem item;
    cEdCmd code = ItemCmd(22);
    code.m_strText = "S3 = S3 + 1";
    item.m_vCmd.push_back(code);
    cEdCmd take = ItemCmd(10);
    take.m_vParams.At(0) = 0;
    take.m_vParams.At(1) = 1;
    item.m_vCmd.push_back(take);
    // Both records are copies of the item, and its take command names number 1, which is the item
    // itself.
    g_CommonPalette.m_vItem.assign(2, item);
    cEdCmd first = Cmd(25, 0);
    first.m_vParams.At(1) = 1;
    Run(player, first);
    // Each level adds 1 before it takes the item again, so S3 counts the levels that ran.
    EXPECT_EQ(m_Scene.m_vStageVars.At(3), kMaxItemNesting);
    g_CommonPalette = savedPalette;
}
} // namespace
