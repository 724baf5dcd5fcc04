/*
 * Lets the user edit the number parameters of two flow commands through dialogs whose controls are
 * bound straight to the command's parameter array. Each constructor settles the array's size,
 * fills in a new command, then binds combos, edits and checks with lists chosen by the stored
 * values. OnInitDialog attaches the windows, and from then on Refresh reads what the combos show,
 * enables what applies and swaps lists when the owner, kind or scope calls for another. Members
 * remember which list each combo holds, so an unchanged list is not filled again. Window messages
 * reach the object through a static pointer per class, so one dialog of a class receives them at a
 * time.
 */
#include "editor/flow/DlgCmdStatus.h"

#include "common/UiSeam.h"
#include "editor/chara/CondDlg.h"
#include "editor/controls/BindRows.h"
#include "editor/flow/CmdComputeRules.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cDlgCmdStatus* cDlgCmdStatus::s_lpInstance = nullptr;
cDlgCmdStatus2* cDlgCmdStatus2::s_lpInstance = nullptr;

namespace {

// The widest range of the three value edits. It is used at binding time and again whenever the
// left side is a variable, which has no range of its own.
constexpr int kValueLimit = 999999;

// Positions in cDlgCmdStatus::m_Combos.
enum StatusCombo : int
{
    kCLeftKind,
    kCLeftScope,
    kCLeftVar,
    kCLeftOwner,
    kCLeftStatus,
    kCOperator,
    kCRightKind,
    kCRightScope,
    kCRightVar,
    kCRightOwner,
    kCRightStatus,
    kCCalcMode,
    kCLeftCoord,
    kCRightCoord,
    // Stays last: the constructor sizes m_Combos with it, so a new position has to go above it.
    kCComboCount,
};

// Positions in cDlgCmdStatus::m_Checks.
enum StatusCheck : int
{
    // These positions must follow the order of the BindChecks rows in the constructor, because the
    // checks are reached by position and not by control id.
    kKBar,
    kKInvincible,
    kKPercent,
};

// The side kinds: the left side holds a status (0) or a variable (1), the right side a status (2)
// or a variable (3).
constexpr int kLeftStatusKind = 0;
constexpr int kLeftVarKind = 1;
// Right kinds 0 (constant) and 1 (random range) have no name here; the refresh code tests them as
// plain numbers.
constexpr int kRightStatusKind = 2;
constexpr int kRightVarKind = 3;

// Reduces an owner to the list it needs: 0 for the character owners, which share one set of status
// names, 1 for the system, -1 for a negative owner or one above the system's number.
int OwnerClass(int nOwner)
{
    if (nOwner >= 0 && nOwner < kStatusOwnerSystem)
        return 0;
    return nOwner == kStatusOwnerSystem ? 1 : -1;
}

// The variable list a disabled side starts with: the character variables for a status side on
// "キャラ変数", else the lines of the side's scope, so that the stored number stays shown.
int StartVarList(int nKind, int nStatusKind, int nVarKind, int nOwner, int nStatus, int nScope)
{
    // The normal rule is asked first; the fallbacks below matter only for a side that takes no
    // variable at present.
    const int nList = StatusCmdVarList(nKind, nStatusKind, nVarKind, nOwner, nStatus, nScope);
    if (nList != kCmdVarsNone)
        return nList;
    if (nKind == nStatusKind && nStatus == 0)
        return kCmdVarsChara;
    // Example: a right side holding a constant with stored scope 1 starts with the stage lines;
    // scope 0, or an unexpected scope, starts with the common lines.
    return nScope == 1 ? kCmdVarsStage : kCmdVarsCommon;
}

} // namespace

// cDlgCmdStatus ------------------------------------------------------------------------------------

