#pragma once
// cDataWnd: the holder of a block, character or item data window, a modeless property sheet whose
// pages edit copies of one record. The opener sets the edit context (g_EditMode, g_EditTarget,
// g_EditIndex) and calls OpenDataWnd, which replaces the holder in the owner's slot of the kind
// (the stage or common palette window of the kind, or the project options page) with a new one
// and creates its sheet. The registry ends a closed sheet and clears that slot.
#include <windows.h>

#include "common/PropSheet.h"
#include "common/Vector.h"
#include "editor/app/DataWndHooks.h"
#include "project/Cmd.h"
#include "project/Cond.h"
#include "project/Flow.h"
#include "project/FlowKey.h"

class cDlgManager;
class cWnd;


class cDataWnd;

// The open holder of each kind; a new holder takes its own kind's pointer and clears the others.
struct OpenDataWnds
{
    cDataWnd* lpBlock = nullptr;
    cDataWnd* lpChara = nullptr;
    cDataWnd* lpItem = nullptr;

    cDataWnd*& At(int nKind);
};
extern OpenDataWnds g_OpenDataWnd;

// The copy buffers of the data pages' record lists, shared by every window and kept while none is
// open: appearance conditions (block page, first character and item pages), and the flow page's
// flows, flow conditions, flow keys and commands.
extern cCondVector g_CondClipboard;
extern cVector<cEdFlow> g_FlowClipboard;
extern cVector<cCond> g_FlowCondClipboard;
extern cVector<cEdFlowKey> g_FlowKeyClipboard;
extern cVector<cEdCmd> g_CmdClipboard;

class cDataWnd : public cPropSheet
{
public:
    // Registers the holder in the owner slot of its kind for the current g_EditMode (none when the
    // owner does not exist) and becomes the kind's open window.
    cDataWnd(int nKind, cWnd* lpParent, cDlgManager* lpManager);
    ~cDataWnd() override;

    // Makes the pages, builds the sheet with the kind's title and selects the remembered page of
    // the kind. 0 when a page could not be made (out-of-memory report) or the sheet has no window.
    int Create();
    // The page at nFrom passed its copy on: every other page takes it (PSN_KILLACTIVE).
    virtual void RebindPages(int nFrom) = 0;
    // Stores the controls of the sheet's current page into its copy.
    void StoreCurrentPage();
    // Stores the index of the current page as the kind's remembered page.
    void RememberPage();
    // The first page's window went: the stage editor's close callback of the kind.
    void OnFirstPageDestroyed();

    int GetKind() const { return m_nKind; }
    cWnd* GetParentWnd() const { return m_lpParent; }
    cDlgManager* GetManager() const { return m_lpManager; }
    // The owner slot the holder is registered in (null when none).
    cPropSheet** GetSlot() const { return m_lpSlot; }

protected:
    // Makes the pages in order and adds each with AddPage; false when one could not be made.
    virtual bool MakePages() = 0;

private:
    int m_nKind;
    cWnd* m_lpParent;
    cDlgManager* m_lpManager;
    cPropSheet** m_lpSlot = nullptr;
};

// The data-window slots of the project options page "全般", one per kind, for the windows it opens
// on the project's default records (mode 3). The page holds one while it exists: it registers itself
// on construction and, when it goes, ends the windows still in its slots and unregisters.
class cDataOwnerSlots
{
public:
    cDataOwnerSlots();
    ~cDataOwnerSlots();
    cDataOwnerSlots(const cDataOwnerSlots&) = delete;
    cDataOwnerSlots& operator=(const cDataOwnerSlots&) = delete;

    // The slot of a kind (null for a bad kind).
    cPropSheet** Slot(int nKind);
    // The registered slots of the options page (null while no page exists).
    static cDataOwnerSlots* OptionsPage();

private:
    cPropSheet* m_apDataWnd[3] = {};
};

// The owner slot of a kind in a mode: the palette windows' slots in modes 0 to 2, the options
// page's in mode 3; null for an owner that does not exist, or a bad kind or mode.
cPropSheet** DataOwnerSlot(int nKind, int nMode);

// Makes the holder of a kind's window (each kind's window registers its own).
using DataWndFactory = cDataWnd* (*)(cWnd* lpParent, cDlgManager* lpManager);
void SetDataWndFactory(int nKind, DataWndFactory lpFactory);
DataWndFactory GetDataWndFactory(int nKind);

// The opener's common steps once the edit context is set: the holder still in the owner slot is
// ended (nothing written back), every registered window is disabled, a new holder is made in the
// slot and its sheet created. Nothing happens for a kind without a window or without an owner
// slot. 1 when the new window exists.
int OpenDataWnd(int nKind, cWnd* lpParent, cDlgManager* lpManager);

// The opener of the options page's buttons "ブロック", "キャラ", "アイテム": the edit context becomes
// the kind's default record of g_PrjOption (mode 3), then OpenDataWnd with the page as parent.
int OpenDefaultDataWnd(int nKind, cWnd* lpPage, cDlgManager* lpManager);

// Ends the holder in a slot: its sheet window and object go, the registry forgets it, the slot is
// null.
void EndDataWndInSlot(cPropSheet** lpSlot);

// The dialog procedure of every data page: the object comes from the page's creation data.
INT_PTR CALLBACK DataPageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
