/*
 * Edits a straight movement command: the constructor ties number edits, checks and combos to the
 * fields of the command's move data, and Refresh decides which of them take input. Refresh gathers
 * the choices shown, has StraightMoveEnables turn them into a set of flags, applies the flags to
 * the controls and then lets the base class refresh its own groups. Messages arrive through the
 * static instance pointer, which the constructor sets and the destructor clears.
 */
#include "editor/flow/DlgCmdStraightMove.h"

#include "editor/flow/MoveDlgRules.h"
#include "resources/EditorResource.h"

cDlgCmdStraightMove* cDlgCmdStraightMove::s_lpInstance = nullptr;

cDlgCmdStraightMove::cDlgCmdStraightMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                         cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdMoveBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdStraightMove::DlgProc);
    cEdMove& m = Move();
    // The three lists are the number edits with their limits, the checks, and the combos with
    // their name tables. The parallel check is the one row bound to the command itself and not to
    // its move data.
    BindMoveCtrls({{IDC_MOVE_TARGET_X, IDC_MOVE_TARGET_X_SPIN, &m.m_sTargetX, -640, 640},
                   {IDC_MOVE_TARGET_X_DOT, IDC_MOVE_TARGET_X_DOT_SPIN, &m.m_sTargetXDot, -640, 640},
                   {IDC_MOVE_TARGET_Y, IDC_MOVE_TARGET_Y_SPIN, &m.m_sTargetY, -640, 640},
                   {IDC_MOVE_TARGET_Y_DOT, IDC_MOVE_TARGET_Y_DOT_SPIN, &m.m_sTargetYDot, -640, 640},
                   {IDC_MOVE_ANGLE, IDC_MOVE_ANGLE_SPIN, &m.m_sAngle, -7200, 7200},
                   {IDC_MOVE_ANGLE_CLONE, IDC_MOVE_ANGLE_CLONE_SPIN, &m.m_sAnglePerClone, -7200, 7200}},
                  {{IDC_MOVE_REVERSE_ON_TURN, &m.m_bReverseOnTurn},
                   {IDC_MOVE_USE_TARGET_X, &m.m_bUseTargetX},
                   {IDC_MOVE_FLIP_X, &m.m_bMirrorX},
                   {IDC_MOVE_USE_TARGET_Y, &m.m_bUseTargetY},
                   {IDC_MOVE_FLIP_Y, &m.m_bMirrorY},
                   {IDC_MOVE_UNTIL_TARGET, &m.m_bUntilTarget},
                   {IDC_MOVE_NO_JITTER, &m.m_bNoJitter},
                   {IDC_MOVE_MIRROR_ANGLE, &m.m_bMirrorRotation},
                   {IDC_MOVE_STRAIGHT_LOCK_X, &m.m_bNoHorizontal},
                   {IDC_MOVE_LOCK_Y, &m.m_bNoVertical},
                   {IDC_MOVE_KEEP_FACING, &m.m_bKeepFacing},
                   {IDC_CMD_PARALLEL, &m_Edit.m_bParallel}},
                  {{IDC_MOVE_SPEC, &m.m_byPosMode, g_MoveSpecNames},
                   {IDC_MOVE_DIRECTION, &m.m_byDirection, g_DirectionNames},
                   {IDC_MOVE_TARGET_TYPE, &m.m_byTargetCoord, g_MoveCoordNames}});
}

cDlgCmdStraightMove::~cDlgCmdStraightMove()
{
    // The pointer is cleared only while it still refers to this dialog, so a newer one keeps its
    // messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdStraightMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdStraightMove::Refresh()
{
    if (!m_hWnd)
        return;
    // The inputs come from the controls on screen, so a change takes effect before it is stored.
    const cStraightMoveEnables e =
        StraightMoveEnables(ComboValue(IDC_MOVE_SPEC), ComboValue(IDC_MOVE_DIRECTION), ComboValue(IDC_MOVE_TARGET_TYPE),
                            IsDlgItemChecked(m_hWnd, IDC_MOVE_USE_TARGET_X),
                            IsDlgItemChecked(m_hWnd, IDC_MOVE_USE_TARGET_Y));
    // For a combination the rules do not know, the direction group stays as it is, but the base
    // groups below are still refreshed.
    if (e.bKnown) {
        // The flip checks are not among the inputs of StraightMoveEnables, so clearing them does
        // not make the flags in e out of date.
        if (e.bClearFlips) {
            for (WORD nId : {IDC_MOVE_FLIP_X, IDC_MOVE_FLIP_Y}) {
                if (cCtrlCheck<unsigned char>* lpCheck = FindCheck(nId))
                    lpCheck->SetCheck(0);
            }
        }
        // Some flags drive two controls: each target coordinate is enabled together with its dot
        // edit, and both use-target checks share one flag.
        const struct
        {
            WORD nId;
            bool bOn;
        } enables[] = {
            {IDC_MOVE_DIRECTION, e.bDirection},      {IDC_MOVE_REVERSE_ON_TURN, e.bReverseOnTurn},
            {IDC_MOVE_TARGET_TYPE, e.bTargetType},   {IDC_MOVE_USE_TARGET_X, e.bUseTargets},
            {IDC_MOVE_USE_TARGET_Y, e.bUseTargets},  {IDC_MOVE_UNTIL_TARGET, e.bUntilReached},
            {IDC_MOVE_NO_JITTER, e.bUntilReached},   {IDC_MOVE_TARGET_X, e.bTargetX},
            {IDC_MOVE_TARGET_X_DOT, e.bTargetX},     {IDC_MOVE_TARGET_Y, e.bTargetY},
            {IDC_MOVE_TARGET_Y_DOT, e.bTargetY},     {IDC_MOVE_FLIP_X, e.bFlipX},
            {IDC_MOVE_FLIP_Y, e.bFlipY},             {IDC_MOVE_MIRROR_ANGLE, e.bMirrorAngle},
        };
        for (const auto& row : enables)
            EnableItem(row.nId, row.bOn);
    }
    cDlgCmdMoveBase::Refresh();
}
