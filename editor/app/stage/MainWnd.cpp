/*
 * Runs the stage editor's main window: builds its menu, toolbar, status bar and drawing surface,
 * and shows the stage's grids through a scrollable view. Messages enter through a static dialog
 * procedure, pass to the live instance and go through the base class first; the handler then
 * adjusts the view or the mouse state and repaints. The scroll bars hold the view position, and
 * the view origin is read back from them. The stage, its undo history and the settings live in
 * shared globals, so the update methods must be called again after those change. On a stage
 * switch, EndForRenew runs before the document starts afresh and Renew after it.
 */
#include "editor/app/stage/MainWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "common/DlgManager.h"
#include "common/HeldFiles.h"
#include "common/MsgBox.h"
#include "common/PropSheet.h"
#include "common/StrUtil.h"
#include "editor/app/DataWndHooks.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/InputWindows.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/stage/ViewLayout.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"

// The instance DlgProc forwards to. The constructor sets it, and the destructor clears it only
// while it still names the dying object.
cMainWnd* cMainWnd::s_lpLive = nullptr;

namespace {
const LONG_PTR kMainStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The view shows the player 10 cells from the left and 7 from the top of a 20 x 15 cell view.
constexpr int kCentreBackX = 10;
constexpr int kCentreBackY = 7;
constexpr int kCentreSpanX = 20;
constexpr int kCentreSpanY = 15;

const COLORREF kGridColour = RGB(255, 255, 255);
const COLORREF kCrossColour = RGB(255, 64, 32);
const COLORREF kLimitColour = RGB(32, 255, 64);
// The centre cross, pixels of the surface.
constexpr int kCrossX1 = 304;
// The four lines frame one cell-sized square in the middle of the 640 x 480 surface: 320 - 16 =
// 304 and 320 + 16 = 336 across, 240 - 16 = 224 and 240 + 16 = 256 down. They are fixed to the
// surface and do not move with the view.
constexpr int kCrossX2 = 336;
constexpr int kCrossY1 = 224;
constexpr int kCrossY2 = 256;

// The toolbar: the standard images, then the two strips of 16 x 15 images.
const char kPaletteStrip[] = "e_bmp\\ToolBar_Palette.bmp";
const char kTestPlayStrip[] = "e_bmp\\ToolBar_TestPlay.bmp";

// Grays or enables every command item of the menu and its popups by the rules.
void ApplyMenuRules(HMENU hMenu, bool bStageOpen)
{
    // GetMenuItemCount gives -1 for a bad handle, and the loop then does not run.
    const int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        // An entry that opens a popup has no command ID of its own, so the rules are applied to
        // the items inside it instead.
        if (HMENU hSub = GetSubMenu(hMenu, i)) {
            ApplyMenuRules(hSub, bStageOpen);
            continue;
        }
        const UINT nId = GetMenuItemID(hMenu, i);
        // 0 is the ID of a separator, and -1 is what GetMenuItemID returns for an entry without an
        // ID.
        if (nId == 0 || nId == static_cast<UINT>(-1))
            continue;
        switch (MenuItemState(nId, bStageOpen)) {
        case kItemEnabled:
            EnableMenuItem(hMenu, nId, MF_BYCOMMAND | MF_ENABLED);
            break;
        case kItemGrayed:
            EnableMenuItem(hMenu, nId, MF_BYCOMMAND | MF_GRAYED);
            break;
        // An item that the rules do not decide keeps the state it has.
        default:
            break;
        }
    }
}

// Draws the occupied cells of one grid that fall in the view. Both loops run one step past the
// whole cells that fit, so that a cell cut by the right or bottom edge is drawn too: with 500
// usable pixels, 500 / 32 = 15, and c = 15 draws the partly visible cell at x = 480.
template <class T>
void DrawLayer(cBitmap& bmp, const cVector<T>& grid, int nViewX, int nViewY, int nCols, int nRows)
{
    for (int r = 0; r <= nRows; ++r) {
        const int y = nViewY + r;
        // A view position outside the stage is skipped, not an end of the loop, and keeps the
        // background colour.
        if (y < 0 || y >= g_Stage.m_nHeight)
            continue;
        for (int c = 0; c <= nCols; ++c) {
            const int x = nViewX + c;
            if (x < 0 || x >= g_Stage.m_nWidth)
                continue;
            const int nCell = g_Stage.CellIndex(x, y);
            // The grid's own size is tested as well as the stage's, so a grid shorter than width x
            // height is not read past its end.
            if (nCell >= grid.Size() || !grid.At(nCell).IsOccupied())
                continue;
            const T& record = grid.At(nCell);
            // The branch is chosen at compile time because the three draw functions take different
            // record types. A type other than cEdBlock or cEdChara goes to the item branch.
            if constexpr (std::is_same<T, cEdBlock>::value)
                DrawBlockGraphic(bmp, c * kCellPixels, r * kCellPixels, record, 0);
            else if constexpr (std::is_same<T, cEdChara>::value)
                DrawRecordGraphic(bmp, c * kCellPixels, r * kCellPixels, &record, 0);
            else
                DrawItemGraphic(bmp, c * kCellPixels, r * kCellPixels, record, 1);
        }
    }
}
} // namespace

