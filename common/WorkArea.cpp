#include "common/WorkArea.h"

#include <algorithm>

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

LONG Overlap(LONG nLow1, LONG nHigh1, LONG nLow2, LONG nHigh2)
{
    return std::max<LONG>(0, std::min(nHigh1, nHigh2) - std::max(nLow1, nLow2));
}

// True when every point of the rectangle lies in one of the areas (which may touch or overlap): the
// rectangle is cut along the areas' edges, and each piece must lie inside one area.
bool CoveredByAreas(const RECT& rc, const std::vector<RECT>& areas)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    std::vector<LONG> xs = {rc.left, rc.right};
    std::vector<LONG> ys = {rc.top, rc.bottom};
    for (const RECT& a : areas) {
        for (LONG x : {a.left, a.right})
            if (x > rc.left && x < rc.right)
                xs.push_back(x);
        for (LONG y : {a.top, a.bottom})
            if (y > rc.top && y < rc.bottom)
                ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const bool bInside = std::any_of(areas.begin(), areas.end(), [&](const RECT& a) {
                return a.left <= xs[i] && xs[i + 1] <= a.right && a.top <= ys[j] && ys[j + 1] <= a.bottom;
            });
            if (!bInside)
                return false;
        }
    }
    return true;
}

BOOL CALLBACK CollectWorkArea(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(hMonitor, &info))
        reinterpret_cast<std::vector<RECT>*>(lParam)->push_back(info.rcWork);
    return TRUE;
}

} // namespace

POINT ClampToWorkArea(POINT pt, int nWidth, int nHeight, const RECT& rcWork)
{
    return {ClampAxis(pt.x, nWidth, rcWork.left, rcWork.right), ClampAxis(pt.y, nHeight, rcWork.top, rcWork.bottom)};
}

POINT CentreInWorkArea(int nWidth, int nHeight, const RECT& rcWork)
{
    const POINT centred = {rcWork.left + (rcWork.right - rcWork.left - nWidth) / 2,
                           rcWork.top + (rcWork.bottom - rcWork.top - nHeight) / 2};
    return ClampToWorkArea(centred, nWidth, nHeight, rcWork);
}

bool PlaceRemembered(const RECT& rcWindow, int nCaptionH, const std::vector<RECT>& works, POINT* lpPlaced)
{
    const RECT rcCaption = {rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.top + std::max(1, nCaptionH)};
    if (!CoveredByAreas(rcCaption, works))
        return false;
    // The caption bar may span two monitors side by side: the window goes to the one that holds
    // most of it.
    const RECT* lpBest = nullptr;
    LONG nBest = -1;
    for (const RECT& a : works) {
        const LONG nArea = Overlap(rcCaption.left, rcCaption.right, a.left, a.right) *
                           Overlap(rcCaption.top, rcCaption.bottom, a.top, a.bottom);
        if (nArea > nBest) {
            nBest = nArea;
            lpBest = &a;
        }
    }
    *lpPlaced = ClampToWorkArea({rcWindow.left, rcWindow.top}, rcWindow.right - rcWindow.left,
                                rcWindow.bottom - rcWindow.top, *lpBest);
    return true;
}

std::vector<RECT> MonitorWorkAreas()
{
    std::vector<RECT> works;
    EnumDisplayMonitors(nullptr, nullptr, &CollectWorkArea, reinterpret_cast<LPARAM>(&works));
    return works;
}

RECT PrimaryWorkArea()
{
    const RECT rcOrigin = {0, 0, 1, 1};
    if (s_WorkAreaHook)
        return s_WorkAreaHook(rcOrigin);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR hMonitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (hMonitor && GetMonitorInfoA(hMonitor, &info))
        return info.rcWork;
    return WorkAreaOf(rcOrigin);
}

bool PlaceRememberedOnMonitors(POINT ptRemembered, int nWidth, int nHeight, int nCaptionH, POINT* lpPlaced)
{
    const LONG x = std::clamp<LONG>(ptRemembered.x, -kFarAwayPixels, kFarAwayPixels);
    const LONG y = std::clamp<LONG>(ptRemembered.y, -kFarAwayPixels, kFarAwayPixels);
    const RECT rcWindow = {x, y, x + nWidth, y + nHeight};
    const std::vector<RECT> works = s_WorkAreaHook ? std::vector<RECT>{s_WorkAreaHook(rcWindow)} : MonitorWorkAreas();
    return PlaceRemembered(rcWindow, nCaptionH, works, lpPlaced);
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
