#pragma once
// The settings dialog of "直線移動" (kind 2, dialog 208): the timing, inertia and animation groups
// (cDlgCmdMoveBase) and the group "移動方向": a direction, or a target point in one of four
// coordinate systems, with the angle, the mirror switches and the movement locks.
#include <windows.h>

#include "editor/flow/DlgCmdMoveBase.h"

class cDlgCmdStraightMove : public cDlgCmdMoveBase
{
public:
    cDlgCmdStraightMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                        const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdStraightMove() override;

    // The direction group (StraightMoveEnables), then the groups of the base. Absolute and screen
    // targets uncheck both flip checks, and OK stores them so.
    void Refresh() override;

    static cDlgCmdStraightMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
