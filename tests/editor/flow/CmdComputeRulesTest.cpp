/*
 * Checks the rules behind the dialogs of command kinds 22, 23, 37, 38 and 39 without opening a
 * dialog. Most tests run a table of input rows through plain functions and compare the results
 * with values written in the row. The same owner, item and kind numbers go to several functions,
 * and the rows check that these agree on which numbers exist. The arrange test sets up the command
 * parameter table first; the others call straight in.
 */
#include "editor/flow/CmdComputeRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/flow/DlgCmdSelect.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"

namespace {

std::vector<int32_t> Params(const cEdCmd& cmd)
{
    return std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end());
}

TEST(CmdComputeRules, NewCommandsTakeTheirDefaults)
{
    const struct
    {
        int nKind;
        std::size_t nParams;
        std::vector<int32_t> expected;
    } rows[] = {
        {22, 20, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {23, 5, {0, 0, 0, 0, 0}},
        {37, 0, {}},
        {38, 5, {2, 0, 0, 0, 1}},
        {39, 2, {2, 1}},
    };
    for (const auto& row : rows) {
        cEdCmd cmd;
        cmd.m_byKind = static_cast<int8_t>(row.nKind);
        cmd.m_sTime = 7;
        // Every parameter starts at 5, a value no row uses as a default, so a slot the call leaves
        // alone can be told from one it sets.
        cmd.m_vParams.assign(row.nParams, 5);
        SetNewComputeCmd(cmd, row.nKind);
        std::vector<int32_t> expected = row.expected;
        // Parameters without a default keep what they held.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // A 0 in the row marks a slot that must not be written: kind 38's {2, 0, 0, 0, 1} is
            // expected as {2, 5, 5, 5, 1}, and kind 23 keeps all five 5s.
            if (expected[i] == 0)
                expected[i] = 5;
        }
        EXPECT_EQ(expected, Params(cmd)) << row.nKind;
        EXPECT_EQ(0, cmd.m_sTime);
        EXPECT_EQ(1, cmd.m_bParallel);
    }
    // A vector shorter than the kind's defaults is not written past its end.
    cEdCmd shortCmd;
    // Kind 22 sets slots 2, 11 and 16. With three slots only slot 2 exists, so it becomes 1 and
    // the other two defaults are dropped without growing the vector.
    shortCmd.m_vParams.assign(3, 0);
    SetNewComputeCmd(shortCmd, 22);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), Params(shortCmd));
}

TEST(CmdComputeRules, StatusSidesChooseTheirVariableLists)
{
    const struct
    {
        // The scope counts only for a variable side: 0 gives the common list, 1 the stage list and
        // 2 none. A character's variable ignores it.
        int nKind, nOwner, nStatus, nScope;
        bool bLeft;
        int expected;
    } rows[] = {
        {0, 0, 0, 0, true, kCmdVarsChara},    // "自分" の "キャラ変数"
        {0, 4, 0, 1, true, kCmdVarsChara},    // a target's character variable
        {0, 5, 0, 0, true, kCmdVarsNone},     // the system's "時間"
        {0, 0, 1, 0, true, kCmdVarsNone},     // "HP"
        {1, 0, 0, 0, true, kCmdVarsCommon},
        {1, 0, 0, 1, true, kCmdVarsStage},
        {1, 0, 0, 2, true, kCmdVarsNone},     // a scope outside the table
        {2, 0, 0, 1, false, kCmdVarsChara},
        {3, 0, 0, 1, false, kCmdVarsStage},
        {0, 0, 0, 0, false, kCmdVarsNone},    // a constant on the right
        {1, 0, 0, 0, false, kCmdVarsNone},    // a random range
        {9, 9, 0, 0, true, kCmdVarsNone},
    };
    for (const auto& r : rows) {
        // The second and third arguments are the kind numbers that stand for a status and for a
        // variable on that side: 0 and 1 on the left, 2 and 3 on the right. Kind 0 therefore finds
        // the character list on the left but no list on the right, where it is a constant.
        const int nList = r.bLeft ? StatusCmdVarList(r.nKind, 0, 1, r.nOwner, r.nStatus, r.nScope)
                                  : StatusCmdVarList(r.nKind, 2, 3, r.nOwner, r.nStatus, r.nScope);
        EXPECT_EQ(r.expected, nList) << r.nKind << " " << r.nOwner << " " << r.nStatus << " " << r.nScope;
        EXPECT_EQ(nList == kCmdVarsCommon || nList == kCmdVarsStage, StatusCmdRenameOn(nList));
    }
}

