// The screens that stop a stage on threads of their own, a message waiting for its key (the pause
// thread) and the ranking screen after a registration (the ranking thread), against the real game
// window on both drawing paths while its quit question is open: the test's thread is the window
// thread, a second thread plays the game thread that starts the screen's thread and waits for it.
// Every present and every frame begun is counted with the thread that made it. Then the activation
// of a full-screen Direct3D game while the game thread is inside a frame: the device's reset never
// runs under that frame, and the activation waits for no frame.
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "game/app/GameProgram.h"
#include "game/app/StartupRules.h"
#include "game/display/Present.h"
#include "tests/game/scenes/ui/StageSceneFixture.h"
#include "tests/support/WaitScale.h"

namespace
{
DWORD s_nWindowThread = 0;
// Presents and frames begun by the window thread and by the other threads.
std::atomic<int> s_nWindowPresents{0};
std::atomic<int> s_nOtherPresents{0};
std::atomic<int> s_nOtherFrames{0};
// Button 1 ("Z") held.
std::atomic<bool> s_bDecideHeld{false};

HRESULT CountPresent(HRESULT hr)
{
    ++(GetCurrentThreadId() == s_nWindowThread ? s_nWindowPresents : s_nOtherPresents);
    return hr;
}

void CountFrame(FrameMark nMark)
{
    if (nMark == kFrameBegins && GetCurrentThreadId() != s_nWindowThread)
        ++s_nOtherFrames;
}

SHORT DecideKeys(int nKey)
{
    return nKey == 'Z' && s_bDecideHeld ? static_cast<SHORT>(0x8000) : 0;
}

// The game window's procedure, its sound requests answered here (the test loads no sounds).
LRESULT CALLBACK PausedGameWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GAME_SOUND)
        return 0;
    return MainWndProc(hWnd, uMsg, wParam, lParam);
}

// Answers messages for at most nMs (scaled) until done() holds.
template <class Done>
bool PumpUntil(Done done, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    while (!done() && GetTickCount() - nStart < ScaledWait(nMs)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    return done();
}

// What the quit question saw while it was open, and its answer.
struct BoxSeen
{
    int nBoxes = 0;
    int nWindowPresents = 0;
    int nOtherPresents = 0;
    int nOtherFrames = 0;
} s_Box;

// The quit question: open while it takes the window thread's messages (the repaint of the paused
// game's picture comes on its timer) until the window thread has shown the picture three times or
// for a while; then "いいえ".
int QuitQuestion(HWND, const char*, const char*, UINT)
{
    ++s_Box.nBoxes;
    const int nWindow = s_nWindowPresents;
    const int nOther = s_nOtherPresents;
    const int nFrames = s_nOtherFrames;
    PumpUntil([nWindow] { return s_nWindowPresents - nWindow >= 3; }, 3000);
    s_Box.nWindowPresents = s_nWindowPresents - nWindow;
    s_Box.nOtherPresents = s_nOtherPresents - nOther;
    s_Box.nOtherFrames = s_nOtherFrames - nFrames;
    return IDNO;
}

class PauseScreenTurnTest : public StageSceneTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        // The real game window in place of the fixture's.
        DestroyWindow(m_hWnd);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &PausedGameWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kGameClassName;
        ASSERT_TRUE(RegisterClassExA(&wc));
        m_hWnd = CreateWindowExA(0, kGameClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        m_hSavedMain = g_hMainWnd;
        g_hMainWnd = m_hWnd;
        s_nWindowThread = GetCurrentThreadId();
        // A windowed game on a stage, outside a test play: the close asks.
        g_SystemIni = cSystemIni();
        g_SystemIni.m_nWindowMode = 0; // no window place written
        g_Windowed = 1;
        g_GameRunning = 1;
        g_SceneManager.m_nCurScene = kSceneStage;
        m_SavedKeys = g_KeyConfig;
        SetDefaultKeyConfig(g_KeyConfig);
        SetKeyStateSource(DecideKeys);
        m_PrevBox = SetMessageBoxHook(&QuitQuestion);
        m_PrevPresent = SetPresentHook(&CountPresent);
        m_PrevMark = SetFrameMarkHook(&CountFrame);
    }
    void TearDown() override
    {
        SetFrameMarkHook(m_PrevMark);
        SetPresentHook(m_PrevPresent);
        SetMessageBoxHook(m_PrevBox);
        SetKeyStateSource(nullptr);
        g_KeyConfig = m_SavedKeys;
        g_GameRunning = 0;
        g_Windowed = 0;
        g_SceneManager.m_nCurScene = 0;
        StageSceneTest::TearDown();
        // The quit message the window posted when it was destroyed.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        g_hMainWnd = m_hSavedMain;
        UnregisterClassA(kGameClassName, GetModuleHandleA(nullptr));
    }

    // The game thread: in its turn to draw, as in its frame, it starts the screen's thread and
    // waits for it.
    static DWORD WINAPI GameThread(void* lpArg)
    {
        for (;;) {
            // The window thread may be showing the picture again (a paint).
            const cDrawTurn turn;
            if (!turn.Taken()) {
                Sleep(1);
                continue;
            }
            PlayScene& scene = *static_cast<PlayScene*>(lpArg);
            if (s_bRanking)
                scene.RunBlockingThread(thRanking, &RankingScreenProc, true);
            else
                scene.RunPause(cStageScene::kPauseMessage, 1, 0, 1, false);
            return 0;
        }
    }

    // An empty stage with the player on (2, 9).
    static void MakeStage() { g_Stage.PlaceChara(g_Stage.CellIndex(2, 9), EmptyStageAndPlayer()); }

    static inline bool s_bRanking = false;
    HWND m_hSavedMain = nullptr;
    KeyConfig m_SavedKeys;
    MessageBoxHook m_PrevBox = nullptr;
    DeviceAnswerHook m_PrevPresent = nullptr;
    FrameMarkHook m_PrevMark = nullptr;
};

