/*
 * Runs the command chooser for item commands by giving the general command selection dialog the
 * item names and a mapping from row to dialog number. RunItemCmdSelectDlg creates the chooser and
 * runs it modally; a chosen kind comes back through RunKindDialog to OpenItemCmdDialog, which
 * opens the kind's own dialog.
 */
#include "editor/chara/ItemCmdSelect.h"

#include <new>

#include "common/MsgBox.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DlgCmdItemFlow.h"
#include "project/CmdTables.h"
#include "resources/EditorResource.h"

cDlgItemCmdSelect* cDlgItemCmdSelect::s_lpInstance = nullptr;

int ItemCmdKindDlgNumber(int nRow)
{
    // Row 1 is answered before the mapping because its dialog belongs to the item set alone. Row
    // 2, for example, goes through character kind 17.
    if (nRow == 1)
        return IDD_CMD_ITEM_FLOW;
    const int nCharaKind = ItemCmdToCmdKind(nRow);
    return nCharaKind ? CmdKindDlgNumber(nCharaKind) : 0;
}

cDlgItemCmdSelect::cDlgItemCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdSelect(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode, 1, g_ItemCmdNames,
                    &ItemCmdKindDlgNumber)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgItemCmdSelect::DlgProc);
}

cDlgItemCmdSelect::~cDlgItemCmdSelect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgItemCmdSelect::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

CmdDlgFactory FindItemCmdDlgFactory(int nDlgNumber)
{
    if (nDlgNumber == IDD_CMD_ITEM_FLOW)
        return &MakeCmdDlg<cDlgCmdItemFlow>;
    return FindCmdDlgFactory(nDlgNumber);
}

int cDlgItemCmdSelect::OpenItemCmdDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager)
{
    // The item command set is edited only from an item data window.
    if (!g_OpenDataWnd.lpItem)
        return 0;
    return OpenCmdDialog(lpSlot, nDlgNumber, lpManager);
}

int RunItemCmdSelectDlg(cDlg* lpPage, const HWND* lpListHwnd, cEdCmd* lpCmd, int bNew, cDlgManager* lpManager)
{
    // The reference lives on this stack frame, which is enough because the dialog is run and
    // deleted before the function returns.
    const cCmdRef ref = {lpCmd, bNew};
    cDlgItemCmdSelect* lpDlg = new (std::nothrow)
        cDlgItemCmdSelect(IDD_ITEM_CMD_SELECT, lpPage, 1, &ref, lpManager, lpListHwnd, bNew ? 0 : 1);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    const INT_PTR nResult = lpDlg->DoModal(0);
    delete lpDlg;
    // Results other than IDOK count as a cancel, on which the caller drops a newly inserted
    // command.
    return nResult == IDOK ? 1 : 0;
}
