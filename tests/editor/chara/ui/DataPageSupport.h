#pragma once
// What the data window tests do with a page: choose a combo item as the user does (selection and
// CBN_SELCHANGE), read combo texts, enables and spin ranges, wait until the registry has ended a
// closed window of a slot, and press the insert buttons of empty lists.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/PropSheet.h"
#include "editor/controls/CtrlListBase.h"
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"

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

// A record list of a page without records and the insert button beside it, with the caption of
// the dialog the button opens.
struct EmptyListInsert
{
    int nList;
    int nInsert;
    const char* lpDialog;
};

// Each empty list shows its end line chosen, and its insert button acts on that row: its dialog
// opens at once, with nothing clicked in the list first (closed by its close box, the list stays
// as it was).
[[maybe_unused]] void ExpectInsertsOpenTheirDialogs(HWND hPage, std::initializer_list<EmptyListInsert> lists)
{
    for (const EmptyListInsert& list : lists) {
        SCOPED_TRACE(list.lpDialog);
        const HWND hList = GetDlgItem(hPage, list.nList);
        EXPECT_EQ(std::vector<std::string>{kListEndLine}, ListLines(hList));
        EXPECT_GT(SendMessageA(hList, LB_GETSEL, 0, 0), 0) << "the end line is not shown chosen";
        bool bOpened = false;
        {
            cWatcher w([&bOpened, &list] {
                if (HWND d = WaitForDialog(list.lpDialog)) {
                    bOpened = true;
                    PostMessageA(d, WM_CLOSE, 0, 0);
                }
            });
            SendDlgItemMessageA(hPage, list.nInsert, BM_CLICK, 0, 0);
        }
        EXPECT_TRUE(bOpened) << "the insert button did nothing";
        EXPECT_EQ(std::vector<std::string>{kListEndLine}, ListLines(hList));
    }
}

} // namespace
