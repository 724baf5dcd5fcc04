/*
 * Runs the ranking name dialog and the system's file dialogs modally. The Run functions hold a
 * cDialogScope, create the dialog on the heap, run it and turn its result into 1 or 0. Each dialog
 * class registers its newest object in a static pointer, through which its static window procedure
 * reaches OnMessage. The name dialog edits a string of the options or the stage, while the file
 * dialog host does all its work during initialisation and hands the chosen path back through the
 * caller's string.
 */
#include "game/scenes/GameDialogs.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/Wnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/DialogMode.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "resources/GameResource.h"

namespace
{
constexpr int kTitleCmdOptions = 5;
constexpr int kPathBytes = 260;

// Dialog mode and paused workers for the life of a dialog.
class cDialogScope
{
public:
    cDialogScope()
    {
        D3DSetDialogBoxMode(1);
        SuspendWorkerThreads();
        // The keys pressed before the dialog shows were the game's (the press that asked for it
        // among them, still queued on a slow machine): none of them types into the dialog.
        MSG msg;
        // Takes the key messages of every window of this thread and drops them undispatched; other
        // kinds of message stay queued.
        while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
    ~cDialogScope()
    {
        // Undone in the order it was set up: dialog mode is off before the workers run again.
        D3DSetDialogBoxMode(0);
        ResumeWorkerThreads();
    }
    cDialogScope(const cDialogScope&) = delete;
    cDialogScope& operator=(const cDialogScope&) = delete;
};

bool English()
{
    return g_SystemIni.m_nEnglish != 0;
}
} // namespace

std::string* NameEntryTarget()
{
    // The options win even while a stage exists. The result points at the live string itself, so
    // its owner must outlive a dialog bound to it.
    if (g_SceneManager.m_nTitleCmd == kTitleCmdOptions)
        return &g_OptionData.m_strFixedName;
    if (g_pStageScene)
        return &g_pStageScene->m_strRegName;
    return nullptr;
}

POINT NameEntryPosition(POINT ptGameWindow, int bWindowed)
{
    if (!bWindowed)
        return {240, 220};
    // A game window at (100, 50) gives (340, 270).
    return {ptGameWindow.x + 240, ptGameWindow.y + 220};
}

// ---- the name dialog ----------------------------------------------------------------------------

cNameEntryDialog* cNameEntryDialog::s_lpLive = nullptr;

cNameEntryDialog::cNameEntryDialog(cWnd* lpGameWindow, cDlgManager* lpManager)
    : cDlg(IDD_NAMEENTRY, nullptr, 1, lpManager)
{
    cWnd::InitCreate(IDD_NAMEENTRY, lpGameWindow ? lpGameWindow->GetHwnd() : nullptr, lpManager);
    // Must be set before DoModal: DlgProc gets no object pointer and answers 0 to every message
    // while this is null.
    s_lpLive = this;
    SetDlgProc(&cNameEntryDialog::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    const POINT game = lpGameWindow ? lpGameWindow->GetWindowPos() : POINT{0, 0};
    m_ptRequest = NameEntryPosition(game, g_Windowed);
    SetSavedPos(m_ptRequest.x, m_ptRequest.y);
    SetCursorPos(m_ptRequest.x + 80, m_ptRequest.y + 65);

    // The target is chosen once, here; a later change of title command or stage does not rebind
    // the edit. Without a target the typed name goes to a member that dies with the dialog.
    std::string* lpTarget = NameEntryTarget();
    m_Edits.Resize(1);
    // One line of at most three characters, a double-byte one counting once (the text limit counts
    // the terminating NUL).
    m_Edits.At(0).Bind({IDC_NAME_EDIT, lpTarget ? lpTarget : &m_strUnbound, kRankNameChars + 1, kRankNameChars, 1, 1});
}

cNameEntryDialog::~cNameEntryDialog()
{
    // A newer dialog may have registered itself since; its pointer is left alone.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cNameEntryDialog::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cNameEntryDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The edit's window exists only from here on, so the binding made in the constructor is
    // attached now, before UpdateCtrls uses it.
    AttachCtrls(m_Edits);
    UpdateCtrls();
    HWND hEdit = GetDlgItem(m_hWnd, IDC_NAME_EDIT);
    SetFocus(hEdit);
    // Selects the whole text, so that the first key typed replaces the old name.
    SendMessageA(hEdit, EM_SETSEL, 0, INT_MAX);
    if (English())
        SetDlgItemTextA(m_hWnd, IDC_NAME_LABEL, "     Name");
}

void cNameEntryDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control's id; the high word, a notification code, is ignored for the two
    // buttons.
    switch (LOWORD(wParam)) {
    case IDC_NAME_OK:
        // Stored before the dialog ends, while the edit can still be read. Cancel skips this step.
        StoreCtrls();
        EndDlg(IDOK);
        return;
    case IDC_NAME_CANCEL:
        EndDlg(0);
        return;
    default:
        cDlg::OnCommand(wParam, lParam);
        return;
    }
}

INT_PTR cNameEntryDialog::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Returning TRUE would let Windows move the focus to its own default control.
    if (uMsg == WM_INITDIALOG)
        return FALSE; // the focus was set on the edit
    return result;
}

