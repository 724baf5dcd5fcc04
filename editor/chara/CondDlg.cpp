/*
 * Implements the dialogs that create and edit a condition record: a chooser with one button per
 * condition kind, and one modal dialog for each of the seven kinds. The chooser stamps the kind
 * into the caller's record and runs the matching dialog. That dialog edits a private copy, m_Work,
 * through bound controls and writes it back only on OK. The result, 1 for OK and 0 for Cancel or
 * close, passes back through the chooser to its caller. Window messages reach the C++ objects
 * through one static pointer per dialog class, set in the constructor and cleared in the
 * destructor. The text helpers at the top build the name lists for the combos and the lines of the
 * condition list.
 */
#include "editor/chara/CondDlg.h"

#include <new>

#include "common/MsgBox.h"
#include "common/UiSeam.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/CondRules.h"
#include "editor/chara/DataWnd.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/Stage.h"
#include "project/StageNames.h"
#include "project/VarName.h"
#include "resources/EditorResource.h"

namespace {

constexpr int kValueLimit = 999999;
constexpr int kScopeChara = 2;
constexpr WORD kIdOk = 1000;
constexpr WORD kIdCancel = 1001;

// The one live dialog of each class: its dialog procedure reaches it through this pointer.
template <class D>
struct LiveDlg
{
    // Each class D gets its own copy of this pointer, so the chooser and a kind dialog can be open
    // together without taking each other's messages.
    static inline cDlg* s_lpDlg = nullptr;
    static INT_PTR CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        // With no live dialog the message is reported as not handled, which leaves it to the
        // default dialog handling.
        return s_lpDlg ? s_lpDlg->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
    }
    // Makes the dialog the live one; its procedure.
    static DLGPROC Set(cDlg* lpDlg)
    {
        s_lpDlg = lpDlg;
        return &Proc;
    }
    static void Clear(cDlg* lpDlg)
    {
        // Clears the pointer only if it still names this dialog; a newer dialog of the same class
        // that has taken it over keeps receiving its messages.
        if (s_lpDlg == lpDlg)
            s_lpDlg = nullptr;
    }
};

void Beep()
{
    SystemMessageBeep(MB_OK);
}

// Replaces the contents of names with either the system value names or the character status names.
// The position in the list is the index in the source table.
void StatusNames(std::vector<std::string>& names, bool bSystem)
{
    names.clear();
    if (bSystem) {
        for (int i = 0; i < kSystemValueCount; ++i)
            names.push_back(g_SystemValueNames[i].m_Name);
    } else {
        for (int i = 0; i < kCharaStatusCount; ++i)
            names.push_back(g_CharaStatusNames[i].m_Name);
    }
}

void CharaVarLines(std::vector<std::string>& lines)
{
    lines.assign(g_CharaVarNames, g_CharaVarNames + kCharaVarCount);
}

// The lines of a status condition's variable list.
void VarListLines(std::vector<std::string>& lines, int nList)
{
    if (nList == kCondVarsChara)
        CharaVarLines(lines);
    else
        CondVarLines(lines, nList == kCondVarsStage ? 1 : 0);
}

// Tells which data window is open: 0 for block, 1 for character, 2 for item, -1 for none. If
// several pointers were set, the first in this order would win.
int OpenDataKind()
{
    if (g_OpenDataWnd.lpBlock)
        return 0;
    if (g_OpenDataWnd.lpChara)
        return 1;
    if (g_OpenDataWnd.lpItem)
        return 2;
    return -1;
}

} // namespace

void FillCondOwnerNames(std::vector<std::string>& names, int bWithSystem)
{
    // The item window reads its owners as a character's while its second page runs the flow page
    // of the item command "フローの変更".
    const bool bItemFlowDlg = g_OpenDataWnd.lpItem && g_OpenDataWnd.lpItem->CurPage() > 0 && g_ItemFlowTarget;
    CondOwnerNamesOf(names, CondOwnerSetOf(OpenDataKind(), bItemFlowDlg), bWithSystem != 0);
}

// Formats one line of the condition list. The owner names are rebuilt on each call because they
// depend on which data window is open at that moment; a null line or condition leaves the output
// untouched.
void CondListLine(cString* lpLine, int /*nIndex*/, cCond* lpCond)
{
    if (!lpLine || !lpCond)
        return;
    std::vector<std::string> owners;
    FillCondOwnerNames(owners, 1);
    const CondLineNames names = {&owners, &g_GValInfo, &g_Stage.m_vVarName};
    FormatCondLine(*lpLine, *lpCond, names);
}

