/*
 * Checks which flows of a character start when a trigger fires, and what may hold them back:
 * group, event id, conditions, key history and a start earlier in the same frame. The flow tests
 * build characters with Walker, fire a trigger kind and read the result from m_vFlowInsts, whose
 * index matches that of the flow definition. Key histories are written with SetKeyRuns before
 * firing and read back from input record 0. Target links and the status and distance conditions
 * are tested by direct calls, without firing a trigger. Within one frame the order matters,
 * because a started flow stays barred until ResetFlowFlags runs.
 */
#include "game/objects/CharaObj.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/objects/KeyConditions.h"
#include "project/Cond.h"
#include "project/FlowKey.h"
#include "tests/game/objects/StageContext.h"

namespace
{
// These numbers index m_bbKeys and select the key in SetKeyRuns. The left and right numbers are
// also direction values, since kRight is compared with CurrentDirection and m_nStartDir.
constexpr int kZ = 11;
constexpr int kX = 12;
constexpr int kLeft = 1;
constexpr int kRight = 2;

// Builds key conditions and key flows, and steps a character to its next frame without running the
// flows' commands.
class TriggersTest : public StageContext
{
protected:
    // A key condition: the keys pressed ("押") for at least one frame, judged together.
    static cEdFlowKey Keys(std::vector<int> keys, int nJudge = 0, int bFrontBack = 0)
    {
        cEdFlowKey key;
        for (int k : keys)
            key.m_bbKeys.At(k) = 1;
        // A single held frame is enough. The held runs that meet a condition in these tests last
        // at most 6 frames, so the upper limit of 30 decides none of them.
        key.m_bPressUnlimited = 1;
        key.m_sPressMin = 1;
        key.m_sPressMax = 30;
        key.m_byKeyJudge = static_cast<uint8_t>(nJudge);
        key.m_bFrontBack = static_cast<uint8_t>(bFrontBack);
        return key;
    }

    // Each entry of keys is one step of a sequence, the earliest first. nEase is the number of
    // frames that may lie between two steps, and bRepeat lets an always flow start again while its
    // keys stay down.
    static cEdFlow KeyFlow(int nTrigger, const std::vector<cEdFlowKey>& keys, int nEase = 3, int bRepeat = 0)
    {
        cEdFlow flow = Flow(nTrigger, {Cmd(1, 1)});
        for (const cEdFlowKey& key : keys)
            flow.m_vKey.push_back(key);
        flow.m_byKeyEase = static_cast<uint8_t>(nEase);
        flow.m_bKeyHoldRepeat = static_cast<uint8_t>(bRepeat);
        return flow;
    }

    static bool Running(const cCharaObj& chara, int i) { return chara.m_vFlowInsts.At(i).m_bRunning != 0; }

    // The next frame with the flows stopped: the per-frame flags cleared, groups released.
    static void NextFrame(cCharaObj& chara)
    {
        // Both halves are needed: a stopped flow is still barred by its per-frame flag, and
        // clearing the flags alone leaves a running flow holding its group.
        for (cFlowInst& inst : chara.m_vFlowInsts)
            inst.Stop(chara);
        chara.FinishFlowStep();
        chara.ResetFlowFlags();
    }
};

TEST_F(TriggersTest, AlwaysFlowsOfOneGroupDoNotOverlap)
{
    // The last argument of Flow is the group here: flows 0, 1 and 3 share trigger 0, but flow 3 is
    // in group 4. Flow 2 shares group 3 and has trigger 1.
    TestChara& chara = Walker(0, 0, {Flow(0, {Cmd(1, 5)}, 3), Flow(0, {Cmd(1, 5)}, 3), Flow(1, {Cmd(1, 5)}, 3),
                                     Flow(0, {Cmd(1, 5)}, 4)});
    chara.FireTriggerSimple(0);
    EXPECT_TRUE(Running(chara, 0));
    EXPECT_FALSE(Running(chara, 1)) << "group 3 started in this frame";
    EXPECT_TRUE(Running(chara, 3)) << "another group";
    // Only the per-frame flags are cleared and flow 0 is not stopped, so the refusal that follows
    // comes from the running flow and no longer from a start in this frame.
    chara.ResetFlowFlags();
    chara.FireTriggerSimple(0);
    EXPECT_FALSE(Running(chara, 1)) << "group 3 still running";
    chara.FireTriggerSimple(1);
    EXPECT_TRUE(Running(chara, 2)) << "other trigger kinds are not blocked by the group";
}

TEST_F(TriggersTest, IdFilterAndPerFrameFlags)
{
    // The flows below carry the ids 0, 5 and 7. An event with id 0 starts all three, while id 5
    // starts only the flow with 5, so a flow id of 0 does not match every event. Id 9 matches
    // none.
    const struct
    {
        int nId;
        bool abStart[3];
    } rows[] = {{0, {true, true, true}}, {5, {false, true, false}}, {9, {false, false, false}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nId);
        // A new character for each row keeps the starts of one row from barring flows in the next.
        TestChara& chara =
            Walker(0, 0, {Flow(1, {Cmd(1, 1)}, 0, 0), Flow(1, {Cmd(1, 1)}, 0, 5), Flow(1, {Cmd(1, 1)}, 0, 7)});
        chara.FireTrigger(1, nullptr, row.nId);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Running(chara, i), row.abStart[i]) << i;
    }

