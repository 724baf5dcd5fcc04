#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/FlowInst.h"
#include "game/objects/ItemObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockCharaIndex.h"
#include "tests/game/objects/StageContext.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
constexpr int kTriggerBlockCharaHit = 5;
constexpr int kTriggerOnBlockChara = 6;
constexpr int kTriggerItemHit = 8;
constexpr int kTriggerRiddenByChara = 17;
constexpr int kCompatCarrierFall = 39;

class StageRidingTest : public StageContext
{
protected:
    // A 32 x 32 block character with its top-left at stage dot (x, y), moving at (vx, vy).
    TestChara& BlockChara(double x, double y, double vx, double vy, const std::vector<cEdFlow>& flows = {})
    {
        TestChara& c = Walker(x, y, flows, 1);
        c.m_Def.m_bBlock = 1;
        c.m_bAppeared = 1;
        c.m_bFalling = 0;
        c.m_dVX = vx;
        c.m_dVY = vy;
        c.SavePrevPos();
        return c;
    }

    static void MoveBy(cCharaObj& c, double dx, double dy)
    {
        c.m_dX += dx;
        c.m_dY += dy;
        c.ClampX(2);
        c.ClampY(2);
    }

    static bool Running(const cCharaObj& chara, int nFlow) { return chara.m_vFlowInsts.At(nFlow).m_bRunning != 0; }

    int Ride(cCharaObj& obj) { return m_Scene.RidingPass(obj, g_Charas); }
};