cDlgCmdStatus::cDlgCmdStatus(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // DlgProc is static and finds the dialog through this pointer, so it is set before the
    // procedure is handed over.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdStatus::DlgProc);
    // The parameter count and the defaults are settled before p is taken. The binds below receive
    // addresses inside m_vParams, and resizing it afterwards would leave them dangling.
    EnsureParams(kStatusCmdParams);
    if (IsNew())
        SetNewComputeCmd(m_Edit, 22);
    int32_t* p = &m_Edit.m_vParams[0];
    // Starting from the stored status means that opening the dialog does not count as a change of
    // status in RefreshOperandSide.
    m_nLastStatus = p[kStLeftStatus];

    // Owner 0 stands in for the character owners, since OwnerClass puts them in one class.
    StatusCmdItemNames(m_vStatusNames, 0);
    StatusCmdItemNames(m_vSystemNames, kStatusOwnerSystem);
    CondVarLines(m_vCommonLines, 0);
    CondVarLines(m_vStageLines, 1);

    // The two status combos and the two variable combos are bound further down, because their
    // lists depend on the stored owners, kinds and scopes.
    m_Combos.Resize(kCComboCount);
    BindCombo(m_Combos.At(kCLeftKind), IDC_CST_LEFT_KIND, &p[kStLeftKind], g_OperandKind2Names, 0);
    BindCombo(m_Combos.At(kCLeftScope), IDC_CST_LEFT_SCOPE, &p[kStLeftScope], g_VarScopeNames, 0);
    BindCombo(m_Combos.At(kCLeftOwner), IDC_CST_LEFT_OWNER, &p[kStLeftOwner], g_StatusTargetSysNames, 0);
    BindCombo(m_Combos.At(kCOperator), IDC_CST_OPERATOR, &p[kStOperator], g_OperatorNames, 0);
    BindCombo(m_Combos.At(kCRightKind), IDC_CST_RIGHT_KIND, &p[kStRightKind], g_OperandKindNames, 0);
    BindCombo(m_Combos.At(kCRightScope), IDC_CST_RIGHT_SCOPE, &p[kStRightScope], g_VarScopeNames, 0);
    BindCombo(m_Combos.At(kCRightOwner), IDC_CST_RIGHT_OWNER, &p[kStRightOwner], g_StatusTargetSysNames, 0);
    BindCombo(m_Combos.At(kCCalcMode), IDC_CST_CALC_MODE, &p[kStCalcMode], g_CalcModeNames, 0);
    BindCombo(m_Combos.At(kCLeftCoord), IDC_CST_LEFT_COORD, &p[kStLeftCoord], g_CoordKindNames, 0);
    BindCombo(m_Combos.At(kCRightCoord), IDC_CST_RIGHT_COORD, &p[kStRightCoord], g_CoordKindNames, 0);

    // The status lists by the stored owners; an owner outside the table has none.
    m_nLeftItemsOf = OwnerClass(p[kStLeftOwner]);
    m_nRightItemsOf = OwnerClass(p[kStRightOwner]);
    // Class -1 maps to the empty list, so a status combo with an unknown owner offers nothing
    // until Refresh sees a valid owner.
    const auto items = [this](int nClass) {
        return nClass == 0 ? &m_vStatusNames : nClass == 1 ? &m_vSystemNames : &m_vNone;
    };
    BindCombo(m_Combos.At(kCLeftStatus), IDC_CST_LEFT_STATUS, &p[kStLeftStatus], items(m_nLeftItemsOf), 0);
    BindCombo(m_Combos.At(kCRightStatus), IDC_CST_RIGHT_STATUS, &p[kStRightStatus], items(m_nRightItemsOf), 0);

    // The variable lists by the stored kinds.
    m_nLeftVarsOf = StartVarList(p[kStLeftKind], kLeftStatusKind, kLeftVarKind, p[kStLeftOwner], p[kStLeftStatus],
                                 p[kStLeftScope]);
    m_nRightVarsOf = StartVarList(p[kStRightKind], kRightStatusKind, kRightVarKind, p[kStRightOwner],
                                  p[kStRightStatus], p[kStRightScope]);
    // Variable numbers start at 1, hence the minimum of 1 in both binds: the line at position 0 is
    // variable 1, the line at position 2 is variable 3. The character names come from a table, the
    // other two lists from vectors, so the binds differ.
    for (const auto& row : {std::make_pair(kCLeftVar, m_nLeftVarsOf), std::make_pair(kCRightVar, m_nRightVarsOf)}) {
        const WORD nId = row.first == kCLeftVar ? IDC_CST_LEFT_VAR : IDC_CST_RIGHT_VAR;
        int32_t* lpValue = &p[row.first == kCLeftVar ? kStLeftVar : kStRightVar];
        if (row.second == kCmdVarsChara)
            BindCombo(m_Combos.At(row.first), nId, lpValue, g_CharaVarNames, 1);
        else
            BindCombo(m_Combos.At(row.first), nId, lpValue, LinesOf(row.second), 1);
    }

    // The order is fixed: RefreshOperandSide and Refresh address the constant as edit 0, the
    // random minimum as 1 and the maximum as 2. The full range given here is replaced once the
    // left status is looked up.
    BindSpinEdits(m_Edits, {{IDC_CST_CONST, IDC_CST_CONST_SPIN, &p[kStConst], -kValueLimit, kValueLimit},
                            {IDC_CST_RAND_MIN, IDC_CST_RAND_MIN_SPIN, &p[kStRandMin], -kValueLimit, kValueLimit},
                            {IDC_CST_RAND_MAX, IDC_CST_RAND_MAX_SPIN, &p[kStRandMax], -kValueLimit, kValueLimit}});
    BindChecks(m_Checks, {{IDC_CST_BAR, &p[kStBar]},
                          {IDC_CST_INVINCIBLE, &p[kStInvincible]},
                          {IDC_CST_PERCENT, &p[kStPercent]}});
    m_LeftRename.SetId(IDC_CST_LEFT_RENAME);
    m_RightRename.SetId(IDC_CST_RIGHT_RENAME);
}

