/*
 * Decides whether a key press belongs to the focused control or may go on to a window's shortcuts.
 * FocusTakesKey turns away other messages and a focus that is not on a child window, then has
 * ControlKeyTraitsOf question the control and its class. The traits go with the modifier keys to
 * ControlTakesKey, which touches no window and decides from those plain values alone.
 */
#include "common/ControlKeys.h"

namespace {
constexpr UINT kButtonCodes = DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;

// A key that types a character (without Ctrl): digits, letters, the number pad's digits and signs,
// and the punctuation keys. Space is told apart by its callers.
bool TypesCharacter(WPARAM vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) ||
           (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_8) || vk == VK_OEM_102;
}

// Ctrl with these is an edit box's own: undo, cut, copy, paste, select all.
bool EditCtrlKey(WPARAM vk)
{
    return vk == 'Z' || vk == 'X' || vk == 'C' || vk == 'V' || vk == 'A';
}

bool ClassIs(HWND hWnd, const char* lpName)
{
    char cls[32] = "";
    // A class name longer than the buffer arrives cut and so matches none of the short names asked
    // for; a null window, such as a missing parent, gives false.
    return hWnd && GetClassNameA(hWnd, cls, sizeof cls) > 0 && lstrcmpiA(cls, lpName) == 0;
}
} // namespace

bool ControlTakesKey(const ControlKeyTraits& traits, WPARAM vk, bool bCtrl, bool bShift, bool bAlt)
{
    if (bAlt)
        return false;
    const bool bButton = (traits.nDlgCode & kButtonCodes) != 0;
    const bool bArrows = (traits.nDlgCode & DLGC_WANTARROWS) != 0;
    switch (vk) {
    case VK_RETURN:
        return bButton || (traits.nDlgCode & DLGC_WANTALLKEYS) != 0;
    case VK_SPACE:
        return bButton || traits.bEdit || (traits.bList && traits.bMultiSel);
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return bArrows;
    case VK_DELETE:
    case VK_BACK:
        return traits.bEdit;
    case VK_INSERT:
        return traits.bEdit && (bCtrl || bShift);
    case VK_F4:
        return traits.bCombo;
    default:
        break;
    }
    // This has to come before the character test: an edit box wants characters, so Ctrl+S would
    // otherwise pass as the letter S and never reach the shortcuts.
    if (bCtrl)
        return traits.bEdit && EditCtrlKey(vk);
    return (traits.nDlgCode & DLGC_WANTCHARS) != 0 && TypesCharacter(vk);
}

ControlKeyTraits ControlKeyTraitsOf(HWND hCtrl, const MSG* lpMsg)
{
    ControlKeyTraits t;
    if (!hCtrl)
        return t;
    t.nDlgCode = static_cast<UINT>(
        SendMessageA(hCtrl, WM_GETDLGCODE, lpMsg ? lpMsg->wParam : 0, reinterpret_cast<LPARAM>(lpMsg)));
    const bool bInCombo = ClassIs(GetParent(hCtrl), "ComboBox");
    // DLGC_HASSETSEL also catches controls that handle EM_SETSEL like an edit box under another
    // class name, such as rich edit.
    t.bEdit = ClassIs(hCtrl, "Edit") || (t.nDlgCode & DLGC_HASSETSEL) != 0;
    t.bList = ClassIs(hCtrl, "ListBox") || ClassIs(hCtrl, "ComboLBox");
    t.bMultiSel = t.bList && (GetWindowLongPtrA(hCtrl, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    t.bCombo = ClassIs(hCtrl, "ComboBox") || (t.bEdit && bInCombo);
    return t;
}

bool FocusTakesKey(HWND hWnd, const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const HWND hFocus = GetFocus();
    if (!hWnd || !hFocus || hFocus == hWnd || !IsChild(hWnd, hFocus))
        return false;
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    const bool bShift = GetKeyState(VK_SHIFT) < 0;
    // Bit 29 of lParam (0x2000 << 16 = 0x20000000) tells that Alt was down for this message.
    const bool bAlt = (msg.lParam & (KF_ALTDOWN << 16)) != 0 || GetKeyState(VK_MENU) < 0;
    return ControlTakesKey(ControlKeyTraitsOf(hFocus, &msg), msg.wParam, bCtrl, bShift, bAlt);
}
