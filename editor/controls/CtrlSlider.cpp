/*
 * Ties a trackbar to an int and, optionally, to a buddy control showing the same number. Attach
 * sets the range before the position, and UpdateCtrl moves the value into the control. User moves
 * arrive in OnScroll, which updates the buddy and notifies the dialog; the trackbar's position
 * reaches the bound int in StoreCtrl.
 */
#include "editor/controls/CtrlSlider.h"

#include <commctrl.h>

#include "common/Dlg.h"
#include "editor/controls/NumText.h"

cCtrlSlider::cCtrlSlider()
    : cCtrl(kCtrlSlider)
{
}

void cCtrlSlider::Bind(WORD nId, int* lpValue, int nMin, int nMax, int nPage, int nLine, WORD nBuddyId)
{
    m_Bind = {nId, lpValue, nMin, nMax, nPage, nLine, nBuddyId};
}

void cCtrlSlider::Attach(cDlg* lpDlg, const cBindSlider& bind)
{
    Init(lpDlg, bind.nId);
    m_lpValue = bind.lpValue;
    m_nMin = bind.nMin;
    m_nMax = bind.nMax;
    m_nPage = bind.nPage;
    m_nLine = bind.nLine;
    m_nDecimals = DecimalCount(static_cast<double>(m_nLine));
    int value = m_lpValue ? *m_lpValue : 0;
    if (m_hWnd) {
        // The message packs both limits into one LPARAM, 16 bits each. The range comes first
        // because a trackbar clamps its position to it.
        SendMessageA(m_hWnd, TBM_SETRANGE, TRUE, MAKELPARAM(m_nMin & 0xFFFF, m_nMax & 0xFFFF));
        SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, m_nPage);
        SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, m_nLine);
        SendMessageA(m_hWnd, TBM_SETPOS, TRUE, value);
    }
    if (bind.nBuddyId) {
        m_Buddy.Bind(bind.nBuddyId, m_lpValue, m_nMin, m_nMax, 0, 1);
        m_Buddy.Attach(lpDlg, m_Buddy.GetBind());
        m_Buddy.SetValue(value);
    }
    // Runs after the buddy is attached, and sends the dialog a first command.
    SetPos(value);
}

void cCtrlSlider::Enable(int bEnable)
{
    if (m_hWnd)
        EnableWindow(m_hWnd, bEnable ? TRUE : FALSE);
    if (m_Buddy.GetHwnd())
        m_Buddy.Enable(bEnable);
}

void cCtrlSlider::UpdateCtrl()
{
    if (m_lpValue)
        SetPos(*m_lpValue);
}

void cCtrlSlider::StoreCtrl()
{
    if (m_lpDlg && m_lpDlg->IsUpdating())
        return;
    // Without a window GetPos returns 0, which must not replace the value.
    if (m_lpValue && m_hWnd)
        *m_lpValue = GetPos();
}

bool cCtrlSlider::OnScroll(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM lParam)
{
    // One command per move: the end of a drag or of a key press (TB_ENDTRACK) and the final
    // thumb position repeat a position that was already reported.
    if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd) {
        int pos = GetPos();
        if (pos != m_nShownPos) {
            // Updated before Notify, which sends synchronously, so the dialog's handler finds the
            // buddy already current.
            m_nShownPos = pos;
            ShowInBuddy(pos);
            Notify();
        }
    }
    return false;
}

// TBM_SETPOS raises no scroll message, so the buddy and the dialog are told here.
void cCtrlSlider::SetPos(int nPos)
{
    m_nShownPos = nPos;
    if (m_hWnd)
        SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos);
    ShowInBuddy(nPos);
    Notify();
}

int cCtrlSlider::GetPos() const
{
    return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)) : 0;
}

void cCtrlSlider::ShowInBuddy(int nPos)
{
    if (m_Buddy.GetHwnd())
        m_Buddy.SetValue(nPos);
}

void cCtrlSlider::Notify()
{
    if (m_hDlg)
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(m_nId, 0), 0);
}
