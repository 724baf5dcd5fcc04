/*
 * Shows the map's chip types as a scrolled grid and lets a click choose the pen. Draw composes the
 * visible rows in an off-screen bitmap as high as the largest view; CopyToScreen brings the part
 * that fits to the window, both after a Draw and when the picture control asks to be painted. The
 * bar gives the top row, which Draw and the hit test share. The choice itself lives in
 * g_WorldMapEdit, not in the dialog. Nothing is drawn until OnInitDialog has set m_bReady.
 */
#include "editor/app/worldmap/MapChipPaletteDlg.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "common/StrUtil.h"
#include "common/WorkArea.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapRules.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/WndPlacement.h"
#include "resources/EditorResource.h"

cMapChipPaletteDlg* cMapChipPaletteDlg::s_lpLive = nullptr;

namespace {
const LONG_PTR kChipPaletteStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr int kMinClientH = 32;
// The background (an entry of the shared palette) and the frame of the chosen chip.
constexpr int kBackColour = 53;
const COLORREF kChosenColour = RGB(127, 0, 255);
constexpr int kChosenPen = 2;
// The rows a view of the largest height shows.
constexpr int kViewRows = kChipPaletteMaxClientH / kWorldCellPixels;

int ChipCount()
{
    return g_WorldMap.m_vChipTypes.Size();
}
} // namespace

cMapChipPaletteDlg::cMapChipPaletteDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_MAP_CHIP_PALETTE, lpParent, kWndPlain, lpManager)
{
    SetDlgProc(&cMapChipPaletteDlg::DlgProc);
    SetModeless(1);
    // The world map window's keys act from here as from the map window.
    SetKeyOwner(lpParent);
    // Must be set before the window is created, as the static DlgProc passes messages on through
    // it.
    s_lpLive = this;
    int h = kChipPaletteMaxClientH;
    POINT ptDefault = {0, 0};
    // Without a parent window the default place is the screen's origin.
    if (lpParent && lpParent->GetHwnd()) {
        RECT rc;
        if (GetWindowRect(lpParent->GetHwnd(), &rc))
            ptDefault = {rc.right, rc.top + 10};
    }
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndMapChips];
    SetPlacementOwner(nullptr, 0);
    if (place.m_bValid) {
        // A stored height is held between the smallest and the largest client height: 20 becomes
        // 32, and one above kChipPaletteMaxClientH becomes that maximum. The stored width is not
        // used, since the columns are fixed.
        h = place.m_nHeight < kMinClientH ? kMinClientH
                                          : (place.m_nHeight > kChipPaletteMaxClientH ? kChipPaletteMaxClientH
                                                                                     : place.m_nHeight);
    }
    place.PlaceWindow(*this, ptDefault);
    // Smallest and largest width are the same, so the user can change the height but not the
    // width.
    SetLayout(kChipPaletteClientW, h, kChipPaletteClientW, kMinClientH, kChipPaletteClientW, kChipPaletteMaxClientH,
              kChipPaletteStyle, 0, 0, 1, 0, kOwnBarVert);
    SetDrawingArea(1);
}

