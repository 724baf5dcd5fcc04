#include "editor/app/FrameWnd.h"

#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageDoc.h"
#include "project/Globals.h"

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
        g_WorkerThread.Exit();
        if (g_hMainWnd == hWnd)
            g_hMainWnd = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        if (ConfirmQuit(hWnd, 0))
            DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATEAPP:
        // Hiding and showing the tool windows follows the main window, which is not open here.
        g_AppActive = static_cast<int>(wParam);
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
        // Restoring shows the main window's tool windows; without a main window there is nothing to
        // restore, and the frame takes no other system command.
        return 0;
    case WM_USER:
        // The main window's request to be recreated after a stage switch: no main window is open.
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

void cFrameWnd::OnCopyData(WPARAM, const COPYDATASTRUCT* lpData)
{
    if (!lpData)
        return;
    // Code 0: the game has ended. With a stage open the undo history is emptied and sized again;
    // the main window is activated where it exists; the next test play may start.
    if (lpData->dwData == 0) {
        if (!g_StageDoc.m_strPath.empty())
            SetupStageUndo();
        g_TestPlayRunning = 0;
    }
}

void cFrameWnd::Restore()
{
    if (m_hWnd)
        ShowWindow(m_hWnd, SW_RESTORE);
    g_FocusRequest = 1;
}
