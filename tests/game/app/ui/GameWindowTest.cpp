// The game window's procedure on a real window of the test: closing with and without the quit
// question, the requests of the other threads (bad sound index, the music switch, the file dialogs), a
// size entry of the system menu and another start's request to end the game.
#include "game/app/GameWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/StartupRules.h"
#include "game/display/Display.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// A hidden game window on MainWndProc, with the program's flags of a normal windowed start.
class GameWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &MainWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kGameClassName;
        ASSERT_TRUE(RegisterClassExA(&wc));
        g_GameWindow.SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, 0);
        m_hWnd = CreateWindowExA(0, kGameClassName, "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100,
                                 g_GameWindow.GetFrame().nWindowW, g_GameWindow.GetFrame().nWindowH, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        g_hMainWnd = m_hWnd;
        g_SystemIni = cSystemIni();
        g_bDirectStart = 0;
        g_TestPlay = 0;
        g_Windowed = 1;
        g_SceneManager.m_nCurScene = kSceneStage;
        ASSERT_TRUE(CreateReportLog(m_Log.File("Report_Game.txt").c_str()));
    }
    void TearDown() override
    {
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        g_hMainWnd = nullptr;
        UnregisterClassA(kGameClassName, GetModuleHandleA(nullptr));
        g_SceneManager.m_nCurScene = 0;
        g_Windowed = 0;
        // The quit message the window posted when it was destroyed.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    // True when a WM_CLOSE for the window waits in the queue (it is taken off).
    bool TakeClose()
    {
        MSG msg;
        return PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    cTempDir m_Log;
    HWND m_hWnd = nullptr;
};

} // namespace