cDlgCmdStatus::~cDlgCmdStatus()
{
    // If another dialog of this class has taken over the pointer since, it must stay, or that
    // dialog would stop receiving messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdStatus::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Without an instance the answer is 0, which tells Windows that the message was not handled.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdStatus::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    // The refresh methods read the combos and not the parameters, so the controls are attached and
    // updated before the first refresh.
    AttachCtrls(m_Combos);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrl(m_LeftRename);
    AttachCtrl(m_RightRename);
    UpdateCtrls();
    // Refresh calls this only for left kinds 0 and 1 and right kind 2. The direct calls also cover
    // a stored kind outside those, for which the bar, the calculation mode and the coordinate
    // combos are switched off.
    RefreshOperandSide(IDC_CST_LEFT_STATUS);
    RefreshOperandSide(IDC_CST_RIGHT_STATUS);
    Refresh();
    // Set last, so that the refreshes above cannot reformat the value edits as if the user had
    // picked another status.
    m_bInitDone = 1;
}

// Gives the value of the item shown in a combo, which can already differ from what was stored when
// the dialog opened.
int cDlgCmdStatus::Cur(int nPos) const
{
    return const_cast<cDlgCmdStatus*>(this)->m_Combos.At(nPos).GetCurData();
}

// The character variables have no vector here and would get the empty list, so callers handle
// kCmdVarsChara before asking.
const std::vector<std::string>* cDlgCmdStatus::LinesOf(int nList)
{
    if (nList == kCmdVarsCommon)
        return &m_vCommonLines;
    if (nList == kCmdVarsStage)
        return &m_vStageLines;
    return &m_vNone;
}

// nShown must be the tracker that belongs to the combo at nPos, because it decides whether a
// refill is needed.
void cDlgCmdStatus::ShowVarList(int nPos, int& nShown, int nList)
{
    // With no list to show, the old lines stay, so a disabled combo still displays its number. A
    // list already shown is not filled again.
    if (nList == kCmdVarsNone || nList == nShown)
        return;
    nShown = nList;
    if (nList == kCmdVarsChara)
        m_Combos.At(nPos).FillFromTable(g_CharaVarNames);
    else
        m_Combos.At(nPos).FillFromVector(LinesOf(nList));
}

