/*
 * Checks the constant tables that describe character and screen effects: their names, notes and
 * parameter descriptors. Names and notes are indexed from 0 and close with an empty entry at the
 * type count, while the descriptor tables keep row 0 for no effect and use rows 1 up to and
 * including the count. One test pins chosen entries to exact values; another walks both descriptor
 * tables for rules that hold in each row.
 */
#include "project/EffectTables.h"

#include <gtest/gtest.h>

namespace {

void ExpectDesc(const cEffectParamDesc& desc, const char* lpLabel, int nMin, int nMax, int nDefault)
{
    EXPECT_EQ(lpLabel, desc.m_Label);
    EXPECT_EQ(nMin, desc.m_nMin);
    EXPECT_EQ(nMax, desc.m_nMax);
    EXPECT_EQ(nDefault, desc.m_nDefault);
}

} // namespace

TEST(EffectTablesTest, NamesAndNotesEndAfterTheLastType)
{
    EXPECT_EQ("破裂", g_CharaEffectNames[0]);
    EXPECT_EQ("ぼかし", g_CharaEffectNames[kCharaEffectTypeCount - 1]);
    // The entry at the count itself must exist and be empty, so a table needs one element more
    // than it has types.
    EXPECT_EQ("", g_CharaEffectNames[kCharaEffectTypeCount]);
    EXPECT_EQ("移動", g_ScrEffectNames[0]);
    EXPECT_EQ("モザイク", g_ScrEffectNames[kScrEffectTypeCount - 1]);
    EXPECT_EQ("", g_ScrEffectNames[kScrEffectTypeCount]);

    const std::string kWith = "Direct3D有効時：";
    const std::string kWithout = "\nDirect3D無効時：";
    for (int i = 0; i < kCharaEffectTypeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(g_CharaEffectNames[i].empty());
        EXPECT_EQ(0u, g_CharaEffectNotes[i].find(kWith));
        // The search text starts with a newline, so the second half of a note must begin on its
        // own line.
        EXPECT_NE(std::string::npos, g_CharaEffectNotes[i].find(kWithout));
    }
    for (int i = 0; i < kScrEffectTypeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(g_ScrEffectNames[i].empty());
        EXPECT_EQ(0u, g_ScrEffectNotes[i].find(kWith));
        EXPECT_NE(std::string::npos, g_ScrEffectNotes[i].find(kWithout));
    }
    EXPECT_EQ("", g_CharaEffectNotes[kCharaEffectTypeCount]);
    EXPECT_EQ("", g_ScrEffectNotes[kScrEffectTypeCount]);
}

TEST(EffectTablesTest, Descriptors)
{
    ExpectDesc(g_CharaEffectParams[4][4], "波の粗さ(dot)", 1, 4, 2);
    ExpectDesc(g_CharaEffectParams[1][3], "", 0, 0, 0);
    EXPECT_FALSE(g_CharaEffectParams[1][3].IsUsed());
    ExpectDesc(g_CharaEffectParams[10][3], "円の粗さ(dot)", 1, 4, 2);
    ExpectDesc(g_CharaEffectParams[12][3], "ズレX(dot)", -16, 16, 0);
    ExpectDesc(g_CharaEffectParams[14][1], "点滅間隔(1/60s)", 1, 9999, 9999);
    ExpectDesc(g_ScrEffectParams[6][4], "波の粗さ(dot)", 1, 48, 8);
    ExpectDesc(g_ScrEffectParams[7][4], "波の粗さ(dot)", 1, 64, 10);
    ExpectDesc(g_ScrEffectParams[10][3], "円の粗さ(dot)", 1, 48, 8);
    ExpectDesc(g_ScrEffectParams[11][2], "終了幅(dot)", 0, 6400, 1280);
    ExpectDesc(g_ScrEffectParams[1][3], "終了座標X(dot)", -640, 640, 640);
}

// Row 0 stands for no effect; every type starts with its running time, and every used
// descriptor's default lies in its range.
TEST(EffectTablesTest, RowsAreConsistent)
{
    struct Table
    {
        const char* lpLabel;
        // A pointer to whole rows, so two tables with different row counts fit one struct; nTypes
        // carries the length that the pointer loses.
        const cEffectParamDesc (*lpRows)[kEffectParamCount];
        int nTypes;
    };
    const Table tables[] = {
        {"chara", g_CharaEffectParams, kCharaEffectTypeCount},
        {"screen", g_ScrEffectParams, kScrEffectTypeCount},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.lpLabel);
        for (int i = 0; i < kEffectParamCount; ++i)
            EXPECT_FALSE(table.lpRows[0][i].IsUsed());
        for (int t = 1; t <= table.nTypes; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ("実行時間(1/10s)", table.lpRows[t][0].m_Label);
            for (int i = 0; i < kEffectParamCount; ++i) {
                const cEffectParamDesc& desc = table.lpRows[t][i];
                if (!desc.IsUsed()) {
                    // The OR is 0 only when all three numbers are 0, so an unused slot may hide no
                    // leftover range or default.
                    EXPECT_EQ(0, desc.m_nMin | desc.m_nMax | desc.m_nDefault);
                    continue;
                }
                EXPECT_LE(desc.m_nMin, desc.m_nDefault);
                EXPECT_LE(desc.m_nDefault, desc.m_nMax);
            }
        }
    }
}
