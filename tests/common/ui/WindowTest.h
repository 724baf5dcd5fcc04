#pragma once
// Shared pieces of the window tests: a probe dialog that records its messages and runs a script
// inside its own message loop, a message pump, and a fixture that fails a test which leaves a
// window, a registered window or the keyboard hook behind.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/Hook.h"
#include "tests/support/DialogWatchdog.h"

// Posted by the probe's OnInitDialog; the probe then runs its script.
constexpr UINT kMsgRunScript = WM_APP + 1;

// Top-level windows of this thread, Wine's per-thread IME windows and the drop-down lists of
// combo boxes (which go with their combo box) aside.
inline std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof(cls));
            if (lstrcmpiA(cls, "IME") != 0 && lstrcmpiA(cls, "ComboLBox") != 0)
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Dispatches the thread's messages (through the manager's filter when one is given) until the
// condition holds or the time runs out; true when the condition held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD nTimeoutMs, cDlgManager* lpManager = nullptr)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (lpManager && lpManager->PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > nTimeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

inline void PumpFor(DWORD nMs, cDlgManager* lpManager = nullptr)
{
    PumpUntil([] { return false; }, nMs, lpManager);
}

// A dialog that records every message its OnMessage sees. Each N is its own class with its own
// static dialog procedure and live instance, as every dialog class of the programs has.
template <int N>
class cProbeDlg : public cDlg
{
public:
    struct Seen
    {
        UINT uMsg;
        WPARAM wParam;
        LPARAM lParam;
    };

    cProbeDlg(int nResId, cDlgManager* lpManager, int nKind = kWndPlain)
        : cDlg(nResId, nullptr, nKind, lpManager)
    {
        SetDlgProc(&cProbeDlg::Proc);
        s_lpLive = this;
    }
    ~cProbeDlg() override
    {
        if (s_lpLive == this)
            s_lpLive = nullptr;
    }

    static INT_PTR CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
        m_Seen.push_back({uMsg, wParam, lParam});
        if (uMsg == kMsgRunScript && m_Script)
            m_Script(*this);
        if (m_OnMessage)
            m_OnMessage(*this, uMsg, wParam, lParam);
        return result;
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        cDlg::OnInitDialog(wParam, lParam);
        m_pDlgClassAtInit = GetPropA(m_hWnd, "DLG_CLASS");
        for (cCtrl* c : m_Extra) {
            c->Init(this, c->GetId());
            AddCtrl(c);
        }
        PostMessageA(m_hWnd, kMsgRunScript, 0, 0);
    }

    int AcceptCommand(WPARAM wParam) override { return m_Accept ? m_Accept(wParam) : cDlg::AcceptCommand(wParam); }

    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        ++m_nCommands;
        cDlg::OnCommand(wParam, lParam);
        if (m_OnCommand)
            m_OnCommand(*this, wParam, lParam);
    }

    void Draw() override { ++m_nDraws; }

    int Count(UINT uMsg, WPARAM wParam) const
    {
        int n = 0;
        for (const Seen& s : m_Seen)
            n += s.uMsg == uMsg && s.wParam == wParam;
        return n;
    }

    using cWnd::SetDlgProc;

    static cProbeDlg* s_lpLive;
    std::vector<Seen> m_Seen;
    std::function<void(cProbeDlg&)> m_Script;
    std::function<void(cProbeDlg&, UINT, WPARAM, LPARAM)> m_OnMessage;
    std::function<void(cProbeDlg&, WPARAM, LPARAM)> m_OnCommand;
    std::function<int(WPARAM)> m_Accept; // the command hook; unset: the base's
    std::vector<cCtrl*> m_Extra; // wrappers bound (by their id) at WM_INITDIALOG
    void* m_pDlgClassAtInit = nullptr;
    int m_nCommands = 0;
    int m_nDraws = 0;
};

template <int N>
cProbeDlg<N>* cProbeDlg<N>::s_lpLive = nullptr;

// A control wrapper that records which of its operations the dialog called.
class cProbeCtrl : public cCtrl
{
public:
    cProbeCtrl(int nKind, WORD nId, std::string* lpLog)
        : cCtrl(nKind), m_lpLog(lpLog)
    {
        m_nId = nId;
    }
    void UpdateCtrl() override { Log("update"); }
    void StoreCtrl() override { Log("store"); }
    void OnChange() override { Log("change"); }
    void OnKillFocus() override { Log("kill"); }
    void Refresh() override { Log("refresh"); }
    void AfterCommand() override { Log("after"); }
    void OnKey(WPARAM vk, LPARAM, int) override { Log("key" + std::to_string(vk)); }
    bool OnScroll(UINT uMsg, WPARAM, LPARAM) override
    {
        Log(uMsg == WM_VSCROLL ? "vscroll" : "hscroll");
        return m_bTakeScroll;
    }
    bool OnNotify(WPARAM, LPARAM) override
    {
        Log("notify");
        return m_bTakeNotify;
    }
    bool m_bTakeScroll = false;
    bool m_bTakeNotify = false;

    // Records the WM_SETREDRAW messages that the control receives ("redraw0", "redraw1").
    void WatchRedraw()
    {
        SetPropA(m_hWnd, "probe", this);
        m_lpPrev = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cProbeCtrl::RedrawProc)));
    }

private:
    static LRESULT CALLBACK RedrawProc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        cProbeCtrl* self = static_cast<cProbeCtrl*>(GetPropA(h, "probe"));
        WNDPROC prev = self->m_lpPrev;
        if (m == WM_SETREDRAW && self->m_lpLog)
            *self->m_lpLog += w ? "redraw1 " : "redraw0 ";
        if (m == WM_NCDESTROY) {
            SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
            RemovePropA(h, "probe");
        }
        return CallWindowProcA(prev, h, m, w, l);
    }

    void Log(const std::string& what)
    {
        if (m_lpLog)
            *m_lpLog += std::to_string(m_nId) + ":" + what + " ";
    }
    std::string* m_lpLog;
    WNDPROC m_lpPrev = nullptr;
};

// Every window test: nothing of ours outlives the test, and a dialog that the test leaves open is
// ended by the watchdog (and fails the test) instead of waiting for a person.
class WindowTest : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
        PumpFor(20);
        std::vector<HWND> left = ThreadWindows();
        for (HWND h : left) {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof(cls));
            ADD_FAILURE() << "window left behind, class " << cls;
            DestroyWindow(h);
        }
        EXPECT_FALSE(IsKeyboardHooked()) << "keyboard hook left installed";
        UnhookKeyboard();
    }

    cDialogWatchdog m_Watchdog{30000};
};
