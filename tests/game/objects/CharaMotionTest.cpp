/*
 * Tests the single steps by which a character is moved and stopped: impacts, pushes, landing,
 * ceiling contact and gravity, along with HP changes, box sizes and placement. Speeds, flags and
 * positions are set by hand and the step under test is called directly, so its result does not mix
 * with the other steps of a frame. Where triggers matter, the flows are attached when the
 * character is made and read back by their index. Pushes carry state from one call to the next, so
 * the number and order of calls count in the decay and vertical push tests.
 */
#include "game/objects/CharaObj.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/StepValues.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class CharaMotionTest : public StageContext
{
protected:
    // Pushes of an impact on a character with the resistance, from a source moving right.
    void Impact(int nImpact, int nResist, double& dPushX, double& dPushY, int& bImpacted)
    {
        TestChara& chara = Walker(64, 64);
        chara.m_Def.m_byImpactResist = static_cast<uint8_t>(nResist);
        chara.ApplyImpact(static_cast<int8_t>(nImpact), 1, 0);
        dPushX = chara.m_dPushX;
        dPushY = chara.m_dPushY;
        bImpacted = chara.m_bImpacted;
    }
};

TEST_F(CharaMotionTest, ImpactIsWeakenedByTheResistanceAndCapped)
{
    double x20 = 0, y20 = 0;
    int b20 = 0;
    // The push of a full 20 is measured rather than written down, so the rows do not depend on how
    // an impact becomes a push. Resistance comes off before the cap: 27 on 7 leaves 20, whereas
    // capping first would leave 13. An impact of 5 on 7 stops at nothing and does not turn into a
    // push the other way.
    Impact(20, 0, x20, y20, b20);
    ASSERT_GT(x20, 0);
    const struct
    {
        const char* lpLabel;
        int nImpact, nResist;
        double dExpectX; // 0 = untouched
    } rows[] = {
        {"5 on resistance 7 does nothing", 5, 7, 0},
        {"-5 on resistance 7 does nothing", -5, 7, 0},
        {"25 on resistance 0 acts as 20", 25, 0, x20},
        {"27 on resistance 7 acts as 20", 27, 7, x20},
        {"-25 on resistance 0 acts as -20", -25, 0, -x20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        double x = 0, y = 0;
        int b = 0;
        Impact(row.nImpact, row.nResist, x, y, b);
        EXPECT_DOUBLE_EQ(x, row.dExpectX);
        // The source moves only sideways, so no vertical push may appear, and the impact flag is
        // set only when some push got through.
        EXPECT_EQ(y, 0);
        EXPECT_EQ(b, row.dExpectX != 0 ? 1 : 0);
    }
}

TEST_F(CharaMotionTest, ImpactCancelsMovementAgainstThePush)
{
    TestChara& chara = Walker(64, 64);
    chara.m_dMoveVX = -1;   // walking left with inertia
    chara.m_dMoveVY = 0.5;
    chara.m_dVY = 2;        // falling
    // Every speed set above opposes this push, left against right and down against up, so all
    // three are cleared; any rest would work against the push.
    chara.ApplyImpact(10, 1, -1); // pushed right and up
    EXPECT_EQ(chara.m_dMoveVX, 0);
    EXPECT_EQ(chara.m_dMoveVY, 0);
    EXPECT_EQ(chara.m_dVY, 0);
    EXPECT_EQ(chara.m_bImpacted, 1);
}

TEST_F(CharaMotionTest, LandingSnapsTheBoxOntoTheGridAndFiresTheBlockTriggers)
{
    // All three bottoms lie in the cell of dots 64 to 95, and landing puts each at 63, the last
    // dot of the cell above. That is a rise of 32 from 95, 17 from 80 and 1 from 64.
    const struct
    {
        double dBottom;
        double dRise;
    } rows[] = {{95, 32}, {64, 1}, {80, 17}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dBottom);
        TestChara& chara = Walker(0, 0, {Flow(9, {Cmd(1, 5)}), Flow(13, {Cmd(1, 5)}), Flow(15, {Cmd(1, 5)}),
                                         Flow(14, {Cmd(1, 5)})});
        // The box is 32 dots high with both edges counted, so its top is the bottom less 31.
        chara.m_dY = row.dBottom - 31;
        chara.ClampY(2);
        chara.m_dVY = 3;
        chara.m_bJumping = 1;
        // Read after ClampY, so the rise measures only what OnBlockBelow does.
        const double y0 = chara.m_dY;
        chara.OnBlockBelow();
        EXPECT_DOUBLE_EQ(y0 - chara.m_dY, row.dRise);
        EXPECT_EQ(chara.m_dVY, 0);
        EXPECT_EQ(chara.m_bLanded, 1);
        EXPECT_EQ(chara.m_bFalling + chara.m_bAirborne + chara.m_bJumping, 0);
        EXPECT_TRUE(chara.m_vFlowInsts.At(0).m_bRunning);
        EXPECT_TRUE(chara.m_vFlowInsts.At(1).m_bRunning);
        EXPECT_TRUE(chara.m_vFlowInsts.At(2).m_bRunning);
        EXPECT_FALSE(chara.m_vFlowInsts.At(3).m_bRunning) << "the ceiling trigger";
    }
}

