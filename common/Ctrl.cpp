/*
 * Wraps dialog controls: Init ties an object to a dialog item, and the other methods act on the
 * window handle found then. SavePos keeps the position in screen and client coordinates, which
 * Resize relies on and Move refreshes. cCtrlBmp adds a DC of the control's window and a 32-bit
 * bitmap, both set up by Attach and given up in the destructor. The free functions work straight
 * from a dialog handle and an id.
 */
#include "common/Ctrl.h"

#include <cstdarg>

#include "common/Dlg.h"

cCtrl::cCtrl(int nKind)
    : m_nKind(nKind)
{
}

void cCtrl::Enable(int bEnable)
{
    EnableWindow(m_hWnd, bEnable ? TRUE : FALSE);
}

void cCtrl::Init(cDlg* lpDlg, WORD nId)
{
    m_lpDlg = lpDlg;
    m_hDlg = lpDlg ? lpDlg->GetHwnd() : nullptr;
    m_nId = nId;
    m_hWnd = m_hDlg ? GetDlgItem(m_hDlg, nId) : nullptr;
    SavePos();
}

void cCtrl::SavePos()
{
    if (!m_hWnd)
        return;
    RECT rc;
    if (!GetWindowRect(m_hWnd, &rc))
        return;
    m_ptScreen = {rc.left, rc.top};
    if (m_hDlg && IsWindow(m_hDlg)) {
        // The same as the window position less the dialog's frame, caption and menu, but exact
        // whatever the frame metrics are.
        POINT pt = m_ptScreen;
        ScreenToClient(m_hDlg, &pt);
        m_ptClient = pt;
    }
}

void cCtrl::Resize(int nWidth, int nHeight)
{
    // SetWindowPos sets position and size together here, so the current client position is read
    // first and passed back to keep the control in place.
    SavePos();
    if (!m_hWnd)
        return;
    SetWindowPos(m_hWnd, nullptr, m_ptClient.x, m_ptClient.y, nWidth, nHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int PointInRectInclusive(const RECT& rc, POINT pt)
{
    // The right and bottom edges count as inside, unlike in PtInRect: for a rectangle from 10 to
    // 20, x = 20 is a hit.
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom ? 1 : 0;
}

int cCtrl::HitTest(POINT ptScreen) const
{
    RECT rc;
    if (!m_hWnd || !GetWindowRect(m_hWnd, &rc))
        return 0;
    return PointInRectInclusive(rc, ptScreen);
}

void cCtrl::Show(int bShow)
{
    ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void cCtrl::RemoveStyle(LONG_PTR bits)
{
    if (m_hWnd)
        SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ~bits);
}

int cCtrl::HasStyle(LONG_PTR bits) const
{
    return m_hWnd && (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & bits) == bits ? 1 : 0;
}

int cCtrl::IsEnabled() const
{
    // HasStyle gives 0 without a window, so a control that was not found counts as enabled.
    return HasStyle(WS_DISABLED) ? 0 : 1;
}

void cCtrl::SetText(const char* lpText)
{
    SetWindowTextA(m_hWnd, lpText ? lpText : "");
}

void cCtrl::SetTextF(const char* lpFormat, ...)
{
    char text[kCtrlTextLimit];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    SetText(text);
}

void cCtrl::GetText(std::string& text) const
{
    char buf[kCtrlTextLimit];
    int n = GetWindowTextA(m_hWnd, buf, sizeof(buf));
    text.assign(buf, n > 0 ? DbcsCutLength(buf, static_cast<size_t>(n)) : 0);
}

void cCtrl::SetDlgText(const std::string& text)
{
    SetDlgItemString(m_hDlg, m_nId, text);
}

void GetDlgItemString(HWND hDlg, int nId, std::string& text, int nMaxChars)
{
    char buf[kFormatBufferSize];
    // The limit includes the terminating null, so nMaxChars = 10 yields at most 9 bytes of text.
    int limit = nMaxChars;
    if (limit > static_cast<int>(sizeof(buf)))
        limit = sizeof(buf);
    if (limit <= 0) {
        text.clear();
        return;
    }
    buf[0] = '\0';
    UINT n = GetDlgItemTextA(hDlg, nId, buf, limit);
    if (n >= static_cast<UINT>(limit))
        n = limit - 1;
    // The system cuts a long text at the buffer byte by byte, which may leave the first byte of a
    // double-byte character at its end.
    text.assign(buf, DbcsCutLength(buf, n));
}

void SetDlgItemString(HWND hDlg, int nId, const std::string& text)
{
    SetDlgItemTextA(hDlg, nId, text.c_str());
}

void EnableDlgItem(HWND hDlg, int nId, bool bEnable)
{
    if (HWND h = GetDlgItem(hDlg, nId))
        EnableWindow(h, bEnable ? TRUE : FALSE);
}

bool IsDlgItemChecked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

cCtrlBmp::cCtrlBmp()
    : cCtrl(kCtrlBmp)
{
}

cCtrlBmp::~cCtrlBmp()
{
    m_bmImage.Release();
    ReleaseWindowSurface();
}

void cCtrlBmp::ReleaseWindowSurface()
{
    // The DC goes back to the window it came from, and only while that window exists; with both
    // fields cleared, a second call does nothing.
    if (m_hWindowDC && m_hWindowDCOwner && IsWindow(m_hWindowDCOwner))
        ReleaseDC(m_hWindowDCOwner, m_hWindowDC);
    m_hWindowDC = nullptr;
    m_hWindowDCOwner = nullptr;
}

POINT DialogUnitsToPixels(int nLeft, int nTop, int nMappedLeft, int nMappedTop)
{
    // The mapped values are the pixels for 4 horizontal and 8 vertical units: with 6 and 13, units
    // (10, 10) give 60 / 4 = 15 and 130 / 8 = 16, rounded down.
    return {nLeft * nMappedLeft / 4, nTop * nMappedTop / 8};
}

void cCtrlBmp::Attach(cDlg* lpDlg, const cBindBmp& bind)
{
    Init(lpDlg, bind.nId);
    // Init has already replaced m_hWnd, so the old DC is released through m_hWindowDCOwner.
    ReleaseWindowSurface();
    if (m_hWnd) {
        m_hWindowDC = GetDC(m_hWnd);
        m_hWindowDCOwner = m_hWnd;
    }
    int w = 0, h = 0;
    // A size counts only when both parts are non-zero; otherwise the bitmap follows the control's
    // client area.
    if (bind.nWidth != 0 && bind.nHeight != 0) {
        Resize(bind.nWidth, bind.nHeight);
        w = bind.nWidth;
        h = bind.nHeight;
    } else if (m_hWnd) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        w = rc.right;
        h = rc.bottom;
    }
    if (bind.nLeft != -1 && bind.nTop != -1 && m_hDlg) {
        RECT units = {4, 8, 0, 0};
        MapDialogRect(m_hDlg, &units);
        POINT pt = DialogUnitsToPixels(bind.nLeft, bind.nTop, units.left, units.top);
        Move(pt.x, pt.y);
    }
    // Released first so that a control without a usable size keeps no image from an earlier
    // Attach.
    m_bmImage.Release();
    if (w > 0 && h > 0)
        m_bmImage.Create(w, h, 32, 0);
}

void cCtrlBmp::Move(int x, int y)
{
    if (!m_hWnd)
        return;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SavePos();
}
