// Layout, frame and placement of cWnd.
#include "common/Wnd.h"

FrameMetrics FrameMetrics::FromSystem()
{
    FrameMetrics m;
    m.nCaption = GetSystemMetrics(SM_CYCAPTION);
    m.nFrameX = GetSystemMetrics(SM_CXFRAME);
    m.nFrameY = GetSystemMetrics(SM_CYFRAME);
    m.nDlgFrameX = GetSystemMetrics(SM_CXDLGFRAME);
    m.nDlgFrameY = GetSystemMetrics(SM_CYDLGFRAME);
    m.nHScrollY = GetSystemMetrics(SM_CYHSCROLL);
    m.nVScrollX = GetSystemMetrics(SM_CXVSCROLL);
    m.nMenu = GetSystemMetrics(SM_CYMENU);
    return m;
}

// Works only on its two arguments, so it can be run with made-up metrics. The client size passed
// in already holds the toolbar, status bar and own bars: the frame is added to it for the outer
// size, and those extras are taken off it for the usable size. With a 400 x 300 client, a toolbar
// of 28, a status bar of 20 and no own bars, the usable area is 400 x 252 and starts at y 28.
FrameLayout ComputeFrame(const FrameInput& in, const FrameMetrics& m)
{
    FrameLayout f = {};
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a window
    // with just one of them has no caption bar.
    if ((in.style & WS_CAPTION) == WS_CAPTION)
        f.nTop += m.nCaption;
    // The sizing frame has to be tested first: WS_CAPTION contains WS_DLGFRAME, so a sizable
    // window with a caption matches both tests and would otherwise count two frames.
    if (in.style & WS_THICKFRAME) {
        f.nLeft += m.nFrameX;
        f.nRight += m.nFrameX;
        f.nTop += m.nFrameY;
        f.nBottom += m.nFrameY;
    } else if (in.style & WS_DLGFRAME) {
        f.nLeft += m.nDlgFrameX;
        f.nRight += m.nDlgFrameX;
        f.nTop += m.nDlgFrameY;
        f.nBottom += m.nDlgFrameY;
    }
    // System scroll bars lie outside the system client area and widen the frame; own bars lie
    // inside it and shrink the usable area instead.
    if (in.style & WS_HSCROLL)
        f.nBottom += m.nHScrollY;
    if (in.nOwnBars & kOwnBarHorz)
        f.nOwnBottom += m.nHScrollY;
    if (in.style & WS_VSCROLL)
        f.nRight += m.nVScrollX;
    if (in.nOwnBars & kOwnBarVert)
        f.nOwnRight += m.nVScrollX;
    f.nOwnBottom += in.nStatusH;
    f.nToolbar += in.nToolbarH;
    if (in.bMenu)
        f.nTop += in.nMenuHeight;
    f.nFrameW = f.nLeft + f.nRight;
    f.nFrameH = f.nTop + f.nBottom;
    f.nExtraW = f.nOwnRight;
    f.nExtraH = f.nToolbar + f.nOwnBottom;
    f.nWindowW = in.nClientW + f.nFrameW;
    f.nWindowH = in.nClientH + f.nFrameH;
    f.nUsableX = 0;
    f.nUsableY = f.nToolbar;
    f.nUsableW = in.nClientW - f.nExtraW;
    f.nUsableH = in.nClientH - f.nExtraH;
    return f;
}

// Records the declaration and does not touch an existing window. Clearing m_bLayoutDone marks the
// layout as not yet carried out.
void cWnd::SetLayout(int nClientW, int nClientH, int nMinW, int nMinH, int nMaxW, int nMaxH, LONG_PTR style,
                     int bMenu, int bToolbar, int bStatus, int nFurther, int nOwnBars)
{
    m_bHasLayout = 1;
    m_nMinW = nMinW;
    m_nMinH = nMinH;
    m_nMaxW = nMaxW;
    m_nMaxH = nMaxH;
    m_Style = style;
    m_bMenu = bMenu;
    m_bToolbar = bToolbar;
    m_bStatus = bStatus;
    m_nFurther = nFurther;
    m_nOwnBars = nOwnBars;
    m_rcClient = {0, 0, nClientW, nClientH};
    m_nInitW = nClientW;
    m_nInitH = nClientH;
    m_bLayoutDone = 0;
    m_Frame = {};
    // For a plain window RecalcFrame replaces this at once; for the other kinds it is the one
    // non-zero value in m_Frame until their frame is computed.
    m_Frame.nUsableY = GetToolbarHeight();
    if (m_nKind == kWndPlain)
        RecalcFrame();
}

