#pragma once
// Where windows open: every window of both programs that places itself goes through
// KeepInWorkArea, so that it lies on the monitors' work areas (the screens less the task bar),
// keeping its own or remembered place wherever that fits.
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

// How much of a window's caption bar must lie on one work area for the user to take it with the
// mouse, pixels: a piece as wide as this (or the whole bar, when narrower) and as high as this (or the
// whole bar).
constexpr int kCaptionGripWidth = 32;
constexpr int kCaptionGripHeight = 8;

// True when one of the work areas shows a piece of the caption bar (its rectangle) large enough to
// take it (kCaptionGripWidth x kCaptionGripHeight).
bool CaptionBarShown(const RECT& rcCaption, const std::vector<RECT>& works);

// Where a window with the rectangle lies on the work areas (which may touch, as monitors side by side
// do): where it is, when every pixel of it lies on them, a window across two monitors included;
// otherwise the nearest place where it does, so that it moves by the least amount and only along an
// edge it sticks out of. A window that lies whole on them nowhere (larger than they are) is placed by
// ClampToWorkArea in rcFallback.
POINT FitOnWorkAreas(const RECT& rcWindow, const std::vector<RECT>& works, const RECT& rcFallback);

// Where a window opens at a place remembered from an earlier run (a file of the program), on the
// monitors' work areas as they are now (monitors come and go, resolutions change). The place holds
// when the work areas show enough of the window's caption bar, the band nCaptionH pixels high along
// its top edge, to take it (CaptionBarShown); the window is then moved onto them by the least amount
// where it sticks out (FitOnWorkAreas, inside the area that shows most of the caption bar for a window
// too large for them). Returns false (*lpPlaced untouched) when no work area shows enough of the
// caption bar: the window then opens at its default place.
bool PlaceRemembered(const RECT& rcWindow, int nCaptionH, const std::vector<RECT>& works, POINT* lpPlaced);

// The work area of every monitor as it is now (EnumDisplayMonitors, GetMonitorInfo).
std::vector<RECT> MonitorWorkAreas();
// The work area of the primary monitor, or what an installed hook answers for the screen's origin.
RECT PrimaryWorkArea();
// PlaceRemembered for a window of the given outer size at the remembered place, on the monitors'
// work areas as they are now, or on the one area an installed hook answers for its rectangle.
bool PlaceRememberedOnMonitors(POINT ptRemembered, int nWidth, int nHeight, int nCaptionH, POINT* lpPlaced);
// FitOnWorkAreas for a window of the given outer size at pt, on the monitors' work areas as they are
// now (or the one area an installed hook answers for its rectangle), with the work area of the
// monitor it would open on (WorkAreaOf) for a window too large for them.
POINT FitOnMonitors(POINT pt, int nWidth, int nHeight);

// The work area of the monitor that holds the most of the rectangle (the nearest monitor when it
// lies on none), or what an installed hook answers.
RECT WorkAreaOf(const RECT& rcWindow);

// The test seam: answers the work area for a window rectangle in place of the system.
typedef RECT (*WorkAreaHook)(const RECT& rcWindow);
// Installs a hook (null restores the system's work areas) and returns the previous one.
WorkAreaHook SetWorkAreaHook(WorkAreaHook hook);

// Moves a top-level window, keeping its size, to the place FitOnMonitors gives for its top-left
// corner at pt; returns that place.
// A child window is left where it is (its own corner is returned).
POINT KeepInWorkAreaAt(HWND hWnd, POINT pt);
// The same with the window's current place.
POINT KeepInWorkArea(HWND hWnd);
