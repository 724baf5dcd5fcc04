/*
 * Keeps a list box in step with a working copy of a record table. Attach and UpdateCtrl copy the
 * source into the working copy, the table operations change that copy, and StoreCtrl writes it
 * back. Where the owner keeps an edited record, LoadCur fills it from the current row and StoreCur
 * puts it back. Paste, Append, InsertNew and SetCount share one order: change the records,
 * SyncFlags for the new row count, LoadCur, Refill to rebuild the lines, Refresh to repair the
 * selection. The edit dialogs run modally on the current record, and a nonzero result redraws the
 * list.
 */
#pragma once
// The bodies of cCtrlList<T> (included by CtrlList.h only).
#include <algorithm>
#include <string>

#include "editor/controls/NumText.h"

template <class T>
void cCtrlList<T>::Attach(cDlg* lpDlg, const cCtrlListInit<T>& init)
{
    // The initialiser is positional and must follow the field order of Settings; every field there
    // is an int, so a swapped pair is easy to miss.
    Settings s = {init.nContainerKind, init.bMulti,  init.bNumbering, init.nMin,
                  init.nMax,           init.nOffset, init.bEndLine,   init.bAllowNone};
    AttachBase(lpDlg, static_cast<WORD>(init.nId & 0xFFFF), s);
    m_lpSource = init.lpSource;
    m_lpWork = init.lpWork;
    if (m_lpSource && m_lpWork)
        *m_lpWork = *m_lpSource;
    m_lpEdited = init.lpEdited;
    m_lpLine = init.lpLine;
    SyncFlags();
    // The first row is selected before Refill, which ends by sending the stored selection to the
    // list box.
    if (RecordCount() > 0)
        SetSel(0, 1);
    Refill();
    Refresh();
}

template <class T>
void cCtrlList<T>::UpdateCtrl()
{
    if (m_lpSource && m_lpWork)
        *m_lpWork = *m_lpSource;
    SyncFlags();
    // The unsigned comparison catches two cases at once: an index past the end, and -1 for no
    // current record, which turns into the largest unsigned value. With 5 records and offset 1 the
    // row becomes 5 - 1 - 1 = 3.
    if (m_lpEdited && m_lpWork && static_cast<unsigned>(GetCurData()) >= static_cast<unsigned>(m_lpWork->Size())) {
        // The last visible record (none when the list is empty).
        int row = m_lpWork->Size() - 1 - m_nOffset;
        if (m_bMulti)
            ClearSel(row, 1);
        else
            SetSel(row, 1);
    }
    LoadCur();
    Refill();
}

template <class T>
void cCtrlList<T>::StoreCtrl()
{
    // While the dialog is updating its controls, the source must not be overwritten from the
    // working copy.
    if (m_lpDlg && m_lpDlg->IsUpdating())
        return;
    if (m_lpSource && m_lpWork)
        *m_lpSource = *m_lpWork;
}

template <class T>
void cCtrlList<T>::LoadCur()
{
    int d = GetCurData();
    if (m_lpEdited && m_lpWork && d >= 0)
        *m_lpEdited = m_lpWork->At(d);
}

template <class T>
void cCtrlList<T>::LoadBlank()
{
    if (m_lpEdited)
        *m_lpEdited = m_Blank;
}

template <class T>
int cCtrlList<T>::StoreCur()
{
    int d = GetCurData();
    if (d < 0)
        return 0;
    // An index of 0 or more implies a working copy, so the pointer is not tested again.
    if (m_lpEdited)
        m_lpWork->At(d) = *m_lpEdited;
    Refill();
    Refresh();
    return 1;
}

