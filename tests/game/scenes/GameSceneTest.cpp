/*
 * Checks that the menu cursor keeps a row for each open menu, so entering a submenu starts at row
 * 0 and leaving restores the parent's.
 */
#include "game/scenes/GameScene.h"

#include <gtest/gtest.h>

TEST(MenuCursor, StackOfEntries)
{
    cMenuCursor cursor;
    EXPECT_EQ(cursor.Depth(), 1);
    cursor.Row() = 3;
    cursor.Pop(); // one entry: unchanged
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.Row(), 3);
    cursor.Push();
    EXPECT_EQ(cursor.Row(), 0);
    cursor.Row() = 5;
    cursor.Pop();
    EXPECT_EQ(cursor.Row(), 3); // the parent comes back
    cursor.Push();
    cursor.Reset();
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.Row(), 0);
}
