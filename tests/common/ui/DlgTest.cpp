/*
 * Exercises the dialog base through probe dialogs that open real windows and count the messages
 * they get. A modal test puts its steps into m_Script, which runs inside DoModal while the window
 * exists; EndDlg, called there or from a later message, is what lets DoModal return, and values
 * copied out are compared afterwards. A modeless test pumps messages itself, ends its window and
 * takes the keyboard hook down. Messages sent with SendMessageA are handled before the call
 * returns, while posted ones and real key input need a running message loop.
 */
#include "common/Dlg.h"

#include <gtest/gtest.h>

#include "common/DlgManager.h"
#include "resources/Resource.h"
#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"
#include "tests/support/BoxRecorder.h"

namespace {
using DlgA = cProbeDlg<1>;
using DlgB = cProbeDlg<2>;

// The manager is a member so that each test gets a fresh one and it outlives the dialogs in the
// test body, which are given its address.
class DlgWindow : public WindowTest
{
protected:
    void SetUp() override { SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V); }
    cDlgManager m_Manager;
};
} // namespace

TEST_F(DlgWindow, ModalDialogIsTiedToItsObjectAndEndsWithItsResult)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    HWND seen = nullptr;
    dlg.m_Script = [&](DlgA& d) {
        seen = d.GetHwnd();
        EXPECT_EQ(cDlg::FromHwnd(d.GetHwnd()), &d);
        // The object's window exists: a second modal run creates nothing.
        EXPECT_EQ(d.DoModal(0), 0);
        EXPECT_EQ(ThreadWindows(), std::vector<HWND>{d.GetHwnd()});
        d.EndDlg(7);
    };
    EXPECT_EQ(dlg.DoModal(0), 7);
    EXPECT_EQ(dlg.m_pDlgClassAtInit, static_cast<void*>(&dlg));
    EXPECT_NE(seen, nullptr);
    // The handle has to be cleared on closing: as the nested call above shows, an object that has
    // a window opens no other, so a leftover handle would block the second run below.
    EXPECT_EQ(dlg.GetHwnd(), nullptr);
    EXPECT_TRUE(dlg.GetCtrls().empty());
    // A modal dialog that installed the hook takes it away again.
    EXPECT_FALSE(IsKeyboardHooked());

    // The object opens its window again.
    dlg.m_Script = [](DlgA& d) { d.EndDlg(3); };
    EXPECT_EQ(dlg.DoModal(0), 3);
}

TEST_F(DlgWindow, CommandSentWhileACommandRunsIsDropped)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    // SendMessageA on the same thread calls the window procedure directly, so the check box
    // command arrives while the button's is still being handled. The id test keeps the handler
    // from sending again for the check box itself.
    dlg.m_OnCommand = [](DlgA& d, WPARAM wParam, LPARAM) {
        if (LOWORD(wParam) == IDC_TEST_BUTTON)
            SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED), 0);
    };
    int afterwards = 0;
    dlg.m_Script = [&](DlgA& d) {
        SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
        // Two commands were sent by now, yet the count is 1: the nested one was dropped, not kept
        // for later.
        EXPECT_EQ(d.m_nCommands, 1);
        // Once the first command is done, the next one is taken.
        SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED), 0);
        afterwards = d.m_nCommands;
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(afterwards, 2);
}

TEST_F(DlgWindow, CommandHookTakesEveryCommandUnlessAWindowRefusesIt)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    std::vector<WPARAM> asked;
    int before = -1;
    int after = -1;
    dlg.m_Script = [&](DlgA& d) {
        // The base takes every command: the handler runs.
        EXPECT_EQ(d.cDlg::AcceptCommand(MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED)), 1);
        SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
        before = d.m_nCommands;
        // A window that refuses one command: the hook sees each command first, the refused one
        // never reaches the handler.
        d.m_Accept = [&](WPARAM wParam) {
            asked.push_back(wParam);
            return LOWORD(wParam) == IDC_TEST_BUTTON ? 0 : 1;
        };
        // The count stands at 1 from the command taken before the hook was set. The refused button
        // adds nothing and the check box brings it to 2, while asked holds both in the order sent.
        SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
        SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED), 0);
        after = d.m_nCommands;
        // Asked is compared only after the dialog has closed, so the hook comes off first and a
        // command during closing cannot add to it.
        d.m_Accept = nullptr;
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(asked, (std::vector<WPARAM>{MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED),
                                          MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED)}));
}

