#include "game/objects/StatusOps.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/CmdHandlers.h"
#include "game/objects/TargetCommand.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class StatusOpsTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
    }

    // A computer character with HP and SP out of 200, its box's top-left at stage dot (x, y).
    TestChara& Chara(double x, double y, int nHp = 200)
    {
        TestChara& c = Walker(x, y);
        c.m_Def.m_nHp = 200;
        c.m_Def.m_nSp = 200;
        c.m_nHp = nHp;
        c.m_nSp = 200;
        c.m_bAppeared = 1;
        return c;
    }

    // "ステータスの操作" on the left status of whose with the operator and a constant operand.
    static cEdCmd StatusOp(int nWhose, int nStatus, int nOp, int nConst)
    {
        cEdCmd cmd = Cmd(22, 0);
        cmd.m_vParams.At(3) = nWhose;
        cmd.m_vParams.At(4) = nStatus;
        cmd.m_vParams.At(5) = nOp;
        cmd.m_vParams.At(7) = nConst;
        return cmd;
    }

    static cEdCmd Target(int nSlot, int nWhat, int nNone = 0)
    {
        cEdCmd cmd = Cmd(21, 0);
        cmd.m_vParams.At(0) = nSlot;
        cmd.m_vParams.At(1) = nWhat;
        cmd.m_vParams.At(15) = nNone;
        return cmd;
    }

    static int Run(cCharaObj& actor, cEdCmd& cmd) { return CmdImplTable[cmd.m_byKind](actor, cmd, 0); }

    static int LinksTo(const cCharaObj& target, const cCharaObj& holder, int nSlot)
    {
        int n = 0;
        for (const cCharaLink& link : target.m_vLinkedBy)
            n += link.lpChara == &holder && link.nKind == nSlot ? 1 : 0;
        return n;
    }
};

TEST(StatusArithmetic, OperatorsComputeWideThenHoldTheBounds)
{
    struct Case
    {
        int32_t v, w;
        int nOp;
        int32_t lo, hi, expected;
    };
    const Case cases[] = {
        {15, 7, kOpPercent, -999999, 999999, 1},
        {-15, 7, kOpPercent, -999999, 999999, -1},
        {-15, 7, kOpDiv, -999999, 999999, -2},
        {-15, 7, kOpMod, -999999, 999999, -1},
        {15, 0, kOpDiv, -999999, 999999, 15},
        {15, 0, kOpMod, -999999, 999999, 15},
        {65536, 65536, kOpMul, INT32_MIN, INT32_MAX, INT32_MAX},       // wraps to 0 in 32 bits
        {-65536, 65536, kOpMul, INT32_MIN, INT32_MAX, INT32_MIN},
        {INT32_MIN, -1, kOpDiv, INT32_MIN, INT32_MAX, INT32_MAX},
        {999999, 999999, kOpAdd, -999999, 999999, 999999},
        {5, 3, kOpSub, 0, 100, 2},
        {5, 9, kOpSet, 0, 7, 7},
        {5, 9, 7, 0, 100, 5},                                           // no such operator
        {5, 9, -1, 0, 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " op " << c.nOp << " " << c.w);
        int32_t v = c.v;
        ApplyOperator(v, c.w, c.nOp, c.lo, c.hi);
        EXPECT_EQ(v, c.expected);
    }
    int8_t i8 = 10;
    ApplyOperatorI8(i8, 300, kOpAdd, -20, 20);
    EXPECT_EQ(i8, 20);
    int16_t i16 = 100;
    ApplyOperatorI16(i16, -3, kOpMul, 0, 200);
    EXPECT_EQ(i16, 0);

    EXPECT_EQ(PercentOf(3, 50), 2);    // 1.5 away from zero
    EXPECT_EQ(PercentOf(-3, 50), -2);
    EXPECT_EQ(PercentOf(200, 50), 100);
    EXPECT_EQ(PercentOf(INT32_MAX, INT32_MAX), INT32_MAX);
    EXPECT_EQ(PercentOf(INT32_MIN, INT32_MAX), INT32_MIN);

    // The 8 and 16-bit comparisons cut the operand to their width.
    EXPECT_EQ(CompareI8(44, 300, 0), 1);
    EXPECT_EQ(CompareI16(4464, 70000, 0), 1);
    EXPECT_EQ(CompareI8(44, 44, 8), 0);
    EXPECT_EQ(ComparePercentI32(100, 200, 50, 1, 2, 0, 999999), 1);
    EXPECT_EQ(ComparePercentI32(99, 200, 50, 1, 2, 0, 999999), 0);
    EXPECT_EQ(ComparePercentI32(0, 200, -50, 1, 0, 0, 999999), 1); // below the lower bound
}

