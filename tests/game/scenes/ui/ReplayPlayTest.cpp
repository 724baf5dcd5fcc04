// A replay's whole road on the game window's procedure: a directly started stage played with
// injected keys, saved by F1 through the file dialog (answered here), loaded by the title's
// "リプレイ" and played back frame by frame, starting again at its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/Path.h"
#include "game/app/GameProgram.h"
#include "game/app/RecordOps.h"
#include "game/objects/FlowInst.h"
#include "game/objects/MoveCommands.h"
#include "game/scenes/Replay.h"
#include "game/scenes/TitleScene.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Move.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"

namespace
{
bool s_bRight = false;
bool s_bF1 = false;

SHORT Keys(int nKey)
{
    const bool bHeld = (nKey == VK_RIGHT && s_bRight) || (nKey == VK_F1 && s_bF1);
    return bHeld ? static_cast<SHORT>(0x8000) : 0;
}

LRESULT CALLBACK GameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_GameWindow.WndProc(hWnd, uMsg, wParam, lParam);
}

// A "常時" flow walking right at 2 dots a frame while the right key is held.
cEdFlow WalkRightFlow()
{
    cEdCmd cmd;
    cmd.m_bySet = 0;
    cmd.m_byKind = static_cast<int8_t>(kCmdStraightMove);
    cmd.m_sTime = 1;
    cmd.m_vParams.assign(static_cast<size_t>(std::max(cmd.ParamCount(), 0)), 0);
    cmd.m_spMove = boost::make_shared<cEdMove>();
    cmd.m_spMove->m_bUntilTarget = 0;
    cmd.m_spMove->m_byDirection = static_cast<uint8_t>(kDirRight);
    cmd.m_spMove->m_sSpeed = 20;
    cEdFlowKey key;
    key.m_bbKeys.At(2) = 1;
    key.m_bPressUnlimited = 1;
    key.m_sPressMin = 1;
    key.m_sPressMax = 30;
    cEdFlow flow;
    flow.m_byTrigger = 0;
    flow.m_vCmd.push_back(cmd);
    flow.m_vKey.push_back(key);
    flow.m_bKeyHoldRepeat = 1;
    return flow;
}

class ReplayPlayTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        SetKeyStateSource(Keys);
        SetStageLoadProgram(StageLoadProgram::Game);
        g_SystemData.m_bSpacePause = 0;
        g_SystemData.m_bTestFlowsAlways = 1;
        g_SystemData.m_bReplaySave = 1;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &GameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ReplayTestGame";
        RegisterClassA(&wc);
        m_hGame = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 100, 50, 646, 509, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        ASSERT_NE(m_hGame, nullptr);
        m_hPrevMain = g_hMainWnd;
        g_hMainWnd = m_hGame;
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("data\\stgk", nullptr);
        // The system sounds' slots, silent (a slot outside them closes the game as a fault).
        m_SavedSlots = g_SoundSlots;
        g_SoundSlots.assign(17, SoundSlot{});
    }
    void TearDown() override
    {
        s_bRight = s_bF1 = false;
        SetKeyStateSource(nullptr);
        g_hMainWnd = m_hPrevMain;
        DestroyWindow(m_hGame);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        g_SceneManager.m_nTitleCmd = 0;
        g_SceneManager.m_nPlayMode = 0;
        g_Replay.Clear();
        g_LastReplay.Clear();
        g_SoundSlots = m_SavedSlots;
        StageFixture::TearDown();
    }
    void Frame()
    {
        g_SceneManager.PollInput(g_Pads);
        Scene().UpdatePlay();
    }
    std::pair<double, double> Pos() { return {Player().m_dX, Player().m_dY}; }
    // data\stgk\Walk-1.stgk_890: a floor, the player walking right while the key is held.
    void WriteWalkStage()
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(30, 15, 0, 0), 1);
        for (int x = 0; x < 30; ++x)
            PlaceBlock(x, 12, BlockRec());
        cEdChara player = PlayerRec();
        player.m_vFlow.push_back(WalkRightFlow());
        PlaceChara(2, 11, player);
        ASSERT_EQ(g_Stage.SaveToPath("data\\stgk\\Walk-1.stgk_890"), 1);
    }
    // A new stage scene entered as Init enters one from another scene (without the pictures).
    void Enter()
    {
        g_pStageScene = nullptr;
        delete m_lpScene;
        m_lpScene = new cStageScene();
        g_pStageScene = m_lpScene;
        Scene().EnterReset();
        if (!IsReplayPlaying())
            Scene().TakeLife(g_StorySave);
        ASSERT_EQ(Scene().SetStage(0, 1), 1);
    }

    // Whether a close was posted to the game window (taken off its queue).
    bool CloseAsked()
    {
        MSG msg;
        return PeekMessageA(&msg, m_hGame, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
    // The walk stage started directly, as the editor's test play starts it, and entered.
    void StartWalkDirectly()
    {
        g_bDirectStart = 1;
        g_SceneManager.m_nTitleCmd = 3;
        g_SceneManager.m_nPlayMode = 2;
        ASSERT_EQ(StartStageFromFile("data\\stgk\\Walk-1.stgk_890", 0), 1);
        Enter();
    }
    // A walk saved as user_data\rplk\walk.rplk_890 with F1 after 30 frames of a direct start, then
    // loaded by the title's "リプレイ" and entered.
    void SaveAndLoadWalkReplay(cDialogRecorder& dialogs)
    {
        ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
        ASSERT_NO_FATAL_FAILURE(StartWalkDirectly());
        for (int i = 0; i < 30; ++i)
            Frame();
        dialogs.Choose("user_data\\rplk\\walk.rplk_890");
        s_bF1 = true;
        Frame();
        s_bF1 = false;
        ASSERT_TRUE(FileExists("user_data\\rplk\\walk.rplk_890"));
        g_bDirectStart = 0;
        g_SceneManager.m_nTitleCmd = 4;
        g_SceneManager.m_nPlayMode = 3;
        dialogs.Choose("user_data\\rplk\\walk.rplk_890");
        ASSERT_EQ(LoadReplayViaDialog(), 1);
        Enter();
    }

    cScopedCurrentDir m_Dir;
    cVector<SoundSlot> m_SavedSlots;
    HWND m_hGame = nullptr;
    HWND m_hPrevMain = nullptr;
};
} // namespace

