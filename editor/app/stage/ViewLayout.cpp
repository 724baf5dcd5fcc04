/*
 * Places a scrolled view with its bars, sets the bars' ranges and builds toolbar buttons. Both
 * layout functions read the usable area from the window's frame and take a negative size as 0, so
 * the frame must be laid out first.
 */
#include "editor/app/stage/ViewLayout.h"

namespace {

int UsableW(const cWnd& wnd)
{
    return wnd.GetFrame().nUsableW > 0 ? wnd.GetFrame().nUsableW : 0;
}

int UsableH(const cWnd& wnd)
{
    return wnd.GetFrame().nUsableH > 0 ? wnd.GetFrame().nUsableH : 0;
}

} // namespace

void PlaceViewAndBars(const cWnd& wnd, HWND hView, HWND hBarH, HWND hBarV)
{
    const FrameLayout& f = wnd.GetFrame();
    const int w = UsableW(wnd);
    const int h = UsableH(wnd);
    if (hView)
        MoveWindow(hView, f.nUsableX, f.nUsableY, w, h, TRUE);
    // The bars lie just outside the usable area, which the view fills whole.
    if (hBarH)
        MoveWindow(hBarH, f.nUsableX, f.nUsableY + h, w, GetSystemMetrics(SM_CYHSCROLL), TRUE);
    if (hBarV)
        MoveWindow(hBarV, f.nUsableX + w, f.nUsableY, GetSystemMetrics(SM_CXVSCROLL), h, TRUE);
}

void SetCellBarRanges(const cWnd& wnd, HWND hBarH, HWND hBarV, int nCols, int nRows, int nCellPixels)
{
    // A cell size of 0 or less counts as 1, since it divides below.
    const int nCell = nCellPixels > 0 ? nCellPixels : 1;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    if (hBarH) {
        si.nMax = nCols - 1;
        // Whole cells: 100 usable pixels with 32-pixel cells give a page of 3.
        si.nPage = static_cast<UINT>(UsableW(wnd) / nCell);
        SetScrollInfo(hBarH, SB_CTL, &si, TRUE);
    }
    if (hBarV) {
        si.nMax = nRows - 1;
        si.nPage = static_cast<UINT>(UsableH(wnd) / nCell);
        SetScrollInfo(hBarV, SB_CTL, &si, TRUE);
    }
}

TBBUTTON ToolbarButton(int nImage, int nCmd, BYTE style)
{
    TBBUTTON b{};
    b.iBitmap = nImage;
    b.idCommand = nCmd;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    return b;
}

TBBUTTON ToolbarSeparator()
{
    TBBUTTON b{};
    b.fsStyle = BTNS_SEP;
    return b;
}
