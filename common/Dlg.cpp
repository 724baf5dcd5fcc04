/*
 * Runs dialog windows made from resources, modal or modeless, from creation through their messages
 * to teardown. DoModal and CreateModeless hide or disable other windows through the manager and
 * create the window; OnInitDialog then ties it to its object by a window property and a replaced
 * window procedure, and sets up the frame, the own scroll bars and the keyboard hook.
 * DefaultMessage passes notifications, keys and scrolling to the controls listed in m_Ctrls, and
 * OnCtrlNotify does so for commands. EndDlg stores the result, empties that list and gives the
 * other windows back before its own goes. The scroll bar ids and the auto-scroll counters are
 * shared by all dialogs.
 */
#include "common/Dlg.h"

#include "common/DlgManager.h"
#include "common/MsgBox.h"

namespace {
// Name of the window property that holds the cDlg pointer; FromHwnd finds the object by it.
const char kDlgProp[] = "DLG_CLASS";
// OnInitDialog reads these ids when it attaches the own bars, so SetScrollBarIds has to run before
// a dialog with own bars opens.
WORD s_nScrollIdH = 0;
WORD s_nScrollIdV = 0;
} // namespace

void SetScrollBarIds(WORD nHorzId, WORD nVertId)
{
    s_nScrollIdH = nHorzId;
    s_nScrollIdV = nVertId;
}

WORD GetScrollBarIdHorz()
{
    return s_nScrollIdH;
}

WORD GetScrollBarIdVert()
{
    return s_nScrollIdV;
}

// Tells whether a command's notification code means a new value for that kind of control. An edit
// counts at EN_UPDATE but not at EN_KILLFOCUS; checks and sliders count with any code.
bool CommandChangesValue(int nKind, WORD nCode)
{
    switch (nKind) {
    case kCtrlButton:
        return nCode == BN_CLICKED;
    case kCtrlEditNum:
    case kCtrlEditStr:
        return nCode == EN_UPDATE;
    case kCtrlCheck:
    case kCtrlSlider:
        return true;
    case kCtrlCombo:
        return nCode == CBN_SELCHANGE;
    default:
        return false;
    }
}

// Returns the id of the control whose value the command changed, or 0 for none. Null entries are
// skipped, and the search goes on past a control that has the id but fails the other tests.
WORD CtrlFromCommandIn(const std::vector<cCtrl*>& ctrls, WPARAM wParam)
{
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    for (const cCtrl* c : ctrls) {
        // A control busy putting a text of the program's into itself notifies no change of value.
        if (c && c->GetId() == id && CommandChangesValue(c->GetKind(), code) && !c->IsBusy())
            return id;
    }
    return 0;
}

// The result is not clamped: a line up at position 0 gives -1, and a page down from 20 with a page
// of 10 gives 30. ScrollOwnBar therefore hands it to the bar's SetPos and goes on with the
// position that returns. Codes without a case, such as SB_ENDSCROLL, keep the position.
int NextScrollPos(int nCode, const SCROLLINFO& si)
{
    int page = static_cast<int>(si.nPage);
    switch (nCode) {
    case SB_LINEUP: // SB_LINELEFT
        return si.nPos - 1;
    case SB_LINEDOWN: // SB_LINERIGHT
        return si.nPos + 1;
    case SB_PAGEUP: // SB_PAGELEFT
        return si.nPos - page;
    case SB_PAGEDOWN: // SB_PAGERIGHT
        return si.nPos + page;
    case SB_THUMBTRACK:
        return si.nTrackPos;
    case SB_TOP:
        return si.nMin;
    case SB_BOTTOM:
        return si.nMax;
    default:
        return si.nPos;
    }
}