TEST_F(CharaMotionTest, CeilingSnapsDownAndStopsAnUpwardPush)
{
    for (int bCompat : {0, 1}) {
        SCOPED_TRACE(bCompat);
        // With the switch off, the ceiling cancels the upward push together with the speed; with
        // it on, the push of -2 stays.
        g_SystemData.Compat(20) = bCompat;
        TestChara& chara = Walker(0, 0, {Flow(14, {Cmd(1, 5)}), Flow(15, {Cmd(1, 5)})});
        chara.m_dY = 330.5; // 10.5 dots into the cell
        chara.m_dPushY = -2;
        chara.m_dVY = -4;
        chara.OnBlockAbove();
        // 330.5 is 10 whole dots into the cell that starts at 320, so the character moves down by
        // 32 - 10 = 22 and keeps its half dot.
        EXPECT_DOUBLE_EQ(chara.m_dY, 352.5);
        EXPECT_EQ(chara.m_dVY, 0);
        EXPECT_EQ(chara.m_dPushY, bCompat ? -2 : 0);
        EXPECT_EQ(chara.m_bJumpBlocked, 1);
        EXPECT_EQ(chara.m_bHitTop, 1);
        EXPECT_TRUE(chara.m_vFlowInsts.At(0).m_bRunning);
        EXPECT_FALSE(chara.m_vFlowInsts.At(1).m_bRunning);
    }
}

TEST_F(CharaMotionTest, PushDecaysByOneFramesShare)
{
    for (int nLevel : {1, 12}) {
        SCOPED_TRACE(nLevel);
        MakeStage(20, 15, nLevel);
        TestChara& chara = Walker(64, 64);
        chara.m_dPushX = 2.5;
        chara.m_dPushY = -2.5;
        // A frame takes off 1 in total, however many sub-steps share it, so 2.5 becomes 1.5, then
        // 0.5, then 0. The last frame has to stop at 0 instead of crossing to -0.5.
        const int n = StepsPerFrame();
        std::vector<double> seen;
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < n; ++i) {
                chara.DecayPushX();
                chara.DecayPushY();
            }
            seen.push_back(chara.m_dPushX);
            EXPECT_DOUBLE_EQ(chara.m_dPushY, -chara.m_dPushX);
        }
        // Adding up fractions may leave a rounding error, hence the tolerance. The final value is
        // compared exactly because the decay must end on a true 0, not a tiny rest.
        EXPECT_NEAR(seen[0], 1.5, 1e-12);
        EXPECT_NEAR(seen[1], 0.5, 1e-12);
        EXPECT_EQ(seen[2], 0);
    }
}

