/*
 * Edits an operation on flows together with the conditions it depends on. The constructor binds
 * the combos to the command's parameters and the condition controls to a condition record, with
 * m_vWork as the list's working copy. Commands from the list, its buttons and its popup menu
 * arrive in OnKindCommand, while Refresh derives from the check box and the first two combos which
 * controls are usable. OnMessage wraps the default handling to add the popup menu and the close
 * box.
 */
#include "editor/flow/DlgCmdFlowOp.h"

#include <windowsx.h>

#include "common/UiSeam.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/controls/BindRows.h"
#include "editor/flow/StateCmdRules.h"
#include "project/CmdTables.h"
#include "project/CondList.h"
#include "project/CondNames.h"
#include "resources/EditorResource.h"

cDlgCmdFlowOp* cDlgCmdFlowOp::s_lpInstance = nullptr;

namespace {

constexpr int kFlowOpParams = 4;

} // namespace

void cFlowOpCondList::OnKey(WPARAM vk, LPARAM lParam, int bCtrl)
{
    cCtrlCondList::OnKey(vk, lParam, bCtrl);
    const HWND hList = GetHwnd();
    if (bCtrl && vk == 'I' && hList && GetFocus() == hList)
        SendMessageA(GetParent(hList), WM_COMMAND, MAKEWPARAM(kCmdCondInsertKey, 0), 0);
}

cDlgCmdFlowOp::cDlgCmdFlowOp(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdFlowOp::DlgProc);
    EnsureParams(kFlowOpParams);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 1;
    }
    // A new command, or one stored without its record, is edited on a fresh condition list; the
    // command gets it only on OK.
    cCondList* lpList = IsNew() ? nullptr : m_Edit.GetCondList();
    if (!lpList)
        lpList = m_Edit.NewCondList();
    // The copy must be made before the list is bound to it, otherwise the dialog would open with
    // an empty list for a command that has conditions.
    m_vWork = lpList->m_vConds;
    m_Conds.BindConds(IDC_FOP_CONDS, &lpList->m_vConds, &m_vWork, &CondListLine);
    m_Conds.SetContext(kCondContextFlowOp);
    int32_t* p = &m_Edit.m_vParams[0];
    m_ParamCombos.Resize(4);
    // The place in m_ParamCombos is not the parameter number: combos 0, 1, 2 and 3 edit parameters
    // 3, 1, 2 and 0. Refresh relies on places 0 and 1, so reordering these lines means changing it
    // too.
    BindCombo(m_ParamCombos.At(0), IDC_FOP_WHOSE, &p[3], g_TargetNames, 0);
    BindCombo(m_ParamCombos.At(1), IDC_FOP_WHICH, &p[1], g_FlowScopeNames, 0);
    BindCombo(m_ParamCombos.At(2), IDC_FOP_ID, &p[2], g_FlowIdNames, 0);
    BindCombo(m_ParamCombos.At(3), IDC_FOP_OP, &p[0], g_FlowOpNames, 0);
    m_JudgeCombo.Resize(1);
    BindCombo(m_JudgeCombo.At(0), IDC_FOP_JUDGE, &lpList->m_byMode, g_CondModeNames, 0);
    BindChecks(m_Checks, {{IDC_FOP_CONDS_ON, &lpList->m_byEnabled}});
    m_Buttons.At(0).SetId(IDC_FOP_INSERT);
    m_Buttons.At(1).SetId(IDC_FOP_EDIT);
    m_Buttons.At(2).SetId(IDC_FOP_DELETE);
}

cDlgCmdFlowOp::~cDlgCmdFlowOp()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdFlowOp::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdFlowOp::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Conds);
    m_Conds.InitCommands(kCondIdsPage);
    AttachCtrls(m_ParamCombos);
    AttachCtrls(m_JudgeCombo);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Buttons);
    FinishInit();
}

void cDlgCmdFlowOp::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (!m_hWnd)
        return;
    RunCondListCommand(m_Conds, wParam, GetManager());
    m_Conds.AfterOwnerCommand(wParam);
}

INT_PTR cDlgCmdFlowOp::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CONTEXTMENU && m_Conds.GetHwnd() && reinterpret_cast<HWND>(wParam) == m_Conds.GetHwnd()) {
        // The position is in screen coordinates and can be negative on a monitor left of or above
        // the primary one; these macros keep the sign, which LOWORD and HIWORD would lose.
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Selects first, so that the menu's commands act on the row under the pointer and not on
        // the earlier selection.
        m_Conds.SelectAtPoint(pt);
        if (HMENU hMenu = m_Conds.GetPopupMenu())
            SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
        return 1;
    }
    // The close box continues to the redraw and returns 1 whatever the default handling returned.
    // For other messages a result of 0 is passed back as unhandled, without a redraw.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    else if (result == 0)
        return 0;
    Draw();
    return 1;
}

void cDlgCmdFlowOp::Refresh()
{
    if (!m_hWnd)
        return;
    cCtrlCombo<int>& whose = m_ParamCombos.At(0);
    cCtrlCombo<int>& which = m_ParamCombos.At(1);
    int nForce = -1;
    const CtrlStates states = FlowOpStates(IsDlgItemChecked(m_hWnd, IDC_FOP_CONDS_ON), whose.GetCurData(),
                                           which.GetCurData(), &nForce);
    // The start value -1 means that no choice is imposed. Data 0 is a valid choice, hence the test
    // for 0 or more.
    if (nForce >= 0)
        which.SetCurData(nForce);
    ApplyCtrlStates(*this, states);
}
