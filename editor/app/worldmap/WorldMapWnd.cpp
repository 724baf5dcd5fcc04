/*
 * Runs the world map editor's window: a scrolled map view with toolbar, status line and one
 * palette at a time, for chips or for events. A mouse message moves the shared edit cursor, then
 * goes to the current tool and to the right-button chip pick. A pen stroke is one edit between
 * BeginEdit and EndEdit, while map commands go through EditMap; tool, palette, clipboard and
 * history state sit in g_WorldMapEdit. Draw composes the view off screen from g_WorldMap and
 * copies it to the window. Closing asks about unsaved work first, and WM_DESTROY then stores the
 * placement and informs the main window.
 */
#include "editor/app/worldmap/WorldMapWnd.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/SerialObj.h"
#include "common/StrUtil.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/GridEdit.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldEventDlg.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/stage/ViewLayout.h"
#include "editor/app/worldmap/WorldMapRules.h"
#include "editor/app/worldmap/WorldMapSettingDlg.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "resources/EditorResource.h"

cWorldMapWnd* cWorldMapWnd::s_lpLive = nullptr;

namespace {
const LONG_PTR kWorldStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// The largest view is also the size of the off-screen bitmap bound in OnInitDialog, so both have
// to change together.
constexpr int kViewMaxW = 640;
constexpr int kViewMaxH = 480;
constexpr int kViewMinW = 192;
constexpr int kViewMinH = 160;

const COLORREF kGridColour = RGB(255, 255, 255);
const COLORREF kPenColour = RGB(128, 0, 255);
const COLORREF kPickColour = RGB(255, 0, 128);
const COLORREF kEventFrameColour = RGB(255, 255, 0);
constexpr int kCursorPen = 2;
constexpr int kIconSize = 16;
// An event's icon covers pixels 15 to 30 across and 1 to 16 down within its cell; its frame starts
// one pixel further out, at 14 and 0.
constexpr int kIconOffsetX = 15;
constexpr int kIconOffsetY = 1;

const char kPaletteStrip[] = "e_bmp\\ToolBar_WorldPalette.bmp";
const char kSaveQuestion[] = "ワールドマップが変更された可能性があります。\n保存しますか？";
const char kSaveCaption[] = "保存確認";
const char kClearCaption[] = "データクリアの確認";
const char kClearChipsText[] = "全てのマップチップをクリアしますか？";
const char kClearEventsText[] = "全てのイベントをクリアしますか？";

// The event palette's options in EditConfig.
enum EventOption : int
{
    // These numbers index EditConfig.m_abEventPalette through Option, so reordering them would
    // make one setting answer for another.
    kOptEditPlaced = 0,  // "配置済みなら編集"
    kOptEditBefore = 1,  // "配置直前に編集"
    kOptAutoNumber = 2,  // "ワールド番号を自動で振り分け"
};

bool Option(int nOption)
{
    return EditConfig.m_abEventPalette[nOption] != 0;
}

bool InsideMap(int x, int y)
{
    // The far ends are excluded: a map 20 cells wide accepts column 19 and refuses column 20.
    return x >= 0 && y >= 0 && x < g_WorldMap.m_nWidth && y < g_WorldMap.m_nHeight;
}

// Returned by reference, so that callers also assign through it; the flag itself lives in the
// stage document and not in this window.
int& Modified()
{
    return g_StageDoc.g_WorldMapModified;
}

bool IsPress(UINT uMsg)
{
    return uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN;
}
} // namespace

cWorldMapWnd::cWorldMapWnd(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_WORLD_MAP, lpParent, kWndPlain, lpManager)
{
    SetDlgProc(&cWorldMapWnd::DlgProc);
    SetModeless(1);
    s_lpLive = this;

    int w = kViewMaxW, h = kViewMaxH;
    const POINT ptDefault = lpParent ? lpParent->GetWindowPos() : POINT{0, 0};
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndWorldMap];
    SetPlacementOwner(nullptr, 0);
    if (place.m_bValid) {
        // A stored size is brought into the allowed range before use: a width of 1000 becomes 640,
        // and one of 100 becomes 192.
        w = std::clamp(place.m_nWidth, kViewMinW, kViewMaxW);
        h = std::clamp(place.m_nHeight, kViewMinH, kViewMaxH);
    }
    place.PlaceWindow(*this, ptDefault);
    SetLayout(w, h, kViewMinW, kViewMinH, kViewMaxW, kViewMaxH, kWorldStyle, 1, 1, 1, 0, kOwnBarHorz | kOwnBarVert);
    SetDrawingArea(1);
    m_aTools[0] = &cWorldMapWnd::PenTool;
    m_EventBuffer.SetDefaults();
    Modified() = 0;
    // The copy DropChanges falls back on when the file cannot be read; SaveWorldMap renews it
    // after a successful write.
    m_Saved = g_WorldMap;
}

