#include "editor/chara/CharaDataWnd.h"

#include <new>

#include "common/Ctrl.h"
#include "editor/app/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/StageDoc.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataPageRules.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DataPage.h"
#include "project/CondNames.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

namespace {

constexpr int kPreviewSize = 32;
constexpr int kNameChars = 20;
constexpr WORD kIdPreviewA = 1060;
constexpr WORD kIdPreviewB = 1070;

// A combo row: control, field, name table, value of position 0.
template <class T>
struct ComboRow
{
    WORD nId;
    T* lpValue;
    const std::string* lpNames;
    const std::vector<std::string>* lpLines;
    int nFirst;
};

template <class T>
void BindCombos(cCtrlVector<cCtrlCombo<T>>& combos, const std::vector<ComboRow<T>>& rows)
{
    combos.Resize(static_cast<int>(rows.size()));
    for (int i = 0; i < combos.Size(); ++i) {
        const ComboRow<T>& r = rows[static_cast<std::size_t>(i)];
        if (r.lpLines)
            BindCombo(combos.At(i), r.nId, r.lpValue, r.lpLines, r.nFirst);
        else
            BindCombo(combos.At(i), r.nId, r.lpValue, r.lpNames, r.nFirst);
    }
}

// Page 1 (dialog 140).
namespace p1 {
constexpr WORD kName = 1002;
constexpr WORD kOperation = 1256;
constexpr WORD kPlayerNo = 1257;
constexpr WORD kFaction = 1261;
constexpr WORD kCharaId = 1263;
constexpr WORD kCondJudge = 1255;
constexpr WORD kCondLatch = 1051;
constexpr WORD kFaceRight = 1052;
constexpr WORD kClones = 1259;
constexpr WORD kClonesSpin = 1260;
const WORD kGroupName[] = {kName, 0};
const WORD kGroupOperation[] = {kOperation, 0};
const WORD kGroupFaction[] = {kFaction, 1262, 0};
const WORD kGroupCharaId[] = {kCharaId, 1264, 0};
const WORD kGroupConds[] = {kIdCondList, kIdCondInsert, kIdCondEdit, kIdCondDelete, kCondJudge, kCondLatch, 0};
const WORD kGroupFacing[] = {kFaceRight, 0};
const WORD kGroupClones[] = {kClones, kClonesSpin, 0};
const WORD kGroupOffsetX[] = {1040, 1045, 1046, 1047, 1053, 0};
const WORD kGroupOffsetY[] = {1048, 1049, 1050, 1054, 1055, 0};
const WORD* const kGroups[] = {kGroupName,  kGroupOperation, kGroupFaction,  kGroupCharaId, kGroupConds,
                               kGroupFacing, kGroupClones,    kGroupOffsetX, kGroupOffsetY};
constexpr int kFlagConds = 4;
constexpr int kFlagClones = 6;
} // namespace p1

// Page 2 (dialog 200).
namespace p2 {
constexpr WORD kGraphicKind = 1254;
constexpr WORD kGraphicNo = 1036;
constexpr WORD kGraphicNoSpin = 1037;
constexpr WORD kShift = 1038;
constexpr WORD kShiftSpin = 1039;
constexpr WORD kGraphicList = 1446;
constexpr WORD kAnimeSet = 1263;
constexpr WORD kMarkDisp = 1260;
constexpr WORD kMarkNo = 11040;
constexpr WORD kMarkList = 1445;
constexpr WORD kFlight = 1265;
constexpr WORD kInvincible = 1261;
constexpr WORD kBlock = 1262;
constexpr WORD kSight = 1267;
constexpr WORD kSightRange = 1268;
constexpr WORD kSightRangeSpin = 1269;
const WORD kGroupGraphic[] = {kGraphicKind, kGraphicNo, kGraphicNoSpin, kGraphicList, kShift, kShiftSpin, 0};
const WORD kGroupAnime[] = {kAnimeSet, 0};
const WORD kGroupZ[] = {1256, 1257, 0};
const WORD kGroupTransparent[] = {1258, 0};
const WORD kGroupStartEffect[] = {1270, 1452, 1186, 0};
const WORD kGroupDeathEffect[] = {1264, 1179, 0};
const WORD kGroupMark[] = {kMarkDisp, kMarkNo, 1047, kMarkList, 0};
const WORD kGroupDirFixed[] = {1059, 0};
const WORD kGroupFlight[] = {kFlight, 0};
const WORD kGroupInvincible[] = {kInvincible, 1271, 0};
const WORD kGroupBlock[] = {kBlock, 0};
const WORD kGroupGiant[] = {1266, 0};
const WORD kGroupScrollSync[] = {1061, 0};
const WORD kGroupSight[] = {kSight, kSightRange, kSightRangeSpin, 0};
struct Group
{
    WORD nBox;
    const WORD* lpIds;
};
const Group kGroups[] = {
    {1024, kGroupGraphic}, {1025, kGroupAnime},     {1026, kGroupZ},          {1027, kGroupTransparent},
    {1028, kGroupStartEffect}, {1029, kGroupDeathEffect}, {1030, kGroupMark}, {1031, kGroupDirFixed},
    {1032, kGroupFlight},  {1033, kGroupInvincible}, {1034, kGroupBlock},     {1035, kGroupGiant},
    {11036, kGroupScrollSync}, {1041, kGroupSight},
};
constexpr int kFirstFlag = 9;
constexpr int kFlagGraphic = 9;
constexpr int kFlagMark = 15;
constexpr int kFlagBlock = 19;
constexpr int kFlagSight = 22;
} // namespace p2

// Page 3 (dialog 143).
namespace p3 {
constexpr WORD kActRange = 1257;
constexpr WORD kActJudge = 1078;
constexpr WORD kHasGroup = 1180;
constexpr WORD kGroupNo = 1079;
constexpr WORD kGroupNoSpin = 1080;
constexpr WORD kScore = 1071;
constexpr WORD kScoreSpin = 1072;
constexpr WORD kHoldItem = 1077;
const WORD kGroupHp[] = {1061, 1062, 0};
const WORD kGroupSp[] = {1063, 1064, 0};
const WORD kGroupBodyRange[] = {1231, 0};
const WORD kGroupBodyPower[] = {1065, 1066, 0};
const WORD kGroupBodyImpact[] = {1067, 1068, 0};
const WORD kGroupBodyEffect[] = {1230, 0};
const WORD kGroupDefence[] = {1081, 1082, 0};
const WORD kGroupImpactResist[] = {1069, 1070, 0};
const WORD kGroupStopEase[] = {1259, 1260, 0};
const WORD kGroupAct[] = {kActRange, kActJudge, 0};
const WORD kGroupGroup[] = {kHasGroup, kGroupNo, kGroupNoSpin, 0};
const WORD kGroupScore[] = {kScore, kScoreSpin, 0};
const WORD kGroupHoldItem[] = {kHoldItem, 0};
const WORD* const kGroups[] = {kGroupHp,      kGroupSp,           kGroupBodyRange, kGroupBodyPower, kGroupBodyImpact,
                               kGroupBodyEffect, kGroupDefence,   kGroupImpactResist, kGroupStopEase, kGroupAct,
                               kGroupGroup,   kGroupScore,        kGroupHoldItem};
constexpr int kFirstFlag = 23;
constexpr int kFlagAct = 32;
constexpr int kFlagGroup = 33;
constexpr int kFlagScore = 34;
constexpr int kFlagHoldItem = 35;
} // namespace p3

} // namespace

