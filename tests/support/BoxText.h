#pragma once
// The text a message box of another process or thread shows, read from its controls.
#include <windows.h>

#include <string>

#include "tests/support/WaitScale.h"

// Its static controls' texts, the icon's empty one aside.
inline std::string BoxText(HWND hBox)
{
    std::string text;
    EnumChildWindows(
        hBox,
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[32] = "", buf[1024] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(h, buf, sizeof buf) > 0)
                *reinterpret_cast<std::string*>(lp) += buf;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// The same once the box shows a text: a box's window is found by its caption before its controls
// are made, which on a crowded machine can be seconds apart (empty after about 10 s, scaled).
inline std::string ShownBoxText(HWND hBox)
{
    const DWORD nStart = GetTickCount();
    std::string text = BoxText(hBox);
    while (text.empty() && GetTickCount() - nStart < ScaledWait(10000)) {
        Sleep(20);
        text = BoxText(hBox);
    }
    return text;
}
