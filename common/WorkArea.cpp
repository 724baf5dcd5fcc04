/*
 * Computes where a window has to go to lie on the monitors' work areas, and moves existing windows
 * there. The geometry works on plain rectangles and lists of areas; a thin layer above it gets
 * these from the system or, while one is installed, from a hook. A wanted position becomes a
 * window rectangle, which is tried at a set of corners, and the nearest one where it lies whole on
 * the areas wins. Only when there is none is the window clamped into a single area. Coordinates
 * are those of the virtual screen, so negative values are ordinary.
 */
#include "common/WorkArea.h"

#include <algorithm>

namespace {
// Null means that the system is asked. The hook is the only state kept here.
WorkAreaHook s_WorkAreaHook = nullptr;

// The low edge is checked last and wins, so a window too large for the area keeps its left or top
// edge visible. In 0..1000, position 900 with size 300 gives 700; size 1200 gives -200 and then 0.
int ClampAxis(int nPos, int nSize, int nLow, int nHigh)
{
    if (nPos + nSize > nHigh)
        nPos = nHigh - nSize;
    if (nPos < nLow)
        nPos = nLow;
    return nPos;
}

// The rectangle of a window of the given outer size at pt, its corner held within kFarAwayPixels of
// the origin.
RECT WindowRectAt(POINT pt, int nWidth, int nHeight)
{
    const LONG x = std::clamp<LONG>(pt.x, -kFarAwayPixels, kFarAwayPixels);
    const LONG y = std::clamp<LONG>(pt.y, -kFarAwayPixels, kFarAwayPixels);
    return {x, y, x + nWidth, y + nHeight};
}

// The work areas a window with the rectangle is placed on: the monitors' as they are now, or the one
// area an installed hook answers for it.
std::vector<RECT> WorkAreasFor(const RECT& rcWindow)
{
    // With a hook the list has exactly one area; without one it can be empty, if no monitor is
    // reported.
    return s_WorkAreaHook ? std::vector<RECT>{s_WorkAreaHook(rcWindow)} : MonitorWorkAreas();
}

// High ends are exclusive, so 0..10 and 10..20 share nothing; a gap gives 0 and not a negative
// length.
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
    // Neighbouring monitors share an edge, which would otherwise be cut at twice.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // No area's edge runs through a piece any more, so testing whole pieces is enough. A window at
    // x 1800..2200 over areas 0..1920 and 1920..3840 of equal height splits into 1800..1920 and
    // 1920..2200, each inside one area.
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
    // FALSE would end the enumeration; a monitor that gives no information is just left out.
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
    // A window larger than the area is centred at a negative offset; the clamp brings it back to
    // the area's left or top edge.
    return ClampToWorkArea(centred, nWidth, nHeight, rcWork);
}

// The required grip must show within one area; parts on two monitors are not added up. A caption
// bar smaller than the grip has to show in full.
bool CaptionBarShown(const RECT& rcCaption, const std::vector<RECT>& works)
{
    const LONG nGripW = std::min<LONG>(kCaptionGripWidth, rcCaption.right - rcCaption.left);
    const LONG nGripH = std::min<LONG>(kCaptionGripHeight, rcCaption.bottom - rcCaption.top);
    if (nGripW <= 0 || nGripH <= 0)
        return false;
    return std::any_of(works.begin(), works.end(), [&](const RECT& a) {
        return Overlap(rcCaption.left, rcCaption.right, a.left, a.right) >= nGripW &&
               Overlap(rcCaption.top, rcCaption.bottom, a.top, a.bottom) >= nGripH;
    });
}

