/*
 * Edits a movement towards a target by binding the target, offsets, angles, switches and locks to
 * the command's movement record. The constructor does all the work particular to this dialog;
 * attaching, refreshing and storing the controls are inherited from cDlgCmdMoveBase and its base.
 */
#include "editor/flow/DlgCmdChargeMove.h"

#include "resources/EditorResource.h"

cDlgCmdChargeMove* cDlgCmdChargeMove::s_lpInstance = nullptr;

cDlgCmdChargeMove::cDlgCmdChargeMove(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdMoveBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdChargeMove::DlgProc);
    cEdMove& m = Move();
    // The three lists hold the numeric fields with their spin controls and ranges, then the
    // switches, then the combo. They contain addresses inside the record m, so that record must
    // stay in place while the controls are in use.
    BindMoveCtrls({{IDC_MOVE_TARGET_X, IDC_MOVE_TARGET_X_SPIN, &m.m_sTargetX, -640, 640},
                   {IDC_MOVE_TARGET_X_DOT, IDC_MOVE_TARGET_X_DOT_SPIN, &m.m_sTargetXDot, -640, 640},
                   {IDC_MOVE_TARGET_Y, IDC_MOVE_TARGET_Y_SPIN, &m.m_sTargetY, -640, 640},
                   {IDC_MOVE_TARGET_Y_DOT, IDC_MOVE_TARGET_Y_DOT_SPIN, &m.m_sTargetYDot, -640, 640},
                   {IDC_MOVE_ANGLE, IDC_MOVE_ANGLE_SPIN, &m.m_sAngle, -7200, 7200},
                   {IDC_MOVE_ANGLE_CLONE, IDC_MOVE_ANGLE_CLONE_SPIN, &m.m_sAnglePerClone, -7200, 7200}},
                  {{IDC_MOVE_FLIP_X, &m.m_bMirrorX},
                   {IDC_MOVE_FLIP_Y, &m.m_bMirrorY},
                   {IDC_MOVE_MIRROR_ANGLE, &m.m_bMirrorRotation},
                   {IDC_MOVE_LOCK_X, &m.m_bNoHorizontal},
                   {IDC_MOVE_LOCK_Y, &m.m_bNoVertical},
                   {IDC_MOVE_KEEP_FACING, &m.m_bKeepFacing},
                   {IDC_CMD_PARALLEL, &m_Edit.m_bParallel}},
                  {{IDC_MOVE_TARGET, &m.m_byTargetSlot, g_MoveTargetNames}});
}

cDlgCmdChargeMove::~cDlgCmdChargeMove()
{
    // Cleared only by the dialog that is still registered, so a newer one keeps receiving its
    // messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdChargeMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}
