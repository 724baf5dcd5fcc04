/*
 * Runs the dialog that replaces the edited stage by a new one. The controls are bound to
 * EditConfig; Create asks for confirmation, stores the controls there and hands the values to
 * MakeNewStage, which does the work without needing the dialog. That function builds directly in
 * g_Stage but keeps a copy of the old stage, and puts it back when a step fails. Window messages
 * reach the dialog object through the static instance pointer, so the object must exist before its
 * window does.
 */
#include "editor/app/stage/NewStageDlg.h"

#include "common/DataFile.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "resources/EditorResource.h"

cNewStageDlg* cNewStageDlg::s_lpInstance = nullptr;

namespace {
const char kConfirmText[] = "現在のステージは破棄されます。\n新規作成しますか？\n";
const char kConfirmCaption[] = "新規作成の確認";
const char kCreatingText[] = "ステージを作成しています...";
const char kCreatingCaption[] = "ステージの新規作成";
const char kNoPaletteText[] = "ステージパレットファイル %s が見つかりません！";
const char kNoTemplateText[] = "ステージファイル %s が見つかりません！";
// Text limit of the two path edits, the NUL included.
constexpr int kPathChars = MAX_PATH;

// A directory of that name does not count as a file.
bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD nAttr = GetFileAttributesA(path.c_str());
    return nAttr != INVALID_FILE_ATTRIBUTES && (nAttr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Each list a copy of the common palette's; entry 0 the record defaults, every later entry taking
// from the common entry of its index with the project's defaults for new stage palettes.
template <class T, class F>
void CopyFromCommon(cVector<T>& list, const cVector<T>& common, int nKind, F setSource)
{
    // Example: a common list of three entries gives a default entry 0, which is not linked, and
    // entries 1 and 2 linked to common entries 1 and 2. An empty common list still gives one
    // default entry, so entry 0 exists either way.
    list = common;
    if (list.Size() == 0) {
        list.push_back(T());
        return;
    }
    list.At(0) = T();
    const int nSource = g_PrjOption.m_nInheritSrc[cPrjOption::kForStagePalette][nKind];
    const std::vector<uint8_t>& vFlags = g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePalette][nKind];
    for (int i = 1; i < list.Size(); ++i)
        setSource(list.At(i), nSource, i, vFlags);
}

void BeforeBox(void (*lpBeforeBox)())
{
    if (lpBeforeBox)
        lpBeforeBox();
}

// Works on a copy of the chosen path, so a cancelled dialog or a refused path leaves the value
// alone. An accepted path goes straight into the bound EditConfig string and stays there even if
// the new-stage dialog is cancelled afterwards.
void BrowseInto(cDlg& dlg, cCtrlEditStr& edit, std::string& value, const char* lpDir, const char* lpTitle,
                const std::string& filter, const char* lpDefExt)
{
    char path[MAX_PATH] = "";
    if (!OpenFileDialog(dlg.GetHwnd(), path, MAX_PATH, lpDir, lpTitle, filter.c_str(), lpDefExt, 0, nullptr))
        return;
    std::string chosen = path;
    // A file on another drive is not taken.
    if (!MakeProjectPathInPlace(chosen))
        return;
    value = chosen;
    edit.UpdateCtrl();
}

} // namespace

int NewStagePaletteFileEnabled(int nChoice)
{
    if (nChoice == kNewPaletteFile)
        return 1;
    if (nChoice >= kNewPaletteTemplate && nChoice < kNewPaletteFile)
        return 0;
    return -1;
}

bool MakeNewStage(const std::string& templatePath, int nChoice, const std::string& paletteFile,
                  void (*lpBeforeBox)())
{
    // Tested before g_Stage is touched, so this failure has nothing to put back.
    if (nChoice == kNewPaletteFile && !FileExists(paletteFile)) {
        BeforeBox(lpBeforeBox);
        ShowError(kNoPaletteText, paletteFile.c_str());
        return false;
    }
    // The stage being edited stays whole until every step succeeded.
    cStage kept = g_Stage;
    if (!templatePath.empty()) {
        // The template's name with "stgk_" and the highest number found.
        char found[MAX_PATH] = "";
        // The name found serves only as proof that a numbered file exists; the loader below is
        // given the template path itself.
        if (!FindLatestNumbered(found, templatePath.c_str(), g_ExtStage)) {
            BeforeBox(lpBeforeBox);
            ShowError(kNoTemplateText, templatePath.c_str());
            return false;
        }
        if (!LoadStageThreaded(templatePath.c_str(), true)) {
            // The load writes into g_Stage, so a failed one is undone from the copy.
            g_Stage = kept;
            if (lpBeforeBox)
                lpBeforeBox();
            return false;
        }
    } else {
        g_Stage.ResetToDefault();
        g_Stage.Validate();
    }
    // The template choice, like any value outside the enum, falls to the default branch and keeps
    // the lists that the load or the reset left.
    switch (nChoice) {
    case kNewPaletteEmpty:
        ResetBlockList(g_Stage.m_vPalBlock, 1);
        ResetCharaList(g_Stage.m_vPalChara, 1);
        ResetItemList(g_Stage.m_vPalItem, 1);
        break;
    case kNewPaletteCommon:
        CopyFromCommon(g_Stage.m_vPalBlock, g_CommonPalette.m_vBlock, cPrjOption::kBlock, SetInheritSource);
        CopyFromCommon(g_Stage.m_vPalChara, g_CommonPalette.m_vChara, cPrjOption::kChara, SetInheritSourceChara);
        CopyFromCommon(g_Stage.m_vPalItem, g_CommonPalette.m_vItem, cPrjOption::kItem, SetInheritSourceItem);
        break;
    case kNewPaletteFile:
        // A palette file that does not load is reported and the open stage stays.
        if (!g_Stage.LoadPalette(paletteFile.c_str(), g_StripCR != 0)) {
            // Also takes back the template load or reset done above, not just the palette.
            g_Stage = kept;
            if (lpBeforeBox)
                lpBeforeBox();
            ReportLoadFailure(paletteFile.c_str());
            return false;
        }
        break;
    default:
        break;
    }
    // Validated again because the palette lists may have been replaced under records that can
    // inherit from them.
    g_Stage.Validate();
    g_StageDoc.g_StageOpen = 1;
    // With an empty path StageChanged reports the new stage as changed until it has a file.
    g_StageDoc.m_strPath.clear();
    return true;
}

