#include "common/DlgManager.h"

#include <commctrl.h>

#include <algorithm>

#include "common/ControlKeys.h"
#include "common/PropSheet.h"
#include "common/Wnd.h"

void cDlgManager::Add(cWnd* lpWnd)
{
    if (lpWnd && std::find(m_Windows.begin(), m_Windows.end(), lpWnd) == m_Windows.end())
        m_Windows.push_back(lpWnd);
}

void cDlgManager::Remove(cWnd* lpWnd)
{
    m_Windows.erase(std::remove(m_Windows.begin(), m_Windows.end(), lpWnd), m_Windows.end());
}

int cDlgManager::Unregister(const cWnd* lpWnd)
{
    auto it = std::find(m_Windows.begin(), m_Windows.end(), lpWnd);
    if (it == m_Windows.end())
        return 0;
    m_Windows.erase(it);
    return 1;
}

void cDlgManager::AddSheet(cPropSheet* lpSheet, cPropSheet** lpOwnerPtr)
{
    if (lpSheet)
        m_Sheets.push_back({lpSheet, lpOwnerPtr});
}

bool cDlgManager::RemoveSheet(cPropSheet* lpSheet)
{
    for (auto it = m_Sheets.begin(); it != m_Sheets.end(); ++it) {
        if (it->lpSheet == lpSheet) {
            m_Sheets.erase(it);
            return true;
        }
    }
    return false;
}

void cDlgManager::ShowAll(int bShow, const cWnd* lpExcept)
{
    for (cWnd* w : m_Windows) {
        // A page is shown and hidden with its sheet: showing it by itself would lay a page that
        // is not the current one over the current page.
        if (w != lpExcept && w->GetHwnd() && w->GetKind() != kWndPage)
            ShowWindow(w->GetHwnd(), bShow ? SW_SHOW : SW_HIDE);
    }
    for (const SheetEntry& e : m_Sheets) {
        if (e.lpSheet->GetHwnd())
            ShowWindow(e.lpSheet->GetHwnd(), bShow ? SW_SHOW : SW_HIDE);
    }
}

void cDlgManager::EnableAll(int bEnable, const cWnd* lpExcept)
{
    for (cWnd* w : m_Windows) {
        if (w == lpExcept)
            continue;
        if (bEnable)
            w->RemoveStyle(WS_DISABLED);
        else
            w->AddStyle(WS_DISABLED);
    }
    for (const SheetEntry& e : m_Sheets) {
        if (!e.lpSheet->GetHwnd())
            continue;
        if (bEnable)
            e.lpSheet->RemoveStyle(WS_DISABLED);
        else
            e.lpSheet->AddStyle(WS_DISABLED);
    }
}

std::vector<HWND> cDlgManager::HideShown(const cWnd* lpExcept)
{
    std::vector<HWND> hidden;
    for (cWnd* w : m_Windows) {
        const HWND h = w->GetHwnd();
        if (w != lpExcept && h && w->GetKind() != kWndPage && IsWindowVisible(h)) {
            ShowWindow(h, SW_HIDE);
            hidden.push_back(h);
        }
    }
    for (const SheetEntry& e : m_Sheets) {
        const HWND h = e.lpSheet->GetHwnd();
        if (h && IsWindowVisible(h)) {
            ShowWindow(h, SW_HIDE);
            hidden.push_back(h);
        }
    }
    return hidden;
}

std::vector<HWND> cDlgManager::DisableEnabled(const cWnd* lpExcept)
{
    std::vector<HWND> disabled;
    const auto enabled = [](HWND h) { return h && !(GetWindowLongPtrA(h, GWL_STYLE) & WS_DISABLED); };
    for (cWnd* w : m_Windows) {
        if (w != lpExcept && enabled(w->GetHwnd())) {
            disabled.push_back(w->GetHwnd());
            w->AddStyle(WS_DISABLED);
        }
    }
    for (const SheetEntry& e : m_Sheets) {
        if (enabled(e.lpSheet->GetHwnd())) {
            disabled.push_back(e.lpSheet->GetHwnd());
            e.lpSheet->AddStyle(WS_DISABLED);
        }
    }
    return disabled;
}

void cDlgManager::ShowAgain(const std::vector<HWND>& windows)
{
    for (HWND h : windows) {
        if (IsWindow(h))
            ShowWindow(h, SW_SHOW);
    }
}

