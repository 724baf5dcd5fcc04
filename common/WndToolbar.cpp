// Toolbar, tooltips, popup menus and the right-click latch of cWnd.
#include "common/Wnd.h"

#include "common/UiSeam.h"

namespace {
// Adds the buttons one by one, because AddTooltip with -1 means the last button and so has to
// follow directly after its own button.
void AddButtons(HWND hToolbar, const ToolButton* lpButtons, int nCount, int nFirstImage, cWnd& wnd)
{
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON b = lpButtons[i].button;
        // In a separator iBitmap holds its width, not an image index, so it is not shifted. For a
        // button, index 2 with a first image of 15 becomes 17.
        if (!(b.fsStyle & BTNS_SEP))
            b.iBitmap += nFirstImage;
        SendMessageA(hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
        wnd.AddTooltip(lpButtons[i], -1);
    }
}
} // namespace

void cWnd::AddToolbarButtons(const ToolButton* lpButtons, int nCount)
{
    if (!m_hToolbar || !lpButtons)
        return;
    // The control must know the size of TBBUTTON before the first button is added.
    SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP ab = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    int first = static_cast<int>(SendMessageA(m_hToolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)));
    // TB_ADDBITMAP answers -1 on failure; the indexes are then used unshifted.
    AddButtons(m_hToolbar, lpButtons, nCount, first < 0 ? 0 : first, *this);
}

int cWnd::LoadToolbarBitmap(const ToolButton* lpButtons, int nCount, const char* lpFile)
{
    if (!m_hToolbar || !lpButtons || !lpFile)
        return 0;
    // The width follows the number of table entries, separators included: five entries ask for an
    // 80 x 15 image.
    HBITMAP hBmp = static_cast<HBITMAP>(
        LoadImageA(nullptr, lpFile, IMAGE_BITMAP, nCount * 16, 15, LR_LOADFROMFILE | LR_SHARED));
    if (!hBmp)
        return 0;
    SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP ab = {nullptr, reinterpret_cast<UINT_PTR>(hBmp)};
    int first = static_cast<int>(SendMessageA(m_hToolbar, TB_ADDBITMAP, nCount, reinterpret_cast<LPARAM>(&ab)));
    AddButtons(m_hToolbar, lpButtons, nCount, first < 0 ? 0 : first, *this);
    return 1;
}

void cWnd::AddTooltip(const ToolButton& button, int nPos)
{
    if (!m_hToolbar || !m_hWnd || !button.lpTip || (button.button.fsStyle & BTNS_SEP))
        return;
    int index = nPos >= 0 ? nPos : static_cast<int>(SendMessageA(m_hToolbar, TB_BUTTONCOUNT, 0, 0)) - 1;
    RECT rc;
    if (index < 0 || !SendMessageA(m_hToolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc)))
        return;
    // One tooltip window serves every button: each window made costs far more than a tool added.
    if (!m_hTooltip || !IsWindow(m_hTooltip) || GetWindow(m_hTooltip, GW_OWNER) != m_hWnd)
        m_hTooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, m_hInst, nullptr);
    HWND hTip = m_hTooltip;
    if (!hTip)
        return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    // With TTF_SUBCLASS the tooltip window picks up the toolbar's mouse messages itself, so
    // nothing has to be relayed. The rectangle is a copy in toolbar coordinates and does not
    // follow a button that moves later.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hToolbar;
    ti.uId = static_cast<UINT_PTR>(button.button.idCommand);
    ti.rect = rc;
    ti.hinst = m_hInst;
    ti.lpszText = const_cast<char*>(button.lpTip);
    SendMessageA(hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void cWnd::TrackPopup(HMENU hMenu)
{
    if (hMenu && m_hWnd)
        SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, m_ptMouseScreen.x, m_ptMouseScreen.y, m_hWnd);
}

// A reported release lowers the latch, so the next call returns 0 and raises it again if the right
// button is up. A release while the window is inactive, or with the left button down, is not
// reported and leaves the latch as it is.
int cWnd::RightClickReleased()
{
    if (m_bRightLatch && !m_Mouse.bLeftDown && m_Mouse.bRightReleased && IsActiveWindow()) {
        m_bRightLatch = 0;
        return 1;
    }
    if (!m_bRightLatch && !m_Mouse.bRightDown)
        m_bRightLatch = 1;
    return 0;
}