// ---- the file dialog host ------------------------------------------------------------------------

cFileSelectDialog* cFileSelectDialog::s_lpLive = nullptr;

// path is kept by reference and written when the system dialog returns, so the caller's string
// must outlive this object.
cFileSelectDialog::cFileSelectDialog(cWnd* lpGameWindow, cDlgManager* lpManager, std::string& path, int nMode)
    : cDlg(IDD_FILESELECT, nullptr, 1, lpManager), m_Path(path), m_nMode(nMode)
{
    cWnd::InitCreate(IDD_FILESELECT, lpGameWindow ? lpGameWindow->GetHwnd() : nullptr, lpManager);
    s_lpLive = this;
    SetDlgProc(&cFileSelectDialog::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

cFileSelectDialog::~cFileSelectDialog()
{
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cFileSelectDialog::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cFileSelectDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    UpdateCtrls();
    // Starts empty, so the load modes propose no file name. An unknown mode opens nothing and ends
    // as a cancel, since bChosen stays 0.
    char szPath[kPathBytes] = {};
    int bChosen = 0;
    const bool bEnglish = English();
    switch (m_nMode) {
    case kFileSelectLoadStage: {
        // Exactly three digits after the "_" of the extension, as the game names stage and replay files:
        // a file left aside by a write that was cut short ("<name>.rplk_890.tmp~") is never offered.
        const std::string filter = FileDialogFilter("StageFile ( *.stgk_*;*.rplk_* )", "*.stgk_???;*.rplk_???");
        bChosen = OpenFileDialog(m_hWnd, szPath, sizeof(szPath), "data\\stgk\\",
                                 bEnglish ? "load stage file" : "ステージファイルの読み込み", filter.c_str(), nullptr, 0,
                                 nullptr);
        break;
    }
    case kFileSelectLoadReplay: {
        const std::string filter = FileDialogFilter("ReplayFile ( *.rplk_* )", "*.rplk_???");
        bChosen = OpenFileDialog(m_hWnd, szPath, sizeof(szPath), "user_data\\rplk",
                                 bEnglish ? "load replay file" : "リプレイファイルの読み込み", filter.c_str(), nullptr, 0,
                                 nullptr);
        break;
    }
    case kFileSelectSaveReplay: {
        const std::string extension = kReplayExtension;
        const std::string filter = FileDialogFilter("ReplayFile ( *." + extension + " )", "*." + extension);
        // The proposed name must be read before m_Path is overwritten below. A name over 259 bytes
        // is cut to fit the buffer with its NUL.
        std::snprintf(szPath, sizeof(szPath), "%s", m_Path.c_str());
        bChosen = SaveFileDialog(m_hWnd, szPath, "user_data\\rplk\\",
                                 bEnglish ? "save replay file" : "リプレイファイルの保存", filter.c_str(), kReplayExtension,
                                 1);
        break;
    }
    default:
        break;
    }
    m_Path = bChosen ? szPath : "";
    EndDlg(bChosen ? 1 : 0);
}

INT_PTR cFileSelectDialog::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first for every message, and only the answer is adjusted
    // afterwards. Nonzero tells Windows the message was handled; closing the host counts as a
    // cancel.
    const INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_DESTROY:
        return 1;
    case WM_CLOSE:
        EndDlg(0);
        return 1;
    default:
        return result ? 1 : 0;
    }
}

// ---- running them --------------------------------------------------------------------------------

int RunNameEntryDialog()
{
    // Declared first so that it is destroyed last: on every return path the workers stay paused
    // until the dialog is deleted.
    cDialogScope scope;
    cNameEntryDialog* lpDlg = new (std::nothrow) cNameEntryDialog(&g_GameWindow, &g_DlgManager);
    if (!lpDlg) {
        ReportOutOfMemory();
        return 0;
    }
    const INT_PTR result = lpDlg->DoModal(0);
    delete lpDlg;
    // Any result but IDOK, a failure to open included, counts as cancelled.
    return result == IDOK ? 1 : 0;
}

int RunFileSelectDialog(int nMode, std::string& path)
{
    cDialogScope scope;
    cFileSelectDialog* lpDlg = new (std::nothrow) cFileSelectDialog(&g_GameWindow, &g_DlgManager, path, nMode);
    if (!lpDlg) {
        ReportOutOfMemory();
        path.clear();
        return 0;
    }
    const INT_PTR result = lpDlg->DoModal(0);
    delete lpDlg;
    // When saving, path came in holding the proposed name. Clearing it here keeps that name from
    // passing for a chosen file if the dialog ended before OnInitDialog replaced it.
    if (result != 1)
        path.clear();
    return result == 1 ? 1 : 0;
}