cWorldMapWnd::~cWorldMapWnd()
{
    // The dialogs and palettes were created with this window as their parent, so they are deleted
    // before the window itself goes.
    delete m_lpEventDlg;
    m_lpEventDlg = nullptr;
    delete m_lpSettingDlg;
    m_lpSettingDlg = nullptr;
    DeletePalettes();
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_lpManager)
            DestroyWnd();
        else
            EndDlg(0);
    }
    // The popup menu was never set as the window's menu, so Windows does not free it with the
    // window. Destroying it also frees the submenu held in m_hPopupSub.
    if (m_hPopup)
        DestroyMenu(m_hPopup);
    // Cleared last, so that messages sent while the window is being destroyed above still reach
    // OnMessage. The comparison keeps a newer window registered if one has taken the place.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cWorldMapWnd::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cWorldMapWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    HWND hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0,
                                   0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_WORLD_STATUS)),
                                   m_hInst, nullptr);
    SetStatusBar(hStatus);
    if (hStatus)
        SendMessageA(hStatus, SB_SIMPLE, TRUE, 0);
    m_hMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(IDR_WORLD_MENU));
    if (m_hMenu)
        SetMenu(m_hWnd, m_hMenu);
    CreateToolbar();
    UpdateMenuChecks();
    UpdateToolbarChecks();
    UpdateMenuUndo();
    UpdateToolbarUndo();

    cBindBmp bind = {IDC_PICTURE, kViewMaxW, kViewMaxH, -1, -1};
    m_Bmp.Attach(this, bind);
    FirstLayout();
    LayoutView();
    OpenChipPalette();
    LoadAccel(nullptr, IDR_MAIN_ACCEL);
    m_hPopup = LoadMenuA(m_hInst, MAKEINTRESOURCEA(IDR_WORLD_POPUP));
    // A popup has to be shown from a submenu; the loaded resource itself is a menu bar.
    m_hPopupSub = m_hPopup ? GetSubMenu(m_hPopup, 0) : nullptr;
    UpdateCtrls();
    // Set last: until the bars, the bitmap and the palette are made, a size message lays nothing
    // out and Draw returns at once.
    m_bReady = 1;
}

void cWorldMapWnd::CreateToolbar()
{
    HWND hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0,
                                    0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_WORLD_TOOLBAR)),
                                    m_hInst, nullptr);
    if (!hToolbar)
        return;
    SetToolbar(hToolbar);
    const ToolButton standard[] = {
        {ToolbarButton(STD_FILESAVE, IDM_WORLD_SAVE, BTNS_BUTTON), "上書き保存"},
        {ToolbarSeparator(), nullptr},
        {ToolbarButton(STD_UNDO, IDM_WORLD_UNDO, BTNS_BUTTON), "元に戻す"},
        {ToolbarButton(STD_REDOW, IDM_WORLD_REDO, BTNS_BUTTON), "やり直し"},
        {ToolbarSeparator(), nullptr},
    };
    AddToolbarButtons(standard, static_cast<int>(sizeof(standard) / sizeof(standard[0])));
    // A check group keeps one of its buttons pressed. The chip button comes before the event
    // button, the same order that UpdateToolbarChecks walks.
    const ToolButton modes[] = {
        {ToolbarButton(0, IDM_WORLD_CHIP_BUTTON, BTNS_CHECKGROUP), "マップチップパレット"},
        {ToolbarButton(1, IDM_WORLD_EVENT_BUTTON, BTNS_CHECKGROUP), "イベントパレット"},
    };
    LoadToolbarBitmap(modes, 2, kPaletteStrip);
    SendMessageA(hToolbar, TB_AUTOSIZE, 0, 0);
}

void cWorldMapWnd::LayoutView()
{
    if (!m_hWnd)
        return;
    PlaceViewAndBars(*this, m_Bmp.GetHwnd(), m_ScrollH.GetHwnd(), m_ScrollV.GetHwnd());
    SetCellBarRanges(*this, m_ScrollH.GetHwnd(), m_ScrollV.GetHwnd(), g_WorldMap.m_nWidth, g_WorldMap.m_nHeight,
                     kWorldCellPixels);
    // Setting a shorter range can move a bar's position, for instance after the map was made
    // smaller, so the first visible cell is read back from the bars.
    ReadPosFromBars();
}

void cWorldMapWnd::ReadPosFromBars()
{
    // A bar that has no window leaves its offset as it was.
    if (m_ScrollH.GetHwnd())
        m_nPosH = m_ScrollH.GetPos();
    if (m_ScrollV.GetHwnd())
        m_nPosV = m_ScrollV.GetPos();
}

INT_PTR cWorldMapWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    bool bRedraw = false;
    switch (uMsg) {
    case WM_SIZE:
        // The base class handles the message first, so the frame sizes used by the layout come
        // from after that step.
        if (m_bReady)
            LayoutView();
        bRedraw = true;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ReadPosFromBars();
        bRedraw = true;
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before the
        // comparison. Returning TRUE with a result of 0 keeps the dialog's default handling from
        // minimizing the window.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // A cancelled question or a failed save leaves the window open; TRUE is returned either
        // way, so no default handling closes it.
        if (ConfirmSave())
            DestroyWnd();
        return TRUE;
    case WM_DESTROY: {
        // The palettes go first: their places are stored, and the main window finds none of them
        // registered when it takes over again.
        DeletePalettes();
        RECT rc;
        if (GetWindowRect(hWnd, &rc)) {
            // The place is the window's corner, but the size is that of the usable view, because
            // the constructor hands the stored size to SetLayout as a view size.
            StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndWorldMap], rc.left, rc.top,
                              GetFrame().nUsableW, GetFrame().nUsableH);
            SaveEditConfig();
        }
        // The edit state is global and outlives this window, so its history and its pointer to an
        // event are cleared here.
        g_WorldMapEdit.ClearHistory();
        g_WorldMapEdit.m_lpPopupTarget = nullptr;
        // From here on late messages neither lay out nor draw.
        m_bReady = 0;
        if (g_MainWnd)
            g_MainWnd->OnWorldMapClosed();
        return nResult;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnMouse(uMsg, wParam, lParam);
        bRedraw = true;
        break;
    case WM_COMMAND:
        bRedraw = true;
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam == IDC_PICTURE && lpItem) {
            // A paint request only copies the finished bitmap; nothing is composed again.
            CopyToScreen(lpItem->hDC);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    // Every message samples the mouse (DefaultMessage), so any of them may carry the right
    // button's release.
    CheckPopup();
    if (bRedraw && m_bReady)
        Draw();
    return nResult;
}

