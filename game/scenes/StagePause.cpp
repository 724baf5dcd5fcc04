// The screens that stop the stage play: the pause thread (message, picture and effect waits, the
// pause after a clear), the ranking screen thread, and the stage scene's menu, result, choice and
// key-wait states.
//
// A pause runs on its own thread while the game thread waits for it: Start, then (for the clear
// pause and the ranking screen) WM_APP posted until the new thread's queue takes it, then WaitClose.
// The pause thread draws the frozen stage and reads input into its own copies of the input records,
// so the play state's records see nothing of the keys pressed meanwhile. It draws in the game
// thread's turn (lent meanwhile), frame by frame: while the window thread has paused the workers
// (a box, a dialog, the quit question) it runs no frame, reads no key and presents nothing.
#include <windows.h>

#include <algorithm>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Font.h"
#include "game/display/MenuCursor.h"
#include "game/display/Sound.h"
#include "game/scenes/CmdList.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageResult.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"

namespace
{
enum
{
    kStatePlayOn = 1,
    kStateMenu = 3,
    kStateFadeOut = 7,
};

constexpr int kSoundDecide = 1;     // "決定"
constexpr int kSoundCancel = 2;     // "キャンセル"
constexpr int kSoundCursor = 3;     // "カーソル移動"
constexpr int kSoundPage = 6;       // "ページ切り替え"
constexpr int kSoundMessage = 12;   // "メッセージ進行"
constexpr int kBmpAccessory = 50;
constexpr int kBmpWord = 52;
constexpr int kTermMenu = 19;       // System texts 19-22: the stage menu's items
constexpr int kTermChoice = 23;     // 23-24: the choice after a miss
constexpr int kTermRegister = 28;   // the hint to register the result
constexpr int kMenuY = 272;
constexpr int kRankingX = 184;
constexpr int kRankingY = 64;
constexpr int kResultX = 336;
constexpr int kResultY = 224;
constexpr int kResultFrames = 200;
constexpr DWORD kExitGraceMs = 2000;
constexpr UINT kNameEntryMessage = WM_USER + 1;

volatile int* g_lpNameEntryDone = nullptr;
volatile int* g_lpGameActive = nullptr;

bool AppActive()
{
    return !g_lpGameActive || *g_lpGameActive != 0;
}

// The start of one frame of a pause or ranking thread: the turn to draw, then pacing, recovery and
// input. The turn is not taken while the window thread has paused the workers (or another thread
// draws); it is given back when lost surfaces could not be restored (the game window was asked to
// close). The frame runs only when it is taken, and ends when it goes.
cDrawTurn BeginThreadFrame(cVector<cPadState>& pads)
{
    cDrawTurn turn;
    if (!turn.Taken())
        return turn;
    g_SceneManager.BeginFrame();
    if (!g_SceneManager.RecoverSurfaces()) {
        PostCloseMainWindow();
        turn.GiveBack();
        return turn;
    }
    g_SceneManager.PollInput(pads);
    return turn;
}

bool StoryWorldCleared()
{
    const cStorySave& s = g_StorySave;
    return s.m_nWorldNo >= 0 && s.m_nWorldNo < s.m_vWorldClear.Size() && s.m_vWorldClear[s.m_nWorldNo] != 0;
}

bool ChallengeStageCleared()
{
    const cStorySave& s = g_StorySave;
    const int n = s.m_nWorldNo - 1;
    return n >= 0 && n < s.m_vChallenge.Size() && s.m_vChallenge[n].m_bCleared != 0;
}
} // namespace

void SetPauseWindowFlags(volatile int* lpGameActive, volatile int* lpNameEntryDone)
{
    g_lpGameActive = lpGameActive;
    g_lpNameEntryDone = lpNameEntryDone;
}