cMainWnd::cMainWnd(int nResId, HWND hParent, int bModeless, cDlgManager* lpManager)
    : cDlg(nResId, nullptr, kWndPlain, lpManager)
{
    cWnd::InitCreate(nResId, hParent, lpManager);
    SetDlgProc(&cMainWnd::DlgProc);
    SetModeless(bModeless);
    // From here on DlgProc reaches this object; while the pointer is null, DlgProc answers 0 to
    // each message.
    s_lpLive = this;
    g_MainWnd = this;

    // Without a valid stored placement the drawing area starts at its maximum size.
    int w = kDrawMaxW, h = kDrawMaxH;
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndMain];
    SetPlacementOwner(nullptr, 0);
    if (place.m_bValid) {
        // A stored size outside the limits (a damaged file) is brought back within them.
        w = std::clamp(place.m_nWidth, kDrawMinW, kDrawMaxW);
        h = std::clamp(place.m_nHeight, kDrawMinH, kDrawMaxH);
    }
    place.PlaceWindow(*this, {kDrawDefaultX, kDrawDefaultY});
    SetLayout(w, h, kDrawMinW, kDrawMinH, kDrawMaxW, kDrawMaxH, kMainStyle, 1, 1, 1, 0, kOwnBarHorz | kOwnBarVert);
    SetDrawingArea(1);
    // The table is indexed by the document's tool number, so a new tool needs an entry here and
    // room in m_aTools.
    m_aTools[kToolPen] = &cMainWnd::ToolPen;
    m_aTools[kToolLine] = &cMainWnd::ToolLine;
    m_aTools[kToolRect] = &cMainWnd::ToolRect;
    m_aTools[kToolFill] = &cMainWnd::ToolFill;
    m_aTools[kToolData] = &cMainWnd::ToolData;
}

// Owned windows go first, then the worker, and the window itself last, so that the children are
// deleted while their owner still exists. Pointers are nulled as they are deleted, so code that
// runs meanwhile finds an empty slot instead of a dead window.
cMainWnd::~cMainWnd()
{
    delete m_lpNewStageDlg;
    m_lpNewStageDlg = nullptr;
    static const int kDeleteOrder[] = {kToolGroupInfo,  kToolCommonBlock, kToolCommonChara, kToolCommonItem,
                                       kToolStageBlock, kToolStageChara,  kToolStageItem};
    for (int nSlot : kDeleteOrder) {
        delete m_apToolWnd[nSlot];
        m_apToolWnd[nSlot] = nullptr;
    }
    DeleteCommandWnds();
    StopWorker();
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_lpManager)
            DestroyWnd();
        else
            EndDlg(0);
    }
    // A menu attached to a window is destroyed along with it, so a handle that is no longer a menu
    // is dropped here.
    if (m_hMenu && !IsMenu(m_hMenu))
        m_hMenu = nullptr;
    // The globals are cleared only if they still point here, so that a newer instance that has
    // registered itself stays reachable.
    if (g_MainWnd == this)
        g_MainWnd = nullptr;
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

// Can run repeatedly: each pointer is nulled after its delete, and deleting null does nothing.
// EndForRenew calls it at a stage switch, and the destructor calls it again later.
void cMainWnd::DeleteCommandWnds()
{
    delete m_lpWorldMapWnd;
    m_lpWorldMapWnd = nullptr;
    delete m_lpEditOptionDlg;
    m_lpEditOptionDlg = nullptr;
    delete m_lpSheetRate;
    m_lpSheetRate = nullptr;
    // The other windows it opened go with it too, so that none outlives its owner.
    delete m_lpStageSettings;
    m_lpStageSettings = nullptr;
    delete m_lpStageOptionDlg;
    m_lpStageOptionDlg = nullptr;
    delete m_lpDatabaseWnd;
    m_lpDatabaseWnd = nullptr;
    delete m_lpSystemSheet;
    m_lpSystemSheet = nullptr;
    delete m_lpPrjOptionWnd;
    m_lpPrjOptionWnd = nullptr;
}

