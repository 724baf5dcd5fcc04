// Replays of the sample's free play saved with F1 on different screens of an attempt, played by the
// title's "リプレイ" with no key held: each plays its attempt to the end and starts again by itself,
// and its stage menu's "しゅうりょう" still leads back to the title. The game runs in this process on
// the frame-step clock, its file dialogs answered here.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "tests/support/DialogRecorder.h"
#include "tests/tools/sample/ui/DrawnFrames.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"

namespace {

class SampleReplayTest : public SampleGameFixture
{
protected:
    // The title's rows (the sample shows every command).
    static constexpr int kRowFree = 3;
    static constexpr int kRowReplay = 4;
    // The stage's start display, its menu and the result after a clear.
    static constexpr int kStageStart = 1;
    static constexpr int kStageMenu = 3;
    static constexpr int kStageResult = 4;

    // Right held with a jump now and then walks the first stage to its goal: "CLEAR!" and the result.
    static bool PlayToTheClear(HWND hWnd)
    {
        return PlayRightUntil(hWnd, [] { return InScene(kSceneStage, kStageResult); });
    }
    // From the stage's menu (its cursor on the second row) up to "しゅうりょう" and to the title.
    bool MenuToTitle()
    {
        return FramesUntil(m_hWnd, [] { return g_MenuCursor.Row() == 1; }) &&
               TapUntil(m_hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; }) &&
               TapUntil(m_hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneTitle; });
    }
    // F1 held until the save dialog has been answered.
    bool SaveWithF1(cDialogRecorder& dialogs, const std::string& path)
    {
        const size_t nBefore = dialogs.Dialogs().size();
        dialogs.Choose(path);
        return HoldUntil(m_hWnd, VK_F1, [&] { return dialogs.Dialogs().size() > nBefore; }) &&
               dialogs.Last().kind == FileDialogKind::Save && FileExists(path);
    }
    static bool FileExists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

TEST_F(SampleReplayTest, AReplaySavedOnAnyScreenOfItsAttemptPlaysToItsEndAndStartsAgain)
{
    struct Case
    {
        const char* lpLabel;
        const char* lpReplay;
        // From the free play's first frame of play to the screen of the row, where F1 saves.
        std::function<bool(HWND)> toScreen;
        // The screen the replay shows before it starts again (-1: none in particular).
        int nShownBeforeRestart;
    };
    const Case cases[] = {
        {"on the clear display", "user_data\\rplk\\clear.rplk_890", &PlayToTheClear, kStageResult},
        // A few steps, then Space's stage menu.
        {"in the stage menu", "user_data\\rplk\\menu.rplk_890",
         [](HWND hWnd) {
             FramesUntil(hWnd, [] { return false; }, [](int) { HoldKey(VK_RIGHT); }, 40);
             return TapUntil(hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); });
         },
         -1},
    };
    cDialogRecorder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        // "フリー" with the first stage, played to the row's screen and saved there; then the stage
        // menu's "しゅうりょう" (Space opens it on the clear display too).
        dialogs.Choose("data\\stgk\\Grass-1.stgk_890");
        ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
        ASSERT_TRUE(c.toScreen(m_hWnd)) << Where();
        ASSERT_TRUE(SaveWithF1(dialogs, c.lpReplay)) << Where();
        ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
        ASSERT_TRUE(MenuToTitle()) << Where();

        // "リプレイ" with that file, no key held: the attempt plays to its end (through the row's
        // screen) and starts again from the start display.
        dialogs.Choose(c.lpReplay);
        ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowReplay, [] { return StagePlaying(); })) << Where();
        ASSERT_EQ(g_SceneManager.m_nTitleCmd, 4);
        bool bShown = c.nShownBeforeRestart < 0;
        ASSERT_TRUE(FramesUntil(
            m_hWnd,
            [&] {
                bShown = bShown || InScene(kSceneStage, c.nShownBeforeRestart);
                return InScene(kSceneStage, kStageStart);
            },
            nullptr, 3 * kStepFrames))
            << "the replay did not start again; " << Where();
        EXPECT_TRUE(bShown) << "the replay's end passed over the screen it was saved on";
        // And again, its stage menu's "しゅうりょう" leads back to the title.
        ASSERT_TRUE(FramesUntil(m_hWnd, [] { return StagePlaying(); })) << Where();
        ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
        ASSERT_TRUE(MenuToTitle()) << Where();
        ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
    }
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

