/*
 * Edits a command's line of code and lists variables that can be renamed beside it. The
 * constructor fills the lists and ties the controls to m_Edit and the two list choices;
 * OnInitDialog then runs the base set-up, attaches the controls and ends with FinishInit.
 * CanAccept decides whether the text may enter m_Edit. Messages pass through the static DlgProc to
 * s_lpInstance, the dialog constructed last, so two dialogs of this class cannot be served at
 * once.
 */
#include "editor/flow/DlgCmdCode.h"

#include "common/UiSeam.h"
#include "editor/chara/CondDlg.h"
#include "editor/controls/BindRows.h"
#include "editor/flow/CmdComputeRules.h"
#include "project/ExprCompiler.h"
#include "resources/EditorResource.h"

cDlgCmdCode* cDlgCmdCode::s_lpInstance = nullptr;

cDlgCmdCode::cDlgCmdCode(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdCode::DlgProc);
    if (IsNew())
        SetNewComputeCmd(m_Edit, 37);
    CondVarLines(m_vCommonLines, 0);
    CondVarLines(m_vStageLines, 1);
    BindCombo(m_Common, IDC_CCODE_COMMON, &m_sCommonVar, &m_vCommonLines, 1);
    BindCombo(m_Stage, IDC_CCODE_STAGE, &m_sStageVar, &m_vStageLines, 1);
    // The text limit counts the terminating NUL.
    m_Text.Bind({IDC_CCODE_TEXT, &m_Edit.m_strText, static_cast<int>(kCodeTextBytes) + 1, 0, 0, 0});
    m_CommonRename.SetId(IDC_CCODE_COMMON_RENAME);
    m_StageRename.SetId(IDC_CCODE_STAGE_RENAME);
}

cDlgCmdCode::~cDlgCmdCode()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdCode::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdCode::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Common);
    AttachCtrl(m_Stage);
    AttachCtrl(m_Text);
    AttachCtrl(m_CommonRename);
    AttachCtrl(m_StageRename);
    FinishInit();
}

bool cDlgCmdCode::CanAccept()
{
    std::string text;
    // Reads the window, not m_Edit, and cuts before compiling, so the text that compiles is
    // exactly the text stored. Compiling the uncut text could approve a line that then loses its
    // end.
    GetDlgItemString(m_hWnd, IDC_CCODE_TEXT, text, EditReadLimit(kEditDefaultLimit, false));
    text = CutCodeText(text, kCodeTextBytes);
    if (!CompileCode(text))
        return false;
    m_Edit.m_strText = text;
    return true;
}

void cDlgCmdCode::Rename(int nScope)
{
    cCtrlCombo<short>& combo = nScope == 0 ? m_Common : m_Stage;
    const int n = combo.GetCurData();
    // Both lists number their variables from 1, so 0 or less means that no variable is chosen.
    if (n <= 0) {
        SystemMessageBeep(MB_OK);
        return;
    }
    if (!RenameVarByInput(this, nScope, n, nScope == 0 ? &m_CommonRename : &m_StageRename, nScope == 0,
                          1))
        return;
    // Rebuilds the same vector the combo was bound to, then refills the combo, which would
    // otherwise go on showing the old name.
    std::vector<std::string>& lines = nScope == 0 ? m_vCommonLines : m_vStageLines;
    CondVarLines(lines, nScope);
    combo.FillFromVector(&lines);
}

void cDlgCmdCode::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (LOWORD(wParam) == IDC_CCODE_COMMON_RENAME)
        Rename(0);
    else if (LOWORD(wParam) == IDC_CCODE_STAGE_RENAME)
        Rename(1);
}
