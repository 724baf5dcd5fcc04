#include "common/Hook.h"

#include <imm.h>

#include "common/MsgBox.h"

namespace {
const char kHookProp[] = "cHook";

// The hook of the thread that installed it, and the Ctrl-held flag; used only on that thread.
HHOOK s_hHook = nullptr;
int s_bCtrlHeld = 0;

LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode < 0 || nCode == HC_NOREMOVE)
        return CallNextHookEx(s_hHook, nCode, wParam, lParam);

    HWND hActive = GetActiveWindow();
    cHook* lpHook = hActive ? static_cast<cHook*>(GetPropA(hActive, kHookProp)) : nullptr;
    if (lpHook && lpHook->GetHwnd() != hActive)
        lpHook = nullptr;

    HIMC hImc = hActive ? ImmGetContext(hActive) : nullptr;
    ImeState ime = ImeState::NoContext;
    if (hImc)
        ime = ImmGetCompositionStringA(hImc, GCS_COMPSTR, nullptr, 0) > 0 ? ImeState::Composing : ImeState::Idle;

    HookKeyEvent ev;
    ev.vk = wParam;
    ev.bKeyUp = (lParam & 0x80000000) != 0;
    ev.bHasHook = lpHook != nullptr;
    ev.bModeless = lpHook && lpHook->IsModeless();
    ev.ime = ime;
    ev.bCtrlHeld = s_bCtrlHeld != 0;
    HookKeyResult res = DecideHookKey(ev);
    s_bCtrlHeld = res.bCtrlHeld ? 1 : 0;

    if (hImc)
        ImmReleaseContext(hActive, hImc);
    else if (res.bImeConsulted)
        ShowDebugBox("%s", "Err ImmGetContext");

    switch (res.action) {
    case HookAction::Discard:
        return 1;
    case HookAction::PostKeyDown:
        PostMessageA(hActive, WM_KEYDOWN, wParam, lParam);
        break;
    case HookAction::PostKeyUp:
        PostMessageA(hActive, WM_KEYUP, wParam, lParam);
        break;
    case HookAction::PostSpecial:
        PostMessageA(hActive, kMsgHookSpecialKey, wParam, lParam);
        break;
    case HookAction::PassOn:
        break;
    }
    return CallNextHookEx(s_hHook, nCode, wParam, lParam);
}
} // namespace

cHook::~cHook()
{
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kHookProp) == this)
        RemovePropA(m_hWnd, kHookProp);
}

int cHook::Set(HWND hWnd, int bModeless)
{
    SetPropA(hWnd, kHookProp, this);
    m_hWnd = hWnd;
    m_bModeless = bModeless;
    if (!s_hHook)
        s_hHook = SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, nullptr, GetCurrentThreadId());
    return s_hHook ? 1 : 0;
}

bool cHook::IsSpecialKey(WPARAM vk)
{
    switch (vk) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
        return true;
    default:
        return vk >= VK_F1 && vk <= VK_F8;
    }
}

void UnhookKeyboard()
{
    if (s_hHook)
        UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
}

bool IsKeyboardHooked()
{
    return s_hHook != nullptr;
}

int IsHookCtrlHeld()
{
    return s_bCtrlHeld;
}

HookKeyResult DecideHookKey(const HookKeyEvent& ev)
{
    HookKeyResult res{HookAction::PassOn, ev.bCtrlHeld, false};
    if (!ev.bHasHook) {
        // Esc outside the dialogs (message boxes, property sheets) would close them: swallow it,
        // unless the IME needs it to cancel a composition.
        if (ev.vk == VK_ESCAPE) {
            res.bImeConsulted = true;
            if (ev.ime == ImeState::Idle)
                res.action = HookAction::Discard;
        }
        return res;
    }
    if (ev.bKeyUp) {
        if (ev.vk == VK_CONTROL)
            res.bCtrlHeld = false;
        // A modeless tool window leaves Ctrl combinations to its accelerators.
        if (!(ev.bModeless && res.bCtrlHeld))
            res.action = HookAction::PostKeyUp;
        return res;
    }
    if (ev.vk == VK_RETURN) {
        res.bImeConsulted = true;
        if (ev.ime == ImeState::Composing)
            return res;
    }
    if (ev.vk == VK_TAB)
        return res;
    if (cHook::IsSpecialKey(ev.vk)) {
        res.bImeConsulted = true;
        if (ev.ime == ImeState::Idle) {
            res.action = HookAction::PostSpecial;
            return res;
        }
        if (ev.ime == ImeState::NoContext) {
            res.action = HookAction::PostKeyDown;
            return res;
        }
    }
    if (ev.vk == VK_CONTROL)
        res.bCtrlHeld = true;
    if (!(ev.bModeless && res.bCtrlHeld))
        res.action = HookAction::PostKeyDown;
    return res;
}
