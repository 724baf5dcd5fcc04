/*
 * Shows one palette list, common or stage, of blocks, characters or items as a scrolling grid of
 * cells and runs the editing commands on it. Window messages reach the right object through a
 * table of instances indexed by palette and kind. Selection, clipboard, tool and right-click mode
 * live in g_StageDoc, so this window and its twin act on the same state and must be redrawn or
 * synchronised together. List commands change the data through the palette functions and then call
 * Refresh. Drawing goes into an off-screen bitmap that is then copied to the picture control.
 */
#include "editor/app/palette/PaletteDlg.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <type_traits>

#include "common/DlgManager.h"
#include "common/StrUtil.h"
#include "common/WorkArea.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DataWndHooks.h"
#include "editor/app/palette/DlgDataMove.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/MainWndRules.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/palette/PaletteRules.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/stage/ViewLayout.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"

// Indexed by palette, then kind; an entry is null while no such window exists.
cPaletteDlg* cPaletteDlg::s_apInstance[2][3] = {};

namespace {
const LONG_PTR kPaletteStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

const char kPenStrip[] = "e_bmp\\ToolBar_Pen.bmp";
const char kPltEditStrip[] = "e_bmp\\ToolBar_PltEdit.bmp";

// The tool buttons in tool order, then the right-click mode buttons in mode order.
const UINT kToolIds[] = {IDM_TOOL_PEN, IDM_TOOL_LINE, IDM_TOOL_RECT, IDM_TOOL_FILL, IDM_TOOL_DATA};
const UINT kModeIds[] = {IDM_RCLICK_EDIT, IDM_RCLICK_MENU};
constexpr int kToolCount = static_cast<int>(sizeof(kToolIds) / sizeof(kToolIds[0]));
constexpr int kModeCount = static_cast<int>(sizeof(kModeIds) / sizeof(kModeIds[0]));

// The popup's items.
const UINT kPopupIds[] = {IDM_PLT_EDIT,        IDM_PLT_CUT,        IDM_PLT_COPY,
                          IDM_PLT_PASTE,       IDM_PLT_INSERT_COPY, IDM_PLT_INSERT_NEW,
                          IDM_PLT_DELETE,      IDM_PLT_APPEND_COPY, IDM_PLT_APPEND_NEW};

// The position past every list: an insertion there appends.
constexpr int kAtEnd = 9999;

const COLORREF kFrameColour = RGB(255, 255, 255);

// Releases each button except the one at nPressed, so an index outside the list leaves them all
// released.
void CheckButtons(HWND hToolbar, const UINT* lpIds, int nCount, int nPressed)
{
    if (!hToolbar)
        return;
    for (int i = 0; i < nCount; ++i)
        SendMessageA(hToolbar, TB_CHECKBUTTON, lpIds[i], MAKELONG(i == nPressed ? TRUE : FALSE, 0));
}

// A solid outline w pixels wide around the 32 x 32 cell at (x, y).
void SolidFrame(cBitmap& bmp, int x, int y, int w, COLORREF colour)
{
    HBRUSH hBrush = CreateSolidBrush(colour);
    if (!hBrush)
        return;
    const RECT sides[] = {
        {x, y, x + kPaletteCell, y + w},
        {x, y + kPaletteCell - w, x + kPaletteCell, y + kPaletteCell},
        {x, y, x + w, y + kPaletteCell},
        {x + kPaletteCell - w, y, x + kPaletteCell, y + kPaletteCell},
    };
    // The four strips lie wholly inside the cell, so the frame does not spill onto neighbouring
    // entries.
    for (const RECT& rc : sides)
        FillRect(bmp.DC(), &rc, hBrush);
    DeleteObject(hBrush);
}

// Paints the rows from nTop on, so the first cell shown is entry nTop * kPaletteColumns. Records
// are drawn at full size; the list's type selects the drawing function when the template is
// compiled.
template <class T>
void DrawEntries(cBitmap& bmp, const cVector<T>& list, int nTop)
{
    const int n = list.Size();
    for (int r = 0; r < kPaletteMaxRows; ++r) {
        for (int c = 0; c < kPaletteColumns; ++c) {
            const int i = c + (nTop + r) * kPaletteColumns;
            // Entries run in row order, so once one index is past the end the remaining cells are
            // too.
            if (i >= n)
                return;
            const T& record = list.At(i);
            const int x = c * kPaletteCell;
            const int y = r * kPaletteCell;
            if constexpr (std::is_same<T, cEdBlock>::value)
                DrawBlockGraphic(bmp, x, y, record, 0);
            else if constexpr (std::is_same<T, cEdChara>::value)
                DrawRecordGraphic(bmp, x, y, &record, 0);
            else
                DrawItemGraphic(bmp, x, y, record, 0);
        }
    }
}
} // namespace