// The system changes style and client size without telling the object, so both are read again
// before the frame is derived from them.
void cWnd::RefreshFrame()
{
    if (!m_hWnd)
        return;
    m_Style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    ::GetClientRect(m_hWnd, &m_rcClient);
    RecalcFrame();
}

void cWnd::RecalcFrame()
{
    FrameMetrics m = FrameMetrics::FromSystem();
    FrameInput in;
    in.style = m_Style;
    in.nClientW = m_rcClient.right - m_rcClient.left;
    in.nClientH = m_rcClient.bottom - m_rcClient.top;
    // A menu counts when the layout declares one or the window has one; before the window exists
    // only the declaration can tell.
    in.bMenu = m_bMenu || (m_hWnd && GetMenu(m_hWnd));
    in.nMenuHeight = m.nMenu;
    if (in.bMenu && m_nKind != kWndPlain && m_hWnd) {
        // Pages and the like measure their menu: what the window has beyond client, caption and frame.
        RECT rcWnd, rcCli;
        ::GetWindowRect(m_hWnd, &rcWnd);
        ::GetClientRect(m_hWnd, &rcCli);
        int frame = (m_Style & WS_THICKFRAME) ? m.nFrameY : m.nDlgFrameY;
        int caption = (m_Style & WS_CAPTION) == WS_CAPTION ? m.nCaption : 0;
        // What is left of the height is the menu, so one wrapped onto two lines counts in full.
        // Outer height 330, client 280, caption 22 and frame 4 give 330 - 280 - 22 - 8 = 20.
        in.nMenuHeight = (rcWnd.bottom - rcWnd.top) - (rcCli.bottom - rcCli.top) - caption - 2 * frame;
    }
    in.nOwnBars = m_nOwnBars;
    in.nToolbarH = m_bToolbar ? GetToolbarHeight() : 0;
    in.nStatusH = m_bStatus ? GetStatusBarHeight() : 0;
    m_Frame = ComputeFrame(in, m);
}

// The stored limits are usable sizes while the system's track sizes are outer ones, so frame and
// extras are added. A minimum width of 200 with a frame of 16 and an own bar of 17 gives 233.
void cWnd::GetMinMax(MINMAXINFO* lpInfo) const
{
    // A window without a layout keeps the system's track sizes.
    if (!lpInfo || !m_bHasLayout)
        return;
    lpInfo->ptMinTrackSize.x = m_nMinW + m_Frame.nFrameW + m_Frame.nExtraW;
    lpInfo->ptMinTrackSize.y = m_nMinH + m_Frame.nFrameH + m_Frame.nExtraH;
    lpInfo->ptMaxTrackSize.x = m_nMaxW + m_Frame.nFrameW + m_Frame.nExtraW;
    lpInfo->ptMaxTrackSize.y = m_nMaxH + m_Frame.nFrameH + m_Frame.nExtraH;
}

int cWnd::GetFullWidth() const
{
    return m_nMaxW + m_Frame.nExtraW;
}

int cWnd::GetFullHeight() const
{
    return m_nMaxH + m_Frame.nExtraH;
}

// Returns the cached rectangle rather than asking the system; RefreshFrame brings it up to date.
RECT cWnd::GetClientRect() const
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd)
        rc = m_rcClient;
    return rc;
}

POINT cWnd::GetWindowPos() const
{
    RECT rc;
    if (m_hWnd && ::GetWindowRect(m_hWnd, &rc))
        return {rc.left, rc.top};
    return m_ptPos;
}

// Applies the outer size of the last frame computation along with the position, so m_Frame must be
// current before the call or the window changes size too. Without a window only the position is
// kept.
void cWnd::MoveTo(int x, int y)
{
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, x, y, m_Frame.nWindowW, m_Frame.nWindowH, SWP_NOZORDER | SWP_NOACTIVATE);
    m_ptPos = {x, y};
    RecalcFrame();
}

void cWnd::ResizeAt(int x, int y, int nClientW, int nClientH)
{
    // The size passed in is the usable one. 300 x 200 with an own vertical bar of 17 and a toolbar
    // of 28 becomes a client area of 317 x 228. This must be set before RecalcFrame, which derives
    // the new outer size from it.
    m_rcClient = {0, 0, nClientW + m_Frame.nExtraW, nClientH + m_Frame.nExtraH};
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, x, y, m_rcClient.right + m_Frame.nFrameW, m_rcClient.bottom + m_Frame.nFrameH,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    m_ptPos = {x, y};
    RecalcFrame();
}

void cWnd::ResizeKeepPos(int nClientW, int nClientH)
{
    POINT pt = GetWindowPos();
    ResizeAt(pt.x, pt.y, nClientW, nClientH);
}

// Merges the bits into the current style so that the others survive, then recomputes the frame,
// since bits such as WS_VSCROLL change the reservations.
void cWnd::AddStyle(LONG_PTR bits)
{
    if (!m_hWnd)
        return;
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) | bits);
    RefreshFrame();
}

