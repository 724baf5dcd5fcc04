/*
 * Runs the palette in which the template events of the world map are listed, edited and picked as
 * the pen. The list works directly on g_WorldMap.m_vTemplateEvents, so what it does there needs no
 * OK to take effect. Commands reach OnCommand, which changes the list and then calls SyncSelection
 * to carry the chosen template into g_WorldMapEdit, the state shared with the map window.
 * Inserting and editing go through RunEventDialog. The window's place is written to EditConfig
 * when the window is destroyed.
 */
#include "editor/app/worldmap/EventPaletteDlg.h"

#include <string>

#include "common/StrUtil.h"
#include "common/UiSeam.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldEventDlg.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/controls/BindRows.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/WndPlacement.h"
#include "resources/EditorResource.h"

cEventPaletteDlg* cEventPaletteDlg::s_lpLive = nullptr;

namespace {
constexpr int kMinTemplates = 1;
constexpr int kMaxTemplates = 99;
constexpr int kLayoutMin = 100;
constexpr int kLayoutMaxW = 640;
constexpr int kLayoutMaxH = 480;

// The list's own command ids (accelerator table 108, popup menu 115) that insert: here they
// insert a template and open the world event dialog on it.
constexpr WORD kInsertKey = 40033;
constexpr WORD kInsertPopup = 40042;
constexpr WORD kCutKey = 40009;
constexpr WORD kCutPopup = 40038;
constexpr WORD kCopyKey = 40001;
constexpr WORD kCopyPopup = 40039;

// The three placing options in EditConfig.m_abEventPalette order.
const WORD kOptionIds[3] = {IDC_EP_EDIT_PLACED, IDC_EP_EDIT_BEFORE, IDC_EP_AUTO_NUMBER};
} // namespace

void TemplateLine(cString* lpLine, int /*nIndex*/, cWorldEvent* lpEvent)
{
    if (!lpLine || !lpEvent)
        return;
    StrFormat(*lpLine, "%s", lpEvent->m_strName.c_str());
}

cEventPaletteDlg::cEventPaletteDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_EVENT_PALETTE, lpParent, kWndPlain, lpManager)
{
    SetDlgProc(&cEventPaletteDlg::DlgProc);
    SetModeless(1);
    // The world map window's keys act from here as from the map window.
    SetKeyOwner(lpParent);
    // DlgProc is static and finds the object through this pointer, so it must be set before the
    // window is created and its first messages arrive.
    s_lpLive = this;
    // The default stays at the screen's origin when the main window or its rectangle is not
    // available.
    POINT ptDefault = {0, 0};
    if (g_MainWnd && g_MainWnd->GetHwnd()) {
        RECT rc;
        if (GetWindowRect(g_MainWnd->GetHwnd(), &rc))
            ptDefault = {rc.right, rc.top + 10};
    }
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndEvents];
    SetPlacementOwner(nullptr, 0);
    place.PlaceWindow(*this, ptDefault);
    SetLayout(0, 0, kLayoutMin, kLayoutMin, kLayoutMaxW, kLayoutMaxH, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
              0);
    // The list edits the templates themselves; nothing is copied back.
    m_List.GetBind().Fill(IDC_EP_LIST, nullptr, &g_WorldMap.m_vTemplateEvents, nullptr, 0, &TemplateLine, 1,
                          kMinTemplates, kMaxTemplates, 0, 0, 0);
    // The boxes are bound in the order of kOptionIds; OnCommand relies on that when it uses one
    // index for both.
    BindChecks(m_Options, {{kOptionIds[0], &EditConfig.m_abEventPalette[0]},
                           {kOptionIds[1], &EditConfig.m_abEventPalette[1]},
                           {kOptionIds[2], &EditConfig.m_abEventPalette[2]}});
}

// The window goes first and s_lpLive is cleared last: messages sent while the window is torn down,
// WM_DESTROY among them, still need the pointer to reach OnMessage, which saves the placement. The
// comparison keeps a newer instance's pointer intact.
cEventPaletteDlg::~cEventPaletteDlg()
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

INT_PTR CALLBACK cEventPaletteDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cEventPaletteDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_List);
    m_List.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    AttachCtrls(m_Options);
    // The row chosen the last time is taken up again, provided the list still has that many rows;
    // with 5 templates, a remembered row 5 is out of range and the list keeps its own selection.
    const int nRow = g_WorldMapEdit.m_nTemplateRow;
    if (nRow >= 0 && nRow < m_List.RecordCount())
        m_List.SetSel(nRow, 0);
    UpdateCtrls();
    // Opening the palette is no change of the map.
    SyncSelection(false);
    // Set last: until then Reload and the context menu do nothing, as the list may not be filled
    // yet.
    m_bReady = 1;
}

// Two numbers are kept: the row in the list and the index of the template in the vector. The pen
// gets the contents of the template, so after a template is edited this must run again or the map
// would go on placing the old contents. The modified flag is set here but not cleared, so passing
// false leaves an earlier change marked.
void cEventPaletteDlg::SyncSelection(bool bModified)
{
    cWorldMapEditState& s = g_WorldMapEdit;
    const cVector<cWorldEvent>& templates = g_WorldMap.m_vTemplateEvents;
    s.m_nTemplateRow = m_List.GetCurSel();
    const int d = m_List.GetCurData();
    if (d >= 0 && d < templates.Size()) {
        s.m_nPaletteIndex = d;
        s.m_PenEvent = templates.At(d);
        s.m_nSelW = 1;
        s.m_nSelH = 1;
    } else {
        s.m_nPaletteIndex = -1;
        s.m_nSelW = 0;
        s.m_nSelH = 0;
    }
    if (bModified)
        g_StageDoc.g_WorldMapModified = 1;
}

