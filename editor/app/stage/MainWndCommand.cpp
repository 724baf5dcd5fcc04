// The command table of the stage editor main window: menu 128, the toolbar, accelerators 105 and
// the commands forwarded by the group info window. Numbers without an action are ignored (their
// menu and toolbar states: MainWndRules).
#include "editor/app/stage/MainWnd.h"

#include <new>

#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/bitmap/BmpConvDlg.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/NewStageDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/PrjOptionWnd.h"
#include "editor/database/SystemSheet.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"

namespace {
const char kClearCaption[] = "データクリアの確認";
const char kClearAllText[] = "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？";
const char kClearBlocksText[] = "全てのブロックをクリアしますか？";
const char kClearCharasText[] = "全てのキャラをクリアしますか？";
const char kClearItemsText[] = "全てのアイテムをクリアしますか？";

template <class T>
void RefillGrid(cVector<T>& grid)
{
    const int nCells = grid.Size();
    grid.clear();
    grid.resize(static_cast<std::size_t>(nCells));
}
} // namespace

void cMainWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const UINT nId = LOWORD(wParam);
    if (!CommandHandled(nId))
        return;
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    switch (nId) {
    case IDM_STAGE_NEW:
    case IDM_STAGE_NEW_KEY:
        // The new stage replaces the open one: a modified stage is offered for saving first, as
        // before opening another.
        if (AskSaveStage() != IDCANCEL)
            NewStageCommand();
        break;
    case IDM_STAGE_OPEN:
    case IDM_STAGE_OPEN_KEY:
        if (AskSaveStage() != IDCANCEL)
            OpenStageCommand();
        break;
    case IDM_SAVE_ALL:
    case IDM_SAVE_ALL_KEY:
        if (bOpen)
            SaveStageCommand(1);
        break;
    case IDM_SAVE_STAGE_AS:
        if (bOpen)
            SaveStageCommand(0);
        break;
    case IDM_LOAD_STAGE_PALETTE:
        if (bOpen)
            LoadStagePaletteCommand();
        break;
    case IDM_SAVE_STAGE_PALETTE:
        if (bOpen)
            SaveStagePaletteCommand();
        break;
    case IDM_STAGE_SETTINGS:
        if (bOpen)
            StageSettingsCommand();
        break;
    case IDM_STAGE_OPTIONS:
        if (bOpen)
            StageOptionsCommand();
        break;
    case IDM_EDIT_OPTIONS:
        EditOptionsCommand();
        break;
    case IDM_DATABASE:
        HideForWindowAlone();
        if (!OpenDatabaseWnd(this, m_lpManager, &m_lpDatabaseWnd))
            ShowAfterWindowAlone();
        break;
    case IDM_SYSTEM:
        SystemCommand();
        break;
    case IDM_PRJ_OPTION:
        PrjOptionCommand();
        break;
    case IDM_TEST_PLAY:
    case IDM_TEST_PLAY_KEY:
    case IDM_TEST_PLAY_F5:
    case IDM_TEST_PLAY_BUTTON:
        if (bOpen)
            TestPlay(0);
        break;
    case IDM_TEST_PLAY_GAME:
    case IDM_TEST_PLAY_GAME_KEY:
    case IDM_TEST_PLAY_GAME_BUTTON:
        TestPlay(1);
        break;
    case IDM_STAGE_CLOSE:
        // A modified stage is offered for saving first; Cancel keeps it open.
        if (AskSaveStage() == IDCANCEL)
            break;
        SetWaitCursor();
        g_StageDoc.g_StageOpen = 0;
        g_StageDoc.m_strPath.clear();
        g_Stage.ResetToDefault();
        StageSwitch();
        g_StageDoc.g_StageModified = 0;
        SetArrowCursor();
        break;
    case IDM_SAVE_COMMON_PALETTE:
        // A failed write keeps the modified flag: the changes are still unsaved.
        if (SaveCommonPaletteFileIfChanged())
            g_StageDoc.g_CommonPaletteModified = 0;
        else
            ReportSaveFailure(g_PathTable[kPathCommonPalette]);
        break;
    case IDM_UNDO:
    case IDM_UNDO_KEY:
    case IDM_REDO:
    case IDM_REDO_KEY:
        if (!bOpen)
            break;
        // Undo or redo with no step left (its key) changes nothing.
        if (!(nId == IDM_UNDO || nId == IDM_UNDO_KEY ? g_StageDoc.m_Undo.Undo(g_Stage) : g_StageDoc.m_Undo.Redo(g_Stage)))
            break;
        UpdateUndoButtons();
        UpdateUndoMenu();
        RepaintPalettes();
        g_StageDoc.g_StageModified = 1;
        break;
    case IDM_KEY_SPACE:
        // Space: the next layer, the keys back to this window (a tool window of the layer left
        // may have had them).
        g_StageDoc.CycleLayer();
        SetFocus(m_hWnd);
        break;
    case IDM_LAYER_BLOCK:
    case IDM_LAYER_BLOCK_BUTTON:
    case IDM_LAYER_CHARA:
    case IDM_LAYER_CHARA_BUTTON:
    case IDM_LAYER_ITEM:
    case IDM_LAYER_ITEM_BUTTON:
        if (!bOpen)
            break;
        if (nId == IDM_LAYER_BLOCK || nId == IDM_LAYER_BLOCK_BUTTON)
            g_StageDoc.SelectLayer(kLayerBlock);
        else if (nId == IDM_LAYER_CHARA || nId == IDM_LAYER_CHARA_BUTTON)
            g_StageDoc.SelectLayer(kLayerChara);
        else
            g_StageDoc.SelectLayer(kLayerItem);
        SetFocus(m_hWnd);
        break;
    case IDM_CLEAR_ALL:
        ClearGrids(kUndoAll, kClearAllText);
        break;
    case IDM_CLEAR_BLOCKS:
        ClearGrids(kUndoBlocks, kClearBlocksText);
        break;
    case IDM_CLEAR_CHARAS:
        ClearGrids(kUndoCharas, kClearCharasText);
        break;
    case IDM_CLEAR_ITEMS:
        ClearGrids(kUndoItems, kClearItemsText);
        break;
    case IDM_TOGGLE_COMMON_PALETTE:
        if (bOpen)
            TogglePalettes(kToolCommonBlock, IDM_TOGGLE_COMMON_PALETTE);
        break;
    case IDM_TOGGLE_STAGE_PALETTE:
        if (bOpen)
            TogglePalettes(kToolStageBlock, IDM_TOGGLE_STAGE_PALETTE);
        break;
    case IDM_TOGGLE_GROUP_INFO:
        if (bOpen)
            ToggleGroupInfo();
        break;
    case IDM_BMP_CONVERT:
        RunBmpConvTool(this);
        break;
    case IDM_WORLD_MAP:
        WorldMapCommand();
        break;
    default:
        break;
    }
}

