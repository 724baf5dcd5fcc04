// The frame counter on every screen of the game, on both drawing paths: the sample played in this
// process through the walk of its screens (tools/gamerun/ScreenWalk.h: menus, lists, map, stage,
// message, stage menu, result and the ranking screen after a registration), then a story with a
// miss and a game over; every frame drawn, on the game thread or on a pause or ranking thread, is
// read back before it is shown and must show the counter's box at the bottom right.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/display/DisplayContext.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/StorySave.h"
#include "tests/tools/sample/ui/DrawnFrames.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"
#include "tools/gamerun/ScreenWalk.h"

namespace {

// Frames spent on each screen of the walk.
constexpr int kFramesEach = 6;
// The counter's box ends at the screen's right edge, its text's top at y 463: the top line of its
// frame is row 462, drawn in palette entry 240, and covers these columns whatever the digits.
constexpr int kCounterFrameY = 462;
constexpr int kCounterLeft = 600;
constexpr int kCounterRight = 639;

// The screens each walk shows: every state of the six scenes a player meets in the sample, and the
// pause and ranking threads' screens.
const char* const kScreens[] = {
    "title: fades",
    "title menu",
    "title: new game slots",
    "title: continue slots",
    "options: fades",
    "options",
    "options: editing a value",
    "world map: fades",
    "world map",
    "world map: entry question",
    "world map: entry question, ranking",
    "map menu: fades",
    "map menu",
    "map menu: save slots",
    "map menu: title question",
    "challenge list: fades",
    "challenge list",
    "challenge list: ranking",
    "stage: fades",
    "stage: start display",
    "stage: play",
    "stage: message",
    "stage: menu (pause)",
    "stage: result",
    "stage: ranking screen",
    "stage: choice after a miss",
    "stage: game over key wait",
};

class SampleFrameCounterTest : public SampleGameFixture, public ::testing::WithParamInterface<int>
{
protected:
    // The stage's choice after a miss and its game over.
    static constexpr int kStageChoice = 5;
    static constexpr int kStageGameOver = 6;

    // The sample on the drawing path of the parameter (1 Direct3D, 0 DirectDraw).
    void PrepareProject() override
    {
        ASSERT_NO_FATAL_FAILURE(UseDrawingPath(GetParam()));
    }

    // The frames of each screen and those of them without the counter.
    struct Seen
    {
        int nFrames = 0;
        int nWithout = 0;
    };
    std::map<std::string, Seen> m_Seen;
};

// The frame just drawn shows the counter's box: the top line of its frame in its colour.
bool CounterShown()
{
    const std::vector<std::uint32_t> row =
        BackBufferPixels(kCounterLeft, kCounterFrameY, kCounterRight - kCounterLeft + 1, 1);
    if (row.empty())
        return false;
    for (std::uint32_t pixel : row)
        if (pixel != PaletteRgb(240))
            return false;
    return true;
}

// The player of the stage lost: its hit points at 0 (the play's next frame takes it as a miss).
void LosePlayer()
{
    ASSERT_FALSE(g_Players.empty());
    g_Players.At(0)->m_nHp = 0;
}

TEST_P(SampleFrameCounterTest, EveryScreenShowsTheFrameCounter)
{
    ASSERT_EQ(g_D3DContext != nullptr, GetParam() != 0) << "the drawing path asked for";
    // The screen of each thread's frame, as it began. A frame is read back once its picture is
    // complete, counter included (kFrameDrawn); a frame shown without having been complete was
    // shown without the counter, which is drawn last.
    static thread_local const char* t_lpBegun = nullptr;
    cDrawnFrames frames([this](FrameMark nMark, bool bPauseThread) {
        if (nMark == kFrameBegins) {
            AnswerPauseScreens(bPauseThread, kFramesEach);
            t_lpBegun = ScreenOfFrame(bPauseThread);
            return;
        }
        if (!t_lpBegun)
            return;
        Seen& seen = m_Seen[t_lpBegun];
        ++seen.nFrames;
        if (nMark != kFrameDrawn || !CounterShown())
            ++seen.nWithout;
        t_lpBegun = nullptr;
    });
    std::string failed;
    ASSERT_TRUE(WalkTheScreens(m_hWnd, kFramesEach, &failed)) << failed << "; " << Where();

    // A story: its first world entered, the player lost (the choice after a miss, whose first row
    // plays again), then lost with no life left (game over, whose Z leads to the title).
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return g_SceneManager.m_nCurScene != kSceneStage; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'X', [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowNewGame, [] { return InScene(kSceneTitle, 2); })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return InScene(kSceneWorldMap, kMapWalking); })) << Where();
    ASSERT_TRUE(HoldUntil(m_hWnd, VK_RIGHT, [] { return InScene(kSceneWorldMap, kMapQuestion); })) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return g_MenuCursor.Row() == 1; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', StagePlaying)) << Where();
    ASSERT_NO_FATAL_FAILURE(LosePlayer());
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneStage, kStageChoice); })) << Where();
    FramesUntil(m_hWnd, [] { return false; }, nullptr, kFramesEach);
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', StagePlaying)) << Where();
    g_StorySave.m_nLives = 0;
    ASSERT_NO_FATAL_FAILURE(LosePlayer());
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneStage, kStageGameOver); })) << Where();
    FramesUntil(m_hWnd, [] { return false; }, nullptr, kFramesEach);
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();

    for (const char* lpScreen : kScreens) {
        SCOPED_TRACE(lpScreen);
        EXPECT_GT(m_Seen[lpScreen].nFrames, 0) << "not seen";
    }
    for (const auto& screen : m_Seen)
        EXPECT_EQ(screen.second.nWithout, 0)
            << screen.first << ": " << screen.second.nWithout << " of " << screen.second.nFrames
            << " frames without the counter";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, SampleFrameCounterTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& path) {
                             return std::string(path.param ? "Direct3D" : "DirectDraw");
                         });

} // namespace