void cWorldMapWnd::UpdateCursor(int x, int y)
{
    // The top record is written below without a further test, so an empty stack is reset first.
    if (!g_EditCursor.Top())
        g_EditCursor.Reset();
    const WorldCursor c = WorldCursorAt(x, y, GetFrame().nUsableW, GetFrame().nUsableH, m_nPosH, m_nPosV);
    cHistoryStack::Record& r = *g_EditCursor.Top();
    r.v[cEditCursor::kColumn] = c.nMapX;
    r.v[cEditCursor::kRow] = c.nMapY;
    r.v[cEditCursor::kViewX] = c.nViewX;
    r.v[cEditCursor::kViewY] = c.nViewY;
}

void cWorldMapWnd::OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A quick second click is a double click: here it is a press like the first.
    if (uMsg == WM_LBUTTONDBLCLK)
        uMsg = WM_LBUTTONDOWN;
    else if (uMsg == WM_RBUTTONDBLCLK)
        uMsg = WM_RBUTTONDOWN;
    // Mouse messages count from the window's client corner, the cursor from the view's: with a
    // view starting at y 30, a mouse y of 50 becomes 20. The signed macros keep positions left of
    // or above the corner negative.
    UpdateCursor(GET_X_LPARAM(lParam) - GetFrame().nUsableX, GET_Y_LPARAM(lParam) - GetFrame().nUsableY);
    const int nTool = g_WorldMapEdit.m_nTool;
    // Tool numbers outside the table and empty entries are passed over; the constructor fills
    // entry 0 with the pen.
    if (nTool >= 0 && nTool < static_cast<int>(sizeof(m_aTools) / sizeof(m_aTools[0])) && m_aTools[nTool])
        (this->*m_aTools[nTool])(uMsg, wParam);
    if (g_WorldMapEdit.m_nPaletteMode == kWorldModeChip)
        PickChips(uMsg);
    // A press in the view takes the focus back from a palette, so that keys go to this window.
    if (IsPress(uMsg) && m_hWnd)
        SetFocus(m_hWnd);
}

// Handles the left button in three stages: a press opens the edit and stamps its cell, a move
// stamps the cells since the last position, and a release closes the edit. The cells are stamped
// by StampPen, which can also end the stroke early.
void cWorldMapWnd::PenTool(UINT uMsg, WPARAM wParam)
{
    if (uMsg == WM_LBUTTONUP)
        EndStroke();
    if (uMsg != WM_MOUSEMOVE && uMsg != WM_LBUTTONDOWN)
        return;
    const int cx = g_EditCursor.Column();
    const int cy = g_EditCursor.Row();
    if (uMsg == WM_LBUTTONDOWN) {
        // The stroke is one edit, whatever it paints or places and whichever world event dialog
        // it shows on the way: its undo step is taken when it ends (a click that changes nothing,
        // the second press of a double click, takes none).
        g_WorldMapEdit.BeginEdit();
        m_bStroke = 1;
        m_ptStroke = {cx, cy};
    }
    // A move without the button means that the release was not seen here, so the stroke is closed
    // now.
    if (!(wParam & MK_LBUTTON)) {
        EndStroke();
        return;
    }
    // Only a stroke pressed in the view paints, while its edit is open; the moves of a quick hand
    // come cells apart, and the pen goes on every cell of the way.
    if (!m_bStroke || !g_WorldMapEdit.EditOpen())
        return;
    std::vector<GridPoint> run;
    if (uMsg == WM_LBUTTONDOWN) {
        run.push_back({cx, cy});
    } else {
        run = StrokeRun(m_ptStroke.x, m_ptStroke.y, cx, cy);
        // The next move starts from this cell, so that successive runs join without a gap.
        m_ptStroke = {cx, cy};
    }
    for (const GridPoint& p : run) {
        if (!StampPen(p.x, p.y)) {
            // The button went up in the dialog: the stroke ends with it.
            EndStroke();
            break;
        }
    }
    if (!run.empty())
        RefreshPalette();
}

// May be called at any time: without a stroke it does nothing. That lets the release, a move
// without the button, a dialog and Tick all end a stroke without checking first.
void cWorldMapWnd::EndStroke()
{
    if (!m_bStroke)
        return;
    m_bStroke = 0;
    g_WorldMapEdit.EndEdit();
}

// Puts the current pen down with its top left corner on the given cell. False tells PenTool to end
// the stroke, which happens when PenEvent reports that it went through the event dialog; chips
// always give true.
bool cWorldMapWnd::StampPen(int x, int y)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    if (s.m_nPaletteMode == kWorldModeChip) {
        PaintChipPen(g_WorldMap, s, x, y);
        return true;
    }
    // With -1 no palette entry is chosen, as after a chip pick, so nothing is placed but the
    // stroke goes on.
    if (s.m_nPaletteIndex == -1)
        return true;
    // The selection is cut at the right and lower map edges: three columns stamped at column 18 of
    // a map 20 wide reach only columns 18 and 19. Cells left of or above the map are refused in
    // PenEvent.
    for (int i = 0; i < s.m_nSelH && y + i < g_WorldMap.m_nHeight; ++i) {
        for (int j = 0; j < s.m_nSelW && x + j < g_WorldMap.m_nWidth; ++j) {
            if (PenEvent(x + j, y + i))
                return false;
        }
    }
    return true;
}

