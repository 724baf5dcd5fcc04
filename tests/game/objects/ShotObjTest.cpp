#include "game/objects/ShotObj.h"

#include <gtest/gtest.h>

#include "game/objects/StepValues.h"
#include "tests/game/objects/ShotFixture.h"

// The user (User()) has its 32 x 32 graphic at stage dots 520..551 x 480..511, the view at the
// grid's origin.
namespace
{
class ShotObjTest : public ShotFixture
{
protected:
    cShotObj& Only()
    {
        EXPECT_EQ(1u, m_Scene.m_lShots.size());
        return m_Scene.m_lShots.front();
    }

    // Sub-steps of whole frames until the shot list is empty (at most nLimit): the sub-steps the
    // shot lived through.
    int RunUntilGone(int nLimit)
    {
        int nSteps = 0;
        for (int nStep = 1; !m_Scene.m_lShots.empty() && nSteps < nLimit; nStep = nStep % StepsPerFrame() + 1) {
            StepShots(nStep);
            if (!m_Scene.m_lShots.empty())
                ++nSteps;
        }
        return nSteps;
    }
};

TEST_F(ShotObjTest, ScaleZeroIsStoredAsOne)
{
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cmd.m_spShot->m_bySize = 0;
    Fire(user, cmd);
    const cShotObj& shot = Only();
    EXPECT_EQ(1, cmd.m_spShot->m_bySize);
    EXPECT_EQ(1, shot.m_shot.m_bySize);
    EXPECT_EQ(16, shot.m_nW);
    EXPECT_EQ(16, shot.m_nImgW);
}

TEST_F(ShotObjTest, RangeIsFlownThenTheShotVanishesOrStops)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    const struct
    {
        const char* label;
        int nSpeed;     // tenths of a dot per frame
        int nRange;     // half blocks
        int nSteps;     // sub-steps flown
        double dFlown;  // dots
    } rows[] = {
        // R = 32 - 16 = 16 dots at 15 dots per sub-step: one frame, 8 dots per sub-step.
        {"covered within one frame", 300, 2, 2, 16},
        // R = 48 - 16 = 32 dots at 0.5 dots per sub-step.
        {"over 32 frames", 10, 3, 64, 32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        for (int bStop : {0, 1}) {
            SCOPED_TRACE(bStop);
            m_Scene.m_lShots.clear();
            TestChara& user = User();
            cEdCmd cmd = ShotCmd();
            cEdShot& r = *cmd.m_spShot;
            r.m_byFormation = 0;
            r.m_byDirection = 3;
            r.m_sSpeed = static_cast<int16_t>(row.nSpeed);
            r.m_bUseRange = 1;
            r.m_sRange = static_cast<int16_t>(row.nRange);
            r.m_bNoVanishAtEnd = static_cast<uint8_t>(bStop);
            Fire(user, cmd);
            const double x0 = Only().m_dX;
            if (!bStop) {
                EXPECT_EQ(row.nSteps, RunUntilGone(1000));
                continue;
            }
            for (int i = 0; i < row.nSteps + 20; ++i)
                StepShots(i % 2 + 1);
            EXPECT_DOUBLE_EQ(x0 + row.dFlown, Only().m_dX);
        }
    }
}

TEST_F(ShotObjTest, WideShotsSampleBlocksEvery32DotsAndAtTheFarEdge)
{
    // A 48 x 48 shot at dots (340, 340): offsets 0, 32 and 47 fall in grid cells 10, 11 and 12
    // (stage cells 0, 1, 2) in both directions; cell 3 lies beyond it.
    const struct
    {
        int nColumn, nRow;
        bool bHit;
    } rows[] = {
        {0, 0, true}, {1, 0, true}, {2, 0, true}, {0, 1, true}, {1, 1, true},
        {2, 1, true}, {0, 2, true}, {1, 2, true}, {2, 2, true}, {3, 1, false},
        {1, 3, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.nColumn << "," << row.nRow);
        MakeStage(20, 15, 1);
        SetBlock(row.nColumn, row.nRow);
        TestChara& user = User();
        cEdShot r;
        r.m_bySize = 3;
        cFormationSlot slot;
        slot.x = slot.y = 340;
        cShotObj shot;
        shot.SetUp(0, user, 11, r, slot);
        ASSERT_EQ(48, shot.m_nW);
        EXPECT_EQ(row.bHit, shot.HitsBlock());
        shot.m_shot.m_bPierceBlock = 1;
        EXPECT_FALSE(shot.HitsBlock());
    }
}

TEST_F(ShotObjTest, ShotVanishesAtABlockUnlessItPierces)
{
    for (int bPierce : {0, 1}) {
        SCOPED_TRACE(bPierce);
        MakeStage(20, 15, 1);
        SetBlock(8, 5); // grid dots 576..607 x 480..511
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cmd.m_spShot->m_byFormation = 0;
        cmd.m_spShot->m_byDirection = 3;
        cmd.m_spShot->m_sSpeed = 40;
        cmd.m_spShot->m_bPierceBlock = static_cast<uint8_t>(bPierce);
        Fire(user, cmd);
        // From x 552 at 4 dots per frame: its right edge reaches 576 on the 3rd step.
        EXPECT_EQ(bPierce ? 10 : 2, RunUntilGone(10));
    }
}

TEST_F(ShotObjTest, SwordPositionsLastTheirTimeAndFollowTheUser)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    cDbSwordType& type = g_Database.m_SwordTypes.At(0);
    type.m_Positions.assign(2, cDbSwordPos());
    for (cDbSwordPos& pos : type.m_Positions) {
        pos.m_nWidth = 24;
        pos.m_nHeight = 8;
        pos.m_nTime = 1;
        pos.m_nDirection = 0;
    }
    TestChara& user = User();
    cEdCmd cmd = ShotCmd(12);
    cmd.m_spShot->m_byMoveType = 0;
    cCmdState state;
    state.m_lpCmd = &cmd;
    for (int i = 0; i < 10; ++i)
        SwordCommand(user, state);
    cShotObj& sword = Only(); // one sword per run
    EXPECT_EQ(0, sword.m_bShot);
    EXPECT_EQ(24, sword.m_nW);

