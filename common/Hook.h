#pragma once
// The keyboard hook: one WH_KEYBOARD thread hook per program re-posts the keys that the user
// presses to the active dialog, so that a dialog sees its keys wherever the focus is. Each dialog
// holds a cHook that ties its window (window property "cHook") to the hook.
// Keys of the menus are never re-posted: a key pressed with Alt (the menu bar's letters, the system
// menu) or while a menu is open belongs to the menu alone. A copy of such a key would reach the menu
// as a second letter (choosing another item than the one typed), and the rest of a key that the menu
// took (its release, its repeats) would reach the window that its item opened: both are kept away.
// Nor are the presses of Tab, Enter and Esc: the dialog manager acts on each as typed (or the
// focused control takes it), and would act on a copy a second time.
#include <windows.h>

// The message that carries a special key (Space, arrows, Delete, F1 to F8) from the hook to its
// dialog; the dialog turns it back into WM_KEYDOWN. Posting the key under its own number keeps the
// dialog manager from using it for navigation.
constexpr UINT kMsgHookSpecialKey = WM_USER + 1000;

class cHook
{
public:
    cHook() = default;
    virtual ~cHook();
    cHook(const cHook&) = delete;
    cHook& operator=(const cHook&) = delete;

    // Ties the window to this object and installs the hook once per program; 1 when the hook
    // exists afterwards.
    int Set(HWND hWnd, int bModeless);
    HWND GetHwnd() const { return m_hWnd; }
    int IsModeless() const { return m_bModeless; }

    // Space, the four arrow keys, Delete and F1 to F8.
    static bool IsSpecialKey(WPARAM vk);

private:
    HWND m_hWnd = nullptr;
    int m_bModeless = 0;
};

// Lets Esc through to a system dialog of the program that holds no cHook (a file dialog, the folder
// browser), where it cancels, as it does in the program's own dialogs. Esc stays away from every
// other window without a cHook (message boxes, property sheets). The mark goes with the window.
void LetEscapeCancel(HWND hWnd);

// Removes the hook; the next cHook::Set installs it again.
void UnhookKeyboard();
bool IsKeyboardHooked();
// Set by a Ctrl key down and cleared by a Ctrl key up that the hook saw.
int IsHookCtrlHeld();

// What the active window's IME says about the key being processed.
enum class ImeState
{
    NoContext, // the window has no input context
    Idle,      // no composition in progress
    Composing, // a composition is in progress
};

// What the hook does with one key event.
enum class HookAction
{
    PassOn,      // only handed to the next hook
    Discard,     // swallowed: neither the next hook nor the focused control gets it
    PostKeyDown, // WM_KEYDOWN posted to the dialog, and passed on
    PostKeyUp,   // WM_KEYUP posted to the dialog, and passed on
    PostSpecial, // kMsgHookSpecialKey posted to the dialog, and passed on
};

struct HookKeyEvent
{
    WPARAM vk;
    bool bKeyUp;
    bool bHasHook;  // the active window has a cHook tied to it
    bool bModeless; // ... and that window is modeless
    ImeState ime;
    bool bCtrlHeld; // the Ctrl-held flag before this event
    bool bAltHeld = false; // the event comes with Alt down (a system key: the menu bar's)
    bool bRepeat = false;  // a press of a key that is already down (the keyboard's repeat)
    bool bInMenu = false;  // a menu is open on the thread
    bool bMenuKey = false; // the key went down while a menu was open and has not come up since
    bool bTakesEscape = false; // the active window is marked by LetEscapeCancel
};

struct HookKeyResult
{
    HookAction action;
    bool bCtrlHeld;     // the Ctrl-held flag after this event
    bool bImeConsulted; // the rule looked at the IME (a missing context is worth a debug line)
    bool bMenuKey;      // the key belongs to a menu after this event
};

// The hook's rule for one key event.
HookKeyResult DecideHookKey(const HookKeyEvent& ev);