// Works on one cell in one of three ways: it edits the event already there, places the pen's event
// directly, or shows a copy for editing and places it on OK. The result is true for the two ways
// that use the dialog, even when that is cancelled, and false otherwise.
bool cWorldMapWnd::PenEvent(int x, int y)
{
    if (!InsideMap(x, y))
        return false;
    cWorldMapEditState& s = g_WorldMapEdit;
    if (Option(kOptEditPlaced) && g_WorldMap.HasEventAt(x, y)) {
        RunEventDialog(g_WorldMap.FindEvent(x, y), 0);
        return true;
    }
    if (!Option(kOptEditBefore)) {
        PlaceNumbered(s.m_PenEvent, x, y);
        return false;
    }
    // The dialog works on a copy, so neither its changes nor the automatic number reach the pen's
    // own event. The number is set before the dialog opens and is therefore already shown in it.
    m_EventBuffer = s.m_PenEvent;
    if (Option(kOptAutoNumber))
        g_WorldMap.NextFreeWorldNumber(m_EventBuffer, g_WorldMap.FindEvent(x, y));
    if (RunEventDialog(&m_EventBuffer, 1)) {
        // The popup target points into the map's events, which placing one may rearrange, so it is
        // dropped first.
        s.m_lpPopupTarget = nullptr;
        g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
    }
    return true;
}

// Shows the event dialog on the caller's event and returns 1 for OK and 0 for cancel, a null event
// or lack of memory. Callers pass either an event of the map, with bNew 0, or m_EventBuffer, with
// bNew 1, which they place themselves on OK.
int cWorldMapWnd::RunEventDialog(cWorldEvent* lpEvent, int bNew)
{
    if (!lpEvent)
        return 0;
    delete m_lpEventDlg;
    m_lpEventDlg = nullptr;
    const cWorldEventArg arg = {lpEvent, bNew};
    cWorldEventDlg* lpDlg = new (std::nothrow) cWorldEventDlg(IDD_WORLD_EVENT, this, arg, m_lpManager);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    // Held in the member while the dialog runs, so that the destructor can find it as well.
    m_lpEventDlg = lpDlg;
    const INT_PTR nResult = lpDlg->DoModal(kDlgDisableOthers);
    delete m_lpEventDlg;
    m_lpEventDlg = nullptr;
    RefreshPalette();
    return nResult != 0 ? 1 : 0;
}

void cWorldMapWnd::RunSettings()
{
    HideAll();
    EnableAll(0);
    delete m_lpSettingDlg;
    m_lpSettingDlg = new (std::nothrow) cWorldMapSettingDlg(this, m_lpManager);
    // Taken before the dialog runs, because the dialog writes several settings straight into
    // g_WorldMap and a later copy would show no difference.
    const cStoredValues before(g_WorldMap);
    if (!m_lpSettingDlg) {
        ReportOutOfMemory();
    } else if (m_lpSettingDlg->DoModal(0)) {
        cWorldMapEditState& s = g_WorldMapEdit;
        // Resizing and validating may change the event list, so no pointer into it is kept.
        s.m_lpPopupTarget = nullptr;
        g_WorldMap.Validate();
        SendMessageA(m_hWnd, WM_SIZE, 0, 0);
        RefreshPalette();
        // OK after looking keeps the history and leaves the map unmarked.
        if (before.Differs(g_WorldMap)) {
            // The undo steps were taken under the earlier settings, so they are dropped instead of
            // being applied to the changed map.
            s.ClearHistory();
            UpdateMenuUndo();
            UpdateToolbarUndo();
            Modified() = 1;
        }
    }
    delete m_lpSettingDlg;
    m_lpSettingDlg = nullptr;
    // The windows are enabled before the focus is set, since a disabled window cannot take it.
    ShowAll();
    EnableAll(1);
    if (m_hWnd)
        SetFocus(m_hWnd);
}

// Takes a rectangle of chips from the map as the new pen: the right press notes the anchor cell,
// the release reads the chips between the anchor and the cursor. Both OnMouse and Tick call it, so
// a drag may end inside or outside the view.
void cWorldMapWnd::PickChips(UINT uMsg)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    if (s.m_nPaletteMode != kWorldModeChip)
        return;
    if (uMsg == WM_RBUTTONDOWN) {
        s.m_nAnchorX = g_EditCursor.Column();
        s.m_nAnchorY = g_EditCursor.Row();
        s.m_bPicking = 1;
        // The pen will come from the map, so no palette entry counts as chosen any more.
        s.m_nPaletteIndex = -1;
        s.m_bDragging = 1;
    } else if (uMsg == WM_RBUTTONUP && s.m_bDragging) {
        PickChipPen(g_WorldMap, s, g_EditCursor.Column(), g_EditCursor.Row());
        RefreshPalette();
        s.SetTool(s.m_nTool);
        s.m_bDragging = 0;
    }
}

// Follows the mouse outside the view, where no mouse messages arrive. It ends a pen stroke
// released there, and for a chip pick it moves the cursor, scrolls the map and finishes or gives
// up the drag.
void cWorldMapWnd::Tick()
{
    if (!m_bReady || !m_hWnd)
        return;
    MouseState(1, kMouseAll);
    // A copy: the popup check takes the release edge from the window's sample.
    const cMouseState m = GetMouse();
    CheckPopup();
    cWorldMapEditState& s = g_WorldMapEdit;
    const FrameLayout& f = GetFrame();
    // The position counts from the view's corner, and the width and height themselves already lie
    // outside.
    const bool bInView = m.x >= 0 && m.y >= 0 && m.x < f.nUsableW && m.y < f.nUsableH;
    // A pen stroke whose button went up outside the view, where no message tells it, ends there.
    if (m_bStroke && !bInView && !m.bLeftDown)
        EndStroke();
    if (bInView || !s.m_bDragging)
        return;
    UpdateCursor(m.x, m.y);
    if (s.m_bPicking) {
        if (m.bRightPressed) {
            // A second press outside the view gives the pick up; the pen frame returns at once.
            s.m_bDragging = 0;
            s.SetTool(s.m_nTool);
            Draw();
            return;
        }
        if (m.bRightReleased)
            PickChips(WM_RBUTTONUP);
    }
    if (m.bRightDown) {
        // Scrolling works while the right button is held; the offsets are then read back from the
        // bars, so that they agree with what the bars allow.
        AutoScroll(&m_nPosH, &m_nPosV);
        ReadPosFromBars();
    }
    Draw();
}

