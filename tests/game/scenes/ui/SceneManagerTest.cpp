/*
 * Drives the scene manager frame by frame and checks which scenes it creates, keeps and destroys,
 * and what it posts or sends to the game window. Logging menu scenes stand in for the title and
 * the world map, and a window of the test's own stands in for the main window. Clock and key state
 * are injected, so results don't depend on real time or the keyboard. Scenes and window procedure
 * write into file-level logs that the tests compare; the fixture empties these and resets the
 * manager before each test.
 */
#include "game/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/FrameTimer.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/StageScene.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/support/BoxRecorder.h"

namespace {

struct Request
{
    UINT uMsg;
    WPARAM wParam;
    // Lets whole request lists be compared with EXPECT_EQ; lParam is neither stored nor compared.
    bool operator==(const Request& o) const { return uMsg == o.uMsg && wParam == o.wParam; }
};

std::vector<Request> s_Requests;
std::vector<std::string> s_Log;
DWORD s_nNow;
bool s_bRightHeld;

LRESULT CALLBACK TestGameWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // No test pumps messages, so a request reaches this list only when it is sent, not posted.
    if (uMsg == WM_GAME_SOUND || uMsg == WM_GAME_BGM) {
        s_Requests.push_back({uMsg, wParam});
        return 1;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

DWORD TestClock()
{
    // Time stands still except for the 5 ms that each cTestScene frame adds.
    return s_nNow;
}

SHORT TestKeys(int nKey)
{
    // The high bit is the "key is down" bit, as in GetAsyncKeyState.
    return nKey == VK_RIGHT && s_bRightHeld ? static_cast<SHORT>(0x8000) : 0;
}

// A menu scene that logs its steps; its menu leaves for m_nLeaveTo when that is set.
class cTestScene : public cGameScene
{
public:
    explicit cTestScene(int nType) : m_nType(nType)
    {
        // The cast turns a member of this class into the base's handler type, which is valid
        // because the handler is called on a cTestScene. Menu is then what runs in state 1.
        SetHandlers({static_cast<Handler>(&cTestScene::Menu)});
    }
    // Logged so that a test can see when the manager drops a scene, and in which order to the next
    // one's init.
    ~cTestScene() override { s_Log.push_back("destroy " + std::to_string(m_nType)); }

    void Frame() override
    {
        s_nNow += 5; // 5 ms of processing per frame
        RunFrame(3);
    }
    void Init() override
    {
        // Logged before the throw, so a failing init still leaves its line.
        s_Log.push_back("init " + std::to_string(m_nType));
        if (s_bThrowInInit)
            throw "init failed";
    }
    void FadeIn() override
    {
        s_Log.push_back("fade-in");
        StepFadeIn();
    }
    void Menu()
    {
        ++m_nMenuFrames;
        // The input as the scene sees it, after the manager's polling and repeat filter.
        m_wSeenDir = g_Pads.At(0).m_wDir;
        s_Log.push_back("menu");
        // The target stays set after leaving, so a test that keeps the object must put it back to
        // -1.
        if (m_nLeaveTo >= 0) {
            g_SceneManager.m_nNextScene = m_nLeaveTo;
            EnterState(2);
        }
    }
    void FadeOut() override
    {
        s_Log.push_back("fade-out");
        StepFadeOut(m_nType);
    }

    // Static because the manager creates the scene inside its own Frame, before a test could reach
    // the object.
    static inline bool s_bThrowInInit = false;
    int m_nType;
    int m_nLeaveTo = -1;
    int m_nMenuFrames = 0;
    uint16_t m_wSeenDir = 0;
};

cGameScene* MakeTitle() { return new cTestScene(kSceneTitle); }
cGameScene* MakeWorldMap() { return new cTestScene(kSceneWorldMap); }
cGameScene* MakeStage() { return new cStageScene(); }

class SceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestGameWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KestrelTestGameWindow";
        // The class stays registered after the first test; later calls fail harmlessly, so the
        // result is not checked and only the window is.
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA("KestrelTestGameWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        m_hSavedMain = g_hMainWnd;
        g_hMainWnd = m_hWnd;
        s_Requests.clear();
        s_Log.clear();
        s_nNow = 1000;
        s_bRightHeld = false;
        cTestScene::s_bThrowInInit = false;
        SetMillisecondSource(TestClock);
        // Done once the test clock is in place, so no real time carries over into the timers.
        ResetFrameTimers();
        SetKeyStateSource(TestKeys);
        m_SavedConfig = g_KeyConfig;
        SetDefaultKeyConfig(g_KeyConfig);
        g_Pads.At(0) = cPadState();
        g_Pads.At(0).SetRepeat(18, 6);
        g_Pads.At(0).InitButtonMasks();
        m_Previous[kSceneTitle] = RegisterSceneFactory(kSceneTitle, MakeTitle);
        m_Previous[kSceneWorldMap] = RegisterSceneFactory(kSceneWorldMap, MakeWorldMap);
        // No factory for the stage: a test that wants one registers it itself. The previous
        // factories are kept for TearDown.
        m_Previous[kSceneStage] = RegisterSceneFactory(kSceneStage, nullptr);
        g_SceneManager.DestroyAll();
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneTitle;
        g_SceneManager.m_nLastBgm = 0;
        g_SceneManager.m_bLastBgmLoop = 0;
        g_SystemIni.m_nShowFps = 0;
    }

    void TearDown() override
    {
        // Scenes go first, while the test window is still the main window.
        g_SceneManager.DestroyAll();
        RegisterSceneFactory(kSceneTitle, m_Previous[kSceneTitle]);
        RegisterSceneFactory(kSceneWorldMap, m_Previous[kSceneWorldMap]);
        RegisterSceneFactory(kSceneStage, m_Previous[kSceneStage]);
        SetKeyStateSource(nullptr);
        SetMillisecondSource(nullptr);
        g_KeyConfig = m_SavedConfig;
        g_SystemIni.m_nShowFps = 0;
        g_hMainWnd = m_hSavedMain;
        DestroyWindow(m_hWnd);
    }

    // Removes a WM_CLOSE posted to the test window; true when there was one.
    bool TakeClose()
    {
        MSG msg;
        // Taking the message off the queue keeps it from DefWindowProcA, which would destroy the
        // window. One call removes one message, so a second call tells whether another was posted.
        return PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    // The cast holds because MakeTitle alone fills this slot; null stays null when there is no
    // title.
    cTestScene* Title() { return static_cast<cTestScene*>(g_SceneManager.Scene(kSceneTitle)); }

    HWND m_hWnd = nullptr;
    HWND m_hSavedMain = nullptr;
    KeyConfig m_SavedConfig;
    SceneFactory m_Previous[kSceneTypeCount] = {};
};

} // namespace

TEST_F(SceneManagerTest, FirstFrameRunsInitAndFadeInThenSwitches)
{
    // With no display started the fade-in is over in one step, so the second frame is already at
    // the menu.
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(s_Log, (std::vector<std::string>{"init 0", "fade-in"}));
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(Title()->State(), 1);
    EXPECT_EQ(s_Log.back(), "menu");

    // Leaving for the world map: the fade-out hands over, the next frame swaps the scenes.
    Title()->m_nLeaveTo = kSceneWorldMap;
    g_SceneManager.Frame(); // menu: enters the fade-out
    g_SceneManager.Frame(); // fade-out
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneWorldMap);
    EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneTitle);
    // Emptied so that the comparison below shows the swap alone: the old scene is destroyed before
    // the new one's init.
    s_Log.clear();
    g_SceneManager.Frame();
    EXPECT_EQ(s_Log, (std::vector<std::string>{"destroy 0", "init 1", "fade-in"}));
    EXPECT_EQ(g_SceneManager.Scene(kSceneTitle), nullptr);
}