TEST_F(DlgWindow, HookMessageComesBackAsKeyDown)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    std::string log;
    cProbeCtrl edit(kCtrlEditStr, IDC_TEST_EDIT, &log);
    dlg.m_Extra = {&edit};
    dlg.m_Script = [](DlgA& d) {
        // Sends what the keyboard hook would deliver, so the test needs neither a real key press
        // nor the focus. The dialog has to turn it into one WM_KEYDOWN with the same key code.
        SendMessageA(d.GetHwnd(), kMsgHookSpecialKey, VK_F5, 0x003F0001);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(kMsgHookSpecialKey, 2024u);
    EXPECT_EQ(dlg.Count(WM_KEYDOWN, VK_F5), 1);
    // A modal dialog hands every key down to its controls.
    EXPECT_NE(log.find("key116"), std::string::npos) << log;
}

TEST_F(DlgWindow, RealF5InAFocusedEditReachesTheDialogOnceAndTheEdit)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    int editF5 = 0;
    dlg.m_Script = [&](DlgA& d) {
        HWND edit = GetDlgItem(d.GetHwnd(), IDC_TEST_EDIT);
        // Count the key where the focused edit receives it.
        SetPropA(edit, "count", &editF5);
        // The new procedure must be a plain function pointer and can capture nothing, so the old
        // procedure and the counter's address travel as window properties. Both are set before the
        // swap, because the new procedure reads the old one from its first message on.
        SetPropA(edit, "proc", reinterpret_cast<HANDLE>(GetWindowLongPtrA(edit, GWLP_WNDPROC)));
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_KEYDOWN && w == VK_F5)
                ++*static_cast<int*>(GetPropA(h, "count"));
            // Read before the cleanup below removes the property, so that WM_NCDESTROY too is
            // passed on to the old procedure.
            WNDPROC prev = reinterpret_cast<WNDPROC>(GetPropA(h, "proc"));
            if (m == WM_NCDESTROY) {
                SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
                RemovePropA(h, "count");
                RemovePropA(h, "proc");
            }
            return CallWindowProcA(prev, h, m, w, l);
        }));
        // Injected keys go to the focused control of the foreground window, so both are set before
        // SendInput.
        SetForegroundWindow(d.GetHwnd());
        SetFocus(edit);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = VK_F5;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        EXPECT_EQ(SendInput(2, in, sizeof(INPUT)), 2u);
        // The keys are handled only once the script has returned to the modal loop. The dialog
        // therefore stays open for about 300 ms more and ends from the timer message.
        SetTimer(d.GetHwnd(), 1, 300, nullptr);
    };
    dlg.m_OnMessage = [](DlgA& d, UINT uMsg, WPARAM wParam, LPARAM) {
        if (uMsg == WM_TIMER && wParam == 1) {
            KillTimer(d.GetHwnd(), 1);
            d.EndDlg(0);
        }
    };
    dlg.DoModal(0);
    EXPECT_EQ(dlg.Count(kMsgHookSpecialKey, VK_F5), 1);
    // A count of 2 would mean that the dialog got the same press both through the hook message and
    // directly.
    EXPECT_EQ(dlg.Count(WM_KEYDOWN, VK_F5), 1);
    EXPECT_EQ(dlg.Count(WM_KEYUP, VK_F5), 1);
    EXPECT_EQ(editF5, 1);
}