void cStageScene::WaitWhileInactive()
{
    if (AppActive() || m_bExit)
        return;
    // The activation waits for no frame: the turn to draw is lent meanwhile, so that the window
    // thread resets the device as the game becomes active again (full screen) before this frame
    // goes on.
    const cDrawTurnLent lent;
    while (!AppActive() && !m_bExit)
        Sleep(1);
}

int RequestPauseExit()
{
    if (!g_pStageScene || !thPause.IsRunning())
        return 0;
    g_pStageScene->m_bExit = 1;
    PostThreadMessageA(thPause.Id(), WM_QUIT, 0, 0);
    return 1;
}

void cStageScene::SetPauseRequest(int nKind, int bWaitKey, int nFrames, int bNoDelay)
{
    m_pauseReq.nKind = nKind;
    m_pauseReq.bWaitKey = bWaitKey;
    m_pauseReq.nFrames = nFrames;
    m_pauseReq.nSpare = 0;
    m_pauseReq.nDelay = bWaitKey && nKind == kPauseMessage && !bNoDelay ? 10 : 0;
}

int cStageScene::RunBlockingThread(cThread& thread, ThreadProc lpProc, bool bWaitQueue)
{
    // The thread draws in this one's place: the turn to draw is lent until it has ended.
    const cDrawTurnLent lent;
    if (!thread.Start(lpProc, this))
        return 0;
    if (bWaitQueue) {
        // Until the thread's queue exists (a later WM_QUIT then reaches it); a thread that has
        // already ended, or returned at once for an exit request, never makes one.
        while (!PostThreadMessageA(thread.Id(), WM_APP, 0, 0)) {
            if (WaitForSingleObject(thread.Handle(), 0) == WAIT_OBJECT_0)
                break;
            Sleep(0);
        }
    }
    thread.WaitClose();
    return 1;
}

int cStageScene::RunPause(int nKind, int bWaitKey, int nFrames, int bNoDelay, bool bWaitQueue)
{
    SetPauseRequest(nKind, bWaitKey, nFrames, bNoDelay);
    return RunBlockingThread(thPause, &PauseThreadProc, bWaitQueue);
}

unsigned __stdcall PauseThreadProc(void* lpArg)
{
    cStageScene& scene = *static_cast<cStageScene*>(lpArg);
    if (scene.m_bExit)
        return 0;
    cVector<cPadState> pads(g_Pads);
    if (pads.empty())
        pads.resize(1);
    cPadState& pad = pads.At(0);
    pad.ClearHistory();
    pad.ResetRuns();
    pad.ResetDirection();
    pad.ClearButtons();
    cStageScene::PauseRequest& req = scene.m_pauseReq;
    const bool bReplay = IsReplayPlaying();
    int nReplayWait = 0;
    DWORD dwExitSeen = 0;
    bool bExitSeen = false;
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            continue;
        }
        if (!AppActive()) {
            Sleep(1);
            continue;
        }
        if (scene.m_bExit) {
            if (!bExitSeen) {
                bExitSeen = true;
                dwExitSeen = timeGetTime();
            } else if (timeGetTime() - dwExitSeen >= kExitGraceMs) {
                PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
            }
            Sleep(1);
            continue;
        }
        const cDrawTurn turn = BeginThreadFrame(pads);
        if (!turn.Taken()) {
            Sleep(1);
            continue;
        }
        pad.RecordHistory();
        pad.ButtonEdges(0);
        if (SaveReplayOnKey())
            continue;
        bool bEnd = false;
        if (req.nDelay > 0) {
            --req.nDelay;
        } else if (req.bWaitKey) {
            if (!(pad.ValueAgo(1, 1) & 1) && (pad.m_wButtons & 1)) {
                PlaySystemSound(req.nKind == cStageScene::kPauseMessage ? kSoundMessage : kSoundDecide);
                scene.m_bButtonLatch = 1;
                bEnd = true;
            } else if (bReplay && ++nReplayWait >= cStageScene::kReplayWaitFrames) {
                // The recorded attempt's key is not in the replay: the wait goes on by itself.
                PlaySystemSound(req.nKind == cStageScene::kPauseMessage ? kSoundMessage : kSoundDecide);
                bEnd = true;
            }
        } else if (--req.nFrames < 0) {
            bEnd = true;
        }
        if (bEnd)
            break;
        scene.Draw(0, 1, 0, 1);
        g_SceneManager.EndFrame();
    }
    return 1;
}

