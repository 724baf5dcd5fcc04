/*
 * Maps a page's WM_COMMAND messages to delete, insert and edit calls on the condition list, and
 * searches a condition vector for distance conditions.
 */
#include "editor/chara/CondListPage.h"

#include "editor/chara/CondDlg.h"

bool RunCondListCommand(cCtrlCondList& list, WPARAM wParam, cDlgManager* lpRegistry)
{
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (nId == kIdCondDelete && nCode == BN_CLICKED) {
        list.DeleteSelected();
        return true;
    }
    // An accelerator sends 1 in the high word and a menu item 0, so these two ids are matched
    // without their code.
    if ((nId == kIdCondInsert && nCode == BN_CLICKED) || nId == kCmdCondInsertKey ||
        nId == cCtrlCondList::InsertPopupId(kCondIdsPage)) {
        list.InsertCond<cDlgCondKind>(nullptr, lpRegistry);
        return true;
    }
    if ((nId == kIdCondEdit && nCode == BN_CLICKED) || (nId == kIdCondList && nCode == LBN_DBLCLK)) {
        if (list.EditCond<cDlgCondKind>(nullptr, lpRegistry))
            list.Refill();
        return true;
    }
    return false;
}

bool HasDistanceCond(const cCondVector& conds)
{
    for (int i = 0; i < conds.Size(); ++i) {
        if (conds.At(i).m_byKind == cCond::kKindDistance)
            return true;
    }
    return false;
}