void cMainWnd::StageSwitch()
{
    SetupStageUndo();
    if (HWND hFrame = g_FrameWnd.GetHwnd())
        PostMessageA(hFrame, WM_USER, 1, 0);
}

void cMainWnd::ClearGrids(int nMask, const char* lpText)
{
    if (m_lpManager)
        m_lpManager->EnableAll(0);
    if (MsgBox(m_hWnd, lpText, kClearCaption, MB_YESNO) == IDYES) {
        if (m_lpManager)
            m_lpManager->EnableAll(1);
        BeginStageEdit(nMask);
        if (nMask & kUndoBlocks)
            RefillGrid(g_Stage.m_vBlockGrid);
        if (nMask & kUndoCharas)
            RefillGrid(g_Stage.m_vCharaGrid);
        if (nMask & kUndoItems)
            RefillGrid(g_Stage.m_vItemGrid);
        EndStageEdit();
    }
    if (m_lpManager)
        m_lpManager->EnableAll(1);
}

void cMainWnd::TogglePalettes(int nFirstSlot, UINT nMenuId)
{
    for (int nLayer = 0; nLayer < kLayerCount; ++nLayer) {
        cWndPlacementRec& place = EditConfig.m_aPlacements[ToolWndPlacement(nFirstSlot + nLayer)];
        place.m_nExtra = place.m_nExtra ? 0 : 1;
    }
    SaveEditConfig();
    const bool bTick = EditConfig.m_aPlacements[ToolWndPlacement(nFirstSlot)].m_nExtra != 0;
    if (m_hMenu)
        CheckMenuItem(m_hMenu, nMenuId, MF_BYCOMMAND | (bTick ? MF_CHECKED : MF_UNCHECKED));
    const int nSlot = nFirstSlot + g_StageDoc.g_EditLayer;
    if (g_StageDoc.g_EditLayer >= 0 && g_StageDoc.g_EditLayer < kLayerCount)
        ShowToolWnd(nSlot, EditConfig.m_aPlacements[ToolWndPlacement(nSlot)].m_nExtra != 0);
}

