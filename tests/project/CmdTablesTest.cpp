/*
 * Pins the constant name tables of commands, triggers, options and status values. Command kinds
 * are compared by name and parameter count, and the item kinds are then tied to the character
 * kinds through ItemCmdToCmdKind. Option lists are passed around as bare pointers, so CountNames
 * has to find their end from the contents, and the tests hold that result against the real array
 * size. The remaining tests check value ranges, and that each status flag carries one name for
 * each value it can take.
 */
#include "project/CmdTables.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(CmdTablesTest, CommandKindsCarryTheirParameterCounts)
{
    struct Row
    {
        int nKind;
        const char* lpName;
        int nCount;
    };
    // The count is that of the whole parameter vector, not of the described parameters: kind 19
    // has 18 here, while its list in the parameter table holds 5.
    const Row rows[] = {
        {0, "", 0},           {1, "ウエイト", 0},         {9, "向き変更", 1},
        {10, "ジャンプ", 5},  {16, "フローの操作", 4},    {17, "ステージクリア", 9},
        {19, "メッセージ", 18}, {21, "ターゲットの設定", 16}, {22, "ステータスの操作", 20},
        {32, "ピクチャーの表示", 15}, {37, "コードの実行", 0}, {39, "ループ", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nKind);
        EXPECT_EQ(row.lpName, g_CmdNames[row.nKind].m_Name);
        EXPECT_EQ(row.nCount, g_CmdNames[row.nKind].m_nNumber);
    }
}

TEST(CmdTablesTest, ItemKindsRepeatTheLaterCharacterKinds)
{
    EXPECT_EQ("", g_ItemCmdNames[0].m_Name);
    EXPECT_EQ("フローの変更", g_ItemCmdNames[1].m_Name);
    EXPECT_EQ(2, g_ItemCmdNames[1].m_nNumber);
    EXPECT_EQ("ステージクリア", g_ItemCmdNames[2].m_Name);
    EXPECT_EQ(9, g_ItemCmdNames[2].m_nNumber);
    // Item kind 1 has no character counterpart and is checked by hand above. From 2 on the kinds
    // run in step, 15 apart, so item kind 2 is character kind 17 and shares its name and count.
    for (int k = 2; k < kItemCmdKindCount; ++k) {
        SCOPED_TRACE(k);
        const int nCmd = ItemCmdToCmdKind(k);
        ASSERT_EQ(k + 15, nCmd);
        EXPECT_EQ(g_CmdNames[nCmd].m_Name, g_ItemCmdNames[k].m_Name);
        EXPECT_EQ(g_CmdNames[nCmd].m_nNumber, g_ItemCmdNames[k].m_nNumber);
    }
    // Kinds without a counterpart, and the first one past the end, give 0, which is the character
    // kind with the empty name.
    EXPECT_EQ(0, ItemCmdToCmdKind(0));
    EXPECT_EQ(0, ItemCmdToCmdKind(1));
    EXPECT_EQ(0, ItemCmdToCmdKind(kItemCmdKindCount));
}

TEST(CmdTablesTest, Triggers)
{
    EXPECT_EQ("常時", g_FlowTriggerNames[0]);
    EXPECT_EQ("ステージ開始前", g_FlowTriggerNames[kTriggerStageStart]);
    EXPECT_EQ("なし（フローの操作コマンドで実行）", g_FlowTriggerNames[22]);
    // Unlike command kind 0, trigger 0 has a name too, so the loop starts at 0 and accepts no
    // empty entry.
    for (int k = 0; k < kTriggerCount; ++k)
        EXPECT_FALSE(g_FlowTriggerNames[k].empty()) << k;
}