// Home and End page sideways, while Page Up and Page Down page vertically. For any other key the
// result is false and both outputs stay untouched, so the caller must test the result before it
// uses them.
bool KeyToScroll(WPARAM vk, UINT* lpMsg, int* lpCode)
{
    UINT msg;
    int code;
    switch (vk) {
    case VK_PRIOR:
        msg = WM_VSCROLL, code = SB_PAGEUP;
        break;
    case VK_NEXT:
        msg = WM_VSCROLL, code = SB_PAGEDOWN;
        break;
    case VK_END:
        msg = WM_HSCROLL, code = SB_PAGERIGHT;
        break;
    case VK_HOME:
        msg = WM_HSCROLL, code = SB_PAGELEFT;
        break;
    case VK_LEFT:
        msg = WM_HSCROLL, code = SB_LINELEFT;
        break;
    case VK_UP:
        msg = WM_VSCROLL, code = SB_LINEUP;
        break;
    case VK_RIGHT:
        msg = WM_HSCROLL, code = SB_LINERIGHT;
        break;
    case VK_DOWN:
        msg = WM_VSCROLL, code = SB_LINEDOWN;
        break;
    default:
        return false;
    }
    *lpMsg = msg;
    *lpCode = code;
    return true;
}

namespace {
AutoScrollCounters s_AutoScroll = {0, 0, 0, 0};

// One side: the counter grows; far beyond the edge every sample steps, near it every 8th.
bool SideStep(int nBeyond, int& counter)
{
    // A point inside this edge leaves the counter as it is; it goes back to 0 on a step or by
    // ResetAutoScroll.
    if (nBeyond <= 0)
        return false;
    ++counter;
    if (nBeyond > kAutoScrollNear || counter >= kAutoScrollEvery) {
        counter = 0;
        return true;
    }
    return false;
}
} // namespace

// Turns a point and a w by h area into a step of -1, 0 or 1 per axis. Inside means 0 to w - 1:
// with w = 100, x = 99 gives 0 beyond the right edge and x = 100 gives 1, just as x = -1 gives 1
// beyond the left. Each edge has its own counter, so a corner can step both axes at different
// samples.
void AutoScrollStep(int x, int y, int w, int h, AutoScrollCounters& c, int* lpStepH, int* lpStepV)
{
    int dx = 0, dy = 0;
    if (SideStep(-x, c.nLeft))
        dx -= 1;
    if (SideStep(x - w + 1, c.nRight))
        dx += 1;
    if (SideStep(-y, c.nUp))
        dy -= 1;
    if (SideStep(y - h + 1, c.nDown))
        dy += 1;
    *lpStepH = dx;
    *lpStepV = dy;
}

void ResetAutoScroll()
{
    s_AutoScroll = {0, 0, 0, 0};
}

// Takes one sample of the last mouse position against the usable area and moves the own bars. Each
// output is written only when its axis steps, so callers preset it or test the result. The return
// of 1 means a step was due, whatever position AddPos came back with.
int cDlg::AutoScroll(int* lpPosH, int* lpPosV)
{
    int dx = 0, dy = 0;
    AutoScrollStep(m_Mouse.x, m_Mouse.y, m_Frame.nUsableW, m_Frame.nUsableH, s_AutoScroll, &dx, &dy);
    int moved = 0;
    if (dx) {
        int pos = m_ScrollH.AddPos(dx);
        if (lpPosH)
            *lpPosH = pos;
        moved = 1;
    }
    if (dy) {
        int pos = m_ScrollV.AddPos(dy);
        if (lpPosV)
            *lpPosV = pos;
        moved = 1;
    }
    return moved;
}

cDlg::cDlg(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager)
{
    m_nKind = nKind;
    InitCreate(nResId, lpParent, lpManager);
}

// The window itself is not destroyed here. The property is compared with this object because
// Windows can reuse a handle value, and the window now behind it may belong to another dialog.
cDlg::~cDlg()
{
    // An object that goes before its window leaves the window unable to reach it.
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kDlgProp) == this) {
        if (m_lpSavedProc)
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpSavedProc));
        RemovePropA(m_hWnd, kDlgProp);
    }
    if (m_lpManager)
        m_lpManager->Remove(this);
}

// The parent's window handle is read at this moment, not when the dialog opens. The cleared saved
// procedure makes OnInitDialog tie the next window.
void cDlg::InitCreate(int nResId, cDlg* lpParent, cDlgManager* lpManager)
{
    m_lpParentDlg = lpParent;
    m_lpSavedProc = nullptr;
    cWnd::InitCreate(nResId, lpParent ? lpParent->GetHwnd() : nullptr, lpManager);
}