// Works by owner class: going from owner 0 to owner 1 keeps the names, while going to the system
// swaps them. An owner outside the table leaves the combo as it is.
void cDlgCmdStatus::ShowStatusNames(int nPos, int& nShown, int nOwner)
{
    const int nClass = OwnerClass(nOwner);
    if (nClass < 0 || nClass == nShown)
        return;
    nShown = nClass;
    m_Combos.At(nPos).FillFromVector(nClass == 0 ? &m_vStatusNames : &m_vSystemNames);
}

// nId names the side by its status combo; other ids do nothing. Only the left side touches the
// value edits, since their limits come from the left status.
void cDlgCmdStatus::RefreshOperandSide(int nId)
{
    if (!m_hWnd)
        return;
    if (nId == IDC_CST_RIGHT_STATUS) {
        const int nKind = Cur(kCRightKind);
        // A right side that is not a status only loses its coordinate combo here. Its variable
        // combo is handled by the RefreshRightVariable call at the end of Refresh.
        if (nKind != kRightStatusKind) {
            EnableDlgItem(m_hWnd, IDC_CST_RIGHT_COORD, false);
            return;
        }
        EnableDlgItem(m_hWnd, IDC_CST_RIGHT_COORD,
                      StatusCmdCoordOn(nKind, kRightStatusKind, Cur(kCRightOwner), Cur(kCRightStatus)));
        RefreshRightVariable();
        return;
    }
    if (nId != IDC_CST_LEFT_STATUS)
        return;
    const int nKind = Cur(kCLeftKind);
    const int nOwner = Cur(kCLeftOwner);
    const int s = Cur(kCLeftStatus);
    // A variable on the left has no bar, calculation mode or coordinate type. For a status, the
    // first two are decided further down from the owner and the status.
    if (nKind != kLeftStatusKind) {
        m_Checks.At(kKBar).Enable(0);
        EnableDlgItem(m_hWnd, IDC_CST_CALC_MODE, false);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_COORD, false);
    } else {
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_COORD, StatusCmdCoordOn(nKind, kLeftStatusKind, nOwner, s));
    }
    RefreshLeftVariable();

    // The value edits take the operand range of the left status (a variable on the left: the full
    // range); a status outside the table leaves them as they are.
    int nMin = -kValueLimit;
    int nMax = kValueLimit;
    // For a variable the lookup is skipped, so nMin and nMax keep the full range set above; for a
    // status the lookup replaces them.
    const bool bRange = nKind != kLeftStatusKind || StatusCmdOperandRange(s, &nMin, &nMax);
    const int nRightKind = Cur(kCRightKind);
    // Only the edits used by the current right kind get the range; kinds 2 and 3 use none of them.
    // Switching the right kind later brings the range to the other edits, because Refresh runs
    // this method for the left side again.
    if (bRange && nRightKind == 0) {
        m_Edits.At(0).SetRange(nMin, nMax);
    } else if (bRange && nRightKind == 1) {
        m_Edits.At(1).SetRange(nMin, nMax);
        m_Edits.At(2).SetRange(nMin, nMax);
    }
    if (nKind == kLeftStatusKind) {
        const StatusPercentEnables e = StatusCmdPercentEnables(nOwner, s);
        // A pair of owner and status without a valid answer leaves these three controls in their
        // previous state.
        if (e.bValid) {
            m_Checks.At(kKPercent).Enable(e.bPercent);
            EnableDlgItem(m_hWnd, IDC_CST_CALC_MODE, e.bCalcMode);
            m_Checks.At(kKBar).Enable(e.bBar);
        }
    }
    // Runs after SetRange, so the text on screen is formatted again under the limits of the new
    // status. Recording s afterwards limits this to once per change.
    if (m_bInitDone && s != m_nLastStatus) {
        for (int i = 0; i < m_Edits.Size(); ++i)
            m_Edits.At(i).Format(m_Edits.At(i).ReadText(), false);
        m_nLastStatus = s;
    }
}

