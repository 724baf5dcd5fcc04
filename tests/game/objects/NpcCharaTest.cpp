/*
 * Checks non-player characters: the boxes made from their settings, when they are activated, how a
 * jump command waits for the ground, what Move, MoveX and MoveY report, copying with a carried
 * item, and following the automatic scroll. Tests build a definition with CharaDef, place it by
 * cell with AddNpc, then call the step in question directly. Activation takes two calls in a fixed
 * order: CheckAppear records whether the character is in range, then TryActivate answers whether
 * it acts, which can also depend on its group or a jump in progress.
 */
#include "game/objects/NpcChara.h"

#include <gtest/gtest.h>

#include "game/objects/StepValues.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class NpcCharaTest : public StageContext
{
protected:
    static void ExpectBox(const cCharaBox& box, int ox, int oy, int w, int h)
    {
        EXPECT_EQ(ox, box.anCur[0]);
        EXPECT_EQ(oy, box.anCur[1]);
        EXPECT_EQ(w, box.anCur[2]);
        EXPECT_EQ(h, box.anCur[3]);
    }

    // A jump command of nHeight half blocks.
    static cEdCmd Jump(int nHeight)
    {
        cEdCmd cmd = Cmd(kCmdJump);
        cmd.m_vParams.At(2) = nHeight;
        return cmd;
    }
};

// A character whose jump command vanishes it (mode 0) or kills it (mode 1).
class EndingNpc : public cNpcChara
{
public:
    // Runs from the jump command, in the middle of Move, so the character goes while its flows are
    // being stepped.
    void StartJump(cCmdState&) override
    {
        if (m_nMode == 0)
            m_bRemoved = 1;
        else
            m_nHp = 0;
    }
    int m_nMode = 0;
};

