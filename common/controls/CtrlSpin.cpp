/*
 * Keeps the range, step and value pointer of an up-down control and sends it the range as 32-bit
 * integers. Attach and SetRange store the bounds first, then call SendRange, which reads them back
 * through SpinLimit.
 */
#include "common/controls/CtrlSpin.h"

#include <commctrl.h>

#include <climits>
#include <type_traits>

template <class T>
int SpinLimit(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        // Only NaN differs from itself; it must be caught here because both comparisons below are
        // false for it.
        if (!(value == value))
            return 0;
        // Converting a double outside the int range is undefined, so 3e9 becomes INT_MAX before
        // the cast is reached.
        if (value >= static_cast<T>(INT_MAX))
            return INT_MAX;
        if (value <= static_cast<T>(INT_MIN))
            return INT_MIN;
    }
    return static_cast<int>(value);
}

template <class T>
cCtrlSpin<T>::cCtrlSpin()
    : cCtrl(kCtrlSpin)
{
}

template <class T>
void cCtrlSpin<T>::Attach(cDlg* lpDlg, const cBindSpin<T>& bind)
{
    Init(lpDlg, bind.nId);
    m_hBuddy = bind.hBuddy;
    m_lpValue = bind.lpValue;
    m_nStep = bind.nStep;
    m_nMin = bind.nMin;
    m_nMax = bind.nMax;
    m_bNegative = bind.bNegative;
    SendRange();
}

template <class T>
void cCtrlSpin<T>::SetRange(T nMin, T nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    // Recomputed from the new minimum, whereas Attach takes the flag from the record as given.
    m_bNegative = nMin < 0 ? 1 : 0;
    SendRange();
}

template <class T>
void cCtrlSpin<T>::SendRange()
{
    if (m_hWnd)
        SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<INT_PTR>(SpinLimit(m_nMin))),
                     static_cast<LPARAM>(SpinLimit(m_nMax)));
}

template class cCtrlSpin<short>;
template class cCtrlSpin<int>;
template class cCtrlSpin<char>;
template class cCtrlSpin<signed char>;
template class cCtrlSpin<unsigned char>;
template class cCtrlSpin<double>;
template int SpinLimit<short>(short);
template int SpinLimit<int>(int);
template int SpinLimit<char>(char);
template int SpinLimit<signed char>(signed char);
template int SpinLimit<unsigned char>(unsigned char);
template int SpinLimit<double>(double);