// ---------------------------------------------------------------------------------------------
// cCharaPage

cCharaPage::cCharaPage(int nResId, cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
    : cDataWndPage<cEdChara>(nResId, lpHolder, nPage, lpManager)
{
}

cVector<cEdChara>& cCharaPage::Entries()
{
    auto* lpHolder = static_cast<cCharaDataWnd*>(GetHolder());
    if (GetPageIndex() != 0 && lpHolder && lpHolder->Page(0))
        return lpHolder->Page(0)->Entries();
    return m_List;
}

cBitmap* cCharaPage::Preview(int i)
{
    if (i < 0 || i >= static_cast<int>(m_vPreviewIds.size()))
        return nullptr;
    return &m_Previews[i].GetBitmap();
}

void cCharaPage::AddPreview(WORD nId)
{
    const std::size_t i = m_vPreviewIds.size();
    if (i >= 2)
        return;
    m_vPreviewIds.push_back(nId);
    m_Previews[i].Bind({nId, kPreviewSize, kPreviewSize, -1, -1});
}

void cCharaPage::AttachAll()
{
    AttachCtrls(m_Combos8);
    AttachCtrls(m_Combos16);
    AttachCtrls(m_Edits8);
    AttachCtrls(m_EditsS8);
    AttachCtrls(m_Edits16);
    AttachCtrls(m_Edits32);
    AttachCtrls(m_Checks);
    for (std::size_t i = 0; i < m_vPreviewIds.size(); ++i)
        AttachCtrl(m_Previews[i]);
}

void cCharaPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDataWndPage<cEdChara>::OnInitDialog(wParam, lParam);
    AttachOwn();
    AttachAll();
    if (PaletteArrowsShown(g_StageDoc.g_EditMode))
        SetNoLabel();
    UpdateCtrlsLocked();
    m_bInit = true;
    UpdateEnables();
}

