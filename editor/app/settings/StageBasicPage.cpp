/*
 * Runs the basic page of the stage settings: name, size, scroll limits, time limit, pauses, music,
 * result items and the list of background layers. Most controls are bound to g_Stage, but the
 * size, the result items and the layers go through working copies in the page. Commands refresh
 * the texts derived from the typed values, such as the undo memory and the hidden widths.
 * ApplySize stores the controls and, when asked, resizes the stage, which empties the undo
 * history. The page also starts the apply of the whole sheet and reports the outcome to the main
 * window when it is destroyed.
 */
#include "editor/app/settings/StageBasicPage.h"

#include <prsht.h>
#include <windowsx.h>

#include "common/BgmPlayer.h"
#include "common/Ctrl.h"
#include "common/MsgBox.h"
#include "common/SysInfo.h"
#include "common/UiSeam.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/settings/StageBackDlg.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DbCombos.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cStageBasicPage* cStageBasicPage::s_lpInstance = nullptr;

namespace {
const std::string kResizeXNames[] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const std::string kResizeYNames[] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
const std::string kScrollNames[] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const char kNoMemoryText[] = "メモリ不足により、サイズの変更に失敗しました！";
const char kResizeFailedText[] = "サイズの変更に失敗しました！";
const char kResizingText[] = "サイズを変更しています...";
const char kResizingCaption[] = "ステージサイズの変更";
// The stage name: 30 characters, a double-byte character counting as one, and the NUL.
constexpr int kNameChars = 31;

// Positions in m_Edits.
enum
{
    // These must match the order in which the constructor adds the rows; the four scroll limits
    // take 2 to 5. The pause edits follow from 10 and have no name here.
    kEditWidth = 0,
    kEditHeight = 1,
    kEditLimit = 2, // + side
    kEditAutoX = 6,
    kEditAutoY = 7,
    kEditTime = 8,
    kEditWarn = 9,
};
// Positions in m_Checks.
enum
{
    kCheckLimit = 0, // + side
    kCheckTime = 4,
    kCheckNoWait = 10,
    kCheckRank = 15, // + item
};

// The scroll limits' ranges by side (left, right, top, bottom), blocks.
constexpr int kLimitMin[4] = {0, 19, 0, 14};
// The ranges of opposite sides are shifted against each other by 19 columns and 14 rows: 492 + 19
// = 511 and 497 + 14 = 511.
constexpr int kLimitMax[4] = {492, 511, 497, 511};

// The size depends on the pitch that CalcPitch derives from the width, not on the width itself, so
// a change of width may not change it in proportion.
std::uint64_t SnapshotFor(int nWidth, int nHeight)
{
    int32_t nPitch = 0;
    int32_t nShift = 0;
    CalcPitch(nPitch, nShift, nWidth);
    return cUndoHistory::SnapshotSize(nPitch, nHeight);
}
} // namespace

