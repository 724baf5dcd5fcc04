/*
 * Common message handling of a window object. DefaultMessage takes over the handle, finishes the
 * first layout, refreshes the mouse state and then passes the message to the matching handler
 * method. The handle is stored anew by each message and cleared at destruction, so MouseState and
 * IsActiveWindow test it before use.
 */
#include "common/Wnd.h"

#include <commctrl.h>

#include "common/Log.h"
#include "common/MainWnd.h"

cWnd::cWnd() = default;

cWnd::cWnd(cWnd* lpParent, int nMode)
    : m_lpParentWnd(lpParent), m_nPlaceMode(nMode)
{
}

cWnd::cWnd(const HWND* lpOwnerHwnd, int nMode)
    : m_lpOwnerHwnd(lpOwnerHwnd), m_nPlaceMode(nMode)
{
}

// The answer of DefaultMessage is dropped: the caller gets 0 even for a message that was handled.
INT_PTR cWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    DefaultMessage(hWnd, uMsg, wParam, lParam);
    return 0;
}

void cWnd::InitCreate(int nResId, HWND hParent, cDlgManager* lpManager)
{
    m_nResId = nResId;
    m_hParent = hParent;
    m_lpManager = lpManager;
    // The main window's instance comes first; without that window, the module of the running
    // program takes its place.
    m_hInst = g_hMainWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_hMainWnd, GWLP_HINSTANCE)) : nullptr;
    if (!m_hInst)
        m_hInst = GetModuleHandleA(nullptr);
}

void cWnd::FirstLayout()
{
    if (m_bLayoutDone)
        return;
    // A bar that is asked for but not yet created puts the layout off; the next message tries
    // again.
    if ((m_bToolbar && !m_hToolbar) || (m_bStatus && !m_hStatus))
        return;
    // Set before the window is moved and sized, since the messages this causes can come back into
    // FirstLayout.
    m_bLayoutDone = 1;
    if (!m_bToolbar && !m_bStatus)
        return;
    RefreshFrame();
    MoveTo(m_ptPos.x, m_ptPos.y);
    if (m_nInitW > 0 && m_nInitH > 0)
        ResizeAt(m_ptPos.x, m_ptPos.y, m_nInitW, m_nInitH);
    // The tool bar and status bar made the window taller: it stays inside the work area.
    m_ptPos = KeepInWorkArea(m_hWnd);
}

INT_PTR cWnd::DefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Tested before hWnd is stored below. Messages between WM_DESTROY and this one set m_hWnd
    // again, so clearing it at WM_DESTROY alone is not enough.
    if (uMsg == WM_NCDESTROY) {
        // The last message of a window: the object must not keep its handle.
        m_hWnd = nullptr;
        return 0;
    }
    m_hWnd = hWnd;
    if (uMsg == WM_COMMAND && m_bInCommand)
        return 0;
    FirstLayout();
    // With 0 as the first argument, a cursor outside the usable area leaves the last mouse state
    // as it was.
    MouseState(0, kMouseAll);

    switch (uMsg) {
    case WM_DESTROY:
        m_hWnd = nullptr;
        return 1;
    case WM_MOVE: {
        RECT rc;
        if (GetWindowRect(hWnd, &rc))
            m_ptPos = {rc.left, rc.top};
        return 1;
    }
    case WM_SIZE:
        RefreshFrame();
        if (m_hToolbar)
            SendMessageA(m_hToolbar, WM_SIZE, wParam, lParam);
        if (m_hStatus) {
            int h = GetStatusBarHeight();
            // The bar sits on the bottom edge: a client bottom of 400 and a height of 20 put its
            // top at 380.
            MoveWindow(m_hStatus, 0, m_rcClient.bottom - h, m_rcClient.right, h, TRUE);
            SendMessageA(m_hStatus, WM_SIZE, wParam, lParam);
        }
        return 1;
    case WM_ACTIVATEAPP:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
        BeginPaint(hWnd, &ps);
        Draw();
        EndPaint(hWnd, &ps);
        return 1;
    }
    case WM_GETMINMAXINFO:
        GetMinMax(reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_COMMAND:
        // A command that makes this window receive another command while it runs: the second
        // one is dropped above.
        m_bInCommand = 1;
        if (AcceptCommand(wParam))
            OnCommand(wParam, lParam);
        m_bInCommand = 0;
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 1;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, lParam);
        return 1;
    case WM_LBUTTONUP:
        OnLButtonUp(wParam, lParam);
        return 1;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(wParam, lParam);
        return 1;
    case WM_RBUTTONDOWN:
        OnRButtonDown(wParam, lParam);
        return 1;
    case WM_RBUTTONUP:
        OnRButtonUp(wParam, lParam);
        return 1;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(wParam, lParam);
        return 1;
    default:
        return 0;
    }
}

int cWnd::LoadAccel(HWND hTarget, int nTableId)
{
    HACCEL hAccel = LoadAcceleratorsA(m_hInst ? m_hInst : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nTableId));
    // The entry is added even when the table did not load (hAccel is then null), so the returned
    // count does not tell whether loading worked.
    m_Accels.push_back({hAccel, hTarget});
    return static_cast<int>(m_Accels.size());
}

bool cWnd::IsActiveWindow() const
{
    if (!m_hWnd)
        return false;
    HWND hActive = GetActiveWindow();
    if (hActive == m_hWnd)
        return true;
    // A property sheet page is a child window, so the active window is its sheet. The page counts
    // as active only while it is the sheet's current page.
    if (m_nKind == kWndPage && m_hSheet && hActive == m_hSheet)
        return reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == m_hWnd;
    return false;
}

void cWnd::StartMouse()
{
    m_Mouse = cMouseState();
    // Accepts a cursor outside the window, so that the state starts from the real position.
    MouseState(1, kMouseAll);
    // Both states start equal, so a button already held at the start does not look like a fresh
    // press when they are compared.
    m_PrevMouse = m_Mouse;
    m_bRightLatch = m_Mouse.bRightDown ? 0 : 1;
}

int cWnd::MouseState(int bAcceptOutside, int nFlags)
{
    // Starts from the last known screen position, which stands in when GetCursorPos fails.
    POINT pt = m_ptMouseScreen;
    if (!GetCursorPos(&pt))
        WriteErrorLog("GetCursorPos失敗！");
    if (!m_hWnd)
        return 0;
    POINT client = pt;
    ScreenToClient(m_hWnd, &client);
    // Coordinates count from the corner of the usable area: client x 30 with nUsableX 10 gives 20,
    // which is inside a width of 21 but outside a width of 20.
    int x = client.x - m_Frame.nUsableX;
    int y = client.y - m_Frame.nUsableY;
    bool inside = x >= 0 && y >= 0 && x < m_Frame.nUsableW && y < m_Frame.nUsableH;
    if (!inside && !bAcceptOutside)
        return 0;
    m_Mouse.x = x;
    m_Mouse.y = y;
    m_ptMouseScreen = pt;
    m_Mouse.Update(nFlags);
    return 1;
}
