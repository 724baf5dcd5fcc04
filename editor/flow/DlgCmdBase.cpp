/*
 * Carries out the editing cycle shared by the command dialogs. The constructor fits the command's
 * parameters to its kind and copies the command into m_Edit, to which derived constructors bind
 * their controls. Their OnInitDialog attaches the controls and ends with FinishInit; from then on
 * OnCommand calls Refresh after value changes, and OK moves the data from the controls to the copy
 * and on to the command.
 */
#include "editor/flow/DlgCmdBase.h"

#include "editor/app/EditorGlobals.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DbCombos.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

void FitCmdParams(cEdCmd& cmd)
{
    const int nCount = cmd.ParamCount();
    // A negative count must not reach the cast, where it would become a huge size. With 3
    // parameters and a count of 5, two zeros are appended; with a count of 2 the last one is
    // dropped.
    cmd.m_vParams.resize(static_cast<std::size_t>(nCount > 0 ? nCount : 0), 0);
}

cDlgCmdBase::cDlgCmdBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlg(nResId, lpParent, nFlag, lpManager)
{
    if (lpRef)
        m_Ref = *lpRef;
    m_hOwner = lpOwnerHwnd ? *lpOwnerHwnd : nullptr;
    ConstructWithOwner(nResId, lpParent, nFlag, lpManager, m_hOwner ? &m_hOwner : nullptr, nPlaceMode);
    SetLayout(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (m_Ref.lpCmd) {
        // Fitting the command before copying it gives the copy the same length.
        FitCmdParams(*m_Ref.lpCmd);
        m_Edit = *m_Ref.lpCmd;
    }
}

void cDlgCmdBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
}

void cDlgCmdBase::FinishInit()
{
    UpdateCtrls();
    Refresh();
    // Set last, so that notifications raised while the controls are being filled do not call
    // Refresh from OnCommand.
    m_bInitDone = 1;
}

void cDlgCmdBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        // Storing first lets CanAccept judge the current input; if it refuses, the command itself
        // is still untouched.
        StoreCtrls();
        if (!CanAccept())
            return;
        if (m_Ref.lpCmd)
            *m_Ref.lpCmd = m_Edit;
        EndDlg(IDOK);
        return;
    case IDC_CANCEL:
        EndDlg(0);
        return;
    default:
        break;
    }
    if (m_bInitDone && CtrlFromCommand(wParam) != 0)
        Refresh();
    OnKindCommand(wParam, lParam);
}

INT_PTR cDlgCmdBase::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE) {
        g_BgmPlayer.Stop();
        EndDlg(0);
    } else if (result == 0) {
        // Unhandled messages go back to Windows without a redraw.
        return 0;
    }
    Draw();
    return 1;
}

int cDlgCmdBase::PreviewSound(cCtrlVector<cCtrlCombo<short>>& combos, WORD nId)
{
    return PreviewLoadDbItem(m_hWnd, combos, nId, g_Database.m_Sounds, g_MciSound);
}

void cDlgCmdBase::EnsureParams(int n)
{
    if (m_Edit.m_vParams.Size() < n)
        m_Edit.m_vParams.resize(static_cast<std::size_t>(n), 0);
}

void cDlgCmdBase::BindAnimeSoundCombos(cCtrlVector<cCtrlCombo<short>>& combos, std::vector<std::string>& animeNames,
                                       std::vector<std::string>& soundNames)
{
    BuildCmdAnimeNames(animeNames);
    BuildCmdSoundNames(soundNames);
    combos.Resize(2);
    BindCombo(combos.At(0), IDC_CMD_ANIME, &m_Edit.m_sAnime, &animeNames, 0);
    BindCombo(combos.At(1), IDC_CMD_SOUND, &m_Edit.m_sSound, &soundNames, 0);
}

bool cDlgCmdBase::IsSoundChoice(WPARAM wParam)
{
    return LOWORD(wParam) == IDC_CMD_SOUND && HIWORD(wParam) == CBN_SELCHANGE;
}

void BuildCmdAnimeNames(std::vector<std::string>& texts)
{
    BuildDbItemNames(texts, g_Database.m_Animes, "なし（変更しない）", 0, 2, 0);
}

void BuildCmdSoundNames(std::vector<std::string>& texts)
{
    FillSoundCombo(texts, g_Database.m_Sounds, "なし", 0, 2, 0);
}