cStageBasicPage::cStageBasicPage(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPage, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cStageBasicPage::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    cStage& st = g_Stage;
    // The size edits are bound to these copies, not to the stage. StoreCtrls therefore leaves the
    // stage's size alone, and ApplySize can still compare old and new and pass the change to
    // SetSize.
    m_nWidth = st.m_nWidth;
    m_nHeight = st.m_nHeight;
    // A stage with a shorter list gets 1, checked, for the items it lacks.
    for (int i = 0; i < cStage::kRankItemCount; ++i)
        m_anRank[i] = i < st.m_vRankItem.Size() ? st.m_vRankItem.At(i) : 1;

    m_Name.Bind({IDC_SB_NAME, &st.m_strName, kNameChars, 0, 0, 1});
    std::vector<cSpinEditRow<int>> edits = {
        {IDC_SB_WIDTH, IDC_SB_WIDTH_SPIN, &m_nWidth, kScreenBlocksX, kMaxStageSize},
        {IDC_SB_HEIGHT, IDC_SB_HEIGHT_SPIN, &m_nHeight, kScreenBlocksY, kMaxStageSize},
    };
    // Edit and spin ids alternate: side 2 uses IDC_SB_LIMIT + 4 for the edit and + 5 for the spin.
    // The four sides so take eight ids, the span that OnCommand tests.
    for (int i = 0; i < 4; ++i) {
        edits.push_back({static_cast<WORD>(IDC_SB_LIMIT + 2 * i), static_cast<WORD>(IDC_SB_LIMIT + 2 * i + 1),
                         &st.m_nScrollLimit[i], kLimitMin[i], kLimitMax[i]});
    }
    edits.push_back({IDC_SB_AUTO_X, IDC_SB_AUTO_X_SPIN, &st.m_nAutoSpeedX, -480, 480});
    edits.push_back({IDC_SB_AUTO_Y, IDC_SB_AUTO_Y_SPIN, &st.m_nAutoSpeedY, -480, 480});
    edits.push_back({IDC_SB_TIME, IDC_SB_TIME_SPIN, &st.m_nTimeLimit, 1, 999});
    edits.push_back({IDC_SB_WARN, IDC_SB_WARN_SPIN, &st.m_nWarnTime, 0, 999});
    edits.push_back({IDC_SB_HERO_DAMAGE, IDC_SB_HERO_DAMAGE_SPIN, &st.m_nHeroDamagePause, 0, 9999});
    edits.push_back({IDC_SB_HERO_SAME, IDC_SB_HERO_SAME_SPIN, &st.m_nHeroSamePause, 1, 9999});
    edits.push_back({IDC_SB_ENEMY_DAMAGE, IDC_SB_ENEMY_DAMAGE_SPIN, &st.m_nEnemyDamagePause, 0, 9999});
    edits.push_back({IDC_SB_ENEMY_SAME, IDC_SB_ENEMY_SAME_SPIN, &st.m_nEnemySamePause, 1, 9999});
    BindSpinEdits(m_Edits, edits);
    // A stage is never smaller than the screen; the size is raised to it when its field is left
    // (and at OK), so that any size can be typed digit by digit.
    m_Edits.At(kEditWidth).SetLowerEndWhenLeft(1);
    m_Edits.At(kEditHeight).SetLowerEndWhenLeft(1);
    BindSpinEdits(m_Reals, {{IDC_SB_GRAVITY, IDC_SB_GRAVITY_SPIN, &st.m_dGravity, 0.1, 1.0, 0.1}});

    std::vector<cCheckRow<int>> checks;
    for (int i = 0; i < 4; ++i)
        checks.push_back({static_cast<WORD>(IDC_SB_LIMIT_ON + i), &st.m_bScrollLimit[i]});
    checks.push_back({IDC_SB_TIME_ON, &st.m_bTimeLimit});
    checks.push_back({IDC_SB_FROM_STOCK, &st.m_bStatusFromStock});
    checks.push_back({IDC_SB_TO_STOCK, &st.m_bStatusToStock});
    checks.push_back({IDC_SB_STATUS_WND, &st.m_bStatusWindow});
    checks.push_back({IDC_SB_BGM_LOOP, &st.m_bBgmLoop});
    checks.push_back({IDC_SB_KEEP_BGM, &st.m_bKeepBgm});
    checks.push_back({IDC_SB_NO_WAIT, &st.m_bNoWaitAfterClear});
    checks.push_back({IDC_SB_SHOW_STAGEX, &st.m_bShowStageX});
    checks.push_back({IDC_SB_SHOW_READY, &st.m_bShowReady});
    checks.push_back({IDC_SB_SHOW_CLEAR, &st.m_bShowClear});
    checks.push_back({IDC_SB_SHOW_GAMEOVER, &st.m_bShowGameOver});
    // Bound to the page's array, because the stage's own list may be shorter than kRankItemCount;
    // ApplySize copies the values over.
    for (int i = 0; i < cStage::kRankItemCount; ++i)
        checks.push_back({static_cast<WORD>(IDC_SB_RANK + i), &m_anRank[i]});
    BindChecks(m_Checks, checks);

    // The two resize directions belong to the editor's configuration, not to the stage, so they
    // carry over to other stages.
    BindCombo(m_ResizeX, IDC_SB_RESIZE_X, &EditConfig.m_anResizeDir[0], kResizeXNames, 0);
    BindCombo(m_ResizeY, IDC_SB_RESIZE_Y, &EditConfig.m_anResizeDir[1], kResizeYNames, 0);
    BindCombo(m_ScrollX, IDC_SB_SCROLL_X, &st.m_nScrollKindX, kScrollNames, 0);
    BindCombo(m_ScrollY, IDC_SB_SCROLL_Y, &st.m_nScrollKindY, kScrollNames, 0);
    BindCombo(m_Bgm, IDC_SB_BGM, &st.m_nBgm, &m_vBgmNames, 0);

    // Up to 8 layers, several selectable, numbered lines, the end line shown.
    m_BackList.GetBind().Fill(IDC_SB_BACK_LIST, &st.m_vBackLayer, &m_vBackWork, nullptr, 1, &BackLayerLineText, 1,
                              0, 8, 0, 1, 0);
}

