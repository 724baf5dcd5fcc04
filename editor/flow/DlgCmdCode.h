#pragma once
// The settings dialog of "コードの実行" (kind 37, dialog 252): one line of the expression language,
// kept in the command's text. OK stores it only when it compiles (the compiler shows its own error
// boxes otherwise and the dialog stays). Two lists show the common and stage variables for
// reference; their buttons rename the chosen one: a common name is written to data\GValInfo.dat at
// once, a stage name is saved with the stage. The lists never change the command.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlButton.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdCode : public cDlgCmdBase
{
public:
    cDlgCmdCode(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdCode() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdCode* s_lpInstance;

protected:
    // The text of the edit, cut to the stored length, must compile.
    bool CanAccept() override;
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Renames the variable chosen in the common (nScope 0) or stage (1) list.
    void Rename(int nScope);

    std::vector<std::string> m_vCommonLines, m_vStageLines;
    short m_sCommonVar = 1;
    short m_sStageVar = 1;
    cCtrlEditStr m_Text;
    cCtrlCombo<short> m_Common, m_Stage;
    cCtrlButton m_CommonRename, m_StageRename;
};
