/*
 * Checks a dialog's toolbar, status bar and mouse handling against real common controls. The
 * script creates the control inside the modal loop, hands it to the dialog, reads back what the
 * control then holds and ends the dialog; the expectations follow DoModal. The mouse test works in
 * two stages, a press from the script and a release from a timer, so that the loop can handle the
 * press in between. Its popup menu goes to a recording hook that shows nothing.
 */
#include "common/Wnd.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "common/UiSeam.h"
#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"
#include "tests/support/TempDir.h"

namespace {
using ToolDlg = cProbeDlg<21>;

class ToolbarWindow : public WindowTest
{
protected:
    cDlgManager m_Manager;
};

// A 24-bit BMP of w x h pixels, all grey.
std::string GreyBmp(int w, int h)
{
    // Rows of a BMP are padded to a multiple of 4 bytes: a width of 32 needs 96 and stays 96, a
    // width of 33 needs 99 and takes 100.
    int stride = (w * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header, so 32x15 gives 54 + 96 *
    // 15 = 1494 bytes.
    int size = 54 + stride * h;
    std::string b(static_cast<size_t>(size), '\0');
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One plane and 24 bits per pixel; the high bytes of both fields and the compression field
    // stay 0, which means uncompressed.
    b[26] = 1;
    b[28] = 24;
    for (int i = 54; i < size; ++i)
        b[i] = static_cast<char>(0x80);
    return b;
}

HWND MakeToolbar(cWnd& w)
{
    HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | CCS_TOP, 0, 0, 0, 0,
                              w.GetHwnd(), nullptr, w.GetInstance(), nullptr);
    w.SetToolbar(tb);
    return tb;
}

// Adds up the tools of the tooltip windows that the given window owns. Tooltips are top-level
// windows, so they are found among the thread's windows and not among the dialog's children.
int ToolsOfOwnedTips(HWND hOwner)
{
    struct Acc
    {
        HWND owner;
        int tools;
    } acc = {hOwner, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            Acc* a = reinterpret_cast<Acc*>(lp);
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof(cls));
            if (GetWindow(h, GW_OWNER) == a->owner && lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0)
                a->tools += static_cast<int>(SendMessageA(h, TTM_GETTOOLCOUNT, 0, 0));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&acc));
    return acc.tools;
}

struct PopupCall
{
    int count;
    POINT pt;
    UINT flags;
};
// Static because the hook is a plain function that can capture nothing; the test clears it before
// use.
PopupCall s_Popup;
// Returns at once without opening a menu, which would otherwise wait for a choice and hold up the
// test.
BOOL RecordPopup(HMENU, UINT uFlags, int x, int y, HWND)
{
    ++s_Popup.count;
    s_Popup.pt = {x, y};
    s_Popup.flags = uFlags;
    return TRUE;
}
} // namespace

