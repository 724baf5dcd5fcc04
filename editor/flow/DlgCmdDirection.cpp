/*
 * Edits a turn command through controls bound to fields of m_Edit. The constructor sizes the
 * parameters, gives a new command its defaults and binds the controls; OnInitDialog attaches them
 * after the base set-up and calls FinishInit last. DlgProc finds the object through s_lpInstance,
 * which the constructor sets and the destructor clears.
 */
#include "editor/flow/DlgCmdDirection.h"

#include "editor/controls/BindRows.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdDirection* cDlgCmdDirection::s_lpInstance = nullptr;

namespace {

constexpr int kTurnParams = 1;
constexpr int kTurnAwayFromLastBlock = 11;

} // namespace

cDlgCmdDirection::cDlgCmdDirection(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                   cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdDirection::DlgProc);
    // Must come before the address of m_vParams[0] is handed to the combo: an existing command may
    // hold fewer parameters, and growing the vector later could move the element.
    EnsureParams(kTurnParams);
    if (IsNew()) {
        m_Edit.m_sTime = 1;
        m_Edit.m_vParams[0] = kTurnAwayFromLastBlock;
    }
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &m_Edit.m_bParallel}});
    BindSpinEdits(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &m_Edit.m_sTime, 1, 9999},
                            {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &m_Edit.m_sTimePerClone, -500, 500}});
    m_ParamCombos.Resize(1);
    BindCombo(m_ParamCombos.At(0), IDC_CMD_TURN, &m_Edit.m_vParams[0], g_TurnNames, 0);
    BindAnimeSoundCombos(m_ListCombos, m_vAnimeNames, m_vSoundNames);
}

cDlgCmdDirection::~cDlgCmdDirection()
{
    // Clears the pointer only while it is still this dialog's, so a later dialog that has taken it
    // over keeps receiving messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdDirection::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdDirection::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Edits);
    AttachCtrls(m_ParamCombos);
    AttachCtrls(m_ListCombos);
    FinishInit();
}

void cDlgCmdDirection::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (IsSoundChoice(wParam))
        PreviewSound(m_ListCombos, IDC_CMD_SOUND);
}

