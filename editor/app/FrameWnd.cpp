#include "editor/app/FrameWnd.h"

#include <new>
#include <string>

#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/PropSheet.h"
#include "editor/app/EditorApp.h"
#include "editor/app/InputWindows.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/stage/TestPlay.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

const char kFrameClassName[] = "Kestrel_Editor";
const char kFrameTitle[] = "ケストレル";

int g_FocusRequest = 0;
int g_TestPlayRunning = 0;

INT_PTR cFrameWndBase::OnMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

INT_PTR cFrameWndBase::FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CREATE)
        OnCreate();
    return nResult;
}

cFrameWnd::~cFrameWnd()
{
    DeleteMainWnd();
    delete m_lpSheetRate;
    m_lpSheetRate = nullptr;
}

LRESULT CALLBACK cFrameWnd::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_FrameWnd.OnMessage(hWnd, uMsg, wParam, lParam);
}

void cFrameWnd::Attach()
{
    InitCreate(0, nullptr, &g_DlgManager);
    m_lpWndProc = &cFrameWnd::WndProc;
}

void cFrameWnd::OnCreate()
{
    m_bCreated = 1;
}

INT_PTR cFrameWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nDefault = FrameDefaultMessage(hWnd, uMsg, wParam, lParam);
    if (!m_bFirstMessage)
        m_bFirstMessage = 1;

    switch (uMsg) {
    case WM_DESTROY:
        // The stage reader must not outlive the loop; the handle of a window that is going must not
        // be the target of fault reports any more.
        g_WorkerThread.Stop();
        if (g_hMainWnd == hWnd)
            g_hMainWnd = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        // The taskbar's close and Esc end the editor as its main window's close box does: not while
        // a window holds input; after the quit question, whatever is unsaved is offered for saving,
        // and Cancel keeps the editor.
        if (RefuseQuitForInput() || !ConfirmQuit(hWnd, 0) || !ConfirmEnd())
            return 0;
        DestroyWindow(hWnd);
        return 0;
    case WM_QUERYENDSESSION:
        return QueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        if (wParam)
            EndSession();
        return 0;
    case WM_ACTIVATEAPP:
        g_AppActive = static_cast<int>(wParam);
        // Another program's thread activated or deactivated: the minimised editor keeps its tool
        // windows hidden until it is restored.
        if (m_lpChild && m_lpChild->GetHwnd() && lParam != 0) {
            if (wParam) {
                Restore();
            } else if (m_nChildKind == kChildMain && m_lpChild->IsCreated() && m_lpChild->IsMinimized()) {
                m_lpChild->HideToolWnds();
                m_lpChild->SetMinimized(1);
                ShowWindow(hWnd, SW_MINIMIZE);
            }
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
        return 0;
    case WM_COPYDATA:
        OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE && m_lpChild && m_lpChild->GetHwnd())
            Restore();
        return 0;
    case WM_USER:
        RecreateMainWnd(wParam);
        return 0;
    case kMsgTestPlayGameEnded:
        // The game that the test play started has ended: the test play is over whether or not its
        // notice came here (edits take undo steps again, the next test play may start), whatever
        // window is active. A notice already seen has ended it.
        if (TestPlayGameGone())
            EndTestPlay(0);
        return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    default:
        break;
    }
    if (!nDefault)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    return 0;
}

bool cFrameWnd::ConfirmEnd()
{
    return !m_lpChild || !m_lpChild->GetHwnd() || m_lpChild->ConfirmSave();
}

bool cFrameWnd::QueryEndSession()
{
    // In the middle of a command, a dialog or a box (in whose loop this message came), or while a
    // window holds input that only the window can keep, the editor cannot ask: its work stays open,
    // the window comes to the front and the session goes on. Otherwise it asks as its close box
    // does; its own question counts as work, so that a second query meanwhile is refused.
    const HWND hInput = InputWindowOpen();
    if (!EditorAtRest() || hInput) {
        BringInputWindowForward(hInput);
        return false;
    }
    const cEditorWork asking;
    return ConfirmEnd();
}

