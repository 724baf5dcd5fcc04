/*
 * Links one button of a group to the field the group shares, comparing the field with this
 * button's value on update and writing that value on store.
 */
#include "common/controls/CtrlRadio.h"

#include "common/Dlg.h"

cCtrlRadio::cCtrlRadio()
    : cCtrl(kCtrlRadio)
{
}

void cCtrlRadio::Attach(cDlg* lpDlg, const cBindRadio& bind)
{
    Init(lpDlg, bind.nId);
    m_lpValue = bind.lpValue;
    m_nValue = bind.nValue;
}

void cCtrlRadio::UpdateCtrl()
{
    if (m_lpValue)
        SendMessageA(m_hWnd, BM_SETCHECK, *m_lpValue == m_nValue ? BST_CHECKED : BST_UNCHECKED, 0);
}

void cCtrlRadio::StoreCtrl()
{
    if (!m_lpValue || !m_hWnd || (m_lpDlg && m_lpDlg->IsUpdating()))
        return;
    // Writing from an unchecked button would overwrite what the checked one stored.
    if (SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) != 0)
        *m_lpValue = m_nValue;
}