cStageBasicPage::~cStageBasicPage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageBasicPage::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cStageBasicPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Name);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Reals);
    AttachCtrls(m_Checks);
    AttachCtrl(m_ResizeX);
    AttachCtrl(m_ResizeY);
    AttachCtrl(m_ScrollX);
    AttachCtrl(m_ScrollY);
    // The names must be in the vector before the combo is attached, as the combo is bound to that
    // vector.
    FillBgmList();
    AttachCtrl(m_Bgm);
    AttachCtrl(m_BackList);
    m_BackList.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    // The memory text, the hidden widths and the enabled states are all worked out from the
    // controls, so they come after this filling. m_bReady is set at the end, which keeps OnCommand
    // from working them out during it.
    UpdateCtrls();
    m_BackList.SetSel(0, 1);
    m_BackList.Refresh();
    UpdateMemoryText();
    UpdateHideWidths();
    UpdateEnables();
    m_bReady = 1;
}

void cStageBasicPage::FillBgmList()
{
    FillBgmCombo(m_vBgmNames, g_Database.m_Bgms, "なし", 0, 3, 0);
    // Once the combo is attached, a further call must refill its lines as well as the vector.
    if (m_hWnd && m_Bgm.GetHwnd())
        m_Bgm.FillFromVector(&m_vBgmNames);
}

void cStageBasicPage::OnActivate()
{
    UpdateEnables();
}

void cStageBasicPage::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // The text with the hidden width of a side follows the same switch as its limit.
    for (int i = 0; i < 4; ++i) {
        const bool bOn = IsDlgItemChecked(m_hWnd, IDC_SB_LIMIT_ON + i);
        m_Edits.At(kEditLimit + i).Enable(bOn);
        EnableDlgItem(m_hWnd, IDC_SB_HIDDEN + i, bOn);
    }
    const bool bTime = IsDlgItemChecked(m_hWnd, IDC_SB_TIME_ON);
    m_Edits.At(kEditTime).Enable(bTime);
    m_Edits.At(kEditWarn).Enable(bTime);
    // The result items are disabled while the no-wait check is set; their check marks are kept.
    const bool bRank = !IsDlgItemChecked(m_hWnd, IDC_SB_NO_WAIT);
    for (int i = 0; i < cStage::kRankItemCount; ++i)
        EnableDlgItem(m_hWnd, IDC_SB_RANK + i, bRank);
}

int cStageBasicPage::EditValue(int nIndex)
{
    cCtrlEditVal<int>& edit = m_Edits.At(nIndex);
    // Reads what is typed at the moment, which may be out of range or incomplete, and brings it
    // into the edit's range without changing the text. With 600 typed as the left limit the result
    // is 492.
    const int v = edit.ReadText();
    return v < edit.GetMin() ? edit.GetMin() : (v > edit.GetMax() ? edit.GetMax() : v);
}

UndoMemoryEstimate cStageBasicPage::EstimateUndoMemory(int nWidth, int nHeight)
{
    // The history's own memory (snapshots of the current size) counts as available; the history
    // itself stays until a resize empties it.
    const std::uint64_t nCurrent = SnapshotFor(g_Stage.m_nWidth, g_Stage.m_nHeight);
    return EstimateUndoMemoryFor(SnapshotFor(nWidth, nHeight), nCurrent, GetAvailPhysMem() + HistoryBytes());
}

std::uint64_t cStageBasicPage::HistoryBytes()
{
    // Every snapshot is counted at the stage's present size. That holds because ApplySize clears
    // the history before it changes the size.
    return static_cast<std::uint64_t>(g_StageDoc.m_Undo.SnapshotsHeld()) *
           SnapshotFor(g_Stage.m_nWidth, g_Stage.m_nHeight);
}