TEST_F(StageRidingTest, ContactExtentPicksTheAxis)
{
    double w, h;
    RideContactExtent({0, 0, 31, 31}, {30, 10, 61, 41}, w, h); // B's left inside A: A.right - B.left + 1
    EXPECT_EQ(2, w);
    EXPECT_EQ(22, h);
    RideContactExtent({30, 10, 61, 41}, {0, 0, 31, 31}, w, h); // B starts left of A: B.right - A.left + 1
    EXPECT_EQ(2, w);
    EXPECT_EQ(22, h);
    RideContactExtent({0, 0, 31, 31}, {32, 0, 40, 31}, w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    RideContactExtent({0, 0, 31, 31}, {31, 31, 40, 40}, w, h); // touching corners overlap
    EXPECT_EQ(1, w);
    EXPECT_EQ(1, h);

    double c = -1;
    EXPECT_TRUE(RideCandidateKeep(c, 5, true));
    EXPECT_FALSE(RideCandidateKeep(c, 4, true));
    EXPECT_TRUE(RideCandidateKeep(c, 7, true));
    EXPECT_EQ(7, c);
}

TEST_F(StageRidingTest, SqueezedBetweenTwoBlockCharasIsCrushed)
{
    for (bool bPlayer : {false, true}) {
        SCOPED_TRACE(bPlayer ? "player" : "computer character");
        g_Charas.clear();
        cCharaObj* lpObj;
        if (bPlayer) {
            lpObj = &SetUpPlayer(CharaDef(0), 3, 3);
        } else {
            lpObj = &Walker(96, 96);
        }
        cCharaObj& obj = *lpObj;
        obj.m_dVX = 0;
        obj.m_dVY = 0;
        obj.SavePrevPos();
        const double x = obj.m_dX - 320, y = obj.m_dY - 320;
        BlockChara(x - 30, y, 2, 0);            // overlaps the left edge by 2 dots, moving right
        BlockChara(x + obj.m_nW - 2, y, -2, 0); // overlaps the right edge, moving left
        obj.ClearContactFlags();
        EXPECT_EQ(2, Ride(obj));
    }
}

TEST_F(StageRidingTest, BetweenAFallingAndARisingBlockCharaIsCrushed)
{
    TestChara& obj = Walker(96, 96);
    obj.SavePrevPos();
    BlockChara(96, 96 - 31, 0, 2);  // above, moving down, overlapping the head by 1 dot
    BlockChara(96, 96 + 31, 0, -2); // below, moving up, overlapping the feet
    EXPECT_EQ(2, Ride(obj));
    EXPECT_EQ(1, obj.m_bHitTop);
    EXPECT_EQ(1, obj.m_bLanded);
}

TEST_F(StageRidingTest, AFlyerThatDiesOnBlocksGetsTriggerFiveThenDies)
{
    TestChara& obj = Walker(96, 96, {Flow(kTriggerBlockCharaHit, {Cmd(kCmdWait, 5)})}, 1);
    obj.m_cBlockMode = 2;
    obj.SavePrevPos();
    BlockChara(96 + 31, 96, 0, 0); // touches the right edge
    EXPECT_EQ(2, Ride(obj));
    EXPECT_TRUE(Running(obj, 0));

    // Mode 0 passes through: nothing at all.
    TestChara& ghost = Walker(96, 96, {Flow(kTriggerBlockCharaHit, {Cmd(kCmdWait, 5)})}, 1);
    ghost.m_cBlockMode = 0;
    EXPECT_EQ(0, Ride(ghost));
    EXPECT_FALSE(Running(ghost, 0));
}

TEST_F(StageRidingTest, LandsRidesIsCarriedAndLeaves)
{
    TestChara& carrier = BlockChara(96, 128, 0, 0, {Flow(kTriggerRiddenByChara, {Cmd(kCmdWait, 5)})});
    TestChara& obj = Walker(96, 90, {Flow(kTriggerOnBlockChara, {Cmd(kCmdWait, 5)})});
    obj.SavePrevPos();
    obj.m_dVY = 3;
    MoveBy(obj, 0, 8); // feet 2 dots into the carrier's top
    EXPECT_EQ(0, Ride(obj));
    EXPECT_EQ(1, obj.m_bRiding);
    EXPECT_EQ(carrier.m_nNo, obj.m_nCarrierNo);
    EXPECT_EQ(128 + 320 - 32, obj.m_dY);
    EXPECT_EQ(0, obj.m_dVY);
    EXPECT_EQ(0, obj.m_bFalling);
    EXPECT_TRUE(Running(carrier, 0)); // "キャラに乗られている時"
    EXPECT_TRUE(Running(obj, 0));     // "ブロックキャラに乗っている時"

    // The carrier moves 3 dots right and 2 down: the rider gains that speed.
    const double vx = obj.m_dVX;
    carrier.SavePrevPos();
    MoveBy(carrier, 3, 2);
    carrier.m_bFalling = 1;
    EXPECT_EQ(0, m_Scene.RiderTriggers(obj, g_Charas));
    EXPECT_DOUBLE_EQ(vx + 3, obj.m_dVX);
    EXPECT_DOUBLE_EQ(2, obj.m_dVY);

    // Under the old carrier rule a walking carrier that is not falling leaves the vertical speed.
    g_SystemData.Compat(kCompatCarrierFall) = 1;
    carrier.m_bFalling = 0;
    carrier.m_bFlying = 0;
    obj.m_dVY = 0.5;
    m_Scene.RiderTriggers(obj, g_Charas);
    EXPECT_DOUBLE_EQ(0.5, obj.m_dVY);
    g_SystemData.Compat(kCompatCarrierFall) = 0;
    carrier.m_bFlying = 1;

    // The rider follows; the upkeep keeps the ride and refreshes the carrier box.
    obj.SavePrevPos();
    MoveBy(obj, 3, 2);
    obj.m_dVY = 0;
    obj.ClearContactFlags();
    EXPECT_EQ(0, Ride(obj));
    EXPECT_EQ(1, obj.m_bRiding);
    EXPECT_EQ(carrier.m_dX, obj.m_rcCarrier[0]);
    EXPECT_EQ(carrier.m_dY, obj.m_rcCarrier[1]);

    // The carrier leaves for good: the ride ends, and a carry without a carrier does nothing.
    MoveBy(carrier, 200, 0);
    obj.ClearContactFlags();
    EXPECT_EQ(0, Ride(obj));
    EXPECT_EQ(0, obj.m_bRiding);
    obj.m_nCarrierNo = 999;
    obj.m_dVX = 1;
    m_Scene.RiderTriggers(obj, g_Charas);
    EXPECT_EQ(1, obj.m_dVX);
}

TEST_F(StageRidingTest, AHeadBumpUnderARisingBlockCharaStopsTheJump)
{
    TestChara& obj = Walker(96, 96);
    obj.SavePrevPos();
    obj.m_dVY = -3;
    BlockChara(90, 96 - 31, 0, -1); // above, overlapping the head by 1 dot, wider than the character
    EXPECT_EQ(0, Ride(obj));
    EXPECT_EQ(96 + 320 + 1, obj.m_dY);
    EXPECT_EQ(-1, obj.m_dVY);
    EXPECT_EQ(1, obj.m_bJumpBlocked);
}

TEST_F(StageRidingTest, APushIntoASolidBlockBacksOutByTenthsOfADot)
{
    SetBlock(4, 3); // stage dots 128..159 on the walker's row
    TestChara& obj = Walker(96, 96);
    obj.SavePrevPos();
    BlockChara(96 - 31, 96, 2, 0); // overlaps the left edge by 1 dot, moving right
    EXPECT_EQ(0, Ride(obj));
    // Pushed to 97.5 (its right edge on dot 128.5), then back by tenths until the edge leaves the
    // block: five tenths.
    EXPECT_FALSE(obj.HitsBlockAtCorners());
    EXPECT_LT(obj.m_dX - 320, 97);
    EXPECT_GT(obj.m_dX - 320, 96.95);
}

TEST_F(StageRidingTest, LandingOnADescendingBlockCharaUnlessInsideABlock)
{
    for (bool bBlock : {false, true}) {
        SCOPED_TRACE(bBlock ? "a block at the corners" : "free");
        g_Charas.clear();
        if (bBlock)
            SetBlock(3, 3);
        TestChara& carrier = BlockChara(96, 128, 0, 2);
        TestChara& obj = Walker(96, 90);
        obj.SavePrevPos();
        obj.m_dVY = 3;
        MoveBy(obj, 0, 8); // feet 2 dots into the carrier's top
        EXPECT_EQ(0, Ride(obj));
        if (bBlock) {
            EXPECT_EQ(0, obj.m_bRiding);
            EXPECT_EQ(98 + 320, obj.m_dY);
        } else {
            EXPECT_EQ(1, obj.m_bRiding);
            EXPECT_EQ(carrier.m_nNo, obj.m_nCarrierNo);
            EXPECT_EQ(128 + 320 - 32, obj.m_dY);
            EXPECT_EQ(0, obj.m_dVY);
        }
    }
}

// The pass takes the block characters around its character once; a push may move the character
// past that area, and its questions there still see every block character: pushed sideways off
// its carrier, a rider goes on riding the block character the push put it onto, with and
// without the play's grid, as when every question walks every block character.
TEST_F(StageRidingTest, APushedRiderRidesTheBlockCharaThePushPutItOnto)
{
    const struct
    {
        const char* lpLabel;
        double dSide; // the pusher's side: +1 right, -1 left
        double dPushedX;
    } rows[] = {{"pushed left", 1, 108 - 32 - 0.5}, {"pushed right", -1, 84 + 31 + 1.5}};
    const struct
    {
        const char* lpLabel;
        bool bNear;
        bool bGrid;
    } modes[] = {{"near blocks", true, false}, {"near blocks from the grid", true, true}, {"every block", false, false}};
    for (const auto& row : rows) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(row.lpLabel) + ", " + mode.lpLabel);
            g_Charas.clear();
            g_bRideNearBlocks = mode.bNear;
            TestChara& obj = Walker(96, 96);
            obj.m_dVX = obj.m_dVY = 0;
            obj.SavePrevPos();
            obj.m_bRiding = 1;
            obj.m_nCarrierNo = 999; // gone
            BlockChara(96 + row.dSide * 12, 96, 0, 0); // 20 dots into the rider's side
            // One dot below where the push puts the rider, 50 dots to the side of its start.
            TestChara& next = BlockChara(96 - row.dSide * 46, 96 + 32, 0, 0);
            std::unique_ptr<cBlockCharaIndex::cScope> lpScope;
            std::unique_ptr<cBlockCharaIndex::cGridScope> lpGrid;
            if (mode.bGrid) {
                lpScope = std::make_unique<cBlockCharaIndex::cScope>(g_BlockCharaIndex);
                lpGrid = std::make_unique<cBlockCharaIndex::cGridScope>(g_BlockCharaIndex);
            }
            EXPECT_EQ(0, Ride(obj));
            EXPECT_EQ(row.dPushedX + 320, obj.m_dX);
            EXPECT_EQ(1, obj.m_bRiding);
            EXPECT_EQ(next.m_nNo, obj.m_nCarrierNo);
            EXPECT_EQ(next.m_dX, obj.m_rcCarrier[0]);
        }
    }
    g_bRideNearBlocks = true;
}