    int nSteps = 0;
    while (sword.m_nSwordPos == 0 && nSteps < 100) {
        EXPECT_EQ(0, sword.Motion());
        ++nSteps;
        // In front of a user facing left, vertically centred on it.
        EXPECT_EQ(520 - 24, sword.m_dX);
        EXPECT_EQ(496 - 4, sword.m_dY);
    }
    EXPECT_EQ(6 * 2 + 1, nSteps);
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(0, sword.Motion());
    EXPECT_EQ(1, sword.Motion()); // the last position is over

    // A sword whose user has left the stage goes at its next sub-step.
    m_Scene.m_lShots.clear();
    cCmdState again;
    again.m_lpCmd = &cmd;
    SwordCommand(user, again);
    g_Charas.clear();
    EXPECT_EQ(nullptr, Only().m_lpUser);
    EXPECT_EQ(1, Only().Motion());
}

TEST_F(ShotObjTest, MovementKindsThatKeepTheCourse)
{
    SetUpPlayer(CharaDef(0), 6, 0); // above and left of the shots
    const struct
    {
        const char* label;
        int nKind;
        int nParams[3];
    } rows[] = {
        {"homing that ends at 0 never homes", 4, {0, 0, 0}},
        {"a wave of speed 0 flies straight", 8, {2, 0, 0}},
        {"movement kind 10 flies straight", 10, {0, 0, 0}},
        {"a negative movement kind flies straight", -1, {0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cEdShot& r = *cmd.m_spShot;
        r.m_byMoveType = static_cast<int8_t>(row.nKind);
        for (int i = 0; i < 3; ++i)
            r.m_asMoveParam[i] = static_cast<int16_t>(row.nParams[i]);
        Fire(user, cmd);
        cShotObj& shot = Only();
        for (int i = 0; i < 20; ++i)
            shot.Motion();
        EXPECT_DOUBLE_EQ(-1.0, shot.m_dBaseVX);
        EXPECT_DOUBLE_EQ(0.0, std::fabs(shot.m_dBaseVY));
    }
}

TEST_F(ShotObjTest, AimingWithoutATurnDistanceAimsOnTheFirstSubStep)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 6, 0); // graphic centre far above the shot
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cmd.m_spShot->m_byMoveType = 1;
    Fire(user, cmd);
    cShotObj& shot = Only();
    shot.Motion();
    const double vx = shot.m_dBaseVX;
    const double vy = shot.m_dBaseVY;
    EXPECT_LT(vy, -0.9); // toward the player, at the shot's speed
    EXPECT_NEAR(1.0, std::hypot(vx, vy), 1e-9);
    // Once only: the player moving away changes nothing.
    player.m_dX += 300;
    player.UpdateScreenRect();
    shot.Motion();
    EXPECT_EQ(vx, shot.m_dBaseVX);
    EXPECT_EQ(vy, shot.m_dBaseVY);
}

