/*
 * Fills a drop-down list from a name table or vector and translates between list positions and the
 * values of a bound field. UpdateCtrl carries the field to the selection through DataToPos, and
 * StoreCtrl carries the selection back through PosToData. Attach has to come first, as it sets the
 * window, the source and the mapping that the other methods use. Refilling changes the selection
 * but not the field, so UpdateCtrl is needed afterwards to show the field's value again.
 */
#include "editor/controls/CtrlCombo.h"

#include "common/Dlg.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"

// Sets every field, because the record has no initial values of its own. A conversion table is
// therefore assigned to lpConv after this call, or it would be reset to null.
template <class T>
void cBindCombo<T>::Init(WORD nCtrlId, T* lpBound, const std::string* lpNameTable, int nFirst)
{
    nId = nCtrlId;
    lpValue = lpBound;
    lpTable = lpNameTable;
    lpNames = nullptr;
    nOffset = nFirst;
    lpConv = nullptr;
}

// The type of the names pointer picks the overload, so a bare nullptr would be ambiguous.
template <class T>
void cBindCombo<T>::Init(WORD nCtrlId, T* lpBound, const std::vector<std::string>* lpNameVector, int nFirst)
{
    nId = nCtrlId;
    lpValue = lpBound;
    lpTable = nullptr;
    lpNames = lpNameVector;
    nOffset = nFirst;
    lpConv = nullptr;
}

template <class T>
cCtrlCombo<T>::cCtrlCombo()
    : cCtrl(kCtrlCombo)
{
}

template <class T>
void cCtrlCombo<T>::Attach(cDlg* lpDlg, const cBindCombo<T>& bind)
{
    Init(lpDlg, bind.nId);
    m_lpValue = bind.lpValue;
    m_lpTable = bind.lpTable;
    m_lpNames = bind.lpNames;
    if (m_lpTable)
        FillFromTable(m_lpTable);
    else if (m_lpNames)
        FillFromVector(m_lpNames);
    // Set after the fill on purpose: Adjust, called by the fill, refuses to work with a conversion
    // table. On a first attach the fill runs with offset 0 and selects the first item, which
    // stands until UpdateCtrl.
    m_nOffset = bind.nOffset;
    m_lpConv = bind.lpConv;
}

template <class T>
int cCtrlCombo<T>::GetCount() const
{
    if (!m_hWnd)
        return 0;
    LRESULT n = SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0);
    // CB_ERR is negative and counts as an empty list.
    return n > 0 ? static_cast<int>(n) : 0;
}

template <class T>
int cCtrlCombo<T>::GetCurSel() const
{
    if (!m_hWnd)
        return -1;
    // CB_ERR is -1, the same number this class uses for "nothing selected".
    return static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}

template <class T>
void cCtrlCombo<T>::UpdateCtrl()
{
    if (m_lpValue)
        SetCurData(*m_lpValue);
}

template <class T>
bool cCtrlCombo<T>::SelectedData(T* lpData) const
{
    int pos = GetCurSel();
    if (pos < 0)
        return false;
    T v = PosToData(pos);
    // A position past the conversion table has been reported and reads -1: not a value to store.
    if (m_lpConv && pos >= static_cast<int>(m_lpConv->size()))
        return false;
    *lpData = v;
    return true;
}

template <class T>
void cCtrlCombo<T>::StoreCtrl()
{
    if (!m_lpValue || !m_hWnd || (m_lpDlg && m_lpDlg->IsUpdating()))
        return;
    T v;
    if (SelectedData(&v))
        *m_lpValue = v;
}

template <class T>
T cCtrlCombo<T>::GetCurData() const
{
    return PosToData(GetCurSel());
}

template <class T>
void cCtrlCombo<T>::SetCurData(T v)
{
    if (!m_hWnd)
        return;
    // A position outside the items clears the selection: some combo boxes would keep the previous
    // one, which StoreCtrl would then write as the value.
    int pos = DataToPos(v);
    if (pos < 0 || pos >= GetCount())
        pos = -1;
    SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(pos)), 0);
}