void CondVarLines(std::vector<std::string>& lines, int nScope)
{
    // Scope 0 means the common variables; any other value reads the current stage's names.
    VarNameLines(lines, nScope == 0 ? g_GValInfo : g_Stage.m_vVarName);
}

// cDlgCondBase -------------------------------------------------------------------------------------

cDlgCondBase::cDlgCondBase(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlg(nResId, lpChooser, kWndPlain, lpManager), m_lpCond(arg.lpCond), m_bNew(arg.bNew),
      m_nContext(arg.nContext), m_lpParentList(arg.lpList)
{
    // Defaults for a new condition go into the caller's record itself, before the copy is taken,
    // so they stay there even if the dialog is cancelled.
    if (m_lpCond && m_bNew)
        SetNewCondDefaults(*m_lpCond);
    // From here on the controls edit m_Work. The derived constructors rely on this copy being
    // complete, since they choose their lists from its fields.
    if (m_lpCond)
        m_Work = *m_lpCond;
}

cDlgCondBase::~cDlgCondBase() = default;

void cDlgCondBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The controls must be attached before UpdateCtrls can fill them, and filled before
    // UpdateEnables reads them. m_bInitDone is set last, so notifications sent while the controls
    // are being filled do not trigger the change handlers.
    AttachKindCtrls();
    UpdateCtrls();
    UpdateEnables();
    m_bInitDone = 1;
}

void cDlgCondBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    if (nId == kIdOk) {
        // Brings the last edits from the controls into m_Work, then replaces the caller's whole
        // record in one assignment.
        StoreCtrls();
        if (m_lpCond)
            *m_lpCond = m_Work;
        EndDlg(1);
        return;
    }
    if (nId == kIdCancel) {
        EndDlg(0);
        return;
    }
    // A kind dialog that returns true has dealt with the command itself, so the general refresh
    // below is skipped.
    if (OnKindCommand(nId, HIWORD(wParam)))
        return;
    // Any other control command refreshes the enabled states, but not during set-up or while the
    // controls are being updated by the program, where the values may be half written.
    if (m_bInitDone && !IsUpdating() && CtrlFromCommand(wParam))
        UpdateEnables();
}

INT_PTR cDlgCondBase::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Closing the window counts as Cancel: the result is 0 and m_Work is dropped.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

bool cDlgCondBase::RenameVariable(int nScope, int nIndex, const cCtrl* lpAnchor, bool bSaveCommon)
{
    return RenameVarByInput(this, nScope, nIndex, lpAnchor, bSaveCommon);
}

// Asks for a new name for one variable and stores it in the common or stage table. Returns false
// if there is no such entry or the input is cancelled, and true otherwise, even if the name is
// unchanged or saving fails. Callers use true as the signal to rebuild their lists.
bool RenameVarByInput(cDlg* lpOwner, int nScope, int nIndex, const cCtrl* lpAnchor, bool bSaveCommon, int bDbcs)
{
    cVarName* lpEntry = VarNameEntry(nScope == 0 ? g_GValInfo : g_Stage.m_vVarName, nIndex);
    if (!lpEntry) {
        Beep();
        return false;
    }
    // The input dialog edits a copy, so cancelling leaves the table entry as it was and the
    // comparison below can detect an unchanged name.
    std::string name = lpEntry->m_Name;
    if (!InputString(lpOwner, lpOwner ? lpOwner->GetManager() : nullptr, &name, 12, bDbcs, "変数名の入力", lpAnchor, 1))
        return false;
    // OK on the name it had changes nothing.
    if (name == lpEntry->m_Name)
        return true;
    lpEntry->m_Name = name;
    if (nScope != 0) {
        // The stage's variable names are saved with the stage.
        g_StageDoc.g_StageModified = 1;
    } else if (bSaveCommon && !SaveGValInfoIfChanged(g_GValInfo, g_PathTable[kPathGValInfo])) {
        // The name stays changed: the editor writes the file again when it exits.
        ReportSaveFailure(g_PathTable[kPathGValInfo]);
    }
    return true;
}

// Kinds 1, 2, 3 ------------------------------------------------------------------------------------

