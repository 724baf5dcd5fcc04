#pragma once
// The settings dialog of "円移動" (kind 4, dialog 260): the rotation (g_RotationNames), the mirror
// switches and movement locks, the timing by time or by angle step (g_MoveTiming2Names), the start
// and end angles in degrees, the radius in half blocks and the animation. The movement record's
// speed holds the angle step, its angle the start angle, its distance the end angle and its extent
// the radius. OK stores without a check.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cEdMove;

class cDlgCmdCircleMove : public cDlgCmdBase
{
public:
    // A new circle move: a fresh movement record, timed by its angle step of 20 degrees, from 0 to
    // 360 degrees on a radius of 6 half blocks, time 1.
    cDlgCmdCircleMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdCircleMove() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // "時間を指定" enables the time edits and disables the angle step edits, "速度を指定" the
    // opposite; the animation list is usable only for the animation mode "その他".
    void Refresh() override;

    cEdMove& Move() { return *m_Edit.GetMove(); }

    static cDlgCmdCircleMove* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vAnimeNames;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlEditVal<short>> m_Edits;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlCombo<short>> m_ListCombos;
};
