/*
 * Checks the functions that decide which controls of the state commands' dialogs are enabled or
 * ticked. Each takes the dialog's current choices as plain values and returns a list of control
 * states; Show turns the wanted ids into a short text, which is compared with the expected one in
 * the table. A control missing from the list is left as it is by the rules, which differs from
 * being disabled, so out-of-range choices are tested throughout.
 */
#include "editor/flow/StateCmdRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/EditorResource.h"

namespace {

// "+" enabled, "-" disabled, "+1"/"-1" ticked, "-0" cleared, "?" not decided, per id.
std::string Show(const CtrlStates& states, std::initializer_list<WORD> ids)
{
    std::string text;
    for (WORD id : ids) {
        if (!text.empty())
            text += ' ';
        // Null means that the rules said nothing about this control.
        const cCtrlState* s = FindCtrlState(states, id);
        if (!s) {
            text += '?';
            continue;
        }
        text += s->bEnabled ? '+' : '-';
        // A negative check means that only the enabling was decided, so no digit is added.
        if (s->nCheck >= 0)
            text += static_cast<char>('0' + s->nCheck);
    }
    return text;
}

TEST(StateCmdRulesTest, FlowOperationChoosesATargetsFlowsById)
{
    struct Row
    {
        bool bConds;
        // For nWhose 0 the second choice matters, and 2 turns the id field on. For 2 and 4 the
        // second combo is disabled and its value forced to 2, which turns the id field on too.
        // bConds governs the first three controls by itself.
        int nWhose, nWhich;
        int nForce;
        const char* lpStates; // list, judge, insert, 11175, 1096
    };
    const Row rows[] = {
        {false, 0, 0, -1, "- - - + -"},
        {false, 0, 1, -1, "- - - + -"},
        {true, 0, 2, -1, "+ + + + +"},
        {true, 2, 0, 2, "+ + + - +"},
        {false, 4, 1, 2, "- - - - +"},
        // Values the combos cannot show decide nothing.
        {false, 0, -1, -1, "- - - + ?"},
        {false, -1, 0, -1, "- - - ? ?"},
        {false, 5, 0, -1, "- - - ? ?"},
    };
    for (const Row& r : rows) {
        // 9 is not among the expected results, so a call that forgot to write the output would
        // show.
        int nForce = 9;
        const CtrlStates states = FlowOpStates(r.bConds, r.nWhose, r.nWhich, &nForce);
        EXPECT_EQ(r.lpStates, Show(states, {IDC_FOP_CONDS, IDC_FOP_JUDGE, IDC_FOP_INSERT, IDC_FOP_WHICH, IDC_FOP_ID}))
            << r.nWhose << "/" << r.nWhich;
        EXPECT_EQ(r.nForce, nForce) << r.nWhose;
    }
}

TEST(StateCmdRulesTest, StageClearEnablesByModeAndChecks)
{
    struct Row
    {
        // Mode 1 takes the number and mode 2 the path with its browse button. The two checks act
        // independently: bMap opens the map position and bStart the start position and direction,
        // even in mode -1, where the first three stay undecided.
        int nMode;
        bool bMap, bStart;
        const char* lpStates; // 1314, 1247, 1248, 1316, 1318, 1320, 1322, 1324
    };
    const Row rows[] = {
        {0, false, false, "- - - - - - - -"},
        {1, false, false, "+ - - - - - - -"},
        {2, true, false, "- + + + + - - -"},
        {3, false, true, "- - - - - + + +"},
        {-1, true, true, "? ? ? + + + + +"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.lpStates, Show(StageClearStates(r.nMode, r.bMap, r.bStart),
                                   {IDC_CLR_NUMBER, IDC_CLR_PATH, IDC_CLR_BROWSE, IDC_CLR_MAP_X, IDC_CLR_MAP_Y,
                                    IDC_CLR_START_X, IDC_CLR_START_Y, IDC_CLR_DIR}))
            << r.nMode;
    }
}

TEST(StateCmdRulesTest, MessageErasingLeavesOnlyTheIdGroup)
{
    struct Row
    {
        // In these rows the first flag switches everything off but the id field, which follows the
        // last flag. X is open for positions 7 and 8, not for 0 and 6. The pause check is ticked
        // and locked in time mode 0, cleared and locked in 1, and free in 2.
        cMessageView view;
        bool bTimeOne;
        // 1002, 1235, 1236, 1115, 1206, 1232, 1233, 1456, 1113, 1239, 1231, 1458
        const char* lpStates;
    };
    const Row rows[] = {
        // A new message: until the advance key, pausing.
        {{false, false, false, 0, 0, false, false}, false, "+ + - - - + + - - - -1 -"},
        {{false, true, false, 7, 1, false, true}, false, "+ + + - + + + + - - -0 +"},
        {{false, true, true, 8, 2, false, false}, false, "+ + + + + + + + + + + -"},
        {{false, false, true, 6, 2, true, false}, true, "+ + - - - + + + - + + -"},
        {{true, true, true, 7, 2, false, true}, false, "- - - - - - - - - - - +"},
        {{true, false, false, 0, 0, false, false}, false, "- - - - - - - - - - - -"},
    };
    for (const Row& r : rows) {
        // Starting from the opposite of the expected value makes the check fail unless the call
        // writes it.
        bool bOne = !r.bTimeOne;
        const CtrlStates states = MessageStates(r.view, &bOne);
        EXPECT_EQ(r.lpStates, Show(states, {IDC_MSG_TEXT, IDC_MSG_VARS, IDC_MSG_AUTO, IDC_MSG_INTERVAL, IDC_MSG_X,
                                            IDC_MSG_POS, IDC_MSG_TIME_MODE, IDC_MSG_FIXED, IDC_CMD_TIME,
                                            IDC_MSG_INSTANT, IDC_MSG_PAUSE, IDC_MSG_ID}))
            << r.view.nPos << "/" << r.view.nTimeMode;
        EXPECT_EQ(r.bTimeOne, bOne);
    }
}

TEST(StateCmdRulesTest, WarpCoordinatesAndFlips)
{
    struct Row
    {
        int nMode;
        bool bX, bY;
        // It matters in mode 5 only. Type 0 lets each flip follow its axis, while 1 and 2 disable
        // both flips and clear them, also on an axis that is in use.
        int nType;
        const char* lpStates; // 1128, 1122, 1129, 1397, 1135, 1144, 1388, 1145
    };
    const Row rows[] = {
        {0, true, true, 0, "+ + - - - - - -"},
        {4, false, false, 2, "+ + - - - - - -"},
        {5, true, true, 0, "- - + + + + + +"},
        {5, true, false, 1, "- - + + + -0 - -0"},
        {5, false, true, 2, "- - + + - -0 + -0"},
        // A type the combo cannot show leaves the flips as they are.
        {5, true, true, -1, "- - + + + ? + ?"},
        {-1, true, true, 0, "? ? ? ? ? ? ? ?"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.lpStates, Show(WarpStates(r.nMode, r.bX, r.bY, r.nType),
                                   {IDC_WARP_DIR, IDC_WARP_DIST, IDC_WARP_TYPE, IDC_WARP_USE_X, IDC_WARP_X,
                                    IDC_WARP_FLIP_X, IDC_WARP_Y, IDC_WARP_FLIP_Y}))
            << r.nMode << "/" << r.nType;
    }
}

TEST(StateCmdRulesTest, TargetSearchesEnableTheirFilters)
{
    struct Row
    {
        int nSearch;
        // In searches 2, 3 and 6 bAll closes the faction, bId opens the id, and bVar opens the
        // variable together with its comparison. The range stays closed for 3 and 6 whatever is
        // ticked.
        bool bAll, bId, bVar;
        const char* lpStates; // 1391, 1261, 1397, 1392, 1263, 1429, 1479, 1399
    };
    const Row rows[] = {
        {0, false, false, false, "- - - - - - - ?"},
        {2, false, false, false, "+ + + + - - - ?"},
        {2, true, true, true, "+ - + + + + + ?"},
        {3, false, true, false, "- + + + + - - ?"},
        {6, true, false, true, "- - + + - + + ?"},
        {10, false, false, false, "- - - - - - - ?"},
        {11, false, false, false, "? ? ? ? ? ? ? ?"},
        {-1, false, false, false, "? ? ? ? ? ? ? ?"},
    };
    for (const Row& r : rows) {
        // The last id is undecided in every row: the rules must leave that control alone.
        EXPECT_EQ(r.lpStates, Show(TargetStates(r.nSearch, r.bAll, r.bId, r.bVar),
                                   {IDC_TGT_RANGE, IDC_TGT_FACTION, IDC_TGT_ALL, IDC_TGT_NOT_SELF, IDC_TGT_ID,
                                    IDC_TGT_VAR, IDC_TGT_COMPARE, IDC_TGT_NONE}))
            << r.nSearch;
    }
}

TEST(StateCmdRulesTest, VanishAndItemGetNote)
{
    EXPECT_EQ("+ +", Show(VanishStates(0), {IDC_VAN_RANGE, IDC_VAN_FACTION}));
    EXPECT_EQ("+ +", Show(VanishStates(1), {IDC_VAN_RANGE, IDC_VAN_FACTION}));
    EXPECT_EQ("- -", Show(VanishStates(3), {IDC_VAN_RANGE, IDC_VAN_FACTION}));
    EXPECT_EQ("- -", Show(VanishStates(5), {IDC_VAN_RANGE, IDC_VAN_FACTION}));
    // 6 is past the known choices and decides nothing, unlike 3 and 5, which disable.
    EXPECT_EQ("? ?", Show(VanishStates(6), {IDC_VAN_RANGE, IDC_VAN_FACTION}));

    // The first flag is enough by itself; without it the other two must both be set.
    EXPECT_TRUE(ItemGetNoteShown(true, false, false));
    EXPECT_TRUE(ItemGetNoteShown(false, true, true));
    EXPECT_FALSE(ItemGetNoteShown(false, true, false));
    EXPECT_FALSE(ItemGetNoteShown(false, false, true));
}

} // namespace