// What the result shows after "CLEAR!" in a free play of the first stage, and in the replay of that
// play saved on it: the result box with its rows (スコア, クリア時間, 残りHP, 残りSP and their
// values), from the same frame of the result on, read back from the frames drawn. The play's box
// marks the places its result takes in the rankings in its left margin; a replay ranks nothing, so
// the margin is left out of the comparison. The replay holds its box for its wait of two seconds
// before it starts again.
TEST_F(SampleReplayTest, AReplayShowsTheResultBoxItsPlayShowed)
{
    // The box: its frame's top-left corner at (335, 223), in palette entry 240, four rows of 16 dots.
    constexpr int kBoxX = 335;
    constexpr int kBoxY = 223;
    constexpr int kRows = 4;
    constexpr int kMargin = 16;
    struct Watch
    {
        int nResultFrames = 0;   // frames of the result drawn so far
        int nFirstBoxFrame = 0;  // the first of them that shows the box (1-based), 0 none yet
        int nBoxFrames = 0;      // those that show it
        int nBoxWidth = 0;       // the box's width between its frame's sides
        std::vector<std::uint32_t> rows; // the first box's pixels right of its margin
    };
    Watch watch;
    const auto boxWidth = [] {
        const std::vector<std::uint32_t> top = BackBufferPixels(kBoxX, kBoxY, 640 - kBoxX, 1);
        int n = 0;
        while (n < static_cast<int>(top.size()) && top[static_cast<size_t>(n)] == PaletteRgb(240))
            ++n;
        return n;
    };
    cDrawnFrames frames([&](FrameMark nMark, bool bPauseThread) {
        if (nMark != kFrameDrawn || bPauseThread || !InScene(kSceneStage, kStageResult))
            return;
        ++watch.nResultFrames;
        const int w = boxWidth();
        if (w < 100)
            return;
        ++watch.nBoxFrames;
        if (watch.nFirstBoxFrame == 0) {
            watch.nFirstBoxFrame = watch.nResultFrames;
            watch.nBoxWidth = w;
            watch.rows = BackBufferPixels(kBoxX + 1 + kMargin, kBoxY, w - 1 - kMargin, kRows * 16 + 2);
        }
    });
    const auto resultUntil = [&](const std::function<bool()>& done) {
        return FramesUntil(m_hWnd, done, nullptr, 3 * kStepFrames);
    };

    // The play: "フリー" with the first stage walked to its goal; the result's box.
    cDialogRecorder dialogs;
    dialogs.Choose("data\\stgk\\Grass-1.stgk_890");
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
    ASSERT_TRUE(PlayToTheClear(m_hWnd)) << Where();
    ASSERT_TRUE(resultUntil([&] { return watch.nFirstBoxFrame != 0; })) << "no box in the play; " << Where();
    const Watch play = watch;
    EXPECT_EQ(play.rows.size(), static_cast<size_t>(play.nBoxWidth - 1 - kMargin) * (kRows * 16 + 2));
    // Saved there; then the stage menu's "しゅうりょう".
    ASSERT_TRUE(SaveWithF1(dialogs, "user_data\\rplk\\result.rplk_890")) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
    ASSERT_TRUE(MenuToTitle()) << Where();

    // The replay, no key held: the same box from the same frame of its result on.
    watch = Watch();
    dialogs.Choose("user_data\\rplk\\result.rplk_890");
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowReplay, [] { return StagePlaying(); })) << Where();
    ASSERT_TRUE(resultUntil([] { return InScene(kSceneStage, kStageResult); })) << Where();
    ASSERT_TRUE(resultUntil([&] { return watch.nFirstBoxFrame != 0 || !InScene(kSceneStage, kStageResult); }))
        << Where();
    ASSERT_NE(watch.nFirstBoxFrame, 0) << "the replay's result shows no box";
    EXPECT_EQ(watch.nFirstBoxFrame, play.nFirstBoxFrame) << "the box comes later or earlier than in the play";
    EXPECT_EQ(watch.nBoxWidth, play.nBoxWidth);
    EXPECT_TRUE(watch.rows == play.rows) << "the box's rows differ from the play's";
    // The box stays until the replay starts again, two seconds after it came.
    ASSERT_TRUE(resultUntil([] { return InScene(kSceneStage, kStageStart); })) << Where();
    EXPECT_EQ(watch.nBoxFrames, cStageScene::kReplayWaitFrames);
    EXPECT_EQ(watch.nResultFrames, watch.nFirstBoxFrame - 1 + cStageScene::kReplayWaitFrames)
        << "the box is not the last thing the result shows";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

