// The game thread's loop and the cooperative pause around the window thread's dialogs: no frame
// runs between SuspendWorkerThreads and ResumeWorkerThreads, a frame under way is finished before
// Suspend returns, and one that waits for the window thread's answer lends its turn to draw.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "game/app/GameGlobals.h"
#include "common/MainWnd.h"
#include "game/app/GameProgram.h"
#include "game/scenes/SceneManager.h"

namespace {

std::atomic<int> s_nFrames{0};
std::atomic<int> s_bInside{0};
// When set, every frame sends a message to this window of the test's thread in its middle.
std::atomic<HWND> s_hTarget{nullptr};
// When set, the next frame asks this window of the test's thread for a request in its middle, as
// the game's threads ask the game window (SendToWindowThread).
std::atomic<HWND> s_hAsked{nullptr};
constexpr UINT kRequest = WM_APP + 5;

// A title scene whose frames take 20 ms.
class cSlowScene : public cGameScene
{
public:
    void Frame() override
    {
        s_bInside = 1;
        Sleep(10);
        if (HWND hTarget = s_hTarget.load())
            SendMessageA(hTarget, WM_NULL, 0, 0);
        if (HWND hAsked = s_hAsked.exchange(nullptr))
            SendToWindowThread(hAsked, kRequest, 0, 0);
        Sleep(10);
        ++s_nFrames;
        s_bInside = 0;
    }
};

cGameScene* MakeSlowScene()
{
    return new cSlowScene;
}

bool WaitFor(bool (*done)(), DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    while (!done() && GetTickCount() - nStart < nMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    return done();
}

class WorkerPause : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = RegisterSceneFactory(kSceneTitle, &MakeSlowScene);
        g_SceneManager.m_nCurScene = kSceneTitle;
        s_nFrames = 0;
        g_GameActive = 1;
        ASSERT_TRUE(thGame.Start(&GameLoop, nullptr));
    }
    void TearDown() override
    {
        StopGameThread();
        s_hTarget = nullptr;
        g_GameActive = 0;
        g_SceneManager.DestroyAll();
        RegisterSceneFactory(kSceneTitle, m_Previous);
    }
    SceneFactory m_Previous = nullptr;
};

} // namespace

TEST_F(WorkerPause, NoFrameRunsWhileTheThreadsArePaused)
{
    ASSERT_TRUE(WaitFor([] { return s_nFrames.load() >= 3; }, 5000));
    SuspendWorkerThreads();
    EXPECT_EQ(s_bInside.load(), 0);
    const int nPaused = s_nFrames.load();
    Sleep(150);
    EXPECT_EQ(s_nFrames.load(), nPaused);
    // Pairs nest: the inner resume does not let frames run.
    SuspendWorkerThreads();
    ResumeWorkerThreads();
    Sleep(60);
    EXPECT_EQ(s_nFrames.load(), nPaused);
    ResumeWorkerThreads();
    EXPECT_FALSE(WorkersPaused());
    const int nTarget = nPaused + 2;
    const DWORD nStart = GetTickCount();
    while (s_nFrames.load() < nTarget && GetTickCount() - nStart < 5000)
        Sleep(1);
    EXPECT_GE(s_nFrames.load(), nTarget);
}

TEST_F(WorkerPause, AFrameSendingToTheWindowThreadIsFinishedBeforeThePause)
{
    HWND hTarget = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(hTarget, nullptr);
    s_hTarget = hTarget;
    ASSERT_TRUE(WaitFor([] { return s_nFrames.load() >= 3; }, 5000));
    // Inside a frame: it waits in its send until this thread takes messages again.
    ASSERT_TRUE(WaitFor([] { return s_bInside.load() == 1; }, 1000));
    const DWORD nStart = GetTickCount();
    SuspendWorkerThreads();
    EXPECT_LT(GetTickCount() - nStart, 1000u);
    EXPECT_EQ(s_bInside.load(), 0);
    ResumeWorkerThreads();
    StopGameThread();
    DestroyWindow(hTarget);
}