void cDlg::ConstructAt(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager, int x, int y)
{
    m_nKind = nKind;
    InitCreate(nResId, lpParent, lpManager);
    SetPlacementOwner(nullptr, 0);
    SetSavedPos(x, y);
}

void cDlg::ConstructWithOwner(int nResId, cDlg* lpParent, int nKind, cDlgManager* lpManager,
                              const HWND* lpOwnerHwnd, int nPlaceMode)
{
    m_nKind = nKind;
    InitCreate(nResId, lpParent, lpManager);
    SetPlacementOwner(lpOwnerHwnd, nPlaceMode);
}

// The handle given here becomes the parent that DoModal and CreateModeless pass to the system.
void cDlg::SetSheet(cPropSheet* lpSheet, HWND hParent)
{
    m_lpSheet = lpSheet;
    m_hParent = hParent;
    m_nKind = kWndPage;
}

cDlg* cDlg::FromHwnd(HWND hWnd)
{
    return hWnd ? static_cast<cDlg*>(GetPropA(hWnd, kDlgProp)) : nullptr;
}

// Remembers exactly which windows the manager changed, so that RestoreOthers can undo that and no
// more. The two flags work independently.
void cDlg::HideOthers(int nShowFlags)
{
    if (!m_lpManager)
        return;
    if (nShowFlags & kDlgHideOthers)
        m_vHidden = m_lpManager->HideShown(this);
    if (nShowFlags & kDlgDisableOthers)
        m_vDisabled = m_lpManager->DisableEnabled(this);
}

void cDlg::RestoreOthers()
{
    // Exactly the windows this dialog hid or disabled: a window that was hidden or disabled before
    // (the stage editor behind the database window) stays so.
    std::vector<HWND> hidden;
    // Swapping the lists out first leaves the members empty, so a second call does nothing. That
    // matters because EndDlg calls this, and WM_DESTROY calls it again while the window goes.
    std::vector<HWND> disabled;
    hidden.swap(m_vHidden);
    disabled.swap(m_vDisabled);
    if (!m_lpManager)
        return;
    m_lpManager->ShowAgain(hidden);
    m_lpManager->EnableAgain(disabled);
}

// Blocks until the dialog ends. The result is what EndDlg stored in m_nResult, not the return
// value of DialogBoxParamA, so it stays 0 when the window could not be made. Calling it while the
// window is open returns 0 at once.
INT_PTR cDlg::DoModal(int nShowFlags)
{
    if (m_hWnd)
        return 0;
    m_nResult = 0;
    m_Ctrls.clear();
    m_bModeless = 0;
    // A modal dialog opened from a window that already had the keyboard hooked must leave the hook
    // in place; it is removed afterwards only if there was none before.
    bool hookedBefore = IsKeyboardHooked();
    HideOthers(nShowFlags);
    DialogBoxParamA(m_hInst, MAKEINTRESOURCEA(m_nResId), m_hParent, m_lpDlgProc, 0);
    m_hWnd = nullptr;
    RestoreOthers();
    if (!hookedBefore)
        UnhookKeyboard();
    return m_nResult;
}

// An open window is ended first, and nothing is created if m_hWnd is still set after that. Returns
// 1 when the new window exists, shown or hidden as bShow says.
int cDlg::CreateModeless(int nShowFlags, int bShow)
{
    if (m_hWnd)
        EndDlg(0);
    if (m_hWnd)
        return 0;
    // Set after EndDlg, which picks DestroyWindow or EndDialog by the old mode, and before the
    // creation, during which OnInitDialog already reads it.
    m_bModeless = 1;
    HideOthers(nShowFlags);
    HWND hWnd = CreateDialogParamA(m_hInst, MAKEINTRESOURCEA(m_nResId), m_hParent, m_lpDlgProc, 0);
    if (!hWnd) {
        // No window came up to give the others back later, so it is done here.
        RestoreOthers();
        ReportNoResources();
        return 0;
    }
    m_hWnd = hWnd;
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return 1;
}

