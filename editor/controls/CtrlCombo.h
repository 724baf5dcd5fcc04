#pragma once
// cCtrlCombo<T>: a drop-down list of names (kind 7) whose selected item is bound to a numeric field.
// The names come from a table of names ending with its first empty entry, or from a vector of
// strings; the wrapper keeps the pointer, so the source outlives it. Positions map to values by a
// constant offset (value = position + offset) or through a conversion table that lists the value
// of each position. The field is written only by StoreCtrl (cDlg::StoreCtrls).
//
// Instances: signed char (the records' int8_t), unsigned char, short and int.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Ctrl.h"

template <class T>
struct cBindCombo
{
    WORD nId;
    T* lpValue;
    const std::string* lpTable;              // names up to the first empty one; null with a vector
    const std::vector<std::string>* lpNames; // null with a table
    int nOffset;                             // the value of position 0 without a conversion table
    const std::vector<T>* lpConv;            // the value of each position; null for none

    // With a name table: no name vector, no conversion table.
    void Init(WORD nCtrlId, T* lpBound, const std::string* lpNameTable, int nFirst);
    // With a name vector: no name table, no conversion table.
    void Init(WORD nCtrlId, T* lpBound, const std::vector<std::string>* lpNameVector, int nFirst);
};

template <class T>
class cCtrlCombo : public cCtrl
{
public:
    cCtrlCombo();

    void Bind(const cBindCombo<T>& bind) { m_Bind = bind; }
    cBindCombo<T>& GetBind() { return m_Bind; }
    // Binds to the combo box and fills it from the record's table (or vector); the record's offset
    // and conversion table take effect after the fill.
    void Attach(cDlg* lpDlg, const cBindCombo<T>& bind);

    // Selects the item of the bound value (none when the list cannot show it).
    void UpdateCtrl() override;
    // The bound value := the selected item's value. Nothing while the dialog pushes values, and
    // nothing when no item is selected: the value the list could not show stays as it was.
    void StoreCtrl() override;

    // The selected item's value; offset - 1 when nothing is selected.
    T GetCurData() const;
    // Selects the item of a value.
    void SetCurData(T v);
    // The position of a value: through the conversion table (-1 when it holds no such value), else
    // value - offset.
    int DataToPos(T v) const;
    // The value of a position: offset + position without a conversion table or for -1; with one,
    // its entry, or -1 (reported to the debug box) for a position outside it.
    T PosToData(int nPos) const;

    // Refill from a name table or vector (which becomes the source), keeping the selected value
    // when it is still an item, then Adjust.
    void FillFromTable(const std::string* lpTable);
    void FillFromVector(const std::vector<std::string>* lpNames);
    // Without a conversion table: a selected value outside the items' values is moved to the
    // nearer end, and a list with no selection gets its first item.
    void Adjust();
    // A new first value: the offset becomes nMin, a smaller bound value is raised to it and the list
    // is refilled. With a conversion table nothing changes (reported to the debug box).
    void SetMin(int nMin);
    // Refill from the current source.
    void Refill();

    int GetOffset() const { return m_nOffset; }
    int GetCount() const;
    int GetCurSel() const;

private:
    // The value of the selected item; false when none is selected or the table has no entry for it.
    bool SelectedData(T* lpData) const;

    cBindCombo<T> m_Bind = {0, nullptr, nullptr, nullptr, 0, nullptr};
    T* m_lpValue = nullptr;
    const std::string* m_lpTable = nullptr;
    const std::vector<std::string>* m_lpNames = nullptr;
    int m_nOffset = 0;
    const std::vector<T>* m_lpConv = nullptr;
};

extern template struct cBindCombo<signed char>;
extern template struct cBindCombo<unsigned char>;
extern template struct cBindCombo<short>;
extern template struct cBindCombo<int>;
extern template class cCtrlCombo<signed char>;
extern template class cCtrlCombo<unsigned char>;
extern template class cCtrlCombo<short>;
extern template class cCtrlCombo<int>;
