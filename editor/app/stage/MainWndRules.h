#pragma once
// The rules of the stage editor main window that need no window: the wheel step, the view origin
// that centres the player, the scroll-limit line positions, which menu items and toolbar buttons
// are enabled, and which tool windows are shown.
#include <windows.h>

class cEditConfig;

// Cells of 32 x 32 pixels.
constexpr int kCellPixels = 32;
// The drawing surface: the largest drawing area, pixels.
constexpr int kDrawMaxW = 640;
constexpr int kDrawMaxH = 480;
// The smallest drawing area, pixels.
constexpr int kDrawMinW = 384;
constexpr int kDrawMinH = 160;
// The drawing area without a stored placement, and where it opens (screen pixels).
constexpr int kDrawDefaultX = 50;
constexpr int kDrawDefaultY = 50;

// The cells one WM_MOUSEWHEEL message scrolls: negative towards the top or the left. A forward
// delta scrolls delta / 120 cells back (nothing below 120); a backward delta of any size scrolls
// one cell on.
int WheelScrollCells(WPARAM wParam);
// The bar the wheel moves for the stage's wheel mode (0 horizontal, 1 vertical; Ctrl swaps them):
// SB_HORZ or SB_VERT; -1 for any other mode.
int WheelBar(int nMode, bool bCtrlHeld);

// The view origin on one axis that shows the player nBack cells after the origin: player - nBack,
// held within 0 .. size - span.
int CentreOrigin(int nPlayer, int nBack, int nSpan, int nSize);
// The vertical (horizontal) line of a scroll limit, pixels from the left (top) of the surface:
// a left or top limit just before its cell, a right or bottom limit just after it.
int LimitLineBefore(int nLimit, int nViewOrigin);
int LimitLineAfter(int nLimit, int nViewOrigin);

// What UpdateMenu does with an item of menu 128.
enum MenuItemRule : int
{
    kItemGrayed = 0,    // grayed
    kItemEnabled = 1,   // enabled
    kItemUntouched = 2, // keeps its state (the view toggles)
};
// The rule for one command: enabled always or only with a stage open; the view toggles are left as
// they are; a number the table does not list is grayed.
MenuItemRule MenuItemState(UINT nId, bool bStageOpen);
// Whether a toolbar button is enabled.
bool ToolButtonEnabled(UINT nId, bool bStageOpen);
// Whether OnCommand has an action for the number (the numbers without one are ignored).
bool CommandHandled(UINT nId);

// The seven tool windows of the main window, in the order of their slots.
enum ToolWndSlot : int
{
    kToolCommonBlock = 0,
    kToolCommonChara,
    kToolCommonItem,
    kToolStageBlock,
    kToolStageChara,
    kToolStageItem,
    kToolGroupInfo,
    kToolWndCount,
};
// The layer a tool window belongs to (the group info window: the character layer).
int ToolWndLayer(int nSlot);
// The EditConfig placement whose visible member holds the window's visibility flag.
int ToolWndPlacement(int nSlot);
// Whether the tool window is shown: a stage is open, its layer is edited and its flag is set.
bool ToolWndShown(int nSlot, bool bStageOpen, int nEditLayer, const cEditConfig& config);