// A dialog procedure gets no object pointer, so each palette and kind has its own instantiation
// that looks up its own slot. An empty slot answers 0, which leaves the message to the dialog
// manager.
template <int P, int K>
INT_PTR CALLBACK cPaletteDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cPaletteDlg* lpWnd = s_apInstance[P][K];
    return lpWnd ? lpWnd->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

cPaletteDlg* cPaletteDlg::Instance(int nPalette, int nKind)
{
    if (nPalette < 0 || nPalette > 1 || nKind < 0 || nKind > 2)
        return nullptr;
    return s_apInstance[nPalette][nKind];
}

cPaletteDlg::cPaletteDlg(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind)
    : cDlg(IDD_PALETTE, lpOwner, kWndPlain, lpManager), m_nPalette(nPalette), m_nKind(nKind)
{
    static const DLGPROC kProcs[2][3] = {
        {&DlgProc<0, 0>, &DlgProc<0, 1>, &DlgProc<0, 2>},
        {&DlgProc<1, 0>, &DlgProc<1, 1>, &DlgProc<1, 2>},
    };
    SetModeless(1);
    // The main window's keys act from here as from the main window.
    SetKeyOwner(lpOwner);
    // An invalid pair falls back to the common block palette. This has to come before the members
    // are used as indices into the instance, procedure and placement tables.
    if (nPalette < 0 || nPalette > 1 || nKind < 0 || nKind > 2) {
        m_nPalette = kPaletteCommon;
        m_nKind = kPaletteKindBlock;
    }
    // One window per palette and kind: the instance pointer is the dialog procedure's way in.
    if (!Instance(m_nPalette, m_nKind))
        s_apInstance[m_nPalette][m_nKind] = this;
    SetDlgProc(kProcs[m_nPalette][m_nKind]);

    const int n = GetCount();
    const cWndPlacementRec& place = EditConfig.m_aPlacements[PalettePlacement(m_nPalette, m_nKind)];
    // The default place: right of the owner, the stage palette below the common one.
    RECT rcOwner = {0, 0, 0, 0}, rcClient = {0, 0, 0, 0};
    HWND hOwner = lpOwner ? lpOwner->GetHwnd() : nullptr;
    // Without an owner window the rectangles stay zero and the default place is (8, 8).
    if (hOwner) {
        ::GetWindowRect(hOwner, &rcOwner);
        ::GetClientRect(hOwner, &rcClient);
    }
    // An owner at left 100 and top 50 with a client width of 800 gives (908, 58).
    POINT ptDefault = {rcOwner.left + rcClient.right + 8, rcOwner.top + 8};
    // Uses the height of the common palette of the same kind, not its position: owner top 50 and a
    // common window 300 pixels high give y = 358. If that window does not exist, the stage palette
    // keeps the same default place.
    if (m_nPalette == kPaletteStage) {
        if (cPaletteDlg* lpCommon = Instance(kPaletteCommon, m_nKind)) {
            RECT rc;
            if (lpCommon->GetHwnd() && ::GetWindowRect(lpCommon->GetHwnd(), &rc))
                ptDefault.y = rcOwner.top + (rc.bottom - rc.top) + 8;
        }
    }
    POINT pt = ptDefault;
    int h = PaletteDefaultClientHeight(n);
    // A stored placement replaces the default, but its height is forced between kPaletteMinClientH
    // and kPaletteMaxClientH, as it comes from saved settings.
    if (place.m_bValid) {
        pt = {place.m_nX, place.m_nY};
        h = place.m_nHeight < kPaletteMinClientH
                ? kPaletteMinClientH
                : (place.m_nHeight > kPaletteMaxClientH ? kPaletteMaxClientH : place.m_nHeight);
    }
    // A one-pixel rectangle at the chosen corner stands for the window, which has no handle yet.
    // The bars do not exist either, so their heights go in as 0; FitMaxHeight repeats the
    // calculation with the real ones.
    const RECT rcAt = {pt.x, pt.y, pt.x + 1, pt.y + 1};
    m_nMaxClientH = PaletteMaxClientHeight(n, 0, 0, WorkAreaOf(rcAt).bottom);
    SetPlacementOwner(nullptr, 0);
    place.PlaceWindow(*this, ptDefault);
    // The smallest height is one row of cells.
    SetLayout(kPaletteClientW, h, kPaletteClientW, kPaletteMinClientH, kPaletteClientW, m_nMaxClientH, kPaletteStyle,
              1, 1, 1, 0, kOwnBarVert);
    SetDrawingArea(1);
}

