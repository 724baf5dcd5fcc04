#pragma once
// The item command chooser (dialog 216, "コマンド"): the command selection dialog over the item
// command set, which the item data window runs on a command of its effect command list. Row k is
// item kind k: "フローの変更" (1) opens its own dialog (217, cDlgCmdItemFlow), kinds 2 to 24 the
// dialogs of character kinds 17 to 39; the buttons of rows 25 to 45 are hidden. A chosen kind
// makes the command an item-set command (set byte 1) of that kind. The chooser draws nothing and
// has no OK or Cancel: it ends with its kind dialog's result, or 0 by its close box (which leaves
// the editor's music playing).
#include <windows.h>

#include "editor/flow/DlgCmdSelect.h"

class cDlgManager;

// The settings dialog of item kind k: 217 for kind 1, the dialog of character kind k + 15 for
// kinds 2 to 24; 0 for the other rows.
int ItemCmdKindDlgNumber(int nRow);
// The factory of an item kind's dialog number: cDlgCmdItemFlow for 217, the character command
// dialogs' otherwise (CmdOpeners.cpp); null for a dialog that does not exist.
CmdDlgFactory FindItemCmdDlgFactory(int nDlgNumber);

class cDlgItemCmdSelect : public cDlgCmdSelect
{
public:
    // The arguments of every command dialog; lpOwnerHwnd is the item page's command list.
    cDlgItemCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgItemCmdSelect() override;

    void Draw() override {}
    CmdDlgFactory KindFactory(int nDlgNumber) const override { return FindItemCmdDlgFactory(nDlgNumber); }

    // Runs the kind dialog of the dialog number modally in the slot, centred on the chooser's
    // command list, deletes it and clears the slot: its result. 0 when no item data window is open
    // (nothing opened), or when the dialog does not exist or cannot be allocated (the out-of-memory
    // report).
    int OpenItemCmdDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager);

    static cDlgItemCmdSelect* s_lpInstance;

protected:
    int RunKindDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager) override
    {
        return OpenItemCmdDialog(lpSlot, nDlgNumber, lpManager);
    }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

// What the item page's command list does to edit a command: the chooser on the page (its parent)
// and the list, placed at the list's top-left corner for a new command and centred on it for an
// existing one (whose kind dialog opens at once), run modally and deleted. 1 when the kind dialog
// ended with OK, 0 otherwise (the list keeps an inserted command only on 1).
int RunItemCmdSelectDlg(cDlg* lpPage, const HWND* lpListHwnd, cEdCmd* lpCmd, int bNew, cDlgManager* lpManager);
