#pragma once
// cDlgManager: one per program. It registers the modeless windows and the property sheets, hides,
// shows, disables and enables them together, and filters the main loop's messages for them.
#include <windows.h>

#include <vector>

class cWnd;
class cPropSheet;

class cDlgManager
{
public:
    struct SheetEntry
    {
        cPropSheet* lpSheet;
        cPropSheet** lpOwnerPtr; // the owner's pointer to the sheet, cleared when it is deleted
    };

    cDlgManager() = default;
    cDlgManager(const cDlgManager&) = delete;
    cDlgManager& operator=(const cDlgManager&) = delete;

    // Registers a modeless window (once).
    void Add(cWnd* lpWnd);
    // Forgets a window (its object is going away).
    void Remove(cWnd* lpWnd);
    // Removes the first entry of the window; 1 when there was one, 0 otherwise.
    int Unregister(const cWnd* lpWnd);
    // Registers a sheet with the address of its owner's pointer to it.
    void AddSheet(cPropSheet* lpSheet, cPropSheet** lpOwnerPtr);
    // Forgets a sheet; false when it was not registered.
    bool RemoveSheet(cPropSheet* lpSheet);

    // SW_SHOW or SW_HIDE on every registered window (pages aside: they go with their sheet) and
    // sheet that has a window, except one.
    void ShowAll(int bShow, const cWnd* lpExcept = nullptr);
    // Removes or adds WS_DISABLED on every registered window and sheet, except one.
    void EnableAll(int bEnable, const cWnd* lpExcept = nullptr);
    // What a dialog changes while it runs, given back exactly: HideShown hides the registered
    // windows (pages aside) and sheets that are shown, except one, and returns them; DisableEnabled
    // does the same for the enabled ones. ShowAgain and EnableAgain give back those of the list
    // that still exist; a window that was hidden or disabled before stays so.
    std::vector<HWND> HideShown(const cWnd* lpExcept = nullptr);
    std::vector<HWND> DisableEnabled(const cWnd* lpExcept = nullptr);
    void ShowAgain(const std::vector<HWND>& windows);
    void EnableAgain(const std::vector<HWND>& windows);

    // The main loop's filter, called for every message before it is translated and dispatched:
    // accelerators of the active registered window (then those of its key owner, cWnd::SetKeyOwner:
    // the one way in which a tool window passes keys on; a key that the focused control takes
    // itself, FocusTakesKey, meets only the tables of that control), the end of sheets that the user
    // closed, dialog keys of the registered windows and sheets. 1 when the message was consumed. A sheet
    // that a consumed message closed (its OK, Cancel or close button) ends before this returns:
    // no further message has to come for it to go.
    int PreTranslate(MSG* lpMsg);
    // Destroys and deletes every registered sheet whose window reports no current page (closed by
    // its OK, Cancel or close button) and clears its owner's pointer; the number ended.
    int EndClosedSheets();

    const std::vector<cWnd*>& GetWindows() const { return m_Windows; }
    const std::vector<SheetEntry>& GetSheets() const { return m_Sheets; }

private:
    std::vector<cWnd*> m_Windows;
    std::vector<SheetEntry> m_Sheets;
};