cPaletteDlg::~cPaletteDlg()
{
    // A data window this window owns ends with it, so the registry never clears a freed slot.
    EndDataWindows();
    // Destroyed while the instance slot is still set: DlgProc finds the object through it, and the
    // WM_DESTROY branch of OnMessage saves the window's place. The slot is therefore cleared at
    // the very end, and just when it holds this object.
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_lpManager)
            DestroyWnd();
        else
            EndDlg(0);
    }
    if (m_hPopup)
        DestroyMenu(m_hPopup);
    if (s_apInstance[m_nPalette][m_nKind] == this)
        s_apInstance[m_nPalette][m_nKind] = nullptr;
}

int cPaletteDlg::GetCount() const
{
    return PaletteListSize(m_nPalette, m_nKind);
}

void cPaletteDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SetWindowTextA(m_hWnd, PaletteTitle(m_nPalette, m_nKind));
    CreateBars();
    // The bars exist: the window takes its size around the cell area (FirstLayout leaves a height
    // of 0 to the resource).
    FirstLayout();
    ResizeKeepPos(kPaletteClientW, m_nInitH);

    // The picture is bound once at the greatest height; later size changes move the controls and
    // alter how much of the bitmap is copied.
    cBindBmp bind = {IDC_PICTURE, kPaletteClientW, kPaletteMaxClientH, -1, -1};
    m_Bmp.Attach(this, bind);
    Relayout();
    LayoutCells();
    UpdateCtrls();
    m_hPopup = LoadMenuA(m_hInst, MAKEINTRESOURCEA(IDR_PALETTE_POPUP));
    // Until this is set, Draw and Renew return at once and OnMessage skips resizing, the popup and
    // repainting, because the bars, the bitmap and the popup menu may not exist yet.
    m_bReady = 1;
}

