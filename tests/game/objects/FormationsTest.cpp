/*
 * Checks how a shot command's record (formation, direction, count, clones, parameters) becomes
 * shots, characters or block changes on the stage. A typical test takes a user from User() and a
 * record from ShotCmd(), changes the record's fields, runs Fire() and reads the result from the
 * scene's shot list, g_Charas or g_BlockGrid. AimAngle and PlaceOnRing are also called directly,
 * without firing. Angles are in degrees: 0 points left, 90 up, 180 right and 270 down. The rows of
 * a table share one fixture and the program's globals, so a row has to reset what the row before
 * it left behind.
 */
#include "game/objects/Formations.h"

#include <gtest/gtest.h>

#include "game/objects/StepValues.h"
#include "tests/game/objects/ShotFixture.h"

// The user of these tests (User()) has its 32 x 32 graphic at stage dots 520..551 x 480..511 with
// the view at the grid's origin: GL 520, GT 480, GR 551, GB 511, centre (536, 496).
namespace
{
// Both helpers read the whole shot list, so a test that fires more than once must clear m_lShots
// first or the older shots show up in the result.
class FormationsTest : public ShotFixture
{
protected:
    // Keeps the order of Shots(), so an expected vector checks the firing sequence as well as the
    // set of angles.
    std::vector<int> Angles()
    {
        std::vector<int> v;
        for (cShotObj* s : Shots())
            v.push_back(AngleOf(*s));
        return v;
    }
    // Gives the m_dX and m_dY of the shots as whole dots. The cast truncates toward zero, so a
    // fraction of a dot does not show here.
    std::vector<std::pair<int, int>> Positions()
    {
        std::vector<std::pair<int, int>> v;
        for (cShotObj* s : Shots())
            v.emplace_back(static_cast<int>(s->m_dX), static_cast<int>(s->m_dY));
        return v;
    }
};

using Points = std::vector<std::pair<int, int>>;

TEST_F(FormationsTest, ShotCommandFiresOnTheFirstCallAndEveryTenthOfASecond)
{
    MakeStage(20, 15, 3); // three sub-steps per frame
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cCmdState state;
    state.m_lpCmd = &cmd;
    std::vector<int> fired;
    // The bound is one call past two full cycles, just enough to see the third shot and to catch
    // any extra one in between.
    for (int nCall = 1; nCall <= 2 * StepCycle() + 1; ++nCall) {
        const size_t n = m_Scene.m_lShots.size();
        ShotCommand(user, state);
        if (m_Scene.m_lShots.size() > n)
            fired.push_back(nCall);
    }
    EXPECT_EQ((std::vector<int>{1, StepCycle() + 1, 2 * StepCycle() + 1}), fired);
    // Object numbers run on from the scene's serial.
    EXPECT_EQ(3, m_Scene.m_nShotSerial);
    // Numbering starts at 0: three shots take 0, 1 and 2, and the serial is left at 3 for the next
    // one.
    EXPECT_EQ(2, m_Scene.m_lShots.back().m_nNo);
}

TEST_F(FormationsTest, ClonesTurnByTheirIncrementMirroredForAUserFacingRight)
{
    TestChara& user = User();
    user.m_bRight = 1;
    cEdCmd cmd = ShotCmd();
    cEdShot& r = *cmd.m_spShot;
    // Two clones come on top of the shot itself, so three are fired.
    r.m_byClones = 2;
    r.m_sAngleOffset = 10;
    r.m_sAngleOffsetPerClone = 15;
    // Mirroring for the right-facing user turns the offsets the other way. Unmirrored they are 10,
    // 25 and 40; taken from 360 they give 350, 335 and 320.
    r.m_bMirrorRotation = 1;
    r.m_sSpeedPerClone = 10;
    Fire(user, cmd);
    EXPECT_EQ((std::vector<int>{350, 335, 320}), Angles());
    // The speed grows by the increment of each clone: 1, 2, 3 dots per frame.
    const std::vector<cShotObj*> shots = Shots();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(i + 1.0, std::hypot(shots[i]->m_dBaseVX, shots[i]->m_dBaseVY), 1e-9);
}

TEST_F(FormationsTest, SpreadFansTheShotsAboutTheDirection)
{
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cEdShot& r = *cmd.m_spShot;
    r.m_byFormation = 2;
    r.m_byCount = 4;
    // Thirty degrees between neighbours. Four shots span 90 degrees, so the fan starts 45 before
    // direction 0, at 315. With an even count no shot flies along the direction itself.
    r.m_asFormationParam[0] = 30;
    Fire(user, cmd);
    EXPECT_EQ((std::vector<int>{315, 345, 15, 45}), Angles());
    // All from the point just left of the user's graphic, vertically centred.
    for (const auto& p : Positions())
        EXPECT_EQ(std::make_pair(520 - 16 + 1, 496 - 8), p);
}

TEST_F(FormationsTest, StraightLinesStandBesideTheUser)
{
    // A formation starts just outside the user's graphic and A is centred on it: x = 551 + 1 = 552
    // to the right, y = 480 - 16 = 464 upward. B starts level with the foot, 511 - 16 + 1 = 496,
    // and goes up from there.
    const struct
    {
        const char* label;
        int nFormation;
        int nDir;
        Points expect;
    } rows[] = {
        {"A to the right: a column across the direction", 0, 3, {{552, 456}, {552, 488}, {552, 520}}},
        {"A upward: a row across the direction", 0, 6, {{496, 464}, {528, 464}, {560, 464}}},
        {"B: stacked upward from the user's foot", 1, 2, {{505, 496}, {505, 464}, {505, 432}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Positions() would otherwise return the shots of the earlier rows too.
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cEdShot& r = *cmd.m_spShot;
        r.m_byFormation = static_cast<uint8_t>(row.nFormation);
        r.m_byDirection = static_cast<uint8_t>(row.nDir);
        r.m_byCount = 3;
        // The parameter is the gap between two shots, not their pitch: 16 dots of shot plus 16 of
        // gap put neighbours 32 dots apart, as in 456, 488, 520.
        r.m_asFormationParam[0] = 1; // 16 dots apart
        Fire(user, cmd);
        EXPECT_EQ(row.expect, Positions());
    }
}

TEST_F(FormationsTest, ThunderColumnsAreCentredOnTheTarget)
{
    const struct
    {
        const char* label;
        // The interval is a gap and the column gap is a pitch, both in units of 16 dots. Interval
        // 2 gives steps of 16 + 2 * 16 = 48 down a line, while column gap 1 puts two columns at
        // 528 - 8 and 528 + 8.
        int nCount, nInterval, nColumns, nColumnGap, bCompat;
        Points expect;
    } rows[] = {
        // Centred on the target: x = 536 - 8 = 528; two columns 16 dots apart about it.
        {"two columns", 1, 0, 2, 1, 0, {{520, 0}, {536, 0}}},
        {"a line with its interval", 3, 2, 1, 0, 0, {{528, 0}, {528, 48}, {528, 96}}},
        {"the old rule: a line touches", 3, 2, 1, 0, 1, {{528, 0}, {528, 16}, {528, 32}}},
        {"no column count is one column", 1, 0, 0, 1, 0, {{528, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
        // Written in every row, 0 included, because the setting is global. The last row leaves it
        // at 0 for the firing after the loop.
        g_SystemData.Compat(4) = row.bCompat;
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cEdShot& r = *cmd.m_spShot;
        r.m_byFormation = 3;
        r.m_byFormationAim = 2; // "自分"
        r.m_byDirection = 7;    // "下"
        r.m_byCount = static_cast<int8_t>(row.nCount);
        r.m_asFormationParam[0] = static_cast<int16_t>(row.nInterval);
        r.m_asFormationParam[1] = static_cast<int16_t>(row.nColumns);
        r.m_asFormationParam[2] = static_cast<int16_t>(row.nColumnGap);
        Fire(user, cmd);
        EXPECT_EQ(row.expect, Positions());
    }
    // An empty target slot fires nothing.
    m_Scene.m_lShots.clear();
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cmd.m_spShot->m_byFormation = 3;
    // Slot 0 holds no target here, and thunder without a target has nothing to centre its columns
    // on.
    cmd.m_spShot->m_byFormationAim = 0;
    Fire(user, cmd);
    EXPECT_TRUE(m_Scene.m_lShots.empty());
}

TEST_F(FormationsTest, SurroundRingsTheTargetAndFliesInward)
{
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    cEdShot& r = *cmd.m_spShot;
    r.m_byFormation = 5;
    r.m_byFormationAim = 2;
    r.m_byCount = 4;
    // The radius is 2 * 16 = 32 dots. Rounding acts on the offset from C0: +32 becomes 32.5 and
    // then 32, giving 560, but -32 becomes -31.5 and then -31, giving 497 and not 496.
    r.m_asFormationParam[0] = 2;
    Fire(user, cmd);
    // C0 = (528, 488); 0.5 is added before the truncation toward zero.
    EXPECT_EQ((Points{{560, 488}, {528, 520}, {497, 488}, {528, 457}}), Positions());
    const std::vector<cShotObj*> shots = Shots();
    // The shots start right of, below, left of and above the target, so the sign of the speed on
    // that axis must point back to the centre.
    EXPECT_LT(shots[0]->m_dBaseVX, 0);
    EXPECT_LT(shots[1]->m_dBaseVY, 0);
    EXPECT_GT(shots[2]->m_dBaseVX, 0);
    EXPECT_GT(shots[3]->m_dBaseVY, 0);
}

TEST_F(FormationsTest, ExplosionStepsRoundTheCircleFromTheDirection)
{
    TestChara& user = User();
    cEdCmd cmd = ShotCmd();
    // Eight shots step by 360 / 8 = 45 degrees. After 315 the angle wraps to 0 instead of reaching
    // 360.
    cmd.m_spShot->m_byCount = 8;
    cmd.m_spShot->m_byDirection = 6; // "上": 90
    Fire(user, cmd);
    EXPECT_EQ((std::vector<int>{90, 135, 180, 225, 270, 315, 0, 45}), Angles());
    for (const auto& p : Positions())
        EXPECT_EQ(std::make_pair(528, 488), p);
}

TEST_F(FormationsTest, AimAngleLooksFromThePointAtTheTarget)
{
    const struct
    {
        const char* label;
        // The margin is 320 dots, so (200, 160) is the user's own place at (520, 480), and the
        // first three rows move the target 100 dots along one axis.
        double x, y;  // target box, stage dots without the margin
        int bTarget;
        int bRight;
        int nExpect;
    } rows[] = {
        {"straight right", 300, 160, 1, 0, 180},
        {"straight above", 200, 60, 1, 0, 90},
        {"straight below", 200, 260, 1, 0, 270},
        {"no target, facing left", 0, 0, 0, 0, 0},
        {"no target, facing right", 0, 0, 0, 1, 180},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestChara& target = Walker(row.x, row.y);
        TestChara& user = User();
        user.m_bRight = row.bRight;
        // m_byAimTarget below is the index into these slots. With the slot empty, the angle comes
        // from the user's facing instead: 0 for left, 180 for right.
        user.m_vTargets.At(1) = row.bTarget ? &target : nullptr;
        cEdShot r;
        r.m_byAimTarget = 1;
        cFormationSlot slot;
        EXPECT_EQ(row.nExpect, AimAngle(536, 496, user, r, slot));
    }
}

TEST_F(FormationsTest, RingPointsSitJustOutsideTheUsersGraphic)
{
    TestChara& user = User();
    cFormationSlot slot;
    // With a 16 x 16 slot the point is a top-left corner: angle 0 gives x = 520 - 16 = 504, and
    // angle 180 gives x = 551 + 1 = 552.
    slot.nW = slot.nH = 16;
    const struct
    {
        int nAngle;
        int x, y;
    } rows[] = {{0, 504, 488}, {90, 528, 464}, {180, 552, 488}, {270, 528, 512}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nAngle);
        const cFormPoint p = PlaceOnRing(slot, user, row.nAngle);
        // Truncated from a point computed with 1/sqrt(2): within one dot.
        EXPECT_NEAR(row.x, p.x, 1);
        EXPECT_NEAR(row.y, p.y, 1);
    }
}

TEST_F(FormationsTest, DirectionsThatPlaceNothing)
{
    // A code above 12, or "入力方向" of an old replay (code 0): the line formations make nothing,
    // "爆発" starts from angle 0.
    cFlowInst flow;
    // Gives the flow a start direction, so that in the old-replay case the empty result cannot
    // come from a missing input.
    flow.m_nStartDir = 9;
    const struct
    {
        const char* label;
        int nDir;
        int bOldReplay;
    } cases[] = {{"code 13", 13, 0}, {"input direction of an old replay", 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_SceneManager.m_nTitleCmd = c.bOldReplay ? 4 : 0;
        g_FileDataVersion = 777;
        // Formations 3 and 5 are left out because they are built around a target.
        for (int nFormation : {0, 1, 2, 4}) {
            SCOPED_TRACE(nFormation);
            m_Scene.m_lShots.clear();
            TestChara& user = User();
            m_Scene.m_lpCurFlow = &flow;
            cEdCmd cmd = ShotCmd();
            cmd.m_spShot->m_byFormation = static_cast<uint8_t>(nFormation);
            cmd.m_spShot->m_byDirection = static_cast<uint8_t>(c.nDir);
            cmd.m_spShot->m_byCount = 2;
            Fire(user, cmd);
            // Two shots from angle 0 are 360 / 2 = 180 degrees apart.
            if (nFormation == 4)
                EXPECT_EQ((std::vector<int>{0, 180}), Angles());
            else
                EXPECT_TRUE(m_Scene.m_lShots.empty());
        }
    }
    // The scene still points at the local flow, which ends with this test.
    m_Scene.m_lpCurFlow = nullptr;
}

TEST_F(FormationsTest, StoredCountsAreHeldToTheEditorsRanges)
{
    const struct
    {
        const char* label;
        // The limits seen here are 20 clones, so 20 + 1 = 21 firings, at least one shot per
        // formation, and 50 columns.
        int nFormation, nCount, nClones, nColumns;
        size_t nExpect;
    } rows[] = {
        {"200 clones fire 21 times", 4, 1, 200, 0, 21},
        {"count 0 is one", 4, 0, 0, 0, 1},
        {"a negative count is one", 4, -3, 0, 0, 1},
        {"formation 6 makes nothing", 6, 1, 0, 0, 0},
        {"99 columns are 50", 3, 1, 0, 99, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        TestChara& user = User();
        cEdCmd cmd = ShotCmd();
        cEdShot& r = *cmd.m_spShot;
        r.m_byFormation = static_cast<uint8_t>(row.nFormation);
        // Only the thunder row needs a target and the direction below; the other rows are given
        // them as well so that one setup serves all.
        r.m_byFormationAim = 2;
        r.m_byDirection = 7;
        r.m_byCount = static_cast<int8_t>(row.nCount);
        r.m_byClones = static_cast<uint8_t>(row.nClones);
        r.m_asFormationParam[1] = static_cast<int16_t>(row.nColumns);
        Fire(user, cmd);
        EXPECT_EQ(row.nExpect, m_Scene.m_lShots.size());
    }
}

TEST_F(FormationsTest, CharaSummonTakesPositionGroupAndFacing)
{
    // Of the three definitions only index 2 gets a graphic number. Index 1 stays at its defaults
    // and serves below as the entry without a character.
    g_CommonPalette.m_vChara.assign(3, cEdChara());
    cEdChara& def = g_CommonPalette.m_vChara.At(2);
    def.m_sGraphicNo = 1;
    def.m_byGiant = 1;
    def.m_byFaction = 5;
    const struct
    {
        const char* label;
        int nMode;
        int bReverse;
        // The three sources hold different groups, 5 in the definition, 6 in the user and 3 in the
        // record from ShotCmd(14), so a mixed-up mode cannot pass by chance.
        int nGroup;
        int nFacing;
    } rows[] = {
        {"the definition's group", 0, 0, 5, 0},
        {"the user's group, facing away", 1, 1, 6, 1},
        {"the record's group", 2, 0, 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TestChara& user = User();
        user.m_Def.m_byFaction = 6;
        cEdCmd cmd = ShotCmd(14);
        cEdShot& r = *cmd.m_spShot;
        r.m_sSummonIndex = 2;
        r.m_byFactionMode = static_cast<uint8_t>(row.nMode);
        r.m_bReverseFacing = static_cast<uint8_t>(row.bReverse);
        // Read after the user exists and just before firing, so the differences below count the
        // summon alone.
        const int nSerial = m_Scene.m_nCharaSerial;
        const size_t nCharas = g_Charas.size();
        Fire(user, cmd);
        // Stops the test here if nothing was summoned, as back() would then be some other
        // character.
        ASSERT_EQ(nCharas + 1, g_Charas.size());
        const cNpcChara& made = *g_Charas.back();
        // "爆発" puts the 32 x 32 cell on the user's graphic centre: its centre is the placement.
        EXPECT_EQ(520 + 16, made.m_dPlaceX);
        EXPECT_EQ(480 + 16, made.m_dPlaceY);
        EXPECT_EQ(row.nGroup, made.m_nGroup);
        EXPECT_EQ(row.nFacing, made.m_bRight);
        EXPECT_EQ(&user, made.m_lpParent);
        EXPECT_EQ(nSerial, made.m_nNo);
        EXPECT_EQ(nSerial + 1, m_Scene.m_nCharaSerial);
    }

    // A definition outside the list or without a character summons nothing; the command counts on.
    for (int nIndex : {3, -1, 1}) {
        SCOPED_TRACE(nIndex);
        TestChara& user = User();
        const size_t nCharas = g_Charas.size();
        cEdCmd cmd = ShotCmd(14);
        cmd.m_spShot->m_sSummonIndex = static_cast<int16_t>(nIndex);
        cCmdState state;
        state.m_lpCmd = &cmd;
        // Called directly instead of through Fire(), so that the call count can be read from this
        // state.
        CharaSummonCommand(user, state);
        EXPECT_EQ(nCharas, g_Charas.size());
        EXPECT_EQ(1, state.m_nCalls);
    }
}

TEST_F(FormationsTest, TogglingBlockSummonChangesACellOncePerFiring)
{
    g_CommonPalette.m_vBlock.assign(2, cEdBlock());
    cEdBlock& def = g_CommonPalette.m_vBlock.At(1);
    def.m_sGraphicNo = 1;
    def.m_byBlockType = 1;
    TestChara& user = User();
    cEdCmd cmd = ShotCmd(13);
    cEdShot& r = *cmd.m_spShot;
    r.m_sSummonIndex = 1;
    r.m_byBlockSummonMode = 2;
    // If both shots toggled the cell, the second would undo the first and it would end up empty.
    r.m_byCount = 2; // both onto the cell under the user's graphic centre
    // The cell of grid dot (520 + 16, 480 + 16); the list still names it from an older firing.
    const int nCell = (((480 + 16) >> 5) << m_Scene.m_axisX.m_nShift) + ((520 + 16) >> 5);
    // The leftover entry must be forgotten when a new firing begins, or the cell would count as
    // already toggled and stay empty.
    m_Scene.m_vToggledCells.assign(1, nCell);
    Fire(user, cmd);
    EXPECT_TRUE(g_BlockGrid.At(nCell).IsOccupied());
    // The next firing toggles it back.
    Fire(user, cmd);
    EXPECT_FALSE(g_BlockGrid.At(nCell).IsOccupied());
}

TEST_F(FormationsTest, SummonFromAFlowKeepsTheWalkOfTheCharacterList)
{
    g_CommonPalette.m_vChara.assign(1, cEdChara());
    g_CommonPalette.m_vChara.At(0).m_sGraphicNo = 1;
    g_CommonPalette.m_vChara.At(0).m_byGiant = 1;
    cEdCmd summon = ShotCmd(14);
    summon.m_sTime = 1;
    TestChara& user = Walker(200, 160, {Flow(kTriggerAlways, {summon})}, 1);
    user.m_bAppeared = 1;
    int nVisited = 0;
    // The summon appends to g_Charas while this iterator is in use, so the container must keep
    // iterators valid on append. end() is read again on every pass, which is how the new character
    // is reached.
    for (auto it = g_Charas.begin(); it != g_Charas.end(); ++it) {
        ++nVisited;
        if (it->get() == &user)
            SubStep(user);
    }
    // The walk reached the character appended by the summon.
    EXPECT_EQ(2u, g_Charas.size());
    EXPECT_EQ(2, nVisited);
}
} // namespace
