#include "editor/chara/CondListPage.h"

bool RunCondListCommand(cCtrlCondList& list, WPARAM wParam, cDlgManager* lpRegistry)
{
    (void)lpRegistry;
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    const bool bEdit = (nId == kIdCondEdit && nCode == BN_CLICKED) || (nId == kIdCondList && nCode == LBN_DBLCLK);
    const bool bInsert = (nId == kIdCondInsert && nCode == BN_CLICKED) || nId == kCmdCondInsertKey ||
                         nId == cCtrlCondList::InsertPopupId(kCondIdsPage);
    if (nId == kIdCondDelete && nCode == BN_CLICKED) {
        list.DeleteSelected();
        return true;
    }
    if (bInsert) {
        // A full list refuses at once with its beep.
        if (list.VisibleCount() >= cCtrlCondList::kMaxConds) {
            list.InsertNew();
            return true;
        }
        return true;
    }
    if (bEdit)
        return true;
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

void AppearanceCondLine(cString* lpLine, int /*nIndex*/, cCond* /*lpCond*/)
{
    if (lpLine)
        lpLine->clear();
}
