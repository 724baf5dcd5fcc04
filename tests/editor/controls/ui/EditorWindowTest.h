#pragma once
// The window tests of the editor's controls: a probe dialog whose script runs as steps, one per
// timer tick, so that the real key presses, pastes and clicks of a step (SendInput) have been
// handled by the dialog's own loop before the next step looks at the result.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/ui/WindowTest.h"
#include "tests/support/PasteText.h"

template <int N>
class cEditorStepTest : public WindowTest
{
protected:
    using Dlg = cProbeDlg<N>;
    using Step = std::function<void(Dlg&)>;

    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
    }

    // Runs the dialog modally: the first step at its start, each further step one tick later, and
    // ends it one tick after the last.
    void Run(int nResId, std::vector<Step> steps)
    {
        Dlg dlg(nResId, &m_Manager);
        std::size_t next = 0;
        dlg.m_Script = [&](Dlg& d) {
            SetForegroundWindow(d.GetHwnd());
            if (!steps.empty())
                steps[next++](d);
            SetTimer(d.GetHwnd(), kStepTimer, kStepMs, nullptr);
        };
        dlg.m_OnMessage = [&](Dlg& d, UINT uMsg, WPARAM wParam, LPARAM) {
            if (uMsg != WM_TIMER || wParam != kStepTimer)
                return;
            if (next < steps.size()) {
                steps[next++](d);
                return;
            }
            KillTimer(d.GetHwnd(), kStepTimer);
            d.EndDlg(0);
        };
        dlg.DoModal(0);
    }

    static constexpr UINT_PTR kStepTimer = 77;
    static constexpr UINT kStepMs = 250;
    cDlgManager m_Manager;
};

// Types the characters as the keyboard would (each as a Unicode key press).
inline void TypeChars(const char* lpText)
{
    std::vector<INPUT> in;
    for (const char* p = lpText; *p; ++p) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        k.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(*p));
        k.ki.dwFlags = KEYEVENTF_UNICODE;
        in.push_back(k);
        k.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        in.push_back(k);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// One press of a virtual key, with Ctrl held when asked.
inline void PressKey(WORD vk, bool bCtrl = false)
{
    std::vector<INPUT> in;
    INPUT k = {};
    k.type = INPUT_KEYBOARD;
    if (bCtrl) {
        k.ki.wVk = VK_CONTROL;
        in.push_back(k);
    }
    k.ki.wVk = vk;
    in.push_back(k);
    k.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(k);
    if (bCtrl) {
        k.ki.wVk = VK_CONTROL;
        in.push_back(k);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Focuses an edit and selects its whole text, so that typing replaces it.
inline void FocusAll(HWND hEdit)
{
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
}

// A left click at a point of the window (client coordinates).
inline void ClickAt(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hWnd, &pt);
    SetCursorPos(pt.x, pt.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// A click on the up (or down) arrow of a vertical spin.
inline void ClickSpin(HWND hSpin, bool bUp)
{
    RECT rc;
    GetClientRect(hSpin, &rc);
    ClickAt(hSpin, rc.right / 2, bUp ? rc.bottom / 4 : rc.bottom * 3 / 4);
}

inline std::string CtrlText(HWND hWnd)
{
    char buf[256] = "";
    GetWindowTextA(hWnd, buf, sizeof(buf));
    return buf;
}
