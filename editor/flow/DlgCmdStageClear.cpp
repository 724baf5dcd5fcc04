/*
 * Edits where play continues after a stage is cleared, and how long the game waits. Each
 * constructor sizes the parameters, gives a new command its defaults and binds the controls to the
 * edited copy; OnInitDialog then attaches them. In the stage clear dialog, Refresh derives the
 * enabled controls from the mode and two check boxes, and the browse button feeds the path edit.
 * Messages are routed through one static pointer per class.
 */
#include "editor/flow/DlgCmdStageClear.h"

#include <string>

#include "common/FileDialog.h"
#include "common/Path.h"
#include "editor/controls/BindRows.h"
#include "editor/flow/StateCmdRules.h"
#include "project/DataPaths.h"
#include "project/CmdTables.h"
#include "resources/EditorResource.h"

cDlgCmdStageClear* cDlgCmdStageClear::s_lpInstance = nullptr;
cDlgCmdGameWait* cDlgCmdGameWait::s_lpInstance = nullptr;

namespace {

// The slots are 0 mode, 1 stage number, 2 map place switch, 3 and 4 its X and Y, 5 start position
// switch, 6 and 7 its X and Y, and 8 the facing. The defaults and the bindings below both depend
// on this order.
constexpr int kClearParams = 9;
// The stage path: at most 260 characters (a double-byte character counts as one) and the NUL.
constexpr int kPathChars = MAX_PATH + 1;

} // namespace

cDlgCmdStageClear::cDlgCmdStageClear(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdStageClear::DlgProc);
    // An existing command may hold fewer parameters; all nine must exist before p is taken, since
    // the controls keep these addresses.
    EnsureParams(kClearParams);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 0;
        // The stage number starts at 1 because its edit accepts 1 to 99, while the coordinates may
        // be 0.
        const int32_t defaults[kClearParams] = {0, 1, 0, 0, 0, 0, 0, 0, 1};
        for (int i = 0; i < kClearParams; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = defaults[i];
    }
    int32_t* p = &m_Edit.m_vParams[0];
    // The path lives in the command's text, apart from the numeric parameters.
    m_Path.Bind({IDC_CLR_PATH, &m_Edit.m_strText, kPathChars, 0, 1, 1});
    BindSpinEdits(m_Edits, {{IDC_CLR_NUMBER, IDC_CLR_NUMBER_SPIN, &p[1], 1, 99},
                            {IDC_CLR_MAP_X, IDC_CLR_MAP_X_SPIN, &p[3], 0, 999},
                            {IDC_CLR_MAP_Y, IDC_CLR_MAP_Y_SPIN, &p[4], 0, 999},
                            {IDC_CLR_START_X, IDC_CLR_START_X_SPIN, &p[6], 0, 999},
                            {IDC_CLR_START_Y, IDC_CLR_START_Y_SPIN, &p[7], 0, 999}});
    m_Combos.Resize(2);
    // Both combos use base 0, so the stored value is the list position itself.
    BindCombo(m_Combos.At(0), IDC_CLR_MODE, &p[0], g_StageClearModeNames, 0);
    BindCombo(m_Combos.At(1), IDC_CLR_DIR, &p[8], g_ClearDirNames, 0);
    BindChecks(m_Checks, {{IDC_CLR_MAP_ON, &p[2]}, {IDC_CLR_START_ON, &p[5]}});
    // The button carries no value and needs only its id; the vector was created with this one
    // element.
    m_Browse.At(0).SetId(IDC_CLR_BROWSE);
}

cDlgCmdStageClear::~cDlgCmdStageClear()
{
    // Clears the pointer only while it still names this object, so a later dialog keeps its
    // messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdStageClear::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdStageClear::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Path);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Browse);
    // Comes last, when every control has its window.
    FinishInit();
}

void cDlgCmdStageClear::Refresh()
{
    // Without a window there are no check boxes to read.
    if (!m_hWnd)
        return;
    // The states come from what the controls show now, so a change takes effect before OK stores
    // it.
    ApplyCtrlStates(*this, StageClearStates(m_Combos.At(0).GetCurData(), IsDlgItemChecked(m_hWnd, IDC_CLR_MAP_ON),
                                            IsDlgItemChecked(m_hWnd, IDC_CLR_START_ON)));
}

void cDlgCmdStageClear::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) == IDC_CLR_BROWSE && HIWORD(wParam) == BN_CLICKED)
        ChooseStageFile();
}

void cDlgCmdStageClear::ChooseStageFile()
{
    const std::string filter = FileDialogFilter("StageFile ( *.stgk_* )", kStageFilePattern);
    char buf[MAX_PATH] = "";
    if (!OpenFileDialog(m_hWnd, buf, MAX_PATH, "data\\stgk", "ステージファイルの選択", filter.c_str(), "stgk_*", 0, nullptr))
        return;
    // The conversion works on a copy, so a failure leaves the path edit as it was.
    std::string path = buf;
    // A file that cannot be reached by a relative path (another drive) is not taken.
    if (!MakeProjectPathInPlace(path))
        return;
    m_Path.SetText(path);
}

cDlgCmdGameWait::cDlgCmdGameWait(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                                 const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdGameWait::DlgProc);
    EnsureParams(1);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 0;
        // 20 tenths are a wait of 2 seconds.
        m_Edit.m_vParams[0] = 20;
    }
    // The time control is bound to parameter 0 here and not to m_sTime, which a new command keeps
    // at 0. The range allows up to 99.9 seconds.
    BindSpinEdits(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_vParams[0], 0, 999}});
}

cDlgCmdGameWait::~cDlgCmdGameWait()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdGameWait::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // With no live dialog the answer is 0, which tells Windows the message was not handled.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdGameWait::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    FinishInit();
}