TEST_F(ReplayPlayTest, ASavedAttemptPlaysBackFrameByFrameAndStartsAgainAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());

    // A direct start played with the keys: standing, walking, standing. (The file of a numbered
    // world gives the world base path "data\stgk\Walk." that names the replay.)
    ASSERT_NO_FATAL_FAILURE(StartWalkDirectly());
    const std::pair<double, double> start = Pos();
    std::vector<std::pair<double, double>> played;
    for (int i = 0; i < 70; ++i) {
        s_bRight = i >= 15 && i < 45;
        Frame();
        played.push_back(Pos());
    }
    EXPECT_GT(played.back().first, start.first + 40);
    EXPECT_EQ(g_Replay.FrameCount(), 70);

    // F1: the save dialog proposes a name of the stage in user_data\rplk and writes the choice.
    cDialogRecorder dialogs;
    dialogs.Choose("user_data\\rplk\\walk.rplk_890");
    s_bF1 = true;
    Frame();
    s_bF1 = false;
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Last().kind, FileDialogKind::Save);
    EXPECT_NE(dialogs.Last().proposed.find("\\user_data\\rplk\\Walk__"), std::string::npos) << dialogs.Last().proposed;
    EXPECT_NE(dialogs.Last().proposed.find(".rplk_890"), std::string::npos);
    EXPECT_EQ(dialogs.Last().defExt, "rplk_890");
    EXPECT_EQ(g_DialogResult, 1);
    ASSERT_TRUE(FileExists("user_data\\rplk\\walk.rplk_890"));
    EXPECT_EQ(g_Replay.FrameCount(), 70) << "the frame of the key records nothing";

    // The title's "リプレイ": the file is loaded through the load dialog.
    g_bDirectStart = 0;
    g_SceneManager.m_nTitleCmd = 4;
    g_SceneManager.m_nPlayMode = 3;
    dialogs.Choose("user_data\\rplk\\walk.rplk_890");
    ASSERT_EQ(LoadReplayViaDialog(), 1);
    EXPECT_EQ(dialogs.Last().kind, FileDialogKind::Open);
    EXPECT_EQ(g_PlayStagePath, "user_data\\rplk\\walk.rplk_890");

    // Played back with the pads ignored (right held throughout): the same positions.
    Enter();
    EXPECT_EQ(Pos(), start);
    s_bRight = true;
    for (int i = 0; i < 70; ++i) {
        Frame();
        ASSERT_EQ(Pos(), played[i]) << "frame " << i;
    }
    // At the end of the log the stage starts again from its start display.
    Frame();
    EXPECT_EQ(Scene().State(), 1);
    EXPECT_EQ(Pos(), start);
    while (Scene().State() == 1)
        Scene().StartDisplay();
    for (int i = 0; i < 20; ++i) {
        Frame();
        ASSERT_EQ(Pos(), played[i]) << "again, frame " << i;
    }
}

