/*
 * Edits the sound and music commands and lets the user hear the chosen entry. Both dialogs work
 * alike: the constructor makes room for the parameters, fills in a new command and binds the
 * controls to the edited copy, then OnInitDialog attaches them to the window. Window messages
 * reach the object through a static pointer per class, so one dialog of each class can be served
 * at a time.
 */
#include "editor/flow/DlgCmdSound.h"

#include "common/BgmPlayer.h"
#include "common/MsgBox.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DbCombos.h"
#include "editor/flow/CmdShowRules.h"
#include "project/DbMedia.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cDlgCmdSound* cDlgCmdSound::s_lpInstance = nullptr;
cDlgCmdBgm* cDlgCmdBgm::s_lpInstance = nullptr;

// ---- "効果音の再生" ----

cDlgCmdSound::cDlgCmdSound(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                           const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // DlgProc has only this pointer to find the object, so it is set before the window exists.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdSound::DlgProc);
    // The slot must exist before its address is bound below; growing the vector later could move
    // it and leave the combo with a stale address.
    EnsureParams(1);
    if (IsNew())
        StartNewCmd(m_Edit, {NewCmdEntry(g_Database.m_Sounds.Size())});
    BindChecks<unsigned char>(m_Checks, {{IDC_CMD_SOUND_ONSCREEN, &m_Edit.m_bSoundOnScreenOnly}});
    // The list has no leading line and starts at entry 1, which the base of 1 given to BindCombo
    // must match.
    FillSoundCombo(m_vNames, g_Database.m_Sounds, nullptr, 1, 3, 0);
    m_Combos.Resize(1);
    BindCombo(m_Combos.At(0), IDC_CMD_SOUND, &m_Edit.m_vParams[0], &m_vNames, 1);
}

cDlgCmdSound::~cDlgCmdSound()
{
    // A newer dialog may have taken the pointer over; clearing it then would cut that one off from
    // its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdSound::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdSound::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The base goes first and FinishInit last, once all controls are attached.
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdSound::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (IsSoundChoice(wParam))
        PreviewLoadDbItemInt(m_hWnd, m_Combos, IDC_CMD_SOUND, g_Database.m_Sounds, g_MciSound);
}

// ---- "BGMの再生" ----

cDlgCmdBgm::cDlgCmdBgm(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                       const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdBgm::DlgProc);
    EnsureParams(2);
    if (IsNew())
        StartNewCmd(m_Edit, {NewCmdEntry(g_Database.m_Bgms.Size()), 0});
    // Taken only after the parameters are sized and filled, as both controls keep addresses into
    // the vector.
    int32_t* p = &m_Edit.m_vParams[0];
    BindChecks<int>(m_Checks, {{IDC_CMD_BGM_LOOP, &p[1]}});
    // The stop line occupies position 0, so position and stored value agree and the base is 0.
    FillBgmCombo(m_vNames, g_Database.m_Bgms, "BGMの停止", 0, 3, 0);
    m_Combos.Resize(1);
    BindCombo(m_Combos.At(0), IDC_CMD_BGM_ENTRY, &p[0], &m_vNames, 0);
}

cDlgCmdBgm::~cDlgCmdBgm()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdBgm::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdBgm::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdBgm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The music that "再生" started ends with the dialog.
    const WORD nId = LOWORD(wParam);
    // Stopped before the base handles the command, which may end the dialog.
    if (nId == IDC_OK || nId == IDC_CANCEL)
        g_BgmPlayer.Stop();
    cDlgCmdBase::OnCommand(wParam, lParam);
}

void cDlgCmdBgm::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) != IDC_CMD_BGM_PLAY || HIWORD(wParam) != BN_CLICKED)
        return;
    // The entry comes from the combo as shown, so a choice not yet confirmed with OK can be heard;
    // 0 means there is nothing to play.
    const int nEntry = PlayableEntry(m_Combos.At(0).GetCurData(), g_Database.m_Bgms.Size());
    if (nEntry == 0)
        return;
    PreviewMusic(g_Database.m_Bgms.At(nEntry), g_BgmPlayer);
}
