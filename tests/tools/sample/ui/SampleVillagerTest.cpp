// The villager of the sample's first world, played as a player meets it: walked into from the left,
// walked past, walked into again from the right, and stood on. Each touch shows its greeting above
// it while the play goes on, for its time; a walker that stays is greeted again as the greeting
// ends, and the stage never holds more than the one greeting.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/objects/MessageObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/StageScene.h"
#include "project/Stage.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"
#include "tools/sample/SampleProject.h"

namespace {

class SampleVillagerTest : public SampleGameFixture
{
protected:
    // The greetings among the stage's messages, and the last one found.
    static int Greetings(const cMessageObj** lplFound = nullptr)
    {
        int n = 0;
        if (!g_pStageScene)
            return 0;
        for (const cMessageObj& message : g_pStageScene->m_lMessages) {
            if (message.m_nKind == cMessageObj::kKindText && message.m_strText == kSampleGreeting) {
                ++n;
                if (lplFound)
                    *lplFound = &message;
            }
        }
        return n;
    }
    static const cNpcChara* Villager()
    {
        for (const auto& lpChara : g_Charas)
            if (lpChara->m_Def.m_strName == "村人")
                return lpChara.get();
        return nullptr;
    }
    static bool Touching()
    {
        const cCharaObj& hero = *g_Players.At(0);
        const cNpcChara* lpVillager = Villager();
        return lpVillager && hero.m_dX <= lpVillager->m_dRight && lpVillager->m_dX <= hero.m_dRight;
    }
    // Frames with nKey held until done(); false when a frame shows more than one greeting.
    bool HoldWhile(int nKey, const std::function<bool()>& done, int nFrames, int* lpMost)
    {
        return FramesUntil(
            m_hWnd,
            [&] {
                *lpMost = std::max(*lpMost, Greetings());
                return done();
            },
            [nKey](int) {
                if (nKey)
                    HoldKey(nKey);
            },
            nFrames);
    }
};

TEST_F(SampleVillagerTest, TheVillagerGreetsTheWalkerOnEachTouchAboveItselfWhileThePlayGoesOn)
{
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    const cNpcChara* lpVillager = Villager();
    ASSERT_NE(lpVillager, nullptr);
    EXPECT_EQ(Greetings(), 0) << "a greeting before the touch";
    // The greeting's time in frames of play.
    const int nShown = kSampleGreetingTime * 6;
    int nMost = 0;

    // From the left: the greeting at the touch, above the villager, in its window, inside the screen.
    ASSERT_TRUE(HoldWhile(VK_RIGHT, [] { return Greetings() > 0; }, kStepFrames, &nMost)) << Where();
    EXPECT_TRUE(Touching());
    const cMessageObj* lpGreeting = nullptr;
    Greetings(&lpGreeting);
    ASSERT_NE(lpGreeting, nullptr);
    ASSERT_TRUE(GameFrame(m_hWnd)); // drawn once
    Greetings(&lpGreeting);
    EXPECT_EQ(lpGreeting->m_nAttached, lpVillager->m_nNo);
    EXPECT_EQ(lpGreeting->m_bWindow, 1);
    EXPECT_EQ(lpGreeting->m_bPause, 0);
    EXPECT_TRUE(StagePlaying()) << "the play goes on";
    const int nVillagerTop = static_cast<int>(lpVillager->m_dY - g_pStageScene->m_axisY.m_dPos) - lpVillager->m_nImgOffY;
    EXPECT_LE(lpGreeting->m_nDrawY + lpGreeting->m_nHeight, nVillagerTop);
    EXPECT_GE(lpGreeting->m_nDrawX, 0);
    EXPECT_LE(lpGreeting->m_nDrawX + lpGreeting->m_nWidth, 640);

    // Walked on past it: the greeting ends after its time.
    ASSERT_TRUE(HoldWhile(VK_RIGHT, [] { return Greetings() == 0; }, 2 * nShown, &nMost)) << Where();
    EXPECT_FALSE(Touching());
    // From the right: greeted again.
    ASSERT_TRUE(HoldWhile(VK_LEFT, [] { return Greetings() > 0; }, kStepFrames, &nMost)) << Where();
    EXPECT_TRUE(Touching());

    // Standing on it: greeted without a break, one greeting at a time.
    EXPECT_FALSE(HoldWhile(0, [] { return !Touching() || Greetings() == 0; }, 3 * nShown, &nMost))
        << "the greeting went, or the walker left it; " << Where();
    EXPECT_EQ(nMost, 1) << "greetings shown at once";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

} // namespace
