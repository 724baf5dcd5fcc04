#pragma once
// The walk over the editor's windows: a command (or any action) runs, and every window it opens is
// found from a timer of the test's thread (inside a modal dialog's own loop as well), walked down
// to a depth by pressing its buttons, and closed by its close box. A test may look at each window
// as it is first seen.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

namespace {

// The windows of the test thread that a command opened. Each is walked as soon as it is enabled
// (a window that owns an open modal dialog is disabled until the dialog ends): down to the walk's
// depth every enabled push button other than OK and Cancel is pressed, on each page of a property
// sheet, and whatever a press opens is walked in turn; then the window is closed by its close box.
// A window a press opened is recorded with the button that opened it.
struct cOpened
{
    int nDepth;
    std::string opener;   // "caption of the window / text of the button" that opened it
    std::string caption;
};

struct cFrame
{
    HWND hWnd;
    int nDepth;
    bool bWalk;
    HWND hTab = nullptr;      // the tab control of a property sheet
    int nPage = 0;
    bool bListed = false;
    std::vector<HWND> buttons;
    size_t nNext = 0;
    int nQuiet = 0;
    bool bClosing = false;
    std::string pressed;      // the last button pressed, for the record of what it opens
};

struct cCloser
{
    std::set<HWND> before;
    std::set<HWND> closed;
    std::set<HWND> companions;
    std::vector<cFrame> stack;
    std::vector<std::string> captions;   // first-level windows, in the order they opened
    std::vector<cOpened> opened;         // the windows presses opened
    int nWalkDepth = 0;
    int nPresses = 0;
    bool bBusy = false;
    // The window whose command is walked (null: the stage editor), and the windows that stay open
    // with it once walked (a palette that goes only with its window's mode).
    HWND hBase = nullptr;
    std::function<bool(HWND)> stays;
    std::set<HWND> kept;
    // Called once for each window found open, as it is first found.
    std::function<void(HWND)> seen;
    std::set<HWND> noticed;
};
cCloser* s_lpCloser = nullptr;

std::set<HWND> ThreadWindows(bool bVisibleOnly)
{
    std::set<HWND> wnds;
    struct Arg
    {
        std::set<HWND>* lpSet;
        bool bVisibleOnly;
    } arg{&wnds, bVisibleOnly};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            Arg* lpArg = reinterpret_cast<Arg*>(l);
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpiA(cls, "IME") != 0 && (!lpArg->bVisibleOnly || IsWindowVisible(h)))
                lpArg->lpSet->insert(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&arg));
    return wnds;
}

// The windows the current command opened that are still shown.
std::vector<HWND> OpenedWindows()
{
    std::vector<HWND> opened;
    if (!s_lpCloser)
        return opened;
    // A stage switch makes a new stage editor window: it is no window of the command.
    const HWND hMain = g_MainWnd ? g_MainWnd->GetHwnd() : nullptr;
    for (HWND h : ThreadWindows(true)) {
        if (!s_lpCloser->before.count(h) && !s_lpCloser->kept.count(h) && h != hMain && h != s_lpCloser->hBase)
            opened.push_back(h);
    }
    return opened;
}

