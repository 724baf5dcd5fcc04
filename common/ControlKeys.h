#pragma once
// The keys that a focused control takes for itself. A window's keyboard shortcuts (its accelerator
// tables and those of its key owner, cDlgManager::PreTranslate) let such a key by, so that it
// reaches the control: Space and Enter on a button or check box; characters, the arrows, the
// paging keys, Delete, Backspace and Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A in an edit box; the
// arrows, the paging keys and characters in a list or combo box (Space in a list only where it
// selects several rows: elsewhere a list does nothing with it); F4 in a combo box. Every other key
// (Ctrl+S, F5, Ctrl+Z outside an edit box and the like) is no control's and goes on to the shortcuts.
#include <windows.h>

// What a control answers about its keys, asked as the dialog manager asks (WM_GETDLGCODE), and what
// its class tells.
struct ControlKeyTraits
{
    UINT nDlgCode = 0;      // DLGC_* of WM_GETDLGCODE
    bool bEdit = false;     // an edit box, also that of a combo box
    bool bList = false;     // a list box, also that of a combo box
    bool bMultiSel = false; // ... that selects several rows
    bool bCombo = false;    // a combo box, or its edit box
};

// Whether a control of these traits acts itself on the key pressed (a virtual key, with the Ctrl,
// Shift and Alt keys as held). A key with Alt is the menu's, never a control's.
bool ControlTakesKey(const ControlKeyTraits& traits, WPARAM vk, bool bCtrl, bool bShift, bool bAlt);

// The traits of a control window, asked with the key message it is about to be given (null: none).
ControlKeyTraits ControlKeyTraitsOf(HWND hCtrl, const MSG* lpMsg);

// Whether the message is a key press that the control holding the focus inside the window (one of
// its children, never the window itself) takes for itself; the keys held are read as the thread
// sees them with the message.
bool FocusTakesKey(HWND hWnd, const MSG& msg);
