/*
 * Runs one page of character data: it binds names, numbers, checks and a condition list to a copy
 * of the record and draws a preview from it. The constructor sets up groups and bindings,
 * AttachOwn and Rebind connect the name and the condition list to the window, and HandlePageEvent
 * passes commands on. The operation combo decides whether the condition and clone controls can be
 * used. Copied conditions travel through the global g_CondClipboard, which LoadClipboards reads
 * and StoreClipboards writes.
 */
#include "editor/chara/CharaDataPage1.h"

#include "editor/app/palette/ChipDraw.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataPageRules.h"
#include "editor/controls/DataPage.h"
#include "project/CondNames.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

namespace {

constexpr WORD kIdPreviewA = 1060;
constexpr int kNameChars = 20;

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
// Each list ends with 0, which UpdateOperationEnables relies on when it walks two of them. The
// bare numbers are the spins and checks bound in the constructor, such as 1262, the spin of
// kFaction.
const WORD kGroupName[] = {kName, 0};
const WORD kGroupOperation[] = {kOperation, 0};
const WORD kGroupFaction[] = {kFaction, 1262, 0};
const WORD kGroupCharaId[] = {kCharaId, 1264, 0};
const WORD kGroupConds[] = {kIdCondList, kIdCondInsert, kIdCondEdit, kIdCondDelete, kCondJudge, kCondLatch, 0};
const WORD kGroupFacing[] = {kFaceRight, 0};
const WORD kGroupClones[] = {kClones, kClonesSpin, 0};
// One box covers everything horizontal: the offset (1040, 1045), the clone step (1046, 1047) and
// the mirror check 1053. The next list does the same for the vertical, where the spin of 1050 is
// 1054, since 1051 is kCondLatch.
const WORD kGroupOffsetX[] = {1040, 1045, 1046, 1047, 1053, 0};
const WORD kGroupOffsetY[] = {1048, 1049, 1050, 1054, 1055, 0};
const WORD* const kGroups[] = {kGroupName,  kGroupOperation, kGroupFaction,  kGroupCharaId, kGroupConds,
                               kGroupFacing, kGroupClones,    kGroupOffsetX, kGroupOffsetY};
// Positions of kGroupConds and kGroupClones in kGroups; they must follow any change of its order.
constexpr int kFlagConds = 4;
constexpr int kFlagClones = 6;
} // namespace p1

} // namespace

cCharaDataPage1::cCharaDataPage1(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA1, lpHolder, 0, lpManager)
{
    // The record itself gets its default flow, whatever happens to the window.
    if (cEdChara* lpTarget = DataTarget(static_cast<cEdChara*>(nullptr))) {
        if (lpTarget->m_vFlow.empty()) {
            lpTarget->m_vFlow.push_back(cEdFlow());
            // The copy is taken again so that it holds the new flow as well; otherwise it would
            // still have an empty list while the record has one entry.
            m_Copy = *lpTarget;
        }
    }
    for (int i = 0; i < 9; ++i)
        AddInheritGroup(static_cast<WORD>(1024 + i), i, p1::kGroups[i]);
    UseInheritCombos();
    cEdChara& c = m_Copy;
    m_Name.Bind({p1::kName, &c.m_strName, kNameChars, 0, 0, 1});
    m_Conds.BindConds(kIdCondList, nullptr, &c.m_vCond, &CondListLine);
    // kPlayerNo is in none of the group lists above, unlike the other two combos.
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

// InitCommands follows the attaching of the list, and Rebind keeps the same order.
void cCharaDataPage1::AttachOwn()
{
    AttachCtrl(m_Name);
    AttachCtrl(m_Conds);
    m_Conds.InitCommands(kCondIdsPage);
}

// The base class rebinds first. Without an initialised window there is nothing to attach, and
// AttachOwn connects both controls later. The name is attached with the binding it already has,
// which still points into m_Copy.
void cCharaDataPage1::Rebind()
{
    cCharaPage::Rebind();
    if (!m_bInit || !m_hWnd)
        return;
    m_Name.Attach(this, m_Name.GetBind());
    AttachBinding(this, m_Conds);
    m_Conds.InitCommands(kCondIdsPage);
}

// Switches the condition and clone controls by the operation, then locks the operation itself in
// modes that do not allow changing it.
void cCharaDataPage1::UpdateOperationEnables()
{
    cCtrlCombo<unsigned char>* lpOp = Combo8(p1::kOperation);
    // The combo wins over the copy because it may show a choice not yet stored; with no selection
    // the copy's value decides.
    const int nOp = lpOp && lpOp->GetCurSel() >= 0 ? lpOp->GetCurData() : m_Copy.m_byOperation;
    const bool bOn = CharaAppearanceEnabled(nOp);
    // The flag and the list passed to EnableFree must belong to the same group, here number 4.
    for (const WORD* p = p1::kGroupConds; *p; ++p)
        EnableFree(p1::kFlagConds, *p, bOn);
    for (const WORD* p = p1::kGroupClones; *p; ++p)
        EnableFree(p1::kFlagClones, *p, bOn);
    if (!CharaOperationEditable(g_StageDoc.g_EditMode)) {
        EnableId(p1::kOperation, false);
        // Box 1025 is 1024 + 1, the box of the operation group; it is disabled together with the
        // combo so that inheritance cannot be switched either.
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

// Offers the command to the condition list first; the table sees only what the list did not take.
void cCharaDataPage1::HandlePageEvent(WPARAM wParam)
{
    if (!m_bInit)
        return;
    using Event = cDlgEvent<cCharaDataPage1>;
    static const Event kEvents[] = {
        {kCtrlCombo, kIdInheritIndex, [](cCharaDataPage1* p) { p->OnInheritIndex(); }},
        {kCtrlCombo, p1::kOperation,
         [](cCharaDataPage1* p) {
             // A disabled operation combo is ignored, so its messages do not change the other
             // controls.
             if (IsWindowEnabled(GetDlgItem(p->GetHwnd(), p1::kOperation)))
                 p->UpdateOperationEnables();
         }},
        {kCtrlCheck, p1::kFaceRight, [](cCharaDataPage1* p) { p->DrawPreviews(); }},
        {kCtrlEditNum, p1::kClones, [](cCharaDataPage1*) {}},
    };
    if (!RunCondListCommand(m_Conds, wParam, GetManager()))
        DispatchDlgEvents(kEvents, this, wParam);
    // Runs for every command, whether the list, the table or neither handled it.
    m_Conds.AfterOwnerCommand(wParam);
}

// Works on a local record, so a click on the facing check shows at once while m_Copy keeps its
// value. The other fields are drawn as m_Copy holds them.
void cCharaDataPage1::DrawPreviews()
{
    // The copy, facing as check 1052 shows now.
    cEdChara shown = m_Copy;
    shown.m_bFaceRight = IsDlgButtonChecked(m_hWnd, p1::kFaceRight) == BST_CHECKED ? 1 : 0;
    PaintPreview(0, shown);
}

// Gives the list the shared conditions, so that those copied elsewhere can be pasted here.
void cCharaDataPage1::LoadClipboards()
{
    m_Conds.SetCopyBuffer(g_CondClipboard);
}

// The counterpart of LoadClipboards: the list's buffer replaces the shared one as a whole, so the
// last page to store wins.
void cCharaDataPage1::StoreClipboards()
{
    g_CondClipboard = m_Conds.GetCopyBuffer();
}
