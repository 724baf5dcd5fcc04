/*
 * Holds two dialogs built alike: one edits a warp on the command's movement record, the other a
 * target setting in the command's parameter array. Each constructor first makes sure its storage
 * exists, then sets the defaults of a new command and binds controls to addresses inside that
 * storage. OnInitDialog attaches the controls, and Refresh passes their current choices to the
 * state rules, which decide what can be used. Each class has its own static instance pointer for
 * its window procedure.
 */
#include "editor/flow/DlgCmdWarp.h"

#include "editor/controls/BindRows.h"
#include "editor/flow/StateCmdRules.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdWarp* cDlgCmdWarp::s_lpInstance = nullptr;
cDlgCmdTarget* cDlgCmdTarget::s_lpInstance = nullptr;

namespace {

// Indexes 0 to 15 are each bound to exactly one control in the cDlgCmdTarget constructor; a
// further parameter needs a larger count here as well as a binding.
constexpr int kTargetParams = 16;

} // namespace

cDlgCmdWarp::cDlgCmdWarp(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdWarp::DlgProc);
    // A new command is not asked for a record, so it takes the path that makes one and sets the
    // starting distance.
    cEdMove* m = IsNew() ? nullptr : m_Edit.GetMove();
    if (!m) {
        // A new warp, or one stored without its record: a fresh record that the command gets on OK.
        m = m_Edit.NewMove();
        // Counted in half blocks of 16 dots, so a new warp covers 32 dots.
        m->m_sDistance = 2;
        m->m_bMirrorX = 0;
    }
    // Kept apart from the record's defaults: a stored warp that lacked its record gets a fresh one
    // above but keeps its own time and parallel flag.
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 1;
    }
    // The bindings keep pointers into the record, so it must not be replaced while the dialog is
    // in use.
    BindSpinEdits(m_Edits, {{IDC_WARP_DIST, IDC_WARP_DIST_SPIN, &m->m_sDistance, 0, 64},
                            {IDC_WARP_DIST_CLONE, IDC_WARP_DIST_CLONE_SPIN, &m->m_sDistancePerClone, -40, 40},
                            {IDC_WARP_X, IDC_WARP_X_SPIN, &m->m_sTargetX, -640, 640},
                            {IDC_WARP_X_DOT, IDC_WARP_X_DOT_SPIN, &m->m_sTargetXDot, -640, 640},
                            {IDC_WARP_Y, IDC_WARP_Y_SPIN, &m->m_sTargetY, -640, 640},
                            {IDC_WARP_Y_DOT, IDC_WARP_Y_DOT_SPIN, &m->m_sTargetYDot, -640, 640}});
    BindChecks(m_Checks, {{IDC_WARP_USE_X, &m->m_bUseTargetX},
                          {IDC_WARP_FLIP_X, &m->m_bMirrorX},
                          {IDC_WARP_USE_Y, &m->m_bUseTargetY},
                          {IDC_WARP_FLIP_Y, &m->m_bMirrorY}});
    m_Combos.Resize(3);
    BindCombo(m_Combos.At(0), IDC_WARP_MODE, &m->m_byPosMode, g_MoveSpec2Names, 0);
    BindCombo(m_Combos.At(1), IDC_WARP_DIR, &m->m_byDirection, g_DirectionNames, 0);
    BindCombo(m_Combos.At(2), IDC_WARP_TYPE, &m->m_byTargetCoord, g_MoveCoord3Names, 0);
}

cDlgCmdWarp::~cDlgCmdWarp()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdWarp::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdWarp::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdWarp::Refresh()
{
    if (!m_hWnd)
        return;
    // Takes the choices from the controls and not from the record, so the enabled state follows
    // what is on screen. The combo indexes rely on the binding order in the constructor: 0 is the
    // mode, 2 the coordinate type.
    ApplyCtrlStates(*this, WarpStates(m_Combos.At(0).GetCurData(), IsDlgItemChecked(m_hWnd, IDC_WARP_USE_X),
                                      IsDlgItemChecked(m_hWnd, IDC_WARP_USE_Y), m_Combos.At(2).GetCurData()));
}

cDlgCmdTarget::cDlgCmdTarget(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdTarget::DlgProc);
    // Must run before the address of the first parameter is taken: the controls keep pointers into
    // this storage, and resizing it afterwards could leave them dangling.
    EnsureParams(kTargetParams);
    if (IsNew()) {
        m_Edit.m_sTime = 0;
        m_Edit.m_bParallel = 1;
        // Clears the parameters first, so that just three of them start at 1: the checks
        // IDC_TGT_NOT_SELF and IDC_TGT_NOT_PASS are ticked, and the variable number gets the first
        // value of its list, which counts from 1 and has no item for 0.
        for (int i = 0; i < kTargetParams; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = 0;
        m_Edit.m_vParams[5] = 1;
        m_Edit.m_vParams[7] = 1;
        m_Edit.m_vParams[12] = 1;
    }
    int32_t* p = &m_Edit.m_vParams[0];
    BindSpinEdits(m_Edits, {{IDC_TGT_FACTION, IDC_TGT_FACTION_SPIN, &p[2], 0, 7},
                            {IDC_TGT_ID, IDC_TGT_ID_SPIN, &p[10], 0, 99},
                            {IDC_TGT_VALUE, IDC_TGT_VALUE_SPIN, &p[13], -999999, 999999}});
    BindChecks(m_Checks, {{IDC_TGT_ALL, &p[3]},
                          {IDC_TGT_NOT_SELF, &p[5]},
                          {IDC_TGT_NOT_HIT, &p[6]},
                          {IDC_TGT_NOT_PASS, &p[7]},
                          {IDC_TGT_NOT_BLOCK, &p[8]},
                          {IDC_TGT_BY_ID, &p[9]},
                          {IDC_TGT_BY_VAR, &p[11]}});
    m_Combos.Resize(6);
    BindCombo(m_Combos.At(0), IDC_TGT_SLOT, &p[0], g_MoveTargetNames, 0);
    BindCombo(m_Combos.At(1), IDC_TGT_WHAT, &p[1], g_TargetSearchNames, 0);
    BindCombo(m_Combos.At(2), IDC_TGT_RANGE, &p[4], g_TargetRangeNames, 0);
    // "1 キャラ変数-1" is variable 1.
    BindCombo(m_Combos.At(3), IDC_TGT_VAR, &p[12], g_CharaVarNames, 1);
    BindCombo(m_Combos.At(4), IDC_TGT_COMPARE, &p[14], g_CompareNames, 0);
    BindCombo(m_Combos.At(5), IDC_TGT_NONE, &p[15], g_TargetNoneNames, 0);
}

cDlgCmdTarget::~cDlgCmdTarget()
{
    // A dialog opened later may have replaced the pointer, which must then stay.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdTarget::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdTarget::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdTarget::Refresh()
{
    if (!m_hWnd)
        return;
    // Combo 1 is the choice of what to search for; together with the three checks it decides which
    // of the other controls can be used.
    ApplyCtrlStates(*this, TargetStates(m_Combos.At(1).GetCurData(), IsDlgItemChecked(m_hWnd, IDC_TGT_ALL),
                                        IsDlgItemChecked(m_hWnd, IDC_TGT_BY_ID),
                                        IsDlgItemChecked(m_hWnd, IDC_TGT_BY_VAR)));
}
