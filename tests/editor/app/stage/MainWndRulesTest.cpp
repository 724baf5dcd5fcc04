#include "editor/app/stage/MainWndRules.h"

#include <gtest/gtest.h>

#include "project/EditConfig.h"
#include "resources/EditorResource.h"

namespace {
WPARAM Wheel(int nDelta, WORD nKeys = 0)
{
    return MAKEWPARAM(nKeys, static_cast<WORD>(static_cast<short>(nDelta)));
}
} // namespace

TEST(MainWndRules, WheelStepAndBar)
{
    const struct
    {
        int nDelta;
        int nCells;
    } steps[] = {
        {120, -1}, {240, -2}, {1199, -9}, {119, 0}, {0, 0},
        // A forward turn of ten notches or more goes on towards the top or left.
        {1200, -10}, {32760, -273},
        // Backward turns of any size: one cell on.
        {-120, 1}, {-600, 1}, {-1, 1}, {-32768, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nDelta);
        EXPECT_EQ(WheelScrollCells(Wheel(s.nDelta)), s.nCells);
        // The key state in the low word does not change the step.
        EXPECT_EQ(WheelScrollCells(Wheel(s.nDelta, MK_CONTROL)), s.nCells);
    }
    EXPECT_EQ(WheelBar(0, false), SB_HORZ);
    EXPECT_EQ(WheelBar(0, true), SB_VERT);
    EXPECT_EQ(WheelBar(1, false), SB_VERT);
    EXPECT_EQ(WheelBar(1, true), SB_HORZ);
    EXPECT_EQ(WheelBar(2, false), -1);
    EXPECT_EQ(WheelBar(-1, true), -1);
}

TEST(MainWndRules, CentringAndLimitLines)
{
    const struct
    {
        int nPlayer, nBack, nSpan, nSize, nOrigin;
    } rows[] = {
        {200, 10, 20, 210, 190}, {3, 10, 20, 210, 0}, {2, 7, 15, 100, 0}, {50, 7, 15, 100, 43},
        {99, 7, 15, 100, 85},    {5, 10, 20, 12, 0},  // a stage narrower than the view
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nPlayer);
        EXPECT_EQ(CentreOrigin(r.nPlayer, r.nBack, r.nSpan, r.nSize), r.nOrigin);
    }
    EXPECT_EQ(LimitLineBefore(3, 0), 95);
    EXPECT_EQ(LimitLineBefore(3, 5), -65);
    EXPECT_EQ(LimitLineAfter(10, 0), 353);
    EXPECT_EQ(LimitLineAfter(10, 4), 225);
}