TEST_P(PauseScreenTurnTest, AMessageAndTheRankingScreenWaitWhileTheQuitQuestionIsOpen)
{
    ASSERT_TRUE(Start(GetParam()));
    const FontSpec desc = TestFontDesc(16, 0);
    ASSERT_EQ(Font16.Create(&desc), 1);
    PlayScene& scene = StartStage(&MakeStage);
    scene.Play();
    for (bool bRanking : {false, true}) {
        SCOPED_TRACE(bRanking ? "the ranking screen" : "a message waiting for its key");
        s_bRanking = bRanking;
        s_bDecideHeld = false;
        s_Box = BoxSeen();
        HANDLE hGame = CreateThread(nullptr, 0, &GameThread, &scene, 0, nullptr);
        ASSERT_NE(hGame, nullptr);
        // The screen's thread draws its frames in the game thread's place.
        int nFrames = s_nOtherFrames;
        ASSERT_TRUE(PumpUntil([nFrames] { return s_nOtherFrames - nFrames >= 3; }, 5000));

        // Escape's close asks; while the question is open the screen's thread neither begins a
        // frame nor presents, and the window thread shows the paused picture.
        PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([] { return s_Box.nBoxes == 1; }, 5000));
        EXPECT_EQ(s_Box.nOtherFrames, 0);
        EXPECT_EQ(s_Box.nOtherPresents, 0);
        EXPECT_GE(s_Box.nWindowPresents, 3);
        EXPECT_TRUE(IsWindow(m_hWnd));

        // After "いいえ" the screen goes on, and ends on its key.
        nFrames = s_nOtherFrames;
        EXPECT_TRUE(PumpUntil([nFrames] { return s_nOtherFrames - nFrames >= 3; }, 5000));
        EXPECT_EQ(WaitForSingleObject(hGame, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        s_bDecideHeld = true;
        EXPECT_TRUE(PumpUntil([hGame] { return WaitForSingleObject(hGame, 0) == WAIT_OBJECT_0; }, 5000));
        DWORD nCode = 9;
        GetExitCodeThread(hGame, &nCode);
        EXPECT_EQ(nCode, 0u);
        CloseHandle(hGame);
    }
    EndStage(scene);
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, PauseScreenTurnTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& path) {
                             return std::string(path.param ? "Direct3D" : "DirectDraw");
                         });

// What the device's reset found as it began (the device's check that starts it): whether the window
// thread could take the turn to draw (no other thread held it) and how far the game thread's frame
// had gone.
struct ResetSeen
{
    int nResets = 0;
    bool bTurnFree = false;
    bool bFrameWentOn = false;
} s_Reset;
std::atomic<bool> s_bInFrame{false};
std::atomic<bool> s_bFrameWentOn{false};

HRESULT SeeReset(HRESULT hr)
{
    ++s_Reset.nResets;
    s_Reset.bTurnFree = cDrawTurn().Taken();
    s_Reset.bFrameWentOn = s_bFrameWentOn;
    return hr;
}

