#include "editor/chara/BlockDataWnd.h"

#include <new>

#include "common/Ctrl.h"
#include "common/MsgBox.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/app/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/PaletteList.h"
#include "editor/app/StageDoc.h"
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

// Controls of the page.
constexpr WORD kIdName = 1002;
constexpr WORD kIdCondJudge = 1255;
constexpr WORD kIdCondLatch = 1051;
constexpr WORD kIdGraphicNo = 1036;
constexpr WORD kIdGraphicNoSpin = 1037;
constexpr WORD kIdGraphicKind = 1254;
constexpr WORD kIdFrame = 1038;
constexpr WORD kIdFrameSpin = 1039;
constexpr WORD kIdGraphicList = 1446;
constexpr WORD kIdFront = 1181;
constexpr WORD kIdTransparent = 1258;
constexpr WORD kIdMarkDisp = 1260;
constexpr WORD kIdMarkNo = 11040;
constexpr WORD kIdMarkNoSpin = 1047;
constexpr WORD kIdMarkList = 1445;
constexpr WORD kIdBlockType = 1259;
constexpr WORD kIdIgnoreFaction = 1262;
constexpr WORD kIdAction = 1263;
constexpr WORD kIdActionX = 1130;
constexpr WORD kIdActionXSpin = 1087;
constexpr WORD kIdItemSrc = 1270;
constexpr WORD kIdItemNo = 12640;
constexpr WORD kIdNoSummon = 1182;
constexpr WORD kIdPreviewA = 1060;
constexpr WORD kIdPreviewB = 1070;
constexpr int kPreviewSize = 32;
constexpr int kNameChars = 20;

// The eleven groups: box 1024 + i, flag i, and the controls each keeps while ticked.
const WORD kGroupName[] = {kIdName, 0};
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
enum BlockGroup : int
{
    kGroupIdxGraphic = 2,
    kGroupIdxMark = 5,
    kGroupIdxAction = 8,
    kGroupIdxItem = 9,
};

bool CommonOnlyItems(int nMode)
{
    return nMode == kEditCommonPalette || nMode == kEditProjectDefault;
}

} // namespace

cDlgBlockData::cDlgBlockData(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cDataWndPage<cEdBlock>(IDD_BLOCK_DATA, lpHolder, 0, lpManager), m_nRememberedIndex(g_EditIndex)
{
    for (int i = 0; i < kBlockGroupCount; ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), i, kGroups[i]);
    UseInheritCombos();
    // "なし" first, then the factions 0 .. 7.
    m_vIgnoreFactionConv = {255, 0, 1, 2, 3, 4, 5, 6, 7};
    BindFields();
    BindRecord(&m_Copy);
}

void cDlgBlockData::BindFields()
{
    cEdBlock& b = m_Copy;
    m_Name.Bind({kIdName, &b.m_strName, kNameChars, 0, 0, 1});
    m_Conds.BindConds(kIdCondList, nullptr, &b.m_vCond, &CondListLine);
    struct ComboRow
    {
        WORD nId;
        unsigned char* lpValue;
        const std::string* lpNames;
    };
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
        if (combos[i].nId == kIdIgnoreFaction)
            bind.lpConv = &m_vIgnoreFactionConv;
        m_Combos.At(i).Bind(bind);
    }
    BindCombo(m_ItemCombo.At(0), kIdItemNo, &b.m_sItemNo, &m_vItemLines, 1);
    BindSpinEdits<short>(m_ShortEdits, {
                                           {kIdGraphicNo, kIdGraphicNoSpin, &b.m_sGraphicNo, 1, 999},
                                           {kIdFrame, kIdFrameSpin, &b.m_sGraphicFrame, 0, 999},
                                           {kIdMarkNo, kIdMarkNoSpin, &b.m_sMarkNo, 0, 119},
                                       });
    BindSpinEdits<int>(m_ActionX, {{kIdActionX, kIdActionXSpin, &b.m_nActionX, -999, 999}});
    BindChecks<unsigned char>(m_Checks, {{kIdCondLatch, &b.m_bCondLatch}, {kIdFront, &b.m_bFront}, {kIdNoSummon, &b.m_bNoSummon}});
    m_Previews[0].Bind({kIdPreviewA, kPreviewSize, kPreviewSize, -1, -1});
    m_Previews[1].Bind({kIdPreviewB, kPreviewSize, kPreviewSize, -1, -1});
}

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
    FillItemLines();
    if (m_bInit && m_hWnd)
        AttachFields();
}

void cDlgBlockData::AttachFields()
{
    m_Name.Attach(this, m_Name.GetBind());
    AttachBinding(this, m_Conds);
    AttachBindings(this, m_Combos);
    AttachBindings(this, m_ItemCombo);
    AttachBindings(this, m_ShortEdits);
    AttachBindings(this, m_ActionX);
    AttachBindings(this, m_Checks);
    m_Conds.InitCommands(kCondIdsPage);
}

