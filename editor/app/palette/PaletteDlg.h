#pragma once
// cPaletteDlg: a palette tool window (dialog 103). One window per palette (common, stage) and
// kind (blocks, characters, items) shows that palette's list as a grid of 32-pixel cells, eight to
// a row, entry i at column i % 8 of row i / 8. A left click makes an entry the pen of the main
// window's tools; a right click edits the entry or opens the popup menu of the list operations,
// by the stage document's right-click mode. The toolbar chooses the tool and the right-click mode,
// shared with the twin window (the other palette of the kind). The main window creates the six
// windows and deletes them; each is reachable through Instance while it exists.
#include <windows.h>

#include "common/Dlg.h"

class cDlgManager;
class cPropSheet;

class cPaletteDlg : public cDlg
{
public:
    // A window of the list of palette nPalette (0 common, 1 stage) and kind nKind (0 blocks, 1
    // characters, 2 items), owned by lpOwner. Without a valid EditConfig placement it opens right
    // of the owner, a stage palette below the common palette of its kind.
    cPaletteDlg(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind);
    ~cPaletteDlg() override;

    // Its commands change the palettes at once; the save questions cover them.
    bool HoldsInput() const override { return false; }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Draws the cells, the selection and clipboard frames and the status text (nothing before the
    // window is ready).
    void Draw() override;

    // Back at the stored position with the largest height and the scroll range refitted to the
    // list (after a list change, a stage load or new stage settings).
    void Relayout();
    // A stage switch makes the window start afresh where it stands, as a new window of its place
    // and size would: EndDataWindows ends the data windows it owns (before the stage document
    // starts afresh); Renew then starts the window's per-stage state (PerStage) and its mouse as
    // a new window starts them, so the list shows from its first row, refits the height and the
    // scroll range to the list, sets the tool and right-click buttons as the document has them
    // and draws.
    void EndDataWindows();
    void Renew();
    void FitMaxHeight();
    // The tool's button (the right-click mode's button) shown pressed, the others of its group
    // released.
    void SyncToolButtons(int nTool);
    void SyncRightClickButtons(int nMode);
    // The entry under the mouse (or entry nCell) becomes the selection and the pen (nothing off
    // the entries).
    void PickCell();
    void PickCell(int nCell);
    void LoadPen();
    // The entry under the last sampled mouse position; -1 outside the columns.
    int HitCell() const;
    // The entry under the point of a mouse message (client pixels in lParam); -1 outside.
    int HitCellAt(LPARAM lParam) const;
    int GetCount() const;

    // The list operations on the window's own list.
    void EditEntry(int i);
    void CopyEntry(int i);
    void PasteAt(int i);
    void InsertNewAt(int p);
    void InsertCopyAt(int p);
    void DeleteAt(int i);

    int GetPalette() const { return m_nPalette; }
    int GetKind() const { return m_nKind; }
    int GetTop() const { return m_PerStage.nTop; }
    int GetMaxClientH() const { return m_nMaxClientH; }
    int IsReady() const { return m_bReady; }
    // The slot of the data window of a kind that this window owns (null while none is open); the
    // registry clears it when that window closes, and this window ends it when it goes first.
    cPropSheet*& DataWndSlot(int nKind) { return m_apDataWnd[nKind >= 0 && nKind < 3 ? nKind : 0]; }
    // The window of a palette and kind; null when it does not exist.
    static cPaletteDlg* Instance(int nPalette, int nKind);
    // The other palette's window of the same kind.
    cPaletteDlg* Twin() const { return Instance(1 - m_nPalette, m_nKind); }

private:
    template <int P, int K>
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    void CreateBars();
    void LayoutCells();
    void SetScrollRange();
    void OnWheel(WPARAM wParam);
    void OnSize();
    void ShowPopup();
    void CopyToScreen(HDC hDC);
    // A list command's end: inheritance re-applied, both windows of the kind laid out again, the
    // main window's view repainted, and the pen reloaded when bPen is set.
    void Refresh(bool bPen);
    // Whether the selection names an entry of this window other than entry 0.
    bool SelectionEditable() const;
    void DataCount();
    void DataMove();

    // The window's state that a stage switch starts afresh, as a new window starts with it: Renew
    // assigns a fresh value, so that a member added here can never outlive a switch.
    struct PerStage
    {
        int nTop = 0; // the first row of cells shown
    };

    int m_nPalette;
    int m_nKind;
    PerStage m_PerStage;
    int m_nMaxClientH = 0;
    int m_bReady = 0;
    HMENU m_hMenu = nullptr;
    HMENU m_hPopup = nullptr;
    cPropSheet* m_apDataWnd[3] = {};

    static cPaletteDlg* s_apInstance[2][3];
};
