/*
 * Connects the controls of one dialog page to the fields of a copy of a block record and keeps
 * dependent controls in step. The constructor binds controls to addresses inside m_Copy;
 * OnInitDialog attaches those bindings once the window exists, and Rebind attaches them again when
 * another record is shown. The action combo decides the range and default of the X edit, and the
 * item source combo decides which lines the item combo offers. RunChangeHandlers applies these
 * dependencies in one pass and then redraws.
 */
#include "editor/chara/BlockDataWnd.h"

#include <new>

#include "common/Ctrl.h"
#include "common/MsgBox.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataPageRules.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DataPage.h"
#include "project/CondNames.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

namespace {

using namespace chip_ids;

// The block's own controls.
constexpr WORD kIdFront = 1181;
constexpr WORD kIdBlockType = 1259;
constexpr WORD kIdIgnoreFaction = 1262;
constexpr WORD kIdAction = 1263;
constexpr WORD kIdActionX = 1130;
constexpr WORD kIdActionXSpin = 1087;
constexpr WORD kIdItemSrc = 1270;
constexpr WORD kIdItemNo = 12640;
constexpr WORD kIdNoSummon = 1182;

// The eleven groups: box 1024 + i, flag i, and the controls each keeps while ticked.
const WORD kGroupName[] = {kIdName, 0};
// The position of a list in kGroups fixes its box and its flag, so a list may gain controls freely
// but must not change place. The closing 0 ends the list.
const WORD kGroupConds[] = {kIdCondList, kIdCondInsert, kIdCondEdit, kIdCondDelete, kIdCondJudge, kIdCondLatch, 0};
const WORD kGroupGraphic[] = {kIdGraphicKind, kIdGraphicNo, kIdGraphicNoSpin, kIdGraphicList, kIdFrame, kIdFrameSpin, 0};
const WORD kGroupFront[] = {kIdFront, 0};
const WORD kGroupTransparent[] = {kIdTransparent, 0};
const WORD kGroupMark[] = {kIdMarkDisp, kIdMarkNo, kIdMarkNoSpin, kIdMarkList, 0};
const WORD kGroupBlockType[] = {kIdBlockType, 0};
const WORD kGroupIgnoreFaction[] = {kIdIgnoreFaction, 0};
const WORD kGroupAction[] = {kIdAction, kIdActionX, kIdActionXSpin, 0};
const WORD kGroupItem[] = {kIdItemSrc, kIdItemNo, 0};
const WORD kGroupNoSummon[] = {kIdNoSummon, 0};
const WORD* const kGroups[kBlockGroupCount] = {
    kGroupName, kGroupConds, kGroupGraphic, kGroupFront,  kGroupTransparent, kGroupMark,
    kGroupBlockType, kGroupIgnoreFaction, kGroupAction, kGroupItem, kGroupNoSummon,
};
// Positions in kGroups, to be kept in step with it: kGroupIdxAction is 8, so its list is
// kGroupAction and its box is 1024 + 8 = 1032.
enum BlockGroup : int
{
    kGroupIdxGraphic = 2,
    kGroupIdxMark = 5,
    kGroupIdxAction = 8,
    kGroupIdxItem = 9,
};

// True in the two modes where the item source combo takes its names from g_BlockItemSrcCommonNames
// instead of g_BlockItemSrcNames.
bool CommonOnlyItems(int nMode)
{
    return nMode == kEditCommonPalette || nMode == kEditProjectDefault;
}

} // namespace

cDlgBlockData::cDlgBlockData(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cChipDataPage<cEdBlock>(IDD_BLOCK_DATA, lpHolder, lpManager,
                              {kGroupIdxGraphic, kGroupIdxMark, &BlockGraphicRange, false}),
      m_nRememberedIndex(g_EditIndex)
{
    for (int i = 0; i < kBlockGroupCount; ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), i, kGroups[i]);
    UseInheritCombos();
    // "なし" first, then the factions 0 .. 7.
    m_vIgnoreFactionConv = {255, 0, 1, 2, 3, 4, 5, 6, 7};
    BindFields();
    BindRecord(&m_Copy);
}