// An attempt at a later stage of a numbered world starts with the world score and sums of the
// stages before it; its replay starts with the same, from its first frame and again after it
// starts by itself (the status line's world score and the result box show them).
TEST_F(ReplayPlayTest, AReplayStartsWithTheWorldValuesOfItsAttempt)
{
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
    // A free play of the world, its next stage started in the same scene with what the first gave.
    g_bDirectStart = 0;
    g_SceneManager.m_nTitleCmd = 3;
    g_SceneManager.m_nPlayMode = 2;
    ASSERT_EQ(StartStageFromFile("data\\stgk\\Walk-1.stgk_890", 0), 1);
    Enter();
    g_StorySave.m_nWorldScore = 500;
    g_StorySave.m_nSumClearTime = 1234;
    ASSERT_EQ(Scene().SetStage(1, 1), 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    cDialogRecorder dialogs;
    dialogs.Choose("user_data\\rplk\\next.rplk_890");
    s_bF1 = true;
    Frame();
    s_bF1 = false;
    ASSERT_TRUE(FileExists("user_data\\rplk\\next.rplk_890"));

    // "リプレイ" from a title whose story holds nothing of that world.
    g_StorySave = cStorySave();
    g_SceneManager.m_nTitleCmd = 4;
    g_SceneManager.m_nPlayMode = 3;
    dialogs.Choose("user_data\\rplk\\next.rplk_890");
    ASSERT_EQ(LoadReplayViaDialog(), 1);
    Enter();
    EXPECT_EQ(g_StorySave.m_nWorldScore, 500);
    EXPECT_EQ(g_StorySave.m_nSumClearTime, 1234);
    // The end of the log: the replay starts again.
    for (int i = 0; i < 11; ++i)
        Frame();
    ASSERT_EQ(Scene().State(), 1);
    EXPECT_EQ(g_StorySave.m_nWorldScore, 500);
    EXPECT_EQ(g_StorySave.m_nSumClearTime, 1234);
}

TEST_F(ReplayPlayTest, AReplayThatCannotBeWrittenIsToldInOneBoxAndPlayGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
    ASSERT_NO_FATAL_FAILURE(StartWalkDirectly());
    for (int i = 0; i < 10; ++i)
        Frame();

    // A file where the user_data folder should be: the replay chosen in the dialog cannot be written.
    ASSERT_TRUE(WriteFileBytes("user_data", "x"));
    cDialogRecorder dialogs;
    dialogs.Choose("user_data\\rplk\\walk.rplk_890");
    cBoxRecorder boxes(IDOK);
    s_bF1 = true;
    Frame();
    s_bF1 = false;
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, "エラー");
    EXPECT_EQ(boxes.Last().text, "リプレイファイル user_data\\rplk\\walk.rplk_890 の保存に失敗しました！\nファイルに書き込めません。");
    EXPECT_EQ(g_DialogResult, 0);
    // Play goes on: the right key walks the player.
    const std::pair<double, double> before = Pos();
    s_bRight = true;
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_GT(Pos().first, before.first);
}

