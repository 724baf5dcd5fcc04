#include "project/PaletteNames.h"

#include <gtest/gtest.h>

#include <iterator>

#include "project/CmdTables.h"

// Every list ends exactly at its last array element. The test also links the palette tables
// together with the command tables, which share the status texts with them.
TEST(PaletteNamesTest, ListsEndWithTheirLastElement)
{
    struct Row
    {
        const char* lpLabel;
        const std::string* lpList;
        int nEntries;
        const char* lpLast;
    };
#define ROW(list, last) {#list, list, static_cast<int>(std::size(list)) - 1, last}
    const Row rows[] = {
        ROW(g_GraphicKindNames, "専用bmp"),
        ROW(g_MarkDispNames, "エディターでのみ表示"),
        ROW(g_BlockTypeNames, "主人公が当たると即死"),
        ROW(g_IgnoreFactionNames, "7"),
        ROW(g_BlockItemSrcNames, "ステージパレット"),
        ROW(g_OperationNames, "コンピューター"),
        ROW(g_FlightNames, "ON (ブロックに当たると即死)"),
        ROW(g_InvincibleNames, "ON (ショットがすり抜ける)"),
        ROW(g_GiantNames, "×100"),
        ROW(g_GiantOnlyNames, "×100"),
        ROW(g_ViewShapeNames, "キャラの前方に正方形"),
        ROW(g_BodyHitRangeNames, "32×32"),
        ROW(g_ActJudgeNames, "範囲とグループが偽なら成立"),
        ROW(g_TakeTypeNames, "取れない"),
    };
#undef ROW
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(row.nEntries, CountNames(row.lpList));
        EXPECT_EQ(row.lpLast, row.lpList[row.nEntries - 1]);
    }
}
