/*
 * Shows one button per row of a command table and turns a click into a command of that kind. The
 * constructor fills the rows through a callback that gives each row's dialog number, OnInitDialog
 * labels the buttons from them, and OnCommand finds the clicked id in the same rows, stamps the
 * command and runs the kind's dialog while this one is still open. The result of that inner dialog
 * ends this one too, and RunCmdSelectDlg reduces it to 1 or 0 for the command list.
 */
#include "editor/flow/DlgCmdSelect.h"

#include <iterator>
#include <new>

#include "common/MsgBox.h"
#include "project/CmdTables.h"
#include "resources/EditorResource.h"

cDlgCmdSelect* cDlgCmdSelect::s_lpInstance = nullptr;

namespace {

// The settings dialog of each character kind, index = kind.
constexpr WORD kKindDlgNumbers[] = {
    0,   207, 208, 259, 260, 261, 214, 262, 273, 263, 243, 209, 224, 258, 256, 257, 225, 245, 244, 239,
    264, 265, 215, 266, 281, 268, 232, 230, 227, 234, 213, 231, 233, 238, 240, 228, 229, 252, 279, 280,
};
// The array takes its size from its list, so a forgotten number would shorten it and
// CmdKindDlgNumber, which is bounded by kCmdKindCount, would read past the end.
static_assert(std::size(kKindDlgNumbers) == kCmdKindCount, "one dialog number per character command kind");

} // namespace

WORD CmdKindButtonId(int nRow)
{
    // 1299 is skipped.
    if (nRow >= 1 && nRow <= 32)
        return static_cast<WORD>(IDC_CMD_KIND_BUTTON_FIRST - 1 + nRow);
    // Row 32 gives 1298 and row 33 gives 1300, because this range drops the - 1.
    if (nRow >= 33 && nRow < kCmdSelectRows)
        return static_cast<WORD>(IDC_CMD_KIND_BUTTON_FIRST + nRow);
    return 0;
}

int CmdKindDlgNumber(int nRow)
{
    // Rows 40 to 45 have a button id but no table entry; they get 0, which hides their buttons.
    return nRow >= 1 && nRow < kCmdKindCount ? kKindDlgNumbers[nRow] : 0;
}

void cDlgCmdSelectItem::Set(WORD nButton, WORD nDlg, cDlgCmdBase** lpSlot, int bShow)
{
    nButtonId = nButton;
    nDlgNumber = nDlg;
    lpHolder = lpSlot;
    bShown = bShow;
    if (lpHolder)
        *lpHolder = nullptr;
}

cDlgCmdSelect::cDlgCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdSelect(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode, 0, g_CmdNames,
                    &CmdKindDlgNumber)
{
    // DlgProc receives no object and finds the dialog through this pointer, so it must be set
    // before DoModal creates the window.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdSelect::DlgProc);
}

cDlgCmdSelect::cDlgCmdSelect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode, int8_t bySet, const cNameEntry* lpNames,
                             int (*lpDlgNumber)(int nRow))
    : cDlg(nResId, lpParent, nFlag, lpManager), m_bySet(bySet), m_lpNames(lpNames)
{
    // The handle is copied into a member because its address is passed on again later, when
    // OpenCmdDialog makes a kind dialog.
    m_hOwner = lpOwnerHwnd ? *lpOwnerHwnd : nullptr;
    ConstructWithOwner(nResId, lpParent, nFlag, lpManager, m_hOwner ? &m_hOwner : nullptr, nPlaceMode);
    for (int k = 1; k < kCmdSelectRows; ++k) {
        const int nDlg = lpDlgNumber(k);
        m_Rows[k].Set(CmdKindButtonId(k), static_cast<WORD>(nDlg), nDlg ? &m_apKindDlg[k] : nullptr, nDlg ? 1 : 0);
    }
    // This copies the reference, not the command: lpCmd still points to the caller's command,
    // which must outlive the dialog.
    if (lpRef)
        m_Ref = *lpRef;
    SetLayout(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < kCmdSelectButtons; ++i)
        m_Buttons.At(i).SetId(m_Rows[i + 1].nButtonId);
}

