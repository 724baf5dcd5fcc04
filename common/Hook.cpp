#include "common/Hook.h"

#include <commctrl.h>
#include <imm.h>

#include <bitset>

#include "common/MsgBox.h"

namespace {
const char kHookProp[] = "cHook";
const char kEscapeProp[] = "cHookEscape";
constexpr UINT_PTR kEscapeSubclass = 0x4573;

// The hook of the thread that installed it, the Ctrl-held flag and the keys that went down while a
// menu was open (by virtual key); used only on that thread.
HHOOK s_hHook = nullptr;
int s_bCtrlHeld = 0;
std::bitset<256> s_MenuKeys;

// Key data of a keyboard event: Alt was down, the key was down before.
constexpr LPARAM kKeyAltDown = 0x20000000;
constexpr LPARAM kKeyWasDown = 0x40000000;

bool IsModifierKey(WPARAM vk)
{
    switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// Takes the Esc mark away before its window goes.
LRESULT CALLBACK EscapeMarkProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (uMsg == WM_NCDESTROY) {
        RemovePropA(hWnd, kEscapeProp);
        RemoveWindowSubclass(hWnd, &EscapeMarkProc, kEscapeSubclass);
    }
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

bool MenuOpen()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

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
    ev.bAltHeld = (lParam & kKeyAltDown) != 0;
    ev.bRepeat = !ev.bKeyUp && (lParam & kKeyWasDown) != 0;
    ev.bInMenu = MenuOpen();
    const std::size_t nKey = wParam & 0xFF;
    ev.bMenuKey = s_MenuKeys.test(nKey);
    ev.bTakesEscape = hActive && GetPropA(hActive, kEscapeProp) != nullptr;
    HookKeyResult res = DecideHookKey(ev);
    s_bCtrlHeld = res.bCtrlHeld ? 1 : 0;
    s_MenuKeys.set(nKey, res.bMenuKey);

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

void LetEscapeCancel(HWND hWnd)
{
    if (!hWnd || !SetPropA(hWnd, kEscapeProp, reinterpret_cast<HANDLE>(1)))
        return;
    SetWindowSubclass(hWnd, &EscapeMarkProc, kEscapeSubclass, 0);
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
    HookKeyResult res{HookAction::PassOn, ev.bCtrlHeld, false, ev.bMenuKey};
    // The Ctrl key's state is kept wherever it goes, a menu and a message box included.
    if (ev.vk == VK_CONTROL)
        res.bCtrlHeld = !ev.bKeyUp;
    // A key of an open menu is the menu's alone, to its release (Shift, Ctrl and Alt aside: their
    // releases act on no window, and the system's key state follows them).
    if (ev.bInMenu) {
        res.bMenuKey = !ev.bKeyUp && !IsModifierKey(ev.vk);
        return res;
    }
    if (ev.bMenuKey) {
        // The menu closed (its item may have opened a window) while the key was down: its release
        // and its repeats go nowhere.
        if (ev.bKeyUp || ev.bRepeat) {
            res.bMenuKey = !ev.bKeyUp;
            res.action = HookAction::Discard;
            return res;
        }
        // A new press: the release was lost somewhere.
        res.bMenuKey = false;
    }
    // Alt and F10 open the menu bar, and a key with Alt is a letter of the menu bar or the system
    // menu: the system's alone.
    if (ev.bAltHeld || ev.vk == VK_MENU || ev.vk == VK_F10)
        return res;
    if (!ev.bHasHook) {
        // Esc outside the dialogs (message boxes, property sheets) would close them: swallow it,
        // unless the IME needs it to cancel a composition. A file dialog or the folder browser is
        // cancelled by it, as the program's own dialogs are.
        if (ev.vk == VK_ESCAPE && !ev.bTakesEscape) {
            res.bImeConsulted = true;
            if (ev.ime == ImeState::Idle)
                res.action = HookAction::Discard;
        }
        return res;
    }
    if (ev.bKeyUp) {
        // A modeless tool window leaves Ctrl combinations to its accelerators.
        if (!(ev.bModeless && res.bCtrlHeld))
            res.action = HookAction::PostKeyUp;
        return res;
    }
    // Tab, Enter and Esc are the dialog manager's own keys: it acts on the key as typed (the next
    // control, the focused or default button, cancel), or the focused control takes it for itself
    // (a new line in a text of several lines, a dropped list that closes). A copy would act a
    // second time: a button clicked twice, a dialog that ends on the Enter of a new line.
    if (ev.vk == VK_TAB || ev.vk == VK_RETURN || ev.vk == VK_ESCAPE)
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
    if (!(ev.bModeless && res.bCtrlHeld))
        res.action = HookAction::PostKeyDown;
    return res;
}