TEST_F(GameWindowTest, CloseAsksOutsideTheTitleAndNoKeepsTheWindow)
{
    cBoxRecorder boxes;
    boxes.Answer(IDNO);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, "終了確認");
    EXPECT_TRUE(IsWindow(m_hWnd));

    boxes.Answer(IDYES);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_EQ(g_hMainWnd, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(GameWindowTest, TestPlayDirectStartTitleAndFullScreenCloseAtOnce)
{
    struct Row
    {
        const char* lpLabel;
        int bDirectStart;
        int bTestPlay;
        int bWindowed;
        int nScene;
    };
    const Row rows[] = {
        {"test play", 0, 1, 1, kSceneStage},
        {"direct start", 1, 0, 1, kSceneStage},
        {"full screen", 0, 0, 0, kSceneStage},
        {"title scene", 0, 0, 1, kSceneTitle},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        if (!IsWindow(m_hWnd)) {
            TearDown();
            SetUp();
        }
        g_bDirectStart = r.bDirectStart;
        g_TestPlay = r.bTestPlay;
        g_Windowed = r.bWindowed;
        g_SceneManager.m_nCurScene = r.nScene;
        cBoxRecorder boxes;
        SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_FALSE(IsWindow(m_hWnd));
    }
    g_bDirectStart = 0;
    g_TestPlay = 0;
}

// The options' music switch as the scene asks for it when it ends: the request goes through the
// window, which releases the running player when music is off and starts it again when it is on.
TEST_F(GameWindowTest, MusicSwitchReleasesAndStartsThePlayer)
{
    const cOptionData saved = g_OptionData;
    ASSERT_EQ(g_BgmPlayer.Init(1, g_GameBgmOgg, g_GameBgmMidi, 5, 0), 1);
    g_SceneManager.m_nLastBgm = 3;
    g_OptionData.m_bBgm = 0;
    PlayTitleBgm();
    EXPECT_EQ(g_BgmPlayer.IsEnabled(), 0);
    EXPECT_FALSE(g_BgmPlayer.Ogg().IsLoaded());
    // The scene manager sends its next music request again.
    EXPECT_EQ(g_SceneManager.m_nLastBgm, 0);
    PlayTitleBgm();
    EXPECT_EQ(g_BgmPlayer.IsEnabled(), 0);

    g_OptionData.m_bBgm = 1;
    PlayTitleBgm();
    EXPECT_EQ(g_BgmPlayer.IsEnabled(), 1);
    EXPECT_TRUE(g_BgmPlayer.Ogg().IsLoaded());
    g_BgmPlayer.Release();
    g_OptionData = saved;
}

TEST_F(GameWindowTest, FileRequestsRunTheirDialogAndEndWithTheirOutcome)
{
    struct Case
    {
        UINT uMsg;
        FileDialogKind kind;
        const char* lpTitle;
        const char* lpInitialDir;
    };
    const Case cases[] = {
        {WM_GAME_LOADSTAGE, FileDialogKind::Open, "ステージファイルの読み込み", "data\\stgk\\"},
        {WM_GAME_LOADREPLAY, FileDialogKind::Open, "リプレイファイルの読み込み", "user_data\\rplk"},
        {WM_GAME_SAVEREPLAY, FileDialogKind::Save, "リプレイファイルの保存", "user_data\\rplk\\"},
    };
    cScopedCurrentDir dir;
    g_StorySave.m_strWorldPath = "data\\stgk\\Forest.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpTitle);
        cDialogRecorder dialogs;
        dialogs.Cancel();
        cBoxRecorder boxes;
        g_DialogDone = 0;
        g_DialogResult = 1;
        SendMessageA(m_hWnd, c.uMsg, 0, 0);
        EXPECT_EQ(g_DialogDone, 1);
        EXPECT_EQ(g_DialogResult, 0);
        EXPECT_FALSE(WorkersPaused());
        EXPECT_EQ(boxes.Count(), 0u);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Last().kind, c.kind);
        EXPECT_EQ(dialogs.Last().title, c.lpTitle);
        EXPECT_EQ(dialogs.Last().initialDir, c.lpInitialDir);
        if (c.uMsg == WM_GAME_LOADSTAGE) {
            static const char kFilter[] = "StageFile ( *.stgk_*;*.rplk_* )\0*.stgk_???;*.rplk_???\0";
            EXPECT_EQ(dialogs.Last().filter, std::string(kFilter, sizeof(kFilter) - 1));
        }
        if (c.uMsg == WM_GAME_SAVEREPLAY) {
            static const char kFilter[] = "ReplayFile ( *.rplk_890 )\0*.rplk_890\0";
            EXPECT_EQ(dialogs.Last().filter, std::string(kFilter, sizeof(kFilter) - 1));
            EXPECT_EQ(dialogs.Last().defExt, "rplk_890");
            EXPECT_NE(dialogs.Last().proposed.find("\\user_data\\rplk\\Forest__"), std::string::npos);
        }
    }
    // A chosen stage that cannot be started, and a chosen replay that cannot be read, are each told
    // in one box, and the title stays.
    cDialogRecorder dialogs;
    dialogs.Choose("data\\stgk\\None.stgk_890");
    dialogs.Choose("user_data\\rplk\\None.rplk_890");
    cBoxRecorder boxes;
    SendMessageA(m_hWnd, WM_GAME_LOADSTAGE, 0, 0);
    EXPECT_EQ(g_DialogDone, 1);
    EXPECT_EQ(g_DialogResult, 0);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_FALSE(TakeClose());
    const size_t nBoxes = boxes.Count();
    SendMessageA(m_hWnd, WM_GAME_LOADREPLAY, 0, 0);
    EXPECT_EQ(g_DialogDone, 1);
    EXPECT_EQ(g_DialogResult, 0);
    EXPECT_EQ(boxes.Count(), nBoxes + 1);
    EXPECT_FALSE(TakeClose());
    g_StorySave = cStorySave();
}