// A file the player picks in one of the game's file dialogs that cannot be used is told in one box
// (naming it, with what is wrong) and leaves the game where it was: the title's "フリー" and
// "リプレイ" give 0 and the game window is not asked to close.
TEST_F(ReplayPlayTest, AFileChosenInTheGamesDialogsThatCannotBeUsedIsToldOnceAndTheGameGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
    const std::string walk = ReadFileBytes("data\\stgk\\Walk-1.stgk_890");
    ASSERT_GT(walk.size(), 300u);
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Cut.stgk_890", walk.substr(0, 300)));
    std::string newer = walk;
    newer[0] = static_cast<char>(0xE7); // data version 999
    newer[1] = 0x03;
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Newer.stgk_890", newer));
    ASSERT_TRUE(CreateDirectoryA("data\\stgk\\Folder.stgk_890", nullptr));
    int x = 0, y = 0;
    ASSERT_TRUE(g_Stage.FindPlayer(x, y));
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, y)) = cEdChara();
    ASSERT_EQ(g_Stage.SaveToPath("data\\stgk\\Nobody.stgk_890"), 1);
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\rplk", nullptr);
    ASSERT_TRUE(WriteFileBytes("user_data\\rplk\\Cut.rplk_890", walk));
    {
        cReplay empty;
        ASSERT_EQ(empty.WriteReplayFile("user_data\\rplk\\Nobody.rplk_890", g_Stage, g_Stage, g_StorySave), 1);
        cReplay upward;
        upward.Record(16, 0);
        ASSERT_EQ(upward.WriteReplayFile("user_data\\rplk\\Value.rplk_890", g_Stage, g_Stage, g_StorySave), 1);
    }

    struct Case
    {
        const char* lpLabel;
        bool bReplay;
        const char* lpFile;
        const char* lpText; // the start of the box's text
    };
    const Case cases[] = {
        {"a cut stage", false, "data\\stgk\\Cut.stgk_890", "ステージファイル data\\stgk\\Cut.stgk_890 が破損しています！"},
        {"a stage without a player", false, "data\\stgk\\Nobody.stgk_890", "主人公が配置されていないのでプレイできません！"},
        {"a stage of a newer version", false, "data\\stgk\\Newer.stgk_890",
         "ステージファイル data\\stgk\\Newer.stgk_890 の読み込みに失敗しました！"},
        {"a stage that is not there", false, "data\\stgk\\None.stgk_890",
         "ステージファイル data\\stgk\\None.stgk_890 の読み込みに失敗しました！"},
        {"a folder chosen as the stage", false, "data\\stgk\\Folder.stgk_890",
         "ステージファイル data\\stgk\\Folder.stgk_890 の読み込みに失敗しました！"},
        {"a replay cut after its stage", true, "user_data\\rplk\\Cut.rplk_890",
         "リプレイファイル user_data\\rplk\\Cut.rplk_890 を読み込めませんでした！"},
        {"a replay that is not there", true, "user_data\\rplk\\None.rplk_890",
         "リプレイファイル user_data\\rplk\\None.rplk_890 を読み込めませんでした！"},
        // The box names the value refused, as the report log does.
        {"a replay holding a value the game never writes", true, "user_data\\rplk\\Value.rplk_890",
         "リプレイファイル user_data\\rplk\\Value.rplk_890 を読み込めませんでした！\nファイルが壊れています（ゲームが書かない値 "
         "m_vDirValues[0] = 16）。"},
        {"a replay of a stage without a player", true, "user_data\\rplk\\Nobody.rplk_890",
         "主人公が配置されていないのでプレイできません！"},
    };
    g_PlayStagePath = "before";
    cDialogRecorder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        g_SceneManager.m_nTitleCmd = c.bReplay ? 4 : 3;
        dialogs.Choose(c.lpFile);
        cBoxRecorder boxes(IDOK);
        EXPECT_EQ(c.bReplay ? LoadReplayViaDialog() : RequestStageFile(), 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, "エラー");
        EXPECT_EQ(boxes.Last().text.rfind(c.lpText, 0), 0u) << boxes.Last().text;
        EXPECT_FALSE(CloseAsked()) << "the game was asked to close";
        EXPECT_EQ(g_PlayStagePath, "before");
    }
    // A playable stage is started.
    g_SceneManager.m_nTitleCmd = 3;
    dialogs.Choose("data\\stgk\\Walk-1.stgk_890");
    cBoxRecorder boxes(IDOK);
    EXPECT_EQ(RequestStageFile(), 1);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_PlayStagePath, "data\\stgk\\Walk-1.stgk_890");
}