void cCharaPage::Rebind()
{
    if (!m_bInit || !m_hWnd)
        return;
    AttachBindings(this, m_Combos8);
    AttachBindings(this, m_Combos16);
    AttachBindings(this, m_Edits8);
    AttachBindings(this, m_EditsS8);
    AttachBindings(this, m_Edits16);
    AttachBindings(this, m_Edits32);
    AttachBindings(this, m_Checks);
}

void cCharaPage::RunChangeHandlers()
{
    if (!m_bInit)
        return;
    UpdatePageEnables();
}

bool cCharaPage::Ticked(int nGroup) const
{
    return nGroup >= 0 && static_cast<std::size_t>(nGroup) < m_Copy.m_bbInherit.size() &&
           m_Copy.m_bbInherit[static_cast<std::size_t>(nGroup)] != 0;
}

void cCharaPage::EnableId(WORD nId, bool bOn)
{
    if (m_hWnd)
        EnableDlgItem(m_hWnd, nId, bOn);
}

void cCharaPage::EnableFree(int nGroup, WORD nId, bool bOn)
{
    if (!Ticked(nGroup))
        EnableId(nId, bOn);
}

void cCharaPage::OnInheritIndex()
{
    StoreCtrls();
    m_Copy.ApplyInherit();
    UpdateCtrlsLocked();
    UpdateEnables();
}

