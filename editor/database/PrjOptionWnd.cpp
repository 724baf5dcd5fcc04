/*
 * Shows the project options as a sheet of two pages whose controls are bound directly to fields of
 * g_PrjOption, and saves them. The controls are filled when a page's window is made, and Store
 * writes them back on apply. A page that gets PSN_APPLY asks the sheet, which stores both pages
 * and writes the file once, then gives the later page the same answer. The sheet owns the pages,
 * and the end of the general page's window is what tells the main window that the sheet has
 * closed.
 */
#include "editor/database/PrjOptionWnd.h"

#include <prsht.h>

#include <new>
#include <string>

#include "common/DlgManager.h"
#include "common/FileDialog.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "editor/controls/BindRows.h"
#include "editor/database/PrjOptionRules.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "resources/EditorResource.h"

namespace {
// The path edit holds a Windows path: 259 single-byte characters and the terminating NUL.
constexpr int kGamePathLimit = MAX_PATH;

UINT NotifyCode(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
}

// The data window kind of a default-record button; -1 for another control.
int DefaultKindOf(WORD nId)
{
    switch (nId) {
    case IDC_PO_DEF_BLOCK:
        return kLayerBlock;
    case IDC_PO_DEF_CHARA:
        return kLayerChara;
    case IDC_PO_DEF_ITEM:
        return kLayerItem;
    default:
        return -1;
    }
}

// The flag vectors are indexed by the boxes while the sheet is open: each holds its kind's count.
void RepairFlagVectors()
{
    for (int nFor = 0; nFor < cPrjOption::kForCount; ++nFor) {
        for (int nKind = 0; nKind < cPrjOption::kKindCount; ++nKind) {
            std::vector<uint8_t>& v = g_PrjOption.m_vInheritFlags[nFor][nKind];
            // Flags already there keep their values: a short vector is filled up with zeros, a
            // long one loses its tail.
            if (static_cast<int>(v.size()) != kInheritGroupCounts[nKind])
                v.resize(static_cast<std::size_t>(kInheritGroupCounts[nKind]), 0);
        }
    }
}
} // namespace

// ---- both pages ----

cPrjOptionPage::cPrjOptionPage(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPage, lpManager)
{
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

// Null when the page is in no sheet of this type, so callers test the result.
cPrjOptionWnd* cPrjOptionPage::Sheet() const
{
    return dynamic_cast<cPrjOptionWnd*>(GetSheet());
}

void cPrjOptionPage::Store()
{
    // A property page gets its window when it is first shown. One never opened has no controls to
    // read, and its fields stay as they are.
    if (m_hWnd)
        StoreCtrls();
}

void cPrjOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // Filling the controls sends commands too. Until OnInitDialog has finished they must not reach
    // the page's handler or mark the sheet as changed.
    if (!m_bReady)
        return;
    OnPageCommand(LOWORD(wParam), HIWORD(wParam));
    NotifySheetChanged(m_hWnd);
}

INT_PTR cPrjOptionPage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_NOTIFY:
        if (NotifyCode(lParam) == static_cast<UINT>(PSN_APPLY)) {
            cPrjOptionWnd* lpSheet = Sheet();
            // A failed save answers PSNRET_INVALID_NOCHANGEPAGE, which keeps the sheet open on the
            // current page with its edits. A page without a sheet answers that all is well.
            const LONG_PTR nAnswer =
                lpSheet && !lpSheet->OnPageApply(this) ? PSNRET_INVALID_NOCHANGEPAGE : PSNRET_NOERROR;
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, nAnswer);
            result = TRUE;
        } else if (AnswerSheetNotify(hWnd, lParam)) {
            result = TRUE;
        }
        break;
    case WM_DESTROY:
        OnPageDestroyed();
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    default:
        break;
    }
    return result;
}

// ---- "全般" ----

cDlgPrjOptionGeneral::cDlgPrjOptionGeneral(cDlg* lpParent, cDlgManager* lpManager)
    : cPrjOptionPage(IDD_PRJ_OPTION_GENERAL, lpParent, lpManager)
{
    // The static DlgProc finds the object through this pointer, so it has to be set before the
    // window is made, and only one such page can receive messages at a time.
    s_lpInstance = this;
    SetDlgProc(&cDlgPrjOptionGeneral::DlgProc);
    m_AutoGame.Bind(IDC_PO_AUTO_GAME, &g_PrjOption.m_bAutoGamePath);
    m_GamePath.Bind({IDC_PO_GAME_PATH, &g_PrjOption.m_strGamePath, kGamePathLimit, 0, 0, 0});
}