TEST(CmdComputeRules, LeftStatusGivesRangesPercentAndCoordinates)
{
    const struct
    {
        int nOwner, nStatus;
        bool bValid;
        int nMin, nMax;
        bool bPercent, bCalc, bBar, bCoord;
    } rows[] = {
        {0, 0, true, -999999, 999999, true, false, false, false},  // "キャラ変数"
        {0, 1, true, -999999, 999999, false, true, true, false},   // "HP"
        {3, 2, true, -999999, 999999, false, true, true, false},   // a target's "SP"
        {0, 5, true, -99, 99, false, false, false, false},         // "キャラID"
        {1, 6, true, -16384, 16384, false, false, false, true},    // "X座標"
        {0, 7, true, -16384, 16384, false, false, false, true},    // "Y座標"
        {5, 6, true, -16384, 16384, false, false, false, false},   // the system: no coordinate type
        {5, 1, true, -999999, 999999, true, false, false, false},  // the system reads the table too
        {0, 9, true, -121, 119, false, false, false, false},       // "マーク番号"
        {0, 16, true, -999999, 999999, true, false, false, false}, // the last status
        {0, 17, false, 1, 2, false, false, false, false},
        {0, 20, false, 1, 2, false, false, false, false},
        {0, -1, false, 1, 2, false, false, false, false},          // nothing selected
    };
    for (const auto& r : rows) {
        // The 1 and 2 are markers: for a status outside 0 to 16 the call must return false and
        // leave both outputs alone, so the invalid rows expect 1 and 2 back.
        int nMin = 1;
        int nMax = 2;
        EXPECT_EQ(r.bValid, StatusCmdOperandRange(r.nStatus, &nMin, &nMax)) << r.nStatus;
        EXPECT_EQ(r.nMin, nMin) << r.nStatus;
        EXPECT_EQ(r.nMax, nMax) << r.nStatus;
        // The range depends on the status alone, the enables on the owner too: status 1 has the
        // calculation mode and the bar for owner 0, but the percent instead for the system, owner
        // 5.
        const StatusPercentEnables e = StatusCmdPercentEnables(r.nOwner, r.nStatus);
        EXPECT_EQ(r.bValid, e.bValid) << r.nStatus;
        EXPECT_EQ(r.bPercent, e.bPercent) << r.nOwner << " " << r.nStatus;
        EXPECT_EQ(r.bCalc, e.bCalcMode) << r.nOwner << " " << r.nStatus;
        EXPECT_EQ(r.bBar, e.bBar) << r.nOwner << " " << r.nStatus;
        EXPECT_EQ(r.bCoord, StatusCmdCoordOn(0, 0, r.nOwner, r.nStatus)) << r.nOwner << " " << r.nStatus;
    }
    // A variable side has no coordinate type.
    EXPECT_FALSE(StatusCmdCoordOn(1, 0, 0, 6));

    std::vector<std::string> names;
    ASSERT_TRUE(StatusCmdItemNames(names, 4));
    EXPECT_EQ(17u, names.size());
    ASSERT_TRUE(StatusCmdItemNames(names, 5));
    EXPECT_EQ((std::vector<std::string>{"時間", "横スクロール速度", "縦スクロール速度", "スコア", "残り人数"}), names);
    // The list still holds the five system names here, so finding it empty shows that a failed
    // call clears it.
    EXPECT_FALSE(StatusCmdItemNames(names, 9));
    EXPECT_TRUE(names.empty());
}