void cWnd::RemoveStyle(LONG_PTR bits)
{
    if (!m_hWnd)
        return;
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ~bits);
    RefreshFrame();
}

void cWnd::Enable(int bEnable)
{
    if (bEnable)
        RemoveStyle(WS_DISABLED);
    else
        AddStyle(WS_DISABLED);
}

void cWnd::Show(int bShow)
{
    if (m_hWnd)
        ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

// Measures the control as it is now, so it must have its final size first. No toolbar, or a handle
// that is no longer valid, gives 0 and reserves nothing.
int cWnd::GetToolbarHeight() const
{
    RECT rc;
    if (!m_hToolbar || !::GetWindowRect(m_hToolbar, &rc))
        return 0;
    return rc.bottom - rc.top;
}

int cWnd::GetStatusBarHeight() const
{
    RECT rc;
    if (!m_hStatus || !::GetWindowRect(m_hStatus, &rc))
        return 0;
    return rc.bottom - rc.top;
}

void cWnd::SetSavedPos(int x, int y)
{
    m_ptSaved = {x, y};
    // Drops a pending SetRememberedPos, whose check and fallback must not be applied to this
    // position.
    m_bRemembered = 0;
}

// Only stores both places: the choice needs the outer size in m_Frame and is left to FitToParent.
void cWnd::SetRememberedPos(POINT ptRemembered, POINT ptFallback)
{
    m_ptSaved = ptRemembered;
    m_ptFallback = ptFallback;
    m_bRemembered = 1;
}

void cWnd::SetPlacementParent(cWnd* lpParent, int nMode)
{
    m_lpParentWnd = lpParent;
    m_lpOwnerHwnd = nullptr;
    m_nPlaceMode = nMode;
}

// Parent object and owner handle exclude each other, so setting one clears the other. The pointer
// is kept and read when the window is placed, so it must stay valid until then.
void cWnd::SetPlacementOwner(const HWND* lpOwnerHwnd, int nMode)
{
    m_lpParentWnd = nullptr;
    m_lpOwnerHwnd = lpOwnerHwnd;
    m_nPlaceMode = nMode;
}

// Tries the reference window first, then the saved position, then the place the system chose. The
// frame must have been computed before, because the outer size decides what fits.
void cWnd::FitToParent()
{
    POINT pt;
    RECT rc;
    HWND hRef = nullptr;
    if (m_lpParentWnd)
        hRef = m_lpParentWnd->GetHwnd();
    else if (m_lpOwnerHwnd)
        hRef = *m_lpOwnerHwnd;
    if ((m_lpParentWnd || m_lpOwnerHwnd) && hRef && ::GetWindowRect(hRef, &rc)) {
        pt = {rc.left, rc.top};
        if (m_nPlaceMode != 0) {
            RECT rcRef;
            ::GetClientRect(hRef, &rcRef);
            // Centres client area on client area, starting from the reference window's outer
            // corner. A reference at x 100 with a client width of 800 and an own width of 300
            // gives 100 + 400 - 150 = 350.
            pt.x += rcRef.right / 2 - (m_rcClient.right - m_rcClient.left) / 2;
            pt.y += rcRef.bottom / 2 - (m_rcClient.bottom - m_rcClient.top) / 2;
        }
    } else if (m_ptSaved.x != kNoSavedPos && m_ptSaved.y != kNoSavedPos) {
        pt = m_ptSaved;
        if (m_bRemembered) {
            // A monitor of the earlier run may be gone, or smaller now.
            m_bRemembered = 0;
            if (!PlaceRememberedOnMonitors(pt, m_Frame.nWindowW, m_Frame.nWindowH, m_Frame.nTop, &pt)) {
                // The fallback also replaces the saved position, so a later call starts from it
                // and not from the rejected place.
                pt = m_ptFallback;
                m_ptSaved = pt;
            }
        }
    } else {
        // Where the system put it, brought inside the work area.
        KeepInWorkArea(m_hWnd);
        // Leaves before MoveTo, which would put the computed size in place of the one the window
        // has.
        return;
    }
    // On the monitors, where it sticks out of them; a window across two of them stays there.
    pt = FitOnMonitors(pt, m_Frame.nWindowW, m_Frame.nWindowH);
    // A corrected position is written back only for a window without parent or owner; with either
    // of them the saved position is just a stand-by and stays as it was set.
    if (m_ptSaved.x != kNoSavedPos && m_ptSaved.y != kNoSavedPos && !m_lpParentWnd && !m_lpOwnerHwnd)
        m_ptSaved = pt;
    MoveTo(pt.x, pt.y);
}
