// The tool windows of the stage editor main window (the common and stage palette of each layer and
// the character group info window), the data window it opens on a placed cell, and the callbacks
// of the windows that close or apply changes. Every tool-window slot may be empty.
#include "editor/app/stage/MainWnd.h"

#include <new>

#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "editor/app/DataWndHooks.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "project/Stage.h"

namespace {
// The layers tried, in order, when the edited layer's cell is empty.
const int kFallbackLayers[kLayerCount][2] = {
    {kLayerChara, kLayerItem},  // block layer
    {kLayerItem, kLayerBlock},  // character layer
    {kLayerChara, kLayerBlock}, // item layer
};

// The cell index is tested against the grid's own size, so a grid that holds no cells yet reads as
// empty instead of being indexed. Only the upper bound is tested: nCell must not be negative,
// which OpenCellData ensures by checking the coordinates first.
bool CellOccupied(int nLayer, int nCell)
{
    switch (nLayer) {
    case kLayerBlock:
        return nCell < g_Stage.m_vBlockGrid.Size() && g_Stage.m_vBlockGrid.At(nCell).IsOccupied();
    case kLayerChara:
        return nCell < g_Stage.m_vCharaGrid.Size() && g_Stage.m_vCharaGrid.At(nCell).IsOccupied();
    case kLayerItem:
        return nCell < g_Stage.m_vItemGrid.Size() && g_Stage.m_vItemGrid.At(nCell).IsOccupied();
    default:
        return false;
    }
}

// Pen element 0 of a layer becomes a copy of the palette entry, linked to it by inheritance with
// the project's default flags for records placed from that palette. An index outside the list
// leaves the pen as it is.
template <class T, class F>
void PenFromPalette(cVector<T>& pen, const cVector<T>& list, int nIndex, int nSource,
                    const std::vector<uint8_t>& vFlags, F setSource)
{
    if (nIndex < 0 || nIndex >= list.Size())
        return;
    // The pen needs at least one element before element 0 can be assigned.
    if (pen.empty())
        pen.resize(1);
    // Copy first, link second: the assignment replaces the whole record, so a source set before it
    // would be overwritten by the palette entry's own.
    pen.At(0) = list.At(nIndex);
    setSource(pen.At(0), nSource, nIndex, vFlags);
}
} // namespace

// The single place where tool windows are shown or hidden. It absorbs bad slot numbers and empty
// slots, so callers can loop over all slots without testing them.
void cMainWnd::ShowToolWnd(int nSlot, bool bShow)
{
    if (nSlot < 0 || nSlot >= kToolWndCount)
        return;
    if (cDlg* lpWnd = m_apToolWnd[nSlot])
        lpWnd->Show(bShow ? 1 : 0);
}

// May be called again: a palette that already exists is only shown or hidden by the present state,
// and just the missing ones are created.
void cMainWnd::CreatePaletteWnds()
{
    // Common and stage palette of blocks, characters and items, in that order. Each window is shown
    // when a stage is open, its layer is edited and its flag is set; otherwise it starts hidden.
    static const struct
    {
        int nSlot;
        int nPalette;
        int nKind;
    } kPalettes[] = {
        {kToolCommonBlock, kPaletteCommon, kPaletteKindBlock}, {kToolStageBlock, kPaletteStage, kPaletteKindBlock},
        {kToolCommonChara, kPaletteCommon, kPaletteKindChara}, {kToolStageChara, kPaletteStage, kPaletteKindChara},
        {kToolCommonItem, kPaletteCommon, kPaletteKindItem},   {kToolStageItem, kPaletteStage, kPaletteKindItem},
    };
    PrepareDataWindows();
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    for (const auto& p : kPalettes) {
        const bool bShow = ToolWndShown(p.nSlot, bOpen, g_StageDoc.g_EditLayer, EditConfig);
        if (m_apToolWnd[p.nSlot] || cPaletteDlg::Instance(p.nPalette, p.nKind)) {
            ShowToolWnd(p.nSlot, bShow);
            continue;
        }
        // The nothrow form gives null when memory runs out, so one failed palette is reported and
        // the loop goes on with the others.
        cPaletteDlg* lpWnd = new (std::nothrow) cPaletteDlg(this, m_lpManager, p.nPalette, p.nKind);
        if (!lpWnd) {
            ReportOutOfMemory();
            continue;
        }
        // The slot is filled before the window is created, so it can hold a dialog without a
        // window handle. That is why RepaintPalettes and OnDataClosed test GetHwnd as well as the
        // pointer.
        m_apToolWnd[p.nSlot] = lpWnd;
        // Shown without taking the activation from the main window.
        if (lpWnd->CreateModeless(0, 0) && bShow)
            ShowWindow(lpWnd->GetHwnd(), SW_SHOWNA);
    }
    // The character group window, created hidden like the palettes and shown by its flag.
    if (!m_apToolWnd[kToolGroupInfo])
        m_apToolWnd[kToolGroupInfo] = MakeGroupInfoWindow(this, m_lpManager);
    ShowToolWnd(kToolGroupInfo, ToolWndShown(kToolGroupInfo, bOpen, g_StageDoc.g_EditLayer, EditConfig));
}

