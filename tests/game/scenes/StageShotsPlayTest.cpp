// A small stage set up by the real stage scene whose player fires shots in two formations, swings a
// sword and summons a character from its flows, played frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/objects/FlowInst.h"
#include "game/objects/ShotObj.h"
#include "project/Flow.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/game/scenes/StageShotsStage.h"

namespace
{
class StageShotsPlayTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        g_SystemData.m_bSpacePause = 0;
        g_SystemData.m_bTestFlowsAlways = 1;
    }
    void Frame() { Scene().UpdatePlay(); }

    std::vector<const cShotObj*> ShotsOf(int nFormation, int bShot = 1)
    {
        std::vector<const cShotObj*> v;
        for (const cShotObj& s : Scene().m_lShots) {
            if (s.m_bShot == bShot && (!bShot || s.m_shot.m_byFormation == nFormation))
                v.push_back(&s);
        }
        return v;
    }
};

TEST_F(StageShotsPlayTest, FormationsSwordAndSummonOnARealStage)
{
    MakeShotsStage();
    ASSERT_EQ(1, SetUpStage());
    Frame();
    const cPlayerChara& player = Player();
    const double SX = Scene().m_axisX.m_dPos;
    const double SY = Scene().m_axisY.m_dPos;
    const int GL = player.m_rcScreen[0] + TruncToInt(SX);
    const int GR = player.m_rcScreen[2] + TruncToInt(SX);
    const int CY = player.m_rcScreen[1] + TruncToInt(SY) + (player.m_nImgH >> 1);

    // "直進A", two shots a half block apart beside the player's right side, flying right.
    const std::vector<const cShotObj*> line = ShotsOf(0);
    ASSERT_EQ(2u, line.size());
    EXPECT_EQ(CY - 24, line[0]->m_dY);
    EXPECT_EQ(CY + 8, line[1]->m_dY);
    for (const cShotObj* s : line) {
        EXPECT_GT(s->m_dX, GR + 1);
        EXPECT_LE(s->m_dX, GR + 1 + 4);
    }
    // "拡散" of one shot: from the side point, vertically centred.
    const std::vector<const cShotObj*> spread = ShotsOf(2);
    ASSERT_EQ(1u, spread.size());
    EXPECT_NEAR(CY - 8, spread[0]->m_dY, 1e-6);
    // The sword stands in front of the player, which faces left.
    const std::vector<const cShotObj*> swords = ShotsOf(0, 0);
    ASSERT_EQ(1u, swords.size());
    EXPECT_EQ(GL - 32, swords[0]->m_dX);
    // The summoned character is on the stage and runs its flow.
    ASSERT_EQ(1u, g_Charas.size());
    cNpcChara& summoned = *g_Charas.front();
    EXPECT_EQ(&player, summoned.m_lpParent);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(1, summoned.m_vFlowInsts.At(0).m_bRunning);

    // The line's range is 48 dots at 4 dots a frame: gone after 12 frames; the spread shot flies
    // on until the block of stage cell (8, 11).
    for (int i = 4; i < 14; ++i)
        Frame();
    EXPECT_TRUE(ShotsOf(0).empty());
    ASSERT_EQ(1u, ShotsOf(2).size());
    int nFrames = 14;
    while (!ShotsOf(2).empty() && nFrames < 60) {
        EXPECT_LT(ShotsOf(2)[0]->m_dX + 15, (8 + 10) * 32);
        Frame();
        ++nFrames;
    }
    EXPECT_TRUE(ShotsOf(2).empty());
    EXPECT_LT(nFrames, 60);
}
} // namespace