cPaletteDlg* cMainWnd::PaletteInSlot(int nSlot) const
{
    // The palette and kind of each slot, in slot order (the group info slot last).
    static const int kPaletteOf[kToolGroupInfo][2] = {
        {kPaletteCommon, kPaletteKindBlock}, {kPaletteCommon, kPaletteKindChara}, {kPaletteCommon, kPaletteKindItem},
        {kPaletteStage, kPaletteKindBlock},  {kPaletteStage, kPaletteKindChara},  {kPaletteStage, kPaletteKindItem},
    };
    // The table above is indexed directly by slot number, so reordering the slots must break the
    // build here instead of returning the wrong palette.
    static_assert(kToolCommonBlock == 0 && kToolStageItem + 1 == kToolGroupInfo, "six palette slots, then the group");
    if (nSlot < 0 || nSlot >= kToolGroupInfo || !m_apToolWnd[nSlot])
        return nullptr;
    cPaletteDlg* lpPalette = cPaletteDlg::Instance(kPaletteOf[nSlot][0], kPaletteOf[nSlot][1]);
    // The typed pointer comes from the palette's own registry, not from a cast of the slot. It is
    // returned only when both name the same window.
    return lpPalette == m_apToolWnd[nSlot] ? lpPalette : nullptr;
}

void cMainWnd::EndForRenew()
{
    // What the destructor ends, in its order, the tool windows themselves excepted.
    delete m_lpNewStageDlg;
    m_lpNewStageDlg = nullptr;
    for (int nSlot = 0; nSlot < kToolGroupInfo; ++nSlot) {
        if (cPaletteDlg* lpPalette = PaletteInSlot(nSlot))
            lpPalette->EndDataWindows();
    }
    DeleteCommandWnds();
    StopWorker();
    // Must come before Renew replaces m_PerStage, which would forget bPenStroke while the stroke's
    // edit is still open.
    EndPenStroke();
}

void cMainWnd::UpdateCommandStates()
{
    // The general rules come first and the specific ones after. UpdateMenu and UpdateToolbar also
    // set the undo, redo and layer entries, and the later calls then correct these by the history
    // counts and the edited layer.
    UpdateMenu();
    UpdateToolbar();
    UpdateViewMenu();
    UpdateLayerMenu();
    UpdateLayerButtons();
    UpdateUndoMenu();
    UpdateUndoButtons();
}

void cMainWnd::Renew()
{
    if (!m_hWnd)
        return;
    // Resets the whole per-stage state in one assignment, the minimised flag and any drag sizes
    // included.
    m_PerStage = PerStage();
    StartMouse();

    UpdateTitle();
    if (m_hStatus)
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(""));
    UpdateCommandStates();
    // The view starts at the top-left cell, bars and origin, unless a player is there to centre on.
    if (m_ScrollH.GetPos() != 0)
        m_ScrollH.SetPos(0);
    if (m_ScrollV.GetPos() != 0)
        m_ScrollV.SetPos(0);
    // LayoutView takes the origin from the bars, so they must be at 0 before it. CentreOnPlayer
    // comes after it because it sets positions within the ranges that LayoutView has just given
    // the bars.
    LayoutView();
    CentreOnPlayer();
    EnableWindow(m_hWnd, TRUE);
    if (!IsWindowVisible(m_hWnd))
        ShowWindow(m_hWnd, SW_SHOW);

    // The tool windows, as CreatePaletteWnds leaves new ones: each palette afresh, shown without
    // taking the activation when its layer is edited and its flag is set, else hidden.
    PrepareDataWindows();
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    bool bMissing = false;
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        cDlg* lpWnd = m_apToolWnd[nSlot];
        // An empty slot or one without a window is only noted here; CreatePaletteWnds is called
        // once after the loop.
        if (!lpWnd || !lpWnd->GetHwnd()) {
            bMissing = true;
            continue;
        }
        if (cPaletteDlg* lpPalette = PaletteInSlot(nSlot))
            lpPalette->Renew();
        else
            lpWnd->Draw();
        EnableWindow(lpWnd->GetHwnd(), TRUE);
        if (!ToolWndShown(nSlot, bOpen, g_StageDoc.g_EditLayer, EditConfig))
            ShowWindow(lpWnd->GetHwnd(), SW_HIDE);
        else if (!IsWindowVisible(lpWnd->GetHwnd()))
            ShowWindow(lpWnd->GetHwnd(), SW_SHOWNA);
    }
    // A tool window that could not be made before is made now.
    if (bMissing)
        CreatePaletteWnds();
    OnPaint();
    // A new window under the mouse learns where it is from the move the system sends it; this one
    // is told the same (the cursor cell and the status line follow the mouse, not the top-left).
    POINT pt;
    if (GetCursorPos(&pt)) {
        // WindowFromPoint finds the topmost window at the mouse, so nothing is posted when another
        // window covers this one there. ScreenToClient then converts pt in place, as WM_MOUSEMOVE
        // carries client coordinates.
        const HWND hAt = WindowFromPoint(pt);
        RECT rc;
        if ((hAt == m_hWnd || IsChild(m_hWnd, hAt)) && ScreenToClient(m_hWnd, &pt) && ::GetClientRect(m_hWnd, &rc) &&
            PtInRect(&rc, pt))
            PostMessageA(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    }
}