TEST(MainWndRules, MenuAndToolbarStates)
{
    const struct
    {
        UINT nId;
        MenuItemRule closed, open;
    } menu[] = {
        {IDM_SAVE_COMMON_PALETTE, kItemEnabled, kItemEnabled},
        {IDM_BMP_CONVERT, kItemEnabled, kItemEnabled},
        {IDM_STAGE_CLOSE, kItemGrayed, kItemEnabled},
        {IDM_UNDO, kItemGrayed, kItemEnabled},
        {IDM_CLEAR_BLOCKS, kItemGrayed, kItemEnabled},
        {IDM_CLEAR_ALL, kItemGrayed, kItemEnabled},
        {IDM_LAYER_ITEM, kItemGrayed, kItemEnabled},
        // Windows that the editor does not have yet: grayed with or without a stage.
        {IDM_DATABASE, kItemEnabled, kItemEnabled},
        // The project-wide System settings need no stage.
        {IDM_SYSTEM, kItemEnabled, kItemEnabled},
        {IDM_PRJ_OPTION, kItemEnabled, kItemEnabled},
        {IDM_STAGE_SETTINGS, kItemGrayed, kItemEnabled},
        {IDM_WORLD_MAP, kItemEnabled, kItemEnabled},
        // Stage files, options and test play.
        {IDM_STAGE_OPEN, kItemEnabled, kItemEnabled},
        {IDM_STAGE_NEW, kItemEnabled, kItemEnabled},
        {IDM_TEST_PLAY_GAME, kItemEnabled, kItemEnabled},
        {IDM_TEST_PLAY, kItemGrayed, kItemEnabled},
        {IDM_SAVE_ALL, kItemGrayed, kItemEnabled},
        {IDM_SAVE_STAGE_AS, kItemGrayed, kItemEnabled},
        {IDM_STAGE_OPTIONS, kItemGrayed, kItemEnabled},
        {IDM_LOAD_STAGE_PALETTE, kItemGrayed, kItemEnabled},
        {IDM_TOGGLE_COMMON_PALETTE, kItemUntouched, kItemUntouched},
        {IDM_TOGGLE_GROUP_INFO, kItemUntouched, kItemUntouched},
        {12345, kItemGrayed, kItemGrayed},
    };
    for (const auto& m : menu) {
        SCOPED_TRACE(m.nId);
        EXPECT_EQ(MenuItemState(m.nId, false), m.closed);
        EXPECT_EQ(MenuItemState(m.nId, true), m.open);
        // What is enabled has an action; what is grayed for want of its window has none.
        if (m.open != kItemUntouched) {
            EXPECT_EQ(CommandHandled(m.nId), m.open == kItemEnabled);
        }
    }
    EXPECT_TRUE(ToolButtonEnabled(IDM_LAYER_BLOCK_BUTTON, true));
    EXPECT_FALSE(ToolButtonEnabled(IDM_LAYER_BLOCK_BUTTON, false));
    EXPECT_TRUE(ToolButtonEnabled(IDM_REDO, true));
    EXPECT_TRUE(ToolButtonEnabled(IDM_TEST_PLAY_BUTTON, true));
    EXPECT_FALSE(ToolButtonEnabled(IDM_TEST_PLAY_BUTTON, false));
    EXPECT_TRUE(ToolButtonEnabled(IDM_STAGE_NEW, false));
    EXPECT_TRUE(ToolButtonEnabled(IDM_TEST_PLAY_GAME_BUTTON, false));
    // Accelerators without an action in the main window; Space's moves on to the next layer.
    for (UINT nId : {IDM_KEY_COPY, IDM_KEY_INSERT, IDM_KEY_PASTE, IDM_KEY_DELETE, IDM_KEY_CUT, IDM_KEY_DUPLICATE})
        EXPECT_FALSE(CommandHandled(nId)) << nId;
    EXPECT_TRUE(CommandHandled(IDM_KEY_SPACE));
}

TEST(MainWndRules, ToolWindowsFollowLayerAndFlags)
{
    cEditConfig config;
    EXPECT_EQ(ToolWndPlacement(kToolCommonBlock), cEditConfig::kWndPalette1);
    EXPECT_EQ(ToolWndPlacement(kToolStageBlock), cEditConfig::kWndPalette2);
    EXPECT_EQ(ToolWndPlacement(kToolCommonItem), cEditConfig::kWndPalette5);
    EXPECT_EQ(ToolWndPlacement(kToolStageChara), cEditConfig::kWndPalette4);
    EXPECT_EQ(ToolWndPlacement(kToolGroupInfo), cEditConfig::kWndCharaGroup);
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        SCOPED_TRACE(nSlot);
        EXPECT_FALSE(ToolWndShown(nSlot, false, ToolWndLayer(nSlot), config));
        EXPECT_TRUE(ToolWndShown(nSlot, true, ToolWndLayer(nSlot), config));
        EXPECT_FALSE(ToolWndShown(nSlot, true, (ToolWndLayer(nSlot) + 1) % 3, config));
    }
    config.m_aPlacements[cEditConfig::kWndPalette4].m_nExtra = 0;
    EXPECT_FALSE(ToolWndShown(kToolStageChara, true, 1, config));
    EXPECT_TRUE(ToolWndShown(kToolGroupInfo, true, 1, config));
}