TEST_F(WorkerPause, AnInactiveGameRunsNoFramesAndQuitEndsTheLoop)
{
    ASSERT_TRUE(WaitFor([] { return s_nFrames.load() >= 1; }, 5000));
    g_GameActive = 0;
    const int nAtStop = s_nFrames.load();
    Sleep(200);
    // The frame under way when the game went inactive may still end (on a crowded machine after
    // more than 40 ms); no other starts, where a running loop would have made about ten.
    EXPECT_LE(s_nFrames.load(), nAtStop + 1);
    PostThreadMessageA(thGame.Id(), WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitFor([] { return !thGame.IsRunning(); }, 2000));
    DWORD code = 0;
    GetExitCodeThread(thGame.Handle(), &code);
    EXPECT_EQ(code, 1u);
}

namespace {
// The window thread's answer to the request, as its dialogs answer: the workers paused around it;
// whether the window thread could draw meanwhile.
std::atomic<int> s_nAnswers{0};
bool s_bWindowDrew = false;
WNDPROC s_PrevProc = nullptr;
LRESULT CALLBACK AnsweringProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != kRequest)
        return CallWindowProcA(s_PrevProc, hWnd, uMsg, wParam, lParam);
    SuspendWorkerThreads();
    s_bWindowDrew = cDrawTurn().Taken();
    ResumeWorkerThreads();
    ++s_nAnswers;
    return 0;
}
} // namespace

// A frame that waits for the window thread's answer lends its turn to draw: the answer's pause does
// not wait for that frame, and the window thread may draw meanwhile (the paused game's picture
// shown again under a dialog); the frames go on afterwards.
TEST_F(WorkerPause, AFrameWaitingForTheWindowThreadLendsItsTurnToIt)
{
    HWND hWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWindow, nullptr);
    s_PrevProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnsweringProc)));
    HWND hSavedMain = g_hMainWnd;
    g_hMainWnd = hWindow;
    ASSERT_TRUE(WaitFor([] { return s_nFrames.load() >= 2; }, 5000));
    s_hAsked = hWindow;
    EXPECT_TRUE(WaitFor([] { return s_nAnswers.load() == 1; }, 5000));
    EXPECT_TRUE(s_bWindowDrew);
    static int s_nAfter;
    s_nAfter = s_nFrames;
    EXPECT_TRUE(WaitFor([] { return s_nFrames.load() >= s_nAfter + 2; }, 5000));
    StopGameThread();
    g_hMainWnd = hSavedMain;
    DestroyWindow(hWindow);
}

// The device's reset on the window thread (the game made active again, or a thread's request) waits
// for a frame of another thread under way: put off until that frame has ended, the workers paused
// meanwhile, and no frame starts before it has run.
TEST_F(WorkerPause, TheDevicesResetWaitsForTheFrameUnderWay)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &MainWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "WorkerPauseGameWindow";
    ASSERT_TRUE(RegisterClassExA(&wc));
    HWND hWindow = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                   nullptr);
    ASSERT_NE(hWindow, nullptr);
    HWND hSavedMain = g_hMainWnd;
    g_hMainWnd = hWindow;
    ASSERT_TRUE(WaitFor([] { return s_nFrames.load() >= 2; }, 5000));
    for (int i = 0; i < 5; ++i) {
        // Early in a frame (20 ms long): the one after a frame that has just ended.
        static int s_nEnded;
        s_nEnded = s_nFrames.load();
        ASSERT_TRUE(WaitFor([] { return s_nFrames.load() > s_nEnded; }, 1000));
        ASSERT_TRUE(WaitFor([] { return s_bInside.load() == 1; }, 1000));
        const int nBefore = s_nFrames.load();
        SendMessageA(hWindow, WM_GAME_RESETDEVICE, 0, 0);
        // Put off: no frame starts until the reset has run, once that frame has ended.
        EXPECT_TRUE(WaitFor([] { return !WorkersPaused(); }, 1000));
        EXPECT_GT(s_nFrames.load(), nBefore);
    }
    StopGameThread();
    g_hMainWnd = hSavedMain;
    DestroyWindow(hWindow);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}