void cDlgBlockData::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdBlock>::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Name);
    AttachCtrl(m_Conds);
    AttachCtrls(m_Combos);
    AttachCtrls(m_ItemCombo);
    AttachCtrls(m_ShortEdits);
    AttachCtrls(m_ActionX);
    AttachCtrls(m_Checks);
    for (cCtrlBmp& preview : m_Previews)
        AttachCtrl(preview);
    m_Conds.InitCommands(kCondIdsPage);
    if (PaletteArrowsShown(g_StageDoc.g_EditMode))
        SetNoLabel();
    UpdateCtrlsLocked();
    m_bInit = true;
    UpdateEnables();
}

bool cDlgBlockData::Ticked(int nGroup) const
{
    return nGroup >= 0 && static_cast<std::size_t>(nGroup) < m_Copy.m_bbInherit.size() &&
           m_Copy.m_bbInherit[static_cast<std::size_t>(nGroup)] != 0;
}

void cDlgBlockData::EnableId(WORD nId, bool bOn)
{
    if (m_hWnd)
        EnableDlgItem(m_hWnd, nId, bOn);
}

cCtrlCombo<unsigned char>* cDlgBlockData::Combo(WORD nId)
{
    return FindCtrlById(m_Combos, nId);
}

cCtrlEditVal<short>* cDlgBlockData::ShortEdit(WORD nId)
{
    return FindCtrlById(m_ShortEdits, nId);
}

void cDlgBlockData::OnGraphicKind()
{
    cCtrlCombo<unsigned char>* lpKind = Combo(kIdGraphicKind);
    if (!lpKind || lpKind->GetCurSel() < 0)
        return;
    const GraphicKindRange r = BlockGraphicRange(lpKind->GetCurData(), g_Database.m_CharaBmps.Size());
    if (!Ticked(kGroupIdxGraphic)) {
        EnableId(kIdFrame, r.bShiftEnabled);
        EnableId(kIdFrameSpin, r.bShiftEnabled);
        EnableId(kIdGraphicList, r.bListEnabled);
    }
    if (cCtrlEditVal<short>* lpFrame = ShortEdit(kIdFrame)) {
        if (r.bShiftEnabled) {
            lpFrame->SetRange(static_cast<short>(r.nShiftMin), static_cast<short>(r.nShiftMax));
            lpFrame->Format(lpFrame->ReadText(), true);
        }
    }
    if (cCtrlEditVal<short>* lpNo = ShortEdit(kIdGraphicNo)) {
        lpNo->SetRange(static_cast<short>(r.nNumberMin), static_cast<short>(r.nNumberMax));
        lpNo->Format(lpNo->ReadText(), true);
    }
    Draw();
}

void cDlgBlockData::OnGraphicPicker()
{
    cCtrlCombo<unsigned char>* lpKind = Combo(kIdGraphicKind);
    cCtrlEditVal<short>* lpNo = ShortEdit(kIdGraphicNo);
    if (!lpKind || !lpNo)
        return;
    short nPicked = 0;
    if (OpenGraphicPickerByKind(&nPicked, lpKind->GetCurData(), this, nullptr))
        lpNo->SetValue(nPicked);
    Draw();
}

void cDlgBlockData::OnMark()
{
    cCtrlCombo<unsigned char>* lpDisp = Combo(kIdMarkDisp);
    if (!lpDisp || lpDisp->GetCurSel() < 0)
        return;
    if (!Ticked(kGroupIdxMark)) {
        const bool bOn = MarkCtrlsEnabled(lpDisp->GetCurData());
        if (cCtrlEditVal<short>* lpNo = ShortEdit(kIdMarkNo))
            lpNo->Enable(bOn);
        EnableId(kIdMarkList, bOn);
    }
    Draw();
}

void cDlgBlockData::OnMarkPicker()
{
    cCtrlEditVal<short>* lpNo = ShortEdit(kIdMarkNo);
    if (!lpNo)
        return;
    short nPicked = 0;
    if (OpenGraphicPicker(&nPicked, kPickMark, this, nullptr))
        lpNo->SetValue(nPicked);
    Draw();
}

void cDlgBlockData::OnAction()
{
    cCtrlCombo<unsigned char>* lpAction = Combo(kIdAction);
    if (!lpAction || lpAction->GetCurSel() < 0 || m_ActionX.Size() < 1)
        return;
    const int nAction = lpAction->GetCurData();
    const BlockActionRange r = BlockActionRangeOf(nAction);
    cCtrlEditVal<int>& x = m_ActionX.At(0);
    if (!Ticked(kGroupIdxAction))
        x.Enable(r.bEnabled);
    x.SetRange(r.nMin, r.nMax);
    if (BlockActionTakesDefault(m_nRememberedAction, m_nRememberedIndex, nAction, g_EditIndex))
        x.SetValue(r.nDefault);
    m_nRememberedAction = nAction;
    m_nRememberedIndex = g_EditIndex;
}

