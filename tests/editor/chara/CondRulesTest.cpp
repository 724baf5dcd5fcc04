/*
 * Pins down how a condition record becomes a line of text and which inputs its editor offers. The
 * text tests build a cCond by kind, set a few fields and pass it through Line, which supplies
 * owner and variable names and calls FormatCondLine. The rule tests call the owner, default,
 * enable, range and item list functions directly. Both halves rest on the same numbering: what an
 * item number means depends on the kind and on the subject, with subject 5 standing for the system
 * rather than a character.
 */
#include "editor/chara/CondRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/CmdTables.h"

namespace {

// Fields not set by a test keep the cCond defaults, and many expected lines depend on them, such
// as the trailing "である" of a comparison left at 0.
cCond Cond(uint8_t byKind)
{
    cCond c;
    c.m_byKind = byKind;
    return c;
}

// Formats one condition against fixed name tables. Only common variable 5 ("x") and stage variable
// 3 ("door") have names, so a row that shows either proves which table and which index were read.
std::string Line(const cCond& c, int nOwnerSet = kCondOwnersSelf)
{
    std::vector<std::string> owners;
    // The last argument asks for the system entry after the five characters, which subject 5 needs
    // in order to have a name.
    CondOwnerNamesOf(owners, nOwnerSet, true);
    cVector<cVarName> common;
    common.resize(kGValCount);
    common.At(5).m_Name = "x";
    cVector<cVarName> stage;
    stage.resize(kGValCount);
    stage.At(3).m_Name = "door";
    // Holds pointers to the locals above, so they must outlive the FormatCondLine call.
    const CondLineNames names = {&owners, &common, &stage};
    // Starts non-empty to show that the text is replaced, not appended to; the rows that expect ""
    // would fail otherwise.
    std::string line = "stale";
    FormatCondLine(line, c, names);
    return line;
}

TEST(CondLine, RowsOfEveryKind)
{
    cCond common = Cond(cCond::kKindCommonVar);
    common.m_sNumber = 5;
    common.m_nValue = 10;
    common.m_byCompare = 2;
    cCond stage = Cond(cCond::kKindStageVar);
    stage.m_sNumber = 3;
    stage.m_nValue = -7;
    stage.m_byCompare = 0;
    cCond chara = Cond(cCond::kKindCharaVar);
    chara.m_sNumber = 2;
    chara.m_nValue = 1;
    chara.m_byCompare = 1;
    cCond hp = Cond(cCond::kKindStatus);
    hp.m_byItem = 1;
    hp.m_nValue = 50;
    hp.m_byPercent = 1;
    hp.m_byCompare = 3;
    // Left: a stage variable; right: target 2's Y on the screen.
    cCond pos = Cond(cCond::kKindStatus);
    // Left kind 1 takes a variable instead of an owner's status, and scope 1 picks the stage
    // table, so number 3 reads "door".
    pos.m_byLeftKind = 1;
    pos.m_byLeftScope = 1;
    pos.m_sNumber = 3;
    pos.m_byRightKind = 2;
    pos.m_byRightSubject = 2;
    pos.m_byRightItem = 7;
    pos.m_byRightCoord = 2;
    pos.m_byCompare = 5;
    cCond sys = Cond(cCond::kKindStatus);
    // The system has its own item list: item 3 is the score here. Right kind 1 compares with the
    // random range, hence "1～9".
    sys.m_bySubject = 5;
    sys.m_byItem = 3;
    sys.m_byRightKind = 1;
    sys.m_nRandLow = 1;
    sys.m_nRandHigh = 9;
    cCond var = Cond(cCond::kKindStatus);
    // Item 0 of a character means a character variable, chosen by m_sNumber. These get a generated
    // name, so 8 reads "キャラ変数-8".
    var.m_byItem = 0;
    var.m_sNumber = 8;
    var.m_byRightKind = 3;
    var.m_sRightNumber = 5;
    cCond giant = Cond(cCond::kKindStatus2);
    // Item 5 counts its choices from 1, so number 1 is the first one, "しない".
    giant.m_byItem = 5;
    giant.m_sNumber = 1;
    cCond clear = Cond(cCond::kKindStatus2);
    clear.m_byItem = 1;
    clear.m_sNumber = 1;
    cCond scroll = Cond(cCond::kKindStatus2);
    scroll.m_bySubject = 5;
    scroll.m_byItem = 1;
    scroll.m_sNumber = 1;
    cCond state = Cond(cCond::kKindStatus3);
    state.m_bySubject = 1;
    state.m_byItem = 3;
    state.m_byCompare = 1;
    // Subject 0 reads "主人公" although the owner list passed in starts with "自分": distance rows do
    // not take their subject from that list.
    cCond dist = Cond(cCond::kKindDistance);
    dist.m_nValue = 8;
    dist.m_sRightNumber = 5; // the dots are not shown

    const struct
    {
        const cCond* lpCond;
        const char* lpLine;
    } rows[] = {
        {&common, "コモン変数条件 ： 「005 x」 が 10 以上"},
        {&stage, "ステージ変数条件 ： 「003 door」 が -7 である"},
        {&chara, "キャラ変数条件 ： キャラ変数 「2 キャラ変数-2」が 1 でない"},
        {&hp, "ステータス条件 ： 自分 の HP が 50% 以下"},
        {&pos, "ステータス条件 ： 「003 door」が ターゲット2 の Y座標 (画面座標) より下"},
        {&sys, "ステータス条件 ： スコア が 1～9 である"},
        {&var, "ステータス条件 ： 自分 の 「8 キャラ変数-8」 が 「005 x」 である"},
        {&giant, "ステータス条件2 ： 自分 の 巨大化 が しない である"},
        {&clear, "ステータス条件2 ： 自分 の 透明 が ON である"},
        {&scroll, "ステータス条件2 ： 縦スクロール が オートスクロール である"},
        {&state, "ステータス条件3 ： ターゲット1 が 画面内にいる でないなら"},
        {&dist, "距離条件 ： 主人公 が 横 8 以内"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLine);
        EXPECT_EQ(Line(*row.lpCond), row.lpLine);
    }
    // A condition without a kind gives an empty line, without even a heading.
    EXPECT_EQ(Line(Cond(cCond::kKindNone)), "");
}

TEST(CondLine, OwnerNamesFollowTheOpenWindow)
{
    cCond c = Cond(cCond::kKindStatus);
    c.m_byItem = 2;
    EXPECT_EQ(Line(c, kCondOwnersHero), "ステータス条件 ： 主人公 の SP が 0 である");
    EXPECT_EQ(Line(c, kCondOwnersSelf), "ステータス条件 ： 自分 の SP が 0 である");
    // No window open: no owner names, still a row.
    EXPECT_EQ(Line(c, kCondOwnersNone), "ステータス条件 ：  の SP が 0 である");
}

TEST(CondLine, IndexesOutsideTheirTablesNameNothing)
{
    cCond compare = Cond(cCond::kKindCommonVar);
    compare.m_sNumber = 5;
    // A comparison outside the table leaves its word blank, while the variable and the value are
    // still written.
    compare.m_byCompare = 9;
    EXPECT_EQ(Line(compare), "コモン変数条件 ： 「005 x」 が 0 ");
    cCond chara = Cond(cCond::kKindCharaVar);
    // Character variables count from 1, so 0 has no name, not even a generated one.
    chara.m_sNumber = 0;
    EXPECT_EQ(Line(chara), "キャラ変数条件 ： キャラ変数 「」が 0 である");
    cCond negative = Cond(cCond::kKindStageVar);
    // Padding gives three digits besides the sign, so -5 becomes "-005"; the name is left blank
    // instead of indexing the table with a negative number.
    negative.m_sNumber = -5;
    EXPECT_EQ(Line(negative), "ステージ変数条件 ： 「-005 」 が 0 である");
    EXPECT_EQ(Line(Cond(12)), "");
    cCond status = Cond(cCond::kKindStatus);
    // Every lookup here misses at once; what remains is the heading and the fixed particles
    // between the blanks.
    status.m_bySubject = 9;
    status.m_byItem = 200;
    status.m_byLeftCoord = 9;
    status.m_byRightKind = 7;
    status.m_byCompare = 8;
    EXPECT_EQ(Line(status), "ステータス条件 ：  の  が ");
    cCond flag = Cond(cCond::kKindStatus2);
    flag.m_byItem = 5;
    flag.m_sNumber = 40;
    EXPECT_EQ(Line(flag), "ステータス条件2 ： 自分 の 巨大化 が  である");
    cCond dist = Cond(cCond::kKindDistance);
    dist.m_bySubject = 6;
    dist.m_byDirection = 7;
    // Comparison 2 is "以上" for variables but lies outside the distance wording, so it prints
    // nothing here.
    dist.m_byCompare = 2;
    EXPECT_EQ(Line(dist), "距離条件 ：  が  0 ");
}

TEST(CondRules, OwnerSetsByOpenWindow)
{
    // -1 stands for no open window. For window 2 the flag decides between hero and self.
    EXPECT_EQ(CondOwnerSetOf(-1, false), kCondOwnersNone);
    EXPECT_EQ(CondOwnerSetOf(0, false), kCondOwnersHero);
    EXPECT_EQ(CondOwnerSetOf(1, false), kCondOwnersSelf);
    EXPECT_EQ(CondOwnerSetOf(2, false), kCondOwnersHero);
    EXPECT_EQ(CondOwnerSetOf(2, true), kCondOwnersSelf);
    // Reused across the calls below, so each one must clear what the previous one left.
    std::vector<std::string> names = {"stale"};
    CondOwnerNamesOf(names, kCondOwnersHero, false);
    EXPECT_EQ(names, (std::vector<std::string>{"主人公", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4"}));
    CondOwnerNamesOf(names, kCondOwnersSelf, true);
    // Stops the test before names[5] could read past the end.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "自分");
    EXPECT_EQ(names[5], "システム");
    // Without an owner set the list stays empty even though the system entry is asked for.
    CondOwnerNamesOf(names, kCondOwnersNone, true);
    EXPECT_TRUE(names.empty());
}

TEST(CondRules, NewConditionDefaults)
{
    for (uint8_t k : {cCond::kKindCommonVar, cCond::kKindStageVar, cCond::kKindCharaVar}) {
        cCond c = Cond(k);
        SetNewCondDefaults(c);
        EXPECT_EQ(c.m_sNumber, 1);
    }
    cCond status = Cond(cCond::kKindStatus);
    SetNewCondDefaults(status);
    EXPECT_EQ(status.m_sNumber, 1);
    EXPECT_EQ(status.m_sRightNumber, 1);
    cCond flag = Cond(cCond::kKindStatus2);
    SetNewCondDefaults(flag);
    // Item 0 of this kind is not offered for a character, so a new condition has to start at 1.
    EXPECT_EQ(flag.m_byItem, 1);
    cCond dist = Cond(cCond::kKindDistance);
    // Set beforehand to show that the defaults overwrite the dots with 0 instead of keeping 4.
    dist.m_sRightNumber = 4;
    SetNewCondDefaults(dist);
    EXPECT_EQ(dist.m_nValue, 10);
    EXPECT_EQ(dist.m_sRightNumber, 0);
    EXPECT_EQ(dist.m_byRightKind, 1);
    EXPECT_EQ(dist.m_byRightSubject, 1);
    cCond state = Cond(cCond::kKindStatus3);
    SetNewCondDefaults(state);
    // Whole-record comparison: this kind has no defaults, so no field may change.
    EXPECT_EQ(state, Cond(cCond::kKindStatus3));
}

TEST(CondRules, StatusEnablesAndRanges)
{
    cCond c = Cond(cCond::kKindStatus);
    c.m_byItem = 6; // "X座標" of owner 0
    StatusCondEnables e = StatusCondEnablesOf(c);
    EXPECT_TRUE(e.bOwner && e.bItem && e.bLeftCoord && e.bConst);
    EXPECT_FALSE(e.bLeftScope || e.bLeftVar || e.bLeftRename || e.bRandLow || e.bRightOwner || e.bRightVar);
    EXPECT_EQ(e.nLeftVars, kCondVarsNone);
    int nMin = 0, nMax = 0;
    StatusCondValueRange(c, &nMin, &nMax);
    EXPECT_EQ(nMin, -16384);
    EXPECT_EQ(nMax, 16384);
    // The same item 6 is no coordinate in the system's list, so changing the subject alone turns
    // the coordinate choice off.
    c.m_bySubject = 5; // "システム"
    EXPECT_FALSE(StatusCondEnablesOf(c).bLeftCoord);

    // The table's ranges, the mark number's included.
    const struct
    {
        uint8_t byItem;
        int nMin, nMax;
        bool bPercent;
    } ranges[] = {{0, -999999, 999999, false}, {1, -999999, 999999, true}, {2, -999999, 999999, true},
                  {3, -999999, 999999, false}, {5, -99, 99, false},        {8, -8, 8, false},
                  {9, -121, 119, false},       {10, -40, 40, false},       {12, -20, 20, false},
                  {15, -200, 200, false}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.byItem);
        cCond s = Cond(cCond::kKindStatus);
        s.m_byItem = r.byItem;
        StatusCondValueRange(s, &nMin, &nMax);
        EXPECT_EQ(nMin, r.nMin);
        EXPECT_EQ(nMax, r.nMax);
        // Among the listed items only 1 and 2, HP and SP, can be compared as a percentage.
        EXPECT_EQ(StatusCondEnablesOf(s).bPercent, r.bPercent);
    }

    // Status 0 of a character: its character variables.
    cCond v = Cond(cCond::kKindStatus);
    e = StatusCondEnablesOf(v);
    EXPECT_TRUE(e.bLeftVar);
    EXPECT_FALSE(e.bLeftRename);
    EXPECT_EQ(e.nLeftVars, kCondVarsChara);
    // A variable on the left: scope, list and rename; full range.
    v.m_byLeftKind = 1;
    v.m_byLeftScope = 1;
    // Item 9 alone would limit the value to -121..119; with a variable on the left it is ignored,
    // and the minimum goes back to -999999.
    v.m_byItem = 9;
    e = StatusCondEnablesOf(v);
    EXPECT_FALSE(e.bOwner || e.bItem || e.bLeftCoord);
    EXPECT_TRUE(e.bLeftScope && e.bLeftVar && e.bLeftRename);
    EXPECT_EQ(e.nLeftVars, kCondVarsStage);
    StatusCondValueRange(v, &nMin, &nMax);
    EXPECT_EQ(nMin, -999999);

    // The right side by its operand.
    const struct
    {
        // Right kinds: 0 is a constant, 1 a random range, 2 an owner's status, 3 a variable. For
        // kind 2 the item matters too: item 0 of a character opens the character variable list,
        // item 7 the coordinate choice, and item 0 of the system neither.
        uint8_t byRight, bySubject, byItem;
        bool bConst, bRand, bOwner, bScope, bVar, bRename, bCoord;
        int nVars;
    } rights[] = {
        {0, 0, 0, true, false, false, false, false, false, false, kCondVarsNone},
        {1, 0, 0, false, true, false, false, false, false, false, kCondVarsNone},
        {2, 1, 0, false, false, true, false, true, false, false, kCondVarsChara},
        {2, 1, 7, false, false, true, false, false, false, true, kCondVarsNone},
        {2, 5, 0, false, false, true, false, false, false, false, kCondVarsNone},
        {3, 0, 0, false, false, false, true, true, true, false, kCondVarsCommon},
    };
    for (const auto& r : rights) {
        SCOPED_TRACE(r.byRight);
        cCond s = Cond(cCond::kKindStatus);
        s.m_byRightKind = r.byRight;
        s.m_byRightSubject = r.bySubject;
        s.m_byRightItem = r.byItem;
        e = StatusCondEnablesOf(s);
        EXPECT_EQ(e.bConst, r.bConst);
        EXPECT_EQ(e.bRandLow && e.bRandHigh, r.bRand);
        EXPECT_EQ(e.bRightOwner && e.bRightItem, r.bOwner);
        EXPECT_EQ(e.bRightScope, r.bScope);
        EXPECT_EQ(e.bRightVar, r.bVar);
        EXPECT_EQ(e.bRightRename, r.bRename);
        EXPECT_EQ(e.bRightCoord, r.bCoord);
        EXPECT_EQ(e.nRightVars, r.nVars);
    }
}

TEST(CondRules, Status2ListsByOwner)
{
    // Receives the item number of the first list entry. Character items start at 1, so flags[0] is
    // item 1 and the six names cover items 1 to 6; system items start at 0.
    int nFirst = -1;
    const std::vector<std::string>& flags = Status2ItemNames(0, &nFirst);
    EXPECT_EQ(nFirst, 1);
    ASSERT_EQ(flags.size(), 6u);
    EXPECT_EQ(flags[0], "透明");
    EXPECT_EQ(flags[5], "オートスクロールとシンクロ");
    const std::vector<std::string>& axes = Status2ItemNames(5, &nFirst);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(axes, (std::vector<std::string>{"横スクロール", "縦スクロール"}));

    const CmdParamEntry* lpGiant = Status2Entry(0, 5);
    ASSERT_NE(lpGiant, nullptr);
    EXPECT_EQ(lpGiant->m_nMin, 1);
    EXPECT_EQ(lpGiant->m_Names.front(), "しない");
    ASSERT_NE(Status2Entry(5, 1), nullptr);
    EXPECT_EQ(Status2Entry(5, 1)->m_Names.back(), "オートスクロール");
    // The lookups that must fail lie just outside those lists: 0 and 7 for a character, 2 for the
    // system, and an owner past the system.
    EXPECT_EQ(Status2Entry(0, 0), nullptr); // "消滅" is not offered
    EXPECT_EQ(Status2Entry(0, 7), nullptr);
    EXPECT_EQ(Status2Entry(5, 2), nullptr);
    EXPECT_EQ(Status2Entry(6, 1), nullptr);
}

} // namespace
