/*
 * Serves two movement commands with one class: the dialog resource decides which controls the
 * constructor binds, and apart from message forwarding the rest is inherited from cDlgCmdMoveBase.
 */
#include "editor/flow/DlgCmdAvoidMove.h"

#include "resources/EditorResource.h"

cDlgCmdAvoidMove* cDlgCmdAvoidMove::s_lpInstance = nullptr;

cDlgCmdAvoidMove::cDlgCmdAvoidMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                                   const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdMoveBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdAvoidMove::DlgProc);
    // Returning here skips the bindings to the direction and keep-facing fields.
    if (nResId == IDD_CMD_MOVE_OFF) {
        BindTimeOnly();
        return;
    }
    cEdMove& m = Move();
    // The empty first list means that no numeric fields are added by this dialog.
    BindMoveCtrls({},
                  {{IDC_MOVE_KEEP_FACING, &m.m_bKeepFacing}, {IDC_CMD_PARALLEL, &m_Edit.m_bParallel}},
                  {{IDC_MOVE_DIRECTION, &m.m_byDirection, g_DirectionNames}});
}

cDlgCmdAvoidMove::~cDlgCmdAvoidMove()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdAvoidMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}