cDlgCondVar::cDlgCondVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager, int nScope)
    : cDlgCondBase(nResId, lpChooser, arg, lpManager), m_nScope(nScope)
{
    // The variable combo has a different control id in each scope's dialog: 1045 for common, 1049
    // for stage, 1429 for character. A scope outside 0 to 2 falls back to the first id.
    static const WORD kVarIds[] = {1045, 1049, 1429};
    m_nVarId = kVarIds[nScope >= 0 && nScope <= kScopeChara ? nScope : 0];
    if (m_nScope == kScopeChara)
        CharaVarLines(m_vVarLines);
    else
        CondVarLines(m_vVarLines, m_nScope);
    // The last argument is the value that the first line stands for. Variable numbers start at 1,
    // so choosing the third line stores 3 in m_sNumber.
    BindCombo(m_Var, m_nVarId, &m_Work.m_sNumber, &m_vVarLines, 1);
    m_Value.Bind(1046, &m_Work.m_nValue, -kValueLimit, kValueLimit, 1047, 1);
    BindCombo(m_Compare, 1048, &m_Work.m_byCompare, g_CompareNames, 0);
    m_Rename.SetId(1050);
}

void cDlgCondVar::AttachKindCtrls()
{
    AttachCtrl(m_Var);
    AttachCtrl(m_Value);
    AttachCtrl(m_Compare);
    // Character variable names come from a fixed table, so that dialog gets no rename button;
    // OnKindCommand refuses the command for the same scope.
    if (m_nScope != kScopeChara)
        AttachCtrl(m_Rename);
}

bool cDlgCondVar::OnKindCommand(WORD nId, WORD nCode)
{
    if (nId != 1050 || nCode != BN_CLICKED || m_nScope == kScopeChara)
        return false;
    // Nothing usable is selected when the number is 0 or less, so there is no entry to rename.
    const int nIndex = m_Var.GetCurData();
    if (nIndex <= 0) {
        Beep();
        return true;
    }
    // A common variable's new name is written to its file at once here; a stage variable only
    // marks the stage as modified.
    if (RenameVariable(m_nScope, nIndex, &m_Rename, m_nScope == 0)) {
        // The lines hold copies of the names, so they are rebuilt from the table before the combo
        // is refilled.
        CondVarLines(m_vVarLines, m_nScope);
        m_Var.FillFromVector(&m_vVarLines);
    }
    return true;
}

cDlgCondCommonVar::cDlgCondCommonVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondVar(nResId, lpChooser, arg, lpManager, 0)
{
    // Registration is done in each concrete class, not in cDlgCondVar, because the three scopes
    // need separate live pointers.
    SetDlgProc(LiveDlg<cDlgCondCommonVar>::Set(this));
}

cDlgCondCommonVar::~cDlgCondCommonVar()
{
    LiveDlg<cDlgCondCommonVar>::Clear(this);
}

cDlgCondStageVar::cDlgCondStageVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondVar(nResId, lpChooser, arg, lpManager, 1)
{
    SetDlgProc(LiveDlg<cDlgCondStageVar>::Set(this));
}

cDlgCondStageVar::~cDlgCondStageVar()
{
    LiveDlg<cDlgCondStageVar>::Clear(this);
}

cDlgCondCharaVar::cDlgCondCharaVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondVar(nResId, lpChooser, arg, lpManager, kScopeChara)
{
    SetDlgProc(LiveDlg<cDlgCondCharaVar>::Set(this));
}

cDlgCondCharaVar::~cDlgCondCharaVar()
{
    LiveDlg<cDlgCondCharaVar>::Clear(this);
}

// Kind 4 -------------------------------------------------------------------------------------------

namespace {
// Positions in cDlgCondStatus::m_Combos.
enum StatusCombo : int
{
    kScLeftKind,
    kScOwner,
    kScItem,
    kScLeftScope,
    kScLeftCoord,
    kScRightKind,
    kScRightOwner,
    kScRightItem,
    kScRightScope,
    kScRightCoord,
    kScCompare,
    kScCount,
};
} // namespace

