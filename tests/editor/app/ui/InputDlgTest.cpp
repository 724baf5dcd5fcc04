/*
 * Drives the editor's small input dialogs and its message window with real key events and clicks.
 * A modal call holds the test thread until its dialog closes, so a cWatcher started just before it
 * finds the dialog by caption, types, reads and presses a button from a second thread. The braces
 * around each such pair join that thread before the results are checked. The message window is
 * modeless, so its test needs no second thread.
 */
#include "editor/app/InputDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "resources/EditorResource.h"
#include "tests/support/DialogWatchdog.h"

namespace {
// The dialog of this process with the caption, once it exists (null after the time).
HWND WaitForDialog(const char* lpCaption)
{
    for (int i = 0; i < 500; ++i) {
        HWND h = FindWindowA("#32770", lpCaption);
        if (h && IsWindowVisible(h))
            return h;
        Sleep(10);
    }
    return nullptr;
}

// Brings the dialog to the front and waits until its edit has the keyboard focus, so that the
// keys sent next reach it.
void FocusEdit(HWND hDlg)
{
    SetForegroundWindow(hDlg);
    for (int i = 0; i < 200; ++i) {
        GUITHREADINFO gi = {};
        // The call fails without the size. It is used because GetFocus sees only the calling
        // thread's focus, and the edit belongs to the test thread.
        gi.cbSize = sizeof(gi);
        if (GetForegroundWindow() == hDlg && GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, nullptr), &gi) &&
            gi.hwndFocus == GetDlgItem(hDlg, IDC_INPUT_EDIT))
            return;
        Sleep(10);
    }
}

// Uses each character as a virtual key code, which holds only for digits and capital letters. No
// Shift is pressed, so "AB" arrives as "ab" (with Caps Lock off).
void TypeKeys(const char* lpKeys)
{
    std::vector<INPUT> in;
    for (const char* p = lpKeys; *p; ++p) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        k.ki.wVk = static_cast<WORD>(*p);
        in.push_back(k);
        k.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(k);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

std::string ItemText(HWND hDlg, int nId)
{
    char buf[256] = "";
    // Reads across threads by a sent message, so the dialog's thread must be handling messages; a
    // missing control leaves the text empty.
    GetDlgItemTextA(hDlg, nId, buf, sizeof(buf));
    return buf;
}

// The edit's text once it reads the expected text (or after the time).
bool WaitForText(HWND hDlg, int nId, const std::string& text)
{
    for (int i = 0; i < 200; ++i) {
        if (ItemText(hDlg, nId) == text)
            return true;
        Sleep(10);
    }
    return false;
}

void Press(HWND hDlg, int nId)
{
    // Posted, so the watcher doesn't wait for the dialog's answer, which may close it; the
    // control's handle goes along as with a real click.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// Runs the watcher's steps on a thread of its own while the test thread sits in the modal dialog.
class cWatcher
{
public:
    explicit cWatcher(std::function<void()> steps) : m_Thread(std::move(steps)) {}
    // The steps hold references to the test's locals, so the thread must end before those go out
    // of scope.
    ~cWatcher() { m_Thread.join(); }

private:
    std::thread m_Thread;
};

class InputDialogs : public testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions(); }
    // Ends a dialog that nobody closes, which would otherwise hold the test thread in its modal
    // loop for good.
    cDialogWatchdog m_Watchdog{20000};
};

// A registered modeless window standing for the palette and tool windows.
class cToolDlg : public cDlg
{
public:
    explicit cToolDlg(cDlgManager* lpManager) : cDlg(IDD_STRING_INPUT, nullptr, 1, lpManager)
    {
        s_lpLive = this;
        SetDlgProc(&cToolDlg::Proc);
    }
    ~cToolDlg() override { s_lpLive = nullptr; }
    static INT_PTR CALLBACK Proc(HWND h, UINT u, WPARAM w, LPARAM l)
    {
        // A static procedure has no object, so messages go to the one live instance; only one may
        // exist at a time. 0 means not handled.
        return s_lpLive ? s_lpLive->OnMessage(h, u, w, l) : 0;
    }
    static cToolDlg* s_lpLive;
};
cToolDlg* cToolDlg::s_lpLive = nullptr;
} // namespace

