#pragma once
// The settings dialog of "メッセージ" (kind 19, dialog 239): the text (1002, at most 29 lines of 39
// characters), where it shows (1232 with the coordinates and offsets), how long (1233 with the time
// 1113 and "瞬間表示" 1239), whether the game pauses (1231), variables in the text (1235, updated
// with 1236 every 1115 frames), the message window (1238), the message ID (1457, 1458) and erasing
// the message of that ID (1237).
//
// The common (1046) and stage (1050) variable lists are for reference; their buttons 1378 and 1051
// rename the chosen variable at once, which stays even when the dialog is cancelled: a common name
// is written to data\GValInfo.dat, a stage name marks the stage modified.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdMessage : public cDlgCmdBase
{
public:
    cDlgCmdMessage(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdMessage() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The erase, variable, position and time rules; an instant message shows time 1.
    void Refresh() override;

    static cDlgCmdMessage* s_lpInstance;

protected:
    // OK: the command runs in parallel exactly when the game does not pause ("一時停止" off).
    bool CanAccept() override;
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Renames the variable chosen in the list of the scope (0 common, 1 stage); a beep without one.
    void RenameChosen(int nScope);

    cCtrlEditStr m_Text;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    // The variable lists: common 1046, stage 1050 (stored value = line index + 1).
    std::vector<std::string> m_vVarLines[2];
    short m_anVar[2] = {1, 1};
    cCtrlVector<cCtrlCombo<short>> m_VarCombos;
    cCtrlVector<cCtrlButton> m_Renames{2};
};
