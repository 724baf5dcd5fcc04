/*
 * Answers questions of the main window by constant tables and plain arithmetic; no state is kept,
 * so the same arguments give the same answer. Menu and toolbar have separate row tables, both read
 * through FindRow and Enabled, where a missing row means disabled. Whether a command is acted on
 * is a third list, so a new command may need an entry in more than one place. For the tool
 * windows, ToolWndShown builds on the slot's placement and layer, and -1 stands for an unknown
 * slot.
 */
#include "editor/app/stage/MainWndRules.h"

#include <cstddef>

#include "project/EditConfig.h"
#include "resources/EditorResource.h"

namespace {
constexpr int kWheelNotch = 120;

enum CmdAvail : int
{
    kAlways,    // needs no stage
    kWithStage, // enabled while a stage is open
};

struct CmdRow
{
    UINT nId;
    CmdAvail avail;
};

// Menu 128 and the toolbar by command number. Commands not listed are grayed in the menu.
const CmdRow kMenuRows[] = {
    {IDM_STAGE_NEW, kAlways},
    {IDM_STAGE_OPEN, kAlways},
    {IDM_SAVE_COMMON_PALETTE, kAlways},
    {IDM_DATABASE, kAlways},
    {IDM_WORLD_MAP, kAlways},
    {IDM_SYSTEM, kAlways},
    {IDM_PRJ_OPTION, kAlways},
    {IDM_TEST_PLAY_GAME, kAlways},
    {IDM_BMP_CONVERT, kAlways},
    {IDM_STAGE_CLOSE, kWithStage},
    {IDM_SAVE_STAGE_AS, kWithStage},
    {IDM_SAVE_ALL, kWithStage},
    {IDM_UNDO, kWithStage},
    {IDM_REDO, kWithStage},
    {IDM_LAYER_BLOCK, kWithStage},
    {IDM_LAYER_CHARA, kWithStage},
    {IDM_LAYER_ITEM, kWithStage},
    {IDM_CLEAR_BLOCKS, kWithStage},
    {IDM_CLEAR_CHARAS, kWithStage},
    {IDM_CLEAR_ITEMS, kWithStage},
    // The item beside the three single-layer clears: with them (never enabled, it could not be
    // chosen at all).
    {IDM_CLEAR_ALL, kWithStage},
    {IDM_STAGE_SETTINGS, kWithStage},
    {IDM_LOAD_STAGE_PALETTE, kWithStage},
    {IDM_SAVE_STAGE_PALETTE, kWithStage},
    {IDM_STAGE_OPTIONS, kWithStage},
    {IDM_TEST_PLAY, kWithStage},
};

// Several buttons have numbers of their own, different from the menu item for the same action, so
// a row in the menu table does not cover them.
const CmdRow kToolRows[] = {
    {IDM_STAGE_NEW, kAlways},
    {IDM_STAGE_OPEN, kAlways},
    {IDM_TEST_PLAY_GAME_BUTTON, kAlways},
    {IDM_SAVE_ALL, kWithStage},
    {IDM_UNDO, kWithStage},
    {IDM_REDO, kWithStage},
    {IDM_LAYER_BLOCK_BUTTON, kWithStage},
    {IDM_LAYER_CHARA_BUTTON, kWithStage},
    {IDM_LAYER_ITEM_BUTTON, kWithStage},
    {IDM_TEST_PLAY_BUTTON, kWithStage},
};

// The numbers OnCommand acts on.
const UINT kHandled[] = {
    IDM_STAGE_CLOSE,
    IDM_SAVE_COMMON_PALETTE,
    IDM_UNDO,
    IDM_UNDO_KEY,
    IDM_REDO,
    IDM_REDO_KEY,
    IDM_LAYER_BLOCK,
    IDM_LAYER_BLOCK_BUTTON,
    IDM_LAYER_CHARA,
    IDM_LAYER_CHARA_BUTTON,
    IDM_LAYER_ITEM,
    IDM_LAYER_ITEM_BUTTON,
    IDM_CLEAR_ALL,
    IDM_CLEAR_BLOCKS,
    IDM_CLEAR_CHARAS,
    IDM_CLEAR_ITEMS,
    IDM_TOGGLE_COMMON_PALETTE,
    IDM_TOGGLE_STAGE_PALETTE,
    IDM_TOGGLE_GROUP_INFO,
    IDM_STAGE_NEW,
    IDM_STAGE_NEW_KEY,
    IDM_STAGE_OPEN,
    IDM_STAGE_OPEN_KEY,
    IDM_SAVE_ALL,
    IDM_SAVE_ALL_KEY,
    IDM_SAVE_STAGE_AS,
    IDM_LOAD_STAGE_PALETTE,
    IDM_SAVE_STAGE_PALETTE,
    IDM_STAGE_SETTINGS,
    IDM_STAGE_OPTIONS,
    IDM_EDIT_OPTIONS,
    IDM_TEST_PLAY,
    IDM_TEST_PLAY_KEY,
    IDM_TEST_PLAY_F5,
    IDM_TEST_PLAY_BUTTON,
    IDM_TEST_PLAY_GAME,
    IDM_TEST_PLAY_GAME_KEY,
    IDM_TEST_PLAY_GAME_BUTTON,
    IDM_KEY_SPACE,
    IDM_BMP_CONVERT,
    IDM_DATABASE,
    IDM_WORLD_MAP,
    IDM_SYSTEM,
    IDM_PRJ_OPTION,
};

// Taking the array by reference lets the compiler supply its length, so rows can be added without
// a count to keep in step. Returns null for a number without a row.
template <std::size_t N>
const CmdRow* FindRow(const CmdRow (&rows)[N], UINT nId)
{
    for (const CmdRow& row : rows) {
        if (row.nId == nId)
            return &row;
    }
    return nullptr;
}

// Accepts the null that FindRow gives for an unlisted number and answers disabled.
bool Enabled(const CmdRow* lpRow, bool bStageOpen)
{
    if (!lpRow)
        return false;
    switch (lpRow->avail) {
    case kAlways:
        return true;
    case kWithStage:
        return bStageOpen;
    default:
        return false;
    }
}
} // namespace