TEST(CmdComputeRules, SwitchableStatesAndScrollAxes)
{
    const struct
    {
        int nOwner, nItem;
        const char* lpName; // null: no entry
        int nMin;
        bool bFlight;
    } rows[] = {
        {0, 0, "消滅", 0, false},
        {0, 3, "飛行", 0, true},
        {4, 3, "飛行", 0, true},
        {0, 5, "巨大化", 1, false},
        {2, 6, "オートスクロールとシンクロ", 0, false},
        {5, 0, "横スクロール", 0, false},
        {5, 1, "縦スクロール", 0, false},
        {5, 3, nullptr, 0, false},
        {0, 7, nullptr, 0, false},
        {0, 12, nullptr, 0, false},
        {9, 1, nullptr, 0, false},
        {0, -1, nullptr, 0, false},
    };
    for (const auto& r : rows) {
        const CmdParamEntry* e = Status2CmdEntry(r.nOwner, r.nItem);
        if (!r.lpName) {
            EXPECT_EQ(nullptr, e) << r.nOwner << " " << r.nItem;
        } else {
            ASSERT_NE(nullptr, e) << r.nOwner << " " << r.nItem;
            EXPECT_EQ(r.lpName, e->m_Name);
            EXPECT_EQ(r.nMin, e->m_nMin);
        }
        // Asked for pairs without an entry as well. Item 3 is flight for owners 0 and 4 but not
        // for owner 5, so the item number alone does not decide.
        EXPECT_EQ(r.bFlight, Status2CmdFlightOn(r.nOwner, r.nItem)) << r.nOwner << " " << r.nItem;
    }
    // The stored value counts from m_nMin, here 1, so the ten names stand for 1 to 10 and a stored
    // 3 reads the third name.
    const CmdParamEntry* giant = Status2CmdEntry(0, 5);
    ASSERT_NE(nullptr, giant);
    EXPECT_EQ("しない", giant->m_Names.front());
    EXPECT_EQ("×100", giant->m_Names.back());
    EXPECT_EQ(10u, giant->m_Names.size());

    std::vector<std::string> names;
    ASSERT_TRUE(Status2CmdItemNames(names, 0));
    EXPECT_EQ(7u, names.size());
    EXPECT_EQ("消滅", names.front());
    ASSERT_TRUE(Status2CmdItemNames(names, 5));
    EXPECT_EQ((std::vector<std::string>{"横スクロール", "縦スクロール"}), names);
    EXPECT_FALSE(Status2CmdItemNames(names, 6));
}

TEST(CmdComputeRules, ArrangeOffersTheSettingsOfTheTargetKind)
{
    InitCmdParamTable();
    std::vector<std::string> names;
    EXPECT_GT(ArrangeParamNames(names, 2), 0);
    EXPECT_EQ("目標X(bl)", names.front());
    EXPECT_EQ(29, ArrangeParamNames(names, 11)); // "ショット"
    EXPECT_EQ(4, ArrangeParamNames(names, 33));
    EXPECT_EQ((std::vector<std::string>{"R", "G", "B", "%"}), names);
    // Kinds without settings, and kinds outside 1 .. 39, show one line and have no rows.
    for (int nKind : {1, 27, 39, 0, 40, 45, -3}) {
        // The return value counts real rows, not lines: it is 0 here although the list has one
        // line, so the list's size cannot replace it.
        EXPECT_EQ(0, ArrangeParamNames(names, nKind)) << nKind;
        EXPECT_EQ((std::vector<std::string>{"×　非対応"}), names) << nKind;
    }
    EXPECT_EQ(kCmdVarsCommon, ArrangeVarList(0));
    EXPECT_EQ(kCmdVarsStage, ArrangeVarList(1));
    EXPECT_EQ(kCmdVarsChara, ArrangeVarList(2));
    EXPECT_EQ(kCmdVarsEmpty, ArrangeVarList(3));
    EXPECT_EQ(kCmdVarsEmpty, ArrangeVarList(-1));
}

TEST(CmdComputeRules, CodeTextIsCutWithoutSplittingADoubleByteCharacter)
{
    const std::string kPair = "\x82\xa0"; // one double-byte character
    const struct
    {
        std::string text;
        // The limit is in bytes. With 99 letters and a pair, byte 100 would be the lead byte
        // alone, so the cut falls back to 99; with 98 letters the pair ends exactly at 100 and
        // stays, and only the b goes. Two pairs cut at 3 leave one pair of 2 bytes.
        std::size_t nBytes;
        std::string expected;
    } rows[] = {
        {std::string(120, 'a'), 100, std::string(100, 'a')},
        {std::string(100, 'a'), 100, std::string(100, 'a')},
        {"hp = hp + 10", 100, "hp = hp + 10"},
        {std::string(99, 'a') + kPair, 100, std::string(99, 'a')},
        {std::string(98, 'a') + kPair + "b", 100, std::string(98, 'a') + kPair},
        {kPair + kPair, 3, kPair},
        {"", 100, ""},
        // A lone lead byte at the end counts as one byte.
        {std::string(3, 'a') + "\x82", 100, std::string(3, 'a') + "\x82"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.expected, CutCodeText(r.text, r.nBytes)) << r.text.size();
}

TEST(CmdComputeRules, TheChooserOpensTheFiveDialogs)
{
    for (int nKind : {22, 23, 37, 38, 39})
        EXPECT_NE(nullptr, FindCmdDlgFactory(CmdKindDlgNumber(nKind))) << nKind;
}

} // namespace