std::string Text(HWND h)
{
    char text[256] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// A button that ends its window by another number than OK or Cancel.
bool IsEndButton(const char* lpText)
{
    for (const char* lpEnd : {"OK", "キャンセル", "ｷｬﾝｾﾙ", "閉じる"}) {
        if (lstrcmpA(lpText, lpEnd) == 0)
            return true;
    }
    return false;
}

// The push buttons under a window (a sheet's page or a dialog), OK and Cancel left out.
std::vector<HWND> PushButtons(HWND hParent)
{
    std::vector<HWND> buttons;
    EnumChildWindows(
        hParent,
        [](HWND h, LPARAM l) -> BOOL {
            char cls[32] = "";
            GetClassNameA(h, cls, sizeof cls);
            const LONG nType = GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK;
            const int nId = GetDlgCtrlID(h);
            char text[32] = "";
            GetWindowTextA(h, text, sizeof text);
            if (lstrcmpiA(cls, "Button") == 0 && (nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON) &&
                nId != IDOK && nId != IDCANCEL && !IsEndButton(text) && IsWindowVisible(h))
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    return buttons;
}

// The next button of the frame's window to press; null when all were pressed.
HWND NextButton(cFrame& frame)
{
    for (;;) {
        if (!frame.bListed) {
            HWND hParent = frame.hWnd;
            if (frame.hTab) {
                if (frame.nPage >= TabCtrl_GetItemCount(frame.hTab))
                    return nullptr;
                SendMessageA(frame.hWnd, PSM_SETCURSEL, frame.nPage, 0);
                hParent = reinterpret_cast<HWND>(SendMessageA(frame.hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
            }
            frame.buttons = hParent ? PushButtons(hParent) : std::vector<HWND>();
            frame.nNext = 0;
            frame.bListed = true;
        }
        while (frame.nNext < frame.buttons.size()) {
            HWND h = frame.buttons[frame.nNext++];
            if (IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h))
                return h;
        }
        if (!frame.hTab)
            return nullptr;
        ++frame.nPage;
        frame.bListed = false;
    }
}

void CALLBACK CloseOpened(HWND, UINT, UINT_PTR, DWORD)
{
    cCloser* lpCloser = s_lpCloser;
    if (!lpCloser || lpCloser->bBusy)
        return;
    lpCloser->bBusy = true;
    auto& stack = lpCloser->stack;
    // Windows that went away end their walk; one that hides while a window of its own runs in its
    // place stays on the stack, and one told to close may hide instead of going.
    while (!stack.empty() &&
           (!IsWindow(stack.back().hWnd) || (stack.back().bClosing && !IsWindowVisible(stack.back().hWnd))))
        stack.pop_back();
    // A window just opened is walked first; one that is disabled owns a modal dialog still to show.
    bool bFresh = false;
    std::vector<HWND> fresh;
    for (HWND h : OpenedWindows()) {
        if (lpCloser->seen && lpCloser->noticed.insert(h).second)
            lpCloser->seen(h);
        bool bKnown = lpCloser->closed.count(h) != 0 || lpCloser->companions.count(h) != 0;
        for (const cFrame& frame : stack)
            bKnown = bKnown || frame.hWnd == h;
        if (!bKnown)
            fresh.push_back(h);
    }
    for (HWND h : fresh) {
        // A tool window opens with its owner: the owner is walked first, and the tool window
        // closes with it.
        const HWND hOwner = GetWindow(h, GW_OWNER);
        if (!stack.empty() && stack.back().hWnd == hOwner && stack.back().pressed.empty()) {
            lpCloser->companions.insert(h);
            continue;
        }
        bFresh = true;
        if (!IsWindowEnabled(h) || std::find(fresh.begin(), fresh.end(), hOwner) != fresh.end())
            continue;
        cFrame frame;
        frame.hWnd = h;
        frame.nDepth = static_cast<int>(stack.size()) + 1;
        frame.bWalk = frame.nDepth <= lpCloser->nWalkDepth;
        HWND hTab = GetDlgItem(h, 0x3020);
        char cls[32] = "";
        if (hTab)
            GetClassNameA(hTab, cls, sizeof cls);
        if (lstrcmpiA(cls, WC_TABCONTROLA) == 0)
            frame.hTab = hTab;
        if (stack.empty())
            lpCloser->captions.push_back(Text(h));
        else
            lpCloser->opened.push_back({frame.nDepth, Text(stack.back().hWnd) + " / " + stack.back().pressed, Text(h)});
        stack.push_back(frame);
        break;
    }
    if (!bFresh && !stack.empty()) {
        cFrame& top = stack.back();
        // Two quiet ticks after a press: a window it opens is shown by then.
        if (!top.bClosing && IsWindowEnabled(top.hWnd) && ++top.nQuiet > 2) {
            HWND hButton = top.bWalk ? NextButton(top) : nullptr;
            if (hButton) {
                top.nQuiet = 0;
                top.pressed = Text(hButton);
                ++lpCloser->nPresses;
                PostMessageA(GetParent(hButton), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hButton), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hButton));
            } else if (lpCloser->stays && lpCloser->stays(top.hWnd)) {
                lpCloser->kept.insert(top.hWnd);
                stack.pop_back();
            } else {
                top.bClosing = true;
                lpCloser->closed.insert(top.hWnd);
                PostMessageA(top.hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        }
    }
    lpCloser->bBusy = false;
}

std::vector<HINSTANCE> s_Starts;
inline HINSTANCE RecordStart(HWND, const char*, const char* lpFile, const char*, const char*, int)
{
    s_Starts.push_back(reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)));
    return lpFile ? reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)) : nullptr;
}

// Every command item of the menu and its submenus, in menu order.
inline void MenuCommands(HMENU hMenu, std::vector<UINT>& ids, std::vector<std::string>& grayed)
{
    const int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, i, TRUE, &info));
        if (info.fType & MFT_SEPARATOR)
            continue;
        if (info.fState & MFS_GRAYED)
            grayed.push_back(text);
        if (info.hSubMenu)
            MenuCommands(info.hSubMenu, ids, grayed);
        else
            ids.push_back(info.wID);
    }
}

