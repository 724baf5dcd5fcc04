/*
 * Edits one world event with its pages on copies and writes the source event back on OK if a
 * stored value differs. The controls are bound to m_Page, the page on show; StorePage moves them
 * into it and on into m_vPageWork, and the page list's StoreCtrl then carries the pages into
 * m_Work. Cancel simply drops these copies. OnCommand drives it all: it stores each changed value
 * at once, updates which controls are enabled and redraws the preview. Variable names are an
 * exception, as Rename changes them in g_GValInfo and saves them directly.
 */
#include "editor/app/worldmap/WorldEventDlg.h"

#include "common/FileDialog.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "common/UiSeam.h"
#include "editor/app/bitmap/BmpConvDlg.h"
#include "editor/app/InputDlg.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldMapRules.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "project/CondNames.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/VarName.h"
#include "resources/EditorResource.h"

cWorldEventDlg* cWorldEventDlg::s_lpLive = nullptr;

namespace {
constexpr int kMinPages = 1;
constexpr int kMaxPages = 99;
constexpr int kWorldNoMax = 999;
constexpr int kValueLimit = 999999;
constexpr int kNameChars = 20;
constexpr int kVarNameChars = 12;
constexpr int kPreviewSize = 32;
constexpr int kLayoutMin = 100;
constexpr int kLayoutMaxW = 640;
constexpr int kLayoutMaxH = 480;

// Positions in m_Edits and m_Checks.
enum WorldEventEdit : int
{
    // These positions must follow the rows of BindSpinEdits in the constructor; a row inserted
    // there shifts the ones after it.
    kEditWorldNo,
    kEditReqWorld,
    kEditCondValue,
    kEditScore,
    kEditVarValue,
};
enum WorldEventCheck : int
{
    // Same order as the rows of BindChecks in the constructor.
    kCheckPassable,
    kCheckReplayable,
    kCheckVariation,
};

void PageLine(cString* lpLine, int /*nIndex*/, cWorldEventPage* lpPage)
{
    if (!lpLine || !lpPage)
        return;
    StrFormat(*lpLine, "ワールド番号 %d", lpPage->m_nWorldNo);
}

} // namespace

// The extra first line decides the numbering: with it, item k stands for variable k and item 0 for
// no condition; without it, item k stands for variable k + 1.
void WorldEventVarLines(std::vector<std::string>& lines, bool bWithNone)
{
    std::vector<std::string> vars;
    VarNameLines(vars, g_GValInfo);
    lines.clear();
    if (bWithNone)
        lines.push_back("変数条件なし");
    lines.insert(lines.end(), vars.begin(), vars.end());
}

void WorldEventGraphicLines(std::vector<std::string>& lines, int nHeight)
{
    lines.clear();
    for (int i = 1; i <= nHeight / kWorldCellPixels; ++i)
        lines.push_back(std::to_string(i));
}