// One lookup drives the combo, its rename button and the list shown, so the three cannot disagree.
// There is no window check here; the callers in this class test m_hWnd first.
void cDlgCmdStatus::RefreshLeftVariable()
{
    const int nList = StatusCmdVarList(Cur(kCLeftKind), kLeftStatusKind, kLeftVarKind, Cur(kCLeftOwner),
                                       Cur(kCLeftStatus), Cur(kCLeftScope));
    EnableDlgItem(m_hWnd, IDC_CST_LEFT_VAR, nList != kCmdVarsNone);
    EnableDlgItem(m_hWnd, IDC_CST_LEFT_RENAME, StatusCmdRenameOn(nList));
    ShowVarList(kCLeftVar, m_nLeftVarsOf, nList);
}

// The counterpart for the right side, with its own kind numbers (2 and 3) and its own tracker.
void cDlgCmdStatus::RefreshRightVariable()
{
    const int nList = StatusCmdVarList(Cur(kCRightKind), kRightStatusKind, kRightVarKind, Cur(kCRightOwner),
                                       Cur(kCRightStatus), Cur(kCRightScope));
    EnableDlgItem(m_hWnd, IDC_CST_RIGHT_VAR, nList != kCmdVarsNone);
    EnableDlgItem(m_hWnd, IDC_CST_RIGHT_RENAME, StatusCmdRenameOn(nList));
    ShowVarList(kCRightVar, m_nRightVarsOf, nList);
}

void cDlgCmdStatus::Refresh()
{
    if (!m_hWnd)
        return;
    const int nKind = Cur(kCLeftKind);
    const int nOwner = Cur(kCLeftOwner);
    // The status lists follow the owners first, so that the left side reads the status shown.
    if (nKind == kLeftStatusKind)
        ShowStatusNames(kCLeftStatus, m_nLeftItemsOf, nOwner);
    // Kind and owner are read once, but the statuses are read later inside RefreshOperandSide,
    // after the lists have been swapped.
    const int nRightKind = Cur(kCRightKind);
    if (nRightKind == kRightStatusKind)
        ShowStatusNames(kCRightStatus, m_nRightItemsOf, Cur(kCRightOwner));

    // Owner and status belong to a status side, scope to a variable side. A left kind that is
    // neither leaves these controls unchanged.
    if (nKind == kLeftStatusKind) {
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_OWNER, true);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_STATUS, true);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_SCOPE, false);
        RefreshOperandSide(IDC_CST_LEFT_STATUS);
    } else if (nKind == kLeftVarKind) {
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_OWNER, false);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_STATUS, false);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_SCOPE, true);
        EnableDlgItem(m_hWnd, IDC_CST_LEFT_COORD, false);
        // RefreshOperandSide sets the percent check only for a status, so the variable case has to
        // enable it here.
        m_Checks.At(kKPercent).Enable(1);
        EnableDlgItem(m_hWnd, IDC_CST_CALC_MODE, false);
        m_Checks.At(kKBar).Enable(0);
        RefreshOperandSide(IDC_CST_LEFT_STATUS);
    }
    // Repeats the step for kinds 0 and 1, but is the only call that updates the variable combo
    // when the left kind is something else.
    RefreshLeftVariable();
    // Needs a status of a character; a system status or a variable switches the check off.
    m_Checks.At(kKInvincible).Enable(nKind == kLeftStatusKind && OwnerClass(nOwner) == 0);

    // The right side's controls by its kind.
    const struct
    {
        WORD nId;
        int nOnFor; // the right kind that enables the control
    } rows[] = {{IDC_CST_CONST, 0},        {IDC_CST_RAND_MIN, 1},     {IDC_CST_RAND_MAX, 1},
                {IDC_CST_RIGHT_OWNER, 2},  {IDC_CST_RIGHT_STATUS, 2}, {IDC_CST_RIGHT_SCOPE, 3}};
    // Example: right kind 1 turns on the random minimum and maximum and turns off the constant,
    // owner, status and scope. With a kind outside 0 .. 3 the table is not applied.
    if (nRightKind >= 0 && nRightKind <= 3) {
        for (const auto& row : rows) {
            const bool bOn = row.nOnFor == nRightKind;
            // The value edits are enabled through their control objects, the combos by their
            // dialog ids.
            if (row.nId == IDC_CST_CONST || row.nId == IDC_CST_RAND_MIN || row.nId == IDC_CST_RAND_MAX)
                m_Edits.At(row.nId == IDC_CST_CONST ? 0 : row.nId == IDC_CST_RAND_MIN ? 1 : 2).Enable(bOn);
            else
                EnableDlgItem(m_hWnd, row.nId, bOn);
        }
        if (nRightKind == kRightStatusKind)
            RefreshOperandSide(IDC_CST_RIGHT_STATUS);
        else
            EnableDlgItem(m_hWnd, IDC_CST_RIGHT_COORD, false);
    }
    // Kind 3 gets its variable list here, and kinds 0 and 1 get the variable combo and rename
    // button disabled.
    RefreshRightVariable();
}