void cMainWnd::ToggleGroupInfo()
{
    cWndPlacementRec& place = EditConfig.m_aPlacements[ToolWndPlacement(kToolGroupInfo)];
    place.m_nExtra = place.m_nExtra ? 0 : 1;
    SaveEditConfig();
    if (m_hMenu)
        CheckMenuItem(m_hMenu, IDM_TOGGLE_GROUP_INFO, MF_BYCOMMAND | (place.m_nExtra ? MF_CHECKED : MF_UNCHECKED));
    if (g_StageDoc.g_EditLayer == kLayerChara)
        ShowToolWnd(kToolGroupInfo, place.m_nExtra != 0);
}

void cMainWnd::EnableAll(int bEnable)
{
    if (m_lpManager)
        m_lpManager->EnableAll(bEnable);
}

void cMainWnd::NewStageCommand()
{
    EnableAll(0);
    delete m_lpNewStageDlg;
    m_lpNewStageDlg = nullptr;
    cNewStageDlg* lpDlg = new (std::nothrow) cNewStageDlg(this, m_lpManager);
    if (!lpDlg) {
        EnableAll(1);
        ReportOutOfMemory();
        return;
    }
    m_lpNewStageDlg = lpDlg;
    const INT_PTR nResult = lpDlg->DoModal(kDlgDisableOthers);
    delete lpDlg;
    m_lpNewStageDlg = nullptr;
    EnableAll(1);
    if (nResult != 0) {
        StageSwitch();
        g_StageDoc.g_StageModified = 0;
    }
}

void cMainWnd::OpenStageCommand()
{
    EnableAll(0);
    const bool bOpened = OpenStage();
    EnableAll(1);
    if (bOpened) {
        StageSwitch();
        g_StageDoc.g_StageModified = 0;
    }
}

void cMainWnd::SaveStageCommand(int bOverwrite)
{
    EnableAll(0);
    // A failed write keeps the modified flag: the changes are still unsaved.
    if (SaveCommonPaletteFileIfChanged())
        g_StageDoc.g_CommonPaletteModified = 0;
    else
        ReportSaveFailure(g_PathTable[kPathCommonPalette]);
    if (SaveStage(bOverwrite))
        g_StageDoc.g_StageModified = 0;
    EnableAll(1);
    UpdateTitle();
    if (bOverwrite)
        SetActiveWindow(m_hWnd);
}

void cMainWnd::LoadStagePaletteCommand()
{
    EnableAll(0);
    const bool bLoaded = LoadStagePalette();
    EnableAll(1);
    if (bLoaded)
        StageSwitch();
}

void cMainWnd::SaveStagePaletteCommand()
{
    EnableAll(0);
    SaveStagePalette();
    EnableAll(1);
}