TEST_F(ShotObjTest, BothNearestHomingKindsFollowTheNearestOfTheGroup)
{
    std::vector<std::pair<double, double>> speeds;
    for (int nKind : {5, 7}) {
        m_Scene.m_lShots.clear();
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
        TestChara& closer = Walker(200, 40);
        TestChara& farther = Walker(600, 400);
        closer.m_bAppeared = farther.m_bAppeared = 1;
        closer.m_bOnScreen = farther.m_bOnScreen = 1;
        m_Scene.m_vCharaGroups.At(2).push_back(&farther);
        m_Scene.m_vCharaGroups.At(2).push_back(&closer);
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cEdShot& r = *cmd.m_spShot;
        r.m_byMoveType = static_cast<int8_t>(nKind);
        r.m_asMoveParam[1] = 20; // ends after 320 dots
        r.m_asMoveParam[2] = 2;
        Fire(user, cmd);
        cShotObj& shot = Only();
        for (int i = 0; i < 5; ++i)
            shot.Motion();
        EXPECT_LT(shot.m_dBaseVY, -0.9) << nKind; // up toward the near one
        speeds.emplace_back(shot.m_dBaseVX, shot.m_dBaseVY);
    }
    EXPECT_EQ(speeds[0], speeds[1]);
}

TEST_F(ShotObjTest, ShotsAreLinkedFromTheirUserAndTarget)
{
    TestChara& target = Walker(300, 160);
    TestChara& user = User();
    user.m_vTargets.At(1) = &target;
    cEdCmd cmd = ShotCmd();
    cmd.m_spShot->m_byMoveType = 3; // "ターゲットを狙う"
    cmd.m_spShot->m_byHomingTarget = 1;
    Fire(user, cmd);
    cShotObj& shot = Only();
    ASSERT_EQ(1, target.m_vObjLinks.Size());
    EXPECT_EQ(&shot, target.m_vObjLinks.At(0).lpObj);
    EXPECT_EQ(0, target.m_vObjLinks.At(0).nKind);
    ASSERT_EQ(1, user.m_vObjLinks.Size());
    EXPECT_EQ(&shot, user.m_vObjLinks.At(0).lpObj);
    EXPECT_EQ(4, user.m_vObjLinks.At(0).nKind);
    EXPECT_EQ(&target, shot.m_lpTarget);

    // The target's defeat clears the shot's target; the erased shot leaves no entry.
    target.ClearTargetLinks();
    EXPECT_EQ(nullptr, shot.m_lpTarget);
    EXPECT_TRUE(target.m_vObjLinks.empty());
    EraseShotNode(m_Scene.m_lShots.begin());
    EXPECT_TRUE(user.m_vObjLinks.empty());
    EXPECT_TRUE(m_Scene.m_vShotGroups.At(3).empty());

    // Any other movement kind holds no target.
    cmd.m_spShot->m_byMoveType = 0;
    Fire(user, cmd);
    EXPECT_EQ(nullptr, Only().m_lpTarget);
    EXPECT_TRUE(target.m_vObjLinks.empty());
}

TEST_F(ShotObjTest, LastSummonedCharacterIsFoundAfterShots)
{
    g_CommonPalette.m_vChara.assign(1, cEdChara());
    g_CommonPalette.m_vChara.At(0).m_sGraphicNo = 1;
    g_CommonPalette.m_vChara.At(0).m_byGiant = 1;
    TestChara& user = User();
    cEdCmd summon = ShotCmd(14);
    Fire(user, summon);
    cEdCmd shot = ShotCmd();
    shot.m_spShot->m_byCount = 3;
    Fire(user, shot);
    // The newest entry of kind 4 among the characters that name the user is the summoned one.
    const cCharaLink* lpNewest = nullptr;
    for (const cCharaLink& link : user.m_vLinkedBy) {
        if (link.nKind == cCharaObj::kLinkChild)
            lpNewest = &link;
    }
    ASSERT_NE(nullptr, lpNewest);
    EXPECT_EQ(g_Charas.back().get(), lpNewest->lpChara);
    EXPECT_EQ(3, user.m_vObjLinks.Size());
}

TEST_F(ShotObjTest, HitListKnowsCharactersByNumber)
{
    cNpcChara chara;
    chara.m_nNo = 5;
    cShotObj shot;
    shot.AddHit(chara);
    EXPECT_TRUE(shot.HasHit(chara));
    // Another character at the same address is not the one hit.
    chara.m_nNo = 6;
    EXPECT_FALSE(shot.HasHit(chara));
}

