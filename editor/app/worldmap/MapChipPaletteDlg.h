#pragma once
// cMapChipPaletteDlg: the map chip palette of the world map window (dialog 154). It shows the chip
// types of g_WorldMap in rows of five 32-pixel cells, chip n at column n % 5 and row n / 5, under a
// vertical bar; a left click makes the clicked chip the 1 x 1 pen of the world map's chip mode. The
// world map window creates it in chip mode and deletes it; the user cannot close it. One live
// instance at a time (Live()).
#include <windows.h>

#include "common/Dlg.h"

class cMapChipPaletteDlg : public cDlg
{
public:
    // Placed by placement 9 of EditConfig, else right of the parent (the world map window) and 10
    // pixels below its top, with a 160 x 480 client area.
    cMapChipPaletteDlg(cDlg* lpParent, cDlgManager* lpManager);
    ~cMapChipPaletteDlg() override;

    // It only chooses the pen.
    bool HoldsInput() const override { return false; }

    static cMapChipPaletteDlg* Live() { return s_lpLive; }

    // The client height by the chip types and the work area, the scroll range over the rows.
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The chip under the mouse becomes the pen (also a number past the chip types, which paints
    // nothing).
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The chips from the top row, the frame of the chosen chip, the status "number : name".
    void Draw() override;

    int GetTopRow() const { return m_nTopRow; }
    int IsReady() const { return m_bReady; }
    // The view's drawing surface.
    cBitmap& Surface() { return m_Bmp.GetBitmap(); }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void LayoutView();
    void SetScrollRange();
    void CopyToScreen(HDC hDC);

    int m_nTopRow = 0;
    int m_bReady = 0;

    static cMapChipPaletteDlg* s_lpLive;
};
