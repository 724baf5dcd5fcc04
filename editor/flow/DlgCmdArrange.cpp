/*
 * Edits the command that alters a setting of a later command, and the command that repeats the
 * ones after it. In the first dialog the lists depend on each other: the target kind decides the
 * setting names and whether the value controls are usable, and the variable kind decides which
 * variables are listed. The constructor chooses the lists from the stored parameters; later
 * changes reach Refresh through the base OnCommand, and a list is refilled when its content has to
 * change. The loop dialog has two bound numbers and no dependent controls.
 */
#include "editor/flow/DlgCmdArrange.h"

#include "common/UiSeam.h"
#include "editor/chara/CondDlg.h"
#include "editor/controls/BindRows.h"
#include "editor/flow/CmdComputeRules.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "resources/EditorResource.h"

cDlgCmdArrange* cDlgCmdArrange::s_lpInstance = nullptr;
cDlgCmdLoop* cDlgCmdLoop::s_lpInstance = nullptr;

namespace {

// Positions in cDlgCmdArrange::m_Combos.
enum ArrangeCombo : int
{
    // The order equals that of the parameters: kAKind is 0 and binds p[0], up to kAVar, which is 4
    // and binds p[4]. kAComboCount thus comes out as 5 and sizes the vector.
    kAKind,
    kAParam,
    kAOperator,
    kAVarKind,
    kAVar,
    kAComboCount,
};

} // namespace

// cDlgCmdArrange -----------------------------------------------------------------------------------

cDlgCmdArrange::cDlgCmdArrange(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdArrange::DlgProc);
    EnsureParams(kArrangeCmdParams);
    if (IsNew())
        SetNewComputeCmd(m_Edit, 38);
    // Taken after the vector has been sized and the defaults set, since a resize could leave p and
    // the bindings made from it dangling.
    int32_t* p = &m_Edit.m_vParams[0];
    CondVarLines(m_vCommonLines, 0);
    CondVarLines(m_vStageLines, 1);
    // Kind 0 is left out, so item 0 stands for kind 1 and kind 38 is item 37. The 1 passed when
    // kAKind is bound accounts for this shift.
    for (int k = 1; k < kCmdKindCount; ++k)
        m_vKindNames.push_back(g_CmdNames[k].m_Name);

    m_Combos.Resize(kAComboCount);
    BindCombo(m_Combos.At(kAKind), IDC_CARR_KIND, &p[0], &m_vKindNames, 1);
    // m_vParamNames is still empty here. The combo is given its address, and FillParamNames below
    // fills that same vector before the control is attached.
    BindCombo(m_Combos.At(kAParam), IDC_CARR_PARAM, &p[1], &m_vParamNames, 0);
    BindCombo(m_Combos.At(kAOperator), IDC_CST_OPERATOR, &p[2], g_OperatorNames, 0);
    BindCombo(m_Combos.At(kAVarKind), IDC_CARR_VAR_KIND, &p[3], g_VarKindNames, 0);
    // A variable kind outside the table lists nothing.
    m_nVarsOf = ArrangeVarList(p[3]);
    if (m_nVarsOf == kCmdVarsChara)
        BindCombo(m_Combos.At(kAVar), IDC_CARR_VAR, &p[4], g_CharaVarNames, 1);
    else
        BindCombo(m_Combos.At(kAVar), IDC_CARR_VAR, &p[4],
                  m_nVarsOf == kCmdVarsCommon ? &m_vCommonLines : m_nVarsOf == kCmdVarsStage ? &m_vStageLines : &m_vNone,
                  1);
    FillParamNames();
    m_Rename.SetId(IDC_CARR_RENAME);
}

cDlgCmdArrange::~cDlgCmdArrange()
{
    // A newer dialog of this class may have taken over the pointer; then it stays.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdArrange::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdArrange::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    AttachCtrl(m_Rename);
    FinishInit();
}

void cDlgCmdArrange::Refresh()
{
    FillParamNames();
    UpdateValueControls();
}

void cDlgCmdArrange::FillParamNames()
{
    const int nKind = m_bInitDone ? m_Combos.At(kAKind).GetCurData() : m_Edit.m_vParams[0];
    std::vector<std::string> names;
    ArrangeParamNames(names, nKind);
    // Changes of the other controls end here without refilling the combo. So does the Refresh made
    // by FinishInit: m_bInitDone is still 0 then, and the stored kind yields the list the
    // constructor already built.
    if (names == m_vParamNames)
        return;
    // The swap replaces the contents but keeps the vector's address, which the combo is bound to.
    m_vParamNames.swap(names);
    if (m_bInitDone)
        m_Combos.At(kAParam).FillFromVector(&m_vParamNames);
}