TEST_F(GameWindowTest, ADirect3DWindowOffersTheSizesThatFitTheWorkArea)
{
    // The entries are made once, at the first message after a Direct3D display opened in a window.
    g_DisplayReady = 1;
    g_Display.bUseD3D = 1;
    SendMessageA(m_hWnd, WM_NULL, 0, 0);
    g_DisplayReady = 0;
    g_Display.bUseD3D = 0;
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int factors[kSizeEntryCount];
    const int nFitting = FittingSizeEntries(work, factors);
    ASSERT_GE(nFitting, 1);
    HMENU hMenu = GetSystemMenu(m_hWnd, FALSE);
    for (int i = 0; i < nFitting; ++i) {
        char szText[64] = "";
        GetMenuStringA(hMenu, static_cast<UINT>(i), szText, sizeof szText, MF_BYPOSITION);
        EXPECT_STREQ(szText, kSizeEntryTexts[factors[i] - 1]);
        EXPECT_EQ(GetMenuItemID(hMenu, i), static_cast<UINT>(factors[i]));
    }
    EXPECT_TRUE(GetMenuState(hMenu, static_cast<UINT>(nFitting), MF_BYPOSITION) & MF_SEPARATOR);
    // Under Xvfb's 1024 x 768 work area that is "100% (640*480)" alone.
    if (work.right == 1024 && work.bottom == 768) {
        EXPECT_EQ(nFitting, 1);
    }
}

TEST_F(GameWindowTest, SizeEntryResizesTheClientAndKeepsItOnTheWorkArea)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(m_hWnd, nullptr, work.right - 200, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(m_hWnd, WM_SYSCOMMAND, 1, 0);
    RECT rcClient;
    RECT rcWindow;
    GetClientRect(m_hWnd, &rcClient);
    GetWindowRect(m_hWnd, &rcWindow);
    EXPECT_EQ(rcClient.right, 640);
    EXPECT_EQ(rcClient.bottom, 480);
    EXPECT_EQ(rcWindow.left, work.right - 640);
}

TEST_F(GameWindowTest, AcceptedCloseSavesThePlacementUnlessMinimised)
{
    cScopedCurrentDir cwd;
    ASSERT_TRUE(CreateDirectoryA("user_data", nullptr));
    g_SystemIni.m_nWindowMode = 1;
    g_GameRunning = 1;
    g_TestPlay = 1;
    SetWindowPos(m_hWnd, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    cWindowPlacement saved;
    ASSERT_TRUE(saved.LoadFromPath("user_data\\Window.dat"));
    EXPECT_EQ(saved.m_nX, 120);
    EXPECT_EQ(saved.m_nY, 80);
    EXPECT_EQ(saved.m_nWidth, 640);
    EXPECT_EQ(saved.m_nHeight, 480);
    EXPECT_EQ(saved.m_bMaximised, 0);

    // A minimised window leaves the file as it was.
    TearDown();
    SetUp();
    g_TestPlay = 1;
    g_SystemIni.m_nWindowMode = 1;
    const std::string before = ReadFileBytes("user_data\\Window.dat");
    ShowWindow(m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(m_hWnd));
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_EQ(ReadFileBytes("user_data\\Window.dat"), before);
    g_SystemIni.m_nWindowMode = 0;
    g_GameRunning = 0;
    g_TestPlay = 0;
}

namespace {
// The stage scene's pause thread, which waits (as a message of the stage waits for its key) until it
// is asked to end.
std::atomic<bool> s_bPauseReading{false};
unsigned __stdcall PauseUntilAskedToEnd(void*)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    s_bPauseReading = true;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
    return 1;
}
} // namespace