void cPaletteDlg::CreateBars()
{
    HWND hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "DLG_PLT", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM,
                                   0, 0, 0, 0, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PALETTE_STATUS)), m_hInst, nullptr);
    SetStatusBar(hStatus);
    // Simple mode shows a single text, the one Draw writes under SB_SIMPLEID.
    if (hStatus)
        SendMessageA(hStatus, SB_SIMPLE, TRUE, 0);

    m_hMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(IDR_PALETTE_MENU));
    if (m_hMenu)
        SetMenu(m_hWnd, m_hMenu);

    HWND hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0,
                                    0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PALETTE_TOOLBAR)),
                                    m_hInst, nullptr);
    if (!hToolbar)
        return;
    SetToolbar(hToolbar);
    const ToolButton tools[kToolCount] = {
        {ToolbarButton(0, IDM_TOOL_PEN, BTNS_CHECKGROUP), "普通"},
        {ToolbarButton(1, IDM_TOOL_LINE, BTNS_CHECKGROUP), "直線"},
        {ToolbarButton(2, IDM_TOOL_RECT, BTNS_CHECKGROUP), "矩形"},
        {ToolbarButton(3, IDM_TOOL_FILL, BTNS_CHECKGROUP), "塗り潰し"},
        {ToolbarButton(4, IDM_TOOL_DATA, BTNS_CHECKGROUP), "パラメーターの編集"},
    };
    LoadToolbarBitmap(tools, kToolCount, kPenStrip);
    TBBUTTON sep{};
    sep.fsStyle = BTNS_SEP;
    SendMessageA(hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&sep));
    // The two mode buttons form a check group of their own: the separator splits the groups.
    const ToolButton modes[kModeCount] = {
        {ToolbarButton(0, IDM_RCLICK_EDIT, BTNS_CHECKGROUP), "右クリックでパレットデータの編集"},
        {ToolbarButton(1, IDM_RCLICK_MENU, BTNS_CHECKGROUP), "右クリックでメニュー"},
    };
    LoadToolbarBitmap(modes, kModeCount, kPltEditStrip);
    SendMessageA(hToolbar, TB_AUTOSIZE, 0, 0);
    // New buttons start released, while the tool and mode may have been chosen long before this
    // window opened.
    SyncToolButtons(g_StageDoc.m_nTool);
    SyncRightClickButtons(g_StageDoc.RightClickMode);
}

void cPaletteDlg::SyncToolButtons(int nTool)
{
    CheckButtons(m_hToolbar, kToolIds, kToolCount, nTool);
}

void cPaletteDlg::SyncRightClickButtons(int nMode)
{
    CheckButtons(m_hToolbar, kModeIds, kModeCount, nMode);
}

// Recomputes the height limit from the entry count, the bars and the work area. It has to run
// again after the list changes length, which is why Relayout starts with it.
void cPaletteDlg::FitMaxHeight()
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd)
        ::GetWindowRect(m_hWnd, &rc);
    m_nMaxClientH =
        PaletteMaxClientHeight(GetCount(), GetToolbarHeight(), GetStatusBarHeight(), WorkAreaOf(rc).bottom);
    m_nMaxH = m_nMaxClientH;
    // A window whose top edge lies above coordinate 0 is brought down to 8, so its title bar can
    // be grabbed.
    if (m_hWnd && rc.top < 0)
        MoveTo(rc.left, 8);
}

void cPaletteDlg::Relayout()
{
    if (!m_hWnd)
        return;
    FitMaxHeight();
    // Read after FitMaxHeight, which may just have moved the window; an older position would undo
    // that move.
    const POINT pt = GetWindowPos();
    // The window is shrunk when the list has become too short for it, but is not enlarged when the
    // list grows.
    if (GetFrame().nUsableH > m_nMaxClientH)
        ResizeAt(pt.x, pt.y, kPaletteClientW, m_nMaxClientH);
    else
        MoveTo(pt.x, pt.y);
    SetScrollRange();
}

void cPaletteDlg::EndDataWindows()
{
    // Taken by reference, so that the address passed on is that of the slot itself and not of a
    // copy.
    for (cPropSheet*& lpSheet : m_apDataWnd)
        EndDataWindowInSlot(&lpSheet);
}

void cPaletteDlg::Renew()
{
    if (!m_hWnd || !m_bReady)
        return;
    // The per-stage state, including the scroll position, returns to its defaults before Relayout
    // hands nTop to the scroll bar.
    m_PerStage = PerStage();
    StartMouse();
    EnableWindow(m_hWnd, TRUE);
    Relayout();
    LayoutCells();
    SyncToolButtons(g_StageDoc.m_nTool);
    SyncRightClickButtons(g_StageDoc.RightClickMode);
    Draw();
}

void cPaletteDlg::SetScrollRange()
{
    if (!m_ScrollV.GetHwnd())
        return;
    SetCellBarRanges(*this, nullptr, m_ScrollV.GetHwnd(), 0, PaletteRows(GetCount()), kPaletteCell);
    // Takes the position that SetPos returns and not the requested one, so drawing and hit tests
    // agree with the bar after its range has changed.
    m_PerStage.nTop = m_ScrollV.SetPos(m_PerStage.nTop);
}

