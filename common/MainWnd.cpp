/*
 * Holds the main window's handle and turns a fault into logged text followed by a close of that
 * window, posted or immediate as the stored mode says.
 */
#include "common/MainWnd.h"

#include <atomic>

#include "common/Log.h"

HWND g_hMainWnd = nullptr;

namespace {
std::atomic<FaultClose> s_FaultClose{FaultClose::PostClose};
std::atomic<bool> s_bFaultCloseRequested{false};
}

void SetFaultClose(FaultClose mode)
{
    s_FaultClose = mode;
}

FaultClose GetFaultClose()
{
    return s_FaultClose;
}

void CloseMainWindowOnFault()
{
    if (!g_hMainWnd)
        return;
    if (s_FaultClose == FaultClose::Destroy)
        DestroyWindow(g_hMainWnd);
    else
        PostCloseMainWindow();
}

void PostCloseMainWindow()
{
    if (!g_hMainWnd)
        return;
    // Set before the post, so the window's thread already sees it when it handles WM_CLOSE.
    s_bFaultCloseRequested = true;
    PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}

bool FaultCloseRequested()
{
    return s_bFaultCloseRequested;
}

void ReportFault(const char* lpText)
{
    WriteErrorLog(lpText);
    AppendReportLog("%s", lpText);
    CloseMainWindowOnFault();
}