// Safe to call without a window: the result is still stored and the control list emptied. The list
// holds plain pointers and does not free the controls.
void cDlg::EndDlg(INT_PTR nResult)
{
    m_nResult = nResult;
    m_Ctrls.clear();
    if (!m_hWnd)
        return;
    // The other windows come back before this one goes: the system gives the activation to the
    // owner only when it is enabled then, and otherwise to some other window, maybe another
    // program's (the editor then stops its idle work until the next input comes).
    RestoreOthers();
    if (m_bModeless)
        DestroyWindow(m_hWnd);
    else
        EndDialog(m_hWnd, nResult);
}

// Works on modeless dialogs with a living window and does nothing otherwise. A dialog that the
// manager cannot unregister, or that has no manager, is reported to the user.
void cDlg::DestroyWnd()
{
    if (!m_bModeless || !m_hWnd || !IsWindow(m_hWnd))
        return;
    EndDlg(0);
    if (!m_lpManager || !m_lpManager->Unregister(this))
        ShowError("%s", "ウインドウの破棄に失敗！");
}

void cDlg::AddCtrl(cCtrl* lpCtrl)
{
    if (lpCtrl)
        m_Ctrls.push_back(lpCtrl);
}

void cDlg::UpdateCtrls()
{
    UpdateCtrlsExcept(nullptr);
}

// Skips by id, not by pointer, so another control with the same id is left out too. The walk is
// over the list itself: an UpdateCtrl must not add or remove controls.
void cDlg::UpdateCtrlsExcept(const cCtrl* lpCtrl)
{
    m_bUpdating = 1;
    for (cCtrl* c : m_Ctrls) {
        if (lpCtrl && c->GetId() == lpCtrl->GetId())
            continue;
        c->UpdateCtrl();
    }
    m_bUpdating = 0;
}

void cDlg::UpdateCtrlsLocked()
{
    LockUpdates();
    UpdateCtrls();
    UnlockUpdates();
}

void cDlg::UpdateCtrlsExceptLocked(const cCtrl* lpCtrl)
{
    LockUpdates();
    UpdateCtrlsExcept(lpCtrl);
    UnlockUpdates();
}

void cDlg::StoreCtrls()
{
    for (cCtrl* c : m_Ctrls)
        c->StoreCtrl();
}

WORD cDlg::CtrlFromCommand(WPARAM wParam) const
{
    return CtrlFromCommandIn(m_Ctrls, wParam);
}

void cDlg::RefreshLists()
{
    for (cCtrl* c : m_Ctrls) {
        if (c->GetKind() == kCtrlList)
            c->Refresh();
    }
}

void cDlg::OnCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    OnCtrlNotify(wParam);
}