void cStageBasicPage::UpdateMemoryText()
{
    if (!m_hWnd)
        return;
    // Uses the typed size, so the user sees what a resize would cost before applying it.
    const UndoMemoryEstimate e = EstimateUndoMemory(EditValue(kEditWidth), EditValue(kEditHeight));
    SetDlgItemString(m_hWnd, IDC_SB_MEMORY, UndoMemoryText(e));
    SetDlgItemString(m_hWnd, IDC_SB_STEPS, UndoStepText(g_Stage.m_nUndoCount, e.nSteps));
}

void cStageBasicPage::UpdateHideWidths()
{
    if (!m_hWnd)
        return;
    // All four limits are passed on, whether or not their switches are set; a switched-off side
    // only has its text disabled.
    int limits[4];
    for (int i = 0; i < 4; ++i)
        limits[i] = EditValue(kEditLimit + i);
    const HiddenWidths hidden = HiddenWidthsFor(EditValue(kEditWidth), EditValue(kEditHeight), limits);
    for (int i = 0; i < 4; ++i)
        SetDlgItemString(m_hWnd, IDC_SB_HIDDEN + i, HiddenWidthText(hidden.n[i]));
}

cStageBackLayer* cStageBasicPage::CurrentLayer()
{
    // The list also shows an end line that has no layer behind it, hence the test against the
    // size. The pointer goes into the working vector and must not be kept across an insert or a
    // delete. cStageBackDlg calls this in its constructor to find the layer it edits.
    const int n = m_BackList.GetCurData();
    return n >= 0 && n < m_vBackWork.Size() ? &m_vBackWork.At(n) : nullptr;
}

void cStageBasicPage::PlayBgm()
{
    const int v = m_Bgm.GetCurData();
    if (v <= 0 || v >= g_Database.m_Bgms.Size())
        return;
    PreviewMusic(g_Database.m_Bgms.At(v), g_BgmPlayer);
}

void cStageBasicPage::OnListCommand(WORD nId, WORD nCode)
{
    switch (nId) {
    case IDC_SB_BACK_INSERT:
        if (nCode == BN_CLICKED)
            m_BackList.InsertViaDialog<cStageBackDlg>(nullptr, IDD_STAGE_BACK, m_lpManager, kEditRunKeep, 1);
        break;
    case IDC_SB_BACK_EDIT:
        if (nCode == BN_CLICKED)
            m_BackList.EditCur<cStageBackDlg>(nullptr, IDD_STAGE_BACK, m_lpManager, kEditRunKeep, 1);
        break;
    case IDC_SB_BACK_LIST:
        // A double click does the same as the edit button.
        if (nCode == LBN_DBLCLK)
            m_BackList.EditCur<cStageBackDlg>(nullptr, IDD_STAGE_BACK, m_lpManager, kEditRunKeep, 1);
        break;
    case IDC_SB_BACK_DELETE:
        if (nCode == BN_CLICKED)
            m_BackList.Delete(-1, 0);
        break;
    default:
        break;
    }
}

void cStageBasicPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (nId == IDC_SB_PLAY && nCode == BN_CLICKED)
        PlayBgm();
    OnListCommand(nId, nCode);
    if (m_bReady) {
        // The first range is the four limit switches, the second the eight alternating edit and
        // spin ids. The width and height below also change the hidden widths, and the memory text
        // besides.
        if ((nId >= IDC_SB_LIMIT_ON && nId < IDC_SB_LIMIT_ON + 4) || (nId >= IDC_SB_LIMIT && nId < IDC_SB_LIMIT + 8))
            UpdateHideWidths();
        if (nId == IDC_SB_WIDTH || nId == IDC_SB_HEIGHT) {
            UpdateMemoryText();
            UpdateHideWidths();
        }
    }
    // Commands from the list's accelerators and popup menu also arrive here, and RefreshLists
    // comes after them so that it shows their result.
    m_BackList.OnKeyCommand(wParam);
    m_BackList.OnPopupCommand(wParam);
    if (m_bReady && CtrlFromCommand(wParam) != 0)
        UpdateEnables();
    RefreshLists();
    NotifyChanged();
}

