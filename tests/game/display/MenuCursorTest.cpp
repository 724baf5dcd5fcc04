// Grid and list cursors on the top record of a cursor stack.
#include "game/display/MenuCursor.h"

#include <gtest/gtest.h>

namespace {

// Checks cursor moves in a grid and in a scrolling list, both kept in the top record of a
// cHistoryStack. StackAt pushes one record and sets its column v[0] and row v[1]; a move reads the
// pad bits, updates these, and writes the screen position to v[2] and v[3]. The list tests also
// pass the first visible entry, which the move changes when the view scrolls.
cHistoryStack StackAt(int nColumn, int nRow)
{
    cHistoryStack stack;
    stack.Push(0);
    stack.Top()->v[0] = nColumn;
    stack.Top()->v[1] = nRow;
    return stack;
}

// Pad bits 1, 2, 4 and 8 are left, right, up and down. From column 0 of 4, left goes to 3 and
// places x at 100 + 40 x 3 = 220.
TEST(MenuCursor, GridWrapsAndPlacesTheCursor)
{
    struct Case
    {
        const char* label;
        int column, row;
        WORD pad;
        int toColumn, toRow;
    } cases[] = {
        {"left from column 0 wraps", 0, 1, 1, 3, 1},
        {"left wins over right", 2, 1, 1 | 2, 1, 1},
        {"right from the last column", 3, 0, 2, 0, 0},
        {"up wins over down, wraps", 0, 0, 4 | 8, 0, 2},
        {"down from the last row", 1, 2, 8, 1, 0},
        {"diagonal", 1, 1, 2 | 8, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cHistoryStack stack = StackAt(c.column, c.row);
        MoveGridCursor(stack, c.pad, 100, 50, 40, 20, 4, 3);
        EXPECT_EQ(stack.Top()->v[0], c.toColumn);
        EXPECT_EQ(stack.Top()->v[1], c.toRow);
        EXPECT_EQ(stack.Top()->v[2], 100 + 40 * c.toColumn);
        EXPECT_EQ(stack.Top()->v[3], 50 + 20 * c.toRow);
    }
    cHistoryStack stack = StackAt(1, 1);
    MoveGridCursor(stack, 2, 0, 0, 1, 1, -1, 3);
    EXPECT_EQ(stack.Top()->v[0], 1) << "negative columns move nothing";
    // With no record on the stack the move must do nothing and must not push one.
    cHistoryStack empty;
    MoveGridCursor(empty, 2, 0, 0, 1, 1, 4, 3);
    EXPECT_EQ(empty.Top(), nullptr);
}

// Paging moves index and top together by one less than the visible count: from index 1, top 0, a
// step of 3 gives 4 and 3, so the cursor keeps its place on screen. Top ends at 10 - 4 = 6; once
// there, paging right goes to the last entry, 9.
TEST(MenuCursor, ListScrollsPagesAndClamps)
{
    struct Case
    {
        const char* label;
        int index, top;
        WORD pad;
        int paging;
        int toIndex, toTop;
    } cases[] = {
        // 10 entries, 4 visible.
        {"down scrolls at the last visible", 3, 0, 8, 0, 4, 1},
        {"down inside the view", 1, 0, 8, 0, 2, 0},
        {"up scrolls at the first visible", 4, 4, 4, 0, 3, 3},
        {"up at entry 0 stays", 0, 0, 4, 0, 0, 0},
        {"down at the last entry stays", 9, 6, 8, 0, 9, 6},
        {"page right", 1, 0, 2, 1, 4, 3},
        {"page right on the last page", 7, 6, 2, 1, 9, 6},
        {"page left", 5, 4, 1, 1, 2, 1},
        {"page left on the first page", 2, 0, 1, 1, 0, 0},
        {"no paging without the flag", 1, 0, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cHistoryStack stack = StackAt(7, c.index);
        int top = c.top;
        MoveListCursor(stack, c.pad, 1, &top, 30, 16, 200, 4, 10, c.paging);
        EXPECT_EQ(stack.Top()->v[1], c.toIndex);
        EXPECT_EQ(top, c.toTop);
        EXPECT_EQ(stack.Top()->v[0], 7) << "the other index stays";
        EXPECT_EQ(stack.Top()->v[2], 200);
        EXPECT_EQ(stack.Top()->v[3], 30 + 16 * (c.toIndex - c.toTop));
    }
    // A horizontal list moves the column and places x; fewer entries than visible keep top 0.
    cHistoryStack stack = StackAt(1, 5);
    int top = 0;
    // Entry 1 is the last of 2, so the pad leaves it there, and x is 10 + 50 x 1 = 60. Top stays 0
    // although 2 - 4 is negative.
    MoveListCursor(stack, 8, 0, &top, 10, 50, 77, 4, 2, 0);
    EXPECT_EQ(stack.Top()->v[0], 1);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(stack.Top()->v[2], 60);
    EXPECT_EQ(stack.Top()->v[3], 77);
}

} // namespace
