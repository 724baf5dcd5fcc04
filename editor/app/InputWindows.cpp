/*
 * Finds a window of the calling thread that should hold up a quit: a callback walks the top-level
 * windows, passes over each kind that does not count and stops at the first one left.
 * RefuseQuitForInput turns that window into a message and a refusal. Nothing is cached, so each
 * call judges the windows as they stand at that moment.
 */
#include "editor/app/InputWindows.h"

#include <prsht.h>

#include <string>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/PropSheet.h"
#include "common/StrUtil.h"
#include "editor/app/EditorGlobals.h"

namespace {

const char kQuitCaption[] = "終了確認";
const char kFinishUnnamed[] = "開いているウインドウを閉じてから終了してください。";

bool IsDialogWindow(HWND hWnd)
{
    // A longer class name is cut to 15 characters and still cannot equal the six of the dialog
    // class.
    char cls[16] = "";
    GetClassNameA(hWnd, cls, sizeof cls);
    return lstrcmpA(cls, "#32770") == 0;
}

// A registered sheet of this window that its OK, Cancel or close button has closed.
bool IsClosedSheet(HWND hWnd)
{
    for (const cDlgManager::SheetEntry& entry : g_DlgManager.GetSheets()) {
        // A modeless property sheet answers null here once it has been ended, although its window
        // still exists until it is destroyed.
        if (entry.lpSheet && entry.lpSheet->GetHwnd() == hWnd)
            return SendMessageA(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0;
    }
    return false;
}

BOOL CALLBACK FindInputWindow(HWND hWnd, LPARAM lParam)
{
    if (!IsDialogWindow(hWnd))
        return TRUE;
    // A dialog for which FromHwnd gives null cannot be asked and counts as holding input.
    if (const cDlg* lpDlg = cDlg::FromHwnd(hWnd); lpDlg && !lpDlg->HoldsInput())
        return TRUE;
    if (IsClosedSheet(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

} // namespace

HWND InputWindowOpen()
{
    // The thread's windows come front to back.
    HWND hFound = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindInputWindow, reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

void BringInputWindowForward(HWND hWnd)
{
    if (hWnd && IsWindowVisible(hWnd))
        SetForegroundWindow(hWnd);
}

bool RefuseQuitForInput()
{
    const HWND hInput = InputWindowOpen();
    if (!hInput)
        return false;
    char caption[256] = "";
    GetWindowTextA(hInput, caption, sizeof caption);
    std::string text;
    if (caption[0])
        StrFormat(text, "開いているウインドウ「%s」を閉じてから終了してください。", caption);
    else
        text = kFinishUnnamed;
    MsgBox(IsWindowVisible(hInput) ? hInput : nullptr, text.c_str(), kQuitCaption, MB_OK | MB_ICONINFORMATION);
    BringInputWindowForward(hInput);
    return true;
}