// Only binds the controls to their EditConfig values; the window does not exist yet, and
// OnInitDialog attaches the controls to it.
cNewStageDlg::cNewStageDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_NEW_STAGE, lpParent, kWndPlain, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cNewStageDlg::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    m_Template.Bind({IDC_NEW_TEMPLATE, &EditConfig.m_strNewTemplateStage, kPathChars, 0, 0, 0});
    BindCombo(m_Choice, IDC_NEW_PALETTE_CHOICE, &EditConfig.m_nNewPaletteChoice, g_NewStagePaletteNames, 0);
    m_PaletteFile.Bind({IDC_NEW_PALETTE_FILE, &EditConfig.m_strNewPaletteFile, kPathChars, 0, 0, 0});
}

cNewStageDlg::~cNewStageDlg()
{
    // Clears the pointer only if it still names this object, so a dialog made later keeps
    // receiving its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cNewStageDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Without an instance 0 is returned, which tells Windows that the message was not handled.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cNewStageDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The controls are attached before UpdateCtrls fills them, and ApplyEnables comes last because
    // it reads the choice from the filled combo box.
    AttachCtrl(m_Template);
    AttachCtrl(m_Choice);
    AttachCtrl(m_PaletteFile);
    UpdateCtrls();
    ApplyEnables();
}

void cNewStageDlg::ApplyEnables()
{
    if (!m_hWnd)
        return;
    const int nEnable = NewStagePaletteFileEnabled(m_Choice.GetCurData());
    if (nEnable < 0)
        return;
    EnableWindow(GetDlgItem(m_hWnd, IDC_NEW_PALETTE_FILE), nEnable);
    EnableWindow(GetDlgItem(m_hWnd, IDC_NEW_PALETTE_BROWSE), nEnable);
}

void cNewStageDlg::BrowseTemplate()
{
    BrowseInto(*this, m_Template, EditConfig.m_strNewTemplateStage, "data\\stgk\\", "ステージの選択",
               FileDialogFilter("StageFile ( *.stgk_* )", kStageFilePattern), nullptr);
}

void cNewStageDlg::BrowsePalette()
{
    BrowseInto(*this, m_PaletteFile, EditConfig.m_strNewPaletteFile, "data\\pltk\\", "ステージパレットの選択",
               FileDialogFilter("PaletteFile ( *.pltk )", "*.pltk"), "pltk");
}

// Answering anything but Yes ends the dialog instead of returning to it, and does so before the
// controls are stored.
void cNewStageDlg::Create()
{
    if (g_StageDoc.g_StageOpen && MsgBox(m_hWnd, kConfirmText, kConfirmCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EndDlg(0);
        return;
    }
    // MakeNewStage is given the EditConfig values, so the controls have to be stored first.
    StoreCtrls();
    HWND hOwner = m_lpParentDlg ? m_lpParentDlg->GetHwnd() : m_hWnd;
    ShowMessageWnd(this, m_lpManager, kCreatingText, kCreatingCaption, &hOwner, 1, 1);
    // CloseMessageWnd is passed along so that the progress window is gone before an error box
    // appears. After a failure it is therefore called twice, and has to tolerate that.
    if (!MakeNewStage(EditConfig.m_strNewTemplateStage, EditConfig.m_nNewPaletteChoice,
                      EditConfig.m_strNewPaletteFile, &CloseMessageWnd)) {
        CloseMessageWnd();
        EndDlg(0);
        return;
    }
    // The settings are written to file only after a stage was made.
    SaveEditConfig();
    CloseMessageWnd();
    EndDlg(1);
}

void cNewStageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    case IDC_NEW_TEMPLATE_BROWSE:
        if (nCode == BN_CLICKED)
            BrowseTemplate();
        break;
    case IDC_NEW_PALETTE_BROWSE:
        if (nCode == BN_CLICKED)
            BrowsePalette();
        break;
    // OK and Cancel return at once, because the dialog may have ended and its controls need no
    // more updating. Other commands fall through to ApplyEnables, so the palette file controls
    // follow the combo box.
    case IDC_OK:
        Create();
        return;
    case IDC_CANCEL:
        EndDlg(0);
        return;
    default:
        break;
    }
    ApplyEnables();
}

INT_PTR cNewStageDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Closing the window counts as a cancel and gives the same result, 0.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}
