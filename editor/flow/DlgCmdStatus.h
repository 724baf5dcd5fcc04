#pragma once
// The settings dialogs of "ステータスの操作" (kind 22, dialog 215) and "ステータスの操作2" (kind 23,
// dialog 266).
//
// A status operation is one assignment: the left side (a status of the running character, of one
// of its targets or of the system, or a common or stage variable) receives an operator applied to it
// and the right side (a constant, a random range, a status or a variable). Its 20 parameters are
// laid out in StatusCmdParam (CmdComputeRules.h). Status operation 2 sets one switchable state of a
// character, or one scroll axis of the system, to a value: parameters owner, state, value
// (entry minimum + position), remember the position, crush avoidance.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdStatus : public cDlgCmdBase
{
public:
    cDlgCmdStatus(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdStatus() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // Enables and lists of both sides by the kinds, owners and statuses shown.
    void Refresh() override;
    // The left side (1401): the coordinate type, the variable list, the ranges of the value edits
    // by the left status, "％で指定" / the calculation mode / the bar; once initialised a new left
    // status holds the shown values in their new ranges. The right side (1176): its coordinate type
    // and variable list.
    void RefreshOperandSide(int nId);
    void RefreshLeftVariable();
    void RefreshRightVariable();

    static cDlgCmdStatus* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    int Cur(int nPos) const;
    // Gives a variable combo the items of a CmdVarList (nothing when it shows them already).
    void ShowVarList(int nPos, int& nShown, int nList);
    // Gives a status combo the names of an owner (none for an owner outside 0 .. 5).
    void ShowStatusNames(int nPos, int& nShown, int nOwner);
    const std::vector<std::string>* LinesOf(int nList);
    // Renames the variable of one side (0 left, 1 right).
    void RenameSide(int nSide);

    std::vector<std::string> m_vStatusNames, m_vSystemNames, m_vCommonLines, m_vStageLines, m_vNone;
    int m_nLeftItemsOf = -2, m_nRightItemsOf = -2; // the owner class shown: 0 character, 1 system, -1 none
    int m_nLeftVarsOf = -2, m_nRightVarsOf = -2;   // CmdVarList shown
    int m_nLastStatus;                              // the left status the value ranges were set for
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // constant, random minimum, random maximum
    cCtrlVector<cCtrlCheck<int>> m_Checks;  // bar, invincible, percent
    cCtrlButton m_LeftRename, m_RightRename;
};

class cDlgCmdStatus2 : public cDlgCmdBase
{
public:
    cDlgCmdStatus2(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdStatus2() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The state names of the owner shown (the 7 states or the 2 scroll axes), then RefreshValues.
    void Refresh() override;
    // The value names of the state shown, its minimum as the first value; the flight checks and
    // notes take input for "飛行" of a character only.
    void RefreshValues();

    static cDlgCmdStatus2* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vItemNames;
    std::vector<std::string> m_vValueNames;
    int m_nItemsOf = -2; // the owner class shown: 0 character, 1 system, -1 none
    cCtrlCombo<int> m_Owner, m_Item, m_Value;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
};
