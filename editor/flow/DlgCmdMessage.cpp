/*
 * Edits a message command: its text and 18 parameters are bound to controls in the constructor and
 * attached in OnInitDialog. Refresh gathers the ticks and choices on screen, has MessageStates
 * turn them into control states and applies these. CanAccept derives the parallel flag when the
 * dialog is accepted. The two variable lists stand beside the command: they are bound to m_anVar,
 * so a choice there does not enter the command, while a rename takes effect through
 * RenameVarByInput.
 */
#include "editor/flow/DlgCmdMessage.h"

#include "editor/chara/CondDlg.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/DbCombos.h"
#include "editor/flow/StateCmdRules.h"
#include "project/CmdTables.h"
#include "resources/EditorResource.h"

cDlgCmdMessage* cDlgCmdMessage::s_lpInstance = nullptr;

namespace {

constexpr int kMessageParams = 18;
constexpr int kPauseParam = 8;
constexpr int kTextCharsPerLine = 39;
constexpr int kTextLines = 29;

} // namespace

cDlgCmdMessage::cDlgCmdMessage(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdMessage::DlgProc);
    // The highest bound parameter is p[17], so 18 entries must exist before their addresses are
    // taken. A later resize could leave the controls with dangling pointers.
    EnsureParams(kMessageParams);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 0;
        m_Edit.m_strText.clear();
        for (int i = 0; i < kMessageParams; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = 0;
        // Pause (8) starts ticked, which agrees with m_bParallel = 0 above by the rule in
        // CanAccept.
        for (int i : {5, 8, 14})
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = 1;
        // The time (7) and the interval (16) cannot keep the 0 from the loop, because their edits
        // start at 1.
        m_Edit.m_vParams[7] = 30;
        m_Edit.m_vParams[16] = 1;
    }
    int32_t* p = &m_Edit.m_vParams[0];
    EditStrBind text = {};
    InitMessageTextBind(text, IDC_MSG_TEXT, &m_Edit.m_strText, 1, kTextCharsPerLine, kTextLines);
    m_Text.Bind(text);
    // The edits, combos and check boxes below together cover p[0] to p[17], each index once. A new
    // parameter therefore needs a higher kMessageParams as well as its own row.
    BindSpinEdits(m_Edits, {{IDC_MSG_X, IDC_MSG_X_SPIN, &p[1], 0, 511},
                            {IDC_MSG_Y, IDC_MSG_Y_SPIN, &p[2], 0, 511},
                            {IDC_MSG_DX, IDC_MSG_DX_SPIN, &p[3], -999, 999},
                            {IDC_MSG_DY, IDC_MSG_DY_SPIN, &p[4], -999, 999},
                            {IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &p[7], 1, 9999},
                            {IDC_MSG_ID, IDC_MSG_ID_SPIN, &p[13], 0, 999},
                            {IDC_MSG_INTERVAL, IDC_MSG_INTERVAL_SPIN, &p[16], 1, 9999}});
    m_Combos.Resize(2);
    BindCombo(m_Combos.At(0), IDC_MSG_POS, &p[0], g_MessagePosNames, 0);
    BindCombo(m_Combos.At(1), IDC_MSG_TIME_MODE, &p[6], g_MessageTimeNames, 0);
    BindChecks(m_Checks, {{IDC_MSG_INSIDE, &p[5]},
                          {IDC_MSG_PAUSE, &p[kPauseParam]},
                          {IDC_MSG_VARS, &p[9]},
                          {IDC_MSG_FIXED, &p[10]},
                          {IDC_MSG_AUTO, &p[11]},
                          {IDC_MSG_ID_ON, &p[12]},
                          {IDC_MSG_WINDOW, &p[14]},
                          {IDC_MSG_ERASE, &p[15]},
                          {IDC_MSG_INSTANT, &p[17]}});
    m_VarCombos.Resize(2);
    // The lines live in a member because the combo is given their address. With 1 as the first
    // stored value, the initial m_anVar of 1 stands for the first line.
    for (int nScope = 0; nScope < 2; ++nScope) {
        CondVarLines(m_vVarLines[nScope], nScope);
        BindCombo(m_VarCombos.At(nScope), nScope == 0 ? IDC_MSG_GVAR : IDC_MSG_SVAR, &m_anVar[nScope],
                  &m_vVarLines[nScope], 1);
    }
    m_Renames.At(0).SetId(IDC_MSG_GVAR_RENAME);
    m_Renames.At(1).SetId(IDC_MSG_SVAR_RENAME);
}

cDlgCmdMessage::~cDlgCmdMessage()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdMessage::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdMessage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Text);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    AttachCtrls(m_VarCombos);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Renames);
    FinishInit();
}

void cDlgCmdMessage::Refresh()
{
    if (!m_hWnd)
        return;
    const HWND h = m_hWnd;
    // The values fill the fields of cMessageView by position, so their order must match the
    // struct; two swapped ticks would still compile.
    const cMessageView view = {IsDlgItemChecked(h, IDC_MSG_ERASE),      IsDlgItemChecked(h, IDC_MSG_VARS),
                               IsDlgItemChecked(h, IDC_MSG_AUTO),       m_Combos.At(0).GetCurData(),
                               m_Combos.At(1).GetCurData(),             IsDlgItemChecked(h, IDC_MSG_INSTANT),
                               IsDlgItemChecked(h, IDC_MSG_ID_ON)};
    bool bTimeShowsOne = false;
    ApplyCtrlStates(*this, MessageStates(view, &bTimeShowsOne));
    if (bTimeShowsOne) {
        // Looking the edit up by its id keeps this independent of the row order in the
        // constructor.
        if (cCtrlEditVal<int>* lpTime = FindCtrlById(m_Edits, IDC_CMD_TIME))
            lpTime->SetValue(1);
    }
}

bool cDlgCmdMessage::CanAccept()
{
    // Reads the stored parameter, so the controls must have been stored into m_Edit before this
    // runs. No control is bound to the parallel flag, which would otherwise keep its old value.
    m_Edit.m_bParallel = m_Edit.m_vParams[kPauseParam] == 0 ? 1 : 0;
    return true;
}

void cDlgCmdMessage::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    // Buttons can send other notification codes under the same id, and those must not start a
    // rename.
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (LOWORD(wParam) == IDC_MSG_GVAR_RENAME)
        RenameChosen(0);
    else if (LOWORD(wParam) == IDC_MSG_SVAR_RENAME)
        RenameChosen(1);
}

void cDlgCmdMessage::RenameChosen(int nScope)
{
    cCtrlCombo<short>& combo = m_VarCombos.At(nScope);
    // Stored values start at 1, so 0 can stand for "nothing chosen": the third line gives 3, an
    // empty selection gives 0.
    const int nIndex = combo.GetCurSel() >= 0 ? combo.GetCurData() : 0;
    if (!RenameVarByInput(this, nScope, nIndex, &m_Renames.At(nScope), nScope == 0))
        return;
    // The lines hold the old name until they are rebuilt, so this must come before the combo is
    // refilled from them. A rename that did not happen has already returned and leaves the list
    // alone.
    CondVarLines(m_vVarLines[nScope], nScope);
    combo.FillFromVector(&m_vVarLines[nScope]);
}