void cPaletteDlg::LayoutCells()
{
    if (!m_hWnd)
        return;
    PlaceViewAndBars(*this, m_Bmp.GetHwnd(), nullptr, m_ScrollV.GetHwnd());
}

// Places the picture and the bar in the new area first, then adjusts the top row for the new
// height, and sets the bar's range last, because that step applies nTop to the bar.
void cPaletteDlg::OnSize()
{
    LayoutCells();
    const int h = GetFrame().nUsableH > 0 ? GetFrame().nUsableH : 0;
    m_PerStage.nTop = PaletteTopAfterSize(m_PerStage.nTop, h, m_nMaxClientH);
    SetScrollRange();
}

INT_PTR cPaletteDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base handling runs first, so the code below sees the mouse, scroll and frame state
    // already updated for this message. Branches that break go on to the popup and repaint steps
    // at the end; those that return skip both.
    INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    bool bRepaint = true;
    switch (uMsg) {
    case WM_MOUSEWHEEL:
        OnWheel(wParam);
        nResult = TRUE;
        break;
    case WM_VSCROLL:
        // A WM_VSCROLL from another control, or one without a control handle, leaves the top row
        // alone.
        if (reinterpret_cast<HWND>(lParam) == m_ScrollV.GetHwnd() && m_ScrollV.GetHwnd())
            m_PerStage.nTop = m_ScrollV.GetPos();
        nResult = TRUE;
        break;
    case WM_SIZE:
        if (m_bReady)
            OnSize();
        nResult = TRUE;
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam == IDC_PICTURE && lpItem) {
            // Copies the finished bitmap without rebuilding it, as its content has not changed.
            CopyToScreen(lpItem->hDC);
            return TRUE;
        }
        bRepaint = false;
        break;
    }
    case WM_DESTROY: {
        RECT rc;
        const int nPlacement = PalettePlacement(m_nPalette, m_nKind);
        // The window still has its rectangle during WM_DESTROY, so this is the last chance to save
        // its place and usable size.
        if (nPlacement >= 0 && ::GetWindowRect(hWnd, &rc)) {
            StoreWndPlacement(EditConfig.m_aPlacements[nPlacement], rc.left, rc.top, GetFrame().nUsableW,
                              GetFrame().nUsableH);
            SaveEditConfig();
        }
        // Keeps later messages from drawing into a window that is going away.
        m_bReady = 0;
        return nResult;
    }
    case WM_CLOSE:
        // Reports the message as handled, so the dialog manager's own close handling does not run.
        return TRUE;
    case WM_PAINT:
        bRepaint = false;
        break;
    default:
        // Other messages cause a redraw just when the base class reported them as handled.
        bRepaint = nResult != 0;
        break;
    }
    // In mode 1 the popup opens when the right button is released; mode 0 acts on the press, in
    // OnRButtonDown.
    if (m_bReady && m_hWnd && RightClickReleased() && g_StageDoc.RightClickMode == 1)
        ShowPopup();
    if (bRepaint && m_bReady && m_hWnd)
        Draw();
    return nResult;
}

void cPaletteDlg::OnWheel(WPARAM wParam)
{
    m_ScrollV.AddPos(WheelScrollCells(wParam));
    m_PerStage.nTop = m_ScrollV.GetPos();
}

int cPaletteDlg::HitCell() const
{
    return PaletteHitCell(GetMouse().x, GetMouse().y, m_PerStage.nTop);
}

int cPaletteDlg::HitCellAt(LPARAM lParam) const
{
    // Mouse messages carry client coordinates, while cells are counted from the usable area below
    // the bars, so its origin is subtracted. HitCell uses the tracked mouse position instead.
    return PaletteHitCell(GET_X_LPARAM(lParam) - GetFrame().nUsableX, GET_Y_LPARAM(lParam) - GetFrame().nUsableY,
                          m_PerStage.nTop);
}