TEST_F(SceneManagerTest, SceneNamingItsOwnTypeKeepsItsObject)
{
    g_SceneManager.Frame();
    g_SceneManager.Frame();
    cTestScene* lpTitle = Title();
    lpTitle->m_nLeaveTo = kSceneTitle;
    g_SceneManager.Frame();
    g_SceneManager.Frame();
    // The fade-out has handed over to the same type. The fifth frame doesn't reach the menu, so
    // the count stays at 2, from frames two and three.
    lpTitle->m_nLeaveTo = -1;
    g_SceneManager.Frame();
    EXPECT_EQ(Title(), lpTitle);
    EXPECT_EQ(lpTitle->m_nMenuFrames, 2);
    EXPECT_EQ(std::count(s_Log.begin(), s_Log.end(), "destroy 0"), 0);
}

TEST_F(SceneManagerTest, FailedInitClosesTheGameAndTheFrameGoesOn)
{
    cTestScene::s_bThrowInInit = true;
    // The exception doesn't leave Frame, which still returns true; the posted WM_CLOSE carries the
    // failure.
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(s_Log, (std::vector<std::string>{"init 0", "fade-in"}));
    EXPECT_TRUE(TakeClose());
}

TEST_F(SceneManagerTest, TypesWithoutSceneLeaveNone)
{
    cBoxRecorder boxes;
    g_SceneManager.Frame();
    ASSERT_NE(Title(), nullptr);

    // Without a registered stage scene: one error-log line naming it, WM_CLOSE, no scene, no box.
    cErrorLogCapture log;
    g_SceneManager.m_nCurScene = kSceneStage;
    g_SceneManager.Frame();
    EXPECT_TRUE(log.Has("no scene of type 4 (ステージ)"));
    EXPECT_TRUE(TakeClose());
    EXPECT_EQ(Title(), nullptr);
    EXPECT_EQ(g_pStageScene, nullptr);
    // The type is still the stage, but the failure is reported once: no second close and no second
    // log line.
    g_SceneManager.Frame();
    EXPECT_FALSE(TakeClose());
    EXPECT_EQ(log.Lines().size(), 1u);

    const int kOutside[] = {-1, 6, 7};
    for (int nType : kOutside) {
        // Back to the title first, so each outside type has a live scene to drop.
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.Frame();
        ASSERT_NE(Title(), nullptr);
        g_SceneManager.m_nCurScene = nType;
        EXPECT_TRUE(g_SceneManager.Frame()) << nType;
        EXPECT_EQ(Title(), nullptr) << nType;
    }
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(TakeClose());

    // Once a stage scene is registered it becomes the running stage.
    RegisterSceneFactory(kSceneStage, MakeStage);
    g_SceneManager.m_nCurScene = kSceneStage;
    g_SceneManager.Frame();
    ASSERT_NE(g_pStageScene, nullptr);
    EXPECT_EQ(static_cast<cGameScene*>(g_pStageScene), g_SceneManager.Scene(kSceneStage));
    g_SceneManager.SwitchScene(kSceneTitle);
    EXPECT_EQ(g_pStageScene, nullptr);
}

