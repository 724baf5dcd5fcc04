#pragma once
// cCtrlSpin<T>: the up-down control of a numeric edit (kind 9). Only the numeric edit attaches it,
// and it never enters the dialog's control list: the numeric edit handles its notifications. The
// range goes to the control as 32-bit integers. Instances: short, int, char, signed char
// (the records' int8_t), unsigned char and double.
#include <windows.h>

#include <cstdint>

#include "common/Ctrl.h"

template <class T>
struct cBindSpin
{
    WORD nId;
    HWND hBuddy;
    T* lpValue;
    T nStep;
    T nMin;
    T nMax;
    std::int32_t bNegative; // the minimum is below 0
};

// A range bound as the control's 32-bit integer: truncated toward zero and held within the 32-bit
// range.
template <class T>
int SpinLimit(T value);

template <class T>
class cCtrlSpin : public cCtrl
{
public:
    cCtrlSpin();

    // Binds to the control, copies the record and sends the range (UDM_SETRANGE32).
    void Attach(cDlg* lpDlg, const cBindSpin<T>& bind);
    // Stores the range, sets the negative flag and sends the range.
    void SetRange(T nMin, T nMax);

    T* GetValuePtr() const { return m_lpValue; }
    HWND GetBuddy() const { return m_hBuddy; }
    T GetStep() const { return m_nStep; }
    T GetMin() const { return m_nMin; }
    T GetMax() const { return m_nMax; }
    int IsNegative() const { return m_bNegative; }

private:
    void SendRange();

    T* m_lpValue = nullptr;
    HWND m_hBuddy = nullptr;
    T m_nStep = T();
    T m_nMin = T();
    T m_nMax = T();
    std::int32_t m_bNegative = 0;
};

extern template class cCtrlSpin<short>;
extern template class cCtrlSpin<int>;
extern template class cCtrlSpin<char>;
extern template class cCtrlSpin<signed char>;
extern template class cCtrlSpin<unsigned char>;
extern template class cCtrlSpin<double>;
