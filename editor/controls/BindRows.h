#pragma once
// Binding a dialog's numeric edits (each with its spin), check boxes and name combos from rows, so
// a dialog of many fields reads as a table: one row per control, bound in the dialog's constructor
// and attached in its OnInitDialog (cDlg::AttachCtrls, cDlg::AttachCtrl).
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"

// One numeric edit: the edit, its spin (0: none), the bound field, the range (both ends included)
// and the step of one spin click (for double also the decimals shown).
template <class T>
struct cSpinEditRow
{
    WORD nId;
    WORD nSpinId;
    T* lpValue;
    T nMin;
    T nMax;
    T nStep = T(1);
};

// One check box and its bound field.
template <class T>
struct cCheckRow
{
    WORD nId;
    T* lpValue;
};

// Sizes the vector to the rows and binds element i to row i. Before the vector's attach.
template <class T>
void BindSpinEdits(cCtrlVector<cCtrlEditVal<T>>& edits, const std::vector<cSpinEditRow<T>>& rows)
{
    edits.Resize(static_cast<int>(rows.size()));
    for (int i = 0; i < edits.Size(); ++i) {
        const cSpinEditRow<T>& row = rows[static_cast<std::size_t>(i)];
        edits.At(i).Bind(row.nId, row.lpValue, row.nMin, row.nMax, row.nSpinId, row.nStep);
    }
}

template <class T>
void BindChecks(cCtrlVector<cCtrlCheck<T>>& checks, const std::vector<cCheckRow<T>>& rows)
{
    checks.Resize(static_cast<int>(rows.size()));
    for (int i = 0; i < checks.Size(); ++i)
        checks.At(i).Bind(rows[static_cast<std::size_t>(i)].nId, rows[static_cast<std::size_t>(i)].lpValue);
}

// A combo over a name table (up to its first empty name) or a name vector; position 0 is value
// nFirst. The names must outlive the combo.
template <class T>
void BindCombo(cCtrlCombo<T>& combo, WORD nId, T* lpValue, const std::string* lpNames, int nFirst)
{
    cBindCombo<T> bind;
    bind.Init(nId, lpValue, lpNames, nFirst);
    combo.Bind(bind);
}

template <class T>
void BindCombo(cCtrlCombo<T>& combo, WORD nId, T* lpValue, const std::vector<std::string>* lpNames, int nFirst)
{
    cBindCombo<T> bind;
    bind.Init(nId, lpValue, lpNames, nFirst);
    combo.Bind(bind);
}
