/*
 * Checks how a dialog turns a requested usable area into a client area, a window size and a place
 * on the screen, and how its own scroll bars follow the mouse. A test calls SetLayout before
 * DoModal; the script then runs inside the modal loop, copies measurements into locals of the test
 * and calls EndDlg. Most expectations therefore run after the window is gone, on the copied
 * values. The manager sits in the fixture, so it outlives the dialogs declared in the test bodies.
 */
#include "common/Wnd.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "resources/Resource.h"
#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using LayoutDlg = cProbeDlg<11>;
using ParentDlg = cProbeDlg<12>;
const LONG_PTR kDlgStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

class LayoutWindow : public WindowTest
{
protected:
    void SetUp() override { SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V); }
    cDlgManager m_Manager;
};

RECT WorkArea()
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}
} // namespace

TEST_F(LayoutWindow, ToolbarAndMenuAroundAUsableAreaOf640x480)
{
    LayoutDlg dlg(IDD_TEST_WIDE, &m_Manager);
    // The sizes are those of the usable area: 640x480 to start, 320x240 at least, 900x700 at most.
    // Toolbar, menu and frame come on top of them.
    dlg.SetLayout(640, 480, 320, 240, 900, 700, kDlgStyle, 1, 1, 0, 0, 0);
    int t = 0;
    RECT client = {}, window = {};
    FrameLayout frame = {};
    MINMAXINFO mmi = {};
    dlg.m_Script = [&](LayoutDlg& d) {
        HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | CCS_TOP, 0, 0, 0, 0,
                                  d.GetHwnd(), nullptr, d.GetInstance(), nullptr);
        ASSERT_NE(tb, nullptr);
        d.SetToolbar(tb);
        ToolButton buttons[] = {
            {{STD_FILENEW, IDC_TEST_TOOL1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, "新規"},
            {{0, 0, 0, BTNS_SEP, {}, 0, 0}, nullptr},
            {{STD_FILEOPEN, IDC_TEST_TOOL2, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, "開く"},
        };
        d.AddToolbarButtons(buttons, 3);
        EXPECT_EQ(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 3);
        // The next message makes the first layout now that the toolbar exists.
        SendMessageA(d.GetHwnd(), WM_NULL, 0, 0);
        t = d.GetToolbarHeight();
        GetClientRect(d.GetHwnd(), &client);
        GetWindowRect(d.GetHwnd(), &window);
        frame = d.GetFrame();
        // Sent by hand to read the size limits without resizing; mmi starts zeroed.
        SendMessageA(d.GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    ASSERT_GT(t, 0);
    EXPECT_EQ(client.right, 640);
    // The toolbar adds to the client area instead of taking from it: with t = 28 the client height
    // is 508 and the usable area starts at y = 28.
    EXPECT_EQ(client.bottom, 480 + t);
    EXPECT_EQ(frame.nUsableX, 0);
    EXPECT_EQ(frame.nUsableY, t);
    EXPECT_EQ(frame.nUsableW, 640);
    EXPECT_EQ(frame.nUsableH, 480);
    int dlgFrameX = GetSystemMetrics(SM_CXDLGFRAME), dlgFrameY = GetSystemMetrics(SM_CYDLGFRAME);
    EXPECT_EQ(window.right - window.left, 640 + 2 * dlgFrameX);
    EXPECT_EQ(window.bottom - window.top,
              480 + t + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * dlgFrameY);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 320 + 2 * dlgFrameX);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 700 + t + frame.nFrameH);
}

TEST_F(LayoutWindow, PlacedInsideTheWorkArea)
{
    RECT work = WorkArea();
    LayoutDlg dlg(IDD_TEST_PLAIN, &m_Manager);
    dlg.SetLayout(300, 200, 100, 100, 600, 400, kDlgStyle, 0, 0, 0, 0, 0);
    // Unadjusted, this would leave 50 pixels of the window showing at the right edge and put 40
    // above the screen.
    dlg.SetSavedPos(work.right - 50, -40);
    RECT rc = {};
    dlg.m_Script = [&](LayoutDlg& d) {
        GetWindowRect(d.GetHwnd(), &rc);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(rc.right, work.right);
    EXPECT_EQ(rc.top, 0);

    // Centred on a parent window object.
    ParentDlg parent(IDD_TEST_WIDE, &m_Manager);
    ASSERT_TRUE(parent.CreateModeless(0, 1));
    MoveWindow(parent.GetHwnd(), 100, 80, 500, 400, TRUE);
    RECT rcParent, rcParentClient;
    GetWindowRect(parent.GetHwnd(), &rcParent);
    GetClientRect(parent.GetHwnd(), &rcParentClient);
    LayoutDlg child(IDD_TEST_PLAIN, &m_Manager);
    child.SetLayout(200, 100, 100, 100, 600, 400, kDlgStyle, 0, 0, 0, 0, 0);
    child.SetPlacementParent(&parent, 1);
    child.m_Script = [&](LayoutDlg& d) {
        GetWindowRect(d.GetHwnd(), &rc);
        d.EndDlg(0);
    };
    child.DoModal(0);
    // Half the child's usable 200x100 is taken off, not half its window size. With the parent at
    // 100 and a client width of 494, left is 100 + 247 - 100 = 247.
    EXPECT_EQ(rc.left, rcParent.left + rcParentClient.right / 2 - 100);
    EXPECT_EQ(rc.top, rcParent.top + rcParentClient.bottom / 2 - 50);
    // The modeless parent has no loop of its own to end it, and TearDown fails on a window or
    // keyboard hook still there.
    parent.EndDlg(0);
    UnhookKeyboard();
}

TEST_F(LayoutWindow, AutoScrollMovesTheOwnBars)
{
    LayoutDlg dlg(IDD_TEST_SCROLL, &m_Manager);
    dlg.SetLayout(300, 200, 100, 100, 600, 400, kDlgStyle, 0, 0, 0, 0, kOwnBarHorz | kOwnBarVert);
    // The -1 shows whether AutoScroll writes a position: adding five steps to it would give 4, not
    // 5.
    int posH = -1, posV = -1, moved = 0;
    dlg.m_Script = [&](LayoutDlg& d) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMax = 99;
        // With a page of 10 in 0..99 the last position is 90, so five steps stay clear of the end.
        si.nPage = 10;
        SetScrollInfo(d.GetScrollHorz().GetHwnd(), SB_CTL, &si, TRUE);
        SetScrollInfo(d.GetScrollVert().GetHwnd(), SB_CTL, &si, TRUE);
        // The mouse 40 pixels below the right end of the usable area.
        const FrameLayout& f = d.GetFrame();
        // x stays inside the width, so the horizontal bar must not move.
        POINT pt = {f.nUsableW - 1, f.nUsableY + f.nUsableH + 40};
        ClientToScreen(d.GetHwnd(), &pt);
        SetCursorPos(pt.x, pt.y);
        // The auto-scroll state lives outside the dialog, so it is cleared before and after the
        // run.
        ResetAutoScroll();
        for (int i = 0; i < 5; ++i) {
            d.MouseState(1, kMouseAll);
            moved += d.AutoScroll(&posH, &posV);
        }
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    ResetAutoScroll();
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(posV, 5);
    EXPECT_EQ(posH, -1);
}
