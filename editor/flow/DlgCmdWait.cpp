/*
 * Edits the time, the time per clone and the parallel flag of a wait command, bound in the
 * constructor and attached once the window exists.
 */
#include "editor/flow/DlgCmdWait.h"

#include "editor/controls/BindRows.h"
#include "resources/EditorResource.h"

cDlgCmdWait* cDlgCmdWait::s_lpInstance = nullptr;

cDlgCmdWait::cDlgCmdWait(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdWait::DlgProc);
    // Only a new command gets this time; it is set before the edits are bound, and a stored wait
    // keeps its own.
    if (IsNew())
        m_Edit.m_sTime = 1;
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &m_Edit.m_bParallel}});
    // The base time stays at 1 or more, while the part per clone may be negative and so shorten
    // the wait.
    BindSpinEdits(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
                            {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500}});
}

cDlgCmdWait::~cDlgCmdWait()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdWait::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdWait::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Edits);
    FinishInit();
}