void cWorldMapWnd::CheckPopup()
{
    if (!m_bReady || !m_hWnd || !RightClickReleased())
        return;
    // The release is taken once: a later message that does not sample the mouse must not find it.
    m_Mouse.bRightReleased = 0;
    // In chip mode the right button picks chips, so the release is used up without a menu.
    if (g_WorldMapEdit.m_nPaletteMode == kWorldModeEvent)
        ShowEventPopup();
}

void cWorldMapWnd::ShowEventPopup()
{
    if (!m_hPopupSub)
        return;
    cWorldMapEditState& s = g_WorldMapEdit;
    // Null when the cell is empty; the commands that need an event are then greyed, while a new
    // one can still be made.
    s.m_lpPopupTarget = g_WorldMap.FindEvent(g_EditCursor.Column(), g_EditCursor.Row());
    const UINT nTarget = s.m_lpPopupTarget ? MF_ENABLED : MF_GRAYED;
    for (UINT nId : {IDM_WORLD_EVENT_CUT, IDM_WORLD_EVENT_COPY, IDM_WORLD_EVENT_DELETE})
        EnableMenuItem(m_hPopupSub, nId, MF_BYCOMMAND | nTarget);
    EnableMenuItem(m_hPopupSub, IDM_WORLD_EVENT_PASTE, MF_BYCOMMAND | (s.m_bClipValid ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m_hPopupSub, IDM_WORLD_EVENT_EDIT, MF_BYCOMMAND | nTarget);
    EnableMenuItem(m_hPopupSub, IDM_WORLD_EVENT_NEW, MF_BYCOMMAND | MF_ENABLED);
    // The added record takes the cursor moves made while the menu is open, and the clicked cell
    // stays in the record below, where PopupCell looks for it.
    g_EditCursor.Push(1);
    TrackPopup(m_hPopupSub);
}

void cWorldMapWnd::PopupCell(int& x, int& y) const
{
    // Without a lower record the top one is used, and with an empty stack the cell is 0, 0.
    const cHistoryStack::Record* lpRec = g_EditCursor.Below();
    if (!lpRec)
        lpRec = g_EditCursor.Top();
    x = lpRec ? lpRec->v[cEditCursor::kColumn] : 0;
    y = lpRec ? lpRec->v[cEditCursor::kRow] : 0;
}

void cWorldMapWnd::EndPopupCommand()
{
    // Takes off what ShowEventPopup pushed. The popup's event commands all end here, even when
    // they changed nothing; should the stack become empty, UpdateCursor resets it.
    g_EditCursor.Pop(2);
}

// Shared by the pen and by paste. The event is copied to m_EventBuffer before it gets an automatic
// number, so pasting several times leaves the clipboard's own number alone. A cell outside the map
// is ignored.
void cWorldMapWnd::PlaceNumbered(const cWorldEvent& event, int x, int y)
{
    if (!InsideMap(x, y))
        return;
    m_EventBuffer = event;
    if (Option(kOptAutoNumber))
        g_WorldMap.NextFreeWorldNumber(m_EventBuffer, g_WorldMap.FindEvent(x, y));
    g_WorldMapEdit.m_lpPopupTarget = nullptr;
    g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
}

void cWorldMapWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    cWorldMapEditState& s = g_WorldMapEdit;
    switch (LOWORD(wParam)) {
    case IDM_WORLD_SAVE:
    case IDM_WORLD_SAVE_KEY:
        // A failed write has been shown and keeps the changes marked as unsaved.
        SaveWorldMap();
        break;
    case IDM_WORLD_QUIT:
        // Quitting goes through WM_CLOSE, so it asks about unsaved changes just as the close box
        // does.
        SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        break;
    case IDM_WORLD_UNDO:
    case IDM_WORLD_UNDO_KEY:
    case IDM_WORLD_REDO:
    case IDM_WORLD_REDO_KEY: {
        // Undo or redo with no step left changes nothing.
        const bool bUndo = LOWORD(wParam) == IDM_WORLD_UNDO || LOWORD(wParam) == IDM_WORLD_UNDO_KEY;
        if (!(bUndo ? s.UndoMap() : s.RedoMap()))
            break;
        UpdateMenuUndo();
        UpdateToolbarUndo();
        // Undo marks the map as changed even when it leads back to the saved state; AskSave
        // compares the values later and then asks nothing.
        Modified() = 1;
        break;
    }
    case IDM_KEY_SPACE:
        // Space, from this window or its chip palette: the other palette mode.
        s.TogglePaletteMode();
        SetFocus(m_hWnd);
        break;
    case IDM_WORLD_CHIP_MODE:
    case IDM_WORLD_CHIP_BUTTON:
        s.SetPaletteMode(kWorldModeChip);
        SetFocus(m_hWnd);
        break;
    case IDM_WORLD_EVENT_MODE:
    case IDM_WORLD_EVENT_BUTTON:
        s.SetPaletteMode(kWorldModeEvent);
        SetFocus(m_hWnd);
        break;
    case IDM_WORLD_CLEAR_CHIPS:
        ClearAll(true);
        break;
    case IDM_WORLD_CLEAR_EVENTS:
        ClearAll(false);
        break;
    case IDM_WORLD_EVENT_CUT:
        s.m_bClipValid = 1;
        if (s.m_lpPopupTarget) {
            EditMap([&] {
                // The event is copied before it is removed, because the target points at the event
                // in the map itself. The palette's list gets the same copy for its own paste.
                s.m_ClipEvent = *s.m_lpPopupTarget;
                if (m_lpEventPalette)
                    m_lpEventPalette->List().SetCopyBufferRecord(s.m_ClipEvent);
                g_WorldMap.RemoveEvent(s.m_lpPopupTarget);
                s.m_lpPopupTarget = nullptr;
            });
        }
        EndPopupCommand();
        break;
    case IDM_WORLD_EVENT_COPY:
        s.m_bClipValid = 1;
        if (s.m_lpPopupTarget) {
            // Copying leaves the map as it is, so it needs no EditMap.
            s.m_ClipEvent = *s.m_lpPopupTarget;
            if (m_lpEventPalette)
                m_lpEventPalette->List().SetCopyBufferRecord(s.m_ClipEvent);
        }
        EndPopupCommand();
        break;
    case IDM_WORLD_EVENT_PASTE:
        if (s.m_bClipValid) {
            int x = 0, y = 0;
            PopupCell(x, y);
            EditMap([&] { PlaceNumbered(s.m_ClipEvent, x, y); });
        }
        EndPopupCommand();
        break;
    case IDM_WORLD_EVENT_DELETE:
        if (s.m_lpPopupTarget) {
            int x = 0, y = 0;
            PopupCell(x, y);
            EditMap([&] {
                g_WorldMap.RemoveEventAt(x, y);
                s.m_lpPopupTarget = nullptr;
            });
        }
        EndPopupCommand();
        break;
    case IDM_WORLD_EVENT_EDIT:
        if (s.m_lpPopupTarget)
            EditMap([&] { RunEventDialog(s.m_lpPopupTarget, 0); });
        EndPopupCommand();
        break;
    case IDM_WORLD_EVENT_NEW: {
        int x = 0, y = 0;
        PopupCell(x, y);
        m_EventBuffer.SetDefaults();
        m_EventBuffer.m_nX = x;
        m_EventBuffer.m_nY = y;
        if (Option(kOptAutoNumber))
            g_WorldMap.NextFreeWorldNumber(m_EventBuffer, InsideMap(x, y) ? g_WorldMap.FindEvent(x, y) : nullptr);
        EditMap([&] {
            // Cancelling the dialog places nothing, and neither does OK for a cell outside the
            // map.
            if (RunEventDialog(&m_EventBuffer, 1) && InsideMap(x, y)) {
                s.m_lpPopupTarget = nullptr;
                g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
            }
        });
        EndPopupCommand();
        break;
    }
    case IDM_WORLD_SETTINGS:
        RunSettings();
        break;
    default:
        break;
    }
}