TEST_F(StatusOpsTest, StatusOperationOnHpStatusesVariablesAndSystemValues)
{
    TestChara& a = Chara(100, 100, 80);
    // "＝" 50 of the maximum: HP 100 through ChangeHp with the gauge.
    cEdCmd hp = StatusOp(0, kStatusHp, kOpSet, 50);
    hp.m_vParams.At(15) = 1;
    hp.m_vParams.At(16) = 1;
    Run(a, hp);
    EXPECT_EQ(a.m_nHp, 100);
    EXPECT_GT(a.m_HpGauge.nTimer, 0);
    // A calculation mode outside the table leaves HP alone.
    hp.m_vParams.At(15) = 3;
    Run(a, hp);
    EXPECT_EQ(a.m_nHp, 100);

    // Lowering the maximum HP lowers the HP; an 8-bit status keeps its bounds.
    cEdCmd maxHp = StatusOp(0, kStatusMaxHp, kOpSet, 60);
    Run(a, maxHp);
    EXPECT_EQ(a.m_nHp, 60);
    cEdCmd z = StatusOp(0, kStatusZ, kOpAdd, 300);
    Run(a, z);
    EXPECT_EQ(a.m_Def.m_byZ, 7);
    cEdCmd var = StatusOp(0, kStatusVar, kOpAdd, 5);
    var.m_vParams.At(2) = 3;
    Run(a, var);
    EXPECT_EQ(a.m_vVars.At(3), 5);
    var.m_vParams.At(2) = 99; // no such character variable
    Run(a, var);

    // Left side variables: stage S5 = random 10..3, common C7 "X ％" of S5.
    cEdCmd s5 = Cmd(22, 0);
    s5.m_vParams.At(0) = 1;
    s5.m_vParams.At(1) = 1;
    s5.m_vParams.At(2) = 5;
    s5.m_vParams.At(6) = kOperandRandom;
    s5.m_vParams.At(8) = 10;
    s5.m_vParams.At(9) = 3;
    for (int i = 0; i < 40; ++i) {
        Run(a, s5);
        EXPECT_GE(m_Scene.m_vStageVars.At(5), 3);
        EXPECT_LE(m_Scene.m_vStageVars.At(5), 10);
    }
    m_Scene.m_vStageVars.At(5) = 7;
    g_StorySave.m_vCommonVars.At(7) = 15;
    cEdCmd c7 = Cmd(22, 0);
    c7.m_vParams.At(0) = 1;
    c7.m_vParams.At(2) = 7;
    c7.m_vParams.At(5) = kOpPercent;
    c7.m_vParams.At(6) = kOperandVariable;
    c7.m_vParams.At(10) = 1;
    c7.m_vParams.At(11) = 5;
    Run(a, c7);
    EXPECT_EQ(g_StorySave.m_vCommonVars.At(7), 1);
    c7.m_vParams.At(1) = 2; // no such scope
    Run(a, c7);
    EXPECT_EQ(g_StorySave.m_vCommonVars.At(7), 1);

    // Infinite lives never change; finite ones stay within 0..99.
    g_StorySave.m_nLives = kInfiniteLivesValue;
    cEdCmd lives = StatusOp(kWhoseSystem, kSysLives, kOpAdd, 1);
    Run(a, lives);
    EXPECT_EQ(g_StorySave.m_nLives, kInfiniteLivesValue);
    g_StorySave.m_nLives = 98;
    lives.m_vParams.At(7) = 5;
    Run(a, lives);
    EXPECT_EQ(g_StorySave.m_nLives, 99);
    cEdCmd speed = StatusOp(kWhoseSystem, kSysScrollX, kOpSet, 900);
    g_Stage.m_nScrollKindX = 1;
    Run(a, speed);
    EXPECT_EQ(g_Stage.m_nAutoSpeedX, 480);
    EXPECT_EQ(m_Scene.m_axisX.m_bAutoScroll, 1);
}

