#include "common/WorkArea.h"

namespace {
WorkAreaHook s_WorkAreaHook = nullptr;

int ClampAxis(int nPos, int nSize, int nLow, int nHigh)
{
    if (nPos + nSize > nHigh)
        nPos = nHigh - nSize;
    if (nPos < nLow)
        nPos = nLow;
    return nPos;
}
} // namespace

POINT ClampToWorkArea(POINT pt, int nWidth, int nHeight, const RECT& rcWork)
{
    return {ClampAxis(pt.x, nWidth, rcWork.left, rcWork.right), ClampAxis(pt.y, nHeight, rcWork.top, rcWork.bottom)};
}

WorkAreaHook SetWorkAreaHook(WorkAreaHook hook)
{
    WorkAreaHook previous = s_WorkAreaHook;
    s_WorkAreaHook = hook;
    return previous;
}

RECT WorkAreaOf(const RECT& rcWindow)
{
    if (s_WorkAreaHook)
        return s_WorkAreaHook(rcWindow);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR hMonitor = MonitorFromRect(&rcWindow, MONITOR_DEFAULTTONEAREST);
    if (hMonitor && GetMonitorInfoA(hMonitor, &info))
        return info.rcWork;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

POINT KeepInWorkAreaAt(HWND hWnd, POINT pt)
{
    RECT rc;
    if (!hWnd || !GetWindowRect(hWnd, &rc))
        return pt;
    if (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
        return {rc.left, rc.top};
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const RECT rcWanted = {pt.x, pt.y, pt.x + w, pt.y + h};
    const POINT placed = ClampToWorkArea(pt, w, h, WorkAreaOf(rcWanted));
    if (placed.x != rc.left || placed.y != rc.top)
        SetWindowPos(hWnd, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return placed;
}

POINT KeepInWorkArea(HWND hWnd)
{
    RECT rc = {0, 0, 0, 0};
    if (hWnd)
        GetWindowRect(hWnd, &rc);
    return KeepInWorkAreaAt(hWnd, {rc.left, rc.top});
}
