#pragma once
// The windows of the data editors that the stage editor and its palette windows open: the block,
// character and item data windows and the character group window. The data editors build on the
// editor application, so they hand their openers over when the program starts
// (InstallDataWindows); until then the palettes and the stage open none of them.
class cDlg;
class cDlgManager;
class cPropSheet;
class cWnd;

// The index of the palette entry that a data window of mode 1 or 2 edits (entry 0 is never edited);
// the palette window sets it before it opens the window.
extern int g_EditIndex;

struct DataWndHooks
{
    // Makes the data windows of the kinds ready to open; called before the palettes are made.
    void (*lpPrepare)() = nullptr;
    // Opens the data window of a kind once the caller has set the edit context; 1 when it exists.
    int (*lpOpen)(int nKind, cWnd* lpParent, cDlgManager* lpManager) = nullptr;
    // Ends the data window held in a slot of its owner; the slot is null afterwards.
    void (*lpEndInSlot)(cPropSheet** lpSlot) = nullptr;
    // Makes and creates the character group window, hidden; null when one exists already or it
    // could not be made (the out-of-memory report is the maker's).
    cDlg* (*lpMakeGroupInfo)(cDlg* lpMain, cDlgManager* lpManager) = nullptr;
};

void SetDataWndHooks(const DataWndHooks& hooks);
const DataWndHooks& GetDataWndHooks();

// The hooks' calls; each does nothing (or returns 0 / null) while no hook is installed.
void PrepareDataWindows();
int OpenDataWindow(int nKind, cWnd* lpParent, cDlgManager* lpManager);
void EndDataWindowInSlot(cPropSheet** lpSlot);
cDlg* MakeGroupInfoWindow(cDlg* lpMain, cDlgManager* lpManager);
