#pragma once
// What the data window tests do with a page: choose a combo item as the user does (selection and
// CBN_SELCHANGE), read combo texts, enables and spin ranges, and wait until the registry has ended
// a closed window of a slot.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/PropSheet.h"
#include "tests/editor/app/ui/MainWndFixture.h"

namespace {

[[maybe_unused]] void ChooseComboItem(HWND hPage, int nId, int nPos)
{
    SendDlgItemMessageA(hPage, nId, CB_SETCURSEL, static_cast<WPARAM>(nPos), 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hPage, nId)));
}

[[maybe_unused]] std::string ComboItemText(HWND hPage, int nId, int nPos)
{
    char buf[128] = "";
    SendDlgItemMessageA(hPage, nId, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}

[[maybe_unused]] std::string ComboShown(HWND hPage, int nId)
{
    const LRESULT nSel = SendDlgItemMessageA(hPage, nId, CB_GETCURSEL, 0, 0);
    return nSel < 0 ? std::string() : ComboItemText(hPage, nId, static_cast<int>(nSel));
}

[[maybe_unused]] bool CtrlEnabled(HWND hPage, int nId)
{
    return IsWindowEnabled(GetDlgItem(hPage, nId)) != 0;
}

[[maybe_unused]] std::string CtrlText(HWND hPage, int nId)
{
    char buf[128] = "";
    GetDlgItemTextA(hPage, nId, buf, sizeof buf);
    return buf;
}

// The range of an up-down control: {low, high}.
[[maybe_unused]] std::pair<int, int> SpinRange(HWND hPage, int nId)
{
    int lo = 0, hi = 0;
    SendDlgItemMessageA(hPage, nId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    return {lo, hi};
}

// The registry ends a closed sheet on the next message of the loop: one is posted each time.
[[maybe_unused]] bool SlotEmptied(cPropSheet*& lpSlot)
{
    return Pump(
        [&lpSlot] {
            if (g_MainWnd && g_MainWnd->GetHwnd())
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return lpSlot == nullptr;
        },
        3000);
}

[[maybe_unused]] void PressSheetButton(cPropSheet* lpSheet, int nButton)
{
    PostMessageA(lpSheet->GetHwnd(), PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

} // namespace
