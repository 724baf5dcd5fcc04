#pragma once
// The settings dialog of "地上折り返し移動" (kind 3, dialog 259): only the timing, inertia and
// animation groups of cDlgCmdMoveBase.
#include <windows.h>

#include "editor/flow/DlgCmdMoveBase.h"

class cDlgCmdTurnMove : public cDlgCmdMoveBase
{
public:
    cDlgCmdTurnMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdTurnMove() override;

    static cDlgCmdTurnMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
