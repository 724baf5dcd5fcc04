/*
 * Edits the item command that changes a character's flows: an operation and an ID in the first two
 * parameters of the edit copy, plus the flow vector beside them. The constructor binds the combos
 * to those parameters, OnInitDialog attaches them to the window's controls, and Refresh enables
 * the ID and the flow button by the chosen operation. EditFlows passes the flow vector to the
 * modal flow page through globals.
 */
#include "editor/chara/DlgCmdItemFlow.h"

#include "editor/chara/CharaDataPage4.h"
#include "common/Ctrl.h"
#include "editor/controls/BindRows.h"
#include "project/CmdTables.h"
#include "resources/EditorResource.h"

cDlgCmdItemFlow* cDlgCmdItemFlow::s_lpInstance = nullptr;

namespace {

constexpr int kItemFlowParams = 2;
constexpr int kOpAdd = 0;
constexpr int kOpDelete = 2;

} // namespace

cDlgCmdItemFlow::cDlgCmdItemFlow(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                 cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdItemFlow::DlgProc);
    // A new command keeps the record's defaults: operation 0, ID 0.
    EnsureParams(kItemFlowParams);
    // The combos are bound to addresses inside this vector, so EnsureParams must run first, and
    // growing the vector later could leave them dangling.
    int32_t* p = &m_Edit.m_vParams[0];
    m_Combos.Resize(2);
    BindCombo(m_Combos.At(0), IDC_ITEM_FLOW_OP, &p[0], g_FlowChangeOpNames, 0);
    BindCombo(m_Combos.At(1), IDC_ITEM_FLOW_ID, &p[1], g_FlowChangeIdNames, 0);
    m_Button.At(0).SetId(IDC_ITEM_FLOW_EDIT);
}

cDlgCmdItemFlow::~cDlgCmdItemFlow()
{
    // Another instance may have taken the pointer over since; its messages must keep arriving, so
    // only the current owner clears it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdItemFlow::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdItemFlow::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    // The template's caption is "フローの操作"; the dialog shows the kind's name.
    SetWindowTextA(m_hWnd, g_ItemCmdNames[1].m_Name.c_str());
    AttachCtrls(m_Combos);
    AttachCtrls(m_Button);
    FinishInit();
}

void cDlgCmdItemFlow::Refresh()
{
    if (!m_hWnd)
        return;
    const int nOp = m_Combos.At(0).GetCurData();
    EnableDlgItem(m_hWnd, IDC_ITEM_FLOW_ID, nOp != kOpAdd);
    EnableDlgItem(m_hWnd, IDC_ITEM_FLOW_EDIT, nOp != kOpDelete);
}

void cDlgCmdItemFlow::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) == IDC_ITEM_FLOW_EDIT && HIWORD(wParam) == BN_CLICKED)
        EditFlows();
}

void cDlgCmdItemFlow::EditFlows()
{
    // The target and the choice are set before the modal run because the page gets them through
    // these globals. Clearing the target afterwards keeps a pointer into this dialog's copy from
    // outliving the dialog.
    g_ItemFlowTarget = &m_Edit.m_vFlow;
    g_ItemFlowChoice = {m_Combos.At(0).GetCurData(), m_Combos.At(1).GetCurData()};
    RunItemFlowPage(this, GetManager());
    g_ItemFlowTarget = nullptr;
}