void cPaletteDlg::OnLButtonDown(WPARAM /*wParam*/, LPARAM lParam)
{
    // The entry where the click happened: the pointer may have gone on before the click is taken.
    PickCell(HitCellAt(lParam));
    Draw();
}

void cPaletteDlg::PickCell()
{
    PickCell(HitCell());
}

void cPaletteDlg::PickCell(int nCell)
{
    // A click beside the cells or past the last entry keeps the old selection. Entry 0 may be
    // selected here, although it cannot be edited.
    if (nCell < 0 || nCell >= GetCount())
        return;
    // Palette and index are stored together, so a choice made here also removes the frame in the
    // twin window. It has to be stored before LoadPen, which passes on nothing but the kind.
    g_StageDoc.PaletteSelection = {m_nPalette, nCell};
    LoadPen();
}

void cPaletteDlg::LoadPen()
{
    PaletteLoadPen(m_nKind);
}

// Opening an entry or the popup changes nothing: the data window's write-back and the popup's
// list commands mark the palette they change.
void cPaletteDlg::OnRButtonDown(WPARAM /*wParam*/, LPARAM lParam)
{
    if (g_StageDoc.RightClickMode == 0) {
        const int nCell = HitCellAt(lParam);
        // Entry 0 is left out, as is a click past the end of the list.
        if (nCell > 0 && nCell < GetCount())
            EditEntry(nCell);
    }
    Draw();
}

