#pragma once
// The settings dialog of the item command "フローの変更" (item kind 1, dialog 217): what happens to
// the flows of the character that takes the item (1178: 0 "追加" adds the command's flows, 1 "変更"
// exchanges the flows of the chosen ID for them, 2 "削除" deletes the flows of the chosen ID) and
// the ID (1096: 0 "全て削除" every flow, 1 to 26 "A" to "Z"). "フローの設定" (1179) edits the flows the
// command carries on the flow page run modally ("フローデータ").
//
// The flow page works on the dialog's copy of the command, like every other field: the flows it
// writes on its OK reach the command only with this dialog's OK, and this dialog's Cancel leaves
// the command's flows as they were.
#include <windows.h>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdItemFlow : public cDlgCmdBase
{
public:
    cDlgCmdItemFlow(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdItemFlow() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // "追加": the ID disabled, the flow button enabled; "変更": both enabled; "削除": the ID enabled,
    // the flow button disabled.
    void Refresh() override;
    // "フローの設定": the flow page on the copy's flows (one default flow given to an empty
    // vector), with the operation and ID shown now; this dialog is disabled while it runs.
    void EditFlows();

    static cDlgCmdItemFlow* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlButton> m_Button{1};
};
