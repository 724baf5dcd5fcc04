/*
 * Runs a modal sheet window and writes the clicked cell through the caller's pointer.
 * OpenGraphicPicker leaves the kind and the result pointer in two file statics, the constructor
 * copies them into the window, and DlgProc reaches that window through s_lpLive. A message first
 * gets the default handling and a redraw, which frames the cell under the kept cursor; a left
 * click then stores its own cell and ends the dialog with 1, which the opener turns into its
 * return value.
 */
#include "editor/app/DlgGraphicPick.h"

#include <windowsx.h>

#include <algorithm>
#include <new>

#include "common/Ctrl.h"
#include "common/MsgBox.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "resources/EditorResource.h"

cDlgGraphicPick* cDlgGraphicPick::s_lpLive = nullptr;

namespace {
// What OpenGraphicPicker hands to the window it constructs next (one picker at a time).
int s_nNextKind = 0;
short* s_lpNextResult = nullptr;
} // namespace

int PickerCellIndex(int x, int y)
{
    const int nColumn = std::min(std::max(x / kPickerCell, 0), kPickerColumns - 1);
    const int nRow = std::min(std::max(y / kPickerCell, 0), kPickerRows - 1);
    // Point (70, 40) gives column 2 and row 1, so 2 * 15 + 1 = 31; PickerCellOrigin(31) leads back
    // to (64, 32).
    return nColumn * kPickerRows + nRow;
}

POINT PickerCellOrigin(int nIndex)
{
    return {(nIndex / kPickerRows) * kPickerCell, (nIndex % kPickerRows) * kPickerCell};
}

int PickerKindFromGraphicKind(int nGraphicKind)
{
    return nGraphicKind >= 0 && nGraphicKind <= kPickShot ? nGraphicKind : -1;
}

cDlgGraphicPick::cDlgGraphicPick(cDlg* lpParent, const HWND* lpOwnerHwnd)
    : cDlg(IDD_GRAPHIC_PICK, lpParent, kWndPlain, &g_DlgManager)
{
    ConstructWithOwner(IDD_GRAPHIC_PICK, lpParent, kWndPlain, &g_DlgManager, lpOwnerHwnd, 1);
    // Set before DoModal runs, because DlgProc answers 0 to every message while this is null.
    s_lpLive = this;
    SetDlgProc(&cDlgGraphicPick::DlgProc);
    SetLayout(kPickerWidth, kPickerHeight, kPickerWidth, kPickerHeight, kPickerWidth, kPickerHeight, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, 0);
    m_Bmp.Bind({IDC_PICTURE, kPickerWidth, kPickerHeight, -1, -1});
    m_nKind = s_nNextKind;
    m_lpResult = s_lpNextResult;
}

cDlgGraphicPick::~cDlgGraphicPick()
{
    // Clears only its own registration, so a picker constructed later keeps receiving its
    // messages.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cDlgGraphicPick::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgGraphicPick::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The client is the sheet's size whatever the template says.
    ResizeKeepPos(kPickerWidth, kPickerHeight);
    AttachCtrl(m_Bmp);
    m_Bmp.Move(0, 0);
    UpdateCtrls();
    m_bInitDone = 1;
}

INT_PTR cDlgGraphicPick::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Every message repaints, so the frame follows the cursor.
    if (m_hWnd)
        Draw();
    switch (uMsg) {
    case WM_CLOSE:
        EndDlg(0);
        return 1;
    // Draw has just set m_nPicked from the kept cursor; the click's own position, less the frame's
    // usable offset, replaces it here.
    case WM_LBUTTONDOWN:
        // The cell where the click happened: the pointer may have gone on before it is taken.
        m_nPicked =
            PickerCellIndex(GET_X_LPARAM(lParam) - GetFrame().nUsableX, GET_Y_LPARAM(lParam) - GetFrame().nUsableY);
        if (m_lpResult)
            *m_lpResult = static_cast<short>(m_nPicked);
        EndDlg(1);
        return 1;
    default:
        return result;
    }
}

void cDlgGraphicPick::Draw()
{
    HDC hTarget = m_Bmp.GetWindowSurface();
    cBitmap& back = m_Bmp.GetBitmap();
    if (!m_bInitDone || !hTarget || !back.DC())
        return;
    // Without this fill, the previous frame's marker would stay wherever the sheet does not cover
    // the buffer.
    back.Fill(0);
    if (m_nKind >= 0 && m_nKind < kPickKindCount) {
        const cBitmap& sheet = g_EditorBitmaps[kEdBmpPicker + m_nKind];
        if (sheet.DC())
            back.Blt(0, 0, sheet.Width(), sheet.Height(), sheet, 0, 0, 1);
        DrawSelection();
    }
    BitBlt(hTarget, 0, 0, back.Width(), back.Height(), back.DC(), 0, 0, SRCCOPY);
}

void cDlgGraphicPick::DrawSelection()
{
    cBitmap& back = m_Bmp.GetBitmap();
    m_nPicked = PickerCellIndex(m_Mouse.x, m_Mouse.y);
    const POINT pt = PickerCellOrigin(m_nPicked);
    back.SetPen(PS_SOLID, 2, RGB(255, 255, 255));
    back.Frame(pt.x, pt.y, kPickerCell, kPickerCell);
    back.ReleasePen();
}

int OpenGraphicPicker(short* lpResult, int nKind, cDlg* lpParent, const cCtrl* lpOwnerCtrl)
{
    s_nNextKind = nKind;
    s_lpNextResult = lpResult;
    HWND hOwner = lpOwnerCtrl ? lpOwnerCtrl->GetHwnd() : nullptr;
    cDlgGraphicPick* lpDlg = new (std::nothrow) cDlgGraphicPick(lpParent, hOwner ? &hOwner : nullptr);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    // The click writes through lpResult while this call runs, so the caller's variable must
    // outlive it.
    const INT_PTR result = lpDlg->DoModal(0);
    delete lpDlg;
    // Only 1 counts as a pick; a close (0) and any other DoModal result give 0.
    return result == 1 ? 1 : 0;
}

int OpenGraphicPickerByKind(short* lpResult, int nGraphicKind, cDlg* lpParent, const cCtrl* lpOwnerCtrl)
{
    const int nKind = PickerKindFromGraphicKind(nGraphicKind);
    if (nKind < 0)
        return 0;
    return OpenGraphicPicker(lpResult, nKind, lpParent, lpOwnerCtrl);
}