void cPaletteDlg::ShowPopup()
{
    // The popup's commands act on the selection and are given no cell, so the entry under the
    // pointer must be selected before the menu opens.
    PickCell();
    Draw();
    const int nCell = HitCell();
    HMENU hSub = m_hPopup ? GetSubMenu(m_hPopup, 0) : nullptr;
    if (nCell < 0 || nCell >= GetCount() || !hSub)
        return;
    const cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    const bool bData = PaletteClipHasData(m_nKind);
    // The item states are set again at each opening, because they depend on the cell and on the
    // current clipboard.
    for (UINT nId : kPopupIds) {
        const bool bOn = PalettePopupEnabled(nId, nCell, bData, clip.bCut != 0);
        EnableMenuItem(hSub, nId, MF_BYCOMMAND | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    TrackPopup(hSub);
}

// Rebuilds the whole picture in layers: black background, entries, selection frame, clipboard
// frame. It then copies the result to the window and updates the status text. The order matters,
// since each layer covers the one before it.
void cPaletteDlg::Draw()
{
    if (!m_bReady)
        return;
    cBitmap& bmp = m_Bmp.GetBitmap();
    if (!bmp.DC())
        return;
    // Cells past the end of the list stay black, and entries that draw nothing leave no trace of
    // the previous picture.
    bmp.Fill(RGB(0, 0, 0));
    switch (m_nKind) {
    case kPaletteKindBlock:
        DrawEntries(bmp, m_nPalette == kPaletteCommon ? g_CommonPalette.m_vBlock : g_Stage.m_vPalBlock, m_PerStage.nTop);
        break;
    case kPaletteKindChara:
        DrawEntries(bmp, m_nPalette == kPaletteCommon ? g_CommonPalette.m_vChara : g_Stage.m_vPalChara, m_PerStage.nTop);
        break;
    default:
        DrawEntries(bmp, m_nPalette == kPaletteCommon ? g_CommonPalette.m_vItem : g_Stage.m_vPalItem, m_PerStage.nTop);
        break;
    }
    const cStageDoc::Selection& sel = g_StageDoc.PaletteSelection;
    // The row is taken relative to the top row: a selection in row 9 with nTop 7 is framed at y =
    // 64. One that is scrolled out of view falls outside the bitmap or the copied part.
    if (sel.nPalette == m_nPalette && sel.nIndex >= 0) {
        SolidFrame(bmp, sel.nIndex % kPaletteColumns * kPaletteCell,
                   (sel.nIndex / kPaletteColumns - m_PerStage.nTop) * kPaletteCell, 2, kFrameColour);
    }
    const cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    // The source of a cut or copy gets a dotted frame, so that it can be told apart from the solid
    // selection frame.
    if (clip.bHasData && clip.nSrcPalette == m_nPalette && clip.nSrcIndex >= 0) {
        bmp.SetPen(PS_DOT, 1, kFrameColour);
        bmp.Frame(clip.nSrcIndex % kPaletteColumns * kPaletteCell,
                  (clip.nSrcIndex / kPaletteColumns - m_PerStage.nTop) * kPaletteCell, kPaletteCell - 1, kPaletteCell - 1);
        bmp.ReleasePen();
    }
    // GDI may batch its calls; this completes the drawing before the bitmap is copied.
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        CopyToScreen(hDC);
    if (m_hStatus) {
        // Stays empty when the selection belongs to the other palette or is out of range, which
        // clears the previous text.
        std::string text;
        if (sel.nPalette == m_nPalette && sel.nIndex >= 0 && sel.nIndex < GetCount())
            StrFormat(text, "%d : %s", sel.nIndex, PaletteEntryName(m_nPalette, m_nKind, sel.nIndex).c_str());
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void cPaletteDlg::CopyToScreen(HDC hDC)
{
    const cBitmap& bmp = m_Bmp.GetBitmap();
    if (!hDC || !bmp.DC())
        return;
    BitBlt(hDC, 0, 0, GetFrame().nUsableW, GetFrame().nUsableH, bmp.DC(), 0, 0, SRCCOPY);
}

// True for a selection in this palette from entry 1 to the last: with 5 entries, 1 to 4. The
// commands that work on the selected entry test this first, because the shared selection may point
// into the twin's list.
bool cPaletteDlg::SelectionEditable() const
{
    const cStageDoc::Selection& sel = g_StageDoc.PaletteSelection;
    return sel.nPalette == m_nPalette && sel.nIndex >= 1 && sel.nIndex < GetCount();
}

void cPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const UINT nId = LOWORD(wParam);
    // The loop index is the tool number given to SetTool, so the order of kToolIds must match the
    // tool numbers. The mode buttons below follow the same scheme.
    for (int t = 0; t < kToolCount; ++t) {
        if (nId == kToolIds[t]) {
            g_StageDoc.SetTool(t);
            SyncToolButtons(t);
            // The tool is shared, so the twin's buttons would show the wrong one without this.
            if (cPaletteDlg* lpTwin = Twin())
                lpTwin->SyncToolButtons(t);
            return;
        }
    }
    for (int m = 0; m < kModeCount; ++m) {
        if (nId == kModeIds[m]) {
            g_StageDoc.SetRightClickMode(m);
            SyncRightClickButtons(m);
            if (cPaletteDlg* lpTwin = Twin())
                lpTwin->SyncRightClickButtons(m);
            return;
        }
    }
    // The index is a copy and stays fixed while a command changes the list or the selection; the
    // clipboard is a reference and shows its current state.
    const int nSel = g_StageDoc.PaletteSelection.nIndex;
    const cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    switch (nId) {
    case IDM_PLT_DATA_COUNT:
        DataCount();
        break;
    case IDM_PLT_DATA_MOVE:
        DataMove();
        break;
    case IDM_PLT_EDIT:
        if (!SelectionEditable())
            break;
        EditEntry(nSel);
        ReapplyPaletteInherit();
        g_StageDoc.ClearPaletteClipboard();
        if (g_MainWnd)
            g_MainWnd->OnPaint();
        break;
    case IDM_PLT_CUT:
    case IDM_PLT_COPY:
        // Cut and copy differ just in the flag. Neither removes anything from the list here; a cut
        // entry goes when it is inserted elsewhere.
        if (SelectionEditable())
            PaletteClipTake(m_nPalette, m_nKind, nSel, nId == IDM_PLT_CUT ? 1 : 0);
        break;
    case IDM_PLT_PASTE:
        // A cut entry can be inserted or appended, but not pasted over another one.
        if (!SelectionEditable() || !PaletteClipHasData(m_nKind) || clip.bCut)
            break;
        PasteAt(nSel);
        Refresh(true);
        break;
    case IDM_PLT_INSERT_COPY:
        if (!SelectionEditable() || !PaletteClipHasData(m_nKind))
            break;
        InsertCopyAt(nSel);
        Refresh(true);
        break;
    case IDM_PLT_APPEND_COPY:
        // Appending needs no selected entry, so just the clipboard is tested.
        if (!PaletteClipHasData(m_nKind))
            break;
        InsertCopyAt(kAtEnd);
        // The selected entry is not replaced by an append, so the pen is kept. If the removal of a
        // cut entry moves the selection, InsertCopyAt has already reloaded it.
        Refresh(false);
        break;
    case IDM_PLT_INSERT_NEW:
        if (!SelectionEditable())
            break;
        InsertNewAt(nSel);
        Refresh(true);
        break;
    case IDM_PLT_APPEND_NEW:
        InsertNewAt(kAtEnd);
        Refresh(false);
        break;
    case IDM_PLT_DELETE:
        if (!SelectionEditable())
            break;
        DeleteAt(nSel);
        Refresh(true);
        break;
    default:
        break;
    }
}

// Brings all views up to date after a list change. Inheritance is reapplied first, so that
// everything drawn afterwards uses the final data, and both layouts are renewed before Draw,
// because the entry count may have changed the scroll position. The twin is included, since
// inserting a cut entry here can shorten its list.
void cPaletteDlg::Refresh(bool bPen)
{
    ReapplyPaletteInherit();
    Relayout();
    cPaletteDlg* lpTwin = Twin();
    if (lpTwin)
        lpTwin->Relayout();
    if (g_MainWnd)
        g_MainWnd->OnPaint();
    if (bPen)
        LoadPen();
    Draw();
    if (lpTwin)
        lpTwin->Draw();
}

void cPaletteDlg::DataCount()
{
    // Entry 0 is not counted for the user: a list of 21 entries shows 20.
    int m = GetCount() - 1;
    if (m_lpManager)
        m_lpManager->EnableAll(0);
    const POINT pt = GetWindowPos();
    const int bOk = InputValueAt(this, m_lpManager, &m, 1, 9999, "データ数", pt.x, pt.y);
    // Must come before the test of the result, or cancelling would leave the other windows
    // disabled.
    if (m_lpManager)
        m_lpManager->EnableAll(1);
    if (!bOk)
        return;
    PaletteSetCount(m_nPalette, m_nKind, m);
    Refresh(true);
}

void cPaletteDlg::DataMove()
{
    const POINT pt = GetWindowPos();
    RunDataMoveDlg(this, m_lpManager, m_nPalette, m_nKind, pt.x, pt.y);
    Refresh(true);
}

void cPaletteDlg::EditEntry(int i)
{
    // Entry 0 is the empty default entry and is never edited.
    if (!DataEntryEditable(i, GetCount()) || !PaletteEditTarget(m_nPalette, m_nKind, i))
        return;
    // Set before the data window opens, as OpenDataWindow is told the kind but not the entry.
    g_EditIndex = i;
    OpenDataWindow(m_nKind, this, m_lpManager);
}

void cPaletteDlg::CopyEntry(int i)
{
    PaletteCopyEntry(m_nPalette, m_nKind, i);
}

void cPaletteDlg::PasteAt(int i)
{
    PalettePasteAt(m_nPalette, m_nKind, i);
}

// Inserts a new entry at p; kAtEnd lies past every list and so appends.
void cPaletteDlg::InsertNewAt(int p)
{
    PaletteInsertNewAt(m_nPalette, m_nKind, p);
}

void cPaletteDlg::InsertCopyAt(int p)
{
    // The delete of a cut entry (here or in the twin) that moved the selection reloads the pen.
    if (PaletteInsertCopyAt(m_nPalette, m_nKind, p))
        LoadPen();
}

// PaletteDeleteAt reports whether the pen has to be loaded again. The caller still has to run
// Refresh for the layout, the twin and the main window.
void cPaletteDlg::DeleteAt(int i)
{
    if (PaletteDeleteAt(m_nPalette, m_nKind, i))
        LoadPen();
}