void cStageBasicPage::NotifyChanged()
{
    NotifySheetChanged(m_hWnd);
}

void cStageBasicPage::ApplySize(bool bResize)
{
    SaveEditConfig();
    StoreCtrls();
    // The list is brought to full length first, since a stage with fewer items would be indexed
    // past its end.
    g_Stage.m_vRankItem.resize(cStage::kRankItemCount);
    for (int i = 0; i < cStage::kRankItemCount; ++i)
        g_Stage.m_vRankItem.At(i) = m_anRank[i];
    // Up to here every control is stored. Without bResize, or with the size unchanged, the undo
    // history is not touched.
    if (!bResize || (m_nWidth == g_Stage.m_nWidth && m_nHeight == g_Stage.m_nHeight))
        return;

    // The history's memory counts as available: it is released for the resize, but only once the
    // resize goes ahead, so that a refused one leaves the history as it was.
    const std::uint64_t nSnapshot = SnapshotFor(m_nWidth, m_nHeight);
    // Only a growing resize is checked for memory, so a shrinking one goes ahead even when memory
    // is short. On refusal the other settings stay stored and only the size is left as it was.
    if (ResizeGrows(g_Stage.m_nWidth, g_Stage.m_nHeight, m_nWidth, m_nHeight) &&
        ResizeLacksMemory(nSnapshot, GetAvailPhysMem() + HistoryBytes())) {
        ShowErrorText(kNoMemoryText);
        return;
    }
    // Cleared before SetSize, because the snapshots were sized for the old stage and their memory
    // is needed for the new one.
    g_StageDoc.m_Undo.Clear();
    ShowStageUndoState();
    HWND hOwner = m_hWnd;
    ShowMessageWnd(this, m_lpManager, kResizingText, kResizingCaption, &hOwner, 1, 1);
    const int bDone = g_Stage.SetSize(m_nWidth, m_nHeight, EditConfig.m_anResizeDir[0], EditConfig.m_anResizeDir[1]);
    // The progress window is closed before a failure is reported, so that it does not stay up
    // beside the error text.
    CloseMessageWnd();
    // A refused or failed resize keeps the stage at its old size and contents; the editor stays.
    if (!bDone)
        ShowErrorText(kResizeFailedText);
}

INT_PTR cStageBasicPage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        // Only a right click on the layer list gets this menu. The line under the mouse is
        // selected first, so the chosen command acts on it and not on the earlier selection.
        if (m_BackList.GetHwnd() && reinterpret_cast<HWND>(wParam) == m_BackList.GetHwnd()) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            m_BackList.SelectAtPoint(pt);
            if (HMENU hMenu = m_BackList.GetPopupMenu())
                SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
        }
        break;
    case WM_NOTIFY:
        if (lParam) {
            const UINT nCode = reinterpret_cast<const NMHDR*>(lParam)->code;
            if (nCode == static_cast<UINT>(PSN_APPLY)) {
                // OK or Apply with nothing changed (a resize refused included) leaves the stage
                // unmarked and its history kept; a history that a resize emptied is set up again
                // at the close.
                cStageChangeCheck check;
                // This one page has the sheet apply its pages, and the change check is created
                // before that so it spans all of their changes.
                if (cStageSettingSheet* lpSheet = dynamic_cast<cStageSettingSheet*>(GetSheet()))
                    lpSheet->ApplyPages();
                // m_bApplied is never reset here, so an Apply that changed something still counts
                // when the sheet is later closed with Cancel.
                if (check.MarkIfChanged() || g_StageDoc.m_Undo.GetSteps() == 0)
                    m_bApplied = 1;
            }
            if (AnswerSheetNotify(hWnd, lParam))
                result = TRUE;
            else if (nCode == static_cast<UINT>(PSN_SETACTIVE))
                OnActivate();
        }
        break;
    case WM_DESTROY:
        // Music started by PlayBgm must not go on after the page is gone.
        g_BgmPlayer.Stop();
        // The main window is told on every close, also when nothing was applied, unless m_bQuiet
        // holds the report back.
        if (!m_bQuiet && g_MainWnd)
            g_MainWnd->OnStageSettingsApplied(m_bApplied);
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    default:
        break;
    }
    return result;
}
