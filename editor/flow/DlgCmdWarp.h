#pragma once
// The settings dialogs of "ワープ" (kind 20, dialog 264) and "ターゲットの設定" (kind 21, dialog 265).
//
// Warp, on the command's movement record: by a direction (1128) and a distance in half blocks
// (1122, per clone value 11240) from the character or one of its targets (1127 modes 0 to 4), or to
// target coordinates (mode 5: type 1129, X 1397 with 1135/1137 and its flip 1144, Y 1149 with
// 1388/1390 and 1145). A command without a movement record is edited on a fresh one, which the
// command gets only on OK.
//
// Target setting, in the parameters: which slot (1483) becomes what (1390), with the search range
// (1391), faction (1261, or all 1397), character ID (1395, 1263), a character-variable test (1398:
// 1429, 1477, 1479), exclusions (1392, 1393, 1396, 1394) and what happens when nothing is found
// (1399).
#include <windows.h>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdWarp : public cDlgCmdBase
{
public:
    cDlgCmdWarp(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdWarp() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;

    static cDlgCmdWarp* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<short>> m_Edits;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos; // 1127, 1128, 1129
};

class cDlgCmdTarget : public cDlgCmdBase
{
public:
    cDlgCmdTarget(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdTarget() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;

    static cDlgCmdTarget* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlVector<cCtrlCombo<int>> m_Combos; // 1483, 1390, 1391, 1429, 1479, 1399
};