// A close accepted while a message of the stage waits on the pause thread and the game is inactive
// (another start's question, or another program, took the activation): the close is put off for
// the pause thread, and the stage, which would ask for it again on its next frame, runs no frame.
// The window thread's loop closes the game once the pause thread has ended, asking nothing more,
// whatever asked for the close.
TEST_F(GameWindowTest, AnAcceptedCloseIsCarriedOutOnceThePauseThreadHasEnded)
{
    const struct
    {
        const char* lpLabel;
        UINT uMsg;
        int bWindowed;
        size_t nQuestions;
    } rows[] = {
        {"another start's request", WM_GAME_END, 1, 0},
        {"the close in full screen", WM_CLOSE, 0, 0},
        {"the close box in a window, はい", WM_CLOSE, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        if (!IsWindow(m_hWnd)) {
            TearDown();
            SetUp();
        }
        g_Windowed = row.bWindowed;
        cBoxRecorder boxes(IDYES);
        cStageScene scene;
        g_pStageScene = &scene;
        s_bPauseReading = false;
        ASSERT_EQ(thPause.Start(&PauseUntilAskedToEnd, nullptr), 1);
        while (!s_bPauseReading.load())
            Sleep(1);

        if (row.uMsg == WM_GAME_END) {
            EXPECT_EQ(SendMessageA(m_hWnd, WM_GAME_END, 0, 0), kEndAnswer);
            EXPECT_TRUE(EndAsked());
            // A turn of the window thread's loop sends the close.
            CloseWhenDue();
        } else {
            SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        }
        EXPECT_TRUE(IsWindow(m_hWnd));
        EXPECT_EQ(scene.m_bExit, 1) << "the pause thread was asked to end";
        ASSERT_EQ(WaitForSingleObject(thPause.Handle(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
        thPause.WaitClose();
        CloseWhenDue();
        EXPECT_FALSE(IsWindow(m_hWnd));
        EXPECT_EQ(boxes.Count(), row.nQuestions);
        EXPECT_FALSE(EndAsked());
        g_pStageScene = nullptr;
    }
}

namespace {
std::atomic<bool> s_bWaitingForActivation{false};
std::atomic<bool> s_bFrameWentOn{false};
// The game thread in a frame of the stage that waits for the game to be active (the clear's wait).
unsigned __stdcall FrameWaitingForTheActivation(void* lpScene)
{
    const cDrawTurn turn;
    s_bWaitingForActivation = true;
    static_cast<cStageScene*>(lpScene)->WaitWhileInactive();
    s_bFrameWentOn = true;
    return 1;
}
} // namespace

// The game closed while inactive, its game thread in the stage clear's wait for the activation: the
// wait ends with the close, and the game thread ends by itself (it was ended by force 10 s later,
// the rest of its frame undone).
TEST_F(GameWindowTest, TheCloseEndsTheClearsWaitForTheActivation)
{
    g_Windowed = 0;
    g_GameActive = 0;
    SetPauseWindowFlags(&g_GameActive, &g_NameEntryDone);
    cStageScene scene;
    g_pStageScene = &scene;
    s_bWaitingForActivation = false;
    s_bFrameWentOn = false;
    ASSERT_EQ(thGame.Start(&FrameWaitingForTheActivation, &scene), 1);
    while (!s_bWaitingForActivation.load())
        Sleep(1);
    cBoxRecorder boxes;
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_FALSE(thGame.IsRunning());
    EXPECT_TRUE(s_bFrameWentOn) << "the game thread was ended by force inside its wait";
    EXPECT_EQ(boxes.Count(), 0u);
    SetPauseWindowFlags(nullptr, nullptr);
    g_pStageScene = nullptr;
}

// The end of the Windows session (a log-off or shutdown; Wine's wineboot -e) is asked as the close
// asks: in a window outside the title by the quit question, whose いいえ refuses it; inside one of the
// game's boxes not at all, and refused. Agreed, WM_ENDSESSION ends the game as its close does before
// it answers (the system then ends the process): the window's place is written and the window goes.
TEST_F(GameWindowTest, TheSessionsEndIsAskedAsTheCloseAndEndsTheGameAsItDoes)
{
    const struct
    {
        const char* lpLabel;
        int bWindowed;
        bool bBoxOpen;
        int nAnswer;
        size_t nQuestions;
        bool bAgreed;
    } rows[] = {
        {"in a window, はい", 1, false, IDYES, 1, true},
        {"in a window, いいえ", 1, false, IDNO, 1, false},
        {"in full screen", 0, false, 0, 0, true},
        {"a box of the game open", 1, true, 0, 0, false},
    };
    cScopedCurrentDir cwd;
    ASSERT_TRUE(CreateDirectoryA("user_data", nullptr));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        if (!IsWindow(m_hWnd)) {
            TearDown();
            SetUp();
        }
        DeleteFileA("user_data\\Window.dat");
        g_SystemIni.m_nWindowMode = 1;
        g_GameRunning = 1;
        g_Windowed = row.bWindowed;
        SetWindowPos(m_hWnd, nullptr, 130, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        cBoxRecorder boxes;
        boxes.Answer(row.nAnswer);
        if (row.bBoxOpen)
            EnterWindowBox();
        const LRESULT nAgreed = SendMessageA(m_hWnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        if (row.bBoxOpen)
            LeaveWindowBox();
        EXPECT_EQ(nAgreed != 0, row.bAgreed);
        EXPECT_EQ(boxes.Count(), row.nQuestions);
        SendMessageA(m_hWnd, WM_ENDSESSION, row.bAgreed, ENDSESSION_LOGOFF);
        EXPECT_EQ(IsWindow(m_hWnd) == FALSE, row.bAgreed);
        cWindowPlacement saved;
        EXPECT_EQ(saved.LoadFromPath("user_data\\Window.dat") == 1, row.bAgreed);
        EXPECT_EQ(saved.m_nX, row.bAgreed ? 130 : cWindowPlacement().m_nX);
        EXPECT_EQ(boxes.Count(), row.nQuestions);
    }
    g_SystemIni.m_nWindowMode = 0;
    g_GameRunning = 0;
}

namespace {
// What the game window answered to a message sent to it while its file dialog was open.
struct SentDuringDialog
{
    HWND hWnd = nullptr;
    UINT uMsg = 0;
    LRESULT nAnswer = 0;
    bool bWindowStayed = false;
} s_DuringDialog;

BOOL SendDuringDialog(FileDialogKind, OPENFILENAMEA*)
{
    s_DuringDialog.nAnswer = SendMessageA(s_DuringDialog.hWnd, s_DuringDialog.uMsg, 0, ENDSESSION_LOGOFF);
    s_DuringDialog.bWindowStayed = IsWindow(s_DuringDialog.hWnd) != FALSE;
    return FALSE;
}
} // namespace

// A close or the session's end that comes while the window thread answers another thread's request
// (here the replay file dialog of a stage): the sender waits for this thread, so the game cannot end
// under the request. The player's close is dropped without its question, as while a box is open;
// the session's end is refused.
TEST_F(GameWindowTest, NoCloseNorSessionEndIsTakenDuringAnotherThreadsRequest)
{
    const struct
    {
        const char* lpLabel;
        UINT uMsg;
    } rows[] = {
        {"the close box", WM_CLOSE},
        {"the session's end", WM_QUERYENDSESSION},
    };
    cScopedCurrentDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cBoxRecorder boxes(IDYES);
        s_DuringDialog = SentDuringDialog();
        s_DuringDialog.hWnd = m_hWnd;
        s_DuringDialog.uMsg = row.uMsg;
        const FileDialogHook previous = SetFileDialogHook(&SendDuringDialog);
        SendMessageA(m_hWnd, WM_GAME_LOADREPLAY, 0, 0);
        SetFileDialogHook(previous);
        EXPECT_TRUE(s_DuringDialog.bWindowStayed);
        EXPECT_EQ(s_DuringDialog.nAnswer, 0);
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_TRUE(IsWindow(m_hWnd));
        EXPECT_EQ(g_DialogDone, 1);
    }
}

// The requests with a bad index close the game as a fault does, which stays requested for the rest of
// the run (no quit question is asked after it): they come last.
TEST_F(GameWindowTest, BadSoundIndexIsReportedPlaysSlotZeroAndClosesTheGame)
{
    g_SoundSlots.assign(3, SoundSlot{});
    SendMessageA(m_hWnd, WM_GAME_SOUND, 3, 0);
    bool bFound = false;
    for (const std::string& line : ReadFileLines(m_Log.File("Report_Game.txt")))
        bFound = bFound || line.rfind("err V[3] ( 3 , ", 0) == 0;
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(TakeClose());
    // A good index closes nothing.
    SendMessageA(m_hWnd, WM_GAME_SOUND, 2, 0);
    EXPECT_FALSE(TakeClose());
    g_SoundSlots.clear();
}

TEST_F(GameWindowTest, MusicRequestsCheckTheirIndexes)
{
    ASSERT_GE(g_SystemData.m_vMusic.Size(), 4);
    g_SystemData.m_vMusic.At(0) = 0;
    SendMessageA(m_hWnd, WM_GAME_BGM, 0, 0);
    EXPECT_FALSE(TakeClose());
    // A database music index outside the table is a fault: reported, entry 0 used, game closed.
    SendMessageA(m_hWnd, WM_GAME_BGM, 4, 100000);
    EXPECT_TRUE(TakeClose());
    EXPECT_EQ(g_StorySave.m_nBgm, 100000);
    g_StorySave.m_nBgm = 0;
}

namespace {
// The answers a running game's window gives to another start's request to end, in order: first
// another answer (a full-screen game's display driver answers for it as it leaves the screen).
int s_nEndAsked = 0;
LRESULT CALLBACK AnswersLate(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GAME_END)
        return ++s_nEndAsked == 1 ? 0 : kEndAnswer;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
constexpr char kAnswersLateClass[] = "AnswersLate";
} // namespace

// The running game's window stands in as a window of the class AnswersLate.
class AnotherStartsRequest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &AnswersLate;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kAnswersLateClass;
        ASSERT_TRUE(RegisterClassA(&wc));
        s_nEndAsked = 0;
    }
    void TearDown() override { UnregisterClassA(kAnswersLateClass, GetModuleHandleA(nullptr)); }
};

// Another start's request to end the running game is asked again while the window answers
// otherwise (it ended the game at once by force, keeping nothing), within its time.
TEST_F(AnotherStartsRequest, IsAskedAgainUntilTheGameTakesIt)
{
    HWND hWnd = CreateWindowA(kAnswersLateClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_TRUE(AskRunningGameToEnd(hWnd));
    EXPECT_EQ(s_nEndAsked, 2);
    DestroyWindow(hWnd);
    EXPECT_FALSE(AskRunningGameToEnd(hWnd)) << "a window gone";
}

namespace {
// A game window on a busy machine: its thread looks at its messages once, is then kept from them
// for longer than the system takes for hung, and then answers.
struct cSlowWindow {
    HWND hWnd = nullptr;
    HANDLE hCreated = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD nBusyMs = 0;
};
DWORD WINAPI RunSlowWindow(void* lpParam)
{
    auto* lpSlow = static_cast<cSlowWindow*>(lpParam);
    lpSlow->hWnd = CreateWindowA(kAnswersLateClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    SetEvent(lpSlow->hCreated);
    Sleep(lpSlow->nBusyMs);
    while (IsWindow(lpSlow->hWnd) && GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
} // namespace

// A running game whose window has not come to its messages for seconds (starved on a busy machine)
// is waited for, not ended by force at once as hung: ended by force, it keeps nothing.
TEST_F(AnotherStartsRequest, WaitsForAGameThatIsOnlySlow)
{
    cSlowWindow slow;
    slow.nBusyMs = 7000;
    HANDLE hThread = CreateThread(nullptr, 0, &RunSlowWindow, &slow, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(slow.hCreated, 10000), WAIT_OBJECT_0);
    Sleep(6000);
    s_nEndAsked = 1;
    EXPECT_TRUE(AskRunningGameToEnd(slow.hWnd));
    EXPECT_EQ(s_nEndAsked, 2);
    PostMessageA(slow.hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
    CloseHandle(hThread);
    CloseHandle(slow.hCreated);
}
