#pragma once
// The data move dialog (dialog 138, "データの移動"): moves, copies or deletes a range of entries of
// one palette list (PaletteDataMove). Opened modally by a palette window at its position.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Dlg.h"
#include "editor/controls/BindRows.h"

class cDlgManager;

class cDlgDataMove : public cDlg
{
public:
    // nPalette 0 common, 1 stage; nKind 0 blocks, 1 characters, 2 items (PaletteList.h). The
    // entry count is taken once here; the edits' ranges are first 1..count-1, last 1..count-1,
    // destination 1..count.
    cDlgDataMove(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind, int x, int y);
    ~cDlgDataMove() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The destination edit is enabled for move and copy, disabled for delete.
    void UpdateDestEnable();

    static cDlgDataMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    int m_nPalette;
    int m_nKind;
    int m_nCount;
    int m_nFirst = 1;
    int m_nLast = 1;
    int m_nDest = 1;
    int m_nOp = 0;
    std::vector<std::string> m_vOpNames;
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // first, last, destination
    cCtrlCombo<int> m_ComboOp;
    int m_bInitDone = 0;
};

// Runs the dialog modally with the other registered windows disabled, then deletes it: 1 after
// OK (whether or not the range was valid), 0 after Cancel or closing. The out-of-memory report
// and 0 when the dialog cannot be allocated.
int RunDataMoveDlg(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind, int x, int y);
