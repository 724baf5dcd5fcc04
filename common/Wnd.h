#pragma once
// cWnd: the base of every window of both programs. A window is created from a dialog resource;
// each class has one static dialog procedure that forwards to one live instance, which handles the
// message through the virtual operations below (OnMessage calls DefaultMessage first).
// The base sizes its window itself: a window is declared by its usable client size, and the base
// adds caption, frame, menu, toolbar, status bar and its own scroll bars around it.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "common/Bitmap.h"
#include "common/MouseState.h"
#include "common/WorkArea.h"

class cDlgManager;

// Window kinds.
enum WndKind : int
{
    kWndPlain = 0,
    kWndPage = 2, // a page of a property sheet
};

// The own scroll bars of a window (SetLayout).
enum OwnBarFlags : int
{
    kOwnBarHorz = 1,
    kOwnBarVert = 2,
};

// No saved initial position.
constexpr int kNoSavedPos = -1000;

// The system metrics that the frame computation reads, taken from the system or given by a test.
struct FrameMetrics
{
    int nCaption;  // SM_CYCAPTION
    int nFrameX;   // SM_CXFRAME (sizing frame)
    int nFrameY;   // SM_CYFRAME
    int nDlgFrameX; // SM_CXDLGFRAME
    int nDlgFrameY; // SM_CYDLGFRAME
    int nHScrollY; // SM_CYHSCROLL
    int nVScrollX; // SM_CXVSCROLL
    int nMenu;     // SM_CYMENU
    static FrameMetrics FromSystem();
};

// What the frame computation needs to know about one window.
struct FrameInput
{
    LONG_PTR style;
    int nClientW; // system client area: usable area, toolbar, status bar and own bars
    int nClientH;
    int bMenu;
    int nMenuHeight; // the menu's height (kind 0: the system's, other kinds: measured)
    int nOwnBars;    // kOwnBarHorz | kOwnBarVert
    int nToolbarH;   // 0 without a toolbar
    int nStatusH;    // 0 without a status bar
};

// The reservations around the usable area, in pixels.
struct FrameLayout
{
    int nLeft;
    int nRight;  // right frame plus the system vertical bar
    int nTop;    // caption, top frame and menu
    int nBottom; // bottom frame plus the system horizontal bar
    int nToolbar;
    int nOwnBottom; // own horizontal bar and status bar
    int nOwnRight;  // own vertical bar
    int nFrameW;    // left + right
    int nFrameH;    // top + bottom
    int nExtraW;    // own vertical bar
    int nExtraH;    // toolbar, status bar and own horizontal bar
    int nWindowW;   // outer size
    int nWindowH;
    int nUsableX; // origin of the usable area in the system client area
    int nUsableY;
    int nUsableW;
    int nUsableH;
};

FrameLayout ComputeFrame(const FrameInput& in, const FrameMetrics& m);

// A toolbar button and its tooltip text.
struct ToolButton
{
    TBBUTTON button;
    const char* lpTip;
};

class cWnd
{
public:
    struct Accel
    {
        HACCEL hAccel;
        HWND hTarget;
    };

    cWnd();
    // Placed relative to a parent window object (FitToParent); nMode != 0 centres on it.
    cWnd(cWnd* lpParent, int nMode);
    // Placed relative to the window whose handle lies at lpOwnerHwnd.
    cWnd(const HWND* lpOwnerHwnd, int nMode);
    virtual ~cWnd() = default;
    cWnd(const cWnd&) = delete;
    cWnd& operator=(const cWnd&) = delete;

