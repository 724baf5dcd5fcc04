#pragma once
// cCtrlCondList: the condition list of the block page, character pages 1 and 4, item page 1 and
// the flow-operation dialog: a record list of conditions (multi-select, no numbering, 0 to 99
// conditions, end line) whose edit and insert open the condition kind chooser (dialog 170). The
// owner gives the line text and the chooser class; this class carries the binding and the steps
// that every owner takes.
//
// The chooser D is built as D(170, owner dialog, cCondEditArg, registry) and ends with 1 for OK.
#include <windows.h>

#include "editor/controls/CtrlList.h"
#include "project/Cond.h"

class cCtrlCondList;

// Where a condition list stands: the appearance conditions of a data page, the conditions of a
// flow, or those of the flow-operation command.
enum CondListContext : int
{
    kCondContextAppear = 0,
    kCondContextFlow = 1,
    kCondContextFlowOp = 2,
};

// The argument of the condition kind chooser: the condition edited, 1 right after an insert, the
// list's context, and the list that opened the chooser (the kind dialogs' parent list).
struct cCondEditArg
{
    cCond* lpCond;
    int bNew;
    int nContext;
    cCtrlCondList* lpList;
};

// The id sets of the owners: the block, character 1 and item 1 pages and the flow-operation dialog
// (table 108, menu 115), and the flow conditions of character page 4 (table 110, menu 116).
enum CondListIdSet : int
{
    kCondIdsPage = 0,
    kCondIdsFlow = 1,
};

class cCtrlCondList : public cCtrlList<cCond>
{
public:
    static constexpr int kMaxConds = 99;
    static constexpr int kChooserDlg = 170;

    // Fills the binding: lpSource null on the data pages (the list edits lpConds directly), the
    // command's conditions in the flow-operation dialog.
    void BindConds(WORD nId, cCondVector* lpSource, cCondVector* lpConds, LineFn lpLine);
    // After cDlg::AttachCtrl: the set's accelerator table and menu with the cut, copy, paste and
    // delete ids (append, insert and clear stay 0), and the first row selected.
    void InitCommands(int nSet);
    // The popup item "新規挿入" of the set, which the owner handles itself (InsertCond).
    static WORD InsertPopupId(int nSet);

    // The edit button or a double click: the chooser on the current condition; 0 at once when no
    // condition is current (the end line).
    template <class D>
    INT_PTR EditCond(D** lpOut, cDlgManager* lpRegistry)
    {
        int d = GetCurData();
        if (d < 0)
            return 0;
        cCondEditArg arg = {&GetWork()->At(d), 0, m_nContext, this};
        return EditCur(lpOut, kChooserDlg, arg, lpRegistry, kEditRunKeep, 1, nullptr);
    }
    // The insert button or menu item: a blank condition before the current row, then the chooser
    // on it. OK moves on to the next row; Cancel removes the new condition again (and no other).
    // 1 when a condition was added.
    template <class D>
    int InsertCond(D** lpOut, cDlgManager* lpRegistry)
    {
        if (!InsertNew())
            return 0;
        cCondEditArg arg = {&GetWork()->At(GetCurData()), 1, m_nContext, this};
        if (EditCur(lpOut, kChooserDlg, arg, lpRegistry, kEditRunKeep, 1, nullptr)) {
            SelectNext(1);
            return 1;
        }
        Delete(GetCurSel(), 1);
        return 0;
    }
    // The delete button: every selected condition.
    int DeleteSelected() { return Delete(-1, 0); }
    // The end of the owner's command handler: the list's key command, else its popup command;
    // the list refills when one ran; then every list of the owner is refreshed. 1 when one ran.
    int AfterOwnerCommand(WPARAM wParam);

    // The list's context (kCondContextAppear until set), handed to the chooser.
    void SetContext(int nContext) { m_nContext = nContext; }
    int GetContext() const { return m_nContext; }
    // Writes the rows again (the chooser asks for it when a kind dialog has changed a condition).
    void RedrawList() { Refill(); }

private:
    int m_nContext = kCondContextAppear;
};