void cDlgCmdStatus::RenameSide(int nSide)
{
    const int nVarPos = nSide == 0 ? kCLeftVar : kCRightVar;
    const int n = Cur(nVarPos);
    // Variable numbers start at 1, so 0 or less means there is no variable to rename; the user
    // hears a beep.
    if (n <= 0) {
        SystemMessageBeep(MB_OK);
        return;
    }
    // Only a side of the variable kind can be renamed here. A status side that lists character
    // variables ends without an effect.
    if (Cur(nSide == 0 ? kCLeftKind : kCRightKind) != (nSide == 0 ? kLeftVarKind : kRightVarKind))
        return;
    const int nScope = Cur(nSide == 0 ? kCLeftScope : kCRightScope);
    if (nScope != 0 && nScope != 1)
        return;
    // Only the names in memory change here: the common names reach their file when the editor
    // exits, the stage's names are saved with the stage.
    if (!RenameVarByInput(this, nScope, n, nSide == 0 ? &m_LeftRename : &m_RightRename, false))
        return;
    // Both sides can show the same list, so renaming a common variable on the left also refills
    // the right combo if it shows the common lines. The combos are filled directly because
    // ShowVarList would skip a list that is already shown.
    const int nList = nScope == 0 ? kCmdVarsCommon : kCmdVarsStage;
    CondVarLines(nScope == 0 ? m_vCommonLines : m_vStageLines, nScope);
    if (m_nLeftVarsOf == nList)
        m_Combos.At(kCLeftVar).FillFromVector(LinesOf(nList));
    if (m_nRightVarsOf == nList)
        m_Combos.At(kCRightVar).FillFromVector(LinesOf(nList));
}

void cDlgCmdStatus::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    // The high word of wParam carries the notification code and the low word the control id, so
    // other notifications from the buttons are dropped.
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (LOWORD(wParam) == IDC_CST_LEFT_RENAME)
        RenameSide(0);
    else if (LOWORD(wParam) == IDC_CST_RIGHT_RENAME)
        RenameSide(1);
}

// cDlgCmdStatus2 -----------------------------------------------------------------------------------