// s_lpLive is cleared after the window is gone, so that WM_DESTROY still reaches OnMessage and the
// placement is saved.
cMapChipPaletteDlg::~cMapChipPaletteDlg()
{
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_lpManager)
            DestroyWnd();
        else
            EndDlg(0);
    }
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cMapChipPaletteDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cMapChipPaletteDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The size is given as 0 because a status bar with CCS_BOTTOM works out its own height and
    // place from its parent.
    HWND hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0,
                                   0, 0, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CHIP_PALETTE_STATUS)), m_hInst,
                                   nullptr);
    SetStatusBar(hStatus);
    // In simple mode the bar is a single field; Draw writes to that field with SB_SIMPLEID.
    if (hStatus)
        SendMessageA(hStatus, SB_SIMPLE, TRUE, 0);
    FirstLayout();

    // The height by the rows, held to what the work area leaves once frame and bars are added;
    // the window's own top is not taken into account.
    RECT rcNow = {0, 0, 0, 0};
    GetWindowRect(m_hWnd, &rcNow);
    // What the window needs beyond the view itself: a window 560 high with 480 usable leaves 80
    // for caption, borders and status bar. The frame must have been laid out by now for these
    // values to count.
    const int nFrameH = GetFrame().nWindowH - GetFrame().nUsableH;
    const int h = ChipPaletteClientHeight(ChipCount(), nFrameH, WorkAreaOf(rcNow).bottom);
    ResizeKeepPos(kChipPaletteClientW, h);
    RECT rc;
    // A window whose top is above the screen is brought down to 8, so that its caption can be
    // grasped.
    if (GetWindowRect(m_hWnd, &rc) && rc.top < 0)
        MoveTo(rc.left, 8);

    // The surface is made once at the largest height, so resizing the window moves the control and
    // needs no new bitmap.
    cBindBmp bind = {IDC_PICTURE, kChipPaletteClientW, kChipPaletteMaxClientH, -1, -1};
    m_Bmp.Attach(this, bind);
    LayoutView();
    SetScrollRange();
    UpdateCtrls();
    // Set after the surface, the view and the bar are in place: the resizing above sends WM_SIZE,
    // and OnMessage must not lay out or draw before then.
    m_bReady = 1;
}

// The picture fills the usable area and the bar stands to its right. Negative sizes, possible in a
// very small window, count as 0.
void cMapChipPaletteDlg::LayoutView()
{
    if (!m_hWnd)
        return;
    const FrameLayout& f = GetFrame();
    const int w = f.nUsableW > 0 ? f.nUsableW : 0;
    const int h = f.nUsableH > 0 ? f.nUsableH : 0;
    if (m_Bmp.GetHwnd())
        MoveWindow(m_Bmp.GetHwnd(), f.nUsableX, f.nUsableY, w, h, TRUE);
    if (m_ScrollV.GetHwnd())
        MoveWindow(m_ScrollV.GetHwnd(), f.nUsableX + w, f.nUsableY, GetSystemMetrics(SM_CXVSCROLL), h, TRUE);
}

void cMapChipPaletteDlg::SetScrollRange()
{
    if (!m_ScrollV.GetHwnd())
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    // The range ends at the number of the last row: 12 chips in rows of five fill 3 rows, numbered
    // 0 to 2.
    si.nMax = ChipPaletteRows(ChipCount()) - 1;
    const int h = GetFrame().nUsableH > 0 ? GetFrame().nUsableH : 0;
    si.nPage = static_cast<UINT>(h / kWorldCellPixels);
    SetScrollInfo(m_ScrollV.GetHwnd(), SB_CTL, &si, TRUE);
    // Windows moves the position back when a shorter range or a larger page no longer allows it,
    // so the top row is read again from the bar after the change.
    m_nTopRow = m_ScrollV.GetPos();
}

// The base class handles each message first; then the palette adds its part and decides whether to
// redraw. Cases that leave bRedraw true end in Draw, the others return early or clear it.
INT_PTR cMapChipPaletteDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    bool bRedraw = true;
    switch (uMsg) {
    case WM_SIZE:
        if (m_bReady) {
            LayoutView();
            SetScrollRange();
        }
        break;
    case WM_VSCROLL:
        // DefaultMessage has already dealt with the scroll request, so the bar's position is the
        // new one.
        if (m_ScrollV.GetHwnd())
            m_nTopRow = m_ScrollV.GetPos();
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The finished surface is copied without composing it again. TRUE tells Windows that the
        // item was drawn.
        if (wParam == IDC_PICTURE && lpItem) {
            CopyToScreen(lpItem->hDC);
            return TRUE;
        }
        bRedraw = false;
        break;
    }
    case WM_DESTROY: {
        RECT rc;
        if (GetWindowRect(hWnd, &rc)) {
            StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndMapChips], rc.left, rc.top,
                              GetFrame().nUsableW, GetFrame().nUsableH);
            SaveEditConfig();
        }
        m_bReady = 0;
        // Returns at once so that no drawing follows on a window that is going away.
        return nResult;
    }
    case WM_CLOSE:
        // The palette goes with the world map window's mode, never by itself.
        return TRUE;
    case WM_PAINT:
        bRedraw = false;
        break;
    default:
        // For other messages a nonzero result means that the base class handled something, which
        // may have changed the view.
        bRedraw = nResult != 0;
        break;
    }
    if (bRedraw && m_bReady && m_hWnd)
        Draw();
    return nResult;
}

