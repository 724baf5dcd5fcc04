#pragma once
// cCtrlButton: a push button (kind 1). It binds no value: dialogs hold their buttons so that they
// can find, enable or show them by id.
#include <windows.h>

#include "common/Ctrl.h"

// The binding record of buttons and static texts: the control id (low 16 bits used).
struct cBindId
{
    int nId;
};

class cCtrlButton : public cCtrl
{
public:
    cCtrlButton();

    // Fills the binding record.
    void SetId(WORD nId) { m_Bind.nId = nId; }
    // Binds the wrapper to the control with the record's id.
    void Attach(cDlg* lpDlg, const cBindId& bind);
    const cBindId& GetBind() const { return m_Bind; }

protected:
    explicit cCtrlButton(int nKind);

private:
    cBindId m_Bind = {0};
};