// Each binding keeps a pointer into m_Copy, so later records must be assigned into m_Copy; the
// bindings then stay valid.
void cDlgBlockData::BindFields()
{
    BindSharedFields();
    cEdBlock& b = m_Copy;
    struct ComboRow
    {
        WORD nId;
        unsigned char* lpValue;
        const std::string* lpNames;
    };
    // Read only while the page is built, so the item source names chosen here stay for the life of
    // the page.
    const int nMode = g_StageDoc.g_EditMode;
    const ComboRow combos[] = {
        {kIdCondJudge, &b.m_byCondJudge, g_CondModeNames},
        {kIdGraphicKind, &b.m_byGraphicKind, g_GraphicKindNames},
        {kIdTransparent, &b.m_bTransparent, g_TransparentNames},
        {kIdMarkDisp, &b.m_byMarkDisp, g_MarkDispNames},
        {kIdBlockType, &b.m_byBlockType, g_BlockTypeNames},
        {kIdIgnoreFaction, &b.m_byIgnoreFaction, g_IgnoreFactionNames},
        {kIdAction, &b.m_byAction, g_BlockActionNames},
        {kIdItemSrc, &b.m_byItemSrc, CommonOnlyItems(nMode) ? g_BlockItemSrcCommonNames : g_BlockItemSrcNames},
    };
    m_Combos.Resize(static_cast<int>(sizeof combos / sizeof combos[0]));
    for (int i = 0; i < m_Combos.Size(); ++i) {
        cBindCombo<unsigned char> bind;
        bind.Init(combos[i].nId, combos[i].lpValue, combos[i].lpNames, 0);
        // Here the position in the list is not the stored value: position 0 stands for 255 and
        // position 3 for faction 2.
        if (combos[i].nId == kIdIgnoreFaction)
            bind.lpConv = &m_vIgnoreFactionConv;
        m_Combos.At(i).Bind(bind);
    }
    // Kept apart from m_Combos because the value is a short and the lines come from m_vItemLines,
    // which changes with the item source.
    BindCombo(m_ItemCombo.At(0), kIdItemNo, &b.m_sItemNo, &m_vItemLines, 1);
    BindSpinEdits<short>(m_ShortEdits, {
                                           {kIdGraphicNo, kIdGraphicNoSpin, &b.m_sGraphicNo, 1, 999},
                                           {kIdFrame, kIdFrameSpin, &b.m_sGraphicFrame, 0, 999},
                                           {kIdMarkNo, kIdMarkNoSpin, &b.m_sMarkNo, 0, 119},
                                       });
    // The widest range; OnAction replaces it with the one of the chosen action.
    BindSpinEdits<int>(m_ActionX, {{kIdActionX, kIdActionXSpin, &b.m_nActionX, -999, 999}});
    BindChecks<unsigned char>(m_Checks, {{kIdCondLatch, &b.m_bCondLatch}, {kIdFront, &b.m_bFront}, {kIdNoSummon, &b.m_bNoSummon}});
}

// Rebuilds the lines from the palette that m_Copy's item source names; any other source leaves the
// list empty. The null cEdItem pointer serves only to tell PaletteListOf the record type.
void cDlgBlockData::FillItemLines()
{
    const int nSrc = m_Copy.m_byItemSrc;
    if (nSrc == kInheritCommon || nSrc == kInheritStage)
        FillComboFromTable(m_vItemLines, PaletteListOf(nSrc == kInheritCommon ? kPaletteCommon : kPaletteStage,
                                                       static_cast<cEdItem*>(nullptr)));
    else
        m_vItemLines.clear();
}

void cDlgBlockData::Rebind()
{
    // Palette navigation starts the action over: a stored X stays.
    m_nRememberedAction = -1;
    m_nRememberedIndex = g_EditIndex;
    // The new record may have another item source, so the lines are rebuilt before AttachFields
    // connects the item combo to them.
    FillItemLines();
    if (m_bInit && m_hWnd)
        AttachFields();
}

// m_ItemCombo and m_ActionX belong to this page alone, so they are attached here besides the
// shared fields. A further vector of its own needs a line both here and in OnInitDialog.
void cDlgBlockData::AttachFields()
{
    AttachSharedFields();
    AttachBindings(this, m_ItemCombo);
    AttachBindings(this, m_ActionX);
}

void cDlgBlockData::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdBlock>::OnInitDialog(wParam, lParam);
    AttachSharedCtrls();
    AttachCtrls(m_ItemCombo);
    AttachCtrls(m_ActionX);
    // Comes last, when the shared controls and the page's own are all attached.
    FinishInitDialog();
}

