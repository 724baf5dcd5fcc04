/*
 * Connects the data windows to the stage editor through function pointers. InstallDataWindows
 * fills and stores one hook table; the per-kind factories are set when RegisterDataWindows runs,
 * which the table offers as its prepare hook.
 */
#include "editor/chara/DataWindows.h"

#include <new>

#include "common/MsgBox.h"
#include "editor/app/DataWndHooks.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CharaGroupDlg.h"
#include "editor/chara/BlockDataWnd.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/ItemDataWnd.h"

void RegisterDataWindows()
{
    // A kind that already has a factory keeps it, so a repeated call changes nothing and a factory
    // set earlier wins.
    if (!GetDataWndFactory(kLayerBlock))
        SetDataWndFactory(kLayerBlock, &MakeBlockDataWnd);
    if (!GetDataWndFactory(kLayerChara))
        SetDataWndFactory(kLayerChara, &MakeCharaDataWnd);
    if (!GetDataWndFactory(kLayerItem))
        SetDataWndFactory(kLayerItem, &MakeItemDataWnd);
}

namespace {

cDlg* MakeGroupInfo(cDlg* lpMain, cDlgManager* lpManager)
{
    // Null is also the answer while a group window exists, so a caller can't read it as an error;
    // only the failed allocation is reported.
    if (cCharaGroupDlg::Instance())
        return nullptr;
    cCharaGroupDlg* lpGroup = new (std::nothrow) cCharaGroupDlg(lpMain, lpManager);
    if (!lpGroup) {
        ReportOutOfMemory();
        return nullptr;
    }
    lpGroup->CreateModeless(0, 0);
    return lpGroup;
}

} // namespace

void InstallDataWindows()
{
    DataWndHooks hooks;
    hooks.lpPrepare = &RegisterDataWindows;
    hooks.lpOpen = &OpenDataWnd;
    hooks.lpEndInSlot = &EndDataWndInSlot;
    hooks.lpMakeGroupInfo = &MakeGroupInfo;
    SetDataWndHooks(hooks);
}