TEST_F(CharaMotionTest, VerticalPushReplacesThePreviousStepsPush)
{
    TestChara& chara = Walker(64, 64);
    chara.m_dPushY = -3;
    chara.ApplyPushY();
    EXPECT_EQ(chara.m_dVY, -3);
    chara.m_dPushY = -2;
    // The -3 added by the first call is removed before -2 is added: -3 + 3 - 2 = -2. Without that,
    // the speed would build up to -5.
    chara.ApplyPushY();
    EXPECT_EQ(chara.m_dVY, -2) << "the push of the previous step is taken back";

    // A downward push on a character standing on a block is dropped.
    SetBlock(2, 3);
    TestChara& standing = Walker(64, 64);
    // Cells are stored 10 further along both axes, so column 2, row 3 is found at column 12, row
    // 13, and the shift turns the row into an index. The pointer is set by hand because no
    // movement step has run to find the block underfoot.
    standing.m_lpFootBlock = &g_BlockGrid.At(((3 + 10) << m_Scene.m_axisX.m_nShift) + 12);
    standing.m_dPushY = 2;
    standing.ApplyPushY();
    EXPECT_EQ(standing.m_dPushY, 0);
    EXPECT_EQ(standing.m_dVY, 0);

    TestChara& flyer = Walker(64, 64, {}, 1);
    flyer.m_dPushY = 2;
    flyer.ApplyPushY();
    flyer.ApplyPushY();
    EXPECT_EQ(flyer.m_dVY, 4) << "a flying character adds the push every step";
}