    // Failed conditions may be asked again in the frame; a flow that started and stopped waits for
    // the next frame.
    TestChara& chara = Walker(0, 0, {GatedFlow(1, {Cmd(1, 1)})});
    // SetFlowCondsHold decides the answer of a GatedFlow's conditions, so the same event can fail
    // and then succeed within one frame.
    SetFlowCondsHold(false);
    chara.FireTriggerSimple(1);
    EXPECT_FALSE(Running(chara, 0));
    SetFlowCondsHold(true);
    chara.FireTriggerSimple(1);
    ASSERT_TRUE(Running(chara, 0));
    // Stopping ends the run but leaves the mark of having started, so the next event is refused
    // although nothing is running. ResetFlowFlags then lifts the bar.
    chara.m_vFlowInsts.At(0).Stop(chara);
    chara.FireTriggerSimple(1);
    EXPECT_FALSE(Running(chara, 0));
    chara.ResetFlowFlags();
    chara.FireTriggerSimple(1);
    EXPECT_TRUE(Running(chara, 0));
}

TEST_F(TriggersTest, InvolvedCharacterBecomesATargetOnlyWhenTheFlowStarts)
{
    TestChara& old = Walker(0, 0);
    TestChara& attacker = Walker(100, 0);
    cEdFlow flow = GatedFlow(1, {Cmd(1, 5)});
    flow.m_bTargetInvolved = 1;
    flow.m_byInvolvedTarget = 1;
    TestChara& chara = Walker(50, 0, {flow});
    // Slot 1 is filled beforehand so that a refused start has something to put back. The link
    // counts below also catch a restore that links old twice or leaves a link on attacker.
    SetTargetFromFlow(chara, 1, &old, 1);

    SetFlowCondsHold(false);
    chara.FireTrigger(1, &attacker, 0);
    EXPECT_FALSE(Running(chara, 0));
    EXPECT_EQ(chara.m_vTargets.At(1), &old) << "the temporary target is undone";
    EXPECT_EQ(old.m_vLinkedBy.Size(), 1);
    EXPECT_TRUE(attacker.m_vLinkedBy.empty());

    SetFlowCondsHold(true);
    chara.FireTrigger(1, &attacker, 0);
    EXPECT_TRUE(Running(chara, 0));
    EXPECT_EQ(chara.m_vTargets.At(1), &attacker);
    EXPECT_TRUE(old.m_vLinkedBy.empty());
    ASSERT_EQ(attacker.m_vLinkedBy.Size(), 1);
    // For a target link nKind holds the slot number, here 1.
    EXPECT_EQ(attacker.m_vLinkedBy.At(0).nKind, 1);

    // A stored slot above 3 sets nothing; the flow still starts.
    chara.m_Def.m_vFlow.At(0).m_byInvolvedTarget = 9;
    // The flow is still running from the last start, so it must be stopped and its flag cleared
    // before it can answer again.
    NextFrame(chara);
    chara.FireTrigger(1, &old, 0);
    EXPECT_TRUE(Running(chara, 0));
    EXPECT_EQ(chara.m_vTargets.At(1), &attacker);
}

