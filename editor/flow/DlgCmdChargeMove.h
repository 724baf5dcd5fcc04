#pragma once
// The settings dialog of "突撃移動" (kind 5, dialog 261): the target (g_MoveTargetNames) with its
// offset in blocks and dots, the angle, the mirror switches and the movement locks, and the
// timing, inertia and animation groups of cDlgCmdMoveBase.
#include <windows.h>

#include "editor/flow/DlgCmdMoveBase.h"

class cDlgCmdChargeMove : public cDlgCmdMoveBase
{
public:
    cDlgCmdChargeMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdChargeMove() override;

    static cDlgCmdChargeMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