template <class T>
void cCtrlList<T>::Refill()
{
    if (!m_hWnd)
        return;
    int visible = VisibleCount();
    // All numbers get the width of the highest one: 120 visible records give 3 digits.
    int width = m_bNumbering ? DigitCount(static_cast<unsigned>(visible)) : 0;
    // Drawing stays off while the lines go in: a table holds up to 9999 records.
    SendList(WM_SETREDRAW, FALSE, 0);
    SendList(LB_RESETCONTENT);
    for (int i = m_nOffset; m_lpWork && i < m_lpWork->Size(); ++i) {
        cString line;
        // Without a line callback an empty line is still added, so that row r goes on standing for
        // record offset + r.
        if (m_lpLine)
            m_lpLine(&line, i, &m_lpWork->At(i));
        if (m_bNumbering) {
            std::string number;
            // Numbers count visible records from 1: with offset 1, record 1 is shown as number 1.
            IntToText(number, i - m_nOffset + 1, width);
            std::string joined;
            StrFormat(joined, "%s %s", number.c_str(), line.c_str());
            line = joined;
        }
        SendList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    if (m_bEndLine)
        SendList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_EndLine.c_str()));
    // LB_RESETCONTENT dropped the list box's selection, so it is sent again from the flags.
    SendSelection();
    SendList(WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A refused single-select copy keeps the old buffer. In a multi-select list the flagged records
// are taken in row order, and with none flagged the buffer ends up empty and the result is still
// 1.
template <class T>
int cCtrlList<T>::Copy()
{
    m_nLastOp = kListOpCopy;
    if (!m_lpWork)
        return 0;
    if (!m_bMulti) {
        int d = GetCurData();
        if (d < 0) {
            Beep();
            return 0;
        }
        m_CopyBuffer.assign(1, m_lpWork->At(d));
        return 1;
    }
    m_CopyBuffer.clear();
    int visible = VisibleCount();
    // The bound on visible records keeps the flag of the end line from being read as a record.
    for (int r = 0; r < m_Flags.Size() && r < visible; ++r) {
        if (m_Flags.At(r))
            m_CopyBuffer.push_back(m_lpWork->At(m_nOffset + r));
    }
    return 1;
}

// Inserts the buffer before the current row. The row number does not change, so the first pasted
// record becomes the current one. With offset 1 and 4 visible records, the end line is row 4 and
// the insert index is 1 + 4 = 5, the end of the table.
template <class T>
int cCtrlList<T>::Paste()
{
    m_nLastOp = kListOpPaste;
    if (!m_lpWork || m_nCur < 0 || m_nCur >= RowCount()) {
        Beep();
        return 0;
    }
    if (VisibleCount() >= m_nMax) {
        Beep();
        return 0;
    }
    // Before the current row; on the end line that is after the last record.
    int at = m_nOffset + std::min(m_nCur, VisibleCount());
    // The buffer is copied first: it stays as it is for the next paste.
    cVector<T> records = m_CopyBuffer;
    // A paste may be cut short: with a maximum of 10, 8 visible records and 5 in the buffer, two
    // go in, then it beeps and still returns 1.
    for (int i = 0; i < records.Size(); ++i) {
        if (VisibleCount() >= m_nMax) {
            Beep();
            break;
        }
        m_lpWork->InsertAt(at + i, records.At(i));
    }
    SyncFlags();
    LoadCur();
    Refill();
    Refresh();
    return 1;
}

template <class T>
int cCtrlList<T>::Append()
{
    m_nLastOp = kListOpAppend;
    if (!m_lpWork || VisibleCount() >= m_nMax) {
        Beep();
        return 0;
    }
    // Taken before the push, the old count is the row of the new record.
    int row = VisibleCount();
    m_lpWork->push_back(m_Blank);
    SyncFlags();
    if (m_bMulti)
        ClearSel(row, 0);
    else
        SetSel(row, 0);
    LoadCur();
    Refill();
    Refresh();
    return 1;
}

template <class T>
int cCtrlList<T>::InsertNew()
{
    m_nLastOp = kListOpInsert;
    // Without a current row (-1) the insert goes to row 0, so an empty list can be filled too; on
    // the end line it goes after the last record.
    int row = std::min(std::max(m_nCur, 0), VisibleCount());
    if (!m_lpWork || VisibleCount() >= m_nMax || m_lpWork->Size() < m_nOffset) {
        Beep();
        return 0;
    }
    m_nCur = row;
    m_lpWork->InsertAt(m_nOffset + row, m_Blank);
    SyncFlags();
    LoadCur();
    Refill();
    Refresh();
    return 1;
}

// Resets records in place, so the row count stays the same. Having nothing selected is no error:
// the result is still 1.
template <class T>
int cCtrlList<T>::Clear()
{
    m_nLastOp = kListOpClear;
    if (!m_lpWork)
        return 0;
    if (m_bMulti) {
        int visible = VisibleCount();
        for (int r = 0; r < m_Flags.Size() && r < visible; ++r) {
            if (m_Flags.At(r))
                m_lpWork->At(m_nOffset + r).SetDefaults();
        }
    } else if (GetCurData() >= 0) {
        m_lpWork->At(GetCurData()).SetDefaults();
    }
    LoadCur();
    Refill();
    Refresh();
    return 1;
}

// In a multi-select list without bCurOnly the flags choose the records; nRow then just moves the
// current row.
template <class T>
int cCtrlList<T>::Delete(int nRow, int bCurOnly)
{
    m_nLastOp = kListOpDelete;
    if (!m_lpWork)
        return 0;
    if (nRow != -1)
        m_nCur = nRow;
    if (!m_bMulti) {
        int d = GetCurData();
        if (d < 0 || VisibleCount() <= m_nMin) {
            Beep();
            return 0;
        }
        m_lpWork->EraseAt(d);
        // After the last row is erased the current row steps back: from row 4 of 5 to row 3, and
        // from the sole row to -1, which also clears the list box's selection.
        if (m_nCur >= VisibleCount()) {
            --m_nCur;
            SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nCur), 0);
        }
        if (m_nCur >= 0 && GetCurData() >= 0) {
            LoadCur();
        } else {
            m_nCur = -1;
            if (m_lpEdited)
                m_lpEdited->SetDefaults();
        }
        Refill();
        Refresh();
        return 1;
    }

    if (VisibleCount() <= m_nMin) {
        Beep();
        return 0;
    }
    // The loop erases from both flag vectors by row, so they must match the rows first.
    SyncFlags();
    int rows = VisibleCount();
    int cur = m_nCur;
    int erased = 0;
    // orig counts rows as they were before the call, r is where that row is now. With rows 1 and 3
    // flagged and 3 current, row 1 goes first and the current row becomes 2; old row 3 is then
    // found at r = 2.
    for (int orig = 0; orig < rows; ++orig) {
        // Tested before each row, so the minimum holds midway: with 4 flagged rows and a minimum
        // of 2, the first two go and the last two stay.
        if (VisibleCount() <= m_nMin)
            break;
        int r = orig - erased;
        bool chosen = bCurOnly ? orig == cur : m_Flags.At(r) != 0;
        if (!chosen)
            continue;
        m_lpWork->EraseAt(m_nOffset + r);
        m_Flags.EraseAt(r);
        m_PrevFlags.EraseAt(r);
        if (orig < cur)
            --m_nCur;
        ++erased;
    }
    if (erased == 0) {
        Beep();
        return 0;
    }
    m_Flags.Fill(0);
    if (m_nCur >= 0 && m_nCur < m_Flags.Size())
        m_Flags.At(m_nCur) = 1;
    m_nAnchor = m_nCur;
    if (VisibleCount() == 0)
        m_nCur = -1;
    if (GetCurData() >= 0)
        LoadCur();
    else if (m_lpEdited)
        m_lpEdited->SetDefaults();
    Refill();
    Refresh();
    return 1;
}

