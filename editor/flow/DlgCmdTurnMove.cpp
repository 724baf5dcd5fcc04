/*
 * Runs a movement dialog that adds no controls of its own: the constructor passes three empty
 * binding lists to cDlgCmdMoveBase, and messages reach the object through the static instance
 * pointer.
 */
#include "editor/flow/DlgCmdTurnMove.h"

#include "resources/EditorResource.h"

cDlgCmdTurnMove* cDlgCmdTurnMove::s_lpInstance = nullptr;

cDlgCmdTurnMove::cDlgCmdTurnMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                                 const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdMoveBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdTurnMove::DlgProc);
    BindMoveCtrls({}, {}, {});
}

cDlgCmdTurnMove::~cDlgCmdTurnMove()
{
    // Leaves the pointer alone when a dialog constructed later has taken it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdTurnMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}
