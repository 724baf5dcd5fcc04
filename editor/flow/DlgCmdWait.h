#pragma once
// The settings dialog of "ウエイト" (kind 1, dialog 207): the parallel flag and the time the flow
// waits. A new wait lasts one tenth of a second.
#include <windows.h>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdWait : public cDlgCmdBase
{
public:
    cDlgCmdWait(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdWait() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdWait* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlEditVal<short>> m_Edits;
};