TEST_F(CharaMotionTest, GravityIsSkippedWhileFlyingRidingSuspendedOrPushedUp)
{
    // Each row sets at most one condition, so a failure points to a single cause. The sign of the
    // push matters: 1 lets gravity act, -1 holds it off.
    const struct
    {
        const char* lpLabel;
        int bFlying, bRiding, bOff;
        double dPushY;
        bool bFalls;
    } rows[] = {
        {"walking", 0, 0, 0, 0, true},   {"pushed down", 0, 0, 0, 1, true}, {"flying", 1, 0, 0, 0, false},
        {"riding", 0, 1, 0, 0, false},   {"suspended", 0, 0, 1, 0, false},  {"pushed up", 0, 0, 0, -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        TestChara& chara = Walker(64, 64, {}, row.bFlying);
        chara.m_bRiding = row.bRiding;
        chara.m_bGravityOff = row.bOff;
        chara.m_dPushY = row.dPushY;
        chara.ApplyGravity();
        EXPECT_EQ(chara.m_dVY > 0, row.bFalls);
    }
}

TEST_F(CharaMotionTest, HitPointsAndTheirGauge)
{
    TestChara& chara = Walker(64, 64);
    chara.m_Def.m_nHp = 100;
    chara.m_nHp = 90;
    EXPECT_EQ(chara.ChangeHp(50, 0, 1), 0);
    EXPECT_EQ(chara.m_nHp, 100);
    EXPECT_DOUBLE_EQ(chara.m_HpGauge.dChange, 5) << "the gain is cut to the room left: 10 x 50 / 100";
    EXPECT_EQ(chara.m_HpGauge.nTimer, 120);
    EXPECT_EQ(chara.m_HpGauge.nBar, 50);

    chara.m_Def.m_byInvincible = 1;
    // The second argument forces the change. With 0 the invincibility holds, while the 1 passed
    // below gets through it.
    EXPECT_EQ(chara.ChangeHp(-30, 0, 1), 0);
    EXPECT_EQ(chara.m_nHp, 100) << "an invincible character ignores a loss";
    // The gain above left the timer at 120, which would hide whether the defeat started a gauge.
    chara.m_HpGauge = cGaugeAnime();
    EXPECT_EQ(chara.ChangeHp(-150, 1, 1), 1) << "a forced loss to 0 reports the defeat";
    EXPECT_EQ(chara.m_nHp, 0);
    EXPECT_EQ(chara.m_HpGauge.nTimer, 0) << "no gauge on a defeat";

    chara.m_nHp = 2000000000;
    chara.m_Def.m_nHp = 2147483647;
    // 2000000000 + 2147483647 does not fit in 32 bits, so the gain has to be cut to the room left,
    // 147483647. Invincibility is still set here, but it blocks losses, not gains.
    EXPECT_EQ(chara.ChangeHp(2147483647, 0, 0), 0);
    EXPECT_EQ(chara.m_nHp, 2147483647) << "no overflow near the limit";

    chara.m_Def.m_nSp = 0;
    chara.m_nSp = 0;
    EXPECT_EQ(chara.ChangeSp(5, 1), 1) << "no SP gauge";
    EXPECT_EQ(chara.m_nSp, 0);
}

TEST_F(CharaMotionTest, HitBoxAndFootCorrection)
{
    TestChara& chara = Walker(64, 64);
    chara.m_nImgOffX = 4;
    chara.m_nImgOffY = 2;
    chara.SetHitBox(1, 20, 24);
    EXPECT_EQ(chara.m_ContactBox.anCur[0], 2);
    EXPECT_EQ(chara.m_ContactBox.anCur[1], 6);
    EXPECT_EQ(chara.m_ContactBox.anBase[2], 20);
    chara.SetHitBox(0, 20, 25);
    EXPECT_EQ(chara.m_ContactBox.anBase[1], 2);

    // Growing from 1 to 3: the foot stays (flag 0) or the graphic's foot stays (flag 1).
    chara.m_nBaseH = 30;
    chara.m_nBaseImgH = 40;
    chara.m_nBaseImgOffY = 6;
    const double y0 = chara.m_dY;
    // The new scale comes first, then the old one. Flag 0 works with the base height, so the
    // character moves up by 30 x (3 - 1) = 60.
    chara.KeepFootOnScale(3, 1, 0);
    EXPECT_DOUBLE_EQ(chara.m_dY, y0 - 60);
    // Flag 1 works with the graphic's foot, 40 - 6 = 34 dots at scale 1, so shrinking moves the
    // character down by 34 x 2 = 68. The two flags use different heights, which is why it does not
    // return to y0.
    chara.KeepFootOnScale(1, 3, 1);
    EXPECT_DOUBLE_EQ(chara.m_dY, y0 - 60 + 68);
}

TEST_F(CharaMotionTest, PlacementOnTheGrid)
{
    TestChara& chara = Walker(0, 0);
    chara.m_nBaseImgOffX = 4;
    chara.m_nBaseImgOffY = 2;
    // The qualified name calls the version in cCharaObj even if a derived class overrides it. Cell
    // 3, 5 becomes 13, 15 through the offset of 10 cells, the image offsets are added, and x gets
    // a further half dot.
    chara.cCharaObj::PlaceAtCell(3, 5, 0);
    EXPECT_DOUBLE_EQ(chara.m_dX, 13 * 32 + 4.5);
    EXPECT_DOUBLE_EQ(chara.m_dY, 15 * 32 + 2);
    EXPECT_DOUBLE_EQ(chara.m_dBottom, chara.m_dY + 31);
}
} // namespace

namespace
{
TEST_F(CharaMotionTest, ImpactFromACharacterIgnoresTheFallOfAWalker)
{
    for (int bFlying : {0, 1}) {
        SCOPED_TRACE(bFlying);
        TestChara& other = Walker(0, 0);
        other.m_Def.m_cBodyImpact = 6;
        other.m_Def.m_byFlight = static_cast<uint8_t>(bFlying);
        // With no sideways speed, the slow fall is the only movement of the source. It gives a
        // vertical push only when the source flies, yet the character counts as impacted in both
        // cases.
        other.m_dVX = 0;
        other.m_dVY = 1; // below the fall delay's speed
        TestChara& chara = Walker(64, 64);
        chara.ImpactFromChara(other);
        EXPECT_EQ(chara.m_dPushY != 0, bFlying == 1);
        EXPECT_EQ(chara.m_bImpacted, 1);
    }
}
} // namespace
