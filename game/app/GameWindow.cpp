#include "game/app/GameWindow.h"

#include <string>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/StartupRules.h"
#include "game/display/DialogMode.h"
#include "game/display/Display.h"
#include "game/display/Present.h"
#include "game/display/Sound.h"
#include "game/scenes/GameDialogs.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/UserFile.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/StageLoad.h"

INT_PTR cGameWindow::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return WndProc(hWnd, uMsg, wParam, lParam);
}

INT_PTR cGameWindow::FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CREATE)
        OnCreateWindow();
    return nResult;
}

void cGameWindow::SetWndProc(int nResId, HWND hParent, cDlgManager* lpManager)
{
    InitCreate(nResId, hParent, lpManager);
}

void cGameWindow::AddSizeEntries(HWND hWnd)
{
    m_bSizeEntriesDone = 1;
    RECT rcWork = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    HMENU hMenu = GetSystemMenu(hWnd, FALSE);
    if (!hMenu)
        return;
    int factors[kSizeEntryCount];
    const int nCount = FittingSizeEntries(rcWork, factors);
    InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    for (int i = nCount - 1; i >= 0; --i)
        InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(factors[i]),
                    kSizeEntryTexts[factors[i] - 1]);
}

void cGameWindow::OnSizeEntry(HWND hWnd, int n)
{
    RECT rcWindow;
    RECT rcClient;
    RECT rcWork = {0, 0, 0, 0};
    if (!GetWindowRect(hWnd, &rcWindow) || !::GetClientRect(hWnd, &rcClient))
        return;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    const POINT pt = SizeEntryPosition({rcWindow.left, rcWindow.top}, rcClient.right - rcClient.left, n, rcWork);
    ResizeAt(pt.x, pt.y, 640 * n, 480 * n);
}

// The game's one rule for a file it cannot use during play (project files, pictures, sounds, music,
// stages, saves, replays, rankings, options, key configuration, the launcher's choice). What the
// player's own machine wrote falls back without a box (the report log says why): a damaged save is
// an empty slot, damaged rankings are empty ones, damaged options, keys or launcher choice are the
// defaults. A save, the challenge records, a ranking, a replay, the options or the keys are damaged
// also when they read whole but hold a value the game never writes under any project: a flag other
// than 0 or 1, a negative count, score or time, a text with control bytes, a name longer than the
// name dialog takes, a date that is no date. A value that depends on the project (music, challenge
// stages, the walker's cell) is brought into the project as it is now and written to the report
// log: a file the game wrote is never refused. A write for the player that fails (a save or
// autosave, the challenge records, a ranking, a replay, the options, the launcher's choice) is told
// in a box that names the file, and the game goes on. A sound or song that cannot be played is left
// out, and so is an optional picture that is simply absent. Any other failure is told in its error
// box, shown by the window thread over the game window whichever thread met it, one box at a time.
// One failure is one box: the loader that meets it names the file and what is wrong with it, and
// its callers add none. An optional picture (a stage or map background, a character sheet) that is
// there but cannot be read is told once a run and play goes on without it; a stage to start at once
// (FreeStage, a test play's argument) that is not there is told and the title opens, one that is
// there but cannot be played ends the game. A failure the player can turn back from (a stage chosen
// on the map or in the challenge list, any file chosen in one of the game's file dialogs: free
// play's stage, a replay to play or to save) leaves the game where the choice was made (on the map
// no entry question opens; the next visit tries again; a failed replay save goes on with the play);
// a file chosen there that can no longer be read when its stage starts again (free play's stage,
// the replay) leads back to the title. Any other failure ends the game: its close is a fault's
// close (PostCloseMainWindow), which asks no quit question and ends the program with 0. A close
// that comes while a box of the window thread is open never opens a box over it: the player's close
// is dropped (the quit question is open already, or an error box waits for its answer), a fault's
// close is carried out once no box is open.
void cGameWindow::OnClose(HWND hWnd)
{
    if (WindowThreadBusy()) {
        if (FaultCloseRequested())
            CloseAfterWindowBox();
        return;
    }
    if (!MayEnd(hWnd))
        return;
    KeepPlacement(hWnd);
    if (RequestPauseExit()) {
        // The pause thread ends first; the stage play closes the window again on its next frame,
        // and the window thread's loop does once that thread has ended (the stage runs no frame
        // while the game is inactive).
        WriteErrorLog("WM_CLOSE thPause.m_hThread");
        PutCloseOffForPause(hWnd);
        return;
    }
    EndGame(hWnd);
}

