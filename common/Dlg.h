#pragma once
// cDlg: the base of every dialog and tool window. It keeps the list of its bound control wrappers
// and routes notifications to them, owns a keyboard hook object, a bitmap preview control and two
// scroll-bar controls, and runs the dialog modally or modelessly.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Ctrl.h"
#include "common/CtrlScroll.h"
#include "common/Hook.h"
#include "common/Vector.h"
#include "common/Wnd.h"

// Show flags of DoModal and CreateModeless: what happens to the other registered windows while
// this one is open.
enum DlgShowFlags : int
{
    kDlgHideOthers = 2,
    kDlgDisableOthers = 4,
};

// The ids of the dialogs' own scroll-bar controls, set once per program (the editor: 1008, 1009).
void SetScrollBarIds(WORD nHorzId, WORD nVertId);
WORD GetScrollBarIdHorz();
WORD GetScrollBarIdVert();

// True when a WM_COMMAND notification code changes the value of a control of this kind: a push
// button on BN_CLICKED, an edit on EN_UPDATE, a check box or slider on any code, a combo box on
// CBN_SELCHANGE.
bool CommandChangesValue(int nKind, WORD nCode);
// The id of the first control that the command's notification changes; 0 when none, also for the
// notification of a control busy putting a text of the program's into itself (a value shown is
// not a value changed).
WORD CtrlFromCommandIn(const std::vector<cCtrl*>& ctrls, WPARAM wParam);

// The bar position that a scroll code asks for, before the system clamps it to the range.
int NextScrollPos(int nCode, const SCROLLINFO& si);

// The scroll message that a navigation key asks for (WM_HSCROLL or WM_VSCROLL and its code);
// false for other keys.
bool KeyToScroll(WPARAM vk, UINT* lpMsg, int* lpCode);

// The auto-scroll counters of a drag, one per side (process-wide in the programs).
struct AutoScrollCounters
{
    int nLeft;
    int nRight;
    int nUp;
    int nDown;
};

// Within this distance (pixels) beyond an edge the bar steps every 8th sample, beyond it every one.
constexpr int kAutoScrollNear = 32;
constexpr int kAutoScrollEvery = 8;

// The step (-1, 0 or +1) of each bar for one mouse sample at (x, y) relative to a usable area of
// w x h pixels.
void AutoScrollStep(int x, int y, int w, int h, AutoScrollCounters& counters, int* lpStepH, int* lpStepV);
void ResetAutoScroll();

class cPropSheet;

class cDlg : public cWnd
{
public:
    cDlg(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager);
    ~cDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void RefreshLists() override;
    // True for a window whose values the maker types or chooses in it and that only the window
    // keeps until it applies or drops them (a dialog, a page, a data window): the editor does not
    // end while one is open. A tool window whose work lives in a document that the save questions
    // cover answers false.
    virtual bool HoldsInput() const { return true; }
    // WM_INITDIALOG: registers a modeless dialog, ties the object to its window, attaches the own
    // scroll bars and the keyboard hook, places the window. Derived classes call it first.
    virtual void OnInitDialog(WPARAM wParam, LPARAM lParam);

