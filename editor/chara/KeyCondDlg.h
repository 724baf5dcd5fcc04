#pragma once
// The key condition dialog (dialog 204 "キー条件"): edits one key condition of a flow, opened by the
// key list's edit. It works on a copy of 19 key states (keys missing from a shorter stored vector
// read "--") and of the other fields; OK writes the copy into the record, Cancel leaves the record
// as it was, its key vector's length included.
#include <windows.h>

#include <cstdint>

#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "project/FlowKey.h"

class cDlgManager;

// The combo of each key state, in the order of the record's key vector.
extern const WORD kKeyCondComboIds[cEdFlowKey::kKeyCount];

class cDlgKeyCond : public cDlg
{
public:
    // The form the record lists' edit runner builds: the argument is the record edited.
    cDlgKeyCond(int nResId, cDlg* lpParent, cEdFlowKey* const& lpKey, cDlgManager* lpManager);
    ~cDlgKeyCond() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The upper press time runs from the shown lower one to 999 (a smaller shown value is raised);
    // both time edits take input unless "1～∞" is ticked.
    void UpdateEnables();

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static cDlgKeyCond* s_lpInstance;

    cEdFlowKey* m_lpKey;
    cEdFlowKey m_Work;
    uint8_t m_abKeys[cEdFlowKey::kKeyCount] = {};
    cCtrlVector<cCtrlCombo<unsigned char>> m_Keys;
    cCtrlCombo<unsigned char> m_Judge;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks; // 1108, 1111
    cCtrlEditVal<short> m_PressMin;
    cCtrlEditVal<short> m_PressMax;
    int m_bInitDone = 0;
};
