/*
 * Runs the small shared dialogs: modal entry of a number or a string, and a modeless message
 * window. A static pointer per class names its live object, and the static dialog procedure finds
 * the object through it, so the runners delete an earlier dialog before they construct the next.
 * The input runners own their dialog until its modal loop ends; the OK button stores the edit,
 * which is bound to the caller's variable, before it ends the dialog. The message window instead
 * stays until CloseMessageWnd or the next ShowMessageWnd deletes it.
 */
#include "editor/app/InputDlg.h"

#include <new>

#include "common/MsgBox.h"
#include "common/Path.h"
#include "resources/EditorResource.h"

cValueInputDlg* cValueInputDlg::s_lpInstance = nullptr;
cStringInputDlg* cStringInputDlg::s_lpInstance = nullptr;
cMessageWnd* cMessageWnd::s_lpInstance = nullptr;

namespace {
// Dialog kind of the shared dialogs.
constexpr int kInputDlgKind = 1;

HWND CtrlHwnd(const cCtrl* lpCtrl)
{
    return lpCtrl ? lpCtrl->GetHwnd() : nullptr;
}

// Commands 1000 (store and confirm) and 1001 (cancel) of the three dialogs.
void EndOnButton(cDlg& dlg, WPARAM wParam)
{
    // Only the control id in the low word decides. StoreCtrls runs before EndDlg, while the
    // controls still exist; cancel skips it and ends with 0.
    switch (LOWORD(wParam)) {
    case IDC_OK:
        dlg.StoreCtrls();
        dlg.EndDlg(IDOK);
        break;
    case IDC_CANCEL:
        dlg.EndDlg(0);
        break;
    default:
        break;
    }
}

// Without a live object the answer is 0, which tells Windows that the dialog procedure did not
// handle the message.
template <class D>
INT_PTR Forward(D* lpLive, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return lpLive ? lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}
} // namespace

// ---- the common part of the value and string input ----

cInputDlgBase::cInputDlgBase(int nResId, cDlg* lpOwner, cDlgManager* lpManager, const std::string& caption,
                             const cCtrl* lpOwnerCtrl, int nPlaceMode)
    : cDlg(nResId, lpOwner, kInputDlgKind, lpManager), m_strCaption(caption)
{
    // The handle is kept in a member because ConstructWithOwner takes its address. A missing
    // control, or one without a window, passes a null pointer instead of the address of a null
    // handle.
    m_hOwnerCtrl = CtrlHwnd(lpOwnerCtrl);
    ConstructWithOwner(nResId, lpOwner, kInputDlgKind, lpManager, m_hOwnerCtrl ? &m_hOwnerCtrl : nullptr,
                       nPlaceMode);
}

cInputDlgBase::cInputDlgBase(int nResId, cDlg* lpOwner, cDlgManager* lpManager, const std::string& caption, int x,
                             int y)
    : cDlg(nResId, lpOwner, kInputDlgKind, lpManager), m_strCaption(caption)
{
    ConstructAt(nResId, lpOwner, kInputDlgKind, lpManager, x, y);
}

void cInputDlgBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strCaption.c_str());
    // The derived class owns the edit and attaches it here; this comes before UpdateCtrls so that
    // the call includes it.
    AttachEdit();
    UpdateCtrls();
    // The whole text selected: typing replaces it.
    SendDlgItemMessageA(m_hWnd, IDC_INPUT_EDIT, EM_SETSEL, 0, 99);
    m_bInitDone = 1;
}

void cInputDlgBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    EndOnButton(*this, wParam);
}

INT_PTR cInputDlgBase::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // The close box acts as cancel: it ends with 0 and skips StoreCtrls. The default handling has
    // already run, and its result is returned.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

// ---- value input ----

cValueInputDlg::cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                               const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode)
    : cInputDlgBase(IDD_VALUE_INPUT, lpOwner, lpManager, caption, lpOwnerCtrl, nPlaceMode)
{
    Init(lpValue, nMin, nMax);
}

cValueInputDlg::cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                               const std::string& caption, int x, int y)
    : cInputDlgBase(IDD_VALUE_INPUT, lpOwner, lpManager, caption, x, y)
{
    Init(lpValue, nMin, nMax);
}

void cValueInputDlg::Init(int* lpValue, int nMin, int nMax)
{
    // Both constructors come through here. The pointer is set before any window exists, since
    // creating the dialog already sends messages, WM_INITDIALOG among them, to DlgProc.
    s_lpInstance = this;
    SetDlgProc(&cValueInputDlg::DlgProc);
    m_Edit.Bind(IDC_INPUT_EDIT, lpValue, nMin, nMax, IDC_INPUT_SPIN, 1);
}

cValueInputDlg::~cValueInputDlg()
{
    // Cleared only while it still names this object: a dialog constructed later has put its own
    // address there and must keep receiving messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cValueInputDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return Forward(s_lpInstance, hWnd, uMsg, wParam, lParam);
}

void cValueInputDlg::AttachEdit()
{
    AttachCtrl(m_Edit);
}

// ---- string input ----