TEST_F(SceneManagerTest, FramePollsAndFiltersInput)
{
    s_bRightHeld = true;
    g_SceneManager.Frame(); // init and fade-in
    g_SceneManager.Frame();
    EXPECT_EQ(Title()->m_wSeenDir, 0); // held since the first frame: repeat not yet due
    // One frame released makes the next hold a new press, which passes the filter at once as
    // direction 2.
    s_bRightHeld = false;
    g_SceneManager.Frame();
    s_bRightHeld = true;
    g_SceneManager.Frame();
    EXPECT_EQ(Title()->m_wSeenDir, 2);
}

TEST_F(SceneManagerTest, ProcessingTimeAverageEverySixteenFrames)
{
    g_SystemIni.m_nShowFps = 2;
    for (int i = 0; i < 15; ++i)
        g_SceneManager.Frame();
    EXPECT_EQ(g_SceneManager.FpsAverage(), 0);
    // The sixteenth frame completes the average: 16 frames of 5 ms are 80 ms, and 80 / 16 = 5.
    g_SceneManager.Frame();
    EXPECT_EQ(g_SceneManager.FpsAverage(), 5);
}

TEST_F(SceneManagerTest, SoundAndMusicRequests)
{
    // Effect 3 arrives as 19 and system sound 2 as 2; effects 0 and -1 send nothing.
    PlaySoundEffect(3);
    PlaySoundEffect(0);
    PlaySoundEffect(-1);
    PlaySystemSound(2);
    EXPECT_EQ(s_Requests, (std::vector<Request>{{WM_USER + 5, 19}, {WM_USER + 5, 2}}));

    s_Requests.clear();
    // The order of the rows matters, since each is judged against the music requested before it.
    // The third has another code yet is not sent, so music number and loop flag decide, not the
    // code.
    const struct
    {
        int nBgm, bLoop, nCode;
        bool bSent;
    } rows[] = {
        {5, 1, 1, true},  {5, 1, 1, false}, {5, 1, 2, false}, // the same looping music plays on
        {5, 0, 1, true},  {5, 0, 1, true},                   // without looping: again
        {0, 1, 0, true},  {0, 1, 0, true},                   // no music: always sent
        {7, 1, 3, true},
    };
    size_t nExpected = 0;
    for (const auto& row : rows) {
        g_SceneManager.RequestBgm(row.nBgm, row.bLoop, row.nCode);
        if (row.bSent)
            ++nExpected;
        ASSERT_EQ(s_Requests.size(), nExpected) << row.nBgm << "/" << row.bLoop;
        if (row.bSent) {
            EXPECT_EQ(s_Requests.back(), (Request{WM_USER + 6, static_cast<WPARAM>(row.nCode)}));
        }
    }
    // The music number is remembered, not the code 3 that was sent with it.
    EXPECT_EQ(g_SceneManager.m_nLastBgm, 7);
}