void cWorldMapWnd::ClearAll(bool bChips)
{
    if (MsgBox(m_hWnd, bChips ? kClearChipsText : kClearEventsText, kClearCaption, MB_YESNO) != IDYES)
        return;
    EditMap([bChips] {
        if (bChips) {
            g_WorldMap.ClearChips();
        } else {
            g_WorldMap.m_vEvents.clear();
            // The target pointed into the list just emptied.
            g_WorldMapEdit.m_lpPopupTarget = nullptr;
        }
    });
}

// Tells whether closing may go on. Yes allows it only when the save succeeds, so a failed write
// keeps the window and its work. No first puts the map back, because g_WorldMap is shared and
// would otherwise carry the dropped edits on.
bool cWorldMapWnd::ConfirmSave()
{
    const int nAnswer = AskSave(0);
    if (nAnswer == IDCANCEL)
        return false;
    if (nAnswer == IDYES)
        return SaveWorldMap();
    DropChanges();
    return true;
}

int cWorldMapWnd::AskSave(UINT uBoxFlags)
{
    // An open stroke is closed first, so that its changes count in the comparison below.
    g_WorldMapEdit.EndEdit();
    if (!Modified())
        return IDNO;
    // Marked by work that left every stored value as the editor read or last wrote it (a click, an
    // undone stroke): nothing to ask.
    if (!WorldMapChanged()) {
        Modified() = 0;
        return IDNO;
    }
    const int nAnswer = MsgBox(m_hWnd, kSaveQuestion, kSaveCaption, MB_YESNOCANCEL | uBoxFlags);
    // Any answer other than yes or no counts as cancel, which keeps the work.
    return nAnswer == IDYES || nAnswer == IDNO ? nAnswer : IDCANCEL;
}

void cWorldMapWnd::DropChanges()
{
    if (!Modified())
        return;
    // The file again, or, when it cannot be read (the loader has said so), the map as it was at
    // opening or at the last save.
    g_WorldMapEdit.m_lpPopupTarget = nullptr;
    if (LoadWorldMapFile())
        NoteHeldRecord(g_WorldMap, g_PathTable[kPathWorldMap]);
    else
        g_WorldMap = m_Saved;
}

// An open stroke is ended first, so that the file gets complete edits. The fallback copy and the
// flag change only after success, and so keep describing the last state written.
bool cWorldMapWnd::SaveWorldMap()
{
    g_WorldMapEdit.EndEdit();
    g_WorldMapEdit.m_lpPopupTarget = nullptr;
    if (SaveWorldMapFileIfChanged()) {
        m_Saved = g_WorldMap;
        Modified() = 0;
        return true;
    }
    ReportSaveFailure(g_PathTable[kPathWorldMap], m_hWnd);
    return false;
}

