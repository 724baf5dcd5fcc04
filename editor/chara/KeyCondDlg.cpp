/*
 * Edits a key condition through a working copy: the constructor copies the record into m_Work and
 * m_abKeys and binds the controls to them, OnInitDialog attaches and fills the controls, and OK
 * stores the controls into the copy and then the copy into the record. Windows messages reach the
 * object through s_lpInstance, so one dialog of this class is served at a time.
 */
#include "editor/chara/KeyCondDlg.h"

#include "editor/controls/BindRows.h"
#include "project/CmdTables.h"

const WORD kKeyCondComboIds[cEdFlowKey::kKeyCount] = {1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1107,
                                                      1090, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106};

namespace {
constexpr WORD kIdOk = 1000;
constexpr WORD kIdCancel = 1001;
constexpr WORD kIdPressMin = 1038;
constexpr WORD kIdPressMax = 1109;
constexpr WORD kIdUnlimited = 1111;
constexpr short kPressLimit = 999;
} // namespace

cDlgKeyCond* cDlgKeyCond::s_lpInstance = nullptr;

cDlgKeyCond::cDlgKeyCond(int nResId, cDlg* lpParent, cEdFlowKey* const& lpKey, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager), m_lpKey(lpKey)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgKeyCond::DlgProc);
    if (m_lpKey) {
        m_Work = *m_lpKey;
        // Both bounds matter: a shorter stored vector leaves the remaining keys at 0, and entries
        // past kKeyCount are not read.
        for (int i = 0; i < cEdFlowKey::kKeyCount && i < m_lpKey->m_bbKeys.Size(); ++i)
            m_abKeys[i] = m_lpKey->m_bbKeys.At(i);
    }
    m_Keys.Resize(cEdFlowKey::kKeyCount);
    for (int i = 0; i < cEdFlowKey::kKeyCount; ++i)
        BindCombo(m_Keys.At(i), kKeyCondComboIds[i], &m_abKeys[i], g_KeyPressNames, 0);
    BindCombo(m_Judge, 1112, &m_Work.m_byKeyJudge, g_KeyModeNames, 0);
    BindChecks(m_Checks, {{1108, &m_Work.m_bFrontBack}, {kIdUnlimited, &m_Work.m_bPressUnlimited}});
    m_PressMin.Bind(kIdPressMin, &m_Work.m_sPressMin, 1, kPressLimit, 1039, 1);
    // The stored lower time starts the upper range only when it is itself in range: 20 gives 20 to
    // 999, while 0 gives 1 to 999.
    const short nLow = m_Work.m_sPressMin >= 1 && m_Work.m_sPressMin <= kPressLimit ? m_Work.m_sPressMin : 1;
    m_PressMax.Bind(kIdPressMax, &m_Work.m_sPressMax, nLow, kPressLimit, 1110, 1);
}

cDlgKeyCond::~cDlgKeyCond()
{
    // A dialog built later may have taken the pointer over, and then it keeps it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgKeyCond::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgKeyCond::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Keys);
    AttachCtrl(m_Judge);
    AttachCtrls(m_Checks);
    AttachCtrl(m_PressMin);
    AttachCtrl(m_PressMax);
    UpdateCtrls();
    UpdateEnables();
    m_bInitDone = 1;
}

void cDlgKeyCond::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // Reads the shown text, not m_Work: with 50 typed as the lower time and 30 as the upper, the
    // upper edit is rewritten as 50.
    const short nLow = m_PressMin.ReadText();
    m_PressMax.SetRange(nLow, kPressLimit);
    m_PressMax.Format(m_PressMax.ReadText(), false);
    const bool bBounded = IsDlgButtonChecked(m_hWnd, kIdUnlimited) != BST_CHECKED;
    m_PressMin.Enable(bBounded);
    m_PressMax.Enable(bBounded);
}

void cDlgKeyCond::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kIdOk:
        StoreCtrls();
        if (m_lpKey) {
            *m_lpKey = m_Work;
            // Must follow the assignment above, which brings back the key vector as it was when
            // the dialog opened. The stored vector ends up exactly kKeyCount long.
            m_lpKey->m_bbKeys.assign(m_abKeys, m_abKeys + cEdFlowKey::kKeyCount);
        }
        EndDlg(1);
        return;
    case kIdCancel:
        EndDlg(0);
        return;
    default:
        break;
    }
    // Notifications raised while the controls are being set up or pushed are skipped.
    if (m_bInitDone && !IsUpdating() && CtrlFromCommand(wParam))
        UpdateEnables();
}

INT_PTR cDlgKeyCond::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}
