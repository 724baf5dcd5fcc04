#pragma once
// The layout of a scrolled view: a view control over a window's usable area with its own bars
// along the bottom and right edges, the bars' ranges counted in cells; and the buttons of the
// toolbar above it.
#include <windows.h>

#include <commctrl.h>

#include "common/Wnd.h"

// Fills the usable area of wnd with hView and puts hBarH and hBarV (either may be null) along its
// bottom and right edges.
void PlaceViewAndBars(const cWnd& wnd, HWND hView, HWND hBarH, HWND hBarV);
// Ranges of the bars over a view of nCols x nRows cells of nCellPixels: a page is what the usable
// area of wnd shows of whole cells.
void SetCellBarRanges(const cWnd& wnd, HWND hBarH, HWND hBarV, int nCols, int nRows, int nCellPixels);

// An enabled toolbar button of image nImage sending nCmd.
TBBUTTON ToolbarButton(int nImage, int nCmd, BYTE style);
// A toolbar separator.
TBBUTTON ToolbarSeparator();