template <class F>
void cCharaPage::PaintPreview(int i, F draw)
{
    if (i < 0 || i >= static_cast<int>(m_vPreviewIds.size()))
        return;
    cBitmap& bmp = m_Previews[i].GetBitmap();
    if (!bmp.DC())
        return;
    bmp.Fill(0);
    draw(bmp);
    if (HDC hDC = m_Previews[i].GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

void cCharaPage::Draw()
{
    if (m_bInit && m_hWnd)
        DrawPreviews();
}

INT_PTR cCharaPage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && lParam) {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (std::size_t i = 0; i < m_vPreviewIds.size(); ++i) {
            const cBitmap& bmp = m_Previews[i].GetBitmap();
            if (lpItem->CtlID == m_vPreviewIds[i] && bmp.DC()) {
                BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
                return TRUE;
            }
        }
    }
    return cDataWndPage<cEdChara>::OnMessage(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Page 1

cCharaDataPage1::cCharaDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA1, lpHolder, 0, lpManager)
{
    // The record itself gets its default flow, whatever happens to the window.
    if (cEdChara* lpTarget = DataTarget(static_cast<cEdChara*>(nullptr))) {
        if (lpTarget->m_vFlow.empty()) {
            lpTarget->m_vFlow.push_back(cEdFlow());
            m_Copy = *lpTarget;
        }
    }
    for (int i = 0; i < 9; ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), i, p1::kGroups[i]);
    UseInheritCombos();
    cEdChara& c = m_Copy;
    m_Name.Bind({p1::kName, &c.m_strName, kNameChars, 0, 0, 1});
    m_Conds.BindConds(kIdCondList, nullptr, &c.m_vCond, &AppearanceCondLine);
    BindCombos<unsigned char>(m_Combos8, {
                                             {p1::kOperation, &c.m_byOperation, g_OperationNames, nullptr, 0},
                                             {p1::kPlayerNo, &c.m_byPlayerNo, g_PlayerNoNames, nullptr, 0},
                                             {p1::kCondJudge, &c.m_byCondJudge, g_CondModeNames, nullptr, 0},
                                         });
    BindSpinEdits<unsigned char>(m_Edits8, {
                                               {p1::kFaction, 1262, &c.m_byFaction, 0, 7},
                                               {p1::kCharaId, 1264, &c.m_byCharaId, 0, 99},
                                               {p1::kClones, p1::kClonesSpin, &c.m_byCloneCount, 0, 32},
                                           });
    BindSpinEdits<short>(m_Edits16, {
                                        {1040, 1045, &c.m_sOffsetX, -640, 640},
                                        {1046, 1047, &c.m_sCloneStepX, -640, 640},
                                        {1048, 1049, &c.m_sOffsetY, -640, 640},
                                        {1050, 1054, &c.m_sCloneStepY, -640, 640},
                                    });
    BindChecks<unsigned char>(m_Checks, {
                                            {p1::kCondLatch, &c.m_bCondLatch},
                                            {p1::kFaceRight, &c.m_bFaceRight},
                                            {1053, &c.m_bMirrorX},
                                            {1055, &c.m_bMirrorY},
                                        });
    AddPreview(kIdPreviewA);
    BindRecord(&m_Copy);
}

void cCharaDataPage1::AttachOwn()
{
    AttachCtrl(m_Name);
    AttachCtrl(m_Conds);
    m_Conds.InitCommands(kCondIdsPage);
}

void cCharaDataPage1::Rebind()
{
    cCharaPage::Rebind();
    if (!m_bInit || !m_hWnd)
        return;
    m_Name.Attach(this, m_Name.GetBind());
    AttachBinding(this, m_Conds);
    m_Conds.InitCommands(kCondIdsPage);
}

void cCharaDataPage1::UpdateOperationEnables()
{
    cCtrlCombo<unsigned char>* lpOp = Combo8(p1::kOperation);
    const int nOp = lpOp && lpOp->GetCurSel() >= 0 ? lpOp->GetCurData() : m_Copy.m_byOperation;
    const bool bOn = CharaAppearanceEnabled(nOp);
    for (const WORD* p = p1::kGroupConds; *p; ++p)
        EnableFree(p1::kFlagConds, *p, bOn);
    for (const WORD* p = p1::kGroupClones; *p; ++p)
        EnableFree(p1::kFlagClones, *p, bOn);
    if (!CharaOperationEditable(g_StageDoc.g_EditMode)) {
        EnableId(p1::kOperation, false);
        EnableId(1025, false);
    }
}

void cCharaDataPage1::UpdatePageEnables()
{
    if (!m_bInit)
        return;
    UpdateOperationEnables();
    DrawPreviews();
}

void cCharaDataPage1::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage1>;
    static const Event kEvents[] = {
        {kCtrlCombo, kIdInheritIndex, [](cCharaDataPage1* p) { p->OnInheritIndex(); }},
        {kCtrlCombo, p1::kOperation,
         [](cCharaDataPage1* p) {
             if (IsWindowEnabled(GetDlgItem(p->GetHwnd(), p1::kOperation)))
                 p->UpdateOperationEnables();
         }},
        {kCtrlCheck, p1::kFaceRight, [](cCharaDataPage1* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p1::kClones, [](cCharaDataPage1*) {}},
    };
    if (!RunCondListCommand(m_Conds, wParam, GetManager()))
        DispatchDlgEvents(kEvents, this, wParam);
    m_Conds.AfterOwnerCommand(wParam);
}