TEST_F(ShotObjTest, ShotDamageTriggersAndImpact)
{
    const cEdCmd wait = Cmd(kCmdWait, 10);
    cNpcChara& hit = AddNpc(CharaDef(1, {Flow(1, {wait}), Flow(2, {wait})}), 3, 3);
    cNpcChara& user = AddNpc(CharaDef(1, {Flow(18, {wait}), Flow(19, {wait})}), 6, 3);
    hit.m_Def.m_nDefence = 10;
    cShotObj shot;
    shot.m_shot.m_nPower = 30;
    shot.m_lpUser = &user;
    shot.m_bAttack = 1;
    EXPECT_EQ(0, hit.TakeShotDamage(shot));
    EXPECT_EQ(80, hit.m_nHp);
    hit.FireShotDamageTriggers(shot);
    EXPECT_TRUE(hit.m_vFlowInsts.At(0).m_bRunning);
    EXPECT_FALSE(hit.m_vFlowInsts.At(1).m_bRunning); // no impact
    EXPECT_TRUE(user.m_vFlowInsts.At(0).m_bRunning);
    EXPECT_FALSE(user.m_vFlowInsts.At(1).m_bRunning);
    shot.m_lpUser = nullptr;

    // Knock-back along the shot's speed, or along its facing when it stands.
    const struct
    {
        const char* label;
        double vx;
        int bRight;
        int nSign;
    } rows[] = {{"standing, facing right", 0, 1, 1}, {"standing, facing left", 0, 0, -1}, {"flying left", -2, 1, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cNpcChara& pushed = AddNpc(CharaDef(1), 8, 3);
        cShotObj impact;
        impact.m_shot.m_byImpact = 4;
        impact.m_dVX = row.vx;
        impact.m_bRight = row.bRight;
        pushed.TakeShotDamage(impact);
        EXPECT_EQ(row.nSign, pushed.m_dPushX > 0 ? 1 : pushed.m_dPushX < 0 ? -1 : 0);
    }
}
} // namespace

namespace
{
TEST(ShotStepOnTest, PlayStepsCountFromOneAndFlagsFromZero)
{
    const cVector<int32_t> flags = {0, 0, 1};
    const struct
    {
        const char* label;
        int nAccuracy;
        int nStep;
        bool bOn;
    } rows[] = {
        {"accuracy 0: every step", 0, 7, true},
        {"the first step reads flag 0", 2, 1, false},
        {"the last step reads the last flag", 2, 3, true},
        {"a step beyond the flags", 2, 4, false},
        {"step 0", 2, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.bOn, ShotStepOn(flags, row.nAccuracy, row.nStep));
    }
}
} // namespace

namespace
{
TEST_F(ShotObjTest, SwordPositionsByDirectionFacingAndOffset)
{
    // User graphic 520..551 x 480..511; the sword is 24 x 8 with offset (3, 2), X mirrored.
    const struct
    {
        const char* label;
        int nDir;
        int bRight;
        double x, y;
        int bFacing;
    } rows[] = {
        {"front, facing left", 0, 0, 496 + 3, 492 + 2, 0},
        {"front, facing right", 0, 1, 552 - 3, 492 + 2, 1},
        {"behind, facing left", 1, 0, 552 + 3, 492 + 2, 1},
        {"behind, facing right", 1, 1, 496 - 3, 492 + 2, 0},
        {"above", 2, 0, 524 + 3, 472 + 2, 0},
        {"below, facing right", 3, 1, 524 - 3, 512 + 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        cDbSwordType& type = g_Database.m_SwordTypes.At(0);
        type.m_Positions.assign(1, cDbSwordPos());
        cDbSwordPos& pos = type.m_Positions.At(0);
        pos.m_nWidth = 24;
        pos.m_nHeight = 8;
        pos.m_nTime = 1;
        pos.m_nDirection = row.nDir;
        pos.m_nOffsetX = 3;
        pos.m_nOffsetY = 2;
        pos.m_bMirrorX = 1;
        TestChara& user = User();
        user.m_bRight = row.bRight;
        cEdCmd cmd = ShotCmd(12);
        Fire(user, cmd);
        cShotObj& sword = Only();
        EXPECT_EQ(0, sword.Motion());
        EXPECT_EQ(row.x, sword.m_dX);
        EXPECT_EQ(row.y, sword.m_dY);
        EXPECT_EQ(row.bFacing, sword.m_bRight);
    }
}

TEST_F(ShotObjTest, LifetimeAndFallingShots)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cmd.m_spShot->m_bUseLifetime = 1;
    cmd.m_spShot->m_sLifetime = 1; // a tenth of a second: 6 frames
    Fire(user, cmd);
    EXPECT_EQ(12, RunUntilGone(100));

    // "落下" with no turn distance walks at once: gravity builds up in its vertical speed while
    // a flying shot's is rebuilt every sub-step.
    cmd = ShotCmd();
    cmd.m_spShot->m_byMoveType = 9;
    Fire(user, cmd);
    cShotObj& shot = Only();
    double dLast = 0;
    for (int i = 1; i <= 4; ++i) {
        StepShots(i % 2 + 1);
        EXPECT_EQ(0, shot.m_bFlying);
        EXPECT_NEAR(dLast + Gravity(), shot.m_dVY, 1e-12) << i;
        dLast = shot.m_dVY;
    }
}
} // namespace