// Fits the X edit to the action selected in the combo, which may differ from the one in m_Copy.
// Without a selection nothing changes.
void cDlgBlockData::OnAction()
{
    cCtrlCombo<unsigned char>* lpAction = Combo(kIdAction);
    if (!lpAction || lpAction->GetCurSel() < 0 || m_ActionX.Size() < 1)
        return;
    const int nAction = lpAction->GetCurData();
    const BlockActionRange r = BlockActionRangeOf(nAction);
    cCtrlEditVal<int>& x = m_ActionX.At(0);
    // While the group's box is ticked, the edit keeps the state the group gave it.
    if (!Ticked(kGroupIdxAction))
        x.Enable(r.bEnabled);
    // The range is set before the value, so that a default is entered under the new action's
    // limits and not the previous ones.
    x.SetRange(r.nMin, r.nMax);
    if (BlockActionTakesDefault(m_nRememberedAction, m_nRememberedIndex, nAction, g_EditIndex))
        x.SetValue(r.nDefault);
    // Stored only after the test above; stored earlier, the action would be compared with itself
    // and a change would never show.
    m_nRememberedAction = nAction;
    m_nRememberedIndex = g_EditIndex;
}

// Refills the item combo for the source selected now. Source 0 takes no item: the combo is
// disabled unless its group is ticked, and its old lines stay.
void cDlgBlockData::OnItemPalette()
{
    cCtrlCombo<unsigned char>* lpSrc = Combo(kIdItemSrc);
    if (!lpSrc || lpSrc->GetCurSel() < 0)
        return;
    const int nSrc = lpSrc->GetCurData();
    if (!Ticked(kGroupIdxItem))
        EnableId(kIdItemNo, nSrc != 0);
    if (nSrc != 0) {
        // FillItemLines reads the source from m_Copy, so the selected one is lent to it for the
        // call and the kept one put back. The record itself is not changed by browsing the
        // sources.
        const unsigned char nKept = m_Copy.m_byItemSrc;
        m_Copy.m_byItemSrc = static_cast<unsigned char>(nSrc);
        FillItemLines();
        m_Copy.m_byItemSrc = nKept;
        m_ItemCombo.At(0).FillFromVector(&m_vItemLines);
    }
}

// Does nothing before the dialog is initialised, as the handlers read live controls. Draw follows
// the handlers so that the previews show the values they have settled.
void cDlgBlockData::RunChangeHandlers()
{
    if (!m_bInit)
        return;
    OnGraphicKind();
    OnMark();
    OnAction();
    OnItemPalette();
    Draw();
}

// The enable states come out of the change handlers, so the whole set runs again, redraw included.
void cDlgBlockData::UpdatePageEnables()
{
    RunChangeHandlers();
}

// The handlers capture nothing and get the page as an argument, which lets one static table serve
// every instance. The item number has an empty handler because no other control depends on it.
bool cDlgBlockData::DispatchOwnEvents(WPARAM wParam)
{
    using Event = cDlgEvent<cDlgBlockData>;
    static const Event kEvents[] = {
        {kCtrlCombo, kIdAction, [](cDlgBlockData* p) { p->OnAction(); }},
        {kCtrlCombo, kIdItemSrc, [](cDlgBlockData* p) { p->OnItemPalette(); }},
        {kCtrlCombo, kIdItemNo, [](cDlgBlockData*) {}},
    };
    return DispatchDlgEvents(kEvents, this, wParam);
}

// Takes every value from shown and none from m_Copy, so the preview can run ahead of the record.
void cDlgBlockData::DrawShownChip(cBitmap& bmp, const ShownChip& shown)
{
    DrawChip(bmp, 0, 0, kChipBlock, shown.nKind, shown.nNo, shown.nFrame, nullptr, shown.nDisp, shown.nMark, 0);
}

cBlockDataWnd::cBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager)
    : cDataWndOf<cEdBlock>(kLayerBlock, lpParent, lpManager)
{
}

// A failed allocation hands null to Adopt, whose result becomes the result of this method.
bool cBlockDataWnd::MakePages()
{
    return Adopt(new (std::nothrow) cDlgBlockData(this, GetManager()));
}

// Returns null when the allocation fails, so the caller has to test the result.
cDataWnd* MakeBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cBlockDataWnd(lpParent, lpManager);
}