void cCharaDataPage1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCharaPage::OnCommand(wParam, lParam);
}

void cCharaDataPage1::DrawPreviews()
{
    // The copy, facing as check 1052 shows now.
    cEdChara shown = m_Copy;
    shown.m_bFaceRight = IsDlgButtonChecked(m_hWnd, p1::kFaceRight) == BST_CHECKED ? 1 : 0;
    PaintPreview(0, [&](cBitmap& bmp) { DrawRecordGraphic(bmp, 0, 0, &shown, 0); });
}

void cCharaDataPage1::LoadClipboards()
{
    m_Conds.SetCopyBuffer(g_CondClipboard);
}

void cCharaDataPage1::StoreClipboards()
{
    g_CondClipboard = m_Conds.GetCopyBuffer();
}

// ---------------------------------------------------------------------------------------------
// Page 2

cCharaDataPage2::cCharaDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA2, lpHolder, 1, lpManager)
{
    for (int i = 0; i < static_cast<int>(sizeof p2::kGroups / sizeof p2::kGroups[0]); ++i)
        AddInheritGroup(p2::kGroups[i].nBox, p2::kFirstFlag + i, p2::kGroups[i].lpIds);
    FillDbLines();
    cEdChara& c = m_Copy;
    BindCombos<unsigned char>(m_Combos8, {
                                             {p2::kGraphicKind, &c.m_byGraphicKind, g_GraphicKindNames, nullptr, 0},
                                             {1258, &c.m_bTransparent, g_TransparentNames, nullptr, 0},
                                             {1452, &c.m_byStartEffectExec, g_CharaEffectExecNames, nullptr, 0},
                                             {1179, &c.m_byDeathEffectExec, g_CharaEffectExecNames, nullptr, 0},
                                             {p2::kMarkDisp, &c.m_byMarkDisp, g_MarkDispNames, nullptr, 0},
                                             {p2::kFlight, &c.m_byFlight, g_FlightNames, nullptr, 0},
                                             {p2::kInvincible, &c.m_byInvincible, g_InvincibleNames, nullptr, 0},
                                             {1271, &c.m_byInvincibleEffect, g_InvincibleColorNames, nullptr, 0},
                                             {p2::kBlock, &c.m_bBlock, g_TransparentNames, nullptr, 0},
                                             {1266, &c.m_byGiant, g_GiantNames, nullptr, 1},
                                             {p2::kSight, &c.m_byViewShape, g_ViewShapeNames, nullptr, 0},
                                         });
    BindCombos<short>(m_Combos16, {
                                      {p2::kAnimeSet, &c.m_sAnimeSet, nullptr, &m_vAnimeSets, 0},
                                      {1270, &c.m_sStartEffect, nullptr, &m_vCharaEffects, 0},
                                      {1264, &c.m_sDeathEffect, nullptr, &m_vCharaEffects, 0},
                                  });
    BindSpinEdits<short>(m_Edits16, {
                                        {p2::kGraphicNo, p2::kGraphicNoSpin, &c.m_sGraphicNo, 1, 999},
                                        {p2::kShift, p2::kShiftSpin, &c.m_sGraphicShift, -999, 999},
                                        {p2::kMarkNo, 1047, &c.m_sMarkNo, 0, 119},
                                    });
    BindSpinEdits<unsigned char>(m_Edits8, {
                                               {1256, 1257, &c.m_byZ, 0, 7},
                                               {p2::kSightRange, p2::kSightRangeSpin, &c.m_byViewRange, 0, 40},
                                           });
    BindChecks<unsigned char>(m_Checks, {{1186, &c.m_bStartEffectLoop}, {1059, &c.m_bDirFixed}, {1061, &c.m_bScrollSync}});
    AddPreview(kIdPreviewA);
    AddPreview(kIdPreviewB);
    BindRecord(&m_Copy);
}

