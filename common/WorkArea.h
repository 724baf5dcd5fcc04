#pragma once
// Where windows open: every window of both programs that places itself goes through
// KeepInWorkArea, so that it lies inside the work area of the monitor it opens on (the screen
// less the task bar), keeping its own or remembered place wherever that fits.
#include <windows.h>

#include <vector>

// Places a window of the given outer size inside the work area, moving it by the least amount: a
// window that reaches past the right (bottom) edge is moved back so that it ends on it, one that
// starts left of (above) the area starts on its edge. A window larger than the area starts at its
// left (top) edge.
POINT ClampToWorkArea(POINT pt, int nWidth, int nHeight, const RECT& rcWork);

// Farther from the screen's origin than any monitor, pixels: a remembered place beyond it (a damaged
// file) is brought to it before a window's edges are added to it.
constexpr LONG kFarAwayPixels = 1 << 20;

// Centred in the work area, then kept inside it as ClampToWorkArea keeps it.
POINT CentreInWorkArea(int nWidth, int nHeight, const RECT& rcWork);

// Where a window opens at a place remembered from an earlier run (a file of the program), on the
// monitors' work areas as they are now (monitors come and go, resolutions change). The place holds
// when the window's caption bar, the band nCaptionH pixels high along its top edge, lies whole on
// the work areas; the window is then moved inside the work area that holds most of that band, by
// the least amount (ClampToWorkArea), so that none of it sticks out where it fits. Returns false
// (*lpPlaced untouched) when the caption bar does not lie whole on them, a window wider than any
// area included: the window then opens at its default place.
bool PlaceRemembered(const RECT& rcWindow, int nCaptionH, const std::vector<RECT>& works, POINT* lpPlaced);

// The work area of every monitor as it is now (EnumDisplayMonitors, GetMonitorInfo).
std::vector<RECT> MonitorWorkAreas();
// The work area of the primary monitor, or what an installed hook answers for the screen's origin.
RECT PrimaryWorkArea();
// PlaceRemembered for a window of the given outer size at the remembered place, on the monitors'
// work areas as they are now, or on the one area an installed hook answers for its rectangle.
bool PlaceRememberedOnMonitors(POINT ptRemembered, int nWidth, int nHeight, int nCaptionH, POINT* lpPlaced);

// The work area of the monitor that holds the most of the rectangle (the nearest monitor when it
// lies on none), or what an installed hook answers.
RECT WorkAreaOf(const RECT& rcWindow);

// The test seam: answers the work area for a window rectangle in place of the system.
typedef RECT (*WorkAreaHook)(const RECT& rcWindow);
// Installs a hook (null restores the system's work areas) and returns the previous one.
WorkAreaHook SetWorkAreaHook(WorkAreaHook hook);

// Moves a top-level window, keeping its size, to the place ClampToWorkArea gives for its
// top-left corner at pt in the work area of the monitor it would open on; returns that place.
// A child window is left where it is (its own corner is returned).
POINT KeepInWorkAreaAt(HWND hWnd, POINT pt);
// The same with the window's current place.
POINT KeepInWorkArea(HWND hWnd);
