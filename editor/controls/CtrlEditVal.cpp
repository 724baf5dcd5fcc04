/*
 * Keeps the text of a subclassed edit control and a bound number in step. Attach shows the field;
 * the window procedure filters characters before they reach the edit; OnChange, OnKillFocus and
 * OnNotify read the text into a number and format it back; StoreCtrl writes the field. ReadText
 * refreshes m_Kept and m_bEmpty, which Format then uses, so a read comes before an unforced
 * format. m_bBusy stops a text change made here from being handled as typing.
 */
#include "editor/controls/CtrlEditVal.h"

#include <commctrl.h>
#include <imm.h>

#include <limits>

#include "common/Dlg.h"
#include "editor/controls/NumText.h"

const char kEditValProp[] = "CTRL_EDITVAL_CLASS";

namespace {
// An input-method result is read into this many bytes, its terminating zero included.
constexpr int kImeResultBuffer = 1024;
} // namespace

template <class T>
cCtrlEditVal<T>::cCtrlEditVal()
    : cCtrlEdit(kCtrlEditNum)
{
}

template <class T>
cCtrlEditVal<T>::~cCtrlEditVal()
{
    Unsubclass();
}

template <class T>
void cCtrlEditVal<T>::Unsubclass()
{
    if (!m_lpSavedProc)
        return;
    // The procedure goes back only while the window exists and its property still names this
    // wrapper; otherwise the handle may belong to another control.
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kEditValProp) == this) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpSavedProc));
        RemovePropA(m_hWnd, kEditValProp);
    }
    m_lpSavedProc = nullptr;
}

template <class T>
void cCtrlEditVal<T>::Bind(WORD nId, T* lpValue, T nMin, T nMax, WORD nSpinId, T nStep)
{
    m_Bind = {nId, lpValue, nMin, nMax, nSpinId, nStep};
}

template <class T>
T cCtrlEditVal<T>::DefaultValue() const
{
    // With a range of 5 to 10 an emptied edit falls back to 5; with -3 to 10 it falls back to 0.
    return m_nMin > 0 ? m_nMin : T(0);
}

template <class T>
void cCtrlEditVal<T>::Attach(cDlg* lpDlg, const cBindEditVal<T>& bind)
{
    m_nEditSubKind = kEditSubNum;
    Init(lpDlg, bind.nId);
    // The window procedure below decides which characters pass.
    RemoveStyle(ES_NUMBER);
    m_lpValue = bind.lpValue;
    m_nMin = bind.nMin;
    m_nMax = bind.nMax;
    m_nStep = bind.nStep;
    m_nDecimals = DecimalCount(static_cast<double>(bind.nStep));
    if (bind.nSpinId != 0) {
        cBindSpin<T> spin = {bind.nSpinId, m_hWnd, bind.lpValue, bind.nStep, bind.nMin, bind.nMax,
                             bind.nMin < T(0) ? 1 : 0};
        m_Spin.Attach(lpDlg, spin);
        // The spin never writes the edit's text itself.
        m_Spin.RemoveStyle(UDS_SETBUDDYINT);
    }
    m_nTypeCode = BoundTypeOf<T>();
    m_bFloating = IsFloatingCode(m_nTypeCode) ? 1 : 0;
    // Without the m_lpSavedProc test a second Attach would save EditValWndProc as its own
    // predecessor, and each call would recurse.
    if (m_hWnd && !m_lpSavedProc) {
        SetPropA(m_hWnd, kEditValProp, this);
        m_lpSavedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cCtrlEditVal::EditValWndProc)));
    }
    if (m_lpValue)
        Show(*m_lpValue);
}

template <class T>
void cCtrlEditVal<T>::Show(T v)
{
    SetValue(v);
    m_Given = v;
    // Read back after formatting, because StoreCtrl compares the edit with the text really shown.
    GetText(m_GivenText);
    m_bGiven = 1;
}

template <class T>
void cCtrlEditVal<T>::Enable(int bEnable)
{
    cCtrl::Enable(bEnable);
    if (m_Spin.GetHwnd())
        m_Spin.Enable(bEnable);
}

template <class T>
void cCtrlEditVal<T>::UpdateCtrl()
{
    if (m_lpValue)
        Show(*m_lpValue);
}

template <class T>
void cCtrlEditVal<T>::StoreCtrl()
{
    if (!m_lpValue || !m_hWnd || (m_lpDlg && m_lpDlg->IsUpdating()))
        return;
    const T v = ReadText();
    // A greyed edit still showing the text it was given holds the value it was given, also one
    // outside the range that it shows as the nearer end: the maker could not change it, and a
    // value not in effect (a scroll limit whose side is off) is kept as stored.
    if (m_bGiven && !IsWindowEnabled(m_hWnd)) {
        std::string text;
        GetText(text);
        if (text == m_GivenText) {
            *m_lpValue = m_Given;
            return;
        }
    }
    *m_lpValue = v;
    // ReadText holds the value only within the type, so the range is applied here: with 1 to 50, a
    // typed 70 is stored as 50.
    ClampToRange(m_lpValue, m_nMin, m_nMax);
}

