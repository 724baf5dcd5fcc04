/*
 * Binds a button wrapper to its dialog control, masking the record's int id to the 16 bits that
 * Init takes.
 */
#include "common/controls/CtrlButton.h"

cCtrlButton::cCtrlButton()
    : cCtrl(kCtrlButton)
{
}

cCtrlButton::cCtrlButton(int nKind)
    : cCtrl(nKind)
{
}

void cCtrlButton::Attach(cDlg* lpDlg, const cBindId& bind)
{
    Init(lpDlg, static_cast<WORD>(bind.nId & 0xFFFF));
}