// Every option list ends exactly at its last array element, so no entry was left out.
TEST(CmdTablesTest, OptionListsEndWithTheirLastElement)
{
    struct Row
    {
        const char* lpLabel;
        const std::string* lpList;
        int nEntries;
        const char* lpLast;
    };
// std::size needs the array itself, so the size is taken here, before the list decays to the
// pointer kept in the row. One is subtracted because the final element is not a name:
// g_FlowIdNames has 28 elements and 27 names.
#define ROW(list, last) {#list, list, static_cast<int>(std::size(list)) - 1, last}
    const Row rows[] = {
        ROW(g_FlowIdNames, "Z"),
        ROW(g_FlowIdAllNames, "Z"),
        ROW(g_FlowSubIdNames, "z"),
        ROW(g_FlowChangeIdNames, "Z"),
        ROW(g_FlowChangeOpNames, "削除"),
        ROW(g_TargetNames, "ターゲット4"),
        ROW(g_FlowOpNames, "永久停止"),
        ROW(g_FlowScopeNames, "指定IDのフロー"),
        ROW(g_StatusTargetNames, "ターゲット4"),
        ROW(g_StatusTargetSysNames, "システム"),
        ROW(g_HeroTargetNames, "ターゲット4"),
        ROW(g_HeroTargetSysNames, "システム"),
        ROW(g_OperandKind2Names, "変数"),
        ROW(g_OperandKindNames, "変数"),
        ROW(g_VarScopeNames, "ステージ変数"),
        ROW(g_CalcModeNames, "現在値に対する％で指定"),
        ROW(g_CoordKindNames, "画面座標"),
        ROW(g_OnNames, "ON"),
        ROW(g_CharaStateNames, "存在している"),
        ROW(g_KeyModeNames, "1つだけキーが真なら成立"),
        ROW(g_KeyPressNames, "離"),
        ROW(g_StageClearModeNames, "ワールドクリア"),
        ROW(g_ClearDirNames, "ステージクリア時の向きと同じ"),
        ROW(g_MessagePosNames, "ステージ座標で指定"),
        ROW(g_MessageTimeNames, "時間で指定"),
        ROW(g_TargetSearchNames, "ターゲット4"),
        ROW(g_TargetRangeNames, "画面内"),
        ROW(g_TargetNoneNames, "ターゲットを変更しない"),
        ROW(g_TargetKindNames, "子以下のキャラと孫以下のショット"),
        ROW(g_RangeNames, "全範囲"),
        ROW(g_PaletteNames, "ステージパレット"),
        ROW(g_PaletteCommonOnlyNames, "コモンパレット"),
        ROW(g_PicturePosNames, "ステージ座標で指定"),
        ROW(g_PictureTimeNames, "時間で指定"),
        ROW(g_AnimePlayNames, "往復実行"),
        ROW(g_ShowModeNames, "反転(表示⇔非表示)"),
        ROW(g_VarKindNames, "キャラ変数"),
        ROW(g_OffOnNames, "ON"),
        ROW(g_FlightNames, "ON (ブロックに当たると即死)"),
        ROW(g_InvincibleNames, "ON (ショットがすり抜ける)"),
        ROW(g_GiantNames, "×100"),
        ROW(g_ScrollModeNames, "オートスクロール"),
    };
#undef ROW
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(row.nEntries, CountNames(row.lpList));
        EXPECT_EQ(row.lpLast, row.lpList[row.nEntries - 1]);
    }
    // 27 is the "-" entry followed by the 26 letters, which puts "A" at index 1.
    EXPECT_EQ(27, CountNames(g_FlowIdNames));
    EXPECT_EQ("-", g_FlowIdNames[0]);
    EXPECT_EQ("A", g_FlowIdNames[1]);
}

TEST(CmdTablesTest, StatusTables)
{
    const CmdOptionEntry& hp = g_CharaStatusNames[1];
    EXPECT_EQ("HP", hp.m_Name);
    EXPECT_EQ(0, hp.m_nValueMin);
    EXPECT_EQ(999999, hp.m_nValueMax);
    // The operand may go below zero although the value itself may not: HP stays within 0 to
    // 999999, while an operand may be -999999.
    EXPECT_EQ(-999999, hp.m_nOperandMin);
    EXPECT_EQ(1, hp.m_bPercentCond);
    const CmdOptionEntry& mark = g_CharaStatusNames[9];
    EXPECT_EQ("マーク番号", mark.m_Name);
    EXPECT_EQ(-121, mark.m_nOperandMin);
    EXPECT_EQ(0, mark.m_bPercentOp);
    // Reading the entry at count - 1 ties the constant to the table: an entry added or removed
    // without changing the count puts another name here.
    EXPECT_EQ("倒したら獲得するスコア", g_CharaStatusNames[kCharaStatusCount - 1].m_Name);
    EXPECT_EQ("残り人数", g_SystemValueNames[kSystemValueCount - 1].m_Name);
    EXPECT_EQ(99, g_SystemValueNames[4].m_nValueMax);
}

// The flag entries take the names of their lists; they live in one unit with those lists, so
// the copies are complete whatever order the program's units start in.
TEST(CmdTablesTest, StatusFlagsCopyTheirValueNames)
{
    EXPECT_EQ("消滅", g_StatusFlagNames[0].m_Name);
    // A flag may have a single value; by the rule checked in the loop below, one name means that
    // its minimum equals its maximum.
    EXPECT_EQ(std::vector<std::string>{"ON"}, g_StatusFlagNames[0].m_Names);
    const CmdParamEntry& flight = g_StatusFlagNames[3];
    EXPECT_EQ("飛行", flight.m_Name);
    ASSERT_EQ(4u, flight.m_Names.size());
    EXPECT_EQ("ON (ブロックに当たると即死)", flight.m_Names[3]);
    const CmdParamEntry& giant = g_StatusFlagNames[5];
    // The range starts at 1, not 0, so a value is not an index into the names. It holds 10 - 1 + 1
    // = 10 values, and so 10 names.
    EXPECT_EQ(1, giant.m_nMin);
    EXPECT_EQ(10, giant.m_nMax);
    EXPECT_EQ(1, giant.m_nDefault);
    EXPECT_EQ(static_cast<std::size_t>(giant.m_nMax - giant.m_nMin + 1), giant.m_Names.size());
    for (int i = 0; i < kStatusFlagCount; ++i) {
        const CmdParamEntry& entry = g_StatusFlagNames[i];
        SCOPED_TRACE(entry.m_Name);
        EXPECT_EQ(static_cast<std::size_t>(entry.m_nMax - entry.m_nMin + 1), entry.m_Names.size());
    }

    // The status flags above are read without any call before them, whereas the scroll entries are
    // read only after this one.
    InitScrollNames();
    EXPECT_EQ("縦スクロール", g_ScrollNames[1].m_Name);
    ASSERT_EQ(2u, g_ScrollNames[1].m_Names.size());
    EXPECT_EQ("オートスクロール", g_ScrollNames[1].m_Names[1]);
}