TEST_F(StatusOpsTest, StatusOperationOnTargetsAndTheirGuards)
{
    TestChara& a = Chara(100, 100);
    TestChara& b = Chara(200, 100, 50);
    cEdCmd kill = StatusOp(1, kStatusHp, kOpSet, 0);
    // An empty slot: nothing happens.
    Run(a, kill);
    EXPECT_EQ(b.m_nHp, 50);
    SetTargetFromFlow(a, 0, &b, 1);
    // "対象キャラ（左辺）が無敵なら無効".
    kill.m_vParams.At(17) = 1;
    b.m_Def.m_byInvincible = 1;
    Run(a, kill);
    EXPECT_EQ(b.m_nHp, 50);
    b.m_Def.m_byInvincible = 0;
    m_Scene.m_bPendingDefeat = 0;
    Run(a, kill);
    EXPECT_EQ(b.m_nHp, 0);
    EXPECT_EQ(m_Scene.m_bPendingDefeat, 1);
    // Fields outside their tables do nothing: whose, status, operand kind.
    b.m_nHp = 50;
    for (int i : {3, 4, 6}) {
        cEdCmd bad = StatusOp(1, kStatusHp, kOpSet, 0);
        bad.m_vParams.At(i) = i == 3 ? 9 : i == 4 ? 17 : 4;
        Run(a, bad);
        EXPECT_EQ(b.m_nHp, 50) << i;
    }
    // The operand may read the target's status: A's power = B's HP.
    cEdCmd power = StatusOp(0, kStatusPower, kOpSet, 0);
    power.m_vParams.At(6) = kOperandStatus;
    power.m_vParams.At(12) = 1;
    power.m_vParams.At(13) = kStatusHp;
    Run(a, power);
    EXPECT_EQ(a.m_Def.m_nBodyPower, 50);
    // The sight of a computer character cannot be read: the command ends.
    power.m_vParams.At(13) = kStatusSight;
    a.m_Def.m_nBodyPower = 7;
    Run(a, power);
    EXPECT_EQ(a.m_Def.m_nBodyPower, 7);
}

TEST_F(StatusOpsTest, CoordinatesReadAndWarpInTheirKinds)
{
    TestChara& a = Chara(100, 100);
    TestChara& b = Chara(164, 100);
    int32_t v = 0;
    ASSERT_TRUE(GetCoordX(v, &b, kCoordRelative, &a));
    EXPECT_EQ(v, 64);
    ASSERT_TRUE(GetCoordX(v, &b, kCoordStage, &a));
    EXPECT_EQ(v, 180);
    ASSERT_TRUE(GetCoordY(v, &b, kCoordScreen, &a));
    EXPECT_EQ(v, 116);
    EXPECT_FALSE(GetCoordX(v, nullptr, kCoordScreen, &a));
    EXPECT_FALSE(GetCoordX(v, &b, 3, &a));
    // "X座標" + 32 in each kind moves the character 32 dots right.
    for (int nKind : {kCoordRelative, kCoordStage, kCoordScreen}) {
        SCOPED_TRACE(nKind);
        const int cx0 = a.ScreenCentreX();
        cEdCmd move = StatusOp(0, kStatusX, kOpAdd, 32);
        move.m_vParams.At(18) = nKind;
        Run(a, move);
        EXPECT_EQ(a.ScreenCentreX(), cx0 + 32);
    }
    // Screen x 320 puts the centre there.
    SetCharaCoordByWarp(320, a, kCoordScreen);
    EXPECT_EQ(a.ScreenCentreX(), 320);
}