POINT FitOnWorkAreas(const RECT& rcWindow, const std::vector<RECT>& works, const RECT& rcFallback)
{
    const LONG w = rcWindow.right - rcWindow.left;
    const LONG h = rcWindow.bottom - rcWindow.top;
    // The nearest place where the window lies whole on the areas has each edge where it was or on an
    // edge of an area (any other place could come nearer without leaving them): those are tried.
    std::vector<LONG> xs = {rcWindow.left};
    std::vector<LONG> ys = {rcWindow.top};
    for (const RECT& a : works) {
        xs.push_back(a.left);
        xs.push_back(a.right - w);
        ys.push_back(a.top);
        ys.push_back(a.bottom - h);
    }
    bool bFound = false;
    long long nBest = 0;
    POINT best = {rcWindow.left, rcWindow.top};
    // The window's own corner comes first at distance 0, so a window that already lies whole
    // stays. With one area of 1920 x 1040, a 400 x 300 window at 1700, 900 has the x values 1700,
    // 0 and 1520 and the y values 900, 0 and 740, and ends at 1520, 740.
    for (LONG y : ys) {
        for (LONG x : xs) {
            // Squares of pixel distances outgrow 32 bits: 50000 squared is 2.5 billion.
            const long long dx = static_cast<long long>(x) - rcWindow.left;
            const long long dy = static_cast<long long>(y) - rcWindow.top;
            const long long nDistance = dx * dx + dy * dy;
            // Spares the costlier coverage test for places that are no nearer; of two equally near
            // ones the first tried is kept.
            if (bFound && nDistance >= nBest)
                continue;
            if (CoveredByAreas({x, y, x + w, y + h}, works)) {
                bFound = true;
                nBest = nDistance;
                best = {x, y};
            }
        }
    }
    if (bFound)
        return best;
    // Reached when the window is too large for the areas or the list is empty.
    return ClampToWorkArea({rcWindow.left, rcWindow.top}, w, h, rcFallback);
}

// On false *lpPlaced is left untouched, so the caller must have another place ready.
bool PlaceRemembered(const RECT& rcWindow, int nCaptionH, const std::vector<RECT>& works, POINT* lpPlaced)
{
    // A window without any top reservation still gets a bar one pixel high to test.
    const RECT rcCaption = {rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.top + std::max(1, nCaptionH)};
    if (!CaptionBarShown(rcCaption, works))
        return false;
    // A window too large for the areas goes inside the one that shows most of its caption bar.
    const RECT* lpBest = nullptr;
    // Starts below zero so that the first area is always taken; the check above has already failed
    // for an empty list, so lpBest is set.
    LONG nBest = -1;
    for (const RECT& a : works) {
        const LONG nArea = Overlap(rcCaption.left, rcCaption.right, a.left, a.right) *
                           Overlap(rcCaption.top, rcCaption.bottom, a.top, a.bottom);
        if (nArea > nBest) {
            nBest = nArea;
            lpBest = &a;
        }
    }
    *lpPlaced = FitOnWorkAreas(rcWindow, works, *lpBest);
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
    // The primary monitor's top left corner is the origin of the virtual screen, so this point
    // finds it.
    HMONITOR hMonitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (hMonitor && GetMonitorInfoA(hMonitor, &info))
        return info.rcWork;
    return WorkAreaOf(rcOrigin);
}

// The remembered point is taken by value, so lpPlaced may point at the caller's own copy of it, as
// in FitToParent.
bool PlaceRememberedOnMonitors(POINT ptRemembered, int nWidth, int nHeight, int nCaptionH, POINT* lpPlaced)
{
    const RECT rcWindow = WindowRectAt(ptRemembered, nWidth, nHeight);
    return PlaceRemembered(rcWindow, nCaptionH, WorkAreasFor(rcWindow), lpPlaced);
}

POINT FitOnMonitors(POINT pt, int nWidth, int nHeight)
{
    const RECT rcWindow = WindowRectAt(pt, nWidth, nHeight);
    const RECT rcFallback = WorkAreaOf(rcWindow);
    std::vector<RECT> works = WorkAreasFor(rcWindow);
    // Without any reported monitor the fallback area serves as the only one, so the search still
    // has edges to try.
    if (works.empty())
        works.push_back(rcFallback);
    return FitOnWorkAreas(rcWindow, works, rcFallback);
}

// Returns the hook it replaces, so that a caller can put it back; null goes back to the system's
// areas.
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
    // Preset to the whole screen, which remains the answer if the query below fails.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

POINT KeepInWorkAreaAt(HWND hWnd, POINT pt)
{
    RECT rc;
    if (!hWnd || !GetWindowRect(hWnd, &rc))
        return pt;
    // A child window is positioned relative to its parent, so it is not moved, and its present
    // screen position is returned.
    if (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
        return {rc.left, rc.top};
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const POINT placed = FitOnMonitors(pt, w, h);
    // Compared with where the window is, not with pt, so a window already in place is not sent a
    // needless move.
    if (placed.x != rc.left || placed.y != rc.top)
        SetWindowPos(hWnd, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return placed;
}

// Without a window the point stays 0, 0 and comes back unchanged.
POINT KeepInWorkArea(HWND hWnd)
{
    RECT rc = {0, 0, 0, 0};
    if (hWnd)
        GetWindowRect(hWnd, &rc);
    return KeepInWorkAreaAt(hWnd, {rc.left, rc.top});
}