TEST_F(NpcCharaTest, SetUpSizesTheBoxesFromTheEnemySettings)
{
    // Default settings: walking block box 16 x 24 at the foot, flying 16 x 16 centred; contact
    // boxes 12 x 24 (foot) and 12 x 16; shot box 30 x 30; enemy shots 16 x 16.
    const struct
    {
        const char* label;
        int nRange;
        int nFlying;
        int bBlock;
        // Offset x and y, then width and height. Boxes are centred on the 16-dot-wide body: a
        // width of 12 gives (16 - 12) / 2 = 2, one of 30 gives (16 - 30) / 2 = -7 and one of 32
        // gives -8. A block character fills its whole 32 x 32 cell.
        int aContact[4];
        int aShot[4];
    } rows[] = {
        {"walking contact box", 0, 0, 0, {2, 0, 12, 24}, {-7, -7, 30, 30}},
        {"flying contact box", 0, 2, 0, {2, 0, 12, 16}, {-7, -7, 30, 30}},
        {"the shot box as contact box", 1, 0, 0, {-7, -7, 30, 30}, {-7, -7, 30, 30}},
        {"the enemy shots' box", 2, 0, 0, {0, 0, 16, 16}, {-7, -7, 30, 30}},
        {"32 x 32", 3, 0, 0, {-8, -8, 32, 32}, {-7, -7, 30, 30}},
        {"block character", 0, 0, 1, {0, 0, 32, 32}, {0, 0, 32, 32}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cEdChara def = CharaDef(1, {}, row.nFlying);
        def.m_byBodyHitRange = static_cast<uint8_t>(row.nRange);
        def.m_bBlock = static_cast<uint8_t>(row.bBlock);
        cNpcChara& chara = AddNpc(def, 3, 4);
        ExpectBox(chara.m_ContactBox, row.aContact[0], row.aContact[1], row.aContact[2], row.aContact[3]);
        ExpectBox(chara.m_ShotBox, row.aShot[0], row.aShot[1], row.aShot[2], row.aShot[3]);
        EXPECT_EQ(chara.m_bFlying ? 0 : 1, chara.m_anime.CurrentSequence());
        // The edges follow the truncated position.
        EXPECT_EQ(TruncToInt(chara.m_dX) + row.aContact[0], chara.m_ContactBox.dLeft);
        // The bottom edge is the last row inside the box: height 24 from top t ends at t + 23.
        EXPECT_EQ(chara.m_ContactBox.dTop + row.aContact[3] - 1, chara.m_ContactBox.dBottom);
    }

    // Scale 2 (and a scale of 0, read as 1): twice the boxes, centred on the cell, foot kept.
    cEdChara def = CharaDef(1);
    def.m_byGiant = 0;
    cNpcChara& normal = AddNpc(def, 3, 4);
    EXPECT_EQ(1, normal.m_Def.m_byGiant);
    def.m_byGiant = 2;
    cNpcChara& big = AddNpc(def, 3, 4);
    EXPECT_EQ(32, big.m_nW);
    EXPECT_EQ(48, big.m_nH);
    ExpectBox(big.m_ContactBox, 4, 0, 24, 48);
    EXPECT_EQ(2, big.m_ContactBox.anBase[0]);
    EXPECT_DOUBLE_EQ(normal.m_dBottom, big.m_dBottom);
    EXPECT_DOUBLE_EQ(normal.m_dX + normal.m_nW / 2.0, big.m_dX + big.m_nW / 2.0);
    def.m_bBlock = 1;
    cNpcChara& bigBlock = AddNpc(def, 3, 4);
    ExpectBox(bigBlock.m_ContactBox, 0, 0, 64, 64);
}

TEST_F(NpcCharaTest, ActionRangeByAxis)
{
    // The stage is twice as wide as the view and more than twice as high, so a cell like (30, 30)
    // lies off screen on both axes.
    MakeStage(40, 40, 1);
    m_Scene.m_axisX.m_dPos = 320; // the view shows stage cells 0..19 x 0..14
    m_Scene.m_axisY.m_dPos = 320;
    const struct
    {
        const char* label;
        int nRange;
        int nColumn, nRow;
        int nExpect;
    } rows[] = {
        {"on screen", 0, 5, 5, 1},
        {"below the screen", 0, 5, 30, 0},
        {"X only: below the screen inside the horizontal window", 1, 5, 30, 1},
        {"X only: beside the screen", 1, 30, 5, 0},
        {"Y only: beside the screen", 2, 30, 5, 1},
        {"Y only: below the screen", 2, 5, 30, 0},
        {"everywhere", 3, 30, 30, 1},
    };
    cVector<uint8_t> groups(4, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cEdChara def = CharaDef(1);
        def.m_byActRange = static_cast<uint8_t>(row.nRange);
        cNpcChara& chara = AddNpc(def, row.nColumn, row.nRow);
        // CheckAppear comes first, since it works out m_bInRange; with no group or jump involved
        // TryActivate gives the same answer.
        EXPECT_EQ(row.nExpect, chara.CheckAppear(groups));
        EXPECT_EQ(row.nExpect, chara.m_bInRange);
        EXPECT_EQ(row.nExpect, chara.TryActivate(groups));
    }
}

TEST_F(NpcCharaTest, ActivationByGroupLatchAndJump)
{
    MakeStage(40, 40, 1);
    m_Scene.m_axisX.m_dPos = 320;
    m_Scene.m_axisY.m_dPos = 320;
    auto grouped = [](int bHasGroup, int nGroup) {
        cEdChara def = CharaDef(1);
        def.m_bHasGroup = static_cast<uint8_t>(bHasGroup);
        def.m_sGroupNo = static_cast<int16_t>(nGroup);
        return def;
    };
    cNpcChara& seen = AddNpc(grouped(1, 3), 5, 5);
    cNpcChara& mate = AddNpc(grouped(1, 3), 5, 30);
    cNpcChara& stranger = AddNpc(grouped(1, 2), 5, 30);
    cNpcChara& outside = AddNpc(grouped(1, 99), 5, 5); // a number outside the switches: no group
    // Ten switches leave the number 99 without one, so that character is judged by its own range.
    m_Scene.m_vActGroups.assign(10, 0);
    // The whole list is checked before the first activation is asked for. The character mate
    // stands below the view and acts because seen, in the same group 3, is on screen.
    for (auto& lpChara : g_Charas)
        lpChara->CheckAppear(m_Scene.m_vActGroups);
    EXPECT_EQ(1, seen.TryActivate(m_Scene.m_vActGroups));
    EXPECT_EQ(1, mate.TryActivate(m_Scene.m_vActGroups));
    EXPECT_EQ(0, stranger.TryActivate(m_Scene.m_vActGroups));
    EXPECT_EQ(1, outside.TryActivate(m_Scene.m_vActGroups));
    EXPECT_EQ(1, m_Scene.m_vActGroups.At(3));
    EXPECT_EQ(0, m_Scene.m_vActGroups.At(2));

    // Judge type 1 keeps a character acting once it was in range; type 0 does not.
    cEdChara def = CharaDef(1, {}, 2);
    cNpcChara& once = AddNpc(def, 5, 5);
    once.m_Def.m_byActJudge = 1;
    cNpcChara& plain = AddNpc(def, 5, 5);
    cVector<uint8_t> none;
    for (cNpcChara* lpChara : {&once, &plain}) {
        lpChara->CheckAppear(none);
        EXPECT_EQ(1, lpChara->TryActivate(none));
    }
    // Scrolls the view down past row 5, whose dots are 160 to 191. The walker and the flyer below
    // are tested at this position too.
    m_Scene.m_axisY.m_dPos = 900;
    for (cNpcChara* lpChara : {&once, &plain})
        lpChara->CheckAppear(none);
    EXPECT_EQ(1, once.TryActivate(none));
    EXPECT_EQ(0, plain.TryActivate(none));

    // Off screen: a walker in mid-jump goes on, a flyer does not.
    cNpcChara& walker = AddNpc(CharaDef(1), 5, 5);
    cNpcChara& flyer = AddNpc(CharaDef(1, {}, 2), 5, 5);
    for (cNpcChara* lpChara : {&walker, &flyer}) {
        lpChara->m_bJumping = 1;
        lpChara->CheckAppear(none);
    }
    EXPECT_EQ(1, walker.TryActivate(none));
    EXPECT_EQ(0, flyer.TryActivate(none));
}

TEST_F(NpcCharaTest, JumpWaitsForAFallingCharacterAtMostFourFrames)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    const struct
    {
        // Four frames of two sub-steps are 8 waiting calls. In the first row the fall speeds 0.1,
        // 0.2, 0.3 and 0.4 add up to 1 dot in the fourth sub-step, so the fifth call finds ground
        // and jumps. Over the deep floor the ninth call gives up and ends the command.
        const char* label;
        int nFloorRow;   // floor under the character's cell row 4
        int nJumpStep;   // sub-step of the jump, 0 none
        int nEndStep;    // sub-step after which the command has ended, 0 still running after 12
    } rows[] = {
        // Gravity 0.1 per sub-step: the feet reach the floor's first row in the fourth sub-step.
        {"landing within the wait: jumps on the next call", 5, 5, 0},
        {"high above the floor: 8 waiting calls, then the command ends", 12, 0, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        for (int c = 0; c < 20; ++c)
            SetBlock(c, row.nFloorRow);
        cNpcChara& chara = AddNpc(CharaDef(1, {Flow(kTriggerAlways, {Jump(4)})}), 3, 4);
        cFlowInst& inst = chara.m_vFlowInsts.At(0);
        inst.Start();
        int nJumped = 0, nEnded = 0;
        for (int s = 1; s <= 12; ++s) {
            SubStep(chara, (s - 1) % 2 + 1);
            if (!nJumped && chara.m_bJumping)
                nJumped = s;
            if (!nEnded && !inst.m_bRunning)
                nEnded = s;
        }
        EXPECT_EQ(row.nJumpStep, nJumped);
        EXPECT_EQ(row.nEndStep, nEnded);
        // Wipes the floor for the next row by filling the grid with cell 0, which neither floor
        // covers. g_BlockHits is invalidated along with it, so that no answer from the old floor
        // is used.
        g_BlockGrid.assign(g_BlockGrid.size(), g_BlockGrid.At(0));
        g_BlockHits.Invalidate();
        g_Charas.clear();
    }
}

TEST_F(NpcCharaTest, MoveEndsAtOnceWhenTheCharacterGoes)
{
    for (int nMode : {0, 1}) {
        SCOPED_TRACE(nMode == 0 ? "vanished" : "killed");
        // Flow 0 makes the character go; flow 1 is there to show that the loop over the flows
        // stops, because its frame counter stays 0.
        EndingNpc& chara =
            AddNpc<EndingNpc>(CharaDef(1, {Flow(kTriggerAlways, {Jump(2)}), Flow(kTriggerAlways, {Cmd(kCmdWait, 5)})}), 3, 3);
        chara.m_nMode = nMode;
        chara.m_vFlowInsts.At(0).Start();
        chara.m_vFlowInsts.At(1).Start();
        EXPECT_EQ(1, chara.Move(0));
        EXPECT_EQ(0, chara.m_vFlowInsts.At(1).m_nFrame); // not stepped
        // The scene's pointers to the current actor, flow and command have to be cleared on this
        // early way out too, or they would still refer to a character that is gone.
        EXPECT_EQ(nullptr, m_Scene.m_lpCurActor);
        EXPECT_EQ(nullptr, m_Scene.m_lpCurFlow);
        EXPECT_EQ(nullptr, m_Scene.m_lpCurCmd);
    }

    // While dying only the death flows step.
    cNpcChara& dying = AddNpc(CharaDef(1, {Flow(kTriggerAlways, {Cmd(kCmdWait, 5)}), Flow(kTriggerDeath, {Cmd(kCmdWait, 5)})}), 3, 3);
    dying.m_vFlowInsts.At(0).Start();
    dying.m_vFlowInsts.At(1).Start();
    dying.m_nHp = 0;
    // With 1 as argument, Move steps a dying character: the ordinary flow stays at frame 0
    // although it was started, and the death flow moves on to 1.
    EXPECT_EQ(1, dying.Move(1));
    EXPECT_EQ(0, dying.m_vFlowInsts.At(0).m_nFrame);
    EXPECT_EQ(1, dying.m_vFlowInsts.At(1).m_nFrame);
}

TEST_F(NpcCharaTest, MotionStepsReportVanishAndDeath)
{
    const cScrollAxis& ay = m_Scene.m_axisY;
    const struct
    {
        const char* label;
        int nFlying;
        double dX, dY, dVX, dVY;
        // 0 means nothing happened. 4 and 8 report a character vanishing past the grid's end in x
        // and y, 7 a walker's death below the stage, and 5 a flyer below the stage that stays, so
        // a nonzero answer need not be an end.
        int nExpectX, nExpectY;
    } rows[] = {
        {"inside the stage", 0, 400, 400, 2, 1, 0, 0},
        {"the grid's left end vanishes", 0, 1, 400, -5, 0, 4, 0},
        {"a walker below the stage dies", 0, 400, ay.m_nStageMax - 20.0, 0, 5, 0, 7},
        {"a flyer below the stage stays", 2, 400, ay.m_nStageMax - 20.0, 0, 5, 0, 5},
        {"a flyer at the grid's bottom vanishes", 2, 400, ay.m_nOuter - 20.0, 0, 5, 0, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cNpcChara& chara = AddNpc(CharaDef(1, {}, row.nFlying), 3, 3);
        chara.m_dX = row.dX;
        chara.m_dY = row.dY;
        chara.m_dVX = row.dVX;
        chara.m_dVY = row.dVY;
        EXPECT_EQ(row.nExpectX, chara.MoveX());
        EXPECT_EQ(row.nExpectY, chara.MoveY());
    }

    // A push replaces the step's speed.
    cNpcChara& pushed = AddNpc(CharaDef(1), 3, 3);
    const double x = pushed.m_dX;
    pushed.m_dVX = 3;
    // With speed 3 and push -2 the character moves by -2, neither by 3 nor by the sum 1.
    pushed.m_dPushX = -2;
    pushed.MoveX();
    EXPECT_DOUBLE_EQ(x - 2, pushed.m_dX);
}

TEST_F(NpcCharaTest, OverlapAndCopies)
{
    cItemObj item;
    cEdItem record;
    record.m_sGraphicNo = 4;
    record.m_vCmd.push_back(Cmd(kCmdWait));
    item.SetUp(0, record, 1);
    cNpcChara& chara = AddNpc(CharaDef(1), 3, 3, &item);
    // Touching the right edge counts; one dot beyond does not.
    EXPECT_EQ(1, chara.OverlapsRect(chara.m_dRight, chara.m_dY, chara.m_dRight + 10, chara.m_dBottom));
    EXPECT_EQ(0, chara.OverlapsRect(chara.m_dRight + 1, chara.m_dY, chara.m_dRight + 10, chara.m_dBottom));

    // The copy carries its own copy of the item.
    cNpcChara copy(chara);
    EXPECT_EQ(1, copy.m_CarriedItem.m_bHeld);
    EXPECT_EQ(4, copy.m_CarriedItem.m_nImage);
    // Emptying the copy's command list must leave the original's single entry in place, which
    // proves that the two do not share it.
    copy.m_CarriedItem.m_Item.m_vCmd.clear();
    EXPECT_EQ(1, chara.m_CarriedItem.m_Item.m_vCmd.Size());
    EXPECT_EQ(chara.m_ContactBox.dLeft, copy.m_ContactBox.dLeft);
    EXPECT_EQ(&chara.m_CarriedItem, chara.GetCarriedItem());

    // Without an item the character carries none.
    cNpcChara& empty = AddNpc(CharaDef(1), 3, 3);
    EXPECT_EQ(0, empty.m_CarriedItem.m_bHeld);
}

TEST_F(NpcCharaTest, StepFollowsTheAutoScroll)
{
    m_Scene.m_axisX.m_dScrollSpeed = 2;
    m_Scene.m_axisY.m_dScrollSpeed = -1;
    const struct
    {
        const char* label;
        // Under the old rule the flag bSync does not matter in these rows: a flyer stands even
        // with it set, and the flying player follows without it.
        int bPlayer, nFlying, bSync, bOldRule, bEdgeX;
        double dVX, dVY; // after the step; the speeds were 9 and 9
    } rows[] = {
        {"a synchronised flyer follows both axes", 0, 2, 1, 0, 0, 2, -1},
        {"a synchronised walker follows X and keeps its fall", 0, 0, 1, 0, 0, 2, 9},
        {"at the edge the axis stands", 0, 2, 1, 0, 1, 0, -1},
        {"not synchronised: stands", 0, 2, 0, 0, 0, 0, 0},
        {"old rule: nobody is synchronised", 0, 2, 1, 1, 0, 0, 0},
        {"old rule: a flying player follows anyway", 1, 2, 0, 1, 0, 2, -1},
        {"old rule: a walking player stands on X only", 1, 0, 1, 1, 0, 0, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        g_SystemData.Compat(1) = row.bOldRule;
        m_Scene.m_axisX.m_bAtEdge = row.bEdgeX;
        cEdChara def = CharaDef(row.bPlayer ? 0 : 1, {}, row.nFlying);
        def.m_bScrollSync = static_cast<uint8_t>(row.bSync);
        // Both branches are cast to the base class because the conditional operator needs one
        // common type; Move is then called through that base.
        cCharaObj* lpChara = row.bPlayer ? static_cast<cCharaObj*>(&SetUpPlayer(def, 3, 3))
                                         : static_cast<cCharaObj*>(&AddNpc(def, 3, 3));
        // 9 is a marker: where it remains, the step left that axis alone. A walker keeps its
        // vertical speed so that its fall goes on, while an axis that stands is set to 0.
        lpChara->m_dVX = lpChara->m_dVY = 9;
        lpChara->Move(0);
        EXPECT_EQ(row.dVX, lpChara->m_dVX);
        EXPECT_EQ(row.dVY, lpChara->m_dVY);
    }
}
} // namespace