unsigned __stdcall RankingScreenProc(void* lpArg)
{
    cStageScene& scene = *static_cast<cStageScene*>(lpArg);
    cStorySave& story = g_StorySave;
    const int nMode = g_SceneManager.m_nPlayMode;
    // The screen opens where the new result took its place (a category the stage does not rank, last
    // viewed on the map, would show none); a save that failed shows the rankings as stored.
    story.StepRankKindToPlace(nMode, scene.m_bRankSaved ? scene.m_vRankPos : cVector<int32_t>());
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 1;
            continue;
        }
        if (!AppActive()) {
            Sleep(1);
            continue;
        }
        const cDrawTurn turn = BeginThreadFrame(g_Pads);
        if (!turn.Taken()) {
            Sleep(1);
            continue;
        }
        cPadState& pad = g_Pads.At(0);
        pad.ButtonEdges(0);
        pad.RepeatDirections();
        if (pad.m_wButtons & 1)
            break;
        if ((pad.m_wButtons & 8) && CountRankCategories(nMode) > 1) {
            PlaySystemSound(kSoundPage);
            story.StepRankKind(nMode, 1);
        }
        scene.Draw(0, 1, 0, 1);
        if (g_DisplayReady) {
            const int nKind = story.m_nRankKind;
            const int nPos =
                scene.m_bRankSaved && nKind >= 0 && nKind < scene.m_vRankPos.Size() ? scene.m_vRankPos[nKind] : -1;
            g_Rankings.Draw(&g_BackBufferSD, kRankingX, kRankingY, nKind, nPos);
        }
        g_SceneManager.EndFrame();
    }
    PlaySystemSound(kSoundDecide);
    return 1;
}

void cStageScene::AskRankingName()
{
    if (g_lpNameEntryDone)
        *g_lpNameEntryDone = 0;
    if (!g_hMainWnd || !IsWindow(g_hMainWnd))
        return;
    // The dialog has ended when the request returns; a window gone meanwhile leaves the last name.
    SendToWindowThread(g_hMainWnd, kNameEntryMessage, 0, 0);
}

// --- states ---

void cStageScene::BuildStageMenu()
{
    m_vMenu.clear();
    for (int i = 0; i < 4; ++i)
        m_vMenu.push_back(cIdTextRec(1, g_SystemData.Term(kTermMenu + i)));
    const cSystemData& sys = g_SystemData;
    switch (g_SceneManager.m_nPlayMode) {
    case 0:
        if (!(sys.m_bStoryRetryCleared && StoryWorldCleared()))
            m_vMenu[2].m_bEnabled = 0;
        if (!(sys.m_bStoryMapFromPause && StoryWorldCleared()))
            m_vMenu[3].m_bEnabled = 0;
        break;
    case 1:
        if (!(sys.m_bChallengeRetryCleared && ChallengeStageCleared()))
            m_vMenu[2].m_bEnabled = 0;
        m_vMenu[3].m_bEnabled = 0;
        break;
    default:
        m_vMenu[3].m_bEnabled = 0;
        break;
    }
}

void cStageScene::DrawMenuScreen(const CmdList& list)
{
    Draw(0, 1, 0, 1);
    if (!g_DisplayReady)
        return;
    const int x = GetCmdListX(320, list);
    DrawCmdList(&g_BackBufferSD, x, kMenuY, list);
    DDBlt(&g_BackBufferSD, g_MenuCursor.X(), g_MenuCursor.Y(), 16, 16, &g_SystemSurfaces[kBmpAccessory], 64, 0, 1);
}

