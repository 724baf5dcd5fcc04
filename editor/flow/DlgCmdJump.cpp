/*
 * Binds the controls of the jump command's dialog to the parameters of the edited copy m_Edit and
 * greys the ones the chosen jump type has no use for. The constructor prepares the parameters and
 * the bindings, OnInitDialog attaches the bound controls to the window, and Refresh follows the
 * type combo. Window messages reach the object through the static s_lpInstance.
 */
#include "editor/flow/DlgCmdJump.h"

#include "editor/controls/BindRows.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdJump* cDlgCmdJump::s_lpInstance = nullptr;

namespace {

constexpr int kJumpParams = 5;
constexpr int kJumpTypeBySpeed = 2;

} // namespace

int JumpSpeedCtrlsEnabled(int nType)
{
    if (nType == 0 || nType == 1)
        return 0;
    return nType == kJumpTypeBySpeed ? 1 : -1;
}

cDlgCmdJump::cDlgCmdJump(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdJump::DlgProc);
    // The bindings below take the addresses of parameters 0 to 4, so the five entries must exist
    // first. Resizing the list later could leave the controls with dangling pointers.
    EnsureParams(kJumpParams);
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        m_Edit.m_bParallel = 1;
        const int32_t defaults[kJumpParams] = {0, 100, 7, 0, 4};
        for (int i = 0; i < kJumpParams; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = defaults[i];
    }
    int32_t* p = &m_Edit.m_vParams[0];
    m_ParamCombos.Resize(1);
    BindCombo(m_ParamCombos.At(0), IDC_CMD_JUMP_TYPE, &p[0], g_JumpHeightNames, 0);
    BindSpinEdits(m_Edits, {{IDC_CMD_JUMP_MAX_SPEED, IDC_CMD_JUMP_MAX_SPEED_SPIN, &p[1], 0, 200},
                            {IDC_CMD_JUMP_MAX_HEIGHT, IDC_CMD_JUMP_MAX_HEIGHT_SPIN, &p[2], 1, 20},
                            {IDC_CMD_JUMP_MIN_SPEED, IDC_CMD_JUMP_MIN_SPEED_SPIN, &p[3], 0, 200},
                            {IDC_CMD_JUMP_MIN_HEIGHT, IDC_CMD_JUMP_MIN_HEIGHT_SPIN, &p[4], 1, 20}});
    BindAnimeSoundCombos(m_ListCombos, m_vAnimeNames, m_vSoundNames);
    BindChecks(m_Checks, {{IDC_CMD_SOUND_ONSCREEN, &m_Edit.m_bSoundOnScreenOnly}});
}

cDlgCmdJump::~cDlgCmdJump()
{
    // A dialog of this class constructed later has taken the pointer over, and clearing it then
    // would cut that dialog off from its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdJump::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdJump::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_ParamCombos);
    AttachCtrls(m_Edits);
    AttachCtrls(m_ListCombos);
    AttachCtrls(m_Checks);
    FinishInit();
}

void cDlgCmdJump::Refresh()
{
    if (!m_hWnd)
        return;
    // The type comes from the selected item of the combo, not from the bound parameter p[0].
    const int nOn = JumpSpeedCtrlsEnabled(m_ParamCombos.At(0).GetCurData());
    if (nOn < 0)
        return;
    const BOOL bOn = nOn;
    for (int nId : {IDC_CMD_JUMP_MAX_SPEED, IDC_CMD_JUMP_MIN_SPEED, IDC_CMD_JUMP_MIN_HEIGHT})
        EnableWindow(GetDlgItem(m_hWnd, nId), bOn);
}

void cDlgCmdJump::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    // m_ListCombos holds the animation combo as well, so the sound combo is named by its id.
    if (IsSoundChoice(wParam))
        PreviewSound(m_ListCombos, IDC_CMD_SOUND);
}
