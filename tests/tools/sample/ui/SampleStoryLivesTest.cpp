// The sample's story played to its game over, as a player gets there: a new game, the first world
// walked to its goal, then the second world (ground with gaps, slimes on the way) entered with Right
// held and no jump, so that the hero is lost again and again. Each miss costs one of the story's
// lives and asks "リトライ" or "マップへ戻る"; the miss with no life left is game over, whose Z leads
// back to the title.
#include <windows.h>

#include <gtest/gtest.h>

#include "game/scenes/StorySave.h"
#include "project/Stage.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"
#include "tools/sample/SampleProject.h"

namespace {

// The stage's choice after a miss and its game over.
constexpr int kStageChoice = 5;
constexpr int kStageGameOver = 6;

class SampleStoryLivesTest : public SampleGameFixture
{
};

TEST_F(SampleStoryLivesTest, EachMissCostsALifeAndTheLastIsGameOver)
{
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    // The lives in reserve: the one in play is not counted.
    EXPECT_EQ(g_StorySave.m_nLives, kSampleStoryLives - 1);

    // The first world, Right held to its goal (Z now and then: a jump, then the decision on the
    // result), back on the map.
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    ASSERT_TRUE(ClearToMap(m_hWnd)) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, kSampleStoryLives - 1) << "a clear costs no life";

    // The second world: Right held, no jump, until the hero is lost.
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    const std::string stage = g_Stage.m_strName;
    const auto missed = [] { return InScene(kSceneStage, kStageChoice) || InScene(kSceneStage, kStageGameOver); };
    int nMisses = 0;
    for (;;) {
        const int nLives = g_StorySave.m_nLives;
        ASSERT_TRUE(FramesUntil(m_hWnd, missed, [](int) { HoldKey(VK_RIGHT); }, 3 * kStepFrames))
            << "miss " << nMisses + 1 << ": " << Where();
        ++nMisses;
        if (InScene(kSceneStage, kStageGameOver)) {
            EXPECT_EQ(nLives, 0) << "game over with a life left";
            break;
        }
        EXPECT_EQ(g_StorySave.m_nLives, nLives - 1) << "miss " << nMisses;
        // "リトライ", the first row (where the choice puts its cursor on its first frame, which the
        // tapping leaves without a key), plays the same stage again.
        ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return StagePlaying(); })) << Where();
        EXPECT_EQ(g_Stage.m_strName, stage);
        ASSERT_LT(nMisses, kSampleStoryLives) << "no game over";
    }
    EXPECT_EQ(nMisses, kSampleStoryLives);
    ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneTitle; })) << Where();
    ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

} // namespace
