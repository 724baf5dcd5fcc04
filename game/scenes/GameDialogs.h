#pragma once
// The game's own dialogs, run modally on the window thread while the game and pause threads wait:
// the ranking name dialog (IDD_NAMEENTRY) and the host of the file dialogs (IDD_FILESELECT), which
// opens the system's open or save dialog at once and ends with it.
#include <windows.h>

#include <string>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlVector.h"

class cDlgManager;
class cWnd;

// The name is at most this many characters (a double-byte character counts once).
constexpr int kRankNameChars = 3;

// The name the dialog edits: the options' fixed name when the run's title command is the options,
// otherwise the running stage's registration name; null when there is none.
std::string* NameEntryTarget();
// Where the name dialog opens: the game window's top-left plus (240, 220) in a window, (240, 220)
// on the full screen.
POINT NameEntryPosition(POINT ptGameWindow, int bWindowed);

class cNameEntryDialog : public cDlg
{
public:
    // Positioned by NameEntryPosition (the mouse cursor is put 80, 65 further), bound to
    // NameEntryTarget.
    cNameEntryDialog(cWnd* lpGameWindow, cDlgManager* lpManager);
    ~cNameEntryDialog() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // OK (also Enter) stores the name and ends with IDOK; 1001 ends with 0.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    POINT GetRequestedPos() const { return m_ptRequest; }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static cNameEntryDialog* s_lpLive;

    cCtrlVector<cCtrlEditStr> m_Edits;
    // The edit's target while neither the options nor a stage give one.
    std::string m_strUnbound;
    POINT m_ptRequest = {0, 0};
};

// The modes of the file dialog host.
enum FileSelectMode
{
    kFileSelectLoadStage = 0,
    kFileSelectLoadReplay = 1,
    kFileSelectSaveReplay = 2,
};

class cFileSelectDialog : public cDlg
{
public:
    // path: the proposed name (saving) on entry, the chosen path (empty when cancelled) afterwards.
    cFileSelectDialog(cWnd* lpGameWindow, cDlgManager* lpManager, std::string& path, int nMode);
    ~cFileSelectDialog() override;

    // Runs the system dialog of the mode, then ends with 1 (a file was chosen) or 0.
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static cFileSelectDialog* s_lpLive;

    std::string& m_Path;
    int m_nMode;
};

// On the window thread: the device in dialog mode and the worker threads paused around the dialog.
// The name dialog: 1 when confirmed. The file dialog of a mode: 1 when a file was chosen (path holds
// it). A dialog that cannot be allocated is reported (out of memory) and counts as cancelled.
int RunNameEntryDialog();
int RunFileSelectDialog(int nMode, std::string& path);