void cCharaDataPage2::FillDbLines()
{
    BuildDbItemNames(m_vAnimeSets, g_Database.m_AnimeSets, nullptr, 0, 2, 1);
    BuildDbItemNames(m_vCharaEffects, g_Database.m_CharaEffects, "なし", 0, 3, 0);
}

void cCharaDataPage2::OnGraphicKind()
{
    cCtrlCombo<unsigned char>* lpKind = Combo8(p2::kGraphicKind);
    if (!lpKind || lpKind->GetCurSel() < 0 || Ticked(p2::kFlagGraphic))
        return;
    const GraphicKindRange r = CharaGraphicRange(lpKind->GetCurData(), g_Database.m_CharaBmps.Size());
    EnableId(p2::kShift, r.bShiftEnabled);
    EnableId(p2::kShiftSpin, r.bShiftEnabled);
    EnableId(p2::kGraphicList, r.bListEnabled);
    if (cCtrlEditVal<short>* lpShift = Edit16(p2::kShift); lpShift && r.bShiftEnabled) {
        lpShift->SetRange(static_cast<short>(r.nShiftMin), static_cast<short>(r.nShiftMax));
        lpShift->Format(lpShift->ReadText(), true);
    }
    if (cCtrlEditVal<short>* lpNo = Edit16(p2::kGraphicNo)) {
        lpNo->SetRange(static_cast<short>(r.nNumberMin), static_cast<short>(r.nNumberMax));
        lpNo->Format(lpNo->ReadText(), true);
    }
}

void cCharaDataPage2::OnGraphicPicker()
{
    cCtrlCombo<unsigned char>* lpKind = Combo8(p2::kGraphicKind);
    cCtrlEditVal<short>* lpNo = Edit16(p2::kGraphicNo);
    short nPicked = 0;
    if (lpKind && lpNo && OpenGraphicPickerByKind(&nPicked, lpKind->GetCurData(), this, nullptr))
        lpNo->SetValue(nPicked);
    DrawPreviews();
}

void cCharaDataPage2::OnMark()
{
    cCtrlCombo<unsigned char>* lpDisp = Combo8(p2::kMarkDisp);
    if (!lpDisp || lpDisp->GetCurSel() < 0)
        return;
    const bool bOn = MarkCtrlsEnabled(lpDisp->GetCurData());
    EnableFree(p2::kFlagMark, p2::kMarkNo, bOn);
    EnableFree(p2::kFlagMark, 1047, bOn);
    EnableFree(p2::kFlagMark, p2::kMarkList, bOn);
}

void cCharaDataPage2::OnMarkPicker()
{
    cCtrlEditVal<short>* lpNo = Edit16(p2::kMarkNo);
    short nPicked = 0;
    if (lpNo && OpenGraphicPicker(&nPicked, kPickMark, this, nullptr))
        lpNo->SetValue(nPicked);
    DrawPreviews();
}

void cCharaDataPage2::OnSight()
{
    if (Ticked(p2::kFlagSight))
        return;
    cCtrlCombo<unsigned char>* lpShape = Combo8(p2::kSight);
    const int nShape = lpShape && lpShape->GetCurSel() >= 0 ? lpShape->GetCurData() : m_Copy.m_byViewShape;
    const SightEnables e = CharaSightEnables(m_Copy.m_byOperation, nShape);
    EnableId(p2::kSight, e.bShape);
    EnableId(p2::kSightRange, e.bRange);
    EnableId(p2::kSightRangeSpin, e.bRange);
}

void cCharaDataPage2::UpdatePageEnables()
{
    if (!m_bInit)
        return;
    EnableFree(p2::kFlagBlock, p2::kBlock, CharaBlockEnabled(m_Copy.m_byOperation));
    OnSight();
    OnGraphicKind();
    OnMark();
    DrawPreviews();
}