void cStageScene::MoveMenuCursor(const CmdList& list)
{
    cPadState& pad = g_Pads.At(0);
    pad.ButtonEdges(0);
    pad.RepeatDirections();
    const int x = GetCmdListX(320, list);
    MoveGridCursor(g_MenuCursor.Stack(), pad.m_wDir, x, kMenuY, 16, 16, 1, cCmd::GetCmdCount(list));
    PlayCursorSound(pad.m_wDir, 2, kSoundCursor);
}

void cStageScene::StageMenu()
{
    if (SaveReplayOnKey())
        return;
    BuildStageMenu();
    if (m_nPhase == 0) {
        g_MenuCursor.Row() = 1;
        m_nPhase = 1;
    }
    MoveMenuCursor(m_vMenu);
    const cPadState& pad = g_Pads.At(0);
    auto resume = [this]() {
        m_bButtonLatch = 1;
        m_nState = m_nSavedState;
        m_nPhase = m_nSavedPhase;
    };
    if (pad.m_wButtons & 1) {
        PlaySystemSound(kSoundDecide);
        switch (cCmd::GetCmdNum(g_MenuCursor.Row(), m_vMenu)) {
        case 0:
            if (g_bDirectStart) {
                PostCloseMainWindow();
                return;
            }
            g_SceneManager.m_nNextScene = kSceneTitle;
            g_MenuCursor.Row() = g_SceneManager.m_nTitleCmd;
            m_nPhase = 0;
            m_nState = kStateFadeOut;
            return;
        case 1:
            resume();
            return;
        case 2:
            m_bButtonLatch = 1;
            g_StorySave.RestoreStageStart(1);
            SetStage(1, 0);
            m_nState = kStatePlayOn;
            m_nPhase = 0;
            return;
        case 3:
            m_bButtonLatch = 1;
            g_StorySave.RestoreStageStart(0);
            g_StorySave.m_bMapReturn = 1;
            g_SceneManager.m_nNextScene = kSceneWorldMap;
            m_nPhase = 0;
            m_nState = kStateFadeOut;
            return;
        default:
            return;
        }
    }
    if (pad.m_wButtons & 2) {
        PlaySystemSound(kSoundCancel);
        resume();
        return;
    }
    DrawMenuScreen(m_vMenu);
}

void cStageScene::EndResult()
{
    g_SceneManager.m_nNextScene = DecideNext();
    m_nStateFrames = 0;
    m_nStateFrames2 = 0;
    m_nPhase = 0;
    m_nState = kStateFadeOut;
}