// The game, full screen on the Direct3D path as the window procedure sees it (the test's device
// runs in a window, so the check finds nothing to reset), made inactive; a second thread plays the
// game thread in its frame.
class ActivationTest : public PauseScreenTurnTest
{
protected:
    void SetUp() override
    {
        PauseScreenTurnTest::SetUp();
        ASSERT_TRUE(Start(1));
        g_Windowed = 0;
        g_GameActive = 0;
        SetPauseWindowFlags(&g_GameActive, &g_NameEntryDone);
        m_PrevCoop = SetCooperativeLevelHook(&SeeReset);
        m_hGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        s_Reset = ResetSeen();
        s_bInFrame = false;
        s_bFrameWentOn = false;
    }
    void TearDown() override
    {
        if (m_hGame) {
            SetEvent(m_hGo);
            g_GameActive = 1;
            PumpUntil([this] { return WaitForSingleObject(m_hGame, 0) == WAIT_OBJECT_0; }, 5000);
            CloseHandle(m_hGame);
        }
        CloseHandle(m_hGo);
        SetCooperativeLevelHook(m_PrevCoop);
        SetPauseWindowFlags(nullptr, nullptr);
        g_GameActive = 0;
        PauseScreenTurnTest::TearDown();
    }

    // The game thread: in its turn to draw, as GameLoop takes it, it waits for the game to be active
    // (the stage clear's wait) or for the test's go (a frame under way that the test holds), then
    // goes on and ends its frame.
    struct Frame
    {
        PlayScene* lpScene;
        HANDLE hGo;
    };
    static DWORD WINAPI GameThread(void* lpArg)
    {
        const Frame& frame = *static_cast<Frame*>(lpArg);
        for (;;) {
            const cDrawTurn turn;
            if (!turn.Taken()) {
                Sleep(1);
                continue;
            }
            s_bInFrame = true;
            if (frame.lpScene)
                frame.lpScene->WaitWhileInactive();
            else
                WaitForSingleObject(frame.hGo, INFINITE);
            s_bFrameWentOn = true;
            return 0;
        }
    }

    void StartFrame(PlayScene* lpScene)
    {
        m_Frame = {lpScene, m_hGo};
        m_hGame = CreateThread(nullptr, 0, &GameThread, &m_Frame, 0, nullptr);
        ASSERT_NE(m_hGame, nullptr);
        ASSERT_TRUE(PumpUntil([] { return s_bInFrame.load(); }, 5000));
    }
    bool FrameEnded() { return WaitForSingleObject(m_hGame, 0) == WAIT_OBJECT_0; }

    DeviceAnswerHook m_PrevCoop = nullptr;
    HANDLE m_hGo = nullptr;
    HANDLE m_hGame = nullptr;
    Frame m_Frame{};
};

// The stage clear waits inside its frame while the game is inactive: the game made active again is
// reset at once, in the window thread's turn (the waiting frame lends it), and the frame goes on
// after the reset.
TEST_F(ActivationTest, AFrameWaitingForTheActivationLendsItsTurnToTheReset)
{
    const FontSpec desc = TestFontDesc(16, 0);
    ASSERT_EQ(Font16.Create(&desc), 1);
    PlayScene& scene = StartStage(&MakeStage);
    scene.Play();
    StartFrame(&scene);
    // The frame waits: its turn is free (taken here for a moment, as a repaint takes it).
    ASSERT_TRUE(PumpUntil([] { return cDrawTurn().Taken(); }, 5000)) << "the waiting frame holds its turn";
    SendMessageA(m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(s_Reset.nResets, 1) << "the reset runs as the game becomes active";
    EXPECT_TRUE(s_Reset.bTurnFree) << "the reset ran under the waiting frame";
    EXPECT_FALSE(s_Reset.bFrameWentOn);
    EXPECT_TRUE(PumpUntil([this] { return FrameEnded(); }, 5000)) << "the frame goes on once the game is active";
    EXPECT_FALSE(WorkersPaused());
    EndStage(scene);
}

// A frame under way that holds its turn as the game becomes active (here: until the test lets it go
// on, after the activation): the reset is put off, the activation returns at once, and the reset
// runs once the frame has ended, before any other frame.
TEST_F(ActivationTest, AFrameUnderWayPutsTheResetOffUntilItHasEnded)
{
    StartFrame(nullptr);
    SendMessageA(m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(s_Reset.nResets, 0) << "the reset ran under the frame under way";
    EXPECT_TRUE(WorkersPaused()) << "no frame starts before the reset";
    EXPECT_EQ(g_GameActive, 1);
    SetEvent(m_hGo);
    EXPECT_TRUE(PumpUntil([this] { return FrameEnded() && s_Reset.nResets > 0 && !WorkersPaused(); }, 5000))
        << s_Reset.nResets << " resets";
    EXPECT_EQ(s_Reset.nResets, 1);
    EXPECT_TRUE(s_Reset.bTurnFree);
    EXPECT_TRUE(s_Reset.bFrameWentOn);
}

} // namespace
