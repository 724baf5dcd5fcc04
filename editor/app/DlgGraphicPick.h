#pragma once
// The graphic picker (dialog 276 "グラフィック"): a modal window showing one of the editor's five
// chip sheets at full size (8 columns by 15 rows of 32 x 32 cells); a left click returns the cell
// under the cursor. The data pages and command dialogs open it from their "一覧" buttons.
#include <windows.h>

#include "common/Dlg.h"

class cCtrl;

// The sheet's size in cells and pixels.
constexpr int kPickerColumns = 8;
constexpr int kPickerRows = 15;
constexpr int kPickerCell = 32;
constexpr int kPickerWidth = kPickerColumns * kPickerCell;
constexpr int kPickerHeight = kPickerRows * kPickerCell;
constexpr int kPickerCellCount = kPickerColumns * kPickerRows;

// The picker's bitmap kinds (the sheet shown).
enum PickerKind : int
{
    kPickBlock = 0,
    kPickChara = 1,
    kPickItem = 2,
    kPickShot = 3,
    kPickMark = 4,
    kPickKindCount = 5,
};

// The cell under a point of the sheet (pixels from its top-left corner): column x / 32 times 15
// plus row y / 32 (divisions towards zero), the cells numbered down the columns. The column is held
// within 0 .. 7 and the row within 0 .. 14, as the kept cursor may lie outside the sheet.
int PickerCellIndex(int x, int y);
// The top-left corner of a cell.
POINT PickerCellOrigin(int nIndex);
// The picker kind for a record's graphic-source kind: 0 .. 3 keep their number; 4 (a special
// bitmap) and any other kind have no sheet (-1).
int PickerKindFromGraphicKind(int nGraphicKind);

class cDlgGraphicPick : public cDlg
{
public:
    // Takes the kind and the result variable that OpenGraphicPicker has just set; placed centred on
    // the window whose handle lies at lpOwnerHwnd (or as the template is, when null).
    cDlgGraphicPick(cDlg* lpParent, const HWND* lpOwnerHwnd);
    ~cDlgGraphicPick() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // Draws the sheet and the cursor's frame into the preview's back buffer and copies it to the
    // control. Nothing before the preview is attached.
    void Draw() override;
    // The cell under the kept cursor becomes the picked cell; a 2-pixel white frame marks it.
    void DrawSelection();

    int GetPicked() const { return m_nPicked; }
    static cDlgGraphicPick* s_lpLive;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    int m_nKind = 0;
    short* m_lpResult = nullptr;
    int m_nPicked = 0;
    int m_bInitDone = 0;
};

// Runs the picker modally on the sheet of the kind (PickerKind), centred on the owner control.
// 1 when a cell was clicked (its index is then in *lpResult), 0 when the window was closed
// (*lpResult unchanged).
int OpenGraphicPicker(short* lpResult, int nKind, cDlg* lpParent, const cCtrl* lpOwnerCtrl);
// The same for a record's graphic-source kind; a kind without a sheet opens nothing and gives 0.
int OpenGraphicPickerByKind(short* lpResult, int nGraphicKind, cDlg* lpParent, const cCtrl* lpOwnerCtrl);