TEST_F(StatusOpsTest, StatusConditionsCompareInWidthAndPercent)
{
    TestChara& a = Chara(100, 100, 100);
    cCond cond;
    cond.m_byKind = cCond::kKindStatus;
    cond.m_byItem = kStatusHp;
    cond.m_byCompare = 2;
    cond.m_nValue = 50;
    cond.m_byPercent = 1;
    EXPECT_EQ(m_Scene.CheckCond(cond, a), 1);
    a.m_nHp = 99;
    EXPECT_EQ(m_Scene.CheckCond(cond, a), 0);
    // An 8-bit status is compared with the operand cut to 8 bits.
    cond.m_byItem = kStatusCharaId;
    cond.m_byPercent = 0;
    cond.m_byCompare = 0;
    cond.m_nValue = 300;
    a.m_Def.m_byCharaId = 44;
    EXPECT_EQ(CheckCondStatus(cond, a), 1);
    // Another status with the percent switch is compared with 0.
    cond.m_nValue = 300;
    cond.m_byPercent = 1;
    EXPECT_EQ(CheckCondStatus(cond, a), 0);
    a.m_Def.m_byCharaId = 0;
    EXPECT_EQ(CheckCondStatus(cond, a), 1);
    // An empty target slot, a comparison or a status outside its table: false.
    cond.m_bySubject = 2;
    EXPECT_EQ(CheckCondStatus(cond, a), 0);
    cond.m_bySubject = 0;
    cond.m_byCompare = 8;
    EXPECT_EQ(CheckCondStatus(cond, a), 0);
    cond.m_byCompare = 0;
    cond.m_byItem = 17;
    EXPECT_EQ(CheckCondStatus(cond, a), 0);
    // A random operand is stored in the constant.
    cCond var;
    var.m_byLeftKind = 1;
    var.m_byLeftScope = 1;
    var.m_sNumber = 4;
    var.m_byRightKind = kOperandRandom;
    var.m_nRandLow = 6;
    var.m_nRandHigh = 6;
    m_Scene.m_vStageVars.At(4) = 6;
    EXPECT_EQ(CheckCondStatus(var, a), 1);
    EXPECT_EQ(var.m_nValue, 6);
    // Lives: infinite count as 100, or the condition fails under the old rule.
    cCond lives;
    lives.m_bySubject = kWhoseSystem;
    lives.m_byItem = kSysLives;
    lives.m_nValue = 100;
    g_StorySave.m_nLives = kInfiniteLivesValue;
    EXPECT_EQ(CheckCondStatus(lives, a), 1);
    g_SystemData.Compat(28) = 1;
    EXPECT_EQ(CheckCondStatus(lives, a), 0);
    lives.m_byCompare = 1;
    EXPECT_EQ(CheckCondStatus(lives, a), 0);
}

TEST_F(StatusOpsTest, SwitchesOfCharactersAndScrolling)
{
    TestChara& a = Chara(100, 100);
    TestChara& b = Chara(200, 100);
    auto status2 = [](int nWhose, int nFlag, int nValue) {
        cEdCmd cmd = Cmd(23, 0);
        cmd.m_vParams.At(0) = nWhose;
        cmd.m_vParams.At(1) = nFlag;
        cmd.m_vParams.At(2) = nValue;
        return cmd;
    };
    cEdCmd vanish = status2(1, 0, 1);
    Run(a, vanish); // empty slot
    EXPECT_EQ(b.m_bRemoved, 0);
    SetTargetFromFlow(a, 0, &b, 1);
    m_Scene.m_bPendingDefeat = 0;
    Run(a, vanish);
    EXPECT_EQ(b.m_bRemoved, 1);
    EXPECT_EQ(m_Scene.m_bPendingDefeat, 1);
    cEdCmd transparent = status2(0, 1, 1);
    Run(a, transparent);
    EXPECT_EQ(a.m_Def.m_bTransparent, 1);
    cEdCmd sync = status2(9, 6, 1); // whose outside 1..5: the actor
    Run(a, sync);
    EXPECT_EQ(a.m_bScrollSync, 1);
    // "巨大化" x2: twice the box, grown about the horizontal centre; out-of-range values do nothing.
    const double cx = a.m_dX + a.m_nW / 2.0;
    cEdCmd giant = status2(0, 5, 2);
    Run(a, giant);
    EXPECT_EQ(a.m_nW, 64);
    EXPECT_DOUBLE_EQ(a.m_dX + a.m_nW / 2.0, cx);
    EXPECT_EQ(a.m_nScaleTimer, 2);
    cEdCmd huge = status2(0, 5, 11);
    Run(a, huge);
    EXPECT_EQ(a.m_nW, 64);
    cEdCmd scroll = status2(kWhoseSystem, 1, 1);
    g_Stage.m_nAutoSpeedY = 10;
    Run(a, scroll);
    EXPECT_EQ(g_Stage.m_nScrollKindY, 1);
    EXPECT_EQ(m_Scene.m_axisY.m_bAutoScroll, 1);
}

