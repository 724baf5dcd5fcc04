#pragma once
// Pasting as a user does: the text goes on the clipboard and Ctrl+V is pressed (SendInput), so that
// the focused control of the thread that reads the keys takes it.
#include <windows.h>

#include <cstring>

// Puts the text (code page 932) on the clipboard, owned by hOwner, and presses Ctrl+V.
inline void PasteText(HWND hOwner, const char* lpText)
{
    if (OpenClipboard(hOwner)) {
        EmptyClipboard();
        const std::size_t n = std::strlen(lpText) + 1;
        if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n)) {
            std::memcpy(GlobalLock(h), lpText, n);
            GlobalUnlock(h);
            if (!SetClipboardData(CF_TEXT, h))
                GlobalFree(h);
        }
        CloseClipboard();
    }
    INPUT in[4] = {};
    for (INPUT& k : in)
        k.type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[3].ki.wVk = VK_CONTROL;
    in[1].ki.wVk = in[2].ki.wVk = 'V';
    in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
}
