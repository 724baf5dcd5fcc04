#pragma once
// The settings dialogs of "向き変更" (kind 9, dialog 263) and "ジャンプ" (kind 10, dialog 243).
// Both keep their settings in the command's parameters and pick its animation and sound effect;
// choosing a sound plays it.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/CmdDlgBase.h"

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

// Parameters 0 to 4: the jump type (g_JumpHeightNames), the inertia speed at or above which the
// maximum jump is made and its height (half blocks), the speed at or below which the minimum jump
// is made and its height. A new jump runs in parallel with time 1: type 0, 100, 7, 0, 4.
class cDlgCmdJump : public cDlgCmdBase
{
public:
    cDlgCmdJump(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdJump() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // Types 0 and 1 disable the speed thresholds and the minimum height, type 2 enables them;
    // the maximum height stays enabled.
    void Refresh() override;

    static cDlgCmdJump* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vAnimeNames;
    std::vector<std::string> m_vSoundNames;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_ParamCombos;
    cCtrlVector<cCtrlCombo<short>> m_ListCombos; // animation, sound
};