// Copies the event and binds the controls to the copies' members, so the dialog object must stay
// in place while it is in use. With a null source it edits a default event, and OK then writes
// nothing back.
cWorldEventDlg::cWorldEventDlg(int nResId, cDlg* lpParent, const cWorldEventArg& arg, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager), m_lpSource(arg.lpEvent), m_bNew(arg.bNew)
{
    SetDlgProc(&cWorldEventDlg::DlgProc);
    s_lpLive = this;
    SetLayout(0, 0, kLayoutMin, kLayoutMin, kLayoutMaxW, kLayoutMaxH, 0, 0, 0, 0, 0, 0);
    if (m_lpSource)
        m_Work = *m_lpSource;
    // Every reader finds page 0.
    if (m_Work.m_vPages.empty())
        m_Work.m_vPages.push_back(cWorldEventPage());
    // Two copies of the pages: the list changes m_vPageWork, while m_Work keeps the earlier pages
    // until the list is stored on OK.
    m_vPageWork = m_Work.m_vPages;
    m_Page = m_Work.m_vPages.At(0);
    // The line vectors are filled before the combos are bound to them below.
    WorldEventGraphicLines(m_vGraphics, g_EditorBitmaps[kEdBmpWorldEvent].Height());
    WorldEventVarLines(m_vVarsA, true);
    WorldEventVarLines(m_vVarsB, false);

    m_Pages.GetBind().Fill(IDC_WE_PAGES, &m_Work.m_vPages, &m_vPageWork, &m_Page, 0, &PageLine, 1, kMinPages,
                           kMaxPages, 0, 0, 0);
    // The name belongs to the whole event and is bound to m_Work; the fields that follow belong to
    // a page and are bound to m_Page, so they change with the chosen page.
    m_Name.Bind({IDC_WE_NAME, &m_Work.m_strName, kNameChars, 0, 0, 1});
    m_WorldName.Bind({IDC_WE_WORLD_NAME, &m_Page.m_strWorldName, kNameChars, 0, 0, 1});
    m_StartStage.Bind({IDC_WE_START_STAGE, &m_Page.m_strStartStage, MAX_PATH, 0, 0, 0});
    BindSpinEdits(m_Edits, {{IDC_WE_WORLD_NO, IDC_WE_WORLD_NO_SPIN, &m_Page.m_nWorldNo, 0, kWorldNoMax},
                            {IDC_WE_REQ_WORLD, IDC_WE_REQ_WORLD_SPIN, &m_Page.m_nRequiredWorld, 0, kWorldNoMax},
                            {IDC_WE_COND_VALUE, IDC_WE_COND_VALUE_SPIN, &m_Page.m_nCondValue, -kValueLimit,
                             kValueLimit},
                            {IDC_WE_SCORE, IDC_WE_SCORE_SPIN, &m_Page.m_nRequiredScore, -kValueLimit, kValueLimit},
                            {IDC_WE_VAR_VALUE, IDC_WE_VAR_VALUE_SPIN, &m_Page.m_nVariationValue, -kValueLimit,
                             kValueLimit}});
    BindChecks(m_Checks, {{IDC_WE_PASSABLE, &m_Page.m_bPassable},
                          {IDC_WE_REPLAYABLE, &m_Page.m_bReplayable},
                          {IDC_WE_VARIATION, &m_Page.m_bVariation}});
    BindCombo(m_Type, IDC_WE_TYPE, &m_Page.m_nType, g_WorldEventTypeNames, 0);
    BindCombo(m_Graphic, IDC_WE_GRAPHIC, &m_Page.m_nGraphic, &m_vGraphics, 0);
    BindCombo(m_GameClear, IDC_WE_GAME_CLEAR, &m_Page.m_nGameClear, g_GameClearNames, 0);
    BindCombo(m_CondVar, IDC_WE_COND_VAR, &m_Page.m_nCondVar, &m_vVarsA, 0);
    BindCombo(m_Compare, IDC_WE_COND_COMPARE, &m_Page.m_nCondCompare, g_CompareNames, 0);
    // Item k of the variation list is common variable k + 1.
    BindCombo(m_VarVar, IDC_WE_VAR_VAR, &m_Page.m_nVariationVar, &m_vVarsB, 1);
    m_Browse.SetId(IDC_WE_BROWSE);
    m_CondRename.SetId(IDC_WE_COND_RENAME);
    m_VarRename.SetId(IDC_WE_VAR_RENAME);
    m_Bmp.Bind({IDC_WE_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

// Clears the pointer if it still means this object; DlgProc then answers 0 instead of calling a
// dead one.
cWorldEventDlg::~cWorldEventDlg()
{
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cWorldEventDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cWorldEventDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Pages);
    m_Pages.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    m_Pages.SetSel(0, 1);
    AttachCtrls(m_Edits);
    AttachCtrl(m_Name);
    AttachCtrl(m_WorldName);
    AttachCtrl(m_StartStage);
    AttachCtrls(m_Checks);
    AttachCtrl(m_Type);
    AttachCtrl(m_Graphic);
    AttachCtrl(m_GameClear);
    AttachCtrl(m_CondVar);
    AttachCtrl(m_Compare);
    AttachCtrl(m_VarVar);
    AttachCtrl(m_Bmp);
    AttachCtrl(m_Browse);
    AttachCtrl(m_CondRename);
    AttachCtrl(m_VarRename);
    // The controls get their values first, because UpdateEnables reads the combos and the check
    // box. m_bInit follows, since DrawPreview does nothing without it and OnCommand must not store
    // half-filled controls into the page.
    UpdateCtrls();
    UpdateEnables();
    m_bInit = 1;
    DrawPreview();
    // The dialog opens in its name field with the name selected, so that typing replaces it (the
    // template's "デフォルト" in a new event), as every name field does.
    if (HWND hName = m_Name.GetHwnd()) {
        SetFocus(hName);
        SendMessageA(hName, EM_SETSEL, 0, -1);
    }
}

void cWorldEventDlg::FillVariableLists()
{
    WorldEventVarLines(m_vVarsA, true);
    WorldEventVarLines(m_vVarsB, false);
    // Both lists name the same variables, so one rename has to refill both.
    m_CondVar.FillFromVector(&m_vVarsA);
    m_VarVar.FillFromVector(&m_vVarsB);
    // The refill moves a selection the lists cannot show to an item: the page's values are shown
    // again as they are, so that a stored value outside the lists stays unchanged.
    m_bUpdating = 1;
    m_CondVar.UpdateCtrl();
    m_VarVar.UpdateCtrl();
    m_bUpdating = 0;
}

void cWorldEventDlg::ShowPage()
{
    // The page list is left out: its selection is what chose the page being shown.
    UpdateCtrlsExcept(&m_Pages);
}

// The controls write into m_Page first and StoreCur then puts m_Page into the current row; in the
// other order the row would receive the old values. Lists are skipped in the loop because storing
// the page list means the final copy into m_Work, which belongs to OK.
void cWorldEventDlg::StorePage()
{
    for (cCtrl* c : GetCtrls()) {
        if (c->GetKind() != kCtrlList)
            c->StoreCtrl();
    }
    m_Pages.StoreCur();
}

// The state is read from the controls and not from m_Page, because OnCommand calls this before it
// stores the change. The condition's value and comparison need a chosen variable; most other
// fields apply to the type kWorldEventWorld.
void cWorldEventDlg::UpdateEnables()
{
    if (!m_hWnd)
        return;
    const bool bCond = m_CondVar.GetCurData() != 0;
    m_Edits.At(kEditCondValue).Enable(bCond);
    m_Compare.Enable(bCond);

    const int nType = m_Type.GetCurData();
    const bool bWorld = nType == kWorldEventWorld;
    if ((nType == kWorldEventRoad || nType == kWorldEventWall) && m_Page.m_nWorldNo != 0) {
        // A road or a wall has no world number.
        m_Page.m_nWorldNo = 0;
        // Writing the number into its control causes a change notice; the flag makes OnCommand
        // leave that notice alone. The page row is then stored here, as OnCommand will not do it
        // for this change.
        m_bUpdating = 1;
        m_Edits.At(kEditWorldNo).UpdateCtrl();
        m_bUpdating = 0;
        m_Pages.StoreCur();
    }
    m_Edits.At(kEditWorldNo).Enable(bWorld);
    m_WorldName.Enable(bWorld);
    m_StartStage.Enable(bWorld);
    m_Browse.Enable(bWorld);
    m_Checks.At(kCheckVariation).Enable(bWorld);
    // A tick counts together with the type: on a road the box may still be ticked, but it is
    // disabled and so are the variation's fields.
    const bool bVariation = bWorld && IsDlgButtonChecked(m_hWnd, IDC_WE_VARIATION) == BST_CHECKED;
    m_VarVar.Enable(bVariation);
    m_VarRename.Enable(bVariation);
    m_Edits.At(kEditVarValue).Enable(bVariation);
    m_Checks.At(kCheckPassable).Enable(bWorld);
    m_Checks.At(kCheckReplayable).Enable(bWorld);
    m_GameClear.Enable(bWorld);
}

void cWorldEventDlg::DrawPreview()
{
    if (!m_bInit)
        return;
    cBitmap& bmp = m_Bmp.GetBitmap();
    if (!bmp.DC())
        return;
    // The black background stays when the icon picture is missing or EventSourceCell finds no cell
    // for the page.
    bmp.Fill(RGB(0, 0, 0));
    const cBitmap& icons = g_EditorBitmaps[kEdBmpWorldEvent];
    int sx = 0, sy = 0;
    if (icons.DC() && EventSourceCell(m_Page, icons.Width(), icons.Height(), sx, sy))
        bmp.Blt(0, 0, kPreviewSize, kPreviewSize, icons, sx, sy, 0);
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

void cWorldEventDlg::Draw()
{
    DrawPreview();
}

void cWorldEventDlg::Browse()
{
    char path[MAX_PATH] = "";
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "data\\stgk", "ステージファイルの選択", FileDialogFilter("StageFile ( *.stgk_* )", kStageFilePattern).c_str(),
                        "stgk_*", 0, nullptr))
        return;
    std::string chosen = path;
    // A file outside the current folder is not taken; one inside is named as the project names
    // its files.
    if (!RelativeInCurrentFolder(chosen))
        return;
    DropCurrentFolderPrefix(chosen);
    // The name is put into the control; it reaches the page through StorePage.
    m_StartStage.SetText(chosen);
}

// nOffset turns the selected item into a variable number: item 3 of the condition list is variable
// 3 (offset 0), item 3 of the variation list is variable 4 (offset 1). Without a selection the
// number is 0. When no entry exists for the number, it beeps and changes nothing.
void cWorldEventDlg::Rename(cCtrlCombo<int>& combo, int nOffset)
{
    cVarName* lpEntry = VarNameEntry(g_GValInfo, combo.GetCurSel() < 0 ? 0 : combo.GetCurSel() + nOffset);
    if (!lpEntry) {
        SystemMessageBeep(MB_OK);
        return;
    }
    std::string name = lpEntry->m_Name;
    // Cancelling or leaving the name unchanged ends here, so neither the file nor the lists are
    // touched.
    if (!InputString(this, GetManager(), &name, kVarNameChars, 0, "変数名の入力", &combo, 1) ||
        name == lpEntry->m_Name)
        return;
    lpEntry->m_Name = name;
    // The names are written at once: they stay also when the dialog is cancelled.
    if (!SaveGValInfoIfChanged(g_GValInfo, g_PathTable[kPathGValInfo]))
        ReportSaveFailure(g_PathTable[kPathGValInfo]);
    FillVariableLists();
}

// The switch handles the dialog's own buttons and the page list, then the list gets its keys and
// popup commands, and last a change in a control is taken into the page. OK and Cancel return
// early, as the dialog is ending.
void cWorldEventDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    case IDC_OK:
        // The order matters: the shown page goes into the list's pages, then those go into m_Work,
        // which is compared with the source. Storing the list first would lose the last edits of
        // the shown page.
        StorePage();
        m_Pages.StoreCtrl();
        // OK after looking leaves the event as it was, unmarked. The undo step is the caller's:
        // the world map window runs the dialog inside an edit of the map (a template of the event
        // palette is no part of the map's history).
        if (m_lpSource && !SameStoredValues(m_Work, *m_lpSource)) {
            *m_lpSource = m_Work;
            g_StageDoc.g_WorldMapModified = 1;
        }
        EndDlg(1);
        return;
    case IDC_CANCEL:
        EndDlg(0);
        return;
    case IDC_WE_BROWSE:
        if (nCode == BN_CLICKED)
            Browse();
        break;
    case IDC_WE_COND_RENAME:
        if (nCode == BN_CLICKED)
            Rename(m_CondVar, 0);
        break;
    case IDC_WE_VAR_RENAME:
        if (nCode == BN_CLICKED)
            Rename(m_VarVar, 1);
        break;
    case IDC_WE_PAGES:
        if (nCode == LBN_SELCHANGE) {
            // The page being left needs no storing here, because each change was stored when it
            // was made. ReadSelection takes up the new page before ShowPage fills the controls
            // from it.
            m_Pages.ReadSelection();
            ShowPage();
        }
        break;
    case IDC_WE_INSERT:
        if (nCode == BN_CLICKED && m_Pages.InsertNew())
            ShowPage();
        break;
    case IDC_WE_DELETE:
        if (nCode == BN_CLICKED && m_Pages.Delete(-1, 0))
            ShowPage();
        break;
    default:
        break;
    }
    // Commands such as deleting or pasting can change the current page, so the controls are filled
    // again.
    if (m_Pages.OnKeyCommand(wParam) || m_Pages.OnPopupCommand(wParam))
        ShowPage();
    // Notices that come while the dialog is being set up or fills its own controls are no input
    // from the user and must not be stored.
    if (!m_bInit || IsUpdating())
        return;
    // The world number decides nothing about the enabling, and UpdateEnables may itself write to
    // that field.
    if (nId != IDC_WE_WORLD_NO)
        UpdateEnables();
    // A changed value goes into the page at once, so that its line follows the world number.
    if (CtrlFromCommand(wParam) != 0)
        StorePage();
    // Done after StorePage, since the preview is drawn from m_Page and not from the controls.
    if (nId == IDC_WE_WORLD_NO || nId == IDC_WE_GRAPHIC)
        DrawPreview();
    RefreshLists();
}

INT_PTR cWorldEventDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CLOSE:
        // Closing the window counts as Cancel: the result is 0 and the copies are dropped.
        EndDlg(0);
        return TRUE;
    case WM_CONTEXTMENU:
        if (m_Pages.GetHwnd() && reinterpret_cast<HWND>(wParam) == m_Pages.GetHwnd()) {
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            SetFocus(m_Pages.GetHwnd());
            // The page under the pointer is chosen and shown first, so the menu acts on the page
            // the user sees. The casts to short above keep negative screen positions.
            if (m_Pages.SelectAtPoint(pt))
                ShowPage();
            if (HMENU hMenu = m_Pages.GetPopupMenu())
                SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
        }
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Repaints from the finished surface; before the surface exists, the message keeps the
        // result of DefaultMessage.
        if (wParam == IDC_WE_PREVIEW && lpItem && m_Bmp.GetBitmap().DC()) {
            BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, m_Bmp.GetBitmap().DC(), 0, 0, SRCCOPY);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return nResult;
}
