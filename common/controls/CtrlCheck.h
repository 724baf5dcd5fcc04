#pragma once
// cCtrlCheck<T>: a check box (kind 5) bound to an integer field that holds its check state (0, 1,
// or 2 for the indeterminate state of a three-state box). Instances: int, char (8-bit signed,
// sign-extended into the control) and unsigned char (zero-extended), for example the inheritance
// flag bytes of the block, character and item records. A click reaches the dialog as an ordinary
// BN_CLICKED command.
#include <windows.h>

#include "common/Ctrl.h"

template <class T>
struct cBindCheck
{
    WORD nId;
    T* lpValue;
};

template <class T>
class cCtrlCheck : public cCtrl
{
public:
    cCtrlCheck();

    // Fills the binding record.
    void Bind(WORD nId, T* lpValue) { m_Bind = {nId, lpValue}; }
    void Attach(cDlg* lpDlg, const cBindCheck<T>& bind);
    const cBindCheck<T>& GetBind() const { return m_Bind; }

    // BM_SETCHECK with the bound value, widened.
    void UpdateCtrl() override;
    // The bound value := BM_GETCHECK, narrowed to T; nothing while the dialog pushes its values.
    void StoreCtrl() override;
    // BM_SETCHECK with a value of the caller's: the 8-bit forms pass its low byte, widened.
    void SetCheck(int nValue);

private:
    void Send(T value);

    cBindCheck<T> m_Bind = {0, nullptr};
    T* m_lpValue = nullptr;
};

extern template class cCtrlCheck<int>;
extern template class cCtrlCheck<char>;
extern template class cCtrlCheck<unsigned char>;
