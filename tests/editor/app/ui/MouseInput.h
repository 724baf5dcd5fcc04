#pragma once
// Real mouse input into the stage editor main window: SendInput with absolute coordinates at the
// middle of a view cell, then the messages pumped (with the window's idle step, as the editor's
// loop runs it) until the window has taken them.
#include <windows.h>

#include <functional>

#include "common/DlgManager.h"
#include "common/PropSheet.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/stage/StageDoc.h"
#include "tests/support/WaitScale.h"

namespace {

// Pumps the thread's messages and runs the idle step of every window, as the editor's loop does
// while a drag is active, until done() holds or the time is up.
[[maybe_unused]] bool PumpIdle(const std::function<bool()>& done, DWORD nTimeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || g_DlgManager.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        for (cWnd* lpWnd : g_DlgManager.GetWindows())
            lpWnd->Tick();
        if (done())
            return true;
        if (GetTickCount() - start > nTimeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Pumps as PumpIdle does, the main window woken each time, until the sheet of the slot has gone
// (false after about 10 s, scaled).
[[maybe_unused]] bool SheetGone(const std::function<cPropSheet*()>& sheet)
{
    return PumpIdle(
        [&] {
            if (g_MainWnd)
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return sheet() == nullptr;
        },
        ScaledWait(10000));
}

// The screen point of a pixel of the main window's drawing area.
[[maybe_unused]] POINT ViewPoint(const cMainWnd& wnd, int x, int y)
{
    POINT pt = {wnd.GetFrame().nUsableX + x, wnd.GetFrame().nUsableY + y};
    ClientToScreen(wnd.GetHwnd(), &pt);
    return pt;
}

// The screen point in the middle of a stage cell as the view shows it now.
[[maybe_unused]] POINT CellPoint(const cMainWnd& wnd, int nColumn, int nRow)
{
    return ViewPoint(wnd, (nColumn - wnd.GetViewX()) * 32 + 16, (nRow - wnd.GetViewY()) * 32 + 16);
}

// One mouse event at a screen point: the move there and the button flags given.
[[maybe_unused]] void MouseEvent(POINT pt, DWORD nButtons)
{
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((static_cast<long long>(pt.x) * 65536 + w / 2) / w);
    in.mi.dy = static_cast<LONG>((static_cast<long long>(pt.y) * 65536 + h / 2) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | nButtons;
    SendInput(1, &in, sizeof(INPUT));
}

// A mouse event over a cell, pumped until the cursor cell is that cell and done() holds.
[[maybe_unused]] bool MouseOnCell(
    const cMainWnd& wnd, int nColumn, int nRow, DWORD nButtons, const std::function<bool()>& done = [] { return true; })
{
    MouseEvent(CellPoint(wnd, nColumn, nRow), nButtons);
    return PumpIdle([&] { return g_EditCursor.Column() == nColumn && g_EditCursor.Row() == nRow && done(); }, 2000);
}

// A left (or right) drag over a list of cells: press on the first, moves over the others, release
// on the last.
[[maybe_unused]] bool DragCells(const cMainWnd& wnd, std::initializer_list<POINT> cells, bool bRight)
{
    bool bOk = true;
    const DWORD nDown = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD nUp = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    const POINT* lpLast = cells.end() - 1;
    for (const POINT* p = cells.begin(); p != cells.end(); ++p) {
        const DWORD nButtons = (p == cells.begin() ? nDown : 0) | (p == lpLast ? nUp : 0);
        if (p == cells.begin() && p == lpLast) {
            bOk = MouseOnCell(wnd, p->x, p->y, nDown) && bOk;
            bOk = MouseOnCell(wnd, p->x, p->y, nUp) && bOk;
        } else {
            bOk = MouseOnCell(wnd, p->x, p->y, nButtons) && bOk;
        }
    }
    // The release is taken once the button is seen up.
    const int nVk = bRight ? VK_RBUTTON : VK_LBUTTON;
    bOk = PumpIdle([&] { return (GetAsyncKeyState(nVk) & 0x8000) == 0; }, 2000) && bOk;
    PumpIdle([] { return false; }, 30);
    return bOk;
}

// A left click at a screen point, the release sent once the button is seen down.
[[maybe_unused]] void ClickAtScreen(POINT pt)
{
    MouseEvent(pt, MOUSEEVENTF_LEFTDOWN);
    PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 2000);
    PumpIdle([] { return false; }, 20);
    MouseEvent(pt, MOUSEEVENTF_LEFTUP);
    PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 30);
}

// A palette window in front of the others (shown first when its flag hides it).
[[maybe_unused]] void BringPalette(cPaletteDlg* lpWnd)
{
    if (!IsWindowVisible(lpWnd->GetHwnd()))
        ShowWindow(lpWnd->GetHwnd(), SW_SHOWNOACTIVATE);
    SetForegroundWindow(lpWnd->GetHwnd());
    SetActiveWindow(lpWnd->GetHwnd());
    PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
}

// The tool chosen with a click on its button in a palette window's toolbar (nId: 40044 to 40047,
// 40087). True once the stage document has taken it.
[[maybe_unused]] bool ClickPaletteTool(cPaletteDlg* lpWnd, UINT nId, int nTool)
{
    if (!lpWnd)
        return false;
    BringPalette(lpWnd);
    RECT rc = {};
    if (!SendMessageA(lpWnd->GetToolbar(), TB_GETRECT, nId, reinterpret_cast<LPARAM>(&rc)))
        return false;
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(lpWnd->GetToolbar(), &pt);
    ClickAtScreen(pt);
    return PumpIdle([&] { return g_StageDoc.m_nTool == nTool; }, 2000);
}

} // namespace
