/*
 * Edits a circular movement, whose course is given either by a duration or by a speed. It derives
 * from cDlgCmdBase directly and prepares the movement record itself before binding controls to it
 * and to the command copy. After the controls are attached, Refresh keeps the fields in line with
 * two combos: the timing mode selects the time or the speed fields, and the animation mode decides
 * whether the animation list can be used.
 */
#include "editor/flow/DlgCmdCircleMove.h"

#include "editor/controls/BindRows.h"
#include "editor/flow/DlgCmdMoveBase.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdCircleMove* cDlgCmdCircleMove::s_lpInstance = nullptr;

namespace {

constexpr int kCircleByTime = 0;  // g_MoveTiming2Names: "時間を指定"
constexpr int kCircleBySpeed = 1; // "速度を指定"
constexpr int kAnimeOther = 2;    // g_MoveAnimeNames: "その他"

} // namespace

cDlgCmdCircleMove::cDlgCmdCircleMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdCircleMove::DlgProc);
    // The record has to exist before the defaults and bindings below, which all work through this
    // reference.
    cEdMove& m = PrepareMoveRecord(m_Edit, IsNew());
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        // With this default a new command opens with the speed fields enabled and the time fields
        // disabled, although the time is set to 1 as well.
        m.m_byTiming = kCircleBySpeed;
        m.m_sSpeed = 20;
        m.m_sAngle = 0;
        // In this dialog m_sDistance holds the end angle and m_sHoming the radius, as the bindings
        // below show. A new command therefore runs from angle 0 to 360 with radius 6.
        m.m_sDistance = 360;
        m.m_sHoming = 6;
    }
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &m_Edit.m_bParallel},
                          {IDC_MOVE_FLIP_X, &m.m_bMirrorX},
                          {IDC_MOVE_FLIP_Y, &m.m_bMirrorY},
                          {IDC_MOVE_LOCK_X, &m.m_bNoHorizontal},
                          {IDC_MOVE_LOCK_Y, &m.m_bNoVertical},
                          {IDC_MOVE_KEEP_FACING, &m.m_bKeepFacing}});
    // The values per clone have ranges that reach below zero even where the base value does not:
    // the radius is 0 to 20, its change per clone -20 to 20.
    BindSpinEdits(m_Edits,
                  {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
                   {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500},
                   {IDC_MOVE_SPEED, IDC_MOVE_SPEED_SPIN, &m.m_sSpeed, -180, 180},
                   {IDC_MOVE_SPEED_CLONE, IDC_MOVE_SPEED_CLONE_SPIN, &m.m_sSpeedPerClone, -180, 180},
                   {IDC_MOVE_START_ANGLE, IDC_MOVE_START_ANGLE_SPIN, &m.m_sAngle, -7200, 7200},
                   {IDC_MOVE_START_ANGLE_CLONE, IDC_MOVE_START_ANGLE_CLONE_SPIN, &m.m_sAnglePerClone, -7200, 7200},
                   {IDC_MOVE_END_ANGLE, IDC_MOVE_END_ANGLE_SPIN, &m.m_sDistance, -7200, 7200},
                   {IDC_MOVE_END_ANGLE_CLONE, IDC_MOVE_END_ANGLE_CLONE_SPIN, &m.m_sDistancePerClone, -7200, 7200},
                   {IDC_MOVE_RADIUS, IDC_MOVE_RADIUS_SPIN, &m.m_sHoming, 0, 20},
                   {IDC_MOVE_RADIUS_CLONE, IDC_MOVE_RADIUS_CLONE_SPIN, &m.m_sHomingPerClone, -20, 20}});
    m_Combos.Resize(3);
    BindCombo(m_Combos.At(0), IDC_MOVE_ROTATION, &m.m_byDirection, g_RotationNames, 0);
    BindCombo(m_Combos.At(1), IDC_MOVE_TIMING, &m.m_byTiming, g_MoveTiming2Names, 0);
    BindCombo(m_Combos.At(2), IDC_MOVE_CIRCLE_ANIME_MODE, &m.m_byAnimeType, g_MoveAnimeNames, 0);
    BuildCmdAnimeNames(m_vAnimeNames);
    // The animation number is a 16-bit field, unlike the modes above, so its combo lives in a
    // vector of its own.
    m_ListCombos.Resize(1);
    BindCombo(m_ListCombos.At(0), IDC_CMD_ANIME, &m_Edit.m_sAnime, &m_vAnimeNames, 0);
}

cDlgCmdCircleMove::~cDlgCmdCircleMove()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdCircleMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdCircleMove::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    // Both combo vectors must be attached before FinishInit, because Refresh reads the one and
    // enables the other.
    AttachCtrls(m_ListCombos);
    FinishInit();
}

void cDlgCmdCircleMove::Refresh()
{
    if (!m_hWnd)
        return;
    const int nTiming = BoundComboValue(m_Combos, IDC_MOVE_TIMING);
    // Any other timing value leaves both pairs of fields as they are.
    if (nTiming == kCircleByTime || nTiming == kCircleBySpeed) {
        const bool bByTime = nTiming == kCircleByTime;
        // The fields are found by id, so the order in which they were bound does not matter here.
        // With timing 0 the two time fields are enabled and the two speed fields disabled; angles
        // and radius are not touched.
        for (cCtrlEditVal<short>& edit : m_Edits) {
            const WORD nId = edit.GetId();
            if (nId == IDC_CMD_TIME || nId == IDC_CMD_TIME_CLONE)
                edit.Enable(bByTime);
            else if (nId == IDC_MOVE_SPEED || nId == IDC_MOVE_SPEED_CLONE)
                edit.Enable(!bByTime);
        }
    }
    // This runs whatever the timing is: mode 2 enables the list, and any other value disables it.
    m_ListCombos.At(0).Enable(BoundComboValue(m_Combos, IDC_MOVE_CIRCLE_ANIME_MODE) == kAnimeOther);
}