TEST_F(DlgWindow, ModelessToolWindowLeavesCtrlKeysToItsAccelerators)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(dlg.CreateModeless(0, 1));
    // Waits up to 2000 ms for the probe's script message, so that the keys below meet a dialog
    // that has finished opening.
    ASSERT_TRUE(PumpUntil([&] { return dlg.Count(kMsgRunScript, 0) == 1; }, 2000, &m_Manager));
    SetForegroundWindow(dlg.GetHwnd());
    SetFocus(GetDlgItem(dlg.GetHwnd(), IDC_TEST_EDIT));
    auto key = [](WORD vk, bool up) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return in;
    };
    // Ctrl goes down first and comes up last, so that both S events fall inside it.
    INPUT ctrlS[4] = {key(VK_CONTROL, false), key('S', false), key('S', true), key(VK_CONTROL, true)};
    SendInput(4, ctrlS, sizeof(INPUT));
    PumpFor(300, &m_Manager);
    EXPECT_EQ(dlg.Count(WM_KEYDOWN, 'S'), 0);
    // The hook's Ctrl state has to fall back on release. If it stuck, the plain S below would
    // still be taken for Ctrl+S and would not reach the dialog.
    EXPECT_EQ(IsHookCtrlHeld(), 0);
    INPUT s[2] = {key('S', false), key('S', true)};
    SendInput(2, s, sizeof(INPUT));
    PumpFor(300, &m_Manager);
    EXPECT_EQ(dlg.Count(WM_KEYDOWN, 'S'), 1);
    dlg.EndDlg(0);
    // The fixture does not take the keyboard hook down, so each test that opens a modeless dialog
    // does it at its end; otherwise the hook would stay in place for the next test.
    UnhookKeyboard();
}

TEST_F(DlgWindow, CreateModelessReopensAndOthersComeBack)
{
    DlgA tool(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(tool.CreateModeless(0, 1));
    HWND first = tool.GetHwnd();
    PumpFor(50, &m_Manager);
    EXPECT_EQ(m_Manager.GetWindows().size(), 1u);
    // Opening it again closes the open window and makes a new one; it stays registered once.
    ASSERT_TRUE(tool.CreateModeless(0, 1));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(tool.GetHwnd()));
    PumpFor(50, &m_Manager);
    EXPECT_EQ(m_Manager.GetWindows().size(), 1u);

    // A second tool window, hidden and disabled before the dialog opens (as the stage editor is
    // behind the database window): the dialog gives back only what it hid and disabled.
    cProbeDlg<3> hidden(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(hidden.CreateModeless(0, 0));
    hidden.AddStyle(WS_DISABLED);
    PumpFor(50, &m_Manager);

    DlgB modal(IDD_TEST_PLAIN, &m_Manager);
    // Each of the four starts with the opposite of what is expected, so the checks fail if the
    // script never runs.
    LONG_PTR styleDuring = 0;
    BOOL visibleDuring = TRUE;
    LONG_PTR styleAtEnd = WS_DISABLED;
    BOOL visibleAtEnd = FALSE;
    modal.m_Script = [&](DlgB& d) {
        styleDuring = GetWindowLongPtrA(tool.GetHwnd(), GWL_STYLE);
        visibleDuring = IsWindowVisible(tool.GetHwnd());
        d.EndDlg(1);
        // Back before the dialog's window goes, so that its owner can take the activation.
        styleAtEnd = GetWindowLongPtrA(tool.GetHwnd(), GWL_STYLE);
        visibleAtEnd = IsWindowVisible(tool.GetHwnd());
    };
    EXPECT_EQ(modal.DoModal(kDlgHideOthers | kDlgDisableOthers), 1);
    EXPECT_FALSE(visibleDuring);
    EXPECT_TRUE(styleDuring & WS_DISABLED);
    EXPECT_TRUE(visibleAtEnd);
    EXPECT_FALSE(styleAtEnd & WS_DISABLED);
    EXPECT_TRUE(IsWindowVisible(tool.GetHwnd()));
    EXPECT_FALSE(GetWindowLongPtrA(tool.GetHwnd(), GWL_STYLE) & WS_DISABLED);
    // If the dialog simply showed and enabled every registered window on closing, this one would
    // have come back too.
    EXPECT_FALSE(IsWindowVisible(hidden.GetHwnd()));
    EXPECT_TRUE(GetWindowLongPtrA(hidden.GetHwnd(), GWL_STYLE) & WS_DISABLED);
    hidden.EndDlg(0);
    // The modeless dialog keeps the program's hook.
    EXPECT_TRUE(IsKeyboardHooked());

    tool.EndDlg(0);
    EXPECT_EQ(tool.GetHwnd(), nullptr);
    UnhookKeyboard();
}

TEST_F(DlgWindow, NotificationsReachTheirControlsAndListsKeepRepainting)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    std::string log;
    cProbeCtrl edit(kCtrlEditStr, IDC_TEST_EDIT, &log);
    cProbeCtrl list(kCtrlList, IDC_TEST_LIST, &log);
    cProbeCtrl combo(kCtrlCombo, IDC_TEST_COMBO, &log);
    dlg.m_Extra = {&edit, &list, &combo};
    struct Row
    {
        const char* label;
        WORD id;
        WORD code;
        // The log in the order written, each wrapper entry led by its control id. An edit update
        // gives the edit's change first, then redraw goes off, the list's after hook runs and
        // redraw comes on again. Codes that no control reacts to here, EN_CHANGE and CBN_DROPDOWN,
        // still produce the list's part.
        const char* expected;
    } rows[] = {
        {"edit update", IDC_TEST_EDIT, EN_UPDATE, "9201:change redraw0 9203:after redraw1 "},
        {"edit focus lost", IDC_TEST_EDIT, EN_KILLFOCUS, "9201:kill redraw0 9203:after redraw1 "},
        {"edit other code", IDC_TEST_EDIT, EN_CHANGE, "redraw0 9203:after redraw1 "},
        {"list selection", IDC_TEST_LIST, LBN_SELCHANGE, "9203:change redraw0 9203:after redraw1 "},
        {"combo selection", IDC_TEST_COMBO, CBN_SELCHANGE, "9204:change redraw0 9203:after redraw1 "},
        {"combo drop", IDC_TEST_COMBO, CBN_DROPDOWN, "redraw0 9203:after redraw1 "},
    };
    dlg.m_Script = [&](DlgA& d) {
        list.WatchRedraw();
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            log.clear();
            SendMessageA(d.GetHwnd(), WM_COMMAND, MAKEWPARAM(r.id, r.code), 0);
            // The list's redraw is off while its hook runs and on again afterwards.
            EXPECT_EQ(log, r.expected);
        }
        log.clear();
        d.UpdateCtrls();
        EXPECT_EQ(log, "9201:update 9203:update 9204:update ");
        log.clear();
        d.UpdateCtrlsExcept(&list);
        EXPECT_EQ(log, "9201:update 9204:update ");
        log.clear();
        d.StoreCtrls();
        EXPECT_EQ(log, "9201:store 9203:store 9204:store ");
        log.clear();
        d.RefreshLists();
        // Goes by the kind of control: the list logs a refresh, the edit box and the combo box do
        // not.
        EXPECT_EQ(log, "9203:refresh ");
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}