void cFrameWnd::EndSession()
{
    // The editor ends as after its close box, here and now: the system ends the process once the
    // session's end has been told to every window. The windows store their places as they go, then
    // the configuration and the common variable names are written.
    if (m_hWnd && EditorAtRest())
        DestroyWindow(m_hWnd);
    AppExitAtSessionEnd();
}

void cFrameWnd::OnCopyData(WPARAM, const COPYDATASTRUCT* lpData)
{
    if (!lpData)
        return;
    // Code 0: the game has ended. The game tells the first editor it finds: an editor started beside
    // this one may have started it, and this one's undo history stays as it is when it runs no test
    // play.
    if (lpData->dwData == 0 && g_TestPlayRunning)
        EndTestPlay(1);
}

void cFrameWnd::EndTestPlay(int bActivate)
{
    ForgetTestPlayGame();
    // The flag first: a stroke held meanwhile goes on as an edit of the new history, one step.
    g_TestPlayRunning = 0;
    if (!g_StageDoc.m_strPath.empty())
        SetupStageUndo();
    if (bActivate && m_lpChild && m_lpChild->GetHwnd())
        SetActiveWindow(m_lpChild->GetHwnd());
}

void cFrameWnd::Restore()
{
    if (m_hWnd)
        ShowWindow(m_hWnd, SW_RESTORE);
    g_FocusRequest = 1;
    if (m_nChildKind == kChildMain && m_lpChild && m_lpChild->GetHwnd() && m_lpChild->IsCreated() &&
        m_lpChild->IsMinimized()) {
        m_lpChild->ShowToolWnds();
        m_lpChild->SetMinimized(0);
    }
}

void cFrameWnd::DeleteMainWnd()
{
    delete m_lpChild;
    m_lpChild = nullptr;
}

void cFrameWnd::CreateMainWnd()
{
    DeleteMainWnd();
    cMainWnd* lpWnd = new (std::nothrow) cMainWnd(IDD_MAIN_WND, m_hWnd, 1, &g_DlgManager);
    if (!lpWnd) {
        ReportOutOfMemory();
        return;
    }
    m_lpChild = lpWnd;
    lpWnd->CreateModeless(0, 1);
}

void cFrameWnd::RecreateMainWnd(WPARAM wParam)
{
    if (wParam != 1)
        return;
    // The main window and its tool windows start afresh where they stand: making them anew costs
    // far more than the stage switch itself, and a click or key that arrives meanwhile would go
    // with the windows it was meant for. Without a main window one is made.
    cMainWnd* lpKept = m_lpChild && m_lpChild->GetHwnd() && IsWindow(m_lpChild->GetHwnd()) ? m_lpChild : nullptr;
    if (lpKept)
        lpKept->EndForRenew();
    else
        DeleteMainWnd();
    // The windows start afresh, the work does not: the file, and whatever was changed and not yet
    // saved (the command that replaced the stage has already asked and cleared the stage's flag;
    // the common palette and the world map are never replaced here), stay for the save questions.
    const std::string path = g_StageDoc.m_strPath;
    const int bOpen = g_StageDoc.g_StageOpen;
    const int bStageModified = g_StageDoc.g_StageModified;
    const int bCommonModified = g_StageDoc.g_CommonPaletteModified;
    const int bWorldMapModified = g_StageDoc.g_WorldMapModified;
    g_StageDoc.Reset();
    g_StageDoc.m_strPath = path;
    g_StageDoc.g_StageOpen = bOpen;
    g_StageDoc.g_StageModified = bStageModified;
    g_StageDoc.g_CommonPaletteModified = bCommonModified;
    g_StageDoc.g_WorldMapModified = bWorldMapModified;
    g_EditCursor.Reset();
    if (lpKept) {
        g_MainWnd = lpKept;
        lpKept->Renew();
    } else {
        CreateMainWnd();
        g_MainWnd = m_lpChild;
        if (m_lpChild)
            m_lpChild->CreatePaletteWnds();
    }
    if (m_lpChild)
        SetFocus(m_lpChild->GetHwnd());
    ++m_nRebuilds;
}