cDlgPrjOptionGeneral::~cDlgPrjOptionGeneral()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgPrjOptionGeneral::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Without an object, 0 leaves the message to the default dialog handling.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgPrjOptionGeneral::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    BindCombo(m_OldStages, IDC_PO_OLD_STAGES, &g_PrjOption.m_nOldStagePolicy, g_OverwritePolicyNames, 0);
    AttachCtrl(m_AutoGame);
    AttachCtrl(m_GamePath);
    AttachCtrl(m_OldStages);
    UpdateCtrls();
    // Has to follow UpdateCtrls, because it reads the check box's state from the window.
    UpdateEnables();
    m_bReady = 1;
}

void cDlgPrjOptionGeneral::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // The box is asked and not the bound field, which may still hold the value of the last store.
    const bool bAuto = IsDlgButtonChecked(m_hWnd, IDC_PO_AUTO_GAME) == BST_CHECKED;
    EnableWindow(GetDlgItem(m_hWnd, IDC_PO_GAME_PATH), bAuto ? FALSE : TRUE);
}

void cDlgPrjOptionGeneral::BrowseGame()
{
    char path[MAX_PATH] = "";
    const std::string filter = GameProgramFilter();
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, kGameProgramDir, kGameProgramTitle, filter.c_str(), "exe", 0, nullptr))
        return;
    std::string chosen = path;
    // A program that cannot be reached by a relative path (another drive) is not taken.
    if (!MakeRelativePathInPlace(chosen))
        return;
    // Into the edit only: the field takes it with the next apply, and Cancel drops it.
    SetDlgItemTextA(m_hWnd, IDC_PO_GAME_PATH, chosen.c_str());
}

void cDlgPrjOptionGeneral::OnPageCommand(WORD nId, WORD nCode)
{
    // Handled before the BN_CLICKED test, so any notification of this box brings the path edit's
    // state up to date.
    if (nId == IDC_PO_AUTO_GAME) {
        UpdateEnables();
        return;
    }
    if (nCode != BN_CLICKED)
        return;
    if (nId == IDC_PO_BROWSE_GAME) {
        BrowseGame();
        return;
    }
    const int nKind = DefaultKindOf(nId);
    if (nKind >= 0)
        OpenDefaultDataWnd(nKind, this, GetManager());
}

void cDlgPrjOptionGeneral::OnPageDestroyed()
{
    if (cPrjOptionWnd* lpSheet = Sheet())
        lpSheet->OnGeneralDestroyed();
}

// ---- "継承のデフォルト" ----

cDlgInheritDefault::cDlgInheritDefault(cDlg* lpParent, cDlgManager* lpManager)
    : cPrjOptionPage(IDD_PRJ_INHERIT_DEFAULT, lpParent, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgInheritDefault::DlgProc);
    // The limit is one more than the expected count, so a missing terminator shows as well: a
    // table with no 0 counts 184 and not 183, and one with an id too few counts 182.
    if (CountInheritDefaultIds(g_InheritDefaultIds, kInheritDefaultIdCount + 1) != kInheritDefaultIdCount) {
        // A table that does not match the flag vectors is a fault of the program: stop in order.
        ShowErrorText(kInheritCountMismatchText);
        ReportAndTrace("%s", kInheritCountMismatchLog);
        if (g_MainWnd && g_MainWnd->GetHwnd())
            DestroyWindow(g_MainWnd->GetHwnd());
        // m_bValid is not set on this way out; CreatePages asks Valid() and then makes no sheet.
        return;
    }
    // This has to come before the binding below, which takes the addresses of single elements. A
    // later resize could move them and leave the boxes with dangling pointers.
    RepairFlagVectors();
    m_Boxes.Resize(kInheritDefaultIdCount);
    for (int i = 0; i < kInheritDefaultIdCount; ++i) {
        InheritBoxPlace at{};
        // The index is always inside the table here, so the result needs no test. Box 33, the id
        // 1268, gets kind 1, context 0, group 0, which is the first character flag for the stage
        // palette.
        InheritBoxPlaceOf(i, at);
        std::vector<uint8_t>& v = g_PrjOption.m_vInheritFlags[at.nFor][at.nKind];
        m_Boxes.At(i).Bind(g_InheritDefaultIds[i], &v[static_cast<std::size_t>(at.nGroup)]);
    }
    m_bValid = true;
}