void cStageScene::Result()
{
    const bool bNoWait = g_Stage.m_bNoWaitAfterClear != 0;
    const int nRankMode = g_OptionData.m_nRankMode;
    const bool bManual = nRankMode == 0 || nRankMode == 1;
    if (!bNoWait) {
        if (CheckPauseKey()) {
            m_nPhase = 0;
            m_nState = kStateMenu;
            return;
        }
        SaveReplayOnKey();
        if (bManual && KeyDown(VK_F3))
            RegisterRanking();
    }
    if (m_nPhase == 0) {
        // Without the "CLEAR！" display the decision counts from the first frame.
        m_nStateFrames = g_Stage.m_bShowClear ? 0 : kResultFrames;
        m_nStateFrames2 = 0;
        m_nPhase = 1;
    }
    cPadState& pad = g_Pads.At(0);
    pad.ButtonEdges(0);
    pad.RepeatDirections();
    if (bNoWait) {
        if (m_nStateFrames >= kResultFrames) {
            EndResult();
            return;
        }
    } else if ((pad.m_wButtons & 1) && m_nStateFrames >= kResultFrames) {
        if (m_bRankable && !bManual)
            RegisterRanking();
        else
            PlaySystemSound(kSoundDecide);
        EndResult();
        return;
    } else if (IsReplayPlaying() && m_nStateFrames >= kResultFrames && ++m_nStateFrames2 >= kReplayWaitFrames) {
        // The key that ended the recorded attempt's clear display is not in the replay: the
        // display goes on by itself, and the replay starts again.
        PlaySystemSound(kSoundDecide);
        EndResult();
        return;
    }
    bool bPlaced = false;
    for (int32_t p : m_vRankPos)
        bPlaced = bPlaced || p != -1;
    if (!bNoWait && !m_bRegistered && bPlaced && bManual) {
        Draw(0, 1, 0, 0);
        if (g_DisplayReady) {
            const char* lpText = g_SystemData.Term(kTermRegister);
            Font16.DrawText(&g_BackBufferSD, 320 - 8 * CountTextChars(lpText), 456, lpText);
        }
    } else {
        Draw(0, 1, 0, 1);
    }
    if (g_Stage.m_bShowClear) {
        const int nBefore = m_nStateFrames;
        m_nStateFrames += 4;
        if (g_DisplayReady) {
            DDSURFACEDATA* lpWord = &g_SystemSurfaces[kBmpWord];
            if (nBefore < 96 && g_Display.bUseD3D) {
                // Grows in from a quarter towards its size.
                const int nStep = 96 - nBefore;
                const int w = 128 - nStep;
                const int h = 32 - nStep / 4;
                D3DBlt(&g_BackBufferSD, 320 - w / 2, 208 - h / 2, w, h, lpWord, 0, 64, 128, 32, 1);
            } else {
                DDBlt(&g_BackBufferSD, 256, 192, 128, 32, lpWord, 0, 64, 1);
            }
        }
    } else {
        m_nStateFrames = kResultFrames;
    }
    // A replay shows the panel its play showed (it ranks nothing: no place icons, no registration),
    // for its wait of kReplayWaitFrames before it starts again.
    const bool bPanel = g_SceneManager.m_bRanking || IsReplayPlaying();
    if (m_nStateFrames >= kResultFrames && bPanel && !bNoWait && g_DisplayReady)
        DrawResultPanel(&g_BackBufferSD, kResultX, kResultY, m_vRankPos);
}

void cStageScene::Choice()
{
    SaveReplayOnKey();
    if (m_nPhase == 0) {
        g_MenuCursor.Row() = 0;
        m_nPhase = 1;
    }
    CmdList list;
    list.push_back(cIdTextRec(1, g_SystemData.Term(kTermChoice)));
    list.push_back(cIdTextRec(1, g_SystemData.Term(kTermChoice + 1)));
    MoveMenuCursor(list);
    if (g_Pads.At(0).m_wButtons & 1) {
        PlaySystemSound(kSoundDecide);
        if (g_MenuCursor.Row() == 0) {
            SetStage(1, 0);
            m_nState = kStatePlayOn;
        } else {
            g_StorySave.m_bMapReturn = 1;
            g_SceneManager.m_nNextScene = kSceneWorldMap;
            m_nPhase = 0;
            m_nState = kStateFadeOut;
        }
        return;
    }
    DrawMenuScreen(list);
}

void cStageScene::KeyWait()
{
    if (CheckPauseKey()) {
        m_nPhase = 0;
        m_nState = kStateMenu;
        return;
    }
    if (SaveReplayOnKey())
        return;
    if (g_Pads.At(0).m_wButtons & 1) {
        PlaySystemSound(kSoundDecide);
        g_SceneManager.m_nNextScene = kSceneTitle;
        m_nState = kStateFadeOut;
        return;
    }
    Draw(0, 1, 0, 1);
    if (g_Stage.m_bShowGameOver && g_DisplayReady)
        DDBlt(&g_BackBufferSD, 248, 224, 144, 32, &g_SystemSurfaces[kBmpWord], 0, 96, 1);
}
