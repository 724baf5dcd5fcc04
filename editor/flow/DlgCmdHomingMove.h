#pragma once
// The settings dialog of "誘導移動" (kind 6, dialog 214): the target (g_MoveTargetNames), the homing
// inaccuracy, the offset in blocks and dots, the mirror switches, the anti-jitter switch and the
// movement locks, and the timing, inertia and animation groups of cDlgCmdMoveBase. A new homing
// move homes exactly (inaccuracy 0).
#include <windows.h>

#include "editor/flow/DlgCmdMoveBase.h"

class cDlgCmdHomingMove : public cDlgCmdMoveBase
{
public:
    cDlgCmdHomingMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdHomingMove() override;

    static cDlgCmdHomingMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