cDlgInheritDefault::~cDlgInheritDefault()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgInheritDefault::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgInheritDefault::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    m_Sources.Resize(cPrjOption::kForCount * cPrjOption::kKindCount);
    for (int nFor = 0; nFor < cPrjOption::kForCount; ++nFor) {
        for (int nKind = 0; nKind < cPrjOption::kKindCount; ++nKind) {
            // One row of kinds after another: with three kinds, context 2 and kind 1 give element
            // 7.
            cCtrlCombo<int>& combo = m_Sources.At(nFor * cPrjOption::kKindCount + nKind);
            int32_t* lpValue = &g_PrjOption.m_nInheritSrc[nFor][nKind];
            const WORD nId = g_InheritSourceCombos[nFor][nKind];
            if (nFor == cPrjOption::kForStagePlaced) {
                // "ステージパレット" stores 2, the stage palette as an inherit source.
                cBindCombo<int> bind;
                bind.Init(nId, lpValue, g_InheritSourceNamesStage, 0);
                // Item 1 is translated to the value 2 through this table. Without it the combo
                // would store 1, which stands for the common palette.
                bind.lpConv = &g_InheritSourceStageValues;
                combo.Bind(bind);
            } else {
                BindCombo(combo, nId, lpValue, g_InheritSourceNamesCommon, 0);
            }
        }
    }
    AttachCtrls(m_Sources);
    if (m_bValid)
        AttachCtrls(m_Boxes);
    UpdateCtrls();
    m_bReady = 1;
}

// ---- the sheet ----

cPrjOptionWnd::cPrjOptionWnd(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot)
    : cPropSheet(1, lpOwner, lpManager), m_lpOwnerDlg(dynamic_cast<cDlg*>(lpOwner)), m_lpRegistry(lpManager)
{
    if (lpManager)
        lpManager->AddSheet(this, lpSlot);
}

cPrjOptionWnd::~cPrjOptionWnd()
{
    // Deleted with its window still open (reopened, or its owner goes): nobody is called back.
    m_bClosed = 1;
    // The window goes before the pages are deleted, since its page windows still send messages to
    // those objects while they are destroyed. m_bClosed is already set, so the WM_DESTROY of the
    // general page does not reach the main window.
    if (GetHwnd())
        DestroySheetWindow();
    delete m_lpGeneral;
    m_lpGeneral = nullptr;
    delete m_lpInherit;
    m_lpInherit = nullptr;
}

// The pages are made on the first call only. When a step fails, whatever was made stays with this
// object and its destructor deletes it.
int cPrjOptionWnd::CreatePages()
{
    if (!m_lpGeneral) {
        m_lpGeneral = new (std::nothrow) cDlgPrjOptionGeneral(m_lpOwnerDlg, m_lpRegistry);
        if (!m_lpGeneral) {
            ReportOutOfMemory();
            return 0;
        }
        m_lpInherit = new (std::nothrow) cDlgInheritDefault(m_lpOwnerDlg, m_lpRegistry);
        if (!m_lpInherit) {
            ReportOutOfMemory();
            return 0;
        }
        if (!m_lpInherit->Valid())
            return 0;
        AddPage(m_lpGeneral);
        AddPage(m_lpInherit);
    }
    if (!cPropSheet::Create())
        return 0;
    SetWindowTextA(GetHwnd(), "プロジェクトオプション");
    return 1;
}

// Both pages are stored before the one save, so the file gets the edits of both together. A failed
// save is reported and returns 0, but the values stored in g_PrjOption are not taken back.
int cPrjOptionWnd::Apply()
{
    if (m_lpGeneral)
        m_lpGeneral->Store();
    if (m_lpInherit)
        m_lpInherit->Store();
    if (!SavePrjOptionFileIfChanged()) {
        ReportSaveFailure(g_PathTable[kPathPrjOption]);
        return 0;
    }
    return 1;
}

// PSN_APPLY comes once for each page that has a window, but only the first such page in the array
// runs Apply. With both open, the general page's call saves and the inherit page's call returns
// the same result, so a failure is reported once and both refuse. If only the inherit page has a
// window, its call does the saving.
int cPrjOptionWnd::OnPageApply(cPrjOptionPage* lpPage)
{
    cPrjOptionPage* apPages[2] = {m_lpGeneral, m_lpInherit};
    for (cPrjOptionPage* lpFirst : apPages) {
        if (lpFirst && lpFirst->GetHwnd()) {
            if (lpFirst == lpPage)
                m_nLastApply = Apply();
            break;
        }
    }
    return m_nLastApply;
}

void cPrjOptionWnd::OnGeneralDestroyed()
{
    // Lets the main window be called at most once, and not at all when the destructor has set the
    // flag first.
    if (m_bClosed)
        return;
    m_bClosed = 1;
    if (g_MainWnd)
        g_MainWnd->OnPrjOptionApplied();
}