TEST_F(TriggersTest, FireTriggerRestoresTheScenesCurrentActorFlowAndCommand)
{
    TestChara& walker = Walker(0, 0, {Flow(0, {Cmd(1, 5)})});
    TestChara& other = Walker(64, 0, {Flow(1, {Cmd(1, 5)})});
    cFlowInst& inst = walker.m_vFlowInsts.At(0);
    // Puts the scene in the state of walker being in the middle of its flow when the trigger of
    // another character fires. Without the restore, the rest of walker's step would go on with the
    // actor, flow and command of other.
    m_Scene.m_lpCurActor = &walker;
    m_Scene.m_lpCurFlow = &inst;
    m_Scene.m_lpCurCmd = &inst.m_vStates.At(0);
    other.FireTriggerSimple(1);
    EXPECT_TRUE(Running(other, 0));
    EXPECT_EQ(m_Scene.m_lpCurActor, &walker);
    EXPECT_EQ(m_Scene.m_lpCurFlow, &inst);
    EXPECT_EQ(m_Scene.m_lpCurCmd, &inst.m_vStates.At(0));
}

TEST_F(TriggersTest, KeySequences)
{
    const struct
    {
        const char* lpLabel;
        // Each run is a key state, 1 for held, and its length in frames, with the newest run
        // first. {0, 3}, {1, 5} means held for 5 frames and then released for the last 3.
        std::vector<PadRun> z, x;
        // The conditions are listed from the earliest to the latest. With X held for the last 3
        // frames, a Z released 3 frames ago leaves a gap of 0, one released 4 frames ago a gap of
        // 1, and one released 8 frames ago a gap of 5, which is more than an ease of 3.
        std::vector<std::vector<int>> conds;
        int nEase, bCompat;
        bool bMet;
    } rows[] = {
        {"one Z press serves one condition", {{1, 5}, {0, 100}}, {}, {{kZ}}, 3, 0, true},
        {"Z released", {{0, 5}, {1, 100}}, {}, {{kZ}}, 3, 0, false},
        {"one Z press does not serve two", {{1, 5}, {0, 100}}, {}, {{kZ}, {kZ}}, 3, 0, false},
        {"... unless as up to 6.68", {{1, 5}, {0, 100}}, {}, {{kZ}, {kZ}}, 3, 1, true},
        {"two Z presses serve two", {{1, 5}, {0, 3}, {1, 4}, {0, 100}}, {}, {{kZ}, {kZ}}, 3, 0, true},
        {"Z then X, back to back, ease 0", {{0, 3}, {1, 5}, {0, 100}}, {{1, 3}, {0, 100}}, {{kZ}, {kX}}, 0, 0, true},
        {"Z then X a frame apart, ease 0", {{0, 4}, {1, 5}, {0, 100}}, {{1, 3}, {0, 100}}, {{kZ}, {kX}}, 0, 0, false},
        {"Z then X a frame apart, ease 3", {{0, 4}, {1, 5}, {0, 100}}, {{1, 3}, {0, 100}}, {{kZ}, {kX}}, 3, 0, true},
        {"Z then X too far apart for ease 3", {{0, 8}, {1, 5}, {0, 100}}, {{1, 3}, {0, 100}}, {{kZ}, {kX}}, 3, 0,
         false},
        {"X then Z is not Z then X", {{1, 3}, {0, 100}}, {{0, 3}, {1, 5}, {0, 100}}, {{kZ}, {kX}}, 3, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // The switch is global, so it is written in every row. With 1, a press already used by one
        // condition may serve the next one too.
        g_SystemData.Compat(6) = row.bCompat;
        SetKeyRuns(kZ, row.z);
        SetKeyRuns(kX, row.x);
        std::vector<cEdFlowKey> keys;
        for (const auto& cond : row.conds)
            keys.push_back(Keys(cond));
        // Trigger 1 is used because a flow of trigger 0 also has the once-per-press rule, which
        // would mix with the sequence rules tested here.
        TestChara& chara = Walker(0, 0, {KeyFlow(1, keys, row.nEase)});
        chara.FireTriggerSimple(1);
        EXPECT_EQ(Running(chara, 0), row.bMet);
    }
}

TEST_F(TriggersTest, HeldKeysStartAnAlwaysFlowOncePerPress)
{
    SetKeyRuns(kZ, {{1, 5}, {0, 100}});
    // Flow 0 is an always flow on Z without repeat, flow 1 an always flow on X with repeat, and
    // flow 2 waits for Z under trigger 1. Only flow 0 is bound to one start per press.
    TestChara& chara = Walker(0, 0, {KeyFlow(0, {Keys({kZ})}), KeyFlow(0, {Keys({kX})}, 3, 1), KeyFlow(1, {Keys({kZ})})});
    SetKeyRuns(kX, {{1, 5}, {0, 100}});
    chara.FireTriggerSimple(0);
    chara.FireTriggerSimple(1);
    EXPECT_TRUE(Running(chara, 0));
    EXPECT_TRUE(Running(chara, 1));
    EXPECT_TRUE(Running(chara, 2));

    NextFrame(chara);
    chara.FireTriggerSimple(0);
    chara.FireTriggerSimple(1);
    EXPECT_FALSE(Running(chara, 0)) << "Z is still held from the last start";
    EXPECT_TRUE(Running(chara, 1)) << "repeat while held";
    EXPECT_TRUE(Running(chara, 2)) << "another trigger kind starts again on the next event";

    // Z has been up for one frame after 6 held ones, so nothing starts. In the next history a new
    // press of one frame follows that gap, which meets the minimum of 1 and counts as a press of
    // its own.
    SetKeyRuns(kZ, {{0, 1}, {1, 6}, {0, 100}});
    NextFrame(chara);
    chara.FireTriggerSimple(0);
    EXPECT_FALSE(Running(chara, 0));
    SetKeyRuns(kZ, {{1, 1}, {0, 1}, {1, 6}, {0, 100}});
    NextFrame(chara);
    chara.FireTriggerSimple(0);
    EXPECT_TRUE(Running(chara, 0)) << "pressed again";
}

TEST_F(TriggersTest, FrontAndBackFollowTheFacing)
{
    SetKeyRuns(kLeft, {{1, 5}, {0, 100}});
    for (int bRight : {0, 1}) {
        SCOPED_TRACE(bRight);
        // With the option, the right key in a condition stands for the front and the left key for
        // the back. Only left is held: facing left it is the front and starts flow 0, facing right
        // it is the back and starts flow 1. Flow 2 needs the real right key.
        TestChara& chara = Walker(0, 0, {KeyFlow(1, {Keys({kRight}, 0, 1)}), KeyFlow(1, {Keys({kLeft}, 0, 1)}),
                                         KeyFlow(1, {Keys({kRight})})});
        // The facing is set after the flows are built, so it has to be read when the trigger
        // fires.
        chara.m_bRight = bRight;
        chara.FireTriggerSimple(1);
        EXPECT_EQ(Running(chara, 0), bRight == 0) << "\"→\" is the front";
        EXPECT_EQ(Running(chara, 1), bRight == 1) << "\"←\" is the back";
        EXPECT_FALSE(Running(chara, 2)) << "without the option \"→\" is right";
    }
}

TEST_F(TriggersTest, KeyJudgesAndTheStartDirection)
{
    // Z and right are held now and X is not. "Exactly one" therefore holds for Z with X, where one
    // of two is down, and fails for Z with right, where both are.
    SetKeyRuns(kZ, {{1, 5}, {0, 100}});
    SetKeyRuns(kRight, {{1, 2}, {0, 100}});
    const cPadState& pad = g_Pads.At(0);
    const struct
    {
        const char* lpLabel;
        std::vector<int> keys;
        int nJudge;
        int nNow;
        int nMatch;
    } rows[] = {
        {"all of Z and X", {kZ, kX}, 0, 0, 0},
        {"one or more of Z and X", {kZ, kX}, 1, 1, 1},
        {"exactly one of Z and X", {kZ, kX}, 2, 1, 1},
        {"exactly one of Z and right", {kZ, kRight}, 2, 0, 0},
        {"a judge type past the table", {kZ}, 3, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const cEdFlowKey key = Keys(row.keys, row.nJudge);
        EXPECT_EQ(MatchKeysNow(pad, key), row.nNow);
        // New cursors for each row, because a press matched in one row could otherwise count as
        // used in the next.
        cKeyCursors cursors;
        ResetKeyCursors(pad, cursors);
        int m = 0;
        EXPECT_EQ(MatchKeyCondition(pad, cursors, key, 0, m), row.nMatch);
    }

    EXPECT_EQ(CurrentDirection(pad), kRight);
    // A player-controlled character whose player number has no input record reads record 0.
    TestChara& chara = Walker(0, 0, {Flow(1, {Cmd(1, 5)})});
    chara.m_nOperation = 0;
    // No record exists for number 5, so a start direction of right can only have come from record
    // 0, where the keys were set.
    chara.m_Def.m_byPlayerNo = 5;
    chara.FireTriggerSimple(1);
    EXPECT_EQ(chara.m_vFlowInsts.At(0).m_nStartDir, kRight);
}

TEST_F(TriggersTest, TargetSlotsKeepTheirBackLinks)
{
    TestChara& a = Walker(0, 0);
    TestChara& b = Walker(64, 0);
    TestChara& c = Walker(128, 0);
    SetTargetFromFlow(a, 0, &b, 1);
    // Setting the same target again must not add a second back link.
    SetTargetFromFlow(a, 0, &b, 1);
    ASSERT_EQ(b.m_vLinkedBy.Size(), 1);
    SetTargetFromFlow(a, 0, &c, 1);
    EXPECT_TRUE(b.m_vLinkedBy.empty());
    EXPECT_EQ(c.m_vLinkedBy.Size(), 1);
    // The last argument decides what a missing target does: 0 keeps the slot, 1 empties it and
    // removes the back link from the old target.
    SetTargetFromFlow(a, 0, nullptr, 0);
    EXPECT_EQ(a.m_vTargets.At(0), &c) << "nothing found, keep";
    SetTargetFromFlow(a, 0, nullptr, 1);
    EXPECT_EQ(a.m_vTargets.At(0), nullptr);
    EXPECT_TRUE(c.m_vLinkedBy.empty());
    // The slots run from 0 to 3, so index 4 must change nothing, not even the links of b.
    SetTargetFromFlow(a, 4, &b, 1);
    EXPECT_TRUE(b.m_vLinkedBy.empty()) << "no slot 5";
}

TEST_F(TriggersTest, StatusConditions)
{
    TestChara& chara = Walker(0, 0);
    TestChara& target = Walker(64, 0);
    chara.m_Def.m_byGiant = 3;
    chara.m_bRight = 1;
    SetTargetFromFlow(chara, 0, &target, 1);
    target.m_bDying = 1;
    g_Stage.m_nScrollKindX = 1;
    // Subject 0 is the character itself, 1 its target slot 0, and 5 the system. For kind 6 a
    // compare value of 1 negates the answer.
    auto cond = [](int nKind, int nSubject, int nItem, int nNumber, int nCompare) {
        cCond c;
        c.m_byKind = static_cast<uint8_t>(nKind);
        c.m_bySubject = static_cast<uint8_t>(nSubject);
        c.m_byItem = static_cast<uint8_t>(nItem);
        c.m_sNumber = static_cast<int16_t>(nNumber);
        c.m_byCompare = static_cast<uint8_t>(nCompare);
        return c;
    };
    const struct
    {
        // A condition that cannot be judged is false before any negation, so an empty target gives
        // 0 for its facing even when negated. Existence is the exception: an empty slot is a valid
        // "no", which negates to 1. A dying target also counts as not existing.
        const char* lpLabel;
        cCond c;
        int nResult;
    } rows[] = {
        {"scale is 3", cond(5, 0, 5, 3, 0), 1},
        {"scale at least 4", cond(5, 0, 5, 4, 2), 0},
        {"scale a multiple of 0", cond(5, 0, 5, 0, 6), 1},
        {"system horizontal auto-scroll on", cond(5, 5, 0, 1, 0), 1},
        {"system status past the table", cond(5, 5, 2, 0, 1), 0},
        {"\"消滅\" is never true", cond(5, 0, 0, 0, 1), 0},
        {"empty target 2", cond(5, 2, 5, 1, 1), 0},
        {"subject past the table", cond(5, 6, 5, 3, 0), 0},
        {"operator past the table", cond(5, 0, 5, 3, 8), 0},
        {"facing right", cond(6, 0, 1, 0, 0), 1},
        {"not facing left", cond(6, 0, 0, 0, 1), 1},
        {"falling: not on a block", cond(6, 0, 2, 0, 0), 0},
        {"defeated target 1 does not exist", cond(6, 1, 4, 0, 0), 0},
        {"empty target 3 does not exist: negated", cond(6, 3, 4, 0, 1), 1},
        {"empty target 3 facing: false", cond(6, 3, 0, 0, 1), 0},
        {"state past the table", cond(6, 0, 5, 0, 1), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // Kind 5 and kind 6 number their items separately, so each row must go to the check of its
        // own kind.
        const int r = row.c.m_byKind == 5 ? CheckCondStatus2(chara, row.c) : CheckCondStatus3(chara, row.c);
        EXPECT_EQ(r, row.nResult);
    }
    // g_Stage outlives the test, so the scroll switch is cleared for the tests that follow.
    g_Stage.m_nScrollKindX = 0;
}

TEST_F(TriggersTest, DistanceConditions)
{
    // This character's graphic starts at screen x 0, 32 wide (centre 16, its range ends at
    // 32), facing right; the other one is moved along x.
    const struct
    {
        // The rows come in pairs around a limit: 32 still counts for the whole width and 33 does
        // not, until D is 1 dot. In the last row "outside" is set, so an unknown mode treated as a
        // plain miss would give 1; the expected 0 means it is refused outright.
        const char* lpLabel;
        int nMode, nHbl, nDot, nOtherX, bOutside;
        int nResult;
    } rows[] = {
        {"\"横\" D 0 covers the whole width", 0, 0, 0, 32, 0, 1},
        {"\"横\" D 0 next to it", 0, 0, 0, 33, 0, 0},
        {"\"横\" D 1 dot", 0, 0, 1, 33, 0, 1},
        {"\"前\" D 0: only the centre column", 1, 0, 0, 17, 0, 0},
        {"\"前\" D 0 at the centre", 1, 0, 0, 16, 0, 1},
        {"\"前\" D 2 hbl reaches 64", 1, 2, 0, 64, 0, 1},
        {"\"前\" D 2 hbl not 65", 1, 2, 0, 65, 0, 0},
        {"\"後\" D 2 hbl is behind", 2, 2, 0, 40, 0, 0},
        {"\"外\" of a miss", 1, 2, 0, 65, 1, 1},
        {"\"円\" D 0: centres coincide", 6, 0, 0, 0, 0, 1},
        {"\"円\" D 0: one dot apart", 6, 0, 0, 1, 0, 0},
        {"mode past the table", 7, 40, 0, 0, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        TestChara& chara = Walker(0, 0);
        chara.m_bRight = 1;
        TestChara& other = Walker(row.nOtherX, 0);
        SetTargetFromFlow(chara, 0, &other, 1);
        // With both axes at 320, stage and screen coordinates agree, so nOtherX is also the screen
        // x of the other character's left edge.
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
        cCond c;
        c.m_byKind = 7;
        c.m_bySubject = 1;
        c.m_nValue = row.nHbl;
        // The distance is split over two fields, and the direction and compare fields carry the
        // mode and the "outside" switch.
        c.m_sRightNumber = static_cast<int16_t>(row.nDot);
        c.m_byDirection = static_cast<uint8_t>(row.nMode);
        c.m_byCompare = static_cast<uint8_t>(row.bOutside);
        EXPECT_EQ(CheckCondDistance(chara, c), row.nResult);
    }
}

// A trigger finds its flows by the trigger kind kept with each instance: flows inserted in front
// of others, or removed, must leave every instance answering for its own flow.
TEST_F(TriggersTest, TriggersFindTheirFlowsAfterFlowsAreInsertedOrRemoved)
{
    // The two kinds differ, so an instance that kept the trigger of its old index would answer for
    // the wrong flow.
    TestChara& chara = Walker(0, 0, {Flow(4, {Cmd(1, 5)}), Flow(7, {Cmd(1, 5)})});
    cVector<cEdFlow> added;
    added.push_back(Flow(7, {Cmd(1, 5)}));
    added.push_back(Flow(1, {Cmd(1, 5)}));
    chara.InsertFlows(added, 1, 0); // now 7, 1, 4, 7
    ASSERT_EQ(4, chara.m_vFlowInsts.Size());
    // The flow of kind 4 moved from index 0 to 2, and only the instance there may start.
    chara.FireTriggerSimple(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i == 2, Running(chara, i)) << i;
    NextFrame(chara);

    // Removes one of the two flows of kind 7. The other moves from index 3 to 2 and must still be
    // found.
    chara.RemoveFlowAt(0); // now 1, 4, 7
    chara.FireTriggerSimple(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i == 2, Running(chara, i)) << i;
    NextFrame(chara);
    // The flow of kind 1 moved from index 1 to 0 with the removal, so the front of the list is
    // checked as well as its end.
    chara.FireTriggerSimple(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i == 0, Running(chara, i)) << i;
}
} // namespace
