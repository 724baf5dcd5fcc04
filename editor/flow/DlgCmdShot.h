#pragma once
// The settings dialog of "ショット" (kind 11, dialog 209): the display ("表示": graphic with its
// picker and preview, transparency, Z), the firing ("発射": formation and its parameters, count,
// clones, direction and aiming, angles, firing offsets, animation and sound) and the behaviour
// ("性能": faction, enlargement, movement type and its parameters, speed, acceleration, range,
// lifetime, vanishing, piercing, power, impact, effect, attack, item obtained) of the command's
// shot record, with the command's time and parallel flag.
//
// The formation's and the movement type's parameter edits take their labels, ranges and enables
// from the descriptors of the value chosen; opening shows the stored values held within those
// ranges, and only a change by the user shows the new descriptors' defaults (stored on OK).
#include <windows.h>

#include "common/Ctrl.h"
#include "editor/flow/DlgCmdShotBase.h"

class cDlgCmdShot : public cDlgCmdShotBase
{
public:
    cDlgCmdShot(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdShot() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The enables that follow check boxes and combos, and the item palette's list.
    void Refresh() override;
    // The aiming controls and the formation's parameters (nothing for a formation outside 0 to 5).
    void RefreshFormation();
    // The movement target and the movement type's parameters (nothing outside 0 to 9).
    void RefreshOrbit();
    // The preview 1070: the 16 x 16 cell of bmp\Shot.bmp that the graphic edit's text names, on
    // palette colour 0 (colour 0 alone for a text naming no cell).
    void Draw() override;

    cCtrlBmp& Preview() { return m_Preview; }
    static cDlgCmdShot* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void RefreshAimTarget();
    void OnGraphicPicker();

    cCtrlBmp m_Preview;
    int m_nAppliedFormation = -1;
    int m_nAppliedOrbit = -1;
};