    // The per-frame hook of tool windows.
    virtual void Tick() {}
    // The hook at the start of every command: the window's command handler runs only when it
    // returns non-zero. The base takes every command.
    virtual int AcceptCommand(WPARAM /*wParam*/) { return 1; }
    virtual void OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnMouseMove(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnLButtonDown(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnRButtonDown(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnLButtonDblClk(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnRButtonDblClk(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnLButtonUp(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnRButtonUp(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    // Every message of the window; classes call DefaultMessage first, then handle their own.
    // The result is the dialog procedure's result.
    virtual INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR DefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual void RefreshLists() {}
    // Called between BeginPaint and EndPaint.
    virtual void Draw() {}

    // Remembers the resource, the parent window and the registry; the instance is the main
    // window's (this program's module while there is none).
    void InitCreate(int nResId, HWND hParent, cDlgManager* lpManager);

    // Layout (see the header comment). nOwnBars: kOwnBarHorz | kOwnBarVert.
    void SetLayout(int nClientW, int nClientH, int nMinW, int nMinH, int nMaxW, int nMaxH, LONG_PTR style,
                   int bMenu, int bToolbar, int bStatus, int nFurther, int nOwnBars);
    // Re-reads the style and the client rectangle of the window, then RecalcFrame.
    void RefreshFrame();
    void RecalcFrame();
    void GetMinMax(MINMAXINFO* lpInfo) const;
    int GetFullWidth() const;
    int GetFullHeight() const;
    // The system client rectangle; empty while there is no window.
    RECT GetClientRect() const;
    POINT GetWindowPos() const;
    void MoveTo(int x, int y);
    void ResizeAt(int x, int y, int nClientW, int nClientH);
    void ResizeKeepPos(int nClientW, int nClientH);
    void AddStyle(LONG_PTR bits);
    void RemoveStyle(LONG_PTR bits);
    void Enable(int bEnable);
    void Show(int bShow);
    int GetToolbarHeight() const;
    int GetStatusBarHeight() const;
    // Places the window next to its parent or owner, or at the saved initial position, on the
    // monitors' work areas (FitOnMonitors).
    void FitToParent();
    void SetSavedPos(int x, int y);
    // A place remembered from an earlier run: FitToParent keeps it where the monitors' work areas as
    // they are now show enough of the window's caption bar to take it (PlaceRemembered), moved onto
    // them where it sticks out, and otherwise places the window at the fallback, as SetSavedPos would.
    void SetRememberedPos(POINT ptRemembered, POINT ptFallback);
    // Where FitToParent places the window: next to a parent window object, or next to the window
    // whose handle lies at lpOwnerHwnd; nMode != 0 centres on it.
    void SetPlacementParent(cWnd* lpParent, int nMode);
    void SetPlacementOwner(const HWND* lpOwnerHwnd, int nMode);

    // Loads an accelerator table that applies while this window (or, with a target, while the
    // target has the focus) is active; returns the number of tables.
    int LoadAccel(HWND hTarget, int nTableId);
    const std::vector<Accel>& GetAccels() const { return m_Accels; }
    // A tool window passes its owner's keys on: while the tool window is active, the keys of the
    // owner's own accelerator tables act in the owner as they do while the owner is active
    // (cDlgManager::PreTranslate, after the tool window's own tables). The owner counts only while
    // it is registered with the same manager; null: none.
    void SetKeyOwner(const cWnd* lpOwner) { m_lpKeyOwner = lpOwner; }
    const cWnd* GetKeyOwner() const { return m_lpKeyOwner; }

    // Adds the common-controls standard small bitmaps to the toolbar, then the buttons (bitmap
    // indexes offset by the first image added) with their tooltips.
    void AddToolbarButtons(const ToolButton* lpButtons, int nCount);
    // Loads a strip of nCount 16 x 15 images from the file and adds the buttons over it; nothing
    // when the file cannot be loaded. 1 when the buttons were added.
    int LoadToolbarBitmap(const ToolButton* lpButtons, int nCount, const char* lpFile);
    // A tooltip for a toolbar button (nPos: the button's index, -1 the last button), a tool of the
    // window's one tooltip window (made with the first).
    void AddTooltip(const ToolButton& button, int nPos);
    // The popup menu at the last sampled mouse position.
    void TrackPopup(HMENU hMenu);
    // One-shot: 1 when the right button has just been released over this active window, the left
    // one being up; the latch re-arms once the right button is up again.
    int RightClickReleased();

    // Samples the cursor into the current mouse state; 0 (and nothing changed) when it lies
    // outside the usable area and bAcceptOutside is 0.
    int MouseState(int bAcceptOutside, int nFlags);
    // The mouse as a window starts with it (OnInitDialog, and a window that starts afresh in
    // place): a first sample wherever the cursor is, the previous sample the same, and the
    // right-click latch armed unless the right button is held.
    void StartMouse();

    HWND GetHwnd() const { return m_hWnd; }
    int GetKind() const { return m_nKind; }
    int GetResId() const { return m_nResId; }
    HINSTANCE GetInstance() const { return m_hInst; }
    HWND GetParentHwnd() const { return m_hParent; }
    DLGPROC GetDlgProc() const { return m_lpDlgProc; }
    cDlgManager* GetManager() const { return m_lpManager; }
    HWND GetSheetHwnd() const { return m_hSheet; }
    void SetSheetHwnd(HWND hSheet) { m_hSheet = hSheet; }
    const FrameLayout& GetFrame() const { return m_Frame; }
    const cMouseState& GetMouse() const { return m_Mouse; }
    const cMouseState& GetPrevMouse() const { return m_PrevMouse; }
    POINT GetMouseScreen() const { return m_ptMouseScreen; }
    void SetToolbar(HWND hToolbar) { m_hToolbar = hToolbar; }
    void SetStatusBar(HWND hStatus) { m_hStatus = hStatus; }
    HWND GetToolbar() const { return m_hToolbar; }
    HWND GetStatusBar() const { return m_hStatus; }
    void SetDrawingArea(int bOn) { m_bDrawingArea = bOn; }
    // True while this window is the active one: for a page, its sheet is active and it is the
    // sheet's current page.
    bool IsActiveWindow() const;

protected:
    // The static dialog procedure of the derived class.
    void SetDlgProc(DLGPROC lpProc) { m_lpDlgProc = lpProc; }
    // The first layout, once the toolbar and status bar that the layout asks for exist.
    void FirstLayout();

    // Identity.
    HWND m_hWnd = nullptr;
    int m_nKind = kWndPlain;
    HINSTANCE m_hInst = nullptr;
    int m_nResId = 0;
    HWND m_hParent = nullptr;
    DLGPROC m_lpDlgProc = nullptr;
    cDlgManager* m_lpManager = nullptr;
    HWND m_hSheet = nullptr;

    // Drawing surfaces of the derived windows.
    cBitmap m_bmDraw[2];

    // Mouse.
    cMouseState m_Mouse;
    cMouseState m_PrevMouse;
    int m_bRightLatch = 0;
    POINT m_ptMouseScreen = {0, 0};

    // Layout.
    int m_bHasLayout = 0;
    int m_nInitW = 0;
    int m_nInitH = 0;
    RECT m_rcClient = {0, 0, 0, 0};
    int m_nMinW = 0;
    int m_nMinH = 0;
    int m_nMaxW = 0;
    int m_nMaxH = 0;
    LONG_PTR m_Style = 0;
    int m_bMenu = 0;
    int m_bToolbar = 0;
    int m_bStatus = 0;
    int m_nFurther = 0;
    int m_nOwnBars = 0;
    FrameLayout m_Frame = {};
    HWND m_hToolbar = nullptr;
    HWND m_hStatus = nullptr;
    // The tooltip window of the toolbar's buttons (one for all of them).
    HWND m_hTooltip = nullptr;
    POINT m_ptPos = {0, 0};
    POINT m_ptSaved = {kNoSavedPos, kNoSavedPos};
    // Set by SetRememberedPos until FitToParent has decided between m_ptSaved and the fallback.
    int m_bRemembered = 0;
    POINT m_ptFallback = {kNoSavedPos, kNoSavedPos};

    std::vector<Accel> m_Accels;
    const cWnd* m_lpKeyOwner = nullptr;

    // Flags.
    int m_bDrawingArea = 0;
    int m_bLayoutDone = 0;
    int m_bInCommand = 0;

    // Placement.
    cWnd* m_lpParentWnd = nullptr;
    const HWND* m_lpOwnerHwnd = nullptr;
    int m_nPlaceMode = 0;
};
