/*
 * Edits the undo count and mouse-wheel direction of g_Stage in one dialog, and runs a second
 * dialog that has no values of its own. The first works on copies: its constructor reads them from
 * g_Stage, its controls are bound to them, and only Accept writes them back. Accept also weighs a
 * raised undo count against free memory and has the history set up again when the count changes.
 * Windows messages reach each object through its class's static instance pointer.
 */
#include "editor/app/stage/StageOptionDlg.h"

#include <string>

#include "common/MsgBox.h"
#include "common/SysInfo.h"
#include "editor/app/stage/StageDoc.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"

cStageOptionDlg* cStageOptionDlg::s_lpInstance = nullptr;
cEditOptionDlg* cEditOptionDlg::s_lpInstance = nullptr;

namespace {
const char kNoMemoryText[] = "メモリ不足により、「元に戻せる回数」が変更できませんでした！";
constexpr int kMaxUndoCount = 9;
const std::string kWheelNames[] = {"水平方向", "垂直方向", ""};

void LayOut(cDlg& dlg)
{
    dlg.SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}
} // namespace

int AcceptedUndoCount(int nOld, int nNew, std::uint64_t nSnapshot, std::uint64_t nAvail)
{
    // Returning here also keeps the difference below positive; a negative one would turn into a
    // huge unsigned number.
    if (nNew <= nOld)
        return nNew;
    // Doubled because the undo ring and the redo ring both grow. Going from 3 to 5 steps with 10
    // MB snapshots needs 10 * 2 * 2 = 40 MB; with 39 MB available the count stays 3.
    const std::uint64_t nNeeded = nSnapshot * static_cast<std::uint64_t>(nNew - nOld) * 2;
    return nAvail < nNeeded ? nOld : nNew;
}

cStageOptionDlg::cStageOptionDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_STAGE_OPTION, lpParent, kWndPlain, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cStageOptionDlg::DlgProc);
    LayOut(*this);
    // Cancel and closing leave the stage as it was, since the controls are bound to these members
    // and not to g_Stage.
    m_nUndoCount = g_Stage.m_nUndoCount;
    m_nWheelMode = g_Stage.m_nWheelDir;
    BindSpinEdits(m_Edits, {{IDC_UNDO_COUNT, IDC_UNDO_COUNT_SPIN, &m_nUndoCount, 0, kMaxUndoCount}});
    BindCombo(m_WheelMode, IDC_WHEEL_MODE, &m_nWheelMode, kWheelNames, 0);
}

cStageOptionDlg::~cStageOptionDlg()
{
    // A newer dialog may have taken the pointer over; it must then stay set.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageOptionDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cStageOptionDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    AttachCtrls(m_Edits);
    AttachCtrl(m_WheelMode);
    UpdateCtrls();
}

void cStageOptionDlg::Accept()
{
    // The undo count is stored with the stage (the wheel direction is not): OK marks the stage
    // changed only when a stored value differs afterwards.
    cStageChangeCheck check;
    const int nOld = g_Stage.m_nUndoCount;
    StoreCtrls();
    g_Stage.m_nWheelDir = m_nWheelMode;
    const int nNew = m_nUndoCount;
    if (nNew != nOld) {
        const std::uint64_t nSnapshot = cUndoHistory::SnapshotSize(g_Stage.m_nPitch, g_Stage.m_nHeight);
        const int nAccepted = AcceptedUndoCount(nOld, nNew, nSnapshot, GetAvailPhysMem());
        // Stored before SetupStageUndo, which sizes the history from the stage's count. A refused
        // count puts the old one back and leaves the history and its steps alone, yet the dialog
        // still closes with IDOK.
        g_Stage.m_nUndoCount = nAccepted;
        if (nAccepted != nNew)
            ShowErrorText(kNoMemoryText);
        else
            SetupStageUndo();
    }
    // Comes after the setup, which may itself lower the stored count, so that the final value is
    // compared.
    check.MarkIfChanged();
    EndDlg(IDOK);
}

void cStageOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        Accept();
        break;
    case IDC_CANCEL:
        EndDlg(0);
        break;
    default:
        break;
    }
}

INT_PTR cStageOptionDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // The close box ends the dialog with 0, as Cancel does.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

cEditOptionDlg::cEditOptionDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_EDIT_OPTION, lpParent, kWndPlain, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cEditOptionDlg::DlgProc);
    LayOut(*this);
}

cEditOptionDlg::~cEditOptionDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cEditOptionDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cEditOptionDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    UpdateCtrls();
}

void cEditOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        StoreCtrls();
        EndDlg(IDOK);
        break;
    case IDC_CANCEL:
        EndDlg(0);
        break;
    default:
        break;
    }
}

INT_PTR cEditOptionDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}
