#pragma once
// The settings dialog of "画面外回避移動" (kind 7, dialog 262) and of "移動の無効化" (kind 8,
// dialog 273). 262: the direction (g_DirectionNames), the keep-facing switch and the parallel flag
// with the timing, inertia and animation groups of cDlgCmdMoveBase. 273 holds only the parallel
// flag and the time: the dialog binds only those, and its OK stores them without the timing check.
// Either kind, when new, still gets a fresh movement record.
#include <windows.h>

#include "editor/flow/DlgCmdMoveBase.h"

class cDlgCmdAvoidMove : public cDlgCmdMoveBase
{
public:
    cDlgCmdAvoidMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                     const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdAvoidMove() override;

    static cDlgCmdAvoidMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