class ItemPickupTest : public StageRidingTest
{
protected:
    // An item of the take type under the player, playing database sound nSound when taken.
    cItemObj& Item(int nTake, int nSound, cPlayerChara& player)
    {
        cEdItem rec;
        rec.m_sGraphicNo = 1;
        rec.m_byTakeType = static_cast<uint8_t>(nTake);
        rec.m_sSound = static_cast<int16_t>(nSound);
        rec.m_vCmd.assign(1, Cmd(3));
        g_Items.push_back(std::make_unique<cItemObj>());
        cItemObj& item = *g_Items.back();
        item.SetUp(static_cast<int>(g_Items.size()) + 100, rec, 0);
        item.m_nImage = 1;
        item.m_bAppeared = 1;
        item.m_dX = player.m_ItemBox.dLeft;
        item.m_dY = player.m_ItemBox.dTop;
        item.ClampX(2);
        item.ClampY(2);
        return item;
    }

    SoundRecorder m_Sounds;
};

TEST_F(ItemPickupTest, TakeTypesDecideHowOftenAnItemIsTaken)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0, {Flow(kTriggerItemHit, {Cmd(kCmdWait, 5)})}), 3, 3);
    cItemObj& repeat = Item(1, 1, player);
    Item(2, 2, player);
    Item(0, 3, player);

    EXPECT_EQ(0, m_Scene.ItemPickups(player));
    EXPECT_EQ((std::vector<int>{17, 19}), m_Sounds.Take());
    EXPECT_EQ(2u, g_Items.size()); // the take-type-0 item is gone, the others stay
    EXPECT_TRUE(Running(player, 0));

    // Still touching: the repeat item is not taken again, and the never-taken one fires nothing.
    player.m_vFlowInsts.At(0).m_bRunning = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, m_Scene.ItemPickups(player));
    EXPECT_TRUE(m_Sounds.Take().empty());

    // Left and touched again: taken once more.
    MoveBy(player, 200, 0);
    m_Scene.ItemPickups(player);
    MoveBy(player, -200, 0);
    m_Scene.ItemPickups(player);
    EXPECT_EQ((std::vector<int>{17}), m_Sounds.Take());
    EXPECT_EQ(1, repeat.m_bAppeared);

    // Only take type 2 left under the player: no trigger 8.
    g_Items.Erase(g_Items.begin());
    player.m_vFlowInsts.At(0).m_bRunning = 0;
    m_Scene.ItemPickups(player);
    EXPECT_FALSE(Running(player, 0));
}

TEST_F(ItemPickupTest, AnItemThatEndsThePassIsStillRemoved)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 3);
    Item(0, 1, player);
    Item(0, 2, player);
    player.m_nHp = 0; // the commands report the player's death
    EXPECT_EQ(2, m_Scene.ItemPickups(player));
    EXPECT_EQ(1u, g_Items.size());
    EXPECT_EQ((std::vector<int>{17}), m_Sounds.Take());
}
} // namespace