void cDlg::OnCtrlNotify(WPARAM wParam)
{
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    // A notification may end the dialog and empty the list: walk a copy.
    std::vector<cCtrl*> ctrls(m_Ctrls.begin(), m_Ctrls.end());
    // The first control with this id that handles the code ends the search; one that does not lets
    // it go on to the next with the same id. The copy holds pointers, so the control objects
    // themselves must outlive the walk.
    for (cCtrl* c : ctrls) {
        if (c->GetId() != id)
            continue;
        bool taken = true;
        switch (c->GetKind()) {
        case kCtrlEditNum:
        case kCtrlEditStr:
            if (code == EN_UPDATE)
                c->OnChange();
            else if (code == EN_KILLFOCUS)
                c->OnKillFocus();
            else
                taken = false;
            break;
        case kCtrlCombo:
            if (code == CBN_SELCHANGE)
                c->OnChange();
            else
                taken = false;
            break;
        case kCtrlList:
            if (code == LBN_SELCHANGE)
                c->OnChange();
            else if (code == LBN_KILLFOCUS)
                c->OnKillFocus();
            else
                taken = false;
            break;
        default:
            taken = false;
            break;
        }
        if (taken)
            break;
    }
    // The list boxes redraw once after the command: their hook fills them with redraw off, and
    // the same path turns redraw back on so that a list never stops repainting.
    for (cCtrl* c : ctrls) {
        if (c->GetKind() != kCtrlList)
            continue;
        HWND h = c->GetHwnd();
        if (h)
            SendMessageA(h, WM_SETREDRAW, FALSE, 0);
        c->AfterCommand();
        // AfterCommand may have closed the dialog, so the handle taken before it is tested again.
        if (h && IsWindow(h)) {
            SendMessageA(h, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(h, nullptr, TRUE);
        }
    }
}

void cDlg::CenterOnDesktop()
{
    HWND hWnd = GetHwnd();
    RECT desk;
    RECT win;
    if (!hWnd || !GetWindowRect(GetDesktopWindow(), &desk) || !GetWindowRect(hWnd, &win))
        return;
    // The window's present position cancels out, leaving half the free space: on a desktop 1920
    // wide, a window 400 wide goes to x = (1920 - 400) / 2 = 760.
    KeepInWorkAreaAt(hWnd, {(win.left + desk.right - win.right) / 2, (win.top + desk.bottom - win.bottom) / 2});
}

// Lays the horizontal bar along the bottom edge and the vertical one along the right edge, in the
// system's bar thickness. It runs at start-up and on every WM_SIZE; a bar without a window is
// skipped.
void cDlg::PlaceOwnBars()
{
    if (!m_hWnd)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (m_ScrollH.GetHwnd()) {
        int h = GetSystemMetrics(SM_CYHSCROLL);
        MoveWindow(m_ScrollH.GetHwnd(), 0, rc.bottom - h, rc.right, h, TRUE);
    }
    if (m_ScrollV.GetHwnd()) {
        int w = GetSystemMetrics(SM_CXVSCROLL);
        MoveWindow(m_ScrollV.GetHwnd(), rc.right - w, 0, w, rc.bottom, TRUE);
    }
}

// Handles a scroll message for an own bar, matched by the handle in lParam, then offers it to the
// controls until one takes it.
void cDlg::ScrollOwnBar(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HWND hBar = reinterpret_cast<HWND>(lParam);
    cCtrlScroll* bar = nullptr;
    if (hBar && hBar == m_ScrollH.GetHwnd())
        bar = &m_ScrollH;
    else if (hBar && hBar == m_ScrollV.GetHwnd())
        bar = &m_ScrollV;
    if (bar) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        // SIF_ALL also fetches nTrackPos, the full 32-bit thumb position; the message itself
        // carries just 16 bits of it.
        si.fMask = SIF_ALL;
        GetScrollInfo(hBar, SB_CTL, &si);
        int newPos = bar->SetPos(NextScrollPos(LOWORD(wParam), si));
        // The dialog is redrawn only when the position really changed.
        if (newPos != si.nPos)
            Draw();
    }
    std::vector<cCtrl*> ctrls(m_Ctrls.begin(), m_Ctrls.end());
    for (cCtrl* c : ctrls) {
        if (c->OnScroll(uMsg, wParam, lParam))
            break;
    }
}

