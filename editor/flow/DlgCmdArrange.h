#pragma once
// The settings dialogs of "アレンジ" (kind 38, dialog 279) and "ループ" (kind 39, dialog 280).
//
// An arrangement changes one setting of the next command that is not an arrangement: parameters
// target kind (1 .. 39), setting row of that kind in g_CmdParamTable, operator, variable kind (0
// common, 1 stage, 2 character) and variable number (from 1). A kind without settings shows the
// one line "×　非対応" and takes no operator or variable. A loop repeats the following commands:
// parameters repeat count (1 .. 99) and number of following commands (1 .. 999).
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdArrange : public cDlgCmdBase
{
public:
    cDlgCmdArrange(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdArrange() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // FillParamNames, then UpdateValueControls.
    void Refresh() override;
    // The setting names of the target kind shown (before the initialisation: the stored one).
    void FillParamNames();
    // The operator and variable controls by the target kind and the variable kind shown.
    void UpdateValueControls();

    static cDlgCmdArrange* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Gives combo 1472 the items of a CmdVarList (nothing when it shows them already).
    void ShowVarList(int nList);

    std::vector<std::string> m_vCommonLines, m_vStageLines, m_vKindNames, m_vParamNames, m_vNone;
    int m_nVarsOf = -2; // CmdVarList shown by 1472
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlButton m_Rename;
};

class cDlgCmdLoop : public cDlgCmdBase
{
public:
    cDlgCmdLoop(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdLoop() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdLoop* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits;
};