INT_PTR CALLBACK cMainWnd::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Answering 0 tells the dialog manager that the message was not handled.
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cMainWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    OnCreate();
}

void cMainWnd::OnCreate()
{
    m_hIcon = LoadIconA(m_hInst, MAKEINTRESOURCEA(IDI_EDITOR));
    if (m_hIcon)
        SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    UpdateTitle();

    HWND hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0,
                                   0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MAIN_STATUS)),
                                   m_hInst, nullptr);
    SetStatusBar(hStatus);
    // Simple mode shows a single text across the whole bar, which is why the texts are later sent
    // to SB_SIMPLEID.
    if (hStatus)
        SendMessageA(hStatus, SB_SIMPLE, TRUE, 0);

    m_hMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    if (m_hMenu)
        SetMenu(m_hWnd, m_hMenu);
    CreateToolbar();

    // Needs the menu and toolbar to exist: the update methods return without doing anything when
    // their handle is null.
    UpdateCommandStates();

    // The surface is bound at the largest drawing size, so resizing the window changes only how
    // much of it is copied to the screen.
    cBindBmp bind = {IDC_PICTURE, kDrawMaxW, kDrawMaxH, -1, -1};
    m_Bmp.Attach(this, bind);
    // The toolbar, status bar and menu exist: the window takes its final size around the drawing
    // area.
    FirstLayout();
    LayoutView();

    CentreOnPlayer();

    LoadAccel(nullptr, IDR_MAIN_ACCEL);
    UpdateCtrls();
    // Set last. Until then a WM_SIZE raised by the steps above does no layout, and OnPaint returns
    // at once.
    m_bCreated = 1;
}

void cMainWnd::CreateToolbar()
{
    HWND hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0,
                                    0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MAIN_TOOLBAR)),
                                    m_hInst, nullptr);
    if (!hToolbar)
        return;
    SetToolbar(hToolbar);
    const ToolButton standard[] = {
        {ToolbarButton(STD_FILENEW, IDM_STAGE_NEW, BTNS_BUTTON), "新規作成"},
        {ToolbarButton(STD_FILEOPEN, IDM_STAGE_OPEN, BTNS_BUTTON), "開く"},
        {ToolbarButton(STD_FILESAVE, IDM_SAVE_ALL, BTNS_BUTTON), "上書き保存"},
        {ToolbarSeparator(), nullptr},
        {ToolbarButton(STD_UNDO, IDM_UNDO, BTNS_BUTTON), "元に戻す"},
        {ToolbarButton(STD_REDOW, IDM_REDO, BTNS_BUTTON), "やり直し"},
        {ToolbarSeparator(), nullptr},
    };
    AddToolbarButtons(standard, static_cast<int>(sizeof(standard) / sizeof(standard[0])));
    // Adjacent check-group buttons release one another, so one layer button at a time is pressed;
    // the separators on both sides bound the group. The image numbers start again at 0 for each
    // strip.
    const ToolButton palettes[] = {
        {ToolbarButton(0, IDM_LAYER_BLOCK_BUTTON, BTNS_CHECKGROUP), "ブロックパレット"},
        {ToolbarButton(1, IDM_LAYER_CHARA_BUTTON, BTNS_CHECKGROUP), "キャラパレット"},
        {ToolbarButton(2, IDM_LAYER_ITEM_BUTTON, BTNS_CHECKGROUP), "アイテムパレット"},
    };
    LoadToolbarBitmap(palettes, 3, kPaletteStrip);
    // The separator before the test-play buttons goes with them when their strip is missing.
    TBBUTTON sep = ToolbarSeparator();
    SendMessageA(hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&sep));
    const ToolButton plays[] = {
        {ToolbarButton(0, IDM_TEST_PLAY_BUTTON, BTNS_BUTTON), "テストプレイ"},
        {ToolbarButton(1, IDM_TEST_PLAY_GAME_BUTTON, BTNS_BUTTON), "ゲーム全体のテストプレイ"},
    };
    if (!LoadToolbarBitmap(plays, 2, kTestPlayStrip)) {
        // The last button is then the separator just added. With 7 standard entries, 3 palette
        // buttons and this separator the count is 11, and index 10 is deleted.
        const int nLast = static_cast<int>(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0)) - 1;
        SendMessageA(hToolbar, TB_DELETEBUTTON, nLast, 0);
    }
    SendMessageA(hToolbar, TB_AUTOSIZE, 0, 0);
}