int WheelScrollCells(WPARAM wParam)
{
    // HIWORD is unsigned, so the cast brings the sign back: 0xFF88 would read as 65416 but becomes
    // -120. A delta of 240 then gives -2, 60 gives 0, and -360 gives 1.
    const short nDelta = static_cast<short>(HIWORD(wParam));
    if (nDelta < 0)
        return 1;
    return -(nDelta / kWheelNotch);
}

int WheelBar(int nMode, bool bCtrlHeld)
{
    switch (nMode) {
    case 0:
        return bCtrlHeld ? SB_VERT : SB_HORZ;
    case 1:
        return bCtrlHeld ? SB_HORZ : SB_VERT;
    default:
        // SB_HORZ is 0, so a caller must test for -1 and not for zero.
        return -1;
    }
}

int CentreOrigin(int nPlayer, int nBack, int nSpan, int nSize)
{
    int nOrigin = nPlayer - nBack;
    // The upper limit comes first so that 0 wins when the stage is smaller than the span. Size 30
    // and span 20 hold an origin of 15 at 10; size 10 and span 20 give -10, which the next test
    // raises to 0.
    if (nOrigin > nSize - nSpan)
        nOrigin = nSize - nSpan;
    if (nOrigin < 0)
        nOrigin = 0;
    return nOrigin;
}

int LimitLineBefore(int nLimit, int nViewOrigin)
{
    // Limit 5 in a view that starts at 2 gives 3 * 32 - 1 = 95, the last pixel before the cell.
    return (nLimit - nViewOrigin) * kCellPixels - 1;
}

int LimitLineAfter(int nLimit, int nViewOrigin)
{
    // The added cell moves to the far edge: limit 5 with origin 2 gives 4 * 32 + 1 = 129.
    return (nLimit - nViewOrigin + 1) * kCellPixels + 1;
}

MenuItemRule MenuItemState(UINT nId, bool bStageOpen)
{
    // Must come before the lookup, since the toggles have no row and would be grayed. The test
    // relies on their numbers lying together with no other command between them.
    if (nId >= IDM_TOGGLE_COMMON_PALETTE && nId <= IDM_TOGGLE_GROUP_INFO)
        return kItemUntouched;
    return Enabled(FindRow(kMenuRows, nId), bStageOpen) ? kItemEnabled : kItemGrayed;
}

bool ToolButtonEnabled(UINT nId, bool bStageOpen)
{
    return Enabled(FindRow(kToolRows, nId), bStageOpen);
}

bool CommandHandled(UINT nId)
{
    for (UINT n : kHandled) {
        if (n == nId)
            return true;
    }
    return false;
}

// The results are compared with the edited layer and also serve as a step in ToolWndPlacement, so
// their values matter.
int ToolWndLayer(int nSlot)
{
    switch (nSlot) {
    case kToolCommonBlock:
    case kToolStageBlock:
        return 0;
    case kToolCommonChara:
    case kToolStageChara:
    case kToolGroupInfo:
        return 1;
    case kToolCommonItem:
    case kToolStageItem:
        return 2;
    default:
        return -1;
    }
}

int ToolWndPlacement(int nSlot)
{
    if (nSlot == kToolGroupInfo)
        return cEditConfig::kWndCharaGroup;
    // The placements of one palette lie two apart by layer, so the common character window uses
    // kWndPalette1 + 2 and the item window kWndPalette1 + 4. The range tests depend on the order
    // of the slots in ToolWndSlot.
    if (nSlot >= kToolCommonBlock && nSlot <= kToolCommonItem)
        return cEditConfig::kWndPalette1 + 2 * ToolWndLayer(nSlot);
    if (nSlot >= kToolStageBlock && nSlot <= kToolStageItem)
        return cEditConfig::kWndPalette2 + 2 * ToolWndLayer(nSlot);
    return -1;
}

bool ToolWndShown(int nSlot, bool bStageOpen, int nEditLayer, const cEditConfig& config)
{
    const int nPlacement = ToolWndPlacement(nSlot);
    // An unknown slot must leave here, because its placement of -1 would otherwise index the array
    // below.
    if (!bStageOpen || nPlacement < 0 || ToolWndLayer(nSlot) != nEditLayer)
        return false;
    return config.m_aPlacements[nPlacement].m_nExtra != 0;
}