void cMapChipPaletteDlg::OnLButtonDown(WPARAM /*wParam*/, LPARAM lParam)
{
    // The chip where the click happened: the pointer may have gone on before the click is taken.
    const int n = ChipPaletteHit(GET_X_LPARAM(lParam) - GetFrame().nUsableX, GET_Y_LPARAM(lParam) - GetFrame().nUsableY,
                                 m_nTopRow);
    if (n < 0)
        return;
    cWorldMapEditState& s = g_WorldMapEdit;
    // The index marks the chosen cell here, the pen entry is what gets painted. Both must be set
    // together, or the frame would show another chip than the pen holds.
    s.m_nPaletteIndex = n;
    s.Pen(0, 0) = n;
    s.m_nSelW = 1;
    s.m_nSelH = 1;
    Draw();
}

void cMapChipPaletteDlg::Draw()
{
    if (!m_bReady)
        return;
    cBitmap& bmp = m_Bmp.GetBitmap();
    if (!bmp.DC())
        return;
    bmp.FillRgb(g_SharedPalette[kBackColour]);
    const int nCount = ChipCount();
    const cBitmap& chips = g_EditorBitmaps[kEdBmpWorldChip];
    // All rows of the full surface are composed even when the window shows fewer; CopyToScreen
    // cuts them to the usable height. Without the chip picture the loop does not run and the
    // background remains.
    for (int i = 0; i < kViewRows && chips.DC(); ++i) {
        for (int j = 0; j < kChipPaletteColumns; ++j) {
            // The chip number is worked out in 64 bits so that a large top row cannot overflow.
            // Past the last chip the rest of the row is left as background.
            const long long c = (static_cast<long long>(m_nTopRow) + i) * kChipPaletteColumns + j;
            if (c < 0 || c >= nCount)
                break;
            const int g = g_WorldMap.m_vChipTypes.At(static_cast<int>(c)).m_nGraphic;
            // The picture of the graphics has the same number of columns as the palette: graphic
            // 12 lies in column 2 and row 2, so its source is at 64, 64.
            const int sx = g % kChipPaletteColumns * kWorldCellPixels;
            const int sy = g / kChipPaletteColumns * kWorldCellPixels;
            // A graphic outside the picture draws nothing.
            if (g < 0 || sx + kWorldCellPixels > chips.Width() || sy + kWorldCellPixels > chips.Height())
                continue;
            bmp.Blt(j * kWorldCellPixels, i * kWorldCellPixels, kWorldCellPixels, kWorldCellPixels, chips, sx, sy, 1);
        }
    }
    const int nIndex = g_WorldMapEdit.m_nPaletteIndex;
    if (nIndex >= 0) {
        bmp.SetPen(PS_SOLID, kChosenPen, kChosenColour);
        // The frame moves with the scrolling: chip 17 with top row 2 is framed at x 64, y 32. For
        // a chip scrolled out of view the position lies outside the visible part.
        bmp.Frame(nIndex % kChipPaletteColumns * kWorldCellPixels,
                  (nIndex / kChipPaletteColumns - m_nTopRow) * kWorldCellPixels, kWorldCellPixels, kWorldCellPixels);
        bmp.ReleasePen();
    }
    // GDI may hold calls back in a batch; they are completed before the surface is copied.
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        CopyToScreen(hDC);
    if (m_hStatus) {
        std::string text;
        // The number shown counts from 1. For a choice past the last chip, or none, the text stays
        // empty and clears the status.
        if (nIndex >= 0 && nIndex < nCount)
            StrFormat(text, "%d : %s", nIndex + 1, g_WorldMap.m_vChipTypes.At(nIndex).m_strName.c_str());
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void cMapChipPaletteDlg::CopyToScreen(HDC hDC)
{
    const cBitmap& bmp = m_Bmp.GetBitmap();
    if (!hDC || !bmp.DC())
        return;
    BitBlt(hDC, 0, 0, GetFrame().nUsableW, GetFrame().nUsableH, bmp.DC(), 0, 0, SRCCOPY);
}