void cMainWnd::LayoutView()
{
    if (!m_hWnd)
        return;
    PlaceViewAndBars(*this, m_Bmp.GetHwnd(), m_ScrollH.GetHwnd(), m_ScrollV.GetHwnd());
    SetCellBarRanges(*this, m_ScrollH.GetHwnd(), m_ScrollV.GetHwnd(), g_Stage.m_nWidth, g_Stage.m_nHeight,
                     kCellPixels);
    // A new range or page can move a bar's position, for instance when the stage became smaller,
    // so the origin is taken from the bars again.
    ReadViewFromBars();
}

void cMainWnd::ReadViewFromBars()
{
    // A bar that does not exist leaves its half of the origin unchanged.
    if (m_ScrollH.GetHwnd())
        m_nViewX = m_ScrollH.GetPos();
    if (m_ScrollV.GetHwnd())
        m_nViewY = m_ScrollV.GetPos();
}

void cMainWnd::CentreOnPlayer()
{
    int x = 0, y = 0;
    // Without a grid or a player the view stays where it is.
    if (g_Stage.m_vBlockGrid.empty() || !g_Stage.FindPlayer(x, y))
        return;
    m_nViewX = CentreOrigin(x, kCentreBackX, kCentreSpanX, g_Stage.m_nWidth);
    m_nViewY = CentreOrigin(y, kCentreBackY, kCentreSpanY, g_Stage.m_nHeight);
    // The bars must get the same position as the origin, or the next ReadViewFromBars would move
    // the view back.
    m_ScrollH.SetPos(m_nViewX);
    m_ScrollV.SetPos(m_nViewY);
}

INT_PTR cMainWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base class handles each message first, so the cases below see its effects. Its result is
    // returned unless a case sets or returns its own.
    INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    bool bRedraw = false;
    switch (uMsg) {
    case WM_SIZE:
        // During creation the bars and the surface may not be ready, so OnCreate does the first
        // layout itself.
        if (m_bCreated)
            LayoutView();
        bRedraw = true;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ReadViewFromBars();
        bRedraw = true;
        break;
    case WM_MOUSEWHEEL:
        OnWheel(wParam);
        bRedraw = true;
        nResult = TRUE;
        break;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        bRedraw = true;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        OnMouse(uMsg, wParam, lParam);
        bRedraw = true;
        break;
    case WM_COMMAND:
        bRedraw = true;
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The picture control asks to be painted. The surface already holds the last drawn view,
        // so it is copied without being drawn again.
        if (wParam == IDC_PICTURE && lpItem) {
            CopyToScreen(lpItem->hDC);
            return TRUE;
        }
        break;
    }
    // RefuseQuitForInput is asked first; when it refuses, the save questions are not put at all.
    // Every path returns here, so the redraw at the end is not reached after the windows have been
    // destroyed.
    case WM_CLOSE:
        // After the save questions the window ends and takes the editor with it (its frame window
        // ends the loop); a window that holds input, or a cancelled question, keeps everything open.
        if (RefuseQuitForInput() || !ConfirmSave())
            return TRUE;
        if (HWND hFrame = g_FrameWnd.GetHwnd())
            DestroyWindow(hFrame);
        else
            EndDlg(0);
        return TRUE;
    case WM_DESTROY: {
        RECT rc;
        // The position is that of the outer window, but the size is that of the drawing area,
        // because the constructor clamps the stored size to the drawing-area limits.
        if (GetWindowRect(hWnd, &rc)) {
            StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndMain], rc.left, rc.top, GetFrame().nUsableW,
                              GetFrame().nUsableH);
        }
        // Written before the end already (WriteChangesBeforeEnd), unless the editor ends otherwise
        // or the window goes at a stage switch. A file another program changed is not asked about
        // as the window goes (the end asked already; a switch leaves the change in memory, to be
        // asked about at the project options' OK or before the end).
        {
            const cChangedFilesKept keep;
            // A failed write is only logged, since the window is already going and nothing here
            // can stop it.
            if (!SavePrjOptionFileIfChanged())
                LogSaveFailure(g_PathTable[kPathPrjOption]);
        }
        // Stops layout and painting for messages that still arrive while the window is being
        // destroyed.
        m_bCreated = 0;
        if (g_MainWnd == this)
            g_MainWnd = nullptr;
        break;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the WM_SYSCOMMAND value itself, so they are masked
        // off before the comparison.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Minimize();
            // A dialog procedure passes its message result through DWLP_MSGRESULT; TRUE then marks
            // the message as handled, so the default minimising of this window does not follow.
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    if (bRedraw && m_bCreated)
        OnPaint();
    return nResult;
}

