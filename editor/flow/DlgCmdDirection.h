#pragma once
// The settings dialog of "向き変更" (kind 9, dialog 263): how the character turns, the command's
// time, its animation and its sound effect (choosing a sound plays it).
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

// Parameter 0: how to turn (g_TurnNames). A new command turns away from the block it last hit,
// with time 1.
class cDlgCmdDirection : public cDlgCmdBase
{
public:
    cDlgCmdDirection(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                     const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdDirection() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdDirection* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vAnimeNames;
    std::vector<std::string> m_vSoundNames;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlEditVal<short>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_ParamCombos;
    cCtrlVector<cCtrlCombo<short>> m_ListCombos; // animation, sound
};
