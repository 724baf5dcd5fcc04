/*
 * Supplies the shared half of the movement dialogs: it secures the command's movement record,
 * binds the timing, inertia and animation controls to it and keeps their enables and labels in
 * step. BindMoveCtrls or BindTimeOnly must run before OnInitDialog, which attaches whatever they
 * bound. Their choice is kept in m_bGroups; without the groups Refresh does nothing and CanAccept
 * agrees at once. Refresh works from the values on screen, CanAccept from those stored in the
 * copy.
 */
#include "editor/flow/DlgCmdMoveBase.h"

#include <algorithm>
#include <utility>

#include "common/MsgBox.h"
#include "editor/flow/MoveDlgRules.h"
#include "resources/EditorResource.h"

namespace {

constexpr short kNewMaxSpeed = 200;
constexpr int kAnimeOther = 2; // g_MoveAnimeNames: "その他"

} // namespace

cEdMove& PrepareMoveRecord(cEdCmd& cmd, bool bNew)
{
    // A new command gets a fresh record even if it already carries one, so nothing from that
    // record shows up in the dialog.
    if (bNew || !cmd.GetMove())
        return *cmd.NewMove();
    return *cmd.GetMove();
}

cDlgCmdMoveBase::cDlgCmdMoveBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                 cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // This runs for existing commands too, because Move() dereferences the record without a null
    // check.
    cEdMove& move = PrepareMoveRecord(m_Edit, IsNew());
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        move.m_sMaxSpeed = kNewMaxSpeed;
    }
}

cDlgCmdMoveBase::~cDlgCmdMoveBase() = default;

void cDlgCmdMoveBase::BindMoveCtrls(std::vector<cSpinEditRow<short>> edits,
                                    std::vector<cCheckRow<unsigned char>> checks,
                                    const std::vector<cByteComboRow>& combos)
{
    m_bGroups = true;
    cEdMove& m = Move();
    // The rows point into m_Edit and its movement record, so the record must not be replaced once
    // they are bound.
    std::vector<cSpinEditRow<short>> rows = {
        {IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
        {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500},
        {IDC_MOVE_SPEED, IDC_MOVE_SPEED_SPIN, &m.m_sSpeed, -200, 200},
        {IDC_MOVE_SPEED_CLONE, IDC_MOVE_SPEED_CLONE_SPIN, &m.m_sSpeedPerClone, -200, 200},
        {IDC_MOVE_DISTANCE, IDC_MOVE_DISTANCE_SPIN, &m.m_sDistance, 1, 64},
        {IDC_MOVE_DISTANCE_CLONE, IDC_MOVE_DISTANCE_CLONE_SPIN, &m.m_sDistancePerClone, -40, 40},
        {IDC_MOVE_MAX_SPEED, IDC_MOVE_MAX_SPEED_SPIN, &m.m_sMaxSpeed, 0, 200},
    };
    // The kind's rows go behind the shared ones. EditValue searches by id, so their positions do
    // not matter to it.
    rows.insert(rows.end(), edits.begin(), edits.end());
    BindSpinEdits(m_Edits, rows);

    BindSpinEdits(m_DoubleEdits, {{IDC_MOVE_TURN_FACTOR, IDC_MOVE_TURN_FACTOR_SPIN, &m.m_dTurnFactor, 0.0, 9.9, 0.1}});

    // The parameter is a copy, so putting the inertia box in front does not touch the caller's
    // list.
    checks.insert(checks.begin(), cCheckRow<unsigned char>{IDC_MOVE_INERTIA, &m.m_bInertia});
    BindChecks(m_Checks, checks);

    std::vector<cByteComboRow> comboRows = {
        {IDC_MOVE_TIMING, &m.m_byTiming, g_MoveTimingNames},
        {IDC_MOVE_UNIT, &m.m_byDistanceUnit, g_UnitNames},
        {IDC_MOVE_ANIME_MODE, &m.m_byAnimeType, g_MoveAnimeNames},
    };
    comboRows.insert(comboRows.end(), combos.begin(), combos.end());
    // The rows are collected first so that the combos are sized once, before any is bound: three
    // shared rows and two of the kind's own make five.
    m_Combos.Resize(static_cast<int>(comboRows.size()));
    for (int i = 0; i < m_Combos.Size(); ++i) {
        const cByteComboRow& row = comboRows[static_cast<std::size_t>(i)];
        BindCombo(m_Combos.At(i), row.nId, row.lpValue, row.lpNames, 0);
    }

    // The names are kept in a member and built before the bind, since the combo is given their
    // address.
    BuildCmdAnimeNames(m_vAnimeNames);
    m_ListCombos.Resize(1);
    BindCombo(m_ListCombos.At(0), IDC_CMD_ANIME, &m_Edit.m_sAnime, &m_vAnimeNames, 0);

    // Refresh relies on these positions: 0 is the ratio label, 1 the rule label.
    m_Statics.Resize(2);
    m_Statics.At(0).SetId(IDC_MOVE_RATIO);
    m_Statics.At(1).SetId(IDC_MOVE_RATIO_RULE);
}

void cDlgCmdMoveBase::BindTimeOnly()
{
    m_bGroups = false;
    BindSpinEdits(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
                            {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500}});
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &m_Edit.m_bParallel}});
}

void cDlgCmdMoveBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Edits);
    AttachCtrls(m_DoubleEdits);
    AttachCtrls(m_Combos);
    AttachCtrls(m_ListCombos);
    AttachCtrls(m_Statics);
    FinishInit();
}

void cDlgCmdMoveBase::Refresh()
{
    if (!m_hWnd || !m_bGroups)
        return;
    // The edits enter with their text held in range: a distance of 100 counts as 64 and a time of
    // 0 as 1, so neither is ever below 1 here.
    const cMoveTimingView v = MoveTimingView(ComboValue(IDC_MOVE_TIMING), EditValue(IDC_MOVE_DISTANCE),
                                             EditValue(IDC_CMD_TIME), EditValue(IDC_MOVE_SPEED),
                                             ComboValue(IDC_MOVE_UNIT));
    // An unknown timing mode leaves this group as it was; the inertia and animation enables below
    // are still updated.
    if (v.bKnown) {
        for (WORD nId : {IDC_CMD_TIME, IDC_CMD_TIME_CLONE})
            EnableItem(nId, v.bTime);
        for (WORD nId : {IDC_MOVE_SPEED, IDC_MOVE_SPEED_CLONE})
            EnableItem(nId, v.bSpeed);
        for (WORD nId : {IDC_MOVE_DISTANCE, IDC_MOVE_DISTANCE_CLONE, IDC_MOVE_UNIT})
            EnableItem(nId, v.bDistance);
        for (cCtrlStatic& label : m_Statics)
            label.Show(v.bLabels);
        if (v.bLabels) {
            m_Statics.At(0).SetText(v.ratio.c_str());
            m_Statics.At(1).SetText(v.rule.c_str());
        }
    }
    // Without a bound inertia box the inertia counts as off, which greys the top speed and the
    // turn factor.
    const cCtrlCheck<unsigned char>* lpInertia = FindCheck(IDC_MOVE_INERTIA);
    const bool bInertia = lpInertia && IsDlgItemChecked(m_hWnd, IDC_MOVE_INERTIA);
    EnableItem(IDC_MOVE_MAX_SPEED, bInertia);
    EnableItem(IDC_MOVE_TURN_FACTOR, bInertia);
    // With no selection ComboValue gives -1, so the animation combo is greyed then as well.
    EnableItem(IDC_CMD_ANIME, ComboValue(IDC_MOVE_ANIME_MODE) == kAnimeOther);
}

bool cDlgCmdMoveBase::CanAccept()
{
    if (!m_bGroups)
        return true;
    const cEdMove& m = Move();
    switch (CheckMoveTiming(m.m_byTiming, m.m_sDistance, m_Edit.m_sTime, m.m_sSpeed, m.m_byDistanceUnit)) {
    case kMoveTimingRefuse:
        ShowErrorText(kSpeedRatioError);
        return false;
    case kMoveTimingAsk:
        return MsgBox(m_hWnd, kTimeRatioWarning, kTimeRatioWarningCaption, MB_YESNO) != IDNO;
    default:
        return true;
    }
}

void cDlgCmdMoveBase::EnableItem(WORD nId, bool bOn)
{
    // Searching all the attached controls saves the caller from knowing which of the typed vectors
    // holds the id. The first match ends the search, and the plain window call below serves items
    // without a control object.
    for (cCtrl* lpCtrl : GetCtrls()) {
        if (lpCtrl && lpCtrl->GetId() == nId) {
            lpCtrl->Enable(bOn ? 1 : 0);
            return;
        }
    }
    EnableDlgItem(m_hWnd, nId, bOn);
}

int cDlgCmdMoveBase::EditValue(WORD nId)
{
    for (cCtrlEditVal<short>& edit : m_Edits) {
        // The text is raised to the minimum first and then cut to the maximum: for the speed, -300
        // becomes -200 and 250 becomes 200.
        if (edit.GetId() == nId)
            return std::min(std::max(edit.ReadText(), edit.GetMin()), edit.GetMax());
    }
    return 0;
}

cCtrlCheck<unsigned char>* cDlgCmdMoveBase::FindCheck(WORD nId)
{
    for (cCtrlCheck<unsigned char>& check : m_Checks) {
        if (check.GetId() == nId)
            return &check;
    }
    return nullptr;
}