void cDlgCmdArrange::ShowVarList(int nList)
{
    if (nList == m_nVarsOf)
        return;
    // Remembering the list shown means that changing the operator, for example, does not refill
    // the variables.
    m_nVarsOf = nList;
    cCtrlCombo<int>& combo = m_Combos.At(kAVar);
    if (nList == kCmdVarsChara)
        combo.FillFromTable(g_CharaVarNames);
    else
        combo.FillFromVector(nList == kCmdVarsCommon ? &m_vCommonLines : nList == kCmdVarsStage ? &m_vStageLines : &m_vNone);
}

void cDlgCmdArrange::UpdateValueControls()
{
    if (!m_hWnd)
        return;
    std::vector<std::string> names;
    // The returned count is tested rather than names.size(), because a kind without settings still
    // puts one line into the list.
    const bool bRows = ArrangeParamNames(names, m_Combos.At(kAKind).GetCurData()) > 0;
    if (!bRows) {
        for (WORD nId : {IDC_CARR_VAR_KIND, IDC_CARR_VAR, IDC_CST_OPERATOR, IDC_CARR_RENAME})
            EnableDlgItem(m_hWnd, nId, false);
        // The variable list is left alone here, and m_nVarsOf still describes it when a kind with
        // settings is chosen again.
        return;
    }
    const int nList = ArrangeVarList(m_Combos.At(kAVarKind).GetCurData());
    EnableDlgItem(m_hWnd, IDC_CARR_VAR_KIND, true);
    EnableDlgItem(m_hWnd, IDC_CST_OPERATOR, true);
    EnableDlgItem(m_hWnd, IDC_CARR_VAR, nList != kCmdVarsEmpty);
    // Common and stage variables have names that can be edited; those of the character kind come
    // from the fixed table g_CharaVarNames.
    EnableDlgItem(m_hWnd, IDC_CARR_RENAME, nList == kCmdVarsCommon || nList == kCmdVarsStage);
    ShowVarList(nList);
}

void cDlgCmdArrange::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) != IDC_CARR_RENAME || HIWORD(wParam) != BN_CLICKED)
        return;
    // Variable numbers start at 1, so 0 or less means that there is no variable to rename.
    const int n = m_Combos.At(kAVar).GetCurData();
    if (n <= 0) {
        SystemMessageBeep(MB_OK);
        return;
    }
    const int nVarKind = m_Combos.At(kAVarKind).GetCurData();
    // This check also protects the choice of lines below, where a kind other than 0 would be taken
    // for the stage.
    if (nVarKind != 0 && nVarKind != 1)
        return;
    // The names in memory change at once; the common names reach their file when the editor exits,
    // the stage's names are saved with the stage.
    if (!RenameVarByInput(this, nVarKind, n, &m_Rename, false, 1))
        return;
    // The lines contain the names, so they are rebuilt after a rename. The vector is the one the
    // combo already shows, so m_nVarsOf stays correct.
    std::vector<std::string>& lines = nVarKind == 0 ? m_vCommonLines : m_vStageLines;
    CondVarLines(lines, nVarKind);
    m_Combos.At(kAVar).FillFromVector(&lines);
}

// cDlgCmdLoop --------------------------------------------------------------------------------------

cDlgCmdLoop::cDlgCmdLoop(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdLoop::DlgProc);
    EnsureParams(kLoopCmdParams);
    if (IsNew())
        SetNewComputeCmd(m_Edit, 39);
    // As in the other dialog, the pointer is taken once the vector has its final length.
    int32_t* p = &m_Edit.m_vParams[0];
    BindSpinEdits(m_Edits, {{IDC_CLOOP_REPEAT, IDC_CLOOP_REPEAT_SPIN, &p[0], 1, 99},
                            {IDC_CLOOP_COUNT, IDC_CLOOP_COUNT_SPIN, &p[1], 1, 999}});
}

cDlgCmdLoop::~cDlgCmdLoop()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdLoop::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdLoop::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    // Refresh is not overridden here, so this pushes the two values into the controls and sets the
    // initialised flag.
    FinishInit();
}