// A replay saved from the story's second attempt at its second world (the first attempt lost one
// of the story's lives on the way), played by the title's "リプレイ": from the first frame of its
// first showing on, and again after it starts by itself, it shows the lives that attempt showed,
// not those the story had when the world was entered.
TEST_F(SampleReplayTest, AReplayShowsTheLivesOfItsAttemptFromItsFirstFrame)
{
    constexpr int kStageChoice = 5; // the choice after a miss
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    ASSERT_TRUE(ClearToMap(m_hWnd)) << Where();
    // The second world: Right held, no jump, until the hero is lost; "リトライ" starts the second
    // attempt.
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    const int32_t nEntered = g_StorySave.m_nLives;
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneStage, kStageChoice); },
                            [](int) { HoldKey(VK_RIGHT); }, 3 * kStepFrames))
        << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return StagePlaying(); })) << Where();
    const int32_t nAttempt = g_StorySave.m_nLives;
    ASSERT_EQ(nAttempt, nEntered - 1);

    // A few frames of it saved with F1; the stage menu's "しゅうりょう" leads to the title.
    FramesUntil(m_hWnd, [] { return false; }, nullptr, 20);
    cDialogRecorder dialogs;
    ASSERT_TRUE(SaveWithF1(dialogs, "user_data\\rplk\\second.rplk_890")) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
    ASSERT_TRUE(MenuToTitle()) << Where();

    // The replay: its start display and first frame of play, then its second showing.
    dialogs.Choose("user_data\\rplk\\second.rplk_890");
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowReplay, [] { return InScene(kSceneStage, kStageStart); })) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, nAttempt) << "the start display of the first showing";
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return StagePlaying(); })) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, nAttempt) << "the first showing";
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneStage, kStageStart); })) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return StagePlaying(); })) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, nAttempt) << "the second showing";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

// "フリー" offers replay files beside the stage files: a replay chosen there plays as the title's
// "リプレイ" plays it, to the end of its attempt, where it starts again by itself.
TEST_F(SampleReplayTest, AReplayChosenForAFreePlayIsPlayedAsAReplay)
{
    cDialogRecorder dialogs;
    dialogs.Choose("data\\stgk\\Grass-1.stgk_890");
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
    FramesUntil(m_hWnd, [] { return false; }, [](int) { HoldKey(VK_RIGHT); }, 40);
    ASSERT_TRUE(SaveWithF1(dialogs, "user_data\\rplk\\walk.rplk_890")) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
    ASSERT_TRUE(MenuToTitle()) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();

    dialogs.Choose("user_data\\rplk\\walk.rplk_890");
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
    EXPECT_EQ(dialogs.Last().kind, FileDialogKind::Open);
    EXPECT_EQ(g_SceneManager.m_nTitleCmd, 4) << "played as a replay";
    EXPECT_EQ(g_PlayStagePath, "user_data\\rplk\\walk.rplk_890");
    // The recorded walk to the right, no key held here; at its end the replay starts again.
    const double dStart = g_Players.At(0)->m_dX;
    double dFurthest = dStart;
    ASSERT_TRUE(FramesUntil(m_hWnd, [&] {
        if (InScene(kSceneStage, kStageStart))
            return true;
        dFurthest = std::max(dFurthest, g_Players.At(0)->m_dX);
        return false;
    })) << Where();
    EXPECT_GT(dFurthest, dStart + 32) << "the attempt's keys were played";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

} // namespace
