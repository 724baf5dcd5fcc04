#pragma once
// cCtrlRadio: a radio button (kind 6) bound to a 32-bit field and the value its button stands for.
// The buttons of one group share the field: the one whose value the field holds is checked.
#include <windows.h>

#include <cstdint>

#include "common/Ctrl.h"

struct cBindRadio
{
    WORD nId;
    std::int32_t* lpValue;
    std::int32_t nValue; // the value that this button stands for
};

class cCtrlRadio : public cCtrl
{
public:
    cCtrlRadio();

    // Fills the binding record.
    void Bind(WORD nId, std::int32_t* lpValue, std::int32_t nValue) { m_Bind = {nId, lpValue, nValue}; }
    void Attach(cDlg* lpDlg, const cBindRadio& bind);
    const cBindRadio& GetBind() const { return m_Bind; }

    // Checks the button when the field holds its value, clears it otherwise.
    void UpdateCtrl() override;
    // A checked button writes its value into the field; an unchecked one writes nothing. Nothing
    // while the dialog pushes its values.
    void StoreCtrl() override;

private:
    cBindRadio m_Bind = {0, nullptr, 0};
    std::int32_t* m_lpValue = nullptr;
    std::int32_t m_nValue = 0;
};
