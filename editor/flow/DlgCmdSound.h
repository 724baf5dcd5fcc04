#pragma once
// The settings dialogs of "効果音の再生" (kind 35, dialog 228) and "BGMの再生" (kind 36, dialog
// 229); the item commands 20 and 21 use them too. A new command runs in parallel with time 0 and
// names entry 1 (0 when the table has no entry 1).
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/flow/DlgCmdBase.h"

// Parameter 0: the sound entry (the list starts at entry 1: stored value = position + 1); the
// command's off-screen switch ("キャラが画面外なら再生しない"). Choosing a sound plays it on the
// editor's sound player; a file it cannot play shows "読み込み失敗！".
class cDlgCmdSound : public cDlgCmdBase
{
public:
    cDlgCmdSound(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                 const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdSound() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdSound* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
};

// Parameters: the music (0 "BGMの停止" stops it) and its loop. "再生" plays the music chosen on
// channel 0 of the editor's music player, looping; OK, Cancel and the close box stop it.
class cDlgCmdBgm : public cDlgCmdBase
{
public:
    cDlgCmdBgm(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
               const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdBgm() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdBgm* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
};
