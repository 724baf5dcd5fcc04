#pragma once
// The settings dialog of "フローの操作" (kind 16, dialog 225): whose flows (11174), which flows
// (11175), the operation (1178) and the flow ID (1096), made conditional by "条件あり" (1482) on the
// condition list 1044 with its judge mode (1255).
//
// The conditions are edited on a working vector through the condition kind chooser (context 2);
// only OK gives them, with the other fields, to the command. A command without a condition list
// record is edited on a fresh one, which the command gets only on OK. The list's cut, copy and
// paste use the list's own buffer: it starts empty with each dialog and is never shared.
#include <windows.h>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/flow/DlgCmdBase.h"

// The condition list of the modal dialog: Ctrl+I, which the accelerator table gives the lists of
// modeless pages, reaches the dialog as the insert command 40033 while the list has the focus.
class cFlowOpCondList : public cCtrlCondList
{
public:
    void OnKey(WPARAM vk, LPARAM lParam, int bCtrl) override;
};

class cDlgCmdFlowOp : public cDlgCmdBase
{
public:
    cDlgCmdFlowOp(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdFlowOp() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The default handling; a right click on the condition list selects the row under the pointer
    // and shows the list's popup menu there; the close box ends with 0 (the music plays on).
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // "条件あり" enables the list, its buttons and the judge combo; a target's flows are chosen by
    // ID ("指定IDのフロー" selected and fixed), the own flows by 11175, which enables the ID combo
    // for "指定IDのフロー".
    void Refresh() override;

    cCtrlCondList& CondList() { return m_Conds; }

    static cDlgCmdFlowOp* s_lpInstance;

protected:
    // The condition list's buttons, keys, popup items and double click (insert and edit through the
    // chooser), then the list's own cut, copy, paste and delete.
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCondVector m_vWork;
    cFlowOpCondList m_Conds;
    cCtrlVector<cCtrlCombo<int>> m_ParamCombos; // 11174, 11175, 1096, 1178
    cCtrlVector<cCtrlCombo<unsigned char>> m_JudgeCombo;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlButton> m_Buttons{3};
};