TEST_F(StatusOpsTest, TargetSlotsKeepOneBackLink)
{
    TestChara& a = Chara(100, 100);
    TestChara& b = Chara(200, 100);
    TestChara& c = Chara(300, 100);
    a.m_nGroup = 1;
    b.m_nGroup = 2;
    c.m_nGroup = 2;
    b.m_Def.m_byCharaId = 5;
    c.m_Def.m_byCharaId = 6;
    m_Scene.m_vCharaGroups.At(1) = {&a};
    m_Scene.m_vCharaGroups.At(2) = {&b, &c};
    cEdCmd byId = Target(0, 3);
    byId.m_vParams.At(2) = 2;
    byId.m_vParams.At(9) = 1;
    byId.m_vParams.At(10) = 5;
    Run(a, byId);
    Run(a, byId);
    EXPECT_EQ(a.m_vTargets.At(0), &b);
    EXPECT_EQ(LinksTo(b, a, 0), 1);
    byId.m_vParams.At(10) = 6;
    Run(a, byId);
    EXPECT_EQ(a.m_vTargets.At(0), &c);
    EXPECT_EQ(LinksTo(b, a, 0), 0);
    EXPECT_EQ(LinksTo(c, a, 0), 1);

    // "子キャラ（最後に召喚したキャラ）" without children: kept with "ターゲットを変更しない", else cleared.
    cEdCmd child = Target(0, 5, 1);
    Run(a, child);
    EXPECT_EQ(a.m_vTargets.At(0), &c);
    cEdCmd other = Target(0, 5, 2); // a value outside the table leaves the slot
    Run(a, other);
    EXPECT_EQ(a.m_vTargets.At(0), &c);
    child.m_vParams.At(15) = 0;
    Run(a, child);
    EXPECT_EQ(a.m_vTargets.At(0), nullptr);
    EXPECT_EQ(LinksTo(c, a, 0), 0);
    // A child: the newest one of side 2 whose variable 1 is a multiple of 0 (every value).
    a.m_vLinkedBy.push_back(cCharaLink{&b, cCharaObj::kLinkChild});
    a.m_vLinkedBy.push_back(cCharaLink{&c, cCharaObj::kLinkChild});
    cEdCmd cond = Target(1, 6);
    cond.m_vParams.At(2) = 2;
    cond.m_vParams.At(11) = 1;
    cond.m_vParams.At(12) = 1;
    cond.m_vParams.At(14) = 6;
    Run(a, cond);
    EXPECT_EQ(a.m_vTargets.At(1), &c);
    c.m_bDying = 1;
    Run(a, cond);
    EXPECT_EQ(a.m_vTargets.At(1), &b);
}

TEST_F(StatusOpsTest, NearestPrefersTheScreenThenTheListOrder)
{
    TestChara& a = Chara(100, 100);
    TestChara& closeBy = Chara(700, 100);  // off screen, 50 dots from the point below
    TestChara& distant = Chara(400, 100);   // on screen, 300 dots away
    TestChara& twin = Chara(400, 100);
    closeBy.m_bOnScreen = 0;
    distant.m_bOnScreen = 1;
    twin.m_bOnScreen = 1;
    m_Scene.m_vCharaGroups.At(3) = {&closeBy, &distant, &twin};
    for (TestChara* c : {&closeBy, &distant, &twin})
        c->m_nGroup = 3;
    a.m_rcScreen[0] = 650 - 16;
    cEdCmd nearest = Target(2, 2);
    nearest.m_vParams.At(2) = 3;
    Run(a, nearest);
    EXPECT_EQ(a.m_vTargets.At(2), &distant);
    nearest.m_vParams.At(4) = 1; // the whole range
    Run(a, nearest);
    EXPECT_EQ(a.m_vTargets.At(2), &closeBy);
    nearest.m_vParams.At(3) = 1; // every side, gathered and compared again
    Run(a, nearest);
    EXPECT_EQ(a.m_vTargets.At(2), &closeBy);
    nearest.m_vParams.At(4) = 3; // no such range
    Run(a, nearest);
    EXPECT_EQ(a.m_vTargets.At(2), nullptr);
    // The player and the actor's own slots.
    cEdCmd player = Target(3, 0);
    Run(a, player);
    EXPECT_EQ(a.m_vTargets.At(3), &Player());
    cEdCmd slot = Target(0, 10);
    Run(a, slot);
    EXPECT_EQ(a.m_vTargets.At(0), &Player());
}
} // namespace
