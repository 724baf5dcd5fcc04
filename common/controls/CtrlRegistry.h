#pragma once
// Lookups of a dialog's wrappers by control id, and the deletion of owned sub-dialog objects.
// A control id that the searched vector does not hold is a programming fault: it is shown in the
// debug box (only while the error log is on), written to the report log, and the main window is
// closed the program's way (CloseMainWindowOnFault); the lookup then gives null.
#include <windows.h>

#include "common/controls/CtrlVector.h"

// The report of a control id that no wrapper of the searched vector has.
void ReportMissingCtrlId(unsigned nId);

// The first element, in index order, whose control id is nId (16-bit compare); null, reported,
// when none has it.
template <class W>
W* FindCtrlById(cCtrlVector<W>& ctrls, WORD nId)
{
    for (W& w : ctrls) {
        if (w.GetId() == nId)
            return &w;
    }
    ReportMissingCtrlId(nId);
    return nullptr;
}

// The wrapper's Enable (a numeric edit enables its spin too); nothing more when the id is missing.
template <class W>
void EnableCtrlById(cCtrlVector<W>& ctrls, WORD nId, int bEnable)
{
    if (W* w = FindCtrlById(ctrls, nId))
        w->Enable(bEnable);
}

// SW_SHOW or SW_HIDE on the wrapper's control; nothing more when the id is missing.
template <class W>
void ShowCtrlById(cCtrlVector<W>& ctrls, WORD nId, int bShow)
{
    if (W* w = FindCtrlById(ctrls, nId))
        w->Show(bShow);
}

// Deletes the object that *lpOwned points to (through its virtual destructor) and clears the
// pointer; nothing when it is already null, so a second call deletes nothing.
template <class T>
void DeleteOwned(T** lpOwned)
{
    if (!lpOwned || !*lpOwned)
        return;
    T* p = *lpOwned;
    *lpOwned = nullptr;
    delete p;
}