// nCount counts visible records; those before the offset are kept. With offset 1 and nCount 5 the
// working copy gets 6 records, new ones being copies of the blank record.
template <class T>
int cCtrlList<T>::SetCount(int nCount)
{
    if (!m_lpWork || nCount < m_nMin || nCount > m_nMax || m_lpWork->Size() < m_nOffset) {
        Beep();
        return 0;
    }
    m_lpWork->resize(static_cast<std::size_t>(m_nOffset + nCount), m_Blank);
    SyncFlags();
    // A current row that still exists is kept; otherwise the first row takes over, or none when
    // the count is 0.
    if (m_nCur >= nCount || m_nCur < 0) {
        m_nCur = nCount > 0 ? 0 : -1;
        SendList(LB_SETCURSEL, 0, 0);
        if (m_bMulti) {
            m_Flags.Fill(0);
            if (!m_Flags.empty())
                m_Flags.At(0) = 1;
            m_nAnchor = m_nCur;
        }
        if (m_nCur < 0 && m_lpEdited)
            m_lpEdited->SetDefaults();
    }
    LoadCur();
    Refill();
    Refresh();
    return 1;
}

template <class T>
int cCtrlList<T>::ShowFlagsForEdit(int nMode)
{
    if (nMode == kEditRunHide)
        return kDlgHideOthers;
    if (nMode == kEditRunDisable)
        return kDlgDisableOthers;
    return 0;
}

