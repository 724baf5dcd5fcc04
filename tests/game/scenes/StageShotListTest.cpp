// The shot list of a stage set up by the real stage scene: emptied by every set-up, its objects
// appear when play begins.
#include <gtest/gtest.h>

#include "game/objects/Formations.h"
#include "game/objects/ShotObj.h"
#include "tests/game/scenes/StageFixture.h"

namespace
{
using StageShotListTest = StageFixture;

TEST_F(StageShotListTest, SetUpEmptiesTheShotsAndActivationShowsThem)
{
    MakeStage(20, 15, 2, 9);
    ASSERT_EQ(1, SetUpStage());
    ASSERT_EQ(cStageScene::kGroupCount, Scene().m_vShotGroups.Size());
    cEdShot r;
    r.m_bFactionAsUser = 0;
    r.m_byFaction = 2;
    cFormationSlot slot;
    slot.x = TruncToInt(Player().m_dX) + 40; // beside the player, on screen
    slot.y = TruncToInt(Player().m_dY);
    cShotObj shot;
    shot.SetUp(0, Player(), 11, r, slot);
    cShotObj& added = AddShot(Scene().m_lShots, shot);
    EXPECT_EQ(0, added.m_bAppeared);
    Scene().ActivateCharas();
    EXPECT_EQ(1, added.m_bAppeared);
    EXPECT_EQ(1, added.m_bOnScreen);
    EXPECT_EQ(1u, Scene().m_vShotGroups.At(2).size());

    ASSERT_EQ(1, Scene().SetStage(1, 0));
    EXPECT_TRUE(Scene().m_lShots.empty());
    EXPECT_TRUE(Scene().m_vShotGroups.At(2).empty());
}
} // namespace
