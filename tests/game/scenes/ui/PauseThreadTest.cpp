// The pause thread against a real game window: the key wait of a message and the close of the
// window during a wait. The test thread is the window thread; a second thread plays the game
// thread that starts the pause and waits for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <vector>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "tests/support/WaitScale.h"

namespace
{
std::atomic<bool> s_bButton1{false};
// The reads of 'Z' by the game thread (one or two a frame, as the key configuration has it).
std::atomic<int> s_nPolls{0};
std::vector<int> s_Sounds;

SHORT TestKeys(int nKey)
{
    if (nKey == 'Z')
        ++s_nPolls;
    return nKey == 'Z' && s_bButton1 ? static_cast<SHORT>(0x8000) : 0;
}

// The window procedure of the test's game window: records sound requests; WM_CLOSE sets the
// stage's exit request as the game window does, but its WM_QUIT to the pause thread is lost.
LRESULT CALLBACK GameWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GAME_SOUND) {
        s_Sounds.push_back(static_cast<int>(wParam));
        return 0;
    }
    if (uMsg == WM_CLOSE) {
        if (g_pStageScene)
            g_pStageScene->m_bExit = 1;
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

class PauseThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = GameWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KestrelTestPauseWindow";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        m_hSavedMain = g_hMainWnd;
        g_hMainWnd = m_hWnd;
        m_SavedKeys = g_KeyConfig;
        SetDefaultKeyConfig(g_KeyConfig);
        SetKeyStateSource(TestKeys);
        g_Pads.assign(1, cPadState());
        g_Pads.At(0).InitButtonMasks();
        s_bButton1 = false;
        s_nPolls = 0;
        s_Sounds.clear();
        m_lpScene = new cStageScene();
        g_pStageScene = m_lpScene;
    }
    void TearDown() override
    {
        g_pStageScene = nullptr;
        delete m_lpScene;
        SetKeyStateSource(nullptr);
        g_KeyConfig = m_SavedKeys;
        g_Pads.assign(1, cPadState());
        g_hMainWnd = m_hSavedMain;
        DestroyWindow(m_hWnd);
    }

    // The game thread: a key wait of a message (kind 1, with its delay) started and joined.
    static DWORD WINAPI GameThread(void* lpArg)
    {
        static_cast<cStageScene*>(lpArg)->RunPause(cStageScene::kPauseMessage, 1, 0, 0, false);
        return 0;
    }
    void Start()
    {
        m_hGame = CreateThread(nullptr, 0, &GameThread, m_lpScene, 0, nullptr);
        ASSERT_NE(m_hGame, nullptr);
    }
    // Answers the window's messages until the pause has read 'Z' four more times (so that at least
    // one frame read its keys wholly after the call), or the game thread has ended; true in the
    // first case. On a crowded machine a new thread can take longer than any fixed pause to run.
    bool PumpFrames()
    {
        const int nFrom = s_nPolls;
        const DWORD dwStart = GetTickCount();
        while (s_nPolls - nFrom < 4) {
            if (GetTickCount() - dwStart > ScaledWait(5000)) {
                ADD_FAILURE() << "the pause read the keys no more; reads of Z: " << s_nPolls;
                return false;
            }
            if (Pump(1))
                return false;
        }
        return true;
    }
    // Answers the window's messages for nMs; true when the game thread has ended meanwhile.
    bool Pump(DWORD nMs)
    {
        const DWORD dwEnd = GetTickCount() + nMs;
        for (;;) {
            const DWORD dwNow = GetTickCount();
            const DWORD dwLeft = static_cast<int>(dwEnd - dwNow) > 0 ? dwEnd - dwNow : 0;
            const DWORD r = MsgWaitForMultipleObjects(1, &m_hGame, FALSE, dwLeft, QS_ALLINPUT);
            // What the thread posted before it ended (its sounds) is answered too.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (r == WAIT_OBJECT_0)
                return true;
            if (r == WAIT_TIMEOUT)
                return false;
        }
    }
    void Join()
    {
        ASSERT_TRUE(Pump(ScaledWait(5000))) << "the pause did not end; reads of Z: " << s_nPolls;
        CloseHandle(m_hGame);
        m_hGame = nullptr;
    }

    HWND m_hWnd = nullptr;
    HWND m_hSavedMain = nullptr;
    HANDLE m_hGame = nullptr;
    KeyConfig m_SavedKeys;
    cStageScene* m_lpScene = nullptr;
};

TEST_F(PauseThreadTest, AHeldButtonNeverEndsTheKeyWaitANewPressDoes)
{
    // Held from the start, through the delay (ten frames): the wait goes on.
    s_bButton1 = true;
    Start();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(PumpFrames()) << "a held button ended the wait";
    EXPECT_TRUE(s_Sounds.empty());
    // Released, then pressed anew: the wait ends with the message sound and the latch set, so
    // that play ignores the still-held button.
    s_bButton1 = false;
    ASSERT_TRUE(PumpFrames());
    s_bButton1 = true;
    Join();
    EXPECT_EQ(s_Sounds, std::vector<int>{12});
    EXPECT_EQ(m_lpScene->m_bButtonLatch, 1);
    // The game thread's own input records saw nothing of it.
    EXPECT_EQ(g_Pads.At(0).m_wButtons, 0);
}

TEST_F(PauseThreadTest, ClosingTheWindowEndsTheWaitEvenWithoutItsQuit)
{
    // The close comes once the pause waits for its key (a close before the wait starts ends it
    // at once).
    Start();
    ASSERT_TRUE(PumpFrames());
    const DWORD dwClose = GetTickCount();
    PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Pump(ScaledWait(4000))) << "the close did not end the wait";
    EXPECT_GE(GetTickCount() - dwClose, 1900u); // the thread's own WM_QUIT after 2 s
    CloseHandle(m_hGame);
    m_hGame = nullptr;
    EXPECT_TRUE(s_Sounds.empty());
    // A request made while the game closes returns at once, also when its start waits for the
    // thread's queue (the thread ends before it has one).
    Start();
    Join();
    EXPECT_EQ(m_lpScene->RunPause(cStageScene::kPauseClear, 0, 30, 0, true), 1);
    EXPECT_FALSE(thPause.IsRunning());
}
// A close that ended a pause outside the play (here the stage menu, state 3) closes the window on
// the next frame instead of being lost.
TEST_F(PauseThreadTest, AnExitRequestClosesTheWindowFromEveryStageState)
{
    struct cMenuStage : cStageScene
    {
        void Enter(int nState) { m_nState = nState; }
    };
    for (int nState : {2, 3, 4, 6}) {
        SCOPED_TRACE(nState);
        cMenuStage stage;
        stage.Enter(nState);
        stage.m_bExit = 1;
        g_pStageScene = &stage;
        stage.Frame();
        g_pStageScene = m_lpScene;
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
        EXPECT_EQ(stage.State(), nState);
    }
}
} // namespace
