#pragma once
// Driving a modal dialog from a second thread: the test thread sits in the dialog's own loop while
// the watcher finds the dialog and sends it what a person would (SendMessage waits until the
// dialog's thread has handled each message, so a step sees the result of the one before).
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/WaitScale.h"

// The visible dialog with the caption, once it exists (null after about 30 s, scaled).
inline HWND WaitForDialog(const char* lpCaption)
{
    // Up to 30 s (scaled): on a loaded machine a dialog that builds its pages can take more than 5 s
    // to show, and a watcher that gives up leaves its dialog to the watchdog.
    const DWORD nStart = GetTickCount();
    while (GetTickCount() - nStart < ScaledWait(30000)) {
        HWND h = FindWindowA("#32770", lpCaption);
        if (h && IsWindowVisible(h))
            return h;
        Sleep(10);
    }
    return nullptr;
}

// Answers the modal dialog that the next command or click opens, from inside its own loop (a
// thread timer of the test's thread fires once the loop runs).
inline std::function<void()>& DialogAction()
{
    static std::function<void()> action;
    return action;
}
inline void CALLBACK RunDialogAction(HWND, UINT, UINT_PTR nId, DWORD)
{
    KillTimer(nullptr, nId);
    // A copy runs, so that the action may set the next one.
    const std::function<void()> action = DialogAction();
    if (action)
        action();
}
inline void WhenDialogOpens(const std::function<void()>& action)
{
    DialogAction() = action;
    SetTimer(nullptr, 0, 50, &RunDialogAction);
}

// Runs the action on the visible dialog with the caption that the next command or click opens, from
// inside its own loop. A dialog's loop shows it only once it has nothing else to do, and a timer
// that fires first (a loaded machine takes more than its 50 ms to build the dialog) would wait in
// vain on the thread that has to show it: the look comes again instead, for about 30 s (scaled).
inline void WhenDialogShows(const char* lpCaption, const std::function<void(HWND)>& action)
{
    struct cLook
    {
        std::string caption;
        std::function<void(HWND)> action;
        DWORD nStart;
        void operator()() const
        {
            const HWND h = FindWindowA("#32770", caption.c_str());
            if (h && IsWindowVisible(h))
                action(h);
            else if (GetTickCount() - nStart < ScaledWait(30000))
                WhenDialogOpens(*this);
        }
    };
    WhenDialogOpens(cLook{lpCaption, action, GetTickCount()});
}

// An item chosen in a combo box as its notification reaches the dialog.
inline void Choose(HWND hDlg, int nCombo, int nPos)
{
    SendDlgItemMessageA(hDlg, nCombo, CB_SETCURSEL, nPos, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nCombo)));
}

// A click on a button as its notification reaches the dialog.
inline void ClickButton(HWND hDlg, int nId)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// A click on a button that ends its dialog, sent again until the dialog has gone (false if it is
// still there after about 30 s, scaled). A window drops a command that reaches it while one of its
// own commands still runs, and a dialog whose nested dialog was just ended is enabled again before
// that command has returned: on a crowded machine the watcher's click can come then and be lost. A
// click that was handled has hidden the dialog by the time SendMessage returns.
inline bool ClickToClose(HWND hDlg, int nId)
{
    const DWORD nStart = GetTickCount();
    do {
        ClickButton(hDlg, nId);
        if (!IsWindow(hDlg) || !IsWindowVisible(hDlg))
            return true;
        Sleep(20);
    } while (GetTickCount() - nStart < ScaledWait(30000));
    return false;
}

// The lines of a list box.
inline std::vector<std::string> ListLines(HWND hList)
{
    std::vector<std::string> lines;
    const int n = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[MAX_PATH + 16] = "";
        if (SendMessageA(hList, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof(buf)))
            SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        lines.push_back(buf);
    }
    return lines;
}

// Runs the watcher's steps on a thread of its own; the destructor joins it.
class cWatcher
{
public:
    explicit cWatcher(std::function<void()> steps) : m_Thread(std::move(steps)) {}
    ~cWatcher() { m_Thread.join(); }
    cWatcher(const cWatcher&) = delete;
    cWatcher& operator=(const cWatcher&) = delete;

private:
    std::thread m_Thread;
};
