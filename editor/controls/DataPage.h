#pragma once
// What the data pages of the character, block and item editors do around their wrappers: binding
// the wrappers again to another record without touching the dialog's control list, stepping to the
// previous or next record of a palette list, and the page event tables of their command handlers.
#include <windows.h>

#include "common/Dlg.h"
#include "common/StrUtil.h"
#include "common/Util.h"
#include "common/Vector.h"

// Attaches every element of a wrapper vector again with its binding record, in index order, and
// adds nothing to the dialog's control list. Returns the number of elements.
template <class V>
int AttachBindings(cDlg* lpDlg, V& ctrls)
{
    for (int i = 0; i < ctrls.Size(); ++i)
        ctrls.At(i).Attach(lpDlg, ctrls.At(i).GetBind());
    return ctrls.Size();
}

// The same for a page's single record list.
template <class L>
void AttachBinding(cDlg* lpDlg, L& list)
{
    list.Attach(lpDlg, list.GetBind());
}

// The page that StepRecord moves: a dialog over an edited copy of one entry of a palette list.
template <class T>
class cRecordPage
{
public:
    virtual ~cRecordPage() = default;
    virtual cDlg& PageDlg() = 0;
    // The copy the page's controls are bound to while it shows an entry.
    virtual T& EditedCopy() = 0;
    // The palette list; entry 0 is the empty default entry.
    virtual cVector<T>& Entries() = 0;
    // Binds the page's wrappers to the entry (AttachBindings and AttachBinding).
    virtual void BindRecord(T* lpRecord) = 0;
    // Re-evaluates the enable states of the page's controls.
    virtual void UpdateEnables() = 0;
};

// Moves the page by nStep (-1 or +1) through entries 1 .. count - 1, wrapping at both ends: the
// controls are stored into the edited copy, which goes back into the list at *lpIndex; *lpIndex
// and *lpOut then name the new entry, the page is bound to it and shows it, and lpLabel (may be
// null) shows "No.%d". A list with no entry besides entry 0 changes nothing; 0 then, else 1.
template <class T>
int StepRecord(T** lpOut, int* lpIndex, int nStep, cRecordPage<T>& page, HWND lpLabel)
{
    cVector<T>& entries = page.Entries();
    if (entries.Size() < 2)
        return 0;
    page.PageDlg().StoreCtrls();
    entries.At(*lpIndex) = page.EditedCopy();
    *lpIndex = WrapIndex(*lpIndex, nStep, 1, entries.Size() - 1);
    *lpOut = &entries.At(*lpIndex);
    page.BindRecord(*lpOut);
    page.PageDlg().UpdateCtrls();
    page.UpdateEnables();
    if (lpLabel) {
        std::string text;
        StrFormat(text, "No.%d", *lpIndex);
        SetWindowTextA(lpLabel, text.c_str());
    }
    if (page.PageDlg().GetHwnd())
        InvalidateRect(page.PageDlg().GetHwnd(), nullptr, TRUE);
    return 1;
}

// True when a WM_COMMAND belongs to a page event of that control kind and id: buttons and check
// boxes on BN_CLICKED, numeric and text edits on EN_CHANGE, combos on CBN_SELCHANGE, record lists
// on LBN_SELCHANGE; other kinds never.
bool DlgEventMatches(int nKind, WORD nId, WPARAM wParam);

// One entry of a page's event table; P is the page class.
template <class P>
struct cDlgEvent
{
    using Handler = void (*)(P* lpPage);

    void Init(int nEventKind, WORD nCtrlId, Handler lpFn)
    {
        nKind = nEventKind;
        nId = nCtrlId;
        lpHandler = lpFn;
    }
    bool Matches(WPARAM wParam) const { return DlgEventMatches(nKind, nId, wParam); }

    int nKind = 0;
    WORD nId = 0;
    Handler lpHandler = nullptr;
};

// Calls the handler of the first entry that matches the command; true when one did.
template <class P, int N>
bool DispatchDlgEvents(const cDlgEvent<P> (&events)[N], P* lpPage, WPARAM wParam)
{
    for (const cDlgEvent<P>& e : events) {
        if (e.lpHandler && e.Matches(wParam)) {
            e.lpHandler(lpPage);
            return true;
        }
    }
    return false;
}