// Compares a left operand with a right one, which can be a constant, a random range, a status, a
// variable or a coordinate. Which controls are active follows from m_Work through
// StatusCondEnablesOf, and the m_n...Of fields remember which list each combo shows so that it is
// refilled only when needed.
cDlgCondStatus::cDlgCondStatus(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondBase(nResId, lpChooser, arg, lpManager), m_nLastStatus(m_Work.m_byItem)
{
    SetDlgProc(LiveDlg<cDlgCondStatus>::Set(this));
    FillCondOwnerNames(m_vOwners, 1);
    // Owner 5 is the system entry, which offers system values in place of character statuses.
    m_nLeftItemsOf = m_Work.m_bySubject == 5 ? 1 : 0;
    m_nRightItemsOf = m_Work.m_byRightSubject == 5 ? 1 : 0;
    StatusNames(m_vLeftItems, m_nLeftItemsOf == 1);
    StatusNames(m_vRightItems, m_nRightItemsOf == 1);
    // The variable lists the record shows; a disabled list starts with the character variables.
    const StatusCondEnables e = StatusCondEnablesOf(m_Work);
    m_nLeftVarsOf = e.nLeftVars == kCondVarsNone ? kCondVarsChara : e.nLeftVars;
    m_nRightVarsOf = e.nRightVars == kCondVarsNone ? kCondVarsChara : e.nRightVars;
    VarListLines(m_vLeftVars, m_nLeftVarsOf);
    VarListLines(m_vRightVars, m_nRightVarsOf);

    // The array gets its full size before any element is bound, and each element is addressed by
    // its StatusCombo position, so the enum and these bindings must change together.
    m_Combos.Resize(kScCount);
    BindCombo(m_Combos.At(kScLeftKind), 11175, &m_Work.m_byLeftKind, g_OperandKind2Names, 0);
    BindCombo(m_Combos.At(kScOwner), 1400, &m_Work.m_bySubject, &m_vOwners, 0);
    BindCombo(m_Combos.At(kScItem), 1401, &m_Work.m_byItem, &m_vLeftItems, 0);
    BindCombo(m_Combos.At(kScLeftScope), 11176, &m_Work.m_byLeftScope, g_VarScopeNames, 0);
    BindCombo(m_Combos.At(kScLeftCoord), 1498, &m_Work.m_byLeftCoord, g_CoordKindNames, 0);
    BindCombo(m_Combos.At(kScRightKind), 11177, &m_Work.m_byRightKind, g_OperandKindNames, 0);
    BindCombo(m_Combos.At(kScRightOwner), 11178, &m_Work.m_byRightSubject, &m_vOwners, 0);
    BindCombo(m_Combos.At(kScRightItem), 1176, &m_Work.m_byRightItem, &m_vRightItems, 0);
    BindCombo(m_Combos.At(kScRightScope), 11179, &m_Work.m_byRightScope, g_VarScopeNames, 0);
    BindCombo(m_Combos.At(kScRightCoord), 1499, &m_Work.m_byRightCoord, g_CoordKindNames, 0);
    BindCombo(m_Combos.At(kScCompare), 1407, &m_Work.m_byCompare, g_CompareNames, 0);
    m_VarCombos.Resize(2);
    BindCombo(m_VarCombos.At(0), 1402, &m_Work.m_sNumber, &m_vLeftVars, 1);
    BindCombo(m_VarCombos.At(1), 1051, &m_Work.m_sRightNumber, &m_vRightVars, 1);
    BindSpinEdits(m_Edits, {{1403, 1404, &m_Work.m_nValue, -kValueLimit, kValueLimit},
                            {1048, 1053, &m_Work.m_nRandLow, -kValueLimit, kValueLimit},
                            {1054, 1055, &m_Work.m_nRandHigh, -kValueLimit, kValueLimit}});
    m_Percent.Bind(1175, &m_Work.m_byPercent);
    m_LeftRename.SetId(1405);
    m_RightRename.SetId(1052);
}

cDlgCondStatus::~cDlgCondStatus()
{
    LiveDlg<cDlgCondStatus>::Clear(this);
}

void cDlgCondStatus::AttachKindCtrls()
{
    AttachCtrls(m_Combos);
    AttachCtrls(m_VarCombos);
    AttachCtrls(m_Edits);
    AttachCtrl(m_Percent);
    AttachCtrl(m_LeftRename);
    AttachCtrl(m_RightRename);
}

// Switches a variable combo to another list. With kCondVarsNone the combo is being disabled and
// keeps its old lines; with an unchanged list the early return avoids a needless refill.
void cDlgCondStatus::ShowVarList(cCtrlCombo<short>& combo, std::vector<std::string>& lines, int& nShown, int nList)
{
    if (nList == kCondVarsNone || nList == nShown)
        return;
    nShown = nList;
    VarListLines(lines, nList);
    combo.FillFromVector(&lines);
}

// Switches a status combo between character statuses and system values. Changing the owner from 2
// to 3 gives list 0 both times and returns early; changing from 3 to 5 gives list 1 and refills
// the combo.
void cDlgCondStatus::ShowItemList(cCtrlCombo<unsigned char>& combo, int nOwner, int& nShown)
{
    const int nList = nOwner == 5 ? 1 : 0;
    if (nList == nShown)
        return;
    nShown = nList;
    // The combo's address tells the left side from the right, so the lines that are replaced are
    // the ones bound to that combo.
    std::vector<std::string>& lines = &combo == &m_Combos.At(kScItem) ? m_vLeftItems : m_vRightItems;
    StatusNames(lines, nList == 1);
    combo.FillFromVector(&lines);
}

// Brings lists, enabled states and value ranges in line with the current choices. The order
// matters: owners decide the status lists, and the resulting record decides the enables, the
// variable lists and the ranges.
void cDlgCondStatus::ApplyEnables()
{
    if (!m_hWnd)
        return;
    StoreCtrls();
    ShowItemList(m_Combos.At(kScItem), m_Work.m_bySubject, m_nLeftItemsOf);
    ShowItemList(m_Combos.At(kScRightItem), m_Work.m_byRightSubject, m_nRightItemsOf);
    // Stores again because refilling a status combo can change its selection, and the enables
    // below are worked out from m_Work.
    StoreCtrls();
    const StatusCondEnables e = StatusCondEnablesOf(m_Work);
    ShowVarList(m_VarCombos.At(0), m_vLeftVars, m_nLeftVarsOf, e.nLeftVars);
    ShowVarList(m_VarCombos.At(1), m_vRightVars, m_nRightVarsOf, e.nRightVars);
    const struct
    {
        WORD nId;
        bool bOn;
    } enables[] = {{1400, e.bOwner},         {1401, e.bItem},           {11176, e.bLeftScope},  {1402, e.bLeftVar},
                   {1405, e.bLeftRename},    {1498, e.bLeftCoord},      {11178, e.bRightOwner}, {1176, e.bRightItem},
                   {11179, e.bRightScope},   {1051, e.bRightVar},       {1052, e.bRightRename}, {1499, e.bRightCoord}};
    for (const auto& row : enables)
        EnableDlgItem(m_hWnd, row.nId, row.bOn);
    m_Edits.At(0).Enable(e.bConst);
    m_Edits.At(1).Enable(e.bRandLow);
    m_Edits.At(2).Enable(e.bRandHigh);

    // The value range of the left status; a new status re-checks the shown values.
    int nMin = 0;
    int nMax = 0;
    StatusCondValueRange(m_Work, &nMin, &nMax);
    // Only the edits in use take the new range: the constant for right kind 0, the two random
    // bounds for right kind 1. For other right kinds all three keep the range they had.
    if (m_Work.m_byRightKind == 0) {
        m_Edits.At(0).SetRange(nMin, nMax);
    } else if (m_Work.m_byRightKind == 1) {
        m_Edits.At(1).SetRange(nMin, nMax);
        m_Edits.At(2).SetRange(nMin, nMax);
    }
    // This has to follow SetRange, so that the text already shown is formatted against the range
    // of the new status. m_nLastStatus keeps it from running on every other change.
    if (m_Work.m_byItem != m_nLastStatus) {
        m_nLastStatus = m_Work.m_byItem;
        for (int i = 0; i < m_Edits.Size(); ++i)
            m_Edits.At(i).Format(m_Edits.At(i).ReadText(), false);
    }
    if (e.bPercent) {
        m_Percent.Enable(1);
    } else {
        // Where a percentage makes no sense the flag is cleared in both the check box and m_Work,
        // so OK cannot store a setting the user sees as disabled.
        m_Percent.SetCheck(0);
        m_Work.m_byPercent = 0;
        m_Percent.Enable(0);
    }
}

void cDlgCondStatus::UpdateEnables()
{
    ApplyEnables();
}

void cDlgCondStatus::OnStatusChange(WORD /*nId*/)
{
    ApplyEnables();
}

// Renames the variable selected on one side. The scope must already be current in m_Work, which is
// why the callers run StoreCtrls first.
void cDlgCondStatus::Rename(cCtrlCombo<short>& combo, int nScope, cCtrlButton& button, std::vector<std::string>& lines)
{
    const int nIndex = combo.GetCurData();
    if (nIndex <= 0) {
        Beep();
        return;
    }
    // Only the names in memory change here; they reach the files when the editor exits.
    if (RenameVariable(nScope, nIndex, &button, false)) {
        CondVarLines(lines, nScope);
        combo.FillFromVector(&lines);
    }
}

bool cDlgCondStatus::OnKindCommand(WORD nId, WORD nCode)
{
    // Status changes are handled here and return true, so the base class does not refresh the
    // enables a second time. During set-up they are swallowed.
    if ((nId == 1401 || nId == 1176) && nCode == CBN_SELCHANGE) {
        if (m_bInitDone)
            OnStatusChange(nId);
        return true;
    }
    if (nCode != BN_CLICKED)
        return false;
    if (nId == 1405) {
        StoreCtrls();
        Rename(m_VarCombos.At(0), m_Work.m_byLeftScope, m_LeftRename, m_vLeftVars);
        return true;
    }
    if (nId == 1052) {
        StoreCtrls();
        Rename(m_VarCombos.At(1), m_Work.m_byRightScope, m_RightRename, m_vRightVars);
        return true;
    }
    return false;
}

// Kind 5 -------------------------------------------------------------------------------------------

cDlgCondStatus2::cDlgCondStatus2(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondBase(nResId, lpChooser, arg, lpManager), m_nLastOwner(m_Work.m_bySubject)
{
    SetDlgProc(LiveDlg<cDlgCondStatus2>::Set(this));
    FillCondOwnerNames(m_vOwners, 1);
    // Status2ItemNames also reports the number of the first item, which becomes the base value of
    // the item combo; owner and item together then select the list of values.
    int nFirst = 0;
    m_vItems = Status2ItemNames(m_Work.m_bySubject, &nFirst);
    const CmdParamEntry* lpEntry = Status2Entry(m_Work.m_bySubject, m_Work.m_byItem);
    if (lpEntry)
        m_vValues = lpEntry->m_Names;
    BindCombo(m_Owner, 11174, &m_Work.m_bySubject, &m_vOwners, 0);
    BindCombo(m_Item, 1173, &m_Work.m_byItem, &m_vItems, nFirst);
    // Without an entry for this owner and item, the value list is empty and its numbering starts
    // at 0.
    BindCombo(m_Value, 1397, &m_Work.m_sNumber, &m_vValues, lpEntry ? lpEntry->m_nMin : 0);
    BindCombo(m_Compare, 1048, &m_Work.m_byCompare, g_CompareNames, 0);
}

cDlgCondStatus2::~cDlgCondStatus2()
{
    LiveDlg<cDlgCondStatus2>::Clear(this);
}

void cDlgCondStatus2::AttachKindCtrls()
{
    AttachCtrl(m_Owner);
    AttachCtrl(m_Item);
    AttachCtrl(m_Value);
    AttachCtrl(m_Compare);
}

// Reloads the value list for the owner and item in m_Work, so the caller must store the controls
// first. With bDefault the entry's default value is selected as well; the final StoreCtrls records
// whatever is now selected.
void cDlgCondStatus2::ShowValues(bool bDefault)
{
    const CmdParamEntry* lpEntry = Status2Entry(m_Work.m_bySubject, m_Work.m_byItem);
    if (lpEntry)
        m_vValues = lpEntry->m_Names;
    else
        m_vValues.clear();
    m_Value.FillFromVector(&m_vValues);
    // The base value must be set before SetCurData, because it determines which line a value
    // belongs to.
    m_Value.SetMin(lpEntry ? lpEntry->m_nMin : 0);
    if (lpEntry && bDefault)
        m_Value.SetCurData(static_cast<short>(lpEntry->m_nDefault));
    StoreCtrls();
}

bool cDlgCondStatus2::OnKindCommand(WORD nId, WORD nCode)
{
    if (nCode != CBN_SELCHANGE || !m_bInitDone)
        return false;
    if (nId == 1173) {
        StoreCtrls();
        ShowValues(false);
        return true;
    }
    if (nId == 11174) {
        StoreCtrls();
        const bool bSystem = m_Work.m_bySubject == 5;
        // The item list differs only between the system owner and the rest. Going from owner 2 to
        // 3 compares false with false and keeps everything; going from 3 to 5 compares true with
        // false and rebuilds items and values.
        if (bSystem != (m_nLastOwner == 5)) {
            int nFirst = 0;
            m_vItems = Status2ItemNames(m_Work.m_bySubject, &nFirst);
            m_Item.FillFromVector(&m_vItems);
            m_Item.SetMin(nFirst);
            m_Item.SetCurData(static_cast<unsigned char>(nFirst));
            // ShowValues looks up its entry by m_Work.m_byItem, so the newly selected first item
            // must be stored before the call.
            StoreCtrls();
            ShowValues(true);
        }
        // Updated only after the comparison above, which needs the previous owner.
        m_nLastOwner = m_Work.m_bySubject;
        return true;
    }
    return false;
}

// Kind 6 -------------------------------------------------------------------------------------------

cDlgCondStatus3::cDlgCondStatus3(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondBase(nResId, lpChooser, arg, lpManager)
{
    SetDlgProc(LiveDlg<cDlgCondStatus3>::Set(this));
    // The owner list leaves out the system entry here, unlike in the dialogs for kinds 4 and 5.
    FillCondOwnerNames(m_vOwners, 0);
    BindCombo(m_Owner, 11174, &m_Work.m_bySubject, &m_vOwners, 0);
    BindCombo(m_Item, 1173, &m_Work.m_byItem, g_CharaStateNames, 0);
    BindCombo(m_Compare, 1048, &m_Work.m_byCompare, g_IfNames, 0);
}

cDlgCondStatus3::~cDlgCondStatus3()
{
    LiveDlg<cDlgCondStatus3>::Clear(this);
}

void cDlgCondStatus3::AttachKindCtrls()
{
    AttachCtrl(m_Owner);
    AttachCtrl(m_Item);
    AttachCtrl(m_Compare);
}

// Kind 7 -------------------------------------------------------------------------------------------

cDlgCondDistance::cDlgCondDistance(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlgCondBase(nResId, lpChooser, arg, lpManager)
{
    SetDlgProc(LiveDlg<cDlgCondDistance>::Set(this));
    // The distance kind reuses record fields that the status kind uses for its operands:
    // m_byLeftKind holds the display choice, m_byRightKind and m_byRightSubject hold the check
    // boxes, and m_sRightNumber holds the dots.
    m_Combos.Resize(5);
    BindCombo(m_Combos.At(0), 1464, &m_Work.m_bySubject, g_CondTargetNames, 0);
    BindCombo(m_Combos.At(1), 1049, &m_Work.m_byDirection, g_CondDirNames, 0);
    BindCombo(m_Combos.At(2), 1048, &m_Work.m_byCompare, g_CondRangeNames, 0);
    BindCombo(m_Combos.At(3), 1475, &m_Work.m_byLeftKind, g_CondShowNames, 0);
    BindCombo(m_Combos.At(4), 1476, &m_Work.m_byItem, g_BoxColorNames, 0);
    m_Value.Bind(1183, &m_Work.m_nValue, 0, 40, 1184, 1);
    m_Dots.Bind(1185, &m_Work.m_sRightNumber, -15, 15, 1186, 1);
    BindChecks(m_Checks, {{1474, &m_Work.m_byRightKind}, {1477, &m_Work.m_byRightSubject}});
}

cDlgCondDistance::~cDlgCondDistance()
{
    LiveDlg<cDlgCondDistance>::Clear(this);
}

void cDlgCondDistance::AttachKindCtrls()
{
    AttachCtrls(m_Combos);
    AttachCtrl(m_Value);
    AttachCtrl(m_Dots);
    AttachCtrls(m_Checks);
}

void cDlgCondDistance::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // Reads the combo directly, since m_Work is not stored here and may lag behind. The first
    // choice, 0, turns off the colour list and both check boxes.
    const bool bShown = m_Combos.At(3).GetCurData() != 0;
    EnableDlgItem(m_hWnd, 1476, bShown);
    EnableDlgItem(m_hWnd, 1474, bShown);
    EnableDlgItem(m_hWnd, 1477, bShown);
}

// The chooser --------------------------------------------------------------------------------------

cDlgCondKind::cDlgCondKind(int nResId, cDlg* lpParent, const cCondEditArg& arg, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager), m_Arg(arg)
{
    SetDlgProc(LiveDlg<cDlgCondKind>::Set(this));
    // The table is indexed by condition kind. Kind 0 has no dialog, and its zero button id makes
    // OnCommand pass over it.
    m_Table[0] = {0, 0, nullptr};
    const WORD kDlgs[] = {IDD_COND_COMMON_VAR, IDD_COND_STAGE_VAR, IDD_COND_CHARA_VAR, IDD_COND_STATUS,
                          IDD_COND_STATUS2,    IDD_COND_STATUS3,   IDD_COND_DISTANCE};
    // Button ids follow the kinds: kind 1 gets 1267 and the first dialog, kind 7 gets 1273 and the
    // last. All entries share one slot because the kind dialogs are modal and only one runs at a
    // time.
    for (int k = 1; k < 8; ++k)
        m_Table[k] = {static_cast<WORD>(1266 + k), kDlgs[k - 1], &m_lpKindDlg};
}

cDlgCondKind::~cDlgCondKind()
{
    LiveDlg<cDlgCondKind>::Clear(this);
}

// Returns the open chooser, or null if there is none. The cast holds because only the cDlgCondKind
// constructor sets this pointer.
cDlgCondKind* cDlgCondKind::Live()
{
    return static_cast<cDlgCondKind*>(LiveDlg<cDlgCondKind>::s_lpDlg);
}

void cDlgCondKind::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    for (int k = 1; k < kCondKindCount; ++k)
        SetDlgItemTextA(m_hWnd, 1266 + k, g_CondKindNames[k].c_str());
    // Outside flows a distance is measured from a character: only on the character layer.
    if (m_Arg.nContext == kCondContextAppear && g_StageDoc.g_EditLayer != kLayerChara)
        EnableDlgItem(m_hWnd, m_Table[cCond::kKindDistance].nButton, false);
    UpdateCtrls();
    // An existing condition goes straight to the dialog of its kind.
    if (!m_Arg.bNew && m_Arg.lpCond) {
        const int nKind = m_Arg.lpCond->m_byKind;
        // Imitates a click on the kind's button; kind 4, for example, sends 1270. SendMessageA
        // returns only after the kind dialog has finished and OnCommand has ended the chooser. A
        // kind outside 1 to 7 leaves the chooser open for the user to pick.
        if (nKind > 0 && nKind < 8)
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(m_Table[nKind].nButton, BN_CLICKED), 0);
    }
}

// Creates a dialog of class D, runs it modally and deletes it. The slot points to the dialog only
// while it exists and is null again afterwards. If memory runs out, the result is 0, the same as
// Cancel.
template <class D>
INT_PTR cDlgCondKind::RunKind(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    D* lpDlg = new (std::nothrow) D(nResId, this, m_Arg, lpManager);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    if (lpSlot)
        *lpSlot = lpDlg;
    const INT_PTR result = lpDlg->DoModal(0);
    delete lpDlg;
    if (lpSlot)
        *lpSlot = nullptr;
    return result;
}

INT_PTR cDlgCondKind::RunCommonVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondCommonVar>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunStageVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondStageVar>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunCharaVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondCharaVar>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunStatus(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondStatus>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunStatus2(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondStatus2>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunStatus3(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondStatus3>(lpSlot, nResId, lpManager);
}

INT_PTR cDlgCondKind::RunDistance(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager)
{
    return RunKind<cDlgCondDistance>(lpSlot, nResId, lpManager);
}

void cDlgCondKind::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    for (int k = 1; k < 8; ++k) {
        const Entry& entry = m_Table[k];
        if (entry.nButton == 0 || entry.nButton != nId)
            continue;
        // The kind must be set before the dialog is created, because its constructor copies the
        // record into m_Work and OK writes that copy back whole.
        if (m_Arg.lpCond)
            m_Arg.lpCond->m_byKind = static_cast<uint8_t>(k);
        INT_PTR result = 0;
        cDlgManager* lpManager = GetManager();
        // The dialog id selects the class to create, so each resource must be paired with its own
        // class here; the distance dialog is the default case.
        switch (entry.nDlg) {
        case IDD_COND_COMMON_VAR:
            result = RunCommonVar(entry.lpSlot, entry.nDlg, lpManager);
            break;
        case IDD_COND_STAGE_VAR:
            result = RunStageVar(entry.lpSlot, entry.nDlg, lpManager);
            break;
        case IDD_COND_CHARA_VAR:
            result = RunCharaVar(entry.lpSlot, entry.nDlg, lpManager);
            break;
        case IDD_COND_STATUS:
            result = RunStatus(entry.lpSlot, entry.nDlg, lpManager);
            break;
        case IDD_COND_STATUS2:
            result = RunStatus2(entry.lpSlot, entry.nDlg, lpManager);
            break;
        case IDD_COND_STATUS3:
            result = RunStatus3(entry.lpSlot, entry.nDlg, lpManager);
            break;
        default:
            result = RunDistance(entry.lpSlot, entry.nDlg, lpManager);
            break;
        }
        // The list is redrawn whatever the result, and the chooser then ends with the kind
        // dialog's own result, so its caller sees 1 only after OK.
        RedrawRequest();
        EndDlg(result);
        return;
    }
}

INT_PTR cDlgCondKind::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

void cDlgCondKind::RedrawRequest()
{
    // A chooser opened without a list has nothing to redraw and shows a debug message; the dialog
    // still ends normally afterwards.
    if (m_Arg.lpList)
        m_Arg.lpList->RedrawList();
    else
        ShowDebugBox("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u", 0u);
}