cDlgCmdStatus2::cDlgCmdStatus2(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdStatus2::DlgProc);
    // As in the first dialog, the array gets its size and defaults before p is taken from it.
    EnsureParams(kStatus2CmdParams);
    if (IsNew())
        SetNewComputeCmd(m_Edit, 23);
    int32_t* p = &m_Edit.m_vParams[0];
    BindCombo(m_Owner, IDC_CS2_OWNER, &p[0], g_StatusTargetSysNames, 0);
    // An owner outside the table lists no states; a state outside its table shows no values.
    m_nItemsOf = Status2CmdItemNames(m_vItemNames, p[0]) ? OwnerClass(p[0]) : -1;
    // The entry belongs to the pair of owner and state and can be null; then the value list stays
    // empty and its minimum is 0.
    const CmdParamEntry* lpEntry = Status2CmdEntry(p[0], p[1]);
    if (lpEntry)
        m_vValueNames = lpEntry->m_Names;
    BindCombo(m_Item, IDC_CS2_ITEM, &p[1], &m_vItemNames, 0);
    // The stored value is the entry's minimum plus the position: with a minimum of -1, the third
    // line stands for 1.
    BindCombo(m_Value, IDC_CS2_VALUE, &p[2], &m_vValueNames, lpEntry ? lpEntry->m_nMin : 0);
    BindChecks(m_Checks, {{IDC_CS2_REMEMBER, &p[3]}, {IDC_CS2_CRUSH, &p[4]}});
}

cDlgCmdStatus2::~cDlgCmdStatus2()
{
    // Leaves the pointer alone when a later dialog of this class already owns it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdStatus2::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdStatus2::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Owner);
    AttachCtrl(m_Item);
    AttachCtrl(m_Value);
    AttachCtrls(m_Checks);
    // The controls must show the stored values first, because RefreshValues and Refresh work from
    // the combos.
    UpdateCtrls();
    RefreshValues();
    Refresh();
    m_bInitDone = 1;
}

void cDlgCmdStatus2::RefreshValues()
{
    if (!m_hWnd)
        return;
    const int o = m_Owner.GetCurData();
    const int i = m_Item.GetCurData();
    const CmdParamEntry* lpEntry = Status2CmdEntry(o, i);
    // Without an entry for the owner and state shown, the previous value list remains.
    if (lpEntry) {
        // The value shown stays when the entry has it, else the nearer end; the first position
        // becomes the entry's minimum.
        int d = m_Value.GetCurSel() < 0 ? m_Edit.m_vParams[2] : m_Value.GetCurData();
        // With a minimum of 1 and 4 names the last value is 1 + 4 - 1 = 4, so a shown 7 becomes 4
        // and a 0 becomes 1.
        const int nLast = lpEntry->m_nMin + static_cast<int>(lpEntry->m_Names.size()) - 1;
        d = d < lpEntry->m_nMin ? lpEntry->m_nMin : d > nLast ? nLast : d;
        m_vValueNames = lpEntry->m_Names;
        // The minimum goes in before the value, since it decides which position the value falls
        // on.
        m_Value.SetMin(lpEntry->m_nMin);
        m_Value.SetCurData(d);
        m_Value.Adjust();
    }
    // Decided from the owner and state alone, so it is also applied when no entry was found.
    const bool bOn = Status2CmdFlightOn(o, i);
    for (WORD nId : {IDC_CS2_REMEMBER, IDC_CS2_CRUSH, IDC_CS2_NOTE_HERO, IDC_CS2_NOTE_FLIGHT})
        EnableDlgItem(m_hWnd, nId, bOn);
}

void cDlgCmdStatus2::Refresh()
{
    if (!m_hWnd)
        return;
    const int o = m_Owner.GetCurData();
    const int nClass = OwnerClass(o);
    // The state names are refilled only when the owner class changes. A class of -1 from the
    // constructor differs from both valid classes, so the first valid owner fills the list.
    if (nClass >= 0 && nClass != m_nItemsOf) {
        m_nItemsOf = nClass;
        Status2CmdItemNames(m_vItemNames, o);
        m_Item.FillFromVector(&m_vItemNames);
    }
    // Comes after the state list, because a refill can change the state whose values must be
    // listed, and it also runs when only the state changed.
    RefreshValues();
}