// Shows the main window and then sets each slot by ToolWndShown, which means it also hides tool
// windows that do not belong to the edited layer or whose flag is off.
void cMainWnd::ShowToolWnds()
{
    Show(1);
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot)
        ShowToolWnd(nSlot, ToolWndShown(nSlot, bOpen, g_StageDoc.g_EditLayer, EditConfig));
}

// The flags in EditConfig are not changed here, so a later ShowToolWnds brings the same set back.
void cMainWnd::HideToolWnds()
{
    Show(0);
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot)
        ShowToolWnd(nSlot, false);
}

// Hides what the manager has on screen and remembers only the windows that are neither the main
// window nor a tool window. Those two sorts are left out because ShowAfterWindowAlone restores
// them by their flags. Handles are appended, so a second call adds to the list of the first.
void cMainWnd::HideForWindowAlone()
{
    if (!m_lpManager)
        return;
    for (HWND hWnd : m_lpManager->HideShown()) {
        bool bTool = hWnd == m_hWnd;
        for (const cDlg* lpTool : m_apToolWnd)
            bTool = bTool || (lpTool && lpTool->GetHwnd() == hWnd);
        if (!bTool)
            m_vHiddenForAlone.push_back(hWnd);
    }
}

void cMainWnd::ShowAfterWindowAlone()
{
    ShowToolWnds();
    std::vector<HWND> hidden;
    // The swap empties the member before the windows are shown again, so a handle is not brought
    // back a second time by the next call.
    hidden.swap(m_vHiddenForAlone);
    if (m_lpManager)
        m_lpManager->ShowAgain(hidden);
}

// Takes the layer as an argument instead of reading g_EditLayer, so the tools of a given layer can
// be shown. Without an open stage nothing changes.
void cMainWnd::ShowLayerTools(int nLayer)
{
    if (!g_StageDoc.g_StageOpen)
        return;
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot)
        ShowToolWnd(nSlot, ToolWndShown(nSlot, true, nLayer, EditConfig));
}

void cMainWnd::ShowBlockTools()
{
    ShowLayerTools(kLayerBlock);
}

void cMainWnd::ShowCharaTools()
{
    ShowLayerTools(kLayerChara);
}

void cMainWnd::ShowItemTools()
{
    ShowLayerTools(kLayerItem);
}

// Repaints only the windows that belong to the edited layer. UpdateWindow makes the repaint happen
// at once instead of waiting for the message queue to run dry.
void cMainWnd::RepaintPalettes()
{
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        cDlg* lpWnd = m_apToolWnd[nSlot];
        if (!lpWnd || !lpWnd->GetHwnd() || ToolWndLayer(nSlot) != g_StageDoc.g_EditLayer)
            continue;
        InvalidateRect(lpWnd->GetHwnd(), nullptr, FALSE);
        UpdateWindow(lpWnd->GetHwnd());
    }
}

