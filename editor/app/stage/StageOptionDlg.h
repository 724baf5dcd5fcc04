#pragma once
// cStageOptionDlg (dialog 195 "ステージオプション"): the stage's undo count (0 to 9) and mouse-wheel
// direction. cEditOptionDlg (dialog 194 "エディットオプション"): an options dialog without settings.
// Both end with IDOK on OK and 0 otherwise. One live instance each.
#include <windows.h>

#include <cstdint>

#include "common/Dlg.h"
#include "editor/controls/BindRows.h"

class cDlgManager;

// The undo count the stage keeps after OK changed it from nOld to nNew: nNew, unless it grew and
// the available memory is below one snapshot of the stage (nSnapshot bytes) times the increase
// times 2; then nOld. 64-bit throughout.
int AcceptedUndoCount(int nOld, int nNew, std::uint64_t nSnapshot, std::uint64_t nAvail);

class cStageOptionDlg : public cDlg
{
public:
    cStageOptionDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cStageOptionDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cStageOptionDlg* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Accept();

    cCtrlVector<cCtrlEditVal<int>> m_Edits; // the undo count
    cCtrlCombo<int> m_WheelMode;
    int m_nUndoCount = 0;
    int m_nWheelMode = 0;
};

class cEditOptionDlg : public cDlg
{
public:
    cEditOptionDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cEditOptionDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cEditOptionDlg* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