    void InitCreate(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    // Builds the base as the constructor does, with a requested screen position: when placed the
    // window moves to (x, y), kept inside the work area.
    void ConstructAt(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager, int x, int y);
    // Builds the base as the constructor does, placed relative to the window whose handle lies at
    // lpOwnerHwnd (nPlaceMode != 0 centres on it).
    void ConstructWithOwner(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager,
                            const HWND* lpOwnerHwnd, int nPlaceMode);
    // Runs the dialog modally; the value given to EndDlg. 0 at once when its window exists.
    INT_PTR DoModal(int nShowFlags);
    // Opens the dialog modelessly (closing a window of this object that is still open first);
    // 1 when the window exists afterwards.
    int CreateModeless(int nShowFlags, int bShow);
    // Ends the dialog with the result: destroys a modeless window, ends a modal one.
    void EndDlg(INT_PTR nResult);
    // Shows or enables again the other registered windows that the dialog's flags hid or disabled
    // (once: the ending dialog does it before its window goes, and its WM_DESTROY again).
    void RestoreOthers();
    // During a drag with the mouse outside the usable area: steps the own bars; the new positions
    // go to the outputs of the bars that moved. 1 when a bar moved.
    int AutoScroll(int* lpPosH, int* lpPosV);

    // Destroys a modeless window that exists (EndDlg(0)) and takes it off the window registry;
    // "ウインドウの破棄に失敗！" when the registry did not hold it. Nothing for a modal dialog or a
    // window that is gone.
    void DestroyWnd();

    void UpdateCtrls();
    void UpdateCtrlsExcept(const cCtrl* lpCtrl);
    void UpdateCtrlsLocked();
    void UpdateCtrlsExceptLocked(const cCtrl* lpCtrl);
    void StoreCtrls();
    WORD CtrlFromCommand(WPARAM wParam) const;
    // Adds a bound wrapper to the control list (the derived OnInitDialog does it for each).
    void AddCtrl(cCtrl* lpCtrl);
    // Attaches one wrapper with its own binding record (W::GetBind) and adds it to the control
    // list. The wrapper must stay where it is while the dialog's window exists.
    template <class W>
    void AttachCtrl(W& ctrl)
    {
        ctrl.Attach(this, ctrl.GetBind());
        AddCtrl(&ctrl);
    }
    // Attaches every element of a wrapper vector in index order (cCtrlVector, common/controls);
    // the vector refuses to be resized from then on, as the control list holds its addresses.
    template <class V>
    void AttachCtrls(V& ctrls)
    {
        ctrls.MarkAttached();
        for (int i = 0; i < ctrls.Size(); ++i)
            AttachCtrl(ctrls.At(i));
    }
    // The routing of a WM_COMMAND to the wrappers: the first wrapper with the command's id whose
    // kind handles the notification code (edits: EN_UPDATE, EN_KILLFOCUS; combos: CBN_SELCHANGE;
    // lists: LBN_SELCHANGE, LBN_KILLFOCUS) gets it, then every list's AfterCommand runs with
    // its redraw off. OnCommand calls it first.
    void OnCtrlNotify(WPARAM wParam);
    const cVector<cCtrl*>& GetCtrls() const { return m_Ctrls; }

    int IsModeless() const { return m_bModeless; }
    void SetModeless(int bModeless) { m_bModeless = bModeless; }
    int IsUpdating() const { return m_bUpdating; }
    INT_PTR GetResult() const { return m_nResult; }
    cDlg* GetParentDlg() const { return m_lpParentDlg; }
    cCtrlScroll& GetScrollHorz() { return m_ScrollH; }
    cCtrlScroll& GetScrollVert() { return m_ScrollV; }
    cCtrlBmp& GetBmpCtrl() { return m_Bmp; }
    cHook& GetHook() { return m_Hook; }
    // A page learns the sheet that holds it and its parent window (cPropSheet::Create).
    void SetSheet(cPropSheet* lpSheet, HWND hParent);
    cPropSheet* GetSheet() const { return m_lpSheet; }

    // The object tied to a dialog window (window property "DLG_CLASS"), or null.
    static cDlg* FromHwnd(HWND hWnd);
    // Moves the window to the middle of the desktop window (half the space left over on each axis);
    // its size stays. Nothing without a window.
    void CenterOnDesktop();

protected:
    void HideOthers(int nShowFlags);
    // Two empty hooks around the locked updates.
    virtual void LockUpdates() {}
    virtual void UnlockUpdates() {}

    cHook m_Hook;
    cCtrlBmp m_Bmp;
    cCtrlScroll m_ScrollH;
    cCtrlScroll m_ScrollV;
    int m_bModeless = 0;
    // The windows that HideOthers hid and disabled, for RestoreOthers.
    std::vector<HWND> m_vHidden;
    std::vector<HWND> m_vDisabled;
    WNDPROC m_lpSavedProc = nullptr;
    INT_PTR m_nResult = 0;
    cDlg* m_lpParentDlg = nullptr;
    int m_bUpdating = 0;
    cVector<cCtrl*> m_Ctrls;
    cPropSheet* m_lpSheet = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ScrollOwnBar(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void PlaceOwnBars();
};