// Takes ownership of lpDlg and frees it whatever the result. lpOut is set before DoModal so that
// the caller's pointer is usable while the dialog runs.
template <class T>
template <class D>
INT_PTR cCtrlList<T>::RunModal(D* lpDlg, D** lpOut, int nShowFlags)
{
    if (lpOut)
        *lpOut = lpDlg;
    INT_PTR result = lpDlg->DoModal(nShowFlags);
    if (lpOut)
        DeleteOwned(lpOut);
    else
        delete lpDlg;
    if (result) {
        Refill();
        Refresh();
    }
    return result;
}

// Records the edit here and not in RunEditDialog, which InsertViaDialog also calls and which must
// leave the last operation at insert.
template <class T>
template <class D>
INT_PTR cCtrlList<T>::EditCur(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner)
{
    m_nLastOp = kListOpEdit;
    return RunEditDialog(lpOut, nResId, lpRegistry, nMode, bOwner);
}

template <class T>
template <class D>
INT_PTR cCtrlList<T>::RunEditDialog(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner)
{
    if (GetCurData() < 0)
        return 0;
    D* lpDlg = new (std::nothrow) D(nResId, m_lpDlg, lpRegistry);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    // The dialog is given the address of this handle, so it is a member and not a local variable.
    m_hPlaceOwner = m_hWnd;
    if (bOwner)
        lpDlg->SetPlacementOwner(&m_hPlaceOwner, 1);
    return RunModal(lpDlg, lpOut, ShowFlagsForEdit(nMode));
}

template <class T>
template <class D, class A>
INT_PTR cCtrlList<T>::EditCur(D** lpOut, int nResId, const A& arg, cDlgManager* lpRegistry, int nMode, int nPlace,
                              cCtrl* lpOwnerCtrl)
{
    m_nLastOp = kListOpEdit;
    return RunEditDialog(lpOut, nResId, arg, lpRegistry, nMode, nPlace, lpOwnerCtrl);
}

template <class T>
template <class D, class A>
INT_PTR cCtrlList<T>::RunEditDialog(D** lpOut, int nResId, const A& arg, cDlgManager* lpRegistry, int nMode,
                                    int nPlace, cCtrl* lpOwnerCtrl)
{
    if (GetCurData() < 0)
        return 0;
    D* lpDlg = new (std::nothrow) D(nResId, m_lpDlg, arg, lpRegistry);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    // With an owner control nPlace is passed on even when 0; without one, 0 means that no
    // placement owner is set.
    if (lpOwnerCtrl) {
        m_hPlaceOwner = lpOwnerCtrl->GetHwnd();
        lpDlg->SetPlacementOwner(&m_hPlaceOwner, nPlace);
    } else if (nPlace) {
        m_hPlaceOwner = m_hWnd;
        lpDlg->SetPlacementOwner(&m_hPlaceOwner, nPlace);
    }
    return RunModal(lpDlg, lpOut, ShowFlagsForEdit(nMode));
}

// Inserts a blank record first and then edits it, so the dialog works on a real current row.
template <class T>
template <class D>
int cCtrlList<T>::InsertViaDialog(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner)
{
    if (!InsertNew())
        return 0;
    m_nLastOp = kListOpInsert;
    if (!RunEditDialog(lpOut, nResId, lpRegistry, nMode, bOwner)) {
        // A zero result, also from a dialog that could not be created, takes the new record out
        // again; Delete changes the last operation, hence the reset after it.
        Delete(m_nCur, 1);
        m_nLastOp = kListOpInsert;
        return 0;
    }
    // Moving on one row makes the next insert land after this record: one added at row 2 leaves
    // row 3 current.
    SelectNext(1);
    return 1;
}
