#pragma once
// cCtrlList<T>: the record list (kind 8), a list box that shows one line per record of a vector
// of T and runs the table operations cut, copy, paste, append, insert, clear and delete on it.
//
// The list works on a working copy: UpdateCtrl copies the bound (source) vector into it, every
// operation changes only the working copy, and StoreCtrl copies it back. A list without a source
// edits the working vector directly. The owner keeps an edited copy of the current record (may be
// absent); the list loads it when the selection changes and writes it back on StoreCur.
//
// T needs default construction (the blank record), assignment and SetDefaults.
//
// The edit-dialog runner (EditCur, RunEditDialog, InsertViaDialog) opens a modal dialog of class
// D on the current record:
//   first form:      D(int nResId, cDlg* lpParent, cDlgManager* lpRegistry)
//   three-case form: D(int nResId, cDlg* lpParent, const A& arg, cDlgManager* lpRegistry)
// The dialog writes the record through the list (its working copy) and ends with 1 for OK.
#include <windows.h>

#include <cstdint>
#include <new>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "common/Vector.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/controls/CtrlListBase.h"

// Modes of the edit-dialog runner: what happens to the registered windows while the dialog runs.
constexpr int kEditRunKeep = 0;
constexpr int kEditRunHide = 1;
constexpr int kEditRunDisable = 2;

// The binding record of a record list. Container kind 1: the binding is a vector of T; the two
// linked-list slots are always null.
template <class T>
struct cCtrlListInit
{
    // Writes the text of record lpRecord (data index nIndex) into *lpLine.
    using LineFn = void (*)(cString* lpLine, int nIndex, T* lpRecord);

    void Fill(WORD nCtrlId, cVector<T>* lpSrc, cVector<T>* lpWorkCopy, T* lpEditedRec, int bMultiSel,
              LineFn lpLineFn, int bNumber, int nMinCount, int nMaxCount, int nFirstRow, int bEnd, int bNone)
    {
        nId = nCtrlId;
        nContainerKind = 1;
        bMulti = bMultiSel;
        lpSource = lpSrc;
        lpListSource = nullptr;
        lpWork = lpWorkCopy;
        lpListWork = nullptr;
        lpEdited = lpEditedRec;
        bNumbering = bNumber;
        nMin = nMinCount;
        nMax = nMaxCount;
        nOffset = nFirstRow;
        bEndLine = bEnd;
        bAllowNone = bNone;
        lpLine = lpLineFn;
    }

    std::uint32_t nId = 0; // low 16 bits used
    int nContainerKind = 0;
    int bMulti = 0;
    cVector<T>* lpSource = nullptr;
    void* lpListSource = nullptr;
    cVector<T>* lpWork = nullptr;
    void* lpListWork = nullptr;
    T* lpEdited = nullptr;
    int bNumbering = 0;
    int nMin = 0;
    int nMax = 0;
    int nOffset = 0;
    int bEndLine = 0;
    int bAllowNone = 0;
    LineFn lpLine = nullptr;
};

template <class T>
class cCtrlList : public cCtrlListBase
{
public:
    using LineFn = typename cCtrlListInit<T>::LineFn;

    cCtrlList() = default;

    // The binding record that cDlg::AttachCtrl attaches the list with.
    cCtrlListInit<T>& GetBind() { return m_Bind; }
    void Attach(cDlg* lpDlg, const cCtrlListInit<T>& init);

    // Working copy := source, the selection kept on a record (the last one when it was past the
    // records), edited record loaded, lines refilled.
    void UpdateCtrl() override;
    // Source := working copy; nothing while the dialog pushes values.
    void StoreCtrl() override;

    int RecordCount() const override { return m_lpWork ? m_lpWork->Size() : 0; }
    void LoadCur() override;
    bool HasEditedRecord() const override { return m_lpEdited != nullptr; }
    void LoadBlank() override;
    int StoreCur() override;
    void Refill() override;
    int Copy() override;
    int Paste() override;
    int Append() override;
    int InsertNew() override;
    int Clear() override;
    int Delete(int nRow, int bCurOnly) override;
    int SetCount(int nCount) override;

    // Last operation := edit, then RunEditDialog.
    template <class D>
    INT_PTR EditCur(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner);
    // Runs dialog D on the current record (nothing, 0, when no record is current). bOwner: the
    // dialog opens centred on the list; nMode: kEditRunKeep, kEditRunHide or kEditRunDisable.
    template <class D>
    INT_PTR RunEditDialog(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner);
    template <class D, class A>
    INT_PTR EditCur(D** lpOut, int nResId, const A& arg, cDlgManager* lpRegistry, int nMode, int nPlace,
                    cCtrl* lpOwnerCtrl);
    // The three-case form: placed on the owner control when one is given, else on the list when
    // nPlace is set, else where the dialog puts itself; arg is handed to the dialog unchanged.
    template <class D, class A>
    INT_PTR RunEditDialog(D** lpOut, int nResId, const A& arg, cDlgManager* lpRegistry, int nMode, int nPlace,
                          cCtrl* lpOwnerCtrl);
    // Inserts a blank record and edits it: OK keeps it (the record that was current is current
    // again), Cancel removes it again. 1 when the record was kept; 0 when it was not or when the
    // list was full (with its beep; no dialog opens).
    template <class D>
    int InsertViaDialog(D** lpOut, int nResId, cDlgManager* lpRegistry, int nMode, int bOwner);

    cVector<T>* GetWork() const { return m_lpWork; }
    cVector<T>* GetSource() const { return m_lpSource; }
    T* GetEdited() const { return m_lpEdited; }
    const cVector<T>& GetCopyBuffer() const { return m_CopyBuffer; }
    // The records that Paste inserts: a list that shares its copies with other windows takes them
    // from a process-wide vector when its page opens and gives them back when it closes.
    void SetCopyBuffer(const cVector<T>& records) { m_CopyBuffer = records; }
    // The copy buffer becomes exactly one record, a copy of the given one (what another window cut
    // or copied, to be pasted here).
    void SetCopyBufferRecord(const T& record) { m_CopyBuffer.assign(1, record); }

private:
    // The show flags of an edit dialog run in mode nMode: the dialog hides or disables the other
    // registered windows while it runs and gives back exactly those before its window goes.
    static int ShowFlagsForEdit(int nMode);
    template <class D>
    INT_PTR RunModal(D* lpDlg, D** lpOut, int nShowFlags);

    cCtrlListInit<T> m_Bind;
    cVector<T>* m_lpSource = nullptr;
    cVector<T>* m_lpWork = nullptr;
    T* m_lpEdited = nullptr;
    cVector<T> m_CopyBuffer;
    T m_Blank;
    LineFn m_lpLine = nullptr;
};

#include "editor/controls/CtrlListImpl.h"