void cCharaDataPage2::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage2>;
    static const Event kEvents[] = {
        {kCtrlCombo, p2::kGraphicKind,
         [](cCharaDataPage2* p) {
             p->OnGraphicKind();
             p->DrawPreviews();
         }},
        {kCtrlEditNum, p2::kGraphicNo, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p2::kShift, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p2::kMarkNo, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kFlight, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kInvincible, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlCombo, p2::kBlock, [](cCharaDataPage2* p) { p->DrawPreviews(); }},
        {kCtrlButton, p2::kGraphicList, [](cCharaDataPage2* p) { p->OnGraphicPicker(); }},
        {kCtrlCombo, p2::kMarkDisp,
         [](cCharaDataPage2* p) {
             p->OnMark();
             p->DrawPreviews();
         }},
        {kCtrlButton, p2::kMarkList, [](cCharaDataPage2* p) { p->OnMarkPicker(); }},
        {kCtrlCombo, p2::kSight, [](cCharaDataPage2* p) { p->OnSight(); }},
    };
    DispatchDlgEvents(kEvents, this, wParam);
}

void cCharaDataPage2::DrawPreviews()
{
    // A record with the look the controls show now, stored or not.
    cEdChara shown = m_Copy;
    auto combo8 = [&](WORD nId, uint8_t& field) {
        if (cCtrlCombo<unsigned char>* c = Combo8(nId); c && c->GetCurSel() >= 0)
            field = c->GetCurData();
    };
    auto edit16 = [&](WORD nId, int16_t& field) {
        if (cCtrlEditVal<short>* e = Edit16(nId))
            field = e->ReadText();
    };
    combo8(p2::kGraphicKind, shown.m_byGraphicKind);
    edit16(p2::kGraphicNo, shown.m_sGraphicNo);
    edit16(p2::kShift, shown.m_sGraphicShift);
    if (cCtrlCombo<short>* c = Combo16(p2::kAnimeSet); c && c->GetCurSel() >= 0)
        shown.m_sAnimeSet = c->GetCurData();
    combo8(p2::kFlight, shown.m_byFlight);
    combo8(p2::kInvincible, shown.m_byInvincible);
    combo8(p2::kBlock, shown.m_bBlock);
    combo8(p2::kMarkDisp, shown.m_byMarkDisp);
    edit16(p2::kMarkNo, shown.m_sMarkNo);
    for (int i = 0; i < 2; ++i)
        PaintPreview(i, [&](cBitmap& bmp) { DrawRecordGraphic(bmp, 0, 0, &shown, 0); });
}

// ---------------------------------------------------------------------------------------------
// Page 3

cCharaDataPage3::cCharaDataPage3(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA3, lpHolder, 2, lpManager)
{
    for (int i = 0; i < static_cast<int>(sizeof p3::kGroups / sizeof p3::kGroups[0]); ++i)
        AddInheritGroup(i == 12 ? 11036 : static_cast<WORD>(1024 + i), p3::kFirstFlag + i, p3::kGroups[i]);
    BuildDbItemNames(m_vEffects, g_Database.m_Effects, "なし", 0, 2, 0);
    cEdChara& c = m_Copy;
    BindCombos<unsigned char>(m_Combos8, {
                                             {1231, &c.m_byBodyHitRange, g_BodyHitRangeNames, nullptr, 0},
                                             {p3::kActRange, &c.m_byActRange, g_ActRangeNames, nullptr, 0},
                                             {p3::kActJudge, &c.m_byActJudge, g_ActJudgeNames, nullptr, 0},
                                         });
    BindCombos<short>(m_Combos16, {{1230, &c.m_sBodyEffect, nullptr, &m_vEffects, 0}});
    BindSpinEdits<int>(m_Edits32, {
                                      {1061, 1062, &c.m_nHp, 1, 999999},
                                      {1063, 1064, &c.m_nSp, 0, 999999},
                                      {1065, 1066, &c.m_nBodyPower, -999999, 999999},
                                      {1081, 1082, &c.m_nDefence, 0, 999999},
                                      {p3::kScore, p3::kScoreSpin, &c.m_nScore, -999999, 999999},
                                  });
    BindSpinEdits<signed char>(m_EditsS8, {{1067, 1068, &c.m_cBodyImpact, -20, 20}});
    BindSpinEdits<unsigned char>(m_Edits8, {{1069, 1070, &c.m_byImpactResist, 0, 20}});
    BindSpinEdits<short>(m_Edits16, {
                                        {1259, 1260, &c.m_sStopEase, 0, 200},
                                        {p3::kGroupNo, p3::kGroupNoSpin, &c.m_sGroupNo, 0, 59},
                                    });
    BindChecks<unsigned char>(m_Checks, {{p3::kHasGroup, &c.m_bHasGroup}, {p3::kHoldItem, &c.m_bHoldItem}});
    AddPreview(kIdPreviewA);
    BindRecord(&m_Copy);
}

