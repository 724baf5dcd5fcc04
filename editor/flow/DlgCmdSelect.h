#pragma once
// The command selection dialog (dialog 205, "コマンド"): one push button per character command
// kind, labelled with the kind's name. A button makes the command a character-set command of its
// kind and runs the kind's settings dialog modally through the opener of its dialog number; the
// selection dialog then ends with that dialog's result. For an existing command it presses the
// button of the command's kind at once, so the user goes straight into the kind's dialog.
//
// The kind dialogs that exist are listed in CmdOpeners.cpp, one line per dialog number; the
// buttons of kinds whose dialog is not listed there are labelled but disabled.
//
// The item command chooser (editor/chara/ItemCmdSelect.h) is the same dialog over the item command
// set: it derives from this class with the set's rows (its own protected constructor).
#include <windows.h>

#include "common/Dlg.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlVector.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgManager;
struct cNameEntry;

// Makes a kind dialog with the arguments of every command dialog (cDlgCmdBase); null when it
// cannot be allocated.
using CmdDlgFactory = cDlgCmdBase* (*)(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                       cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode);

template <class D>
cDlgCmdBase* MakeCmdDlg(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                        const HWND* lpOwnerHwnd, int nPlaceMode)
{
    return new (std::nothrow) D(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode);
}

struct cCmdDlgOpener
{
    int nDlgNumber;
    CmdDlgFactory lpMake;
};

// The factory of a dialog number; null for a dialog that does not exist yet.
CmdDlgFactory FindCmdDlgFactory(int nDlgNumber);

// Rows of the selection table: row k is command kind k.
constexpr int kCmdSelectRows = 46;
constexpr int kCmdSelectButtons = kCmdSelectRows - 1;

// The button id of row k: 1266 + k for rows 1 to 32, 1267 + k for rows 33 to 45; 0 for row 0.
WORD CmdKindButtonId(int nRow);
// The settings dialog of character kind k (1 to 39); 0 for the other rows.
int CmdKindDlgNumber(int nRow);

// One row of the selection table.
struct cDlgCmdSelectItem
{
    WORD nButtonId = 0;
    WORD nDlgNumber = 0;
    cDlgCmdBase** lpHolder = nullptr; // the slot that holds the kind's dialog while it runs
    int bShown = 0;                   // 1: the kind has a dialog, its button is labelled and shown

    // Sets the row's values and clears the slot the holder points to.
    void Set(WORD nButton, WORD nDlg, cDlgCmdBase** lpSlot, int bShow);
};

class cDlgCmdSelect : public cDlg
{
public:
    // The arguments of every command dialog (cDlgCmdBase). lpParent is the page that owns the
    // command list; lpOwnerHwnd the command list, on which the kind dialogs are centred.
    cDlgCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdSelect() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The default handling; the close box ends with 0. After every message the default handling
    // took, the parent's lists are redrawn.
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Draw() override { RequestListRedraw(); }
    // The parent's RedrawList (RefreshLists); without a parent the debug box.
    void RequestListRedraw();

    // Runs the kind dialog of the dialog number modally in the slot, centred on the command list,
    // then deletes it and clears the slot: its result; 0 when it does not exist or cannot be
    // allocated (the out-of-memory report).
    int OpenCmdDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager);
    // The factory of a row's dialog number (null: the row's button is disabled).
    virtual CmdDlgFactory KindFactory(int nDlgNumber) const { return FindCmdDlgFactory(nDlgNumber); }

    const cDlgCmdSelectItem& Row(int nRow) const { return m_Rows[nRow >= 0 && nRow < kCmdSelectRows ? nRow : 0]; }
    // The kind dialog that runs now, or null.
    cDlgCmdBase* RunningKindDlg() const;
    const cCmdRef& Ref() const { return m_Ref; }

    static cDlgCmdSelect* s_lpInstance;

protected:
    // The rows of a command set: a chosen command gets the set byte bySet and the row's kind; row
    // k is labelled lpNames[k] and opens dialog lpDlgNumber(k) (0: the row's button is hidden).
    // The derived class installs its own instance pointer and dialog procedure.
    cDlgCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode, int8_t bySet, const cNameEntry* lpNames,
                  int (*lpDlgNumber)(int nRow));
    // What a kind button runs: OpenCmdDialog.
    virtual int RunKindDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager)
    {
        return OpenCmdDialog(lpSlot, nDlgNumber, lpManager);
    }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    int8_t m_bySet = 0;
    const cNameEntry* m_lpNames = nullptr;
    cCmdRef m_Ref;
    HWND m_hOwner = nullptr;
    cDlgCmdSelectItem m_Rows[kCmdSelectRows];
    cDlgCmdBase* m_apKindDlg[kCmdSelectRows] = {};
    cCtrlVector<cCtrlButton> m_Buttons{kCmdSelectButtons};
};

// What a command list does to edit a command: the selection dialog on the page (its parent) and
// the list, placed at the list's top-left corner for a new command and centred on it for an
// existing one, run modally and deleted. 1 when the kind dialog ended with OK, 0 otherwise (the
// list keeps an inserted command only on 1).
int RunCmdSelectDlg(cDlg* lpPage, const HWND* lpListHwnd, cEdCmd* lpCmd, int bNew, cDlgManager* lpManager);
