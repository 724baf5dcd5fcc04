/*
 * Exercises a history stack of records by pushing, filling the top record through SetTop, popping,
 * and reading back the top and the one below it. Distinct base values (10, 20) show which record's
 * contents ended up on top.
 */
#include "common/HistoryStack.h"

#include <gtest/gtest.h>

namespace {
// Fills v with a to a+3, so v[3] is 13 after a base of 10. A failed ASSERT leaves only this
// helper; the calling test goes on.
void SetTop(cHistoryStack& stack, int a)
{
    cHistoryStack::Record* top = stack.Top();
    ASSERT_NE(top, nullptr);
    for (int i = 0; i < 4; ++i)
        top->v[i] = a + i;
}
} // namespace

TEST(HistoryStack, PushCopiesThePreviousTopOnlyInMode1)
{
    cHistoryStack stack;
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Push(1);
    ASSERT_EQ(stack.Size(), 1);
    EXPECT_EQ(stack.Top()->v[0], 0);
    EXPECT_EQ(stack.Below(), nullptr);
    SetTop(stack, 10);

    stack.Push(1);
    EXPECT_EQ(stack.Top()->v[3], 13);
    EXPECT_EQ(stack.Below()->v[0], 10);
    SetTop(stack, 20);

    // With a filled record beneath, mode 0 still starts from zeros and leaves the 20 below
    // untouched.
    stack.Push(0);
    EXPECT_EQ(stack.Top()->v[0], 0);
    EXPECT_EQ(stack.Below()->v[0], 20);
}

TEST(HistoryStack, PopModes)
{
    // With 10 under 20, mode 0 leaves a zeroed top, mode 2 carries the removed record's 20 down,
    // and modes 1 and 5 uncover the old 10.
    struct Row
    {
        int mode;
        int topAfter; // value of the new top's first field
    } rows[] = {{0, 0}, {2, 20}, {1, 10}, {5, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        cHistoryStack stack;
        stack.Push(0);
        SetTop(stack, 10);
        stack.Push(0);
        SetTop(stack, 20);
        stack.Pop(r.mode);
        ASSERT_EQ(stack.Size(), 1);
        EXPECT_EQ(stack.Top()->v[0], r.topAfter);
        EXPECT_EQ(stack.Below(), nullptr);
    }
}

TEST(HistoryStack, PopWithOneRecordDoesNothing)
{
    cHistoryStack stack;
    stack.Pop(0);
    EXPECT_EQ(stack.Size(), 0);
    stack.Push(0);
    SetTop(stack, 5);
    stack.Pop(0);
    ASSERT_EQ(stack.Size(), 1);
    EXPECT_EQ(stack.Top()->v[0], 5);
}
