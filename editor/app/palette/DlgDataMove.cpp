/*
 * Asks for a range of palette entries, a destination and an operation, and hands them to
 * PaletteDataMove on OK. RunDataMoveDlg creates the object, runs it modally and deletes it. The
 * constructor binds the edits and the combo to members, OnInitDialog attaches them to the window,
 * and OK stores them back before the members are read. Window messages find the object through
 * s_lpInstance, so one such dialog exists at a time.
 */
#include "editor/app/palette/DlgDataMove.h"

#include <new>

#include "common/MsgBox.h"
#include "editor/app/palette/PaletteList.h"
#include "resources/EditorResource.h"

cDlgDataMove* cDlgDataMove::s_lpInstance = nullptr;

namespace {
constexpr int kDataMoveDlgKind = 1;
} // namespace

cDlgDataMove::cDlgDataMove(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind, int x, int y)
    : cDlg(IDD_DATA_MOVE, lpOwner, kDataMoveDlgKind, lpManager), m_nPalette(nPalette), m_nKind(nKind),
      m_nCount(PaletteListSize(nPalette, nKind))
{
    ConstructAt(IDD_DATA_MOVE, lpOwner, kDataMoveDlgKind, lpManager, x, y);
    // Set before DoModal runs, since DlgProc answers 0 to messages while the pointer is null.
    s_lpInstance = this;
    SetDlgProc(&cDlgDataMove::DlgProc);
    // The position in this list is the operation number: 0 moves, 1 copies and inserts, 2 deletes.
    // UpdateDestEnable and PaletteDataMove rely on this order.
    m_vOpNames = {"移動", "コピー＆挿入", "削除"};
    // Entry 0 cannot be chosen. With 5 entries, first and last run from 1 to 4, while the
    // destination also allows 5, the place after the last entry. With 0 or 1 entries the ranges
    // shrink to 1..1 instead of turning upside down.
    const int nTop = m_nCount - 1 >= 1 ? m_nCount - 1 : 1;
    BindSpinEdits(m_Edits, {{IDC_DATAMOVE_FIRST, IDC_DATAMOVE_FIRST_SPIN, &m_nFirst, 1, nTop},
                            {IDC_DATAMOVE_LAST, IDC_DATAMOVE_LAST_SPIN, &m_nLast, 1, nTop},
                            {IDC_DATAMOVE_DEST, IDC_DATAMOVE_DEST_SPIN, &m_nDest, 1, m_nCount >= 1 ? m_nCount : 1}});
    BindCombo(m_ComboOp, IDC_DATAMOVE_OP, &m_nOp, &m_vOpNames, 0);
}

cDlgDataMove::~cDlgDataMove()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgDataMove::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgDataMove::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrl(m_ComboOp);
    UpdateCtrls();
    // Needs the combo attached and filled, as it reads the operation from the combo and not from
    // m_nOp.
    UpdateDestEnable();
    // Set last, so that a selection change reported while the controls are being filled is ignored
    // by OnCommand.
    m_bInitDone = 1;
}

void cDlgDataMove::UpdateDestEnable()
{
    const int nOp = m_ComboOp.GetCurData();
    if (nOp == 0 || nOp == 1)
        EnableWindow(GetDlgItem(m_hWnd, IDC_DATAMOVE_DEST), TRUE);
    else if (nOp == 2)
        EnableWindow(GetDlgItem(m_hWnd, IDC_DATAMOVE_DEST), FALSE);
}

void cDlgDataMove::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK: {
        // Without this the members would still hold the values from before the user's input.
        StoreCtrls();
        const MoveRangeSettings s = {m_nFirst, m_nLast, m_nDest, m_nOp};
        PaletteDataMove(m_nPalette, m_nKind, s);
        EndDlg(1);
        return;
    }
    case IDC_CANCEL:
        EndDlg(0);
        return;
    case IDC_DATAMOVE_OP:
        if (m_bInitDone && HIWORD(wParam) == CBN_SELCHANGE)
            UpdateDestEnable();
        break;
    default:
        break;
    }
}

INT_PTR cDlgDataMove::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

int RunDataMoveDlg(cDlg* lpOwner, cDlgManager* lpManager, int nPalette, int nKind, int x, int y)
{
    // Deletes a dialog left in the instance slot; its destructor clears the slot for the new one.
    // Deleting null does nothing.
    delete cDlgDataMove::s_lpInstance;
    cDlgDataMove* lpDlg = new (std::nothrow) cDlgDataMove(lpOwner, lpManager, nPalette, nKind, x, y);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    const INT_PTR result = lpDlg->DoModal(kDlgDisableOthers);
    delete lpDlg;
    return result == 1 ? 1 : 0;
}