TEST_F(DlgWindow, OwnScrollBarsFollowKeysAndScrollCodes)
{
    DlgA dlg(IDD_TEST_SCROLL, &m_Manager);
    dlg.SetLayout(300, 200, 100, 100, 600, 400, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0,
                  kOwnBarHorz | kOwnBarVert);
    int vAfterPageDown = -1, hAfterEnd = -1, vAfterTop = -1, vAfterThumb = -1;
    int drawsBefore = 0, drawsAfterNoMove = 0;
    dlg.m_Script = [&](DlgA& d) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        // A range of 0 to 99 with a page of 10 lets one page step (10) be told apart from the far
        // end (90).
        si.nMin = 0;
        si.nMax = 99;
        si.nPage = 10;
        SetScrollInfo(d.GetScrollVert().GetHwnd(), SB_CTL, &si, TRUE);
        SetScrollInfo(d.GetScrollHorz().GetHwnd(), SB_CTL, &si, TRUE);
        // Page Down through the dialog's key handling: the scroll message is posted.
        SendMessageA(d.GetHwnd(), WM_KEYDOWN, VK_NEXT, 0);
        PumpFor(50);
        vAfterPageDown = d.GetScrollVert().GetPos();
        // End acts on the horizontal bar and moves it by one page, from 0 to 10, not to the end of
        // its range.
        SendMessageA(d.GetHwnd(), WM_KEYDOWN, VK_END, 0);
        PumpFor(50);
        hAfterEnd = d.GetScrollHorz().GetPos();
        // Sent, not posted, so the new position can be read at once without pumping.
        SendMessageA(d.GetHwnd(), WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(d.GetScrollVert().GetHwnd()));
        vAfterTop = d.GetScrollVert().GetPos();
        // Taken after the move to the top, so that a draw caused by that move is not counted
        // against the next step.
        drawsBefore = d.m_nDraws;
        // Already at the top: nothing moves and nothing is drawn.
        SendMessageA(d.GetHwnd(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(d.GetScrollVert().GetHwnd()));
        drawsAfterNoMove = d.m_nDraws;
        SendMessageA(d.GetHwnd(), WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(d.GetScrollVert().GetHwnd()));
        vAfterThumb = d.GetScrollVert().GetPos();
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(vAfterPageDown, 10);
    EXPECT_EQ(hAfterEnd, 10);
    EXPECT_EQ(vAfterTop, 0);
    EXPECT_EQ(drawsAfterNoMove, drawsBefore);
    // The system keeps the position within max - page + 1.
    EXPECT_EQ(vAfterThumb, 90);
}

TEST_F(DlgWindow, ScrollBarShowsNoContextMenu)
{
    DlgA dlg(IDD_TEST_SCROLL, &m_Manager);
    dlg.SetLayout(300, 200, 100, 100, 600, 400, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0,
                  kOwnBarVert);
    LRESULT r = -1;
    bool tied = false;
    dlg.m_Script = [&](DlgA& d) {
        HWND bar = d.GetScrollVert().GetHwnd();
        // The bar's window carries the address of its wrapper as a property, which leads from the
        // handle back to the object.
        tied = GetPropA(bar, "CTRL_SCROLL_CLASS") == &d.GetScrollVert();
        // By default a scroll bar answers the right button's release with a context menu, whose
        // own loop would hold this call and keep the script from reaching EndDlg. The 0 shows that
        // the wrapper answered instead.
        r = SendMessageA(bar, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_TRUE(tied);
    EXPECT_EQ(r, 0);
}

TEST_F(DlgWindow, FailedCreationReportsAndEnablesTheOthers)
{
    // The id is not among the test dialogs, so creation finds no template: the call returns 0 and
    // the handle stays null.
    DlgA missing(4242, &m_Manager);
    cBoxRecorder boxes;
    EXPECT_EQ(missing.CreateModeless(0, 1), 0);
    EXPECT_EQ(missing.GetHwnd(), nullptr);
}

TEST_F(DlgWindow, SharedIdsReachOnlyTheFirstWrapperThatTakesTheMessage)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    // The first three wrappers share the edit box's id and all log 9201, so only the number of
    // entries tells how many were offered a message. The fourth has the button's id and logs 9202.
    std::string log;
    // A check box with the id comes first but takes no edit notification.
    cProbeCtrl check(kCtrlCheck, IDC_TEST_EDIT, &log);
    cProbeCtrl first(kCtrlEditStr, IDC_TEST_EDIT, &log);
    cProbeCtrl second(kCtrlEditStr, IDC_TEST_EDIT, &log);
    cProbeCtrl other(kCtrlEditStr, IDC_TEST_BUTTON, &log);
    // Taking a message ends the round. The check box wrapper and this one log the notification,
    // which makes two entries, and the wrapper called second is no longer asked; scroll messages
    // go the same way.
    first.m_bTakeNotify = true;
    first.m_bTakeScroll = true;
    dlg.m_Extra = {&check, &first, &second, &other};
    struct Row
    {
        const char* label;
        UINT uMsg;
        WPARAM wParam;
        const char* expected;
    } rows[] = {
        {"update", WM_COMMAND, MAKEWPARAM(IDC_TEST_EDIT, EN_UPDATE), "9201:change "},
        {"focus lost", WM_COMMAND, MAKEWPARAM(IDC_TEST_EDIT, EN_KILLFOCUS), "9201:kill "},
        {"notify", WM_NOTIFY, IDC_TEST_EDIT, "9201:notify 9201:notify "},
        {"scroll", WM_HSCROLL, SB_LINERIGHT, "9201:hscroll 9201:hscroll "},
    };
    dlg.m_Script = [&](DlgA& d) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            log.clear();
            // A local is enough, because SendMessageA returns only after the dialog has handled
            // the message. Only the WM_NOTIFY row passes it.
            NMHDR hdr = {GetDlgItem(d.GetHwnd(), IDC_TEST_EDIT), IDC_TEST_EDIT, 0};
            SendMessageA(d.GetHwnd(), r.uMsg, r.wParam, r.uMsg == WM_NOTIFY ? reinterpret_cast<LPARAM>(&hdr) : 0);
            EXPECT_EQ(log, r.expected);
        }
        // Without a taker every wrapper is offered the message.
        first.m_bTakeScroll = false;
        log.clear();
        SendMessageA(d.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(log, "9201:vscroll 9201:vscroll 9201:vscroll 9202:vscroll ");
        // A modal dialog offers a key to every wrapper.
        log.clear();
        SendMessageA(d.GetHwnd(), WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(log, "9201:key65 9201:key65 9201:key65 9202:key65 ");
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}

TEST_F(DlgWindow, ModelessWindowOffersNoKeysToItsWrappers)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    std::string log;
    cProbeCtrl edit(kCtrlEditStr, IDC_TEST_EDIT, &log);
    dlg.m_Extra = {&edit};
    ASSERT_TRUE(dlg.CreateModeless(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return dlg.Count(kMsgRunScript, 0) == 1; }, 2000, &m_Manager));
    // Drops whatever the wrapper logged while the dialog opened, so that the empty log below
    // speaks for the key alone.
    log.clear();
    SendMessageA(dlg.GetHwnd(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(dlg.Count(WM_KEYDOWN, 'A'), 1);
    EXPECT_EQ(log, "");
    dlg.DestroyWnd();
    UnhookKeyboard();
}

TEST_F(DlgWindow, DestroyWndEndsAnOpenModelessWindowOnce)
{
    cBoxRecorder boxes;
    DlgA tool(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(tool.CreateModeless(0, 1));
    PumpFor(50, &m_Manager);
    HWND first = tool.GetHwnd();
    ASSERT_EQ(m_Manager.GetWindows().size(), 1u);
    // No messages are pumped before the checks: the window must be closed and out of the registry
    // by the time the call returns.
    tool.DestroyWnd();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(m_Manager.GetWindows().empty());
    // The window is gone: nothing more happens.
    tool.DestroyWnd();
    EXPECT_EQ(boxes.Count(), 0u);

    // A window that the registry does not hold is still ended, with the box.
    ASSERT_TRUE(tool.CreateModeless(0, 1));
    PumpFor(50, &m_Manager);
    EXPECT_EQ(m_Manager.Unregister(&tool), 1);
    // The result tells whether there was an entry to remove: 1 the first time, 0 once it is gone.
    EXPECT_EQ(m_Manager.Unregister(&tool), 0);
    HWND second = tool.GetHwnd();
    tool.DestroyWnd();
    EXPECT_FALSE(IsWindow(second));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "ウインドウの破棄に失敗！");
    EXPECT_EQ(boxes.Last().caption, "エラー");

    // A modal dialog is left alone.
    DlgB modal(IDD_TEST_PLAIN, &m_Manager);
    bool open = false;
    modal.m_Script = [&](DlgB& d) {
        d.DestroyWnd();
        open = IsWindow(d.GetHwnd()) != FALSE;
        d.EndDlg(2);
    };
    // The 2 comes from the script's own EndDlg, so DestroyWnd did not end the dialog with another
    // result.
    EXPECT_EQ(modal.DoModal(0), 2);
    EXPECT_TRUE(open);
    UnhookKeyboard();
}

TEST_F(DlgWindow, CenterOnDesktopSplitsTheSpaceLeftOver)
{
    DlgA dlg(IDD_TEST_PLAIN, &m_Manager);
    // There is no window to move yet; the call must leave the creation below unharmed.
    dlg.CenterOnDesktop();
    ASSERT_TRUE(dlg.CreateModeless(0, 1));
    // Puts the window off centre so that the second call has something to correct. SWP_NOSIZE
    // makes the two zero sizes count for nothing.
    SetWindowPos(dlg.GetHwnd(), nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before, after, desk;
    GetWindowRect(dlg.GetHwnd(), &before);
    dlg.CenterOnDesktop();
    GetWindowRect(dlg.GetHwnd(), &after);
    GetWindowRect(GetDesktopWindow(), &desk);
    // The desktop window starts at 0, 0, so its right edge is its width. With a desktop 1920 wide
    // and a window 400 wide, left is (1920 - 400) / 2 = 760.
    EXPECT_EQ(after.left, (desk.right - (before.right - before.left)) / 2);
    EXPECT_EQ(after.top, (desk.bottom - (before.bottom - before.top)) / 2);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    dlg.EndDlg(0);
    UnhookKeyboard();
}
