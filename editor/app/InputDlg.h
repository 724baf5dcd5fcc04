#pragma once
// The editor's small shared dialogs: one integer within a range (dialog 101), one short text
// (dialog 102), and the modeless message window (dialog 132) that shows a one-line progress text
// with the wait cursor while the other registered windows are disabled. One instance of each at a
// time, reachable through the class's instance pointer.
#include <windows.h>

#include <string>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlStatic.h"
#include "editor/controls/CtrlEditVal.h"

class cCtrl;
class cDlgManager;

// The common part of the value and the string dialog: a caption set by the caller, one edit
// (IDC_INPUT_EDIT) whose text starts selected, OK storing it and ending with IDOK, Cancel and the
// close box ending with 0.
class cInputDlgBase : public cDlg
{
public:
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Placed relative to the owner control (nPlaceMode != 0 centres on it); null places the
    // dialog as its template does.
    cInputDlgBase(int nResId, cDlg* lpOwner, cDlgManager* lpManager, const std::string& caption,
                  const cCtrl* lpOwnerCtrl, int nPlaceMode);
    // Placed at the screen position (x, y), kept inside the work area.
    cInputDlgBase(int nResId, cDlg* lpOwner, cDlgManager* lpManager, const std::string& caption, int x, int y);
    // Attaches the dialog's edit (OnInitDialog).
    virtual void AttachEdit() = 0;

private:
    std::string m_strCaption;
    HWND m_hOwnerCtrl = nullptr;
    int m_bInitDone = 0;
};

class cValueInputDlg : public cInputDlgBase
{
public:
    cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                   const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode);
    cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                   const std::string& caption, int x, int y);
    ~cValueInputDlg() override;

    static cValueInputDlg* s_lpInstance;

private:
    void Init(int* lpValue, int nMin, int nMax);
    void AttachEdit() override;
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlEditVal<int> m_Edit;
};

class cStringInputDlg : public cInputDlgBase
{
public:
    cStringInputDlg(cDlg* lpOwner, cDlgManager* lpManager, std::string* lpText, int nLimit, int bDbcs,
                    const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode);
    ~cStringInputDlg() override;

    static cStringInputDlg* s_lpInstance;

private:
    void AttachEdit() override;
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlEditStr m_Edit;
};

class cMessageWnd : public cDlg
{
public:
    // Placed relative to the window whose handle lies at lpOwnerHwnd.
    cMessageWnd(cDlg* lpOwner, cDlgManager* lpManager, const std::string& text, const std::string& caption,
                const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cMessageWnd() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cMessageWnd* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::string m_strText;
    std::string m_strCaption;
    cCtrlStatic m_Text;
    int m_bInitDone = 0;
};

// Runs the value dialog modally over the owner dialog; 1 (IDOK) when the user confirmed, the value
// then held within nMin to nMax; 0 otherwise, the value unchanged.
int InputValue(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax, const char* lpCaption,
               const cCtrl* lpOwnerCtrl, int nPlaceMode);
// The same with the dialog at the screen position (x, y), kept inside the work area.
int InputValueAt(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax, const char* lpCaption,
                 int x, int y);
// Runs the string dialog modally (nLimit and bDbcs as the string edit takes them); 1 when
// confirmed, 0 otherwise with the text unchanged.
int InputString(cDlg* lpOwner, cDlgManager* lpManager, std::string* lpText, int nLimit, int bDbcs,
                const char* lpCaption, const cCtrl* lpOwnerCtrl, int nPlaceMode);
// Shows the message window (replacing one that is shown); the other registered windows stay
// disabled until CloseMessageWnd. bWaitCursor sets the wait cursor.
void ShowMessageWnd(cDlg* lpOwner, cDlgManager* lpManager, const char* lpText, const char* lpCaption, const HWND* lpOwnerHwnd,
                    int nPlaceMode, int bWaitCursor);
// Deletes the message window, if any, and restores the arrow cursor.
void CloseMessageWnd();
