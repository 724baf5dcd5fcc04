#pragma once
// The top-level windows of another process, for the tests that drive a program they started.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/WaitScale.h"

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

// The end of the Windows session for one program, as a log-off and Wine's wineboot -e send it:
// WM_QUERYENDSESSION to every top-level window of the process at once, step() called meanwhile (it
// pumps the test's messages and answers the program's questions) until each window has answered or
// nMs (scaled) have passed; then WM_ENDSESSION with the outcome to each window still there, each
// waited for up to nMs. True when every window agreed; *lpAllAnswered false when one did not answer.
inline bool EndSessionOf(DWORD nPid, const std::function<void()>& step, DWORD nMs, bool* lpAllAnswered)
{
    struct Answers
    {
        int nPending = 0;
        bool bAgreed = true;
    } answers;
    const SENDASYNCPROC take = [](HWND, UINT, ULONG_PTR dwData, LRESULT lResult) {
        Answers* lpAnswers = reinterpret_cast<Answers*>(dwData);
        --lpAnswers->nPending;
        if (!lResult)
            lpAnswers->bAgreed = false;
    };
    const std::vector<HWND> windows = TopWindowsOf(nPid);
    for (HWND h : windows) {
        if (SendMessageCallbackA(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, take, reinterpret_cast<ULONG_PTR>(&answers)))
            ++answers.nPending;
    }
    const DWORD nStart = GetTickCount();
    while (answers.nPending > 0 && GetTickCount() - nStart < ScaledWait(nMs)) {
        step();
        Sleep(10);
    }
    *lpAllAnswered = answers.nPending == 0;
    const bool bEnds = answers.nPending == 0 && answers.bAgreed;
    for (HWND h : windows) {
        DWORD_PTR nResult = 0;
        if (IsWindow(h))
            SendMessageTimeoutA(h, WM_ENDSESSION, bEnds, ENDSESSION_LOGOFF, SMTO_NORMAL, ScaledWait(nMs), &nResult);
    }
    return bEnds;
}