// Opens the data window for the cell under the cursor. The edited layer has priority; if its cell
// is empty, the other two are tried in the order of kFallbackLayers, and if all three are empty
// nothing opens.
void cMainWnd::OpenCellData()
{
    const int x = g_EditCursor.Column();
    const int y = g_EditCursor.Row();
    // Checked before CellIndex, because a column past the width could otherwise turn into the
    // index of a cell that is not part of the stage.
    if (x < 0 || y < 0 || x >= g_Stage.m_nWidth || y >= g_Stage.m_nHeight)
        return;
    const int nCell = g_Stage.CellIndex(x, y);
    const int nEdited = g_StageDoc.g_EditLayer;
    // nEdited picks the row of kFallbackLayers below, so it has to be a real layer.
    if (nEdited < 0 || nEdited >= kLayerCount)
        return;
    int nLayer = -1;
    if (CellOccupied(nEdited, nCell)) {
        nLayer = nEdited;
    } else {
        // Example: the item layer is edited and the cell holds only a block. The character layer
        // is tried first and is empty, then the block layer matches and becomes nLayer.
        for (int nOther : kFallbackLayers[nEdited]) {
            if (CellOccupied(nOther, nCell)) {
                nLayer = nOther;
                break;
            }
        }
    }
    if (nLayer < 0)
        return;
    // The switch is temporary: SetLayerKeep stores the present layer as the return layer, and
    // OnDataClosed goes back to it.
    if (nLayer != nEdited)
        g_StageDoc.SetLayerKeep(nLayer);
    // The mode and the target are set before the window opens; OnDataClosed later reads the mode
    // to decide what to do.
    g_StageDoc.g_EditMode = kEditPlaced;
    switch (nLayer) {
    case kLayerBlock:
        // The target points into the grid itself, so edits reach the stage directly, and the grid
        // must not be resized while the target is in use.
        g_StageDoc.g_EditTarget.lpBlock = &g_Stage.m_vBlockGrid.At(nCell);
        break;
    case kLayerChara:
        g_StageDoc.g_EditTarget.lpChara = &g_Stage.m_vCharaGrid.At(nCell);
        break;
    default:
        g_StageDoc.g_EditTarget.lpItem = &g_Stage.m_vItemGrid.At(nCell);
        break;
    }
    OpenDataWindow(nLayer, this, m_lpManager);
}