bool cGameWindow::MayEnd(HWND hWnd)
{
    // A close accepted while a pause thread ran is carried out by the stage once that thread has
    // ended (it posts WM_CLOSE again): it is not asked about again. Nor is the end another start
    // asked for (AskEnd), whose question was its "二重起動".
    const bool bAccepted = (g_pStageScene && g_pStageScene->m_bExit) || EndAsked();
    if (FaultCloseRequested() || bAccepted ||
        !AsksQuitQuestion(g_bDirectStart, g_TestPlay, g_Windowed, g_SceneManager.m_nCurScene))
        return true;
    EnterWindowBox();
    SuspendWorkerThreads();
    const int bQuit = ConfirmQuit(hWnd, g_SystemIni.m_nEnglish);
    ResumeWorkerThreads();
    LeaveWindowBox();
    // A fault met while the question was open, or another start's request to end (which declines
    // the question), ends the game whatever the answer.
    return bQuit || FaultCloseRequested() || EndAsked();
}

void cGameWindow::KeepPlacement(HWND hWnd)
{
    if (g_SystemIni.m_nWindowMode == 0 || !g_GameRunning || IsIconic(hWnd))
        return;
    RECT rcWindow;
    RECT rcClient;
    if (GetWindowRect(hWnd, &rcWindow) && ::GetClientRect(hWnd, &rcClient)) {
        g_WindowPlacement.Set(rcWindow.left, rcWindow.top, rcClient.right - rcClient.left,
                              rcClient.bottom - rcClient.top, IsZoomed(hWnd) ? 1 : 0);
        SaveUserFile(g_WindowPlacement, g_PathTable[kPathWindow], UserFileTell::LogOnly);
    }
}

void cGameWindow::KeepSceneAtEnd()
{
    if (cGameScene* lpScene = g_SceneManager.Scene(g_SceneManager.m_nCurScene))
        lpScene->KeepAtGameEnd();
}

void cGameWindow::EndGame(HWND hWnd)
{
    WriteErrorLog("WM_CLOSE 成功！");
    // Every wait of the stage inside the frame under way ends (the clear's wait for the activation
    // among them, while the game is inactive), and no screen of the stage starts on another thread
    // after its thread was stopped: the game thread ends by itself, not by force 10 s later.
    if (g_pStageScene)
        g_pStageScene->m_bExit = 1;
    g_BgmPlayer.Stop();
    // The game's stage reader is the stage worker of the record layer.
    g_WorkerThread.Exit();
    thStageLoad.Exit();
    thPause.Exit();
    thRanking.Exit();
    WriteErrorLog("thPause.Exit()");
    StopGameThread();
    WriteErrorLog("thGame.Exit()");
    KeepSceneAtEnd();
    DestroyWindow(hWnd);
}

BOOL cGameWindow::OnQueryEndSession(HWND hWnd)
{
    // Inside a box or another thread's request the game cannot ask, nor end: the session waits, as
    // a close does then. Otherwise it asks as its close does (a story's progress since its last save
    // would be lost).
    if (WindowThreadBusy())
        return FALSE;
    return MayEnd(hWnd) ? TRUE : FALSE;
}

void cGameWindow::OnEndSession(HWND hWnd, bool bEnding)
{
    if (!bEnding)
        return;
    // The system ends the process once every window has been told: the game keeps here and now
    // what its close keeps, the window place and what its screen shows. Inside a box or another
    // thread's request (one opened after the question) the other threads wait for this one: what
    // the screen shows is kept without stopping them.
    KeepPlacement(hWnd);
    if (WindowThreadBusy())
        KeepSceneAtEnd();
    else
        EndGame(hWnd);
}

void cGameWindow::OnBgmRequest(WPARAM wParam, LPARAM lParam)
{
    const cSystemData& sys = g_SystemData;
    if (wParam <= 3) {
        const int k = static_cast<int>(wParam);
        const int b = sys.m_vMusic.At(k);
        if (b == 0) {
            g_BgmPlayer.Stop();
            return;
        }
        const cDbBgm& bgm = g_Database.m_Bgms.At(b);
        g_BgmPlayer.SetBgm(k, bgm.m_Path.c_str(), bgm.m_nVolume);
        g_BgmPlayer.Play(0, k, sys.m_vMusicLoop.At(k), 0, 1);
        return;
    }
    if (wParam == 4) {
        const int b = static_cast<int>(lParam);
        g_StorySave.m_nBgm = b;
        const cDbBgm& bgm = g_Database.m_Bgms.At(b);
        g_BgmPlayer.SetBgm(4, bgm.m_Path.c_str(), bgm.m_nVolume);
        if (b == 0)
            g_BgmPlayer.Stop();
        else
            g_BgmPlayer.Play(0, 4, g_StorySave.m_bBgmLoop, 0, 1);
    }
}

namespace {
// Another thread's request under way on the window thread, for the life of the object.
class cWindowRequest
{
public:
    cWindowRequest() { EnterWindowRequest(); }
    ~cWindowRequest() { LeaveWindowRequest(); }
    cWindowRequest(const cWindowRequest&) = delete;
    cWindowRequest& operator=(const cWindowRequest&) = delete;
};

// The picture the threads that draw showed last, shown again on the game window (PresentAgain) in
// the window thread's turn to draw. While a thread draws a frame the turn is its own: it shows its
// next picture at the frame's end.
void ShowLastPicture()
{
    if (!g_GameRunning || !g_DisplayReady)
        return;
    const cDrawTurn turn;
    if (turn.Taken())
        PresentAgain();
}
} // namespace

