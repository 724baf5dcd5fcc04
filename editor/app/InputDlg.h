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

class cValueInputDlg : public cDlg
{
public:
    // Placed relative to the owner control (nPlaceMode != 0 centres on it); null places the
    // dialog as its template does.
    cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                   const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode);
    // Placed at the screen position (x, y), kept inside the work area.
    cValueInputDlg(cDlg* lpOwner, cDlgManager* lpManager, int* lpValue, int nMin, int nMax,
                   const std::string& caption, int x, int y);
    ~cValueInputDlg() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cValueInputDlg* s_lpInstance;

private:
    void Init(int* lpValue, int nMin, int nMax, const std::string& caption);
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::string m_strCaption;
    cCtrlEditVal<int> m_Edit;
    HWND m_hOwnerCtrl = nullptr;
    int m_bInitDone = 0;
};

class cStringInputDlg : public cDlg
{
public:
    cStringInputDlg(cDlg* lpOwner, cDlgManager* lpManager, std::string* lpText, int nLimit, int bDbcs,
                    const std::string& caption, const cCtrl* lpOwnerCtrl, int nPlaceMode);
    ~cStringInputDlg() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cStringInputDlg* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::string m_strCaption;
    cCtrlEditStr m_Edit;
    HWND m_hOwnerCtrl = nullptr;
    int m_bInitDone = 0;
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