// Updates the menu and toolbar marks and then opens the mode's palette; opening one deletes the
// other.
void cWorldMapWnd::ShowPaletteMode(int nMode)
{
    UpdateMenuChecks();
    UpdateToolbarChecks();
    if (nMode == kWorldModeChip)
        OpenChipPalette();
    else
        OpenEventPalette();
}

// Brings the open palette in line after an edit or a pick: the chip palette is redrawn, the event
// palette loads its list again.
void cWorldMapWnd::RefreshPalette()
{
    if (g_WorldMapEdit.m_nPaletteMode == kWorldModeChip) {
        if (m_lpChipPalette)
            m_lpChipPalette->Draw();
    } else if (m_lpEventPalette) {
        m_lpEventPalette->Reload();
    }
}

void cWorldMapWnd::DeletePalettes()
{
    delete m_lpChipPalette;
    // Set to null because the open, refresh and show methods test these pointers to see which
    // palette exists.
    m_lpChipPalette = nullptr;
    delete m_lpEventPalette;
    m_lpEventPalette = nullptr;
}

void cWorldMapWnd::ShowPalette(cDlg* lpPalette)
{
    if (lpPalette->CreateModeless(0, 0))
        ShowWindow(lpPalette->GetHwnd(), SW_SHOWNOACTIVATE);
}

void cWorldMapWnd::OpenChipPalette()
{
    if (m_lpChipPalette || !m_hWnd)
        return;
    // Only the event palette can be open at this point, and it makes way for this one.
    DeletePalettes();
    cMapChipPaletteDlg* lpPalette = new (std::nothrow) cMapChipPaletteDlg(this, m_lpManager);
    if (!lpPalette) {
        ReportOutOfMemory();
        return;
    }
    // Stored before the window is created, so that calls made during its creation already find the
    // palette.
    m_lpChipPalette = lpPalette;
    ShowPalette(lpPalette);
}

void cWorldMapWnd::OpenEventPalette()
{
    if (m_lpEventPalette || !m_hWnd)
        return;
    DeletePalettes();
    cEventPaletteDlg* lpPalette = new (std::nothrow) cEventPaletteDlg(this, m_lpManager);
    if (!lpPalette) {
        ReportOutOfMemory();
        return;
    }
    m_lpEventPalette = lpPalette;
    ShowPalette(lpPalette);
}

