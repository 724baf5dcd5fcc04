#pragma once
// The settings dialog of "ジャンプ" (kind 10, dialog 243): the jump type, the heights of the
// maximum and minimum jumps and the inertia speeds that choose them, the animation and the sound
// effect (choosing a sound plays it).
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

// Whether the speed thresholds and the minimum height are usable for a jump type: 0 for types 0 and
// 1, 1 for type 2 (by the inertia speed); -1 for other values (the enables stay as they are).
int JumpSpeedCtrlsEnabled(int nType);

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