void cDlgBlockData::OnItemPalette()
{
    cCtrlCombo<unsigned char>* lpSrc = Combo(kIdItemSrc);
    if (!lpSrc || lpSrc->GetCurSel() < 0)
        return;
    const int nSrc = lpSrc->GetCurData();
    if (!Ticked(kGroupIdxItem))
        EnableId(kIdItemNo, nSrc != 0);
    if (nSrc != 0) {
        const unsigned char nKept = m_Copy.m_byItemSrc;
        m_Copy.m_byItemSrc = static_cast<unsigned char>(nSrc);
        FillItemLines();
        m_Copy.m_byItemSrc = nKept;
        m_ItemCombo.At(0).FillFromVector(&m_vItemLines);
    }
}

void cDlgBlockData::OnInheritIndex()
{
    StoreCtrls();
    m_Copy.ApplyInherit();
    UpdateCtrlsLocked();
    UpdateEnables();
}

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

void cDlgBlockData::UpdatePageEnables()
{
    RunChangeHandlers();
}

void cDlgBlockData::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cDlgBlockData>;
    static const Event kEvents[] = {
        {kCtrlCombo, kIdInheritIndex, [](cDlgBlockData* p) { p->OnInheritIndex(); }},
        {kCtrlCombo, kIdGraphicKind, [](cDlgBlockData* p) { p->OnGraphicKind(); }},
        {kCtrlEditNum, kIdGraphicNo, [](cDlgBlockData* p) { p->Draw(); }},
        {kCtrlButton, kIdGraphicList, [](cDlgBlockData* p) { p->OnGraphicPicker(); }},
        {kCtrlEditNum, kIdFrame, [](cDlgBlockData* p) { p->Draw(); }},
        {kCtrlCombo, kIdMarkDisp, [](cDlgBlockData* p) { p->OnMark(); }},
        {kCtrlEditNum, kIdMarkNo, [](cDlgBlockData* p) { p->Draw(); }},
        {kCtrlButton, kIdMarkList, [](cDlgBlockData* p) { p->OnMarkPicker(); }},
        {kCtrlCombo, kIdAction, [](cDlgBlockData* p) { p->OnAction(); }},
        {kCtrlCombo, kIdItemSrc, [](cDlgBlockData* p) { p->OnItemPalette(); }},
        {kCtrlCombo, kIdItemNo, [](cDlgBlockData*) {}},
    };
    if (!RunCondListCommand(m_Conds, wParam, GetManager()))
        DispatchDlgEvents(kEvents, this, wParam);
    m_Conds.AfterOwnerCommand(wParam);
}

void cDlgBlockData::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD nId = LOWORD(wParam);
    // Distance conditions belong to characters: a block refuses them, and nothing changes.
    if ((nId == kCmdCondPasteKey || nId == kCmdCondPastePopup) && HasDistanceCond(m_Conds.GetCopyBuffer())) {
        ShowError("「距離条件」の貼り付けはできません！");
        return;
    }
    cDataWndPage<cEdBlock>::OnCommand(wParam, lParam);
}

INT_PTR cDlgBlockData::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (cCtrlBmp& preview : m_Previews) {
            if (lpItem && lpItem->CtlID == preview.GetId() && preview.GetBitmap().DC()) {
                BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, preview.GetBitmap().DC(), 0, 0, SRCCOPY);
                return TRUE;
            }
        }
    }
    return cDataWndPage<cEdBlock>::OnMessage(hWnd, uMsg, wParam, lParam);
}

void cDlgBlockData::Draw()
{
    if (!m_bInit || !m_hWnd)
        return;
    cCtrlCombo<unsigned char>* lpKind = Combo(kIdGraphicKind);
    cCtrlCombo<unsigned char>* lpDisp = Combo(kIdMarkDisp);
    cCtrlEditVal<short>* lpNo = ShortEdit(kIdGraphicNo);
    cCtrlEditVal<short>* lpFrame = ShortEdit(kIdFrame);
    cCtrlEditVal<short>* lpMark = ShortEdit(kIdMarkNo);
    if (!lpKind || !lpDisp || !lpNo || !lpFrame || !lpMark)
        return;
    // The chip as the controls show it now, stored or not.
    const int nKind = lpKind->GetCurData();
    const int nNo = lpNo->ReadText();
    const int nFrame = lpFrame->ReadText();
    const int nDisp = lpDisp->GetCurData();
    const int nMark = lpMark->ReadText();
    for (cCtrlBmp& preview : m_Previews) {
        cBitmap& bmp = preview.GetBitmap();
        if (!bmp.DC())
            continue;
        bmp.Fill(0);
        DrawChip(bmp, 0, 0, kChipBlock, nKind, nNo, nFrame, nullptr, nDisp, nMark, 0);
        if (HDC hDC = preview.GetWindowSurface())
            BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
    }
}

void cDlgBlockData::LoadClipboards()
{
    m_Conds.SetCopyBuffer(g_CondClipboard);
}

void cDlgBlockData::StoreClipboards()
{
    g_CondClipboard = m_Conds.GetCopyBuffer();
}

cBlockDataWnd::cBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager)
    : cDataWndOf<cEdBlock>(kLayerBlock, lpParent, lpManager)
{
}

bool cBlockDataWnd::MakePages()
{
    return Adopt(new (std::nothrow) cDlgBlockData(this, GetManager()));
}

cDataWnd* MakeBlockDataWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cBlockDataWnd(lpParent, lpManager);
}