void cEventPaletteDlg::Reload()
{
    if (!m_bReady)
        return;
    m_List.Refill();
    m_List.Refresh();
}

// Returns 0 without a dialog when no valid template is current. The index is checked because the
// address of the template is handed over: the dialog keeps it and writes through it on OK, so the
// vector's elements must stay where they are while the dialog is open.
INT_PTR cEventPaletteDlg::RunEventDialog(int bNew)
{
    const int d = m_List.GetCurData();
    if (d < 0 || d >= g_WorldMap.m_vTemplateEvents.Size())
        return 0;
    const cWorldEventArg arg = {&g_WorldMap.m_vTemplateEvents.At(d), bNew};
    // The map window may be absent; the runner then gets a null slot.
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    return m_List.EditCur<cWorldEventDlg, cWorldEventArg>(lpMap ? lpMap->EventDlgSlot() : nullptr, IDD_WORLD_EVENT,
                                                           arg, GetManager(), kEditRunDisable, 0, nullptr);
}

void cEventPaletteDlg::InsertTemplate()
{
    // The new row must exist before the dialog opens, because RunEventDialog works on the list's
    // current template. On Cancel that same row is deleted again, and this method leaves the pen
    // as it was.
    if (!m_List.InsertNew())
        return;
    if (RunEventDialog(1))
        SyncSelection();
    else
        m_List.Delete(m_List.GetCurSel(), 1);
}

void cEventPaletteDlg::EditTemplate()
{
    if (m_List.GetCurData() < 0)
        return;
    RunEventDialog(0);
    SyncSelection();
}

void cEventPaletteDlg::SetCount()
{
    // n goes in as the present count, shown for editing, and comes back as the wanted one.
    int n = m_List.RecordCount();
    if (!InputValue(this, GetManager(), &n, kMinTemplates, kMaxTemplates, "データ数", nullptr, 0))
        return;
    m_List.SetCount(n);
    SyncSelection();
}

// First the base class sees the command, then the switch handles the palette's own buttons, and
// last the list gets its keys and popup commands. The lists are refreshed at the end whatever the
// command was, so that changed names show.
void cEventPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    case IDC_EP_INSERT:
        if (nCode == BN_CLICKED)
            InsertTemplate();
        break;
    case kInsertKey:
    case kInsertPopup:
        InsertTemplate();
        break;
    case IDC_EP_EDIT:
        if (nCode == BN_CLICKED)
            EditTemplate();
        break;
    case IDC_EP_DELETE:
        if (nCode == BN_CLICKED) {
            m_List.Delete(-1, 0);
            SyncSelection();
        }
        break;
    case IDC_EP_COUNT:
        if (nCode == BN_CLICKED)
            SetCount();
        break;
    case IDC_EP_LIST:
        // The list's record of the current row must be read from the control before SyncSelection
        // asks for it.
        if (nCode == LBN_SELCHANGE) {
            m_List.ReadSelection();
            SyncSelection();
        } else if (nCode == LBN_DBLCLK) {
            EditTemplate();
        }
        break;
    case IDC_EP_EDIT_PLACED:
    case IDC_EP_EDIT_BEFORE:
    case IDC_EP_AUTO_NUMBER:
        // Stores the clicked box into its EditConfig value in memory; the file is written when the
        // window is destroyed.
        for (int i = 0; i < m_Options.Size(); ++i) {
            if (kOptionIds[i] == nId)
                m_Options.At(i).StoreCtrl();
        }
        break;
    default:
        break;
    }
    // The insert commands were carried out by InsertTemplate above. Passed on to the list they
    // would insert a second template, without the dialog.
    if (nId != kInsertKey && nId != kInsertPopup) {
        const int bKey = m_List.OnKeyCommand(wParam);
        // The popup handler is asked when the key handler has not taken the command, so one
        // command is not carried out twice.
        const int bHandled = bKey || m_List.OnPopupCommand(wParam);
        if (bHandled)
            SyncSelection();
        // A template cut or copied goes to the world map's clipboard too; a refused cut (the last
        // template) or a refused copy leaves the clipboard as it was.
        const bool bCutOrCopy = nId == kCutKey || nId == kCutPopup || nId == kCopyKey || nId == kCopyPopup;
        if (bHandled && bCutOrCopy && !m_List.GetCopyBuffer().empty()) {
            g_WorldMapEdit.m_bClipValid = 1;
            g_WorldMapEdit.m_ClipEvent = m_List.GetCopyBuffer().At(0);
        }
    }
    RefreshLists();
}

INT_PTR cEventPaletteDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (m_bReady && m_List.GetHwnd() && reinterpret_cast<HWND>(wParam) == m_List.GetHwnd() && IsActiveWindow()) {
            // The position is in screen coordinates, packed as two 16-bit values. The cast to
            // short keeps the sign on a monitor left of or above the primary one: 0xFFF6 becomes
            // -10 and not 65526.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            SetFocus(m_List.GetHwnd());
            // The row under the pointer is selected before the menu opens, so that the menu's
            // commands act on the row that was clicked.
            if (m_List.SelectAtPoint(pt))
                SyncSelection();
            if (HMENU hMenu = m_List.GetPopupMenu())
                SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
        }
        break;
    // The window still exists during this message, so its rectangle can be read. The position
    // comes from the whole window, the size from the usable area.
    case WM_DESTROY: {
        RECT rc;
        if (GetWindowRect(hWnd, &rc)) {
            StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndEvents], rc.left, rc.top,
                              GetFrame().nUsableW, GetFrame().nUsableH);
            SaveEditConfig();
        }
        m_bReady = 0;
        break;
    }
    case WM_CLOSE:
        // The palette goes with the world map window's mode, never by itself.
        return TRUE;
    default:
        break;
    }
    return nResult;
}
