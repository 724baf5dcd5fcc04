/*
 * Checks the texts and clean-up rules of flows: the list line of a flow, the line of a key
 * condition, what a trigger leaves of group and target, and the repair of pasted flows. Texts are
 * compared exactly, so trailing and doubled spaces are part of the expected result.
 */
#include "editor/chara/FlowRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/Shot.h"
#include "tests/project/RefQueries.h"

namespace {

TEST(FlowRulesTest, FlowLineShowsCommandCountGroupAndId)
{
    cEdFlow flow;
    EXPECT_EQ("×0 - -", FlowListLine(flow));
    flow.m_vCmd.resize(3);
    // Letters count from 1, as 0 reads "-": group 2 is a small b, id 3 a capital C.
    flow.m_byGroup = 2;
    flow.m_byFlowId = 3;
    EXPECT_EQ("×3 b C", FlowListLine(flow));
    // A damaged letter reads empty, nothing past the tables.
    flow.m_byGroup = 200;
    // The first value past Z, which is 26. Both separating spaces remain in the line.
    flow.m_byFlowId = 27;
    EXPECT_EQ("×3  ", FlowListLine(flow));
}

TEST(FlowRulesTest, KeyLineListsPressedKeysJoinedByTheJudgeSign)
{
    const int kZ = 11, kX = 12, kLeft = 1, kF = 18, kD = 17;
    struct Row
    {
        const char* lpLabel;
        bool bUnlimited;
        int nFrom, nTo, nMode;
        std::vector<std::pair<int, int>> keys; // key, state
        int nStored;                           // stored length of the key vector
        std::string expected;
    };
    // The judge mode picks the sign between keys: 0 gives "+", 1 "･" and 2 "/". State 2 means
    // released, so that key is left out.
    const Row rows[] = {
        {"unbounded, Z and X, all", true, 0, 0, 0, {{kZ, 1}, {kX, 1}}, 19, "1～∞ ： Z + X "},
        {"no key pressed", true, 0, 0, 0, {}, 19, "1～∞ ： "},
        {"released keys are not shown", false, 5, 30, 1, {{kLeft, 1}, {kD, 2}}, 19, "5～30 ： ← "},
        {"one or more", false, 1, 2, 1, {{kLeft, 1}, {kF, 1}}, 19, "1～2 ： ← ･ F "},
        {"only one", false, 0, 9, 2, {{kZ, 1}, {kF, 1}}, 19, "0～9 ： Z / F "},
        {"a short stored vector: the keys past it are not pressed", true, 0, 0, 0, {{kZ, 1}}, 12, "1～∞ ： Z "},
        {"a judge mode past the table has no sign", true, 0, 0, 9, {{kZ, 1}, {kX, 1}}, 19, "1～∞ ： Z  X "},
    };
    for (const Row& r : rows) {
        cEdFlowKey key;
        key.m_bPressUnlimited = r.bUnlimited ? 1 : 0;
        key.m_sPressMin = static_cast<int16_t>(r.nFrom);
        key.m_sPressMax = static_cast<int16_t>(r.nTo);
        key.m_byKeyJudge = static_cast<uint8_t>(r.nMode);
        key.m_bbKeys.assign(19, 0);
        for (auto [k, v] : r.keys)
            key.m_bbKeys.At(k) = static_cast<uint8_t>(v);
        // Cut after the presses are set, since they need all 19 slots. At length 12 the last index
        // is 11, which is Z.
        key.m_bbKeys.resize(static_cast<std::size_t>(r.nStored));
        EXPECT_EQ(r.expected, FlowKeyLine(key)) << r.lpLabel;
    }
}

TEST(FlowRulesTest, TriggersDecideGroupTargetAndNote)
{
    // Trigger 0 is absent here, as it takes a group instead. Triggers in neither set, such as 3,
    // lose both.
    const std::vector<int> targets = {1, 2, 4, 7, 16, 17, 18, 19, 20};
    for (int t = 0; t < 23; ++t) {
        const bool bTarget = std::find(targets.begin(), targets.end(), t) != targets.end();
        EXPECT_EQ(t == 0, TriggerTakesGroup(t)) << t;
        EXPECT_EQ(bTarget, TriggerTakesTarget(t)) << t;
        const std::string note = FlowTriggerNote(t);
        if (t == 3)
            EXPECT_EQ("※実行時間0の並列実行コマンド（P-0）のみ実行可", note);
        else if (t == 21)
            EXPECT_EQ("※移動・アクション系以外の並列実行コマンド（P-）のみ実行可", note);
        else
            EXPECT_EQ(" ", note) << t;

        cEdFlow flow;
        flow.m_byTrigger = static_cast<int8_t>(t);
        // Group and target are both set, so the rule has something to remove for any trigger.
        flow.m_byGroup = 5;
        flow.m_bTargetInvolved = 1;
        flow.m_byInvolvedTarget = 2;
        // Every trigger takes away one of the two: "常時" the target, the others the group.
        EXPECT_TRUE(ApplyTriggerRules(flow)) << t;
        EXPECT_EQ(t == 0 ? 5 : 0, flow.m_byGroup) << t;
        EXPECT_EQ(bTarget ? 1 : 0, flow.m_bTargetInvolved) << t;
        // Just the flag is cleared; the chosen target value stays in the record.
        EXPECT_EQ(2, flow.m_byInvolvedTarget) << t;
        // A second pass finds nothing left to change and reports false.
        EXPECT_FALSE(ApplyTriggerRules(flow)) << t;
    }
}

TEST(FlowRulesTest, PastedFlowsLoseReferencesOutsideThePalettes)
{
    // Sets the palette sizes the check compares against, so it must outlive the CheckPastedFlows
    // call.
    cScopedRefSizes sizes;
    auto badShot = [] {
        cEdCmd cmd;
        cmd.m_byKind = 11;
        cmd.NewShot()->m_byItemSource = 1;
        cmd.GetShot()->m_sItemIndex = 5; // the common palette holds 5 items: 0 to 4
        return cmd;
    };
    cVector<cEdFlow> flows(3);
    for (cEdFlow& f : flows)
        f.m_vCmd.push_back(badShot());
    cEdFlow current;
    current.m_vCmd.push_back(badShot());
    CheckPastedFlows(flows, current);
    // The current flow is passed separately from the list, so it is checked along with all three
    // pasted ones.
    for (const cEdFlow* f : {&flows.At(0), &flows.At(1), &flows.At(2), &current}) {
        const cEdShot* lpShot = f->m_vCmd.View().At(0).GetShot();
        ASSERT_NE(nullptr, lpShot);
        // Source and index are both reset, so no half of the bad reference remains.
        EXPECT_EQ(0, lpShot->m_byItemSource);
        EXPECT_EQ(0, lpShot->m_sItemIndex);
    }
}

} // namespace
