#pragma once
// cLauncherDialog: the launcher (dialog IDD_LAUNCHER), a modal dialog of start-up that asks for
// the drawing path, Direct3D or DirectDraw, before the display opens. Its controls are bound to
// g_BootData: the radio buttons to the drawing choice, the check box to the no-show flag.
// "ゲーム開始" stores the controls, saves user_data\Boot.dat and ends the dialog with 1; "ゲーム中止"
// and Alt+F4 end it with 0 and store nothing.
#include <windows.h>

#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlRadio.h"
#include "common/controls/CtrlStatic.h"
#include "common/controls/CtrlVector.h"

class cDlgManager;
class cWnd;

// Where the launcher asks to open: the top-left that centres a 374 x 272 pixel dialog on the
// 640 x 480 game window whose window top-left is given.
POINT LauncherPosition(POINT ptGameWindow);
// Where the launcher puts the mouse cursor for a dialog at ptDialog: over "ゲーム開始"
// (181.9, 198.9 pixels in, truncated toward zero).
POINT LauncherCursor(POINT ptDialog);

class cLauncherDialog : public cDlg
{
public:
    // Asks for the position next to the game window and moves the cursor there at once.
    cLauncherDialog(cWnd* lpGameWindow, cDlgManager* lpManager);
    ~cLauncherDialog() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    POINT GetRequestedPos() const { return m_ptRequest; }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The English texts of System.ini's "English" switch.
    void SetEnglishTexts();

    static cLauncherDialog* s_lpLive;

    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlVector<cCtrlRadio> m_Radios;
    cCtrlVector<cCtrlStatic> m_Statics;
    POINT m_ptRequest = {0, 0};
};

// The drawing-path step of start-up. With a "Direct3D" setting of 2 or more it loads g_BootData
// from user_data\Boot.dat, runs the launcher unless its no-show flag is set, and sets "Direct3D" to
// 1 for a drawing choice of 1, else 0. Settings below 2 are kept and the file is not touched.
// 1 to go on; 0 when the player cancelled, -1 when the dialog could not be made (told); start-up
// ends on either.
int RunLauncherStep();