void cCharaDataPage3::OnGroupBox()
{
    if (Ticked(p3::kFlagGroup) || !m_hWnd)
        return;
    const bool bOn = CharaGroupNumberEnabled(false, IsWindowEnabled(GetDlgItem(m_hWnd, p3::kHasGroup)) != 0,
                                             IsDlgButtonChecked(m_hWnd, p3::kHasGroup) == BST_CHECKED);
    EnableId(p3::kGroupNo, bOn);
    EnableId(p3::kGroupNoSpin, bOn);
}

void cCharaDataPage3::UpdatePageEnables()
{
    if (!m_bInit)
        return;
    const bool bOn = CharaComputerRowsEnabled(m_Copy.m_byOperation);
    for (const WORD* p = p3::kGroupAct; *p; ++p)
        EnableFree(p3::kFlagAct, *p, bOn);
    for (const WORD* p = p3::kGroupGroup; *p; ++p)
        EnableFree(p3::kFlagGroup, *p, bOn);
    for (const WORD* p = p3::kGroupScore; *p; ++p)
        EnableFree(p3::kFlagScore, *p, bOn);
    EnableFree(p3::kFlagHoldItem, p3::kHoldItem, bOn);
    OnGroupBox();
    DrawPreviews();
}

void cCharaDataPage3::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage3>;
    static const Event kEvents[] = {
        {kCtrlCheck, p3::kHasGroup, [](cCharaDataPage3* p) { p->OnGroupBox(); }},
        {kCtrlCombo, p3::kActRange, [](cCharaDataPage3*) {}},
        {kCtrlCheck, p3::kHoldItem, [](cCharaDataPage3*) {}},
    };
    DispatchDlgEvents(kEvents, this, wParam);
}

void cCharaDataPage3::DrawPreviews()
{
    PaintPreview(0, [&](cBitmap& bmp) { DrawRecordGraphic(bmp, 0, 0, &m_Copy, 0); });
}

// ---------------------------------------------------------------------------------------------
// The holder

cCharaDataWnd::cCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager)
    : cDataWndOf<cEdChara>(kLayerChara, lpParent, lpManager)
{
}

void cCharaDataWnd::RebindPages(int nFrom)
{
    if (cDataWndPage<cEdChara>* lpFrom = Page(nFrom)) {
        if (lpFrom->EditedCopy().m_vFlow.empty())
            lpFrom->EditedCopy().m_vFlow.push_back(cEdFlow());
    }
    cDataWndOf<cEdChara>::RebindPages(nFrom);
}

bool cCharaDataWnd::MakePages()
{
    // The flow page joins as the fourth page once it exists.
    return Adopt(new (std::nothrow) cCharaDataPage1(this, GetManager())) &&
           Adopt(new (std::nothrow) cCharaDataPage2(this, GetManager())) &&
           Adopt(new (std::nothrow) cCharaDataPage3(this, GetManager()));
}

cDataWnd* MakeCharaDataWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cCharaDataWnd(lpParent, lpManager);
}