TEST_F(InputDialogs, ValueAboveTheMaximumStoresTheMaximumAndTypingReplacesTheSelection)
{
    int nValue = 42;
    DWORD nSelStart = 99, nSelEnd = 0;
    std::string caption;
    bool bTyped = false;
    std::string shown;
    int nResult;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog("Count");
            if (!h)
                return;
            SendDlgItemMessageA(h, IDC_INPUT_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&nSelStart),
                                reinterpret_cast<LPARAM>(&nSelEnd));
            char buf[64] = "";
            GetWindowTextA(h, buf, sizeof(buf));
            caption = buf;
            FocusEdit(h);
            // Within the range the typed text stands as typed: it replaced the selected "42".
            TypeKeys("50");
            bTyped = WaitForText(h, IDC_INPUT_EDIT, "50");
            shown = ItemText(h, IDC_INPUT_EDIT);
            // Above the maximum the edit shows the maximum.
            TypeKeys("0");
            // The 0 goes after "50" and makes 500, which is cut to 100.
            WaitForText(h, IDC_INPUT_EDIT, "100");
            Press(h, IDC_OK);
        });
        nResult = InputValue(nullptr, nullptr, &nValue, 0, 100, "Count", nullptr, 1);
    }
    EXPECT_EQ(caption, "Count");
    EXPECT_EQ(nSelStart, 0u);
    EXPECT_EQ(nSelEnd, 2u);
    EXPECT_TRUE(bTyped) << "the typed digits replace the selected text: " << shown;
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(nValue, 100);
    EXPECT_EQ(cValueInputDlg::s_lpInstance, nullptr);
}

TEST_F(InputDialogs, CancelAndCloseKeepTheValue)
{
    int nValue = 7;
    // IDC_CANCEL presses the button; 0 stands for closing the window with WM_CLOSE. Both must give
    // the result 0 and drop the typed 3.
    for (int nHow : {IDC_CANCEL, 0}) {
        int nResult;
        {
            cWatcher watcher([&] {
                HWND h = WaitForDialog("Count");
                if (!h)
                    return;
                FocusEdit(h);
                TypeKeys("3");
                WaitForText(h, IDC_INPUT_EDIT, "3");
                if (nHow)
                    Press(h, nHow);
                else
                    PostMessageA(h, WM_CLOSE, 0, 0);
            });
            nResult = InputValue(nullptr, nullptr, &nValue, 0, 100, "Count", nullptr, 1);
        }
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(nValue, 7);
    }

    std::string text = "old";
    std::string typed;
    int nResult;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog("Name");
            if (!h)
                return;
            FocusEdit(h);
            TypeKeys("AB");
            WaitForText(h, IDC_INPUT_EDIT, "ab");
            typed = ItemText(h, IDC_INPUT_EDIT);
            Press(h, IDC_OK);
        });
        nResult = InputString(nullptr, nullptr, &text, 12, 1, "Name", nullptr, 1);
    }
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(text, "ab") << typed;
}

TEST_F(InputDialogs, PositionPastTheWorkAreaEndsOnItsEdge)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT rc = {0, 0, 0, 0};
    int nValue = 1;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog("At");
            if (!h)
                return;
            GetWindowRect(h, &rc);
            Press(h, IDC_CANCEL);
        });
        // Asked for 200 past the right edge and 10 below the top: on a work area from 0 to 1920, x
        // = 2120 must be pulled back until the dialog's right side is at 1920, while y stays.
        InputValueAt(nullptr, nullptr, &nValue, 0, 9, "At", work.right + 200, work.top + 10);
    }
    EXPECT_EQ(rc.right, work.right);
    EXPECT_EQ(rc.top, work.top + 10);
}

TEST_F(InputDialogs, MessageWindowDisablesTheOthersWithTheWaitCursor)
{
    cDlgManager manager;
    cToolDlg tool(&manager);
    ASSERT_EQ(tool.CreateModeless(0, 1), 1);
    HWND hTool = tool.GetHwnd();
    ASSERT_TRUE(IsWindowEnabled(hTool));

    ShowMessageWnd(nullptr, &manager, "Saving...", "Save", &hTool, 1, 1);
    ASSERT_NE(cMessageWnd::s_lpInstance, nullptr);
    HWND hMsg = cMessageWnd::s_lpInstance->GetHwnd();
    ASSERT_TRUE(hMsg && IsWindow(hMsg));
    EXPECT_EQ(ItemText(hMsg, IDC_MESSAGE_TEXT), "Saving...");
    EXPECT_FALSE(IsWindowEnabled(hTool));
    // Predefined cursors are shared, so loading one again gives the same handle to compare.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

    // A second message replaces the first.
    ShowMessageWnd(nullptr, &manager, "Loading...", "Load", &hTool, 1, 1);
    EXPECT_FALSE(IsWindow(hMsg));
    // hMsg still names the destroyed window, so the new one is fetched.
    hMsg = cMessageWnd::s_lpInstance->GetHwnd();
    char buf[64] = "";
    GetWindowTextA(hMsg, buf, sizeof(buf));
    EXPECT_STREQ(buf, "Load");
    // Replacing must not count as closing: the tool window stays disabled until CloseMessageWnd.
    EXPECT_FALSE(IsWindowEnabled(hTool));

    CloseMessageWnd();
    EXPECT_EQ(cMessageWnd::s_lpInstance, nullptr);
    EXPECT_FALSE(IsWindow(hMsg));
    EXPECT_TRUE(IsWindowEnabled(hTool));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    CloseMessageWnd(); // none left: nothing happens
    tool.DestroyWnd();
}
