/*
 * Builds and runs the dialogs that edit a turn command and a jump command. Each constructor
 * registers the object its static window procedure forwards to, sizes the parameter vector, sets
 * defaults for a new command and binds the controls to fields of the copy m_Edit. OnInitDialog
 * attaches the controls to the window, and FinishInit then shows their values. After that the base
 * class handles the commands and writes the copy back on OK, while the code here adds the sound
 * preview and, for the jump, the enabling of the speed fields.
 */
#include "editor/flow/CmdTurnJumpDlg.h"

#include "editor/controls/BindRows.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdDirection* cDlgCmdDirection::s_lpInstance = nullptr;
cDlgCmdJump* cDlgCmdJump::s_lpInstance = nullptr;

namespace {

constexpr int kTurnParams = 1;
constexpr int kTurnAwayFromLastBlock = 11;
constexpr int kJumpParams = 5;
constexpr int kJumpTypeBySpeed = 2;

// The parameter vector of the copy holds at least n entries (the base already sized it for the
// kind), so that the controls bind to parameters that exist.
void EnsureParams(cEdCmd& cmd, int n)
{
    // The vector is only ever lengthened: with 3 entries and n = 5 two zeros are appended, while a
    // longer vector keeps its length and values.
    if (cmd.m_vParams.Size() < n)
        cmd.m_vParams.resize(static_cast<std::size_t>(n), 0);
}

// The animation and sound lists, bound to the copy.
void BindListCombos(cCtrlVector<cCtrlCombo<short>>& combos, cEdCmd& cmd, std::vector<std::string>& animeNames,
                    std::vector<std::string>& soundNames)
{
    // The combos are handed the addresses of the two name lists, so the lists must outlive them.
    // Both dialogs pass members declared before their combos, which are therefore destroyed after
    // them.
    BuildCmdAnimeNames(animeNames);
    BuildCmdSoundNames(soundNames);
    combos.Resize(2);
    BindCombo(combos.At(0), IDC_CMD_ANIME, &cmd.m_sAnime, &animeNames, 0);
    BindCombo(combos.At(1), IDC_CMD_SOUND, &cmd.m_sSound, &soundNames, 0);
}

bool SoundChosen(WPARAM wParam)
{
    // WM_COMMAND carries the control id in the low word and the notification in the high word.
    // Windows sends CBN_SELCHANGE for a choice by the user, not for a selection set by code, so
    // filling the dialog plays nothing.
    return LOWORD(wParam) == IDC_CMD_SOUND && HIWORD(wParam) == CBN_SELCHANGE;
}

} // namespace

// Direction change -----------------------------------------------------------------------------

cDlgCmdDirection::cDlgCmdDirection(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                   cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdDirection::DlgProc);
    // This must precede the bindings, because they keep the address of m_vParams[0] and a later
    // resize could move the storage.
    EnsureParams(m_Edit, kTurnParams);
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        m_Edit.m_vParams[0] = kTurnAwayFromLastBlock;
    }
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &m_Edit.m_bParallel}});
    BindSpinEdits(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
                            {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500}});
    m_ParamCombos.Resize(1);
    BindCombo(m_ParamCombos.At(0), IDC_CMD_TURN, &m_Edit.m_vParams[0], g_TurnNames, 0);
    BindListCombos(m_ListCombos, m_Edit, m_vAnimeNames, m_vSoundNames);
}

cDlgCmdDirection::~cDlgCmdDirection()
{
    // If a second dialog of this class has been built meanwhile, the pointer belongs to that one
    // and must survive this destruction.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdDirection::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A result of 0 tells Windows that the message was not handled, which is also the answer while
    // no instance is registered.
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdDirection::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    // The controls have to be attached before FinishInit, which pushes the bound values into them.
    AttachCtrls(m_Checks);
    AttachCtrls(m_Edits);
    AttachCtrls(m_ParamCombos);
    AttachCtrls(m_ListCombos);
    FinishInit();
}

void cDlgCmdDirection::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (SoundChosen(wParam))
        PreviewSound(m_ListCombos, IDC_CMD_SOUND);
}

// Jump -----------------------------------------------------------------------------------------

cDlgCmdJump::cDlgCmdJump(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdJump::DlgProc);
    EnsureParams(m_Edit, kJumpParams);
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        m_Edit.m_bParallel = 1;
        // Entry i goes to parameter i, so the order must match the bindings of p[0] to p[4] below:
        // 100 lands in the maximum speed and 7 in the maximum height.
        const int32_t defaults[kJumpParams] = {0, 100, 7, 0, 4};
        for (int i = 0; i < kJumpParams; ++i)
            m_Edit.m_vParams[static_cast<std::size_t>(i)] = defaults[i];
    }
    // The bindings below keep pointers derived from p, so m_vParams must not be resized while this
    // dialog lives.
    int32_t* p = &m_Edit.m_vParams[0];
    m_ParamCombos.Resize(1);
    BindCombo(m_ParamCombos.At(0), IDC_CMD_JUMP_TYPE, &p[0], g_JumpHeightNames, 0);
    BindSpinEdits(m_Edits, {{IDC_CMD_JUMP_MAX_SPEED, IDC_CMD_JUMP_MAX_SPEED_SPIN, &p[1], 0, 200},
                            {IDC_CMD_JUMP_MAX_HEIGHT, IDC_CMD_JUMP_MAX_HEIGHT_SPIN, &p[2], 1, 20},
                            {IDC_CMD_JUMP_MIN_SPEED, IDC_CMD_JUMP_MIN_SPEED_SPIN, &p[3], 0, 200},
                            {IDC_CMD_JUMP_MIN_HEIGHT, IDC_CMD_JUMP_MIN_HEIGHT_SPIN, &p[4], 1, 20}});
    BindListCombos(m_ListCombos, m_Edit, m_vAnimeNames, m_vSoundNames);
    BindChecks(m_Checks, {{IDC_CMD_SOUND_ONSCREEN, &m_Edit.m_bSoundOnScreenOnly}});
}

cDlgCmdJump::~cDlgCmdJump()
{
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
    const int nType = m_ParamCombos.At(0).GetCurData();
    // A type outside 0 to 2 leaves the fields enabled or disabled as they are.
    if (nType < 0 || nType > kJumpTypeBySpeed)
        return;
    const BOOL bOn = nType == kJumpTypeBySpeed;
    for (int nId : {IDC_CMD_JUMP_MAX_SPEED, IDC_CMD_JUMP_MIN_SPEED, IDC_CMD_JUMP_MIN_HEIGHT})
        EnableWindow(GetDlgItem(m_hWnd, nId), bOn);
}

void cDlgCmdJump::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (SoundChosen(wParam))
        PreviewSound(m_ListCombos, IDC_CMD_SOUND);
}
