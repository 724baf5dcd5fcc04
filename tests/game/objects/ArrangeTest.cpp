/*
 * Checks how command lists are prepared before they run: loops are unrolled into plain repeats,
 * and single parameters are changed by the value of a variable. The loop tests build a list,
 * unroll it in place and compare it as text. The entry tests put an operand in a common, stage or
 * character variable, apply one entry to one command and read the parameter back. The result must
 * stay within the bounds of that parameter, and an entry that does not fit the command or its
 * variable must leave it alone.
 */
#include "game/objects/Arrange.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/Shot.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class ArrangeTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        // Entries are held to the ranges prepared here, so this has to run before the first
        // ApplyArrangeEntry.
        InitArrangeBounds();
    }

    // Commands are told apart by their run time; a loop by "L<repeats>x<count>".
    static cEdCmd Named(int nTime) { return Cmd(1, nTime); }
    static cEdCmd Loop(int nRepeats, int nCount)
    {
        cEdCmd cmd = Cmd(kCmdLoop);
        cmd.m_vParams.At(0) = nRepeats;
        cmd.m_vParams.At(1) = nCount;
        return cmd;
    }
    // A loop command left in the list would show up as "L...", so comparing the text also proves
    // that the loops are gone.
    static std::string Text(const cVector<cEdCmd>& v)
    {
        std::string out;
        for (const cEdCmd& cmd : v) {
            if (cmd.m_byKind == kCmdLoop)
                out += "L" + std::to_string(cmd.m_vParams.At(0)) + "x" + std::to_string(cmd.m_vParams.At(1)) + " ";
            else
                out += std::to_string(cmd.m_sTime) + " ";
        }
        return out;
    }
};

// The order matters for nested loops. Outer first, "2 times the next 2" copies the inner loop with
// its command, which gives six 7s. Inner first, the outer count of 2 would cover just two of the
// three 7s and give five.
TEST_F(ArrangeTest, LoopsExpandOuterFirst)
{
    struct Row
    {
        const char* label;
        std::vector<cEdCmd> cmds;
        std::string expected;
    } rows[] = {
        {"two commands three times", {Loop(3, 2), Named(1), Named(2), Named(3)}, "1 2 1 2 1 2 3 "},
        {"more commands asked than left", {Named(9), Loop(3, 5), Named(1), Named(2)}, "9 1 2 1 2 1 2 "},
        {"nested", {Loop(2, 2), Loop(3, 1), Named(7)}, "7 7 7 7 7 7 "},
        {"a repeat of 0 or 1 adds nothing", {Loop(0, 1), Named(1), Loop(1, 1), Named(2)}, "1 2 "},
        {"a loop at the end", {Named(1), Loop(4, 3)}, "1 "},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        cVector<cEdCmd> v;
        for (const cEdCmd& cmd : row.cmds)
            v.push_back(cmd);
        UnrollLoopCommands(v);
        EXPECT_EQ(row.expected, Text(v));
    }

    // The item set's loop is its kind 24.
    cVector<cEdCmd> items;
    cEdCmd itemLoop = Cmd(0);
    itemLoop.m_bySet = 1;
    itemLoop.m_byKind = 24;
    // The two parameters are created here, because the item command is built from kind 0 and not
    // from the loop kind.
    itemLoop.m_vParams.assign(2, 0);
    itemLoop.m_vParams.At(0) = 2;
    itemLoop.m_vParams.At(1) = 1;
    items.push_back(itemLoop);
    items.push_back(Named(5));
    UnrollLoopCommands(items);
    EXPECT_EQ("5 5 ", Text(items));
}

TEST_F(ArrangeTest, LoopsStopGrowingAtTheDocumentedLength)
{
    cVector<cEdCmd> v;
    // 999 repeats of 99 commands make 98901, still within the limit. Another 100000 on top would
    // not be.
    v.push_back(Loop(999, 99));
    for (int i = 0; i < 99; ++i)
        v.push_back(Named(1));
    v.push_back(Loop(100000, 1)); // would pass the limit: dropped, its command stays once
    v.push_back(Named(2));
    UnrollLoopCommands(v);
    // 98901 copies and the one command after the dropped loop, 98902 in all.
    ASSERT_EQ(999 * 99 + 1, v.Size());
    EXPECT_EQ(2, v.At(v.Size() - 1).m_sTime);
    EXPECT_LE(v.Size(), kMaxUnrolledCmds);
}

