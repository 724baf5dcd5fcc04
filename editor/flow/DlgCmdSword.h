#pragma once
// The settings dialog of "ソード" (kind 12, dialog 224): the sword type (kept in the shot
// record's movement type), faction, enlargement, power, impact, effect, attack, item obtained,
// transparency and Z of the command's shot record, with the command's parallel flag, animation and
// sound. The time is not typed: it is the sum of the sword type's position times, shown at once
// when another type is chosen and stored on OK.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/flow/DlgCmdShotBase.h"

class cDlgCmdSword : public cDlgCmdShotBase
{
public:
    cDlgCmdSword(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                 const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdSword() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The faction edit, the flow ID combo and the item palette's list.
    void Refresh() override;
    // Shows the time of the sword type chosen in 1221; a type outside the SwordType table (or none
    // chosen) keeps the time shown.
    void UpdateTime();

    static cDlgCmdSword* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vSwordNames;
};
