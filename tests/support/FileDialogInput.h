#pragma once
// Input given to a file dialog of the system as a person gives it, from a test thread or another
// process: the name typed character by character into its name field, Enter pressed there, its
// buttons clicked. The dialog may belong to another thread or process (the messages are sent or
// posted to it).
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include <string>
#include <vector>

// The name field of the dialog: the edit of its combo box (the explorer dialog), or its edit; null
// while the dialog has none.
inline HWND FileDialogNameField(HWND hDlg)
{
    HWND hName = GetDlgItem(hDlg, cmb13);
    if (!hName)
        return GetDlgItem(hDlg, edt1);
    HWND hEdit = reinterpret_cast<HWND>(SendMessageA(hName, CBEM_GETEDITCONTROL, 0, 0));
    if (!hEdit)
        hEdit = FindWindowExA(hName, nullptr, "Edit", nullptr);
    return hEdit ? hEdit : hName;
}

// Whether the dialog has listed its folder: a name given before that is taken behind a folder the
// dialog is still choosing.
inline bool FileDialogListed(HWND hDlg)
{
    HWND hView = FindWindowExA(hDlg, nullptr, "SHELLDLL_DefView", nullptr);
    return hView && FindWindowExA(hView, nullptr, "SysListView32", nullptr);
}

// Replaces the field's text by the text (of the program's code page), one typed character at a time.
inline void TypeIntoField(HWND hField, const std::string& text)
{
    SendMessageA(hField, EM_SETSEL, 0, -1);
    SendMessageW(hField, WM_CHAR, VK_BACK, 1);
    std::vector<wchar_t> wide(text.size() + 1);
    const int nWide = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), wide.data(),
                                          static_cast<int>(wide.size()));
    for (int i = 0; i < nWide; ++i)
        SendMessageW(hField, WM_CHAR, wide[static_cast<std::size_t>(i)], 1);
}

// The field's text.
inline std::string FieldText(HWND hField)
{
    std::vector<char> text(70000);
    const LRESULT n = SendMessageA(hField, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// A key pressed and released in the window (the dialog's own loop takes it as typed there).
inline void PostKeyPress(HWND hWnd, WORD wKey)
{
    const UINT nScan = MapVirtualKeyA(wKey, MAPVK_VK_TO_VSC);
    PostMessageA(hWnd, WM_KEYDOWN, wKey, 1 | (static_cast<LPARAM>(nScan) << 16));
    PostMessageA(hWnd, WM_KEYUP, wKey, 1 | (static_cast<LPARAM>(nScan) << 16) | 0xC0000000);
}

// A click on the dialog's button of the id.
inline void ClickDialogButton(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