// Common end of the three data windows. It enables the windows again, restores the tool windows,
// moves the activation to where the edit started, refreshes the pen after a palette edit and
// finally returns to the layer that was edited before.
void cMainWnd::OnDataClosed(int nLayer)
{
    const int nMode = g_StageDoc.g_EditMode;
    if (m_lpManager)
        m_lpManager->EnableAll(1);
    if (nMode != kEditProjectDefault) {
        ShowToolWnds();
        RepaintPalettes();
    }
    // Read before SelectLayer at the end, since changing the layer replaces the selected index
    // with the one remembered for the other layer.
    const int nIndex = g_StageDoc.PaletteSelection.nIndex;
    if (nMode == kEditPlaced) {
        if (m_hWnd)
            SetActiveWindow(m_hWnd);
    } else if (nMode == kEditStagePalette || nMode == kEditCommonPalette) {
        const bool bStage = nMode == kEditStagePalette;
        // Relies on the slots of one palette following each other in layer order: the character
        // layer, number 1, gives the slot right after the block slot. The result is used only once
        // nLayer is known to be in range.
        const int nSlot = (bStage ? kToolStageBlock : kToolCommonBlock) + nLayer;
        if (nLayer >= 0 && nLayer < kLayerCount && m_apToolWnd[nSlot] && m_apToolWnd[nSlot]->GetHwnd())
            SetActiveWindow(m_apToolWnd[nSlot]->GetHwnd());
        const int nSource = bStage ? kInheritStage : kInheritCommon;
        const int nFor = bStage ? cPrjOption::kForStagePlaced : cPrjOption::kForCommonPlaced;
        // The pen holds a copy, so it has to be taken anew from the edited entry; otherwise it
        // would keep the values from before the edit.
        switch (nLayer) {
        case kLayerBlock:
            PenFromPalette(g_StageDoc.g_PenBlock, bStage ? g_Stage.m_vPalBlock : g_CommonPalette.m_vBlock, nIndex,
                           nSource, g_PrjOption.m_vInheritFlags[nFor][kLayerBlock], &SetInheritSource);
            break;
        case kLayerChara:
            PenFromPalette(g_StageDoc.g_PenChara, bStage ? g_Stage.m_vPalChara : g_CommonPalette.m_vChara, nIndex,
                           nSource, g_PrjOption.m_vInheritFlags[nFor][kLayerChara], &SetInheritSourceChara);
            break;
        case kLayerItem:
            PenFromPalette(g_StageDoc.g_PenItem, bStage ? g_Stage.m_vPalItem : g_CommonPalette.m_vItem, nIndex,
                           nSource, g_PrjOption.m_vInheritFlags[nFor][kLayerItem], &SetInheritSourceItem);
            break;
        default:
            break;
        }
    }
    // The layers differ only after a temporary switch such as the one in OpenCellData.
    if (nMode != kEditProjectDefault && g_StageDoc.g_EditLayer != g_StageDoc.m_nReturnLayer)
        g_StageDoc.SelectLayer(g_StageDoc.m_nReturnLayer);
}

void cMainWnd::OnBlockDataClosed()
{
    OnDataClosed(kLayerBlock);
}

void cMainWnd::OnCharaDataClosed()
{
    OnDataClosed(kLayerChara);
}

void cMainWnd::OnItemDataClosed()
{
    OnDataClosed(kLayerItem);
}

// The common palette is validated before the stage, whose records can inherit from it.
void cMainWnd::OnDatabaseApplied()
{
    g_CommonPalette.Validate();
    g_Stage.Validate();
    if (m_lpManager)
        m_lpManager->EnableAll(1);
    ShowAfterWindowAlone();
    RepaintPalettes();
}

void cMainWnd::OnSystemApplied()
{
    OnDatabaseApplied();
}

// Unlike OnDatabaseApplied, this leaves the common palette alone and validates only the stage.
void cMainWnd::OnPrjOptionApplied()
{
    g_Stage.Validate();
    if (m_lpManager)
        m_lpManager->EnableAll(1);
    ShowAfterWindowAlone();
    RepaintPalettes();
}

// Runs for a cancelled dialog too (bApplied 0); only the undo history depends on the flag.
void cMainWnd::OnStageSettingsApplied(int bApplied)
{
    g_Stage.Validate();
    if (m_hWnd) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        // Sends the window its present client size, so the layout that follows WM_SIZE is redone
        // although the window itself was not resized.
        SendMessageA(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    }
    for (int nPalette = kPaletteCommon; nPalette <= kPaletteStage; ++nPalette) {
        for (int nKind = kPaletteKindBlock; nKind <= kPaletteKindItem; ++nKind) {
            if (cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nKind))
                lpPalette->Relayout();
        }
    }
    RepaintPalettes();
    // Setting up the history discards all its steps, so it is done only when settings were applied
    // and the slots may need another size.
    if (bApplied)
        SetupStageUndo();
    UpdateUndoButtons();
    UpdateUndoMenu();
    g_FrameWnd.SetChildKind(cFrameWnd::kChildMain);
    ShowToolWnds();
    if (m_lpManager)
        m_lpManager->EnableAll(1);
}

// Nothing is validated or repainted here, only the main window and the windows hidden with it come
// back.
void cMainWnd::OnWorldMapClosed()
{
    g_FrameWnd.SetChildKind(cFrameWnd::kChildMain);
    if (m_lpManager)
        m_lpManager->EnableAll(1);
    ShowAfterWindowAlone();
}