// The command of each button of a toolbar, in order; each is expected enabled.
inline std::vector<UINT> ToolbarCommands(HWND hToolbar)
{
    std::vector<UINT> buttons;
    EXPECT_NE(hToolbar, nullptr);
    const int nButtons = hToolbar ? static_cast<int>(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
    for (int i = 0; i < nButtons; ++i) {
        TBBUTTON button = {};
        SendMessageA(hToolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP)
            continue;
        buttons.push_back(static_cast<UINT>(button.idCommand));
        EXPECT_TRUE(SendMessageA(hToolbar, TB_ISBUTTONENABLED, button.idCommand, 0)) << button.idCommand;
    }
    return buttons;
}

// The commands of a walk: every menu item but the one that closes the window, then every toolbar
// button. The closing item is left for the caller to add at the end.
inline std::vector<UINT> WalkOrder(const std::vector<UINT>& items, const std::vector<UINT>& buttons, UINT nClose)
{
    std::vector<UINT> order;
    std::copy_if(items.begin(), items.end(), std::back_inserter(order), [nClose](UINT nId) { return nId != nClose; });
    order.insert(order.end(), buttons.begin(), buttons.end());
    return order;
}

class WindowWalk : public MainWindow
{
protected:
    // Runs the action, walks what it opens down to nWalkDepth (0: closes it at once) and returns
    // the captions of the windows it opened first. The action is a command of hBase (null: the
    // stage editor), which is shown again at the end unless the command closed it; a window for
    // which stays() holds is walked but left open.
    std::vector<std::string> Walk(const std::function<void()>& action, int nWalkDepth, const char* lpWhat,
                                  HWND hBase = nullptr, const std::function<bool(HWND)>& stays = nullptr)
    {
        cCloser closer;
        closer.before = ThreadWindows(false);
        closer.nWalkDepth = nWalkDepth;
        closer.hBase = hBase;
        closer.stays = stays;
        closer.seen = m_Seen;
        s_lpCloser = &closer;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 15, &CloseOpened);
        // The stage editor may be replaced while a window runs in its place.
        action();
        const auto shown = [hBase] {
            if (hBase && IsWindow(hBase))
                return IsWindowVisible(hBase) != 0;
            return g_MainWnd && IsWindowVisible(g_MainWnd->GetHwnd());
        };
        const bool bClosed = Pump([&] { return OpenedWindows().empty() && shown(); }, ScaledWait(20000));
        KillTimer(nullptr, nTimer);
        std::string left;
        for (HWND h : OpenedWindows())
            left += " \"" + Text(h) + "\"";
        s_lpCloser = nullptr;
        EXPECT_TRUE(bClosed) << lpWhat << " left a window open:" << left << (shown() ? "" : " (its window hidden)");
        m_nPresses += closer.nPresses;
        m_Opened.insert(m_Opened.end(), closer.opened.begin(), closer.opened.end());
        return closer.captions;
    }
    std::vector<std::string> Walk(UINT nId, int nWalkDepth)
    {
        return Walk([nId] { SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0); }, nWalkDepth, "a command");
    }

    // The sample's first stage through the open command, given a history of three steps (it
    // keeps one).
    void OpenSample(cDialogRecorder& dialogs)
    {
        dialogs.Choose(m_Project.Path() + "data\\stgk\\Grass-1.stgk_890");
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, 3000));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        g_Stage.m_nUndoCount = 3;
        SetupStageUndo();
        SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
        ASSERT_NE(g_MainWnd, nullptr);
    }

    // Each {"window / button", caption} was seen opened by a press, and every window a press opened
    // has a caption.
    void ExpectOpened(std::initializer_list<std::pair<const char*, const char*>> opens) const
    {
        for (const auto& open : opens) {
            const bool bSeen = std::any_of(m_Opened.begin(), m_Opened.end(), [&](const cOpened& opened) {
                return opened.opener == open.first && opened.caption == open.second;
            });
            EXPECT_TRUE(bSeen) << open.first << " opened no " << open.second;
        }
        for (const cOpened& opened : m_Opened)
            EXPECT_FALSE(opened.caption.empty()) << opened.opener << " opened a window without a caption";
    }

    // Shown each window the walks find open, as it is first found (none: nothing looks).
    std::function<void(HWND)> m_Seen;
    int m_nPresses = 0;
    std::vector<cOpened> m_Opened;
};

} // namespace
