/*
 * Sets up a condition list in steps: BindConds fills the binding, the owner attaches the control,
 * and InitCommands installs the command ids of one of two sets. AfterOwnerCommand then ends each
 * command of the owner by letting the list act on it.
 */
#include "editor/controls/CtrlCondList.h"

namespace {
struct CondIds
{
    int nTable;
    int nMenu;
    WORD accel[4]; // cut, copy, paste, delete
    WORD popup[4];
    WORD nInsertPopup;
};
const CondIds kCondIds[2] = {
    {108, 115, {40009, 40001, 40007, 40032}, {40038, 40039, 40040, 40043}, 40042},
    {110, 116, {40019, 40012, 40017, 40035}, {40103, 40104, 40105, 40107}, 40106},
};

const CondIds& IdsOf(int nSet)
{
    // Every value other than kCondIdsFlow takes row 0, so the index stays inside the two-row
    // table.
    return kCondIds[nSet == kCondIdsFlow ? 1 : 0];
}
} // namespace

void cCtrlCondList::BindConds(WORD nId, cCondVector* lpSource, cCondVector* lpConds, LineFn lpLine)
{
    GetBind().Fill(nId, lpSource, lpConds, nullptr, 1, lpLine, 0, 0, kMaxConds, 0, 1, 0);
}

void cCtrlCondList::InitCommands(int nSet)
{
    const CondIds& ids = IdsOf(nSet);
    SetAccel(ids.nTable, ids.accel[0], ids.accel[1], ids.accel[2], 0, 0, 0, ids.accel[3]);
    SetPopup(ids.nMenu, ids.popup[0], ids.popup[1], ids.popup[2], 0, 0, 0, ids.popup[3]);
    SetSel(0, 1);
}

WORD cCtrlCondList::InsertPopupId(int nSet)
{
    return IdsOf(nSet).nInsertPopup;
}

int cCtrlCondList::AfterOwnerCommand(WPARAM wParam)
{
    int ran = OnKeyCommand(wParam);
    if (!ran)
        ran = OnPopupCommand(wParam);
    if (ran)
        Refill();
    if (m_lpDlg)
        m_lpDlg->RefreshLists();
    return ran;
}