cDlgCmdSelect::~cDlgCmdSelect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdSelect::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdSelect::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Buttons);
    for (int i = 0; i < kCmdSelectButtons; ++i) {
        const cDlgCmdSelectItem& row = m_Rows[i + 1];
        cCtrlButton& button = m_Buttons.At(i);
        if (row.bShown) {
            button.SetText(m_lpNames[i + 1].m_Name.c_str());
            button.Enable(KindFactory(row.nDlgNumber) != nullptr);
        } else {
            button.Show(0);
        }
    }
    UpdateCtrls();
    // SendMessageA waits for the handler, so the kind dialog of an existing command opens and
    // closes before this call returns. A kind whose row has no dialog number matches nothing in
    // OnCommand, and the selection dialog stays open.
    if (!m_Ref.bNew && m_Ref.lpCmd) {
        const int nKind = m_Ref.lpCmd->m_byKind;
        if (nKind > 0 && nKind < kCmdSelectRows && m_Rows[nKind].nButtonId)
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(m_Rows[nKind].nButtonId, BN_CLICKED), 0);
    }
}

void cDlgCmdSelect::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    for (int k = 1; k < kCmdSelectRows; ++k) {
        cDlgCmdSelectItem& row = m_Rows[k];
        if (row.nButtonId == 0 || row.nDlgNumber == 0 || row.nButtonId != nId)
            continue;
        // A kind whose dialog does not exist yet is not chosen (its button is disabled).
        if (!KindFactory(row.nDlgNumber))
            return;
        // Both bytes are written before the kind dialog opens, because it gets the same command
        // through m_Ref.
        if (m_Ref.lpCmd) {
            m_Ref.lpCmd->m_bySet = m_bySet;
            m_Ref.lpCmd->m_byKind = static_cast<int8_t>(k);
        }
        const int nResult = RunKindDialog(row.lpHolder, row.nDlgNumber, GetManager());
        EndDlg(nResult);
        return;
    }
}

INT_PTR cDlgCmdSelect::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Closing returns 1 whatever the default handling gave; for other messages a 0 is passed on,
    // which tells Windows that the message was not handled.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    else if (result == 0)
        return 0;
    Draw();
    return 1;
}

void cDlgCmdSelect::RequestListRedraw()
{
    if (m_lpParentDlg)
        m_lpParentDlg->RefreshLists();
    else
        ShowDebugBox("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u", 0u);
}

int cDlgCmdSelect::OpenCmdDialog(cDlgCmdBase** lpSlot, int nDlgNumber, cDlgManager* lpManager)
{
    const CmdDlgFactory lpMake = KindFactory(nDlgNumber);
    if (!lpMake || !lpSlot)
        return 0;
    // Centred on the command list that opened the selection dialog.
    cDlgCmdBase* lpDlg = lpMake(nDlgNumber, this, 1, &m_Ref, lpManager, m_hOwner ? &m_hOwner : nullptr, 1);
    *lpSlot = lpDlg;
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    // The slot stays filled while this modal loop runs, which is how RunningKindDlg finds the
    // dialog; it is cleared after the delete so that no dead pointer remains.
    const INT_PTR nResult = lpDlg->DoModal(0);
    delete lpDlg;
    *lpSlot = nullptr;
    return static_cast<int>(nResult);
}

cDlgCmdBase* cDlgCmdSelect::RunningKindDlg() const
{
    for (cDlgCmdBase* lpDlg : m_apKindDlg) {
        if (lpDlg)
            return lpDlg;
    }
    return nullptr;
}

int RunCmdSelectDlg(cDlg* lpPage, const HWND* lpListHwnd, cEdCmd* lpCmd, int bNew, cDlgManager* lpManager)
{
    const cCmdRef ref = {lpCmd, bNew};
    cDlgCmdSelect* lpDlg =
        new (std::nothrow) cDlgCmdSelect(IDD_CMD_SELECT, lpPage, 1, &ref, lpManager, lpListHwnd, bNew ? 0 : 1);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    const INT_PTR nResult = lpDlg->DoModal(0);
    delete lpDlg;
    // The close box, a cancelled kind dialog and any other result than IDOK all count as 0.
    return nResult == IDOK ? 1 : 0;
}