cStringInputDlg::cStringInputDlg(cDlg* lpOwner, cDlgManager* lpManager, std::string* lpText, int nLimit, int bDbcs,
                                 const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode)
    : cInputDlgBase(IDD_STRING_INPUT, lpOwner, lpManager, caption, lpOwnerCtrl, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cStringInputDlg::DlgProc);
    m_Edit.Bind({IDC_INPUT_EDIT, lpText, nLimit, 0, 0, bDbcs});
}

cStringInputDlg::~cStringInputDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStringInputDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return Forward(s_lpInstance, hWnd, uMsg, wParam, lParam);
}

void cStringInputDlg::AttachEdit()
{
    AttachCtrl(m_Edit);
}

// ---- message window ----

cMessageWnd::cMessageWnd(cDlg* lpOwner, cDlgManager* lpManager, const std::string& text,
                         const std::string& caption, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlg(IDD_MESSAGE_WND, lpOwner, kInputDlgKind, lpManager)
{
    ConstructWithOwner(IDD_MESSAGE_WND, lpOwner, kInputDlgKind, lpManager, lpOwnerHwnd, nPlaceMode);
    s_lpInstance = this;
    SetDlgProc(&cMessageWnd::DlgProc);
    // Kept for OnInitDialog, as there is no window to put them in yet.
    m_strText = text;
    m_strCaption = caption;
    m_Text.SetId(IDC_MESSAGE_TEXT);
}

cMessageWnd::~cMessageWnd()
{
    // The window goes with the object; the registry enables the other windows on WM_DESTROY.
    if (m_lpManager)
        DestroyWnd();
    else if (m_hWnd && IsWindow(m_hWnd))
        EndDlg(0);
    // Cleared only after the window is gone, so that the WM_DESTROY sent meanwhile still reaches
    // this object through DlgProc.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cMessageWnd::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return Forward(s_lpInstance, hWnd, uMsg, wParam, lParam);
}

void cMessageWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strCaption.c_str());
    AttachCtrl(m_Text);
    UpdateCtrls();
    SetDlgItemString(m_hWnd, IDC_MESSAGE_TEXT, m_strText);
    m_bInitDone = 1;
}

void cMessageWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    EndOnButton(*this, wParam);
}

INT_PTR cMessageWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

// ---- runners ----

namespace {
// Takes ownership of the dialog and deletes it after the modal loop. A failed allocation is
// reported and gives 0, as does any result other than IDOK, so callers need only compare with
// IDOK.
template <class D>
int RunModal(D* lpDlg)
{
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    const INT_PTR result = lpDlg->DoModal(0);
    delete lpDlg;
    D::s_lpInstance = nullptr;
    return result == IDOK ? IDOK : 0;
}
} // namespace

int InputValue(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax, const char* lpCaption,
               const cCtrl* lpOwnerCtrl, int nPlaceMode)
{
    // Deleting null does nothing. An old object must go first, since the new constructor
    // overwrites the shared pointer to it. A null caption becomes an empty one because std::string
    // cannot be built from null.
    delete cValueInputDlg::s_lpInstance;
    return RunModal(new (std::nothrow) cValueInputDlg(lpOwner, lpManager, lpValue, nMin, nMax,
                                                      lpCaption ? lpCaption : "", lpOwnerCtrl, nPlaceMode));
}

int InputValueAt(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax, const char* lpCaption,
                 int x, int y)
{
    delete cValueInputDlg::s_lpInstance;
    return RunModal(new (std::nothrow)
                        cValueInputDlg(lpOwner, lpManager, lpValue, nMin, nMax, lpCaption ? lpCaption : "", x, y));
}

int InputString(cDlg* lpOwner, cDlgManager* lpManager, std::string* lpText, int nLimit, int bDbcs,
                const char* lpCaption, const cCtrl* lpOwnerCtrl, int nPlaceMode)
{
    delete cStringInputDlg::s_lpInstance;
    return RunModal(new (std::nothrow) cStringInputDlg(lpOwner, lpManager, lpText, nLimit, bDbcs,
                                                       lpCaption ? lpCaption : "", lpOwnerCtrl, nPlaceMode));
}

// The object outlives this call, held by s_lpInstance, even when its window could not be created
// or a button has ended it; CloseMessageWnd or the next call deletes it.
void ShowMessageWnd(cDlg* lpOwner, cDlgManager* lpManager, const char* lpText, const char* lpCaption,
                    const HWND* lpOwnerHwnd, int nPlaceMode, int bWaitCursor)
{
    delete cMessageWnd::s_lpInstance;
    cMessageWnd::s_lpInstance = nullptr;
    cMessageWnd* lpWnd = new (std::nothrow)
        cMessageWnd(lpOwner, lpManager, lpText ? lpText : "", lpCaption ? lpCaption : "", lpOwnerHwnd, nPlaceMode);
    if (!lpWnd) {
        ReportOutOfMemory();
        return;
    }
    if (bWaitCursor)
        SetWaitCursor();
    if (lpWnd->CreateModeless(kDlgDisableOthers, 1))
        SetDlgItemString(lpWnd->GetHwnd(), IDC_MESSAGE_TEXT, lpText ? lpText : "");
}

// A ShowMessageWnd with bWaitCursor relies on this call to put the arrow cursor back. It does so
// even when no message window exists.
void CloseMessageWnd()
{
    delete cMessageWnd::s_lpInstance;
    cMessageWnd::s_lpInstance = nullptr;
    SetArrowCursor();
}
