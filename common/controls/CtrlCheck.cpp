/*
 * Carries a check state between a bound field and its check box: UpdateCtrl sends the field to the
 * control, and StoreCtrl reads the control back into the field.
 */
#include "common/controls/CtrlCheck.h"

#include "common/Dlg.h"

template <class T>
cCtrlCheck<T>::cCtrlCheck()
    : cCtrl(kCtrlCheck)
{
}

template <class T>
void cCtrlCheck<T>::Attach(cDlg* lpDlg, const cBindCheck<T>& bind)
{
    Init(lpDlg, bind.nId);
    m_lpValue = bind.lpValue;
}

template <class T>
void cCtrlCheck<T>::Send(T value)
{
    // Through int: char sign-extends, unsigned char zero-extends.
    SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(static_cast<INT_PTR>(static_cast<int>(value))), 0);
}

template <class T>
void cCtrlCheck<T>::UpdateCtrl()
{
    if (m_lpValue)
        Send(*m_lpValue);
}

template <class T>
void cCtrlCheck<T>::StoreCtrl()
{
    // During a push the control may still show its old state, and storing that would overwrite the
    // field.
    if (!m_lpValue || !m_hWnd || (m_lpDlg && m_lpDlg->IsUpdating()))
        return;
    *m_lpValue = static_cast<T>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
}

template <class T>
void cCtrlCheck<T>::SetCheck(int nValue)
{
    // Narrowing comes first: for unsigned char, 257 is sent as 1.
    Send(static_cast<T>(nValue));
}

template class cCtrlCheck<int>;
template class cCtrlCheck<char>;
template class cCtrlCheck<unsigned char>;