template <class T>
int cCtrlCombo<T>::DataToPos(T v) const
{
    if (m_lpConv) {
        // The first match wins, so a value listed twice in the table selects its earlier position.
        for (std::size_t i = 0; i < m_lpConv->size(); ++i) {
            if ((*m_lpConv)[i] == v)
                return static_cast<int>(i);
        }
        return -1;
    }
    // With offset 1, value 3 is position 2 and value 0 is position -1. The result may lie outside
    // the list; SetCurData checks it against the item count.
    return static_cast<int>(v) - m_nOffset;
}

template <class T>
T cCtrlCombo<T>::PosToData(int nPos) const
{
    // Position -1 skips the table, which has no entry for it, and gives offset - 1.
    if (!m_lpConv || nPos == -1)
        return static_cast<T>(m_nOffset + nPos);
    if (nPos < 0 || nPos >= static_cast<int>(m_lpConv->size())) {
        ShowDebugBox("コンボボックスのPosToDataに失敗！");
        // In the unsigned char instance this reads 255, so the result alone does not tell a
        // failure from a real value; SelectedData checks the position as well.
        return static_cast<T>(-1);
    }
    return (*m_lpConv)[static_cast<std::size_t>(nPos)];
}

template <class T>
void cCtrlCombo<T>::FillFromTable(const std::string* lpTable)
{
    m_lpTable = lpTable;
    m_lpNames = nullptr;
    // Taken before the reset, which drops the selection. The value is kept rather than the
    // position, and it is translated back once the new names are in.
    T d = GetCurData();
    if (m_hWnd) {
        SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
        // The table needs an empty string as its end mark, since no length is passed. A null table
        // leaves the list empty.
        for (const std::string* p = lpTable; p && StrNotEmpty(*p); ++p)
            SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p->c_str()));
    }
    SetCurData(d);
    Adjust();
}

template <class T>
void cCtrlCombo<T>::FillFromVector(const std::vector<std::string>* lpNames)
{
    m_lpNames = lpNames;
    m_lpTable = nullptr;
    // As in FillFromTable, the value has to be read before the list is emptied.
    T d = GetCurData();
    if (m_hWnd) {
        SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
        if (lpNames) {
            for (const std::string& s : *lpNames)
                SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        }
    }
    SetCurData(d);
    Adjust();
}

template <class T>
void cCtrlCombo<T>::Adjust()
{
    // Values from a conversion table need not be in order, so there is no nearer end to move to. A
    // refill after such a table is attached ends here, with the selection as SetCurData left it.
    if (m_lpConv) {
        ShowDebugBox("Adjust Err 変換テーブルポインタには未対応です");
        return;
    }
    // Compared as positions past the offset, so that "nothing selected" (offset - 1) is below the
    // first item in every instance, unsigned ones included.
    long long low = m_nOffset;
    // With offset 1 and four items the range is 1 to 4; no selection counts as 0, so value 1 is
    // selected.
    long long high = static_cast<long long>(m_nOffset) + GetCount() - 1;
    int pos = GetCurSel();
    long long d = static_cast<long long>(m_nOffset) + (pos < 0 ? -1 : pos);
    if (d < low)
        SetCurData(static_cast<T>(low));
    else if (d > high)
        SetCurData(static_cast<T>(high));
}

template <class T>
void cCtrlCombo<T>::SetMin(int nMin)
{
    if (m_lpConv) {
        ShowDebugBox("SetMin Err 変換テーブルポインタには未対応です");
        return;
    }
    // The offset changes before the refill, which already translates with it. With nMin 5 a bound
    // 3 becomes 5, while a bound 8 stays.
    m_nOffset = nMin;
    if (m_lpValue && static_cast<long long>(*m_lpValue) < nMin)
        *m_lpValue = static_cast<T>(nMin);
    Refill();
}

template <class T>
void cCtrlCombo<T>::Refill()
{
    // Each fill clears the other source pointer, so at most one is set; with neither, the list
    // stays as it is.
    if (m_lpTable)
        FillFromTable(m_lpTable);
    else if (m_lpNames)
        FillFromVector(m_lpNames);
}

// The member definitions are in this source file, so other files can link only these four
// instances; a further type needs its lines here and in the header's extern list.
template struct cBindCombo<signed char>;
template struct cBindCombo<unsigned char>;
template struct cBindCombo<short>;
template struct cBindCombo<int>;
template class cCtrlCombo<signed char>;
template class cCtrlCombo<unsigned char>;
template class cCtrlCombo<short>;
template class cCtrlCombo<int>;