namespace {
// Runs a dialog modally with the other registered windows disabled; the previous instance in the
// slot is deleted first and the dialog afterwards.
template <class D>
void RunModalIn(cDlg*& slot, cDlg* lpOwner, cDlgManager* lpManager)
{
    delete slot;
    slot = nullptr;
    D* lpDlg = new (std::nothrow) D(lpOwner, lpManager);
    if (!lpDlg) {
        ReportOutOfMemory();
        return;
    }
    slot = lpDlg;
    lpDlg->DoModal(kDlgDisableOthers);
    delete lpDlg;
    slot = nullptr;
}
} // namespace

void cMainWnd::StageSettingsCommand()
{
    // One sheet at a time: an open one comes to the front.
    if (m_lpStageSettings) {
        if (HWND hSheet = m_lpStageSettings->GetHwnd())
            SetForegroundWindow(hSheet);
        return;
    }
    cStageSettingSheet* lpSheet = new (std::nothrow) cStageSettingSheet(this, m_lpManager, &m_lpStageSettings);
    if (!lpSheet) {
        ReportOutOfMemory();
        return;
    }
    m_lpStageSettings = lpSheet;
    if (!lpSheet->Create()) {
        delete lpSheet;
        m_lpStageSettings = nullptr;
    }
}

void cMainWnd::SystemCommand()
{
    // The sheet edits the record the other windows show: they are hidden and disabled until it
    // closes (OnSystemApplied).
    HideForWindowAlone();
    if (m_lpManager)
        m_lpManager->EnableAll(0);
    delete m_lpSystemSheet;
    m_lpSystemSheet = nullptr;
    cSystemSheet* lpSheet = new (std::nothrow) cSystemSheet(this, m_lpManager, &m_lpSystemSheet);
    if (!lpSheet) {
        ReportOutOfMemory();
        OnSystemApplied();
        return;
    }
    m_lpSystemSheet = lpSheet;
    if (!lpSheet->Create()) {
        delete lpSheet;
        m_lpSystemSheet = nullptr;
        OnSystemApplied();
    }
}

void cMainWnd::PrjOptionCommand()
{
    // The window edits the defaults the other windows use: they are hidden and disabled until it
    // closes (OnPrjOptionApplied).
    HideForWindowAlone();
    if (m_lpManager)
        m_lpManager->EnableAll(0);
    delete m_lpPrjOptionWnd;
    m_lpPrjOptionWnd = nullptr;
    cPrjOptionWnd* lpWnd = new (std::nothrow) cPrjOptionWnd(this, m_lpManager, &m_lpPrjOptionWnd);
    if (!lpWnd) {
        ReportOutOfMemory();
        OnPrjOptionApplied();
        return;
    }
    m_lpPrjOptionWnd = lpWnd;
    if (!lpWnd->CreatePages()) {
        delete lpWnd;
        m_lpPrjOptionWnd = nullptr;
        OnPrjOptionApplied();
    }
}

void cMainWnd::StageOptionsCommand()
{
    RunModalIn<cStageOptionDlg>(m_lpStageOptionDlg, this, m_lpManager);
}

void cMainWnd::EditOptionsCommand()
{
    RunModalIn<cEditOptionDlg>(m_lpEditOptionDlg, this, m_lpManager);
}

void cMainWnd::WorldMapCommand()
{
    g_WorldMapEdit.Reset();
    delete m_lpWorldMapWnd;
    m_lpWorldMapWnd = nullptr;
    cWorldMapWnd* lpWnd = new (std::nothrow) cWorldMapWnd(this, m_lpManager);
    if (!lpWnd) {
        ReportOutOfMemory();
        return;
    }
    m_lpWorldMapWnd = lpWnd;
    // The other windows are hidden here rather than by the window's show flags: those would show
    // the tool windows again as it closes, which OnWorldMapClosed then shows or hides by their
    // flags once more (each shown and hidden window costs a redraw).
    HideForWindowAlone();
    if (!lpWnd->CreateModeless(kDlgDisableOthers, 1)) {
        OnWorldMapClosed();
        return;
    }
    SetFocus(lpWnd->GetHwnd());
    g_FrameWnd.SetChildKind(cFrameWnd::kChildWorldMap);
}
