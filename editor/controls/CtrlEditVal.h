#pragma once
// cCtrlEditVal<T>: the numeric edit (kind 2), binding an edit control and optionally the up-down
// control beside it to one numeric field. Only digits, a leading "-" and (for double) "." can be
// typed; full-width digits from the input method become ASCII; half-typed input such as a lone "-"
// stays on screen while the field reads a number; values are held within the type's limits while
// typing and within the bound range when shown or stored; a spin click steps by the bound step.
// The bound field is written only by StoreCtrl (cDlg::StoreCtrls).
//
// Instances: short, int, char and signed char (8-bit signed; the records' int8_t), unsigned char
// and double. The text rules themselves are the plain functions of NumText.h.
#include <windows.h>

#include <string>

#include "common/Ctrl.h"
#include "common/controls/CtrlSpin.h"

template <class T>
struct cBindEditVal
{
    WORD nId;
    T* lpValue;
    T nMin; // the bound range, both ends included
    T nMax;
    WORD nSpinId; // 0: no spin
    T nStep;      // per spin click; for double also the decimals shown
};

template <class T>
class cCtrlEditVal : public cCtrlEdit
{
public:
    cCtrlEditVal();
    // Gives the control its own procedure back while both still exist.
    ~cCtrlEditVal() override;

    // Fills the binding record that cDlg::AttachCtrls attaches the wrapper with.
    void Bind(WORD nId, T* lpValue, T nMin, T nMax, WORD nSpinId, T nStep);
    const cBindEditVal<T>& GetBind() const { return m_Bind; }
    // Binds to the edit (and the spin, whose range it sets and which stops writing the edit's
    // text itself), subclasses the edit once and shows the bound value.
    void Attach(cDlg* lpDlg, const cBindEditVal<T>& bind);

    // The edit and its spin.
    void Enable(int bEnable) override;
    // SetValue(bound value).
    void UpdateCtrl() override;
    // Bound value := ReadText(), held within the range; nothing while the dialog pushes values. A
    // greyed edit whose text is still the one UpdateCtrl gave it stores the value it was given,
    // unchanged (see the source).
    void StoreCtrl() override;
    // EN_UPDATE: re-reads the text and shows it held within the range, keeping the selection.
    void OnChange() override;
    // UDN_DELTAPOS of the own spin: steps the value read from the text. True when handled.
    bool OnNotify(WPARAM wParam, LPARAM lParam) override;
    // EN_KILLFOCUS: shows the value read (the default for an empty text) in full.
    void OnKillFocus() override;

    // Shows a value without storing it.
    void SetValue(T v);
    // A new range for the edit and its spin; the text is held within it at the next format.
    void SetRange(T nMin, T nMax);
    // With bOn, the lower end of the range holds only when the field is left and when the value is
    // shown or stored, not while the user types: a value whose first digits lie below it (30 in a
    // range of 20 to 200) can be typed digit by digit. The upper end holds while typing as well.
    void SetLowerEndWhenLeft(int bOn) { m_bLowerWhenLeft = bOn; }
    // The value of the current text (held within the type's limits, not the range); refreshes the
    // kept text and the empty flag.
    T ReadText();
    // Shows v held within the range (see FormatNumText); bForced shows a double in full. Unforced
    // (the text as typed) a lower end that holds only when the field is left is not applied.
    void Format(T v, bool bForced);

    cCtrlSpin<T>& GetSpin() { return m_Spin; }
    T GetMin() const { return m_nMin; }
    T GetMax() const { return m_nMax; }
    int GetTypeCode() const { return m_nTypeCode; }
    int GetDecimals() const { return m_nDecimals; }
    int IsEmpty() const { return m_bEmpty; }
    const std::string& GetKeptText() const { return m_Kept; }
    // The procedure the edit is subclassed with (window property "CTRL_EDITVAL_CLASS").
    static LRESULT CALLBACK EditValWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

private:
    void Unsubclass();
    T DefaultValue() const;
    // SetValue of the bound value, remembered with the text it shows (UpdateCtrl, Attach).
    void Show(T v);

    cBindEditVal<T> m_Bind = {0, nullptr, T(), T(), 0, T()};
    T* m_lpValue = nullptr;
    cCtrlSpin<T> m_Spin;
    T m_nMin = T();
    T m_nMax = T();
    T m_nStep = T();
    int m_nTypeCode = -1;
    int m_bFloating = 0;
    int m_nDecimals = 0;
    int m_bEmpty = 0;
    int m_bLowerWhenLeft = 0;
    std::string m_Kept;
    // The bound value last shown by UpdateCtrl or Attach, and its text.
    T m_Given = T();
    std::string m_GivenText;
    int m_bGiven = 0;
};

// The window property that ties an edit to its numeric edit wrapper.
extern const char kEditValProp[];

extern template class cCtrlEditVal<short>;
extern template class cCtrlEditVal<int>;
extern template class cCtrlEditVal<char>;
extern template class cCtrlEditVal<signed char>;
extern template class cCtrlEditVal<unsigned char>;
extern template class cCtrlEditVal<double>;
