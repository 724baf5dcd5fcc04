/*
 * Edits two commands, one choosing targets by kind, faction and range, the other choosing an item
 * from one of two palettes. Both constructors size the parameters, set a new command's defaults
 * and bind the controls; OnInitDialog attaches them and calls FinishInit. In the first dialog
 * Refresh only updates which controls are usable. In the second it also keeps the item list in
 * step with the palette: ItemGetLines fills m_vItemLines in the constructor and again on each
 * refresh, and the item combo is refilled from it.
 */
#include "editor/flow/DlgCmdItemGet.h"

#include <algorithm>

#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/DataWnd.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/flow/StateCmdRules.h"
#include "project/CmdTables.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cDlgCmdVanish* cDlgCmdVanish::s_lpInstance = nullptr;
cDlgCmdItemGet* cDlgCmdItemGet::s_lpInstance = nullptr;

// Palette 0 is the common one and 1 the stage's own. Another number gives an empty list, so a
// command stored with an unexpected palette opens without items to choose from.
void ItemGetLines(std::vector<std::string>& lines, int nPalette)
{
    if (nPalette == 0)
        FillComboFromTable(lines, g_CommonPalette.m_vItem);
    else if (nPalette == 1)
        FillComboFromTable(lines, g_Stage.m_vPalItem);
    else
        lines.clear();
}

cDlgCmdVanish::cDlgCmdVanish(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdVanish::DlgProc);
    // Has to precede taking p below, because adding parameters can move the vector's storage.
    EnsureParams(3);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 1;
        for (int i = 0; i < 3; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = 0;
    }
    int32_t* p = &m_Edit.m_vParams[0];
    BindSpinEdits(m_Edits, {{IDC_VAN_FACTION, IDC_VAN_FACTION_SPIN, &p[1], 0, 7}});
    m_Combos.Resize(2);
    BindCombo(m_Combos.At(0), IDC_VAN_KIND, &p[0], g_TargetKindNames, 0);
    BindCombo(m_Combos.At(1), IDC_VAN_RANGE, &p[2], g_RangeNames, 0);
}

cDlgCmdVanish::~cDlgCmdVanish()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdVanish::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdVanish::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdVanish::Refresh()
{
    // The usable controls depend on the target kind shown now, which may differ from the one
    // stored in the command.
    if (m_hWnd)
        ApplyCtrlStates(*this, VanishStates(m_Combos.At(0).GetCurData()));
}

cDlgCmdItemGet::cDlgCmdItemGet(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdItemGet::DlgProc);
    EnsureParams(2);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 1;
        m_Edit.m_vParams[0] = 0;
        m_Edit.m_vParams[1] = 1;
    }
    int32_t* p = &m_Edit.m_vParams[0];
    // Uses the stored palette, so the item combo is bound to lines that match the stored item
    // number.
    ItemGetLines(m_vItemLines, p[0]);
    m_Combos.Resize(2);
    // A common palette entry can only take items of the common palette.
    const std::string* lpPalettes =
        g_StageDoc.g_EditMode == kEditCommonPalette ? &g_PaletteCommonOnlyNames[0] : &g_PaletteNames[0];
    BindCombo(m_Combos.At(0), IDC_IGET_PALETTE, &p[0], lpPalettes, 0);
    // Items are numbered from 1, so the first row stores 1, which is also a new command's item.
    BindCombo(m_Combos.At(1), IDC_IGET_ITEM, &p[1], &m_vItemLines, 1);
}

cDlgCmdItemGet::~cDlgCmdItemGet()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdItemGet::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdItemGet::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    FinishInit();
    // An item's own command list shows no note; the flows of its "フローの変更" command do.
    const bool bShown = ItemGetNoteShown(g_OpenDataWnd.lpChara != nullptr, g_OpenDataWnd.lpItem != nullptr,
                                         g_ItemFlowTarget != nullptr);
    ShowWindow(GetDlgItem(m_hWnd, IDC_IGET_NOTE), bShown ? SW_SHOW : SW_HIDE);
}

void cDlgCmdItemGet::Refresh()
{
    if (!m_hWnd)
        return;
    const int nPalette = m_Combos.At(0).GetCurData();
    // Without a known palette the item list and its selection stay as they are.
    if (nPalette != 0 && nPalette != 1)
        return;
    // The item shown (or, before one is, the stored one) stays, held to the palette's entries.
    cCtrlCombo<int>& items = m_Combos.At(1);
    // Read before the list is refilled, because refilling replaces the rows that the selection
    // refers to.
    const int nItem = items.GetCurSel() >= 0 ? items.GetCurData() : m_Edit.m_vParams[1];
    ItemGetLines(m_vItemLines, nPalette);
    items.FillFromVector(&m_vItemLines);
    const int nCount = static_cast<int>(m_vItemLines.size());
    // Example: with item 12 shown, changing to a palette of 5 entries selects item 5, while item 3
    // would stay 3. An empty palette is left out because std::clamp needs an upper bound not below
    // the lower one, and 0 is below 1.
    if (nCount > 0)
        items.SetCurData(std::clamp(nItem, 1, nCount));
}
