/*
 * Drives a scroll bar through SetScrollInfo and GetScrollInfo, with BarWindow and BarKind choosing
 * between the control and a target window's own bar. Attach also subclasses the control, and
 * SubclassProc finds its wrapper through a window property. Detach or WM_DESTROY, whichever comes
 * first, undoes both.
 */
#include "common/CtrlScroll.h"

#include "common/Dlg.h"

namespace {
const char kScrollProp[] = "CTRL_SCROLL_CLASS";
}

cCtrlScroll::cCtrlScroll()
    : cCtrl(kCtrlScroll)
{
    InitBase();
}

cCtrlScroll::~cCtrlScroll()
{
    Detach();
}

void cCtrlScroll::InitBase()
{
    m_nKind = kCtrlScroll;
    m_Bind = ScrollBind{};
}

void cCtrlScroll::Attach(cDlg* lpDlg, const ScrollBind& bind)
{
    // Runs before Init, while m_hWnd still names the control of an earlier binding.
    Detach();
    Init(lpDlg, bind.nId);
    m_Bind = bind;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // Without SIF_POS the call gives no position of its own; the system only clamps the present
    // one to the new range.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = bind.nMin;
    si.nMax = bind.nMax;
    si.nPage = static_cast<UINT>(bind.nPage > 0 ? bind.nPage : 0);
    if (BarWindow())
        SetScrollInfo(BarWindow(), BarKind(), &si, bind.bRedraw ? TRUE : FALSE);
    if (m_hWnd) {
        // The property goes in before the new procedure, which looks the wrapper up there on its
        // first message.
        SetPropA(m_hWnd, kScrollProp, this);
        m_lpSavedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cCtrlScroll::SubclassProc)));
    }
}

void cCtrlScroll::Detach()
{
    // A wrapper that goes away before its control must not leave the control calling into it.
    if (m_lpSavedProc && m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kScrollProp) == this) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpSavedProc));
        RemovePropA(m_hWnd, kScrollProp);
    }
    m_lpSavedProc = nullptr;
}

HWND cCtrlScroll::BarWindow() const
{
    return m_Bind.hTarget ? m_Bind.hTarget : m_hWnd;
}

int cCtrlScroll::BarKind() const
{
    return m_Bind.hTarget ? m_Bind.nBar : SB_CTL;
}

int cCtrlScroll::GetPos() const
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    if (!BarWindow() || !GetScrollInfo(BarWindow(), BarKind(), &si))
        return 0;
    return si.nPos;
}

int cCtrlScroll::SetPos(int nPos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    if (!BarWindow())
        return 0;
    SetScrollInfo(BarWindow(), BarKind(), &si, TRUE);
    // Read back because the system clamps: with range 0 to 100 and page 10, asking for 95 gives
    // 91.
    return GetPos();
}

int cCtrlScroll::AddPos(int nDelta)
{
    return SetPos(GetPos() + nDelta);
}

LRESULT CALLBACK cCtrlScroll::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cCtrlScroll* self = static_cast<cCtrlScroll*>(GetPropA(hWnd, kScrollProp));
    if (!self)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    // Taken first, since the WM_DESTROY branch clears the member and the message must still reach
    // the control's own procedure.
    WNDPROC prev = self->m_lpSavedProc;
    // Swallowed here, as the default handling of this message is what raises WM_CONTEXTMENU.
    if (uMsg == WM_RBUTTONUP)
        return 0;
    if (uMsg == WM_DESTROY) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        RemovePropA(hWnd, kScrollProp);
        self->m_lpSavedProc = nullptr;
    }
    return CallWindowProcA(prev, hWnd, uMsg, wParam, lParam);
}