void cMainWnd::Draw()
{
    OnPaint();
}

void cMainWnd::OnWheel(WPARAM wParam)
{
    // The bar depends on the stage's wheel direction and on whether Ctrl is held. An answer that
    // is neither bar scrolls nothing.
    const int nBar = WheelBar(g_Stage.m_nWheelDir, (LOWORD(wParam) & MK_CONTROL) != 0);
    const int nCells = WheelScrollCells(wParam);
    if (nBar == SB_HORZ)
        m_ScrollH.AddPos(nCells);
    else if (nBar == SB_VERT)
        m_ScrollV.AddPos(nCells);
    ReadViewFromBars();
}

void cMainWnd::OnKeyDown(WPARAM wParam)
{
    // F5, F7 and Space are keys of the accelerator table (so that they act from the tool windows
    // too); what is left are the keys of a selection being dragged.
    switch (wParam) {
    // Virtual key codes of letters equal their capital ASCII codes, so these cases match with or
    // without Shift.
    case 'D':
    case 'Q':
    case 'R':
        OnSelectionKey(wParam);
        break;
    default:
        break;
    }
}

void cMainWnd::OnPaint()
{
    if (!m_bCreated)
        return;
    cBitmap& bmp = Surface();
    if (!bmp.DC())
        return;
    // Black remains wherever nothing is drawn: empty cells, positions beyond the stage edge, and
    // the whole view when no stage is open.
    bmp.Fill(RGB(0, 0, 0));
    if (g_StageDoc.g_StageOpen) {
        DrawGrids(bmp);
        DrawLines(bmp);
        DrawOverlay(bmp);
    }
    // GDI may hold drawing calls back in a batch; the flush finishes them before the surface is
    // copied.
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        CopyToScreen(hDC);
    if (g_StageDoc.g_StageOpen && m_hStatus) {
        std::string text;
        StrFormat(text, "座標 (%d,%d)", g_EditCursor.Column(), g_EditCursor.Row());
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void cMainWnd::DrawGrids(cBitmap& bmp)
{
    const int nCols = GetFrame().nUsableW / kCellPixels;
    const int nRows = GetFrame().nUsableH / kCellPixels;
    // Later layers cover earlier ones: characters are drawn over blocks, and items over both.
    DrawLayer(bmp, g_Stage.m_vBlockGrid, m_nViewX, m_nViewY, nCols, nRows);
    DrawLayer(bmp, g_Stage.m_vCharaGrid, m_nViewX, m_nViewY, nCols, nRows);
    DrawLayer(bmp, g_Stage.m_vItemGrid, m_nViewX, m_nViewY, nCols, nRows);
}

void cMainWnd::DrawLines(cBitmap& bmp)
{
    bmp.Grid(0, 0, GetFrame().nUsableW, GetFrame().nUsableH, kCellPixels, kCellPixels, kGridColour);

    bmp.SetPen(PS_SOLID, 1, kCrossColour);
    bmp.Line(kCrossX1, 0, kCrossX1, kDrawMaxH);
    bmp.Line(kCrossX2, 0, kCrossX2, kDrawMaxH);
    bmp.Line(0, kCrossY1, kDrawMaxW, kCrossY1);
    bmp.Line(0, kCrossY2, kDrawMaxW, kCrossY2);
    bmp.ReleasePen();

    // Entries 0 and 1 are vertical lines placed relative to m_nViewX, entries 2 and 3 horizontal
    // lines relative to m_nViewY. Each is drawn only when its switch in m_bScrollLimit is set.
    const int* lpOn = g_Stage.m_bScrollLimit;
    const int* lpAt = g_Stage.m_nScrollLimit;
    bmp.SetPen(PS_SOLID, 1, kLimitColour);
    if (lpOn[0]) {
        const int x = LimitLineBefore(lpAt[0], m_nViewX);
        bmp.Line(x, 0, x, kDrawMaxH);
    }
    if (lpOn[1]) {
        const int x = LimitLineAfter(lpAt[1], m_nViewX);
        bmp.Line(x, 0, x, kDrawMaxH);
    }
    if (lpOn[2]) {
        const int y = LimitLineBefore(lpAt[2], m_nViewY);
        bmp.Line(0, y, kDrawMaxW, y);
    }
    if (lpOn[3]) {
        const int y = LimitLineAfter(lpAt[3], m_nViewY);
        bmp.Line(0, y, kDrawMaxW, y);
    }
    bmp.ReleasePen();
}

void cMainWnd::CopyToScreen(HDC hDC)
{
    const cBitmap& bmp = m_Bmp.GetBitmap();
    if (!hDC || !bmp.DC())
        return;
    // Only the usable part of the surface is copied, as the surface itself always has the maximum
    // size.
    BitBlt(hDC, 0, 0, GetFrame().nUsableW, GetFrame().nUsableH, bmp.DC(), 0, 0, SRCCOPY);
}

void cMainWnd::Minimize()
{
    // Set before the windows are hidden, so the flag already holds while HideToolWnds runs. It is
    // the frame window that gets minimised, not this one.
    m_PerStage.bMinimized = 1;
    HideToolWnds();
    if (HWND hFrame = g_FrameWnd.GetHwnd())
        ShowWindow(hFrame, SW_MINIMIZE);
}

void cMainWnd::UpdateTitle()
{
    if (!m_hWnd)
        return;
    std::string title = kFrameTitle;
    // A stage without a path, such as one not saved yet, shows the plain frame title.
    if (!g_StageDoc.m_strPath.empty())
        StrFormat(title, "%s  %s", kFrameTitle, g_StageDoc.m_strPath.c_str());
    SetWindowTextA(m_hWnd, title.c_str());
}

void cMainWnd::UpdateMenu()
{
    if (m_hMenu)
        ApplyMenuRules(m_hMenu, g_StageDoc.g_StageOpen != 0);
}

void cMainWnd::UpdateToolbar()
{
    if (!m_hToolbar)
        return;
    // A button that is missing from this list is not enabled or disabled here, so a new toolbar
    // command must be added to it.
    static const UINT kButtons[] = {IDM_STAGE_NEW,          IDM_STAGE_OPEN,         IDM_SAVE_ALL,
                                    IDM_UNDO,               IDM_REDO,               IDM_LAYER_BLOCK_BUTTON,
                                    IDM_LAYER_CHARA_BUTTON, IDM_LAYER_ITEM_BUTTON,  IDM_TEST_PLAY_BUTTON,
                                    IDM_TEST_PLAY_GAME_BUTTON};
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    for (UINT nId : kButtons)
        SendMessageA(m_hToolbar, TB_ENABLEBUTTON, nId, MAKELONG(ToolButtonEnabled(nId, bOpen) ? TRUE : FALSE, 0));
}

void cMainWnd::UpdateLayerButtons()
{
    if (!m_hToolbar)
        return;
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    for (int i = 0; i < kLayerCount; ++i) {
        // Relies on the three button IDs being consecutive and in layer order: layer 2 is
        // IDM_LAYER_BLOCK_BUTTON + 2. UpdateLayerMenu needs the same of the menu IDs.
        const UINT nId = IDM_LAYER_BLOCK_BUTTON + i;
        SendMessageA(m_hToolbar, TB_ENABLEBUTTON, nId, MAKELONG(bOpen ? TRUE : FALSE, 0));
        // Without an open stage no layer button appears pressed, whatever g_EditLayer holds.
        const bool bPressed = bOpen && g_StageDoc.g_EditLayer == i;
        SendMessageA(m_hToolbar, TB_CHECKBUTTON, nId, MAKELONG(bPressed ? TRUE : FALSE, 0));
    }
}

void cMainWnd::UpdateLayerMenu()
{
    if (!m_hMenu)
        return;
    for (int i = 0; i < kLayerCount; ++i)
        CheckMenuItem(m_hMenu, IDM_LAYER_BLOCK + i,
                      MF_BYCOMMAND | (g_StageDoc.g_EditLayer == i ? MF_CHECKED : MF_UNCHECKED));
}

void cMainWnd::UpdateViewMenu()
{
    if (!m_hMenu)
        return;
    const struct
    {
        UINT nId;
        int nSlot;
    } ticks[] = {
        {IDM_TOGGLE_COMMON_PALETTE, kToolCommonBlock},
        {IDM_TOGGLE_STAGE_PALETTE, kToolStageBlock},
        {IDM_TOGGLE_GROUP_INFO, kToolGroupInfo},
    };
    for (const auto& tick : ticks) {
        // m_nExtra holds the visibility flag of a tool window. For the two palette groups the
        // block palette's flag alone decides the tick, not those of the character and item
        // palettes.
        const bool bOn = EditConfig.m_aPlacements[ToolWndPlacement(tick.nSlot)].m_nExtra != 0;
        CheckMenuItem(m_hMenu, tick.nId, MF_BYCOMMAND | (bOn ? MF_CHECKED : MF_UNCHECKED));
    }
}

void cMainWnd::UpdateUndoButtons()
{
    if (!m_hToolbar)
        return;
    const cUndoHistory& undo = g_StageDoc.m_Undo;
    SendMessageA(m_hToolbar, TB_ENABLEBUTTON, IDM_UNDO, MAKELONG(undo.GetUndoCount() > 0 ? TRUE : FALSE, 0));
    SendMessageA(m_hToolbar, TB_ENABLEBUTTON, IDM_REDO, MAKELONG(undo.GetRedoCount() > 0 ? TRUE : FALSE, 0));
}

void cMainWnd::UpdateUndoMenu()
{
    if (!m_hMenu)
        return;
    // Both commands need a stage: without one the items stay grayed whatever the counts.
    const bool bOpen = g_StageDoc.g_StageOpen != 0;
    const cUndoHistory& undo = g_StageDoc.m_Undo;
    EnableMenuItem(m_hMenu, IDM_UNDO, MF_BYCOMMAND | (bOpen && undo.GetUndoCount() > 0 ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m_hMenu, IDM_REDO, MF_BYCOMMAND | (bOpen && undo.GetRedoCount() > 0 ? MF_ENABLED : MF_GRAYED));
}

namespace {
EditorKeyStateSource s_KeyStateSource = nullptr;
} // namespace

EditorKeyStateSource SetEditorKeyStateSource(EditorKeyStateSource source)
{
    EditorKeyStateSource old = s_KeyStateSource;
    s_KeyStateSource = source;
    return old;
}

bool cMainWnd::AllLayersHeld()
{
    // The high bit means that the key is down now. The low bit can be set by an earlier press and
    // is ignored: 0x8001 counts as held, 0x0001 does not.
    const SHORT nState = s_KeyStateSource ? s_KeyStateSource(VK_SHIFT) : GetAsyncKeyState(VK_SHIFT);
    return (nState & 0x8000) != 0;
}

int cMainWnd::LayerMask(int nLayer)
{
    // The order must match the layer numbers, which index the table directly. A layer outside the
    // range gives 0, a mask that covers no grid.
    static const int kMasks[kLayerCount] = {kUndoBlocks, kUndoCharas, kUndoItems};
    return nLayer >= 0 && nLayer < kLayerCount ? kMasks[nLayer] : 0;
}

int cMainWnd::EditMask()
{
    return AllLayersHeld() ? kUndoAll : LayerMask(g_StageDoc.g_EditLayer);
}

void cMainWnd::ResetUndo()
{
    // Both counts are now zero, so the buttons and menu items have to be refreshed at once or they
    // would still offer steps that are gone.
    g_StageDoc.m_Undo.Forget();
    UpdateUndoButtons();
    UpdateUndoMenu();
}

void cMainWnd::PlacePen(int nCell, int nElem)
{
    if (nCell < 0 || nElem < 0)
        return;
    // Read once per cell, so that the three layer tests below agree even if Shift is released in
    // between.
    const bool bAll = AllLayersHeld();
    const int nLayer = g_StageDoc.g_EditLayer;
    // Each layer checks the length of its own pen, since the three can differ. With Shift held,
    // nElem = 3, a block pen of 4 elements and a character pen of 2, the block is placed and the
    // character is skipped.
    if ((bAll || nLayer == kLayerBlock) && nElem < g_StageDoc.g_PenBlock.Size() &&
        nCell < g_Stage.m_vBlockGrid.Size())
        g_Stage.m_vBlockGrid.At(nCell) = g_StageDoc.g_PenBlock.At(nElem);
    if ((bAll || nLayer == kLayerChara) && nElem < g_StageDoc.g_PenChara.Size())
        g_Stage.PlaceChara(nCell, g_StageDoc.g_PenChara.At(nElem));
    if ((bAll || nLayer == kLayerItem) && nElem < g_StageDoc.g_PenItem.Size() && nCell < g_Stage.m_vItemGrid.Size())
        g_Stage.m_vItemGrid.At(nCell) = g_StageDoc.g_PenItem.At(nElem);
}

void cMainWnd::StopWorker()
{
    m_Worker.Exit();
}