TEST_F(ToolbarWindow, ButtonsFromTheStandardSetAndFromAFile)
{
    cTempDir dir;
    // At 32x15 the picture holds two images of the toolbar's default 16x15 size, one for each
    // button in own.
    ASSERT_TRUE(WriteFileBytes(dir.File("tools.bmp"), GreyBmp(32, 15)));
    ToolDlg dlg(IDD_TEST_WIDE, &m_Manager);
    // missing starts at -1 so that the expected 0 can come only from the call.
    int standard = 0, tips = 0, fromFile = 0, missing = -1, afterMissing = 0, imageOfFileButton = -1;
    dlg.m_Script = [&](ToolDlg& d) {
        HWND tb = MakeToolbar(d);
        ToolButton std2[] = {
            {{STD_COPY, IDC_TEST_TOOL1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, "コピー"},
            {{0, 0, 0, BTNS_SEP, {}, 0, 0}, nullptr},
        };
        d.AddToolbarButtons(std2, 2);
        standard = static_cast<int>(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0));
        ToolButton own[] = {
            {{0, IDC_TEST_TOOL2, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, "一"},
            {{1, IDC_TEST_TOOL2 + 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, "二"},
        };
        fromFile = d.LoadToolbarBitmap(own, 2, dir.File("tools.bmp").c_str());
        TBBUTTON b{};
        // Index 2 is the first button from the file, after the copy button (0) and the separator
        // (1). Its own iBitmap is 0, so a larger number shows the shift past the standard images.
        SendMessageA(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b));
        imageOfFileButton = b.iBitmap;
        missing = d.LoadToolbarBitmap(own, 2, dir.File("none.bmp").c_str());
        // Still 2 + 2 = 4 buttons: the failed load adds none.
        afterMissing = static_cast<int>(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0));
        tips = ToolsOfOwnedTips(d.GetHwnd());
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(standard, 2);
    EXPECT_EQ(fromFile, 1);
    // The file's images come after the standard set's.
    EXPECT_GT(imageOfFileButton, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(afterMissing, 4);
    // One tooltip per button, none for the separator.
    EXPECT_EQ(tips, 3);
}

TEST_F(ToolbarWindow, StatusBarSitsBelowTheUsableArea)
{
    ToolDlg dlg(IDD_TEST_WIDE, &m_Manager);
    dlg.SetLayout(400, 300, 100, 100, 800, 600, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 1, 0, 1, 0, 0);
    RECT client = {}, bar = {};
    int h = 0;
    FrameLayout f = {};
    dlg.m_Script = [&](ToolDlg& d) {
        HWND sb = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, d.GetHwnd(), nullptr,
                                  d.GetInstance(), nullptr);
        d.SetStatusBar(sb);
        SendMessageA(d.GetHwnd(), WM_NULL, 0, 0);
        h = d.GetStatusBarHeight();
        GetClientRect(d.GetHwnd(), &client);
        GetWindowRect(sb, &bar);
        // GetWindowRect gives screen coordinates; both corners are mapped so that they compare
        // with the client rectangle.
        MapWindowPoints(nullptr, d.GetHwnd(), reinterpret_cast<POINT*>(&bar), 2);
        f = d.GetFrame();
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    ASSERT_GT(h, 0);
    // The bar's height is added below the usable 300: a bar of 22 gives a client height of 322.
    EXPECT_EQ(client.bottom, 300 + h);
    EXPECT_EQ(f.nUsableH, 300);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.right - bar.left, client.right);
}

TEST_F(ToolbarWindow, RightClickReleasedOnceAndPopupAtTheMouse)
{
    ToolDlg dlg(IDD_TEST_SCROLL, &m_Manager);
    dlg.SetDrawingArea(1);
    s_Popup = {};
    PopupMenuHook prev = SetPopupMenuHook(&RecordPopup);
    std::vector<int> results;
    POINT at = {};
    auto mouse = [](DWORD flags) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof(INPUT));
    };
    dlg.m_Script = [&](ToolDlg& d) {
        SetForegroundWindow(d.GetHwnd());
        RECT rc;
        GetClientRect(d.GetHwnd(), &rc);
        at = {rc.right / 2, rc.bottom / 2};
        ClientToScreen(d.GetHwnd(), &at);
        // Injected button events act where the cursor is, so it moves before the press. The same
        // point is expected for the popup.
        SetCursorPos(at.x, at.y);
        mouse(MOUSEEVENTF_RIGHTDOWN);
        // Gives the modal loop 150 ms to handle the press before the release is sent.
        SetTimer(d.GetHwnd(), 1, 150, nullptr);
    };
    dlg.m_OnMessage = [&](ToolDlg& d, UINT uMsg, WPARAM wParam, LPARAM) {
        if (uMsg != WM_TIMER || wParam != 1)
            return;
        KillTimer(d.GetHwnd(), 1);
        // The press has been sampled with the messages so far; the release is sampled now.
        EXPECT_EQ(d.GetMouse().bRightDown, 1);
        mouse(MOUSEEVENTF_RIGHTUP);
        d.MouseState(0, kMouseAll);
        results.push_back(d.RightClickReleased());
        // The first call uses the release up, so the second must return 0.
        results.push_back(d.RightClickReleased());
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, IDM_TEST_ITEM, "項目");
        d.TrackPopup(menu);
        DestroyMenu(menu);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    SetPopupMenuHook(prev);
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_EQ(s_Popup.count, 1);
    EXPECT_EQ(s_Popup.pt.x, at.x);
    EXPECT_EQ(s_Popup.pt.y, at.y);
    EXPECT_EQ(s_Popup.flags, static_cast<UINT>(TPM_RIGHTBUTTON));
}
