// The rows of the item command chooser: each item kind's button and settings dialog.
#include "editor/chara/ItemCmdSelect.h"

#include <gtest/gtest.h>

#include "project/CmdTables.h"

namespace {

TEST(ItemCmdSelect, EachItemKindHasItsButtonAndTheDialogOfItsCharacterKind)
{
    struct Row
    {
        int nKind;
        int nButton;
        int nDlg;
    };
    // Kind 1 has its own dialog; kinds 2 to 24 use those of character kinds 17 to 39.
    const Row rows[] = {
        {1, 1267, 217},  {2, 1268, 245},  {3, 1269, 244},  {4, 1270, 239},  {5, 1271, 264},  {6, 1272, 265},
        {7, 1273, 215},  {8, 1274, 266},  {9, 1275, 281},  {10, 1276, 268}, {11, 1277, 232}, {12, 1278, 230},
        {13, 1279, 227}, {14, 1280, 234}, {15, 1281, 213}, {16, 1282, 231}, {17, 1283, 233}, {18, 1284, 238},
        {19, 1285, 240}, {20, 1286, 228}, {21, 1287, 229}, {22, 1288, 252}, {23, 1289, 279}, {24, 1290, 280},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.nButton, CmdKindButtonId(r.nKind)) << r.nKind;
        EXPECT_EQ(r.nDlg, ItemCmdKindDlgNumber(r.nKind)) << r.nKind;
        // Every kind can be chosen: its dialog exists.
        EXPECT_NE(nullptr, FindItemCmdDlgFactory(r.nDlg)) << r.nKind;
    }
    // The rows past the item kinds keep their buttons (hidden, 1299 skipped) and open nothing; a kind
    // outside the table reads no row.
    for (int k : {-1, 0, 25, 32, 33, 45, 46, 127})
        EXPECT_EQ(0, ItemCmdKindDlgNumber(k)) << k;
    EXPECT_EQ(1291, CmdKindButtonId(25));
    EXPECT_EQ(1298, CmdKindButtonId(32));
    EXPECT_EQ(1300, CmdKindButtonId(33));
    EXPECT_EQ(1312, CmdKindButtonId(45));
    EXPECT_EQ(nullptr, FindItemCmdDlgFactory(0));
    EXPECT_EQ(nullptr, FindItemCmdDlgFactory(205));
}

} // namespace