template <class T>
T cCtrlEditVal<T>::ReadText()
{
    std::string text;
    if (m_hWnd)
        GetText(text);
    NumRead<T> r = ReadNumText<T>(text, m_nTypeCode, m_nDecimals, m_nMin);
    m_Kept = r.kept;
    m_bEmpty = r.bEmpty ? 1 : 0;
    return r.value;
}

template <class T>
void cCtrlEditVal<T>::Format(T v, bool bForced)
{
    std::string text;
    // lowest() and not min(), which for double is the smallest positive number and would shut out
    // negatives.
    const T nLow = bForced || !m_bLowerWhenLeft ? m_nMin : std::numeric_limits<T>::lowest();
    if (!FormatNumText<T>(v, nLow, m_nMax, m_bFloating != 0, m_nDecimals, m_bEmpty != 0, m_Kept, bForced, &text))
        return;
    // The EN_UPDATE that the new text causes is not taken as typing.
    int busy = m_bBusy;
    m_bBusy = 1;
    SetText(text.c_str());
    m_bBusy = busy;
}

template <class T>
void cCtrlEditVal<T>::SetValue(T v)
{
    m_bEmpty = 0;
    Format(v, true);
}

template <class T>
void cCtrlEditVal<T>::SetRange(T nMin, T nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    if (m_Spin.GetHwnd())
        m_Spin.SetRange(nMin, nMax);
}

template <class T>
void cCtrlEditVal<T>::OnChange()
{
    // Read even when busy, so that m_Kept and m_bEmpty match a text that Format has just set.
    ReadText();
    if (m_bBusy)
        return;
    m_bBusy = 1;
    DWORD selStart = 0, selEnd = 0;
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    T v = ReadText();
    // An empty text stays empty while typing; the default comes in only when focus leaves.
    if (!m_bEmpty)
        Format(v, false);
    SendMessageA(m_hWnd, EM_SETSEL, selStart, selEnd);
    m_bBusy = 0;
}

template <class T>
void cCtrlEditVal<T>::OnKillFocus()
{
    if (m_bBusy)
        return;
    m_bBusy = 1;
    T v = ReadText();
    if (m_bEmpty) {
        m_bEmpty = 0;
        m_Kept.clear();
        SetValue(DefaultValue());
    } else {
        SetValue(v);
    }
    m_bBusy = 0;
}

template <class T>
bool cCtrlEditVal<T>::OnNotify(WPARAM wParam, LPARAM lParam)
{
    const NMUPDOWN* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (!m_Spin.GetHwnd() || !nm || wParam != m_Spin.GetId() || nm->hdr.code != UDN_DELTAPOS)
        return false;
    // The step starts from the text on screen, so typing not yet stored counts.
    T v = SpinStepValue<T>(ReadText(), m_nStep, nm->iDelta);
    m_bEmpty = 0;
    m_Kept.clear();
    SetValue(v);
    return true;
}

template <class T>
LRESULT CALLBACK cCtrlEditVal<T>::EditValWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cCtrlEditVal* self = static_cast<cCtrlEditVal*>(GetPropA(hWnd, kEditValProp));
    if (!self || !self->m_lpSavedProc)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    // A local copy, since WM_DESTROY clears the member before the last call through it.
    WNDPROC saved = self->m_lpSavedProc;
    switch (uMsg) {
    case WM_DESTROY:
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        RemovePropA(hWnd, kEditValProp);
        // A later attach to a new control subclasses that one.
        self->m_lpSavedProc = nullptr;
        return CallWindowProcA(saved, hWnd, uMsg, wParam, lParam);
    case WM_CHAR:
        if (!EditValCharPasses(static_cast<unsigned>(wParam), self->m_bFloating != 0))
            return 0;
        break;
    case WM_IME_COMPOSITION: {
        HIMC himc = ImmGetContext(hWnd);
        // Unfinished composition goes on to the edit's own procedure; only a finished result is
        // taken over.
        if (!(lParam & GCS_RESULTSTR)) {
            ImmReleaseContext(hWnd, himc);
            break;
        }
        char buf[kImeResultBuffer] = {};
        // The call adds no terminating zero; the cleared buffer and its spared last byte supply
        // it.
        if (himc)
            ImmGetCompositionStringA(himc, GCS_RESULTSTR, buf, sizeof(buf) - 1);
        ImmReleaseContext(hWnd, himc);
        // Each mapped character goes through the character filter again.
        for (char c : MapImeResult(buf))
            SendMessageA(hWnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
        // The message ends here, so default handling does not enter the result a second time.
        return 0;
    }
    default:
        break;
    }
    return CallWindowProcA(saved, hWnd, uMsg, wParam, lParam);
}

// The template bodies are in this file and the header declares these types extern, so a new T
// needs its own line in both.
template class cCtrlEditVal<short>;
template class cCtrlEditVal<int>;
template class cCtrlEditVal<char>;
template class cCtrlEditVal<signed char>;
template class cCtrlEditVal<unsigned char>;
template class cCtrlEditVal<double>;