// A replay chosen in the load dialog comes with its whole path; the game reads it again by the path
// it keeps at each restart. The report log names it in one spelling, relative to the project folder,
// with each value brought into the project once (its story holds a music the database has lost
// since), and so does the box of a replay chosen by its whole path that cannot be read.
TEST_F(ReplayPlayTest, AReplayIsNamedInOneSpellingWhicheverPathReadIt)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
    ASSERT_NO_FATAL_FAILURE(StartWalkDirectly());
    for (int i = 0; i < 30; ++i)
        Frame();
    g_Database.m_Bgms.resize(3);
    g_StoryAtStart.m_nBgm = 2;
    cDialogRecorder dialogs;
    dialogs.Choose("user_data\\rplk\\walk.rplk_890");
    s_bF1 = true;
    Frame();
    s_bF1 = false;
    ASSERT_TRUE(FileExists("user_data\\rplk\\walk.rplk_890"));
    g_Database.m_Bgms.resize(1);

    std::string whole = "user_data\\rplk\\walk.rplk_890";
    ASSERT_EQ(MakeAbsolutePathInPlace(whole), 1);
    g_bDirectStart = 0;
    g_SceneManager.m_nTitleCmd = 4;
    g_SceneManager.m_nPlayMode = 3;
    dialogs.Choose(whole);
    ASSERT_EQ(LoadReplayViaDialog(), 1);
    Enter();
    // To the end of the log and the restart, which reads the file again.
    for (int i = 0; i < 31; ++i)
        Frame();
    ASSERT_EQ(Scene().State(), 1) << "the replay started again";
    std::vector<std::string> lines;
    std::istringstream log(ReadFileBytes(GetReportLogPath()));
    for (std::string line; std::getline(log, line);)
        if (line.find("walk.rplk_890") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << ReadFileBytes(GetReportLogPath());
    EXPECT_EQ(lines[0].rfind("user_data\\rplk\\walk.rplk_890 の値をいまのプロジェクトに合わせました: m_nBgm 2 → 0", 0), 0u)
        << lines[0];

    cBoxRecorder boxes(IDOK);
    std::string none = "user_data\\rplk\\none.rplk_890";
    ASSERT_EQ(MakeAbsolutePathInPlace(none), 1);
    dialogs.Choose(none);
    EXPECT_EQ(LoadReplayViaDialog(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text.rfind("リプレイファイル user_data\\rplk\\none.rplk_890 を読み込めませんでした！", 0), 0u)
        << boxes.Last().text;
}

// The file the player chose read again when its stage starts again, gone meanwhile: one box, and
// the game goes back to the title (a replay at its end, a free play at its fade-out).
TEST_F(ReplayPlayTest, AChosenFileThatCannotBeReadAgainLeadsBackToTheTitle)
{
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoadWalkReplay(dialogs));
    ASSERT_TRUE(DeleteFileA("user_data\\rplk\\walk.rplk_890"));
    {
        cBoxRecorder boxes(IDOK);
        for (int i = 0; i < 30; ++i)
            Frame();
        const std::pair<double, double> last = Pos();
        // The end of the log: the file is read again for the restart.
        Frame();
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text.rfind("リプレイファイル user_data\\rplk\\walk.rplk_890 を読み込めませんでした！", 0), 0u)
            << boxes.Last().text;
        EXPECT_EQ(Pos(), last) << "the stage stays as it was";
        g_SceneManager.m_nCurScene = kSceneStage;
        Scene().Frame();
        EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneTitle);
        EXPECT_EQ(boxes.Count(), 1u);
        EXPECT_FALSE(CloseAsked());
    }

    // A free play of a single stage file (no numbered world) cut meanwhile, at the fade-out that
    // reads it again.
    ASSERT_NO_FATAL_FAILURE(WriteWalkStage());
    const std::string walk = ReadFileBytes("data\\stgk\\Walk-1.stgk_890");
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Walk.stgk_890", walk));
    g_SceneManager.m_nTitleCmd = 3;
    g_SceneManager.m_nPlayMode = 2;
    ASSERT_EQ(StartStageFromFile("data\\stgk\\Walk.stgk_890", 0), 1);
    ASSERT_EQ(g_StorySave.m_bMultiStage, 0);
    Enter();
    Frame();
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Walk.stgk_890", walk.substr(0, 300)));
    cBoxRecorder boxes(IDOK);
    g_SceneManager.m_nNextScene = kSceneStage;
    Scene().FadeOut();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_FALSE(CloseAsked());
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneTitle);
}
