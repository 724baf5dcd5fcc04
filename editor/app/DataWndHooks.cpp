/*
 * Keeps one table of function pointers and forwards each window call through it after testing that
 * pointer. SetDataWndHooks replaces the whole table, so a hook left null in the new one turns its
 * call off.
 */
#include "editor/app/DataWndHooks.h"

namespace {
DataWndHooks s_Hooks;
}

int g_EditIndex = 0;

void SetDataWndHooks(const DataWndHooks& hooks)
{
    s_Hooks = hooks;
}

const DataWndHooks& GetDataWndHooks()
{
    return s_Hooks;
}

void PrepareDataWindows()
{
    if (s_Hooks.lpPrepare)
        s_Hooks.lpPrepare();
}

int OpenDataWindow(int nKind, cWnd* lpParent, cDlgManager* lpManager)
{
    return s_Hooks.lpOpen ? s_Hooks.lpOpen(nKind, lpParent, lpManager) : 0;
}

void EndDataWindowInSlot(cPropSheet** lpSlot)
{
    if (s_Hooks.lpEndInSlot)
        s_Hooks.lpEndInSlot(lpSlot);
}

cDlg* MakeGroupInfoWindow(cDlg* lpMain, cDlgManager* lpManager)
{
    return s_Hooks.lpMakeGroupInfo ? s_Hooks.lpMakeGroupInfo(lpMain, lpManager) : nullptr;
}