TEST_F(ArrangeTest, EntriesEditWithinTheParameterRange)
{
    // Kind 33 parameter 3 is "%" (0 to 100); kind 22 parameter 0 is "乱数の最小値" (±999999).
    struct Row
    {
        const char* label;
        int nKind;
        int nIndex;
        int nOp;
        int nStart;
        int nVar;
        int nExpected;
    } rows[] = {
        {"＝", 33, 3, 0, 10, 40, 40},
        {"＋ held at the maximum", 33, 3, 1, 98, 5, 100},
        {"－ held at the minimum", 33, 3, 2, 3, 5, 0},
        {"÷ by 0 changes nothing", 33, 3, 4, 50, 0, 50},
        {"÷ truncates toward zero", 22, 0, 4, -7, 2, -3},
        {"÷ X の余り keeps the sign", 22, 0, 5, -7, 3, -1},
        {"X ％ rounds half away from zero", 33, 3, 6, 3, 150, 5},
        {"X ％ negative", 22, 0, 6, -3, 150, -5},
        {"× beyond int32 takes the maximum", 22, 0, 3, 100000, 100000, 999999},
        {"× negative beyond int32 takes the minimum", 22, 0, 3, -100000, 100000, -999999},
        {"× within range", 22, 0, 3, -300, 3, -900},
        {"unknown operator", 33, 3, 9, 10, 40, 10},
        {"parameter index outside the list", 33, 9, 0, 10, 40, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCharaObj& chara = Player();
        // Variable 2 of the character is the operand. The last two numbers of the entry below name
        // it: kind 2 for a character's variable, number 2.
        chara.m_vVars.At(2) = row.nVar;
        cEdCmd cmd = Cmd(row.nKind);
        // An entry's index is not always the position in m_vParams: index 0 of kind 22 reaches
        // position 8, while index 3 of kind 33 is position 3.
        const int nParam = row.nKind == 33 ? 3 : 8;
        cmd.m_vParams.At(nParam) = row.nStart;
        // The result is worked out first and then held to the range: 98 + 5 = 103 becomes 100. 3
        // at 150 % is 4.5 and becomes 5, and -4.5 becomes -5. 100000 times 100000 does not fit in
        // 32 bits and must end at the maximum, not wrap round.
        ApplyArrangeEntry(cmd, {row.nKind, row.nIndex, row.nOp, 2, 2}, &chara);
        EXPECT_EQ(row.nExpected, cmd.m_vParams.At(nParam));
    }
}

TEST_F(ArrangeTest, EntriesReadTheirVariableOrChangeNothing)
{
    // The three lists hold different values, so the result shows which one was read.
    g_StorySave.m_vCommonVars.At(1000) = 30;
    m_Scene.m_vStageVars.At(999) = 20;
    Player().m_vVars.At(0) = 10;
    struct Row
    {
        const char* label;
        int nKind;
        int nNo;
        int nExpected;
    } rows[] = {
        {"common variable 1000", 0, 1000, 30},
        {"common variable 0 is not used", 0, 0, 1},
        {"common variable past the list", 0, 1001, 1},
        {"stage variable 999", 1, 999, 20},
        {"stage variable 1000", 1, 1000, 1},
        {"character variable 0", 2, 0, 10},
        {"character variable 9", 2, 9, 1},
        {"unknown variable kind", 3, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cEdCmd cmd = Cmd(33);
        // With the operator for "set", a 1 that is still there afterwards means the entry did
        // nothing.
        cmd.m_vParams.At(3) = 1;
        ApplyArrangeEntry(cmd, {33, 3, 0, row.nKind, row.nNo}, &Player());
        EXPECT_EQ(row.nExpected, cmd.m_vParams.At(3));
    }

    // Another kind, and an item command of the same command.
    cEdCmd other = Cmd(34);
    other.m_vParams.At(0) = 2;
    ApplyArrangeEntry(other, {33, 0, 0, 2, 0}, &Player());
    EXPECT_EQ(2, other.m_vParams.At(0));
    cEdCmd item = Cmd(0);
    item.m_bySet = 1;
    // Item commands share the entries' numbering with an offset of 15: kind 19 of the item set
    // answers to entry kind 34.
    item.m_byKind = 34 - 15;
    item.m_vParams.assign(1, 2);
    ApplyArrangeEntry(item, {34, 0, 0, 2, 0}, &Player());
    EXPECT_EQ(8, item.m_vParams.At(0)); // "背景番号" 1 to 8
}

TEST_F(ArrangeTest, ShotParametersTakeTheBoundsOfTheirMovementTypeOrFormation)
{
    cEdCmd shot = Cmd(11);
    cEdShot* lpShot = shot.NewShot();
    lpShot->m_byMoveType = 8; // wave: "波の最大(hbl)" 0 to 100
    lpShot->m_byFormation = 2; // "角度" 0 to 180
    // 500 is above both maxima, so the value it is cut to tells which range was used: 100 for the
    // wave movement, 180 for the formation's angle.
    Player().m_vVars.At(0) = 500;
    ApplyArrangeEntry(shot, {11, 15, 0, 2, 0}, &Player());
    EXPECT_EQ(100, lpShot->m_asMoveParam[0]);
    // Index 2 leads to the first formation parameter, as index 15 leads to the first movement
    // parameter.
    ApplyArrangeEntry(shot, {11, 2, 0, 2, 0}, &Player());
    EXPECT_EQ(180, lpShot->m_asFormationParam[0]);

    lpShot->m_byMoveType = 42; // outside the table: nothing
    lpShot->m_asMoveParam[0] = 3;
    ApplyArrangeEntry(shot, {11, 15, 0, 2, 0}, &Player());
    EXPECT_EQ(3, lpShot->m_asMoveParam[0]);
}
} // namespace