void cDlgManager::EnableAgain(const std::vector<HWND>& windows)
{
    // Through the registered objects, which keep their frames up to date; a window that went
    // meanwhile is left out.
    for (HWND h : windows) {
        if (!h || !IsWindow(h))
            continue;
        for (cWnd* w : m_Windows) {
            if (w->GetHwnd() == h)
                w->RemoveStyle(WS_DISABLED);
        }
        for (const SheetEntry& e : m_Sheets) {
            if (e.lpSheet->GetHwnd() == h)
                e.lpSheet->RemoveStyle(WS_DISABLED);
        }
    }
}

int cDlgManager::EndClosedSheets()
{
    int ended = 0;
    for (size_t i = 0; i < m_Sheets.size();) {
        SheetEntry e = m_Sheets[i];
        HWND hSheet = e.lpSheet->GetHwnd();
        if (!hSheet || SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) {
            ++i;
            continue;
        }
        e.lpSheet->DestroySheetWindow();
        // The destructor takes the sheet out of this list.
        delete e.lpSheet;
        if (e.lpOwnerPtr)
            *e.lpOwnerPtr = nullptr;
        ++ended;
        if (i < m_Sheets.size() && m_Sheets[i].lpSheet == e.lpSheet)
            m_Sheets.erase(m_Sheets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return ended;
}

int cDlgManager::PreTranslate(MSG* lpMsg)
{
    if (!lpMsg)
        return 0;

    HWND hActive = GetActiveWindow();
    // An accelerator's command may open or close windows: walk a copy of the list.
    std::vector<cWnd*> windows = m_Windows;
    for (cWnd* w : windows) {
        HWND hWnd = w->GetHwnd();
        if (!hWnd)
            continue;
        bool active = hWnd == hActive;
        if (!active && w->GetKind() == kWndPage && w->GetSheetHwnd() && w->GetSheetHwnd() == hActive)
            active = reinterpret_cast<HWND>(SendMessageA(hActive, PSM_GETCURRENTPAGEHWND, 0, 0)) == hWnd;
        if (!active)
            continue;
        // A key that the focused control takes itself (Space on a button or check box, a character
        // or Ctrl+Z in an edit box, an arrow in a list) stays with it: only the tables of that very
        // control apply, and neither the window's own nor its owner's.
        const bool bFocusTakes = FocusTakesKey(hWnd, *lpMsg);
        for (const cWnd::Accel& a : w->GetAccels()) {
            if (!a.hAccel)
                continue;
            const bool bOfControl = a.hTarget && a.hTarget != hWnd;
            if (bOfControl ? GetFocus() != a.hTarget : bFocusTakes)
                continue;
            if (TranslateAcceleratorA(hWnd, a.hAccel, lpMsg))
                return 1;
        }
        // A tool window's keys that it does not take itself are its owner's, with the owner's own
        // tables (those of the owner's controls need the focus there). The command goes to the
        // owner, as if the key had been pressed there. This is the one way in which a tool window
        // passes keys on.
        if (bFocusTakes)
            continue;
        const cWnd* lpOwner = w->GetKeyOwner();
        if (!lpOwner || std::find(windows.begin(), windows.end(), lpOwner) == windows.end())
            continue;
        const HWND hOwner = lpOwner->GetHwnd();
        if (!hOwner || !IsWindowEnabled(hOwner))
            continue;
        for (const cWnd::Accel& a : lpOwner->GetAccels()) {
            if (a.hAccel && (!a.hTarget || a.hTarget == hOwner) && TranslateAcceleratorA(hOwner, a.hAccel, lpMsg))
                return 1;
        }
    }

    // A sheet that the user closed goes now; the message itself still goes on to the windows
    // below, since it has nothing to do with the sheet.
    EndClosedSheets();

    windows = m_Windows;
    bool bTaken = false;
    for (cWnd* w : windows) {
        if (w->GetHwnd() && IsDialogMessageA(w->GetHwnd(), lpMsg)) {
            bTaken = true;
            break;
        }
    }
    std::vector<SheetEntry> sheets = m_Sheets;
    for (const SheetEntry& e : sheets) {
        if (bTaken)
            break;
        HWND hSheet = e.lpSheet->GetHwnd();
        bTaken = hSheet && SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(lpMsg));
    }
    if (!bTaken)
        return 0;
    // The message may have been the click on OK: the sheet goes now, not with a later message
    // (none may come while the editor waits for one).
    EndClosedSheets();
    return 1;
}