void cWorldMapWnd::UpdateMenuChecks()
{
    if (!m_hMenu)
        return;
    const int nMode = g_WorldMapEdit.m_nPaletteMode;
    CheckMenuItem(m_hMenu, IDM_WORLD_CHIP_MODE, MF_BYCOMMAND | (nMode == kWorldModeChip ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(m_hMenu, IDM_WORLD_EVENT_MODE, MF_BYCOMMAND | (nMode == kWorldModeEvent ? MF_CHECKED : MF_UNCHECKED));
}

void cWorldMapWnd::UpdateToolbarChecks()
{
    if (!m_hToolbar)
        return;
    const int nMode = g_WorldMapEdit.m_nPaletteMode;
    const UINT kButtons[] = {IDM_WORLD_CHIP_BUTTON, IDM_WORLD_EVENT_BUTTON};
    for (int i = 0; i < 2; ++i) {
        SendMessageA(m_hToolbar, TB_ENABLEBUTTON, kButtons[i], MAKELONG(TRUE, 0));
        // The comparison relies on the mode numbers being the button positions, chip at 0 and
        // event at 1.
        SendMessageA(m_hToolbar, TB_CHECKBUTTON, kButtons[i], MAKELONG(nMode == i ? TRUE : FALSE, 0));
    }
}

void cWorldMapWnd::UpdateMenuUndo()
{
    if (!m_hMenu)
        return;
    EnableMenuItem(m_hMenu, IDM_WORLD_UNDO, MF_BYCOMMAND | (g_WorldMapEdit.CanUndo() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m_hMenu, IDM_WORLD_REDO, MF_BYCOMMAND | (g_WorldMapEdit.CanRedo() ? MF_ENABLED : MF_GRAYED));
}

void cWorldMapWnd::UpdateToolbarUndo()
{
    if (!m_hToolbar)
        return;
    SendMessageA(m_hToolbar, TB_ENABLEBUTTON, IDM_WORLD_UNDO, MAKELONG(g_WorldMapEdit.CanUndo() ? TRUE : FALSE, 0));
    SendMessageA(m_hToolbar, TB_ENABLEBUTTON, IDM_WORLD_REDO, MAKELONG(g_WorldMapEdit.CanRedo() ? TRUE : FALSE, 0));
}

void cWorldMapWnd::ShowAll()
{
    Show(1);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(1);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(1);
}

void cWorldMapWnd::HideAll()
{
    Show(0);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(0);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(0);
}

// Switches this window and whichever palette is open together, so that none of them takes input
// while the settings dialog runs.
void cWorldMapWnd::EnableAll(int bEnable)
{
    Enable(bEnable);
    if (m_lpChipPalette)
        m_lpChipPalette->Enable(bEnable);
    if (m_lpEventPalette)
        m_lpEventPalette->Enable(bEnable);
}

// Builds the view from back to front: background colour, picture, chips, events, grid, cursor
// frame. Each layer covers the ones before, so the order decides what stays visible. The result is
// copied to the window at once, without waiting for a paint message.
void cWorldMapWnd::Draw()
{
    if (!m_bReady)
        return;
    cBitmap& bmp = Surface();
    if (!bmp.DC())
        return;
    const int w = GetFrame().nUsableW;
    const int h = GetFrame().nUsableH;
    const int nColour = g_WorldMap.m_nBgColor;
    // A colour number outside 0 to 255 falls back to entry 0, which keeps the index inside the
    // palette.
    bmp.FillRgb(g_SharedPalette[nColour >= 0 && nColour < 256 ? nColour : 0]);
    const cBitmap& back = g_EditorBitmaps[kEdBmpWorldBack];
    // The picture scrolls with the map: its source corner is the first visible cell turned into
    // pixels.
    if (g_WorldMap.m_bBgImage && back.DC())
        bmp.Blt(0, 0, w, h, back, m_nPosH * kWorldCellPixels, m_nPosV * kWorldCellPixels, 1);
    DrawChips(bmp);
    DrawEvents(bmp);
    bmp.Grid(0, 0, w, h, kWorldCellPixels, kWorldCellPixels, kGridColour);
    DrawCursorFrame(bmp);
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        CopyToScreen(hDC);
    if (m_hStatus) {
        std::string text;
        StrFormat(text, "座標 (%d,%d)", g_EditCursor.Column(), g_EditCursor.Row());
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void cWorldMapWnd::DrawChips(cBitmap& bmp)
{
    const cBitmap& chips = g_EditorBitmaps[kEdBmpWorldChip];
    if (!chips.DC())
        return;
    const int nCols = GetFrame().nUsableW / kWorldCellPixels;
    const int nRows = GetFrame().nUsableH / kWorldCellPixels;
    // The loops include the count itself, one more row and column than fit completely, so that
    // cells cut by the view's edge are drawn too.
    for (int r = 0; r <= nRows; ++r) {
        for (int c = 0; c <= nCols; ++c) {
            int sx = 0, sy = 0;
            if (ChipSourceCell(g_WorldMap, m_nPosH + c, m_nPosV + r, chips.Width(), chips.Height(), sx, sy))
                bmp.Blt(c * kWorldCellPixels, r * kWorldCellPixels, kWorldCellPixels, kWorldCellPixels, chips, sx, sy,
                        1);
        }
    }
}

void cWorldMapWnd::DrawEvents(cBitmap& bmp)
{
    const cBitmap& icons = g_EditorBitmaps[kEdBmpWorldEvent];
    const int nCols = GetFrame().nUsableW / kWorldCellPixels;
    const int nRows = GetFrame().nUsableH / kWorldCellPixels;
    for (const cWorldEvent& event : g_WorldMap.m_vEvents) {
        if (event.m_vPages.empty())
            continue;
        const int c = event.m_nX - m_nPosH;
        const int r = event.m_nY - m_nPosV;
        if (c < 0 || r < 0 || c > nCols || r > nRows)
            continue;
        // The first page alone decides the icon and the number; events without pages were passed
        // over above.
        const cWorldEventPage& page = event.m_vPages.At(0);
        const int x = c * kWorldCellPixels + kIconOffsetX;
        const int y = r * kWorldCellPixels + kIconOffsetY;
        int sx = 0, sy = 0;
        // If the icon picture is missing, the frame and number still mark the event.
        if (icons.DC() && EventSourceCell(page, icons.Width(), icons.Height(), sx, sy))
            bmp.StretchBlt(x, y, kIconSize, kIconSize, icons, sx, sy, kWorldCellPixels, kWorldCellPixels, 0);
        bmp.SetPen(PS_SOLID, 1, kEventFrameColour);
        bmp.Frame(x - 1, y - 1, kIconSize + 1, kIconSize + 1);
        bmp.ReleasePen();
        // Only world entries carry a number, and 0 is not written.
        if (page.m_nType == kWorldEventWorld && page.m_nWorldNo != 0)
            bmp.TextOutF(WorldNumberX(x, page.m_nWorldNo), y, "%d", page.m_nWorldNo);
    }
}

void cWorldMapWnd::DrawCursorFrame(cBitmap& bmp)
{
    const cWorldMapEditState& s = g_WorldMapEdit;
    // A pick that is no longer being dragged shows no frame at all.
    if (s.m_bPicking && !s.m_bDragging)
        return;
    bmp.SetPen(PS_SOLID, kCursorPen, s.m_bPicking ? kPickColour : kPenColour);
    if (!s.m_bPicking) {
        // Map cells become view pixels by taking off the scroll offset first: column 12 with the
        // view starting at column 10 is drawn two cells from the left.
        bmp.Frame((g_EditCursor.Column() - m_nPosH) * kWorldCellPixels, (g_EditCursor.Row() - m_nPosV) * kWorldCellPixels,
                  s.m_nSelW * kWorldCellPixels, s.m_nSelH * kWorldCellPixels);
    } else {
        // While picking, the frame spans the anchor cell and the cursor cell instead of the pen's
        // size.
        const WorldRect r = WorldPickRect(s.m_nAnchorX, s.m_nAnchorY, g_EditCursor.Column(), g_EditCursor.Row());
        bmp.Frame((r.x - m_nPosH) * kWorldCellPixels, (r.y - m_nPosV) * kWorldCellPixels, r.w * kWorldCellPixels,
                  r.h * kWorldCellPixels);
    }
    bmp.ReleasePen();
}

// Used by both Draw and the paint request; without a target or a bitmap it does nothing.
void cWorldMapWnd::CopyToScreen(HDC hDC)
{
    const cBitmap& bmp = m_Bmp.GetBitmap();
    if (!hDC || !bmp.DC())
        return;
    BitBlt(hDC, 0, 0, GetFrame().nUsableW, GetFrame().nUsableH, bmp.DC(), 0, 0, SRCCOPY);
}
