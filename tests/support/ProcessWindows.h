#pragma once
// The top-level windows of another process, for the tests that drive a program they started.
#include <windows.h>

#include <string>
#include <vector>

// Every top-level window of the process, shown or not, in the order of the system's list.
inline std::vector<HWND> TopWindowsOf(DWORD nPid)
{
    struct Search
    {
        DWORD nPid;
        std::vector<HWND> found;
    } search{nPid, {}};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lp);
            DWORD nOwner = 0;
            GetWindowThreadProcessId(h, &nOwner);
            if (nOwner == s->nPid)
                s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first top-level window of the process of the class with the caption (null: any caption), or
// null when there is none now.
inline HWND WindowOf(DWORD nPid, const char* lpClass, const char* lpCaption)
{
    for (HWND h : TopWindowsOf(nPid)) {
        char cls[64] = "", caption[256] = "";
        GetClassNameA(h, cls, sizeof cls);
        GetWindowTextA(h, caption, sizeof caption);
        if (lstrcmpA(cls, lpClass) == 0 && (!lpCaption || lstrcmpA(caption, lpCaption) == 0))
            return h;
    }
    return nullptr;
}