LRESULT cGameWindow::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_NCDESTROY) {
        m_hWnd = nullptr;
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    m_hWnd = hWnd;
    if (!m_bSizeEntriesDone && g_DisplayReady && g_Display.bUseD3D && g_Windowed)
        AddSizeEntries(hWnd);
    MouseState(0, kMouseAll);

    switch (uMsg) {
    case WM_CREATE:
        OnCreateWindow();
        return 0;
    case WM_MOVE: {
        RECT rc;
        if (::GetClientRect(hWnd, &rc)) {
            MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
            g_ScreenRect = rc;
        }
        return 0;
    }
    case WM_SIZE:
        RefreshFrame();
        return 0;
    case WM_PAINT: {
        if (!g_DisplayReady)
            break;
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        // Direct3D: the threads that draw show the next picture, unless they are paused.
        if (!g_Display.bUseD3D || (WorkersPaused() && g_Windowed > 0))
            ShowLastPicture();
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kPauseRepaintTimer) {
            // In a window only: on the full screen a box is shown over the picture by the device's
            // dialog mode, which a present would cover.
            if (WorkersPaused() && g_Windowed > 0)
                ShowLastPicture();
            return 0;
        }
        if (wParam == kDeclineTimer) {
            DeclineOpenDialogs();
            return 0;
        }
        break;
    case WM_CLOSE:
        OnClose(hWnd);
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession(hWnd);
    case WM_ENDSESSION:
        OnEndSession(hWnd, wParam != 0);
        return 0;
    case WM_DESTROY:
        WriteErrorLog("WM_DESTROY");
        m_hWnd = nullptr;
        if (g_hMainWnd == hWnd)
            g_hMainWnd = nullptr;
        if (g_TestPlay)
            NotifyEditorEnd(1);
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        if (!g_GameActive && wParam && g_DisplayReady && g_Display.bUseD3D && !g_Windowed && g_hMainWnd)
            SendMessageA(g_hMainWnd, WM_GAME_RESETDEVICE, 0, 0);
        g_GameActive = static_cast<int>(wParam);
        return 0;
    case WM_GETMINMAXINFO:
        if (g_Display.bUseD3D)
            break;
        GetMinMax(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_SYSCOMMAND: {
        const int n = LOWORD(wParam);
        if (n >= 1 && n <= kSizeEntryCount) {
            OnSizeEntry(hWnd, n);
            return 0;
        }
        break;
    }
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) == hWnd)
            return 0;
        [[fallthrough]];
    case WM_QUERYNEWPALETTE:
        if (!g_Display.bUseD3D && g_DisplayReady && g_PrimarySD.lpDDS && g_PrimarySD.lpDDS->lpSurface && lpDDPalette)
            g_PrimarySD.lpDDS->lpSurface->SetPalette(lpDDPalette);
        return 0;
    case WM_GAME_NAMEENTRY: {
        const cWindowRequest request;
        RunNameEntryDialog();
        g_NameEntryDone = 1;
        return 0;
    }
    case WM_GAME_LOADSTAGE: {
        // A stage that cannot be played was told by its load (one box); the title stays. The
        // threads that draw stay paused until the box is answered (the title shows behind it).
        const cWindowRequest request;
        SuspendWorkerThreads();
        g_DialogResult = LoadStageRequest();
        ResumeWorkerThreads();
        g_DialogDone = 1;
        return 0;
    }
    case WM_GAME_LOADREPLAY: {
        const cWindowRequest request;
        SuspendWorkerThreads();
        g_DialogResult = LoadReplayRequest();
        ResumeWorkerThreads();
        g_DialogDone = 1;
        return 0;
    }
    case WM_GAME_SAVEREPLAY: {
        const cWindowRequest request;
        SuspendWorkerThreads();
        g_DialogResult = SaveReplayRequest(wParam);
        ResumeWorkerThreads();
        g_DialogDone = 1;
        return 0;
    }
    case WM_GAME_MUSICSWITCH:
        ApplyMusicSwitch();
        return 0;
    case WM_GAME_SOUND:
        // A bad index is reported by the checked access, which also closes the game; slot 0 plays.
        DSPlay(&g_SoundSlots.At(wParam <= 0x7FFFFFFF ? static_cast<int>(wParam) : -1), 0);
        return 0;
    case WM_GAME_BGM:
        OnBgmRequest(wParam, lParam);
        return 0;
    case WM_NULL:
        // Another thread's box waits (RelayBoxToWindowThread), also while this thread waits for a
        // stage being read.
        ServeWindowThreadBoxes();
        return 0;
    case WM_GAME_RESETDEVICE:
        // Never under a frame of another thread: put off until a frame under way (the game became
        // active again during it) has ended. A thread that asked for the reset has lent its turn.
        RestoreDeviceInTurn(wParam);
        return 0;
    case WM_GAME_END:
        return AskEnd(hWnd);
    default:
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