// The base class sees the message first and its result is what gets returned; the work below never
// changes that result.
INT_PTR cDlg::DefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = cWnd::DefaultMessage(hWnd, uMsg, wParam, lParam);

    // Clicking an own bar can give it the focus; it is moved on to the m_Bmp window here, after
    // whichever message comes next.
    if (m_bDrawingArea && m_Bmp.GetHwnd()) {
        HWND hFocus = GetFocus();
        if (hFocus && (hFocus == m_ScrollH.GetHwnd() || hFocus == m_ScrollV.GetHwnd()))
            SetFocus(m_Bmp.GetHwnd());
    }

    switch (uMsg) {
    case WM_DESTROY:
        RestoreOthers();
        break;
    case WM_SIZE:
        PlaceOwnBars();
        break;
    case WM_NOTIFY: {
        std::vector<cCtrl*> ctrls(m_Ctrls.begin(), m_Ctrls.end());
        for (cCtrl* c : ctrls) {
            if (c->OnNotify(wParam, lParam))
                break;
        }
        break;
    }
    case WM_KEYDOWN: {
        UINT msg;
        int code;
        if (KeyToScroll(wParam, &msg, &code)) {
            HWND hBar = msg == WM_HSCROLL ? m_ScrollH.GetHwnd() : m_ScrollV.GetHwnd();
            // Posted with the bar's handle in lParam, so that ScrollOwnBar treats the key like a
            // click on the bar. Without that bar the handle is null and the message reaches the
            // controls alone.
            PostMessageA(hWnd, msg, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(hBar));
        }
        // Controls get keys this way in modal dialogs only.
        if (!m_bModeless) {
            std::vector<cCtrl*> ctrls(m_Ctrls.begin(), m_Ctrls.end());
            for (cCtrl* c : ctrls)
                c->OnKey(wParam, lParam, IsHookCtrlHeld());
        }
        break;
    }
    case WM_INITDIALOG:
        OnInitDialog(wParam, lParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollOwnBar(uMsg, wParam, lParam);
        break;
    case kMsgHookSpecialKey:
        // Sent back as an ordinary WM_KEYDOWN, so hooked keys take the same path as the case
        // above.
        SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
        break;
    default:
        break;
    }
    return result;
}

// Passes everything on to the procedure it replaced. That pointer is copied first because
// WM_NCDESTROY, the last message of a window, clears the member and still has to be passed on.
LRESULT CALLBACK cDlg::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cDlg* self = FromHwnd(hWnd);
    if (!self || !self->m_lpSavedProc)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    WNDPROC saved = self->m_lpSavedProc;
    if (uMsg == WM_NCDESTROY) {
        // The window goes: untie it, so that the object's next window is tied afresh.
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        RemovePropA(hWnd, kDlgProp);
        self->m_lpSavedProc = nullptr;
    }
    return CallWindowProcA(saved, hWnd, uMsg, wParam, lParam);
}

// Runs inside the creation call, before CreateModeless stores the handle it gets back, so m_hWnd
// must already be set by then. Controls belong to one window's lifetime: the list starts empty
// here, and those added earlier are dropped.
void cDlg::OnInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_Ctrls.clear();
    if (m_bModeless && m_lpManager)
        m_lpManager->Add(this);

    // Ties the window once. A second pass would save SubclassProc as its own predecessor, and
    // every message would then call itself without end. The property goes in first because
    // SubclassProc finds the object through it.
    if (!m_lpSavedProc) {
        SetPropA(m_hWnd, kDlgProp, this);
        m_lpSavedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cDlg::SubclassProc)));
    }

    // A declared layout with a client size places the window by that size; without one (or with
    // a client size of 0) the frame is taken from the window as the resource made it.
    if (m_bHasLayout && m_nInitW > 0 && m_nInitH > 0)
        RecalcFrame();
    else
        RefreshFrame();

    if (m_nOwnBars & kOwnBarHorz) {
        ScrollBind bind{};
        bind.nId = s_nScrollIdH;
        bind.nBar = SB_CTL;
        bind.bRedraw = 1;
        m_ScrollH.Attach(this, bind);
        AddCtrl(&m_ScrollH);
        m_ScrollH.SetPos(0);
    }
    if (m_nOwnBars & kOwnBarVert) {
        ScrollBind bind{};
        bind.nId = s_nScrollIdV;
        bind.nBar = SB_CTL;
        bind.bRedraw = 1;
        m_ScrollV.Attach(this, bind);
        AddCtrl(&m_ScrollV);
        m_ScrollV.SetPos(0);
    }
    // Needs the bars attached above, since it skips a bar without a window.
    PlaceOwnBars();

    FitToParent();

    // A failed hook is reported, but the dialog opens all the same.
    if (!m_Hook.Set(m_hWnd, m_bModeless))
        ShowError("%s", "KeyboardHookに失敗!");

    StartMouse();

    // The declared size replaces the one the place above was chosen for: a window it makes reach
    // past the work area's edge is brought back inside.
    if (m_nInitW > 0 && m_nInitH > 0) {
        ResizeKeepPos(m_nInitW, m_nInitH);
        m_ptPos = KeepInWorkArea(m_hWnd);
    }
}
