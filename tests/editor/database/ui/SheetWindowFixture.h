#pragma once
// Steps shared by the window tests of the editor's property sheets (project options, System
// settings): reading a dialog's controls, and a fixture that finds, presses and closes one sheet
// of the main window through the slot the main window keeps it in.
#include "tests/editor/app/ui/MainWndFixture.h"

#include <prsht.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/app/EditorGlobals.h"

namespace sheet_steps {

inline std::string FileBytes(const char* lpPath)
{
    std::ifstream in(lpPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Click(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_CLICK, 0, 0);
}

inline bool Enabled(HWND hDlg, int nId)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != FALSE;
}

inline bool Checked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

inline std::string Text(HWND hDlg, int nId)
{
    char text[512] = "";
    GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}

inline void Choose(HWND hDlg, int nId, int nPos)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, static_cast<WPARAM>(nPos), 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

inline bool Disabled(HWND hWnd)
{
    return (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_DISABLED) != 0;
}

// The sheet of type TSheet that the main window keeps in its slot Slot while it is open.
template <class TSheet, cPropSheet* (cMainWnd::*Slot)() const>
class SheetWindow : public MainWindow
{
protected:
    static TSheet* SheetObject()
    {
        return g_MainWnd ? dynamic_cast<TSheet*>((g_MainWnd->*Slot)()) : nullptr;
    }
    static HWND Sheet()
    {
        TSheet* lpSheet = SheetObject();
        return lpSheet ? lpSheet->GetHwnd() : nullptr;
    }
    // Opens the sheet with its menu command; the window of its first page, TFirstPage.
    template <class TFirstPage>
    static HWND OpenWith(UINT nCommand)
    {
        Command(nCommand);
        Pump([] { return TFirstPage::s_lpInstance && TFirstPage::s_lpInstance->GetHwnd(); }, 3000);
        return TFirstPage::s_lpInstance ? TFirstPage::s_lpInstance->GetHwnd() : nullptr;
    }
    // A button pressed as a click is: through the message queue and the main loop's filter.
    static void Press(int nButton)
    {
        PostMessageA(Sheet(), PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
        PumpFor(30);
    }
    // OK or Cancel that closes the sheet: it goes with the press itself (no further message has to
    // come), and the other windows are enabled again.
    static void Close(int nButton)
    {
        Press(nButton);
        EXPECT_EQ((g_MainWnd->*Slot)(), nullptr);
        EXPECT_TRUE(Pump([] { return (g_MainWnd->*Slot)() == nullptr; }, 3000));
        EXPECT_FALSE(Disabled(g_MainWnd->GetHwnd()));
    }
};

} // namespace sheet_steps
