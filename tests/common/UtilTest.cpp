/*
 * Checks the small integer and pointer helpers: clamping in place, stepping an index round an
 * inclusive range, emptying pointer slots and clearing eight bytes.
 */
#include "common/Util.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

TEST(Util, ClampInt)
{
    struct Row
    {
        std::int32_t value, lo, hi, expected;
    } rows[] = {{-5, 0, 10, 0}, {0, 0, 10, 0}, {7, 0, 10, 7}, {10, 0, 10, 10}, {11, 0, 10, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        std::int32_t v = r.value;
        EXPECT_EQ(ClampInt(&v, r.lo, r.hi), r.expected);
        EXPECT_EQ(v, r.expected);
    }
}

TEST(Util, WrapIndexWalksRoundTheRange)
{
    // One step past an end lands on the other end: 9 + 1 gives 1 and 1 - 1 gives 9. A range of one
    // value stays where it is.
    struct Row
    {
        int index, step, lo, hi, expected;
    } rows[] = {{1, -1, 1, 9, 9}, {9, 1, 1, 9, 1}, {4, 1, 1, 9, 5}, {5, -1, 1, 9, 4}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.index << " " << r.step);
        EXPECT_EQ(WrapIndex(r.index, r.step, r.lo, r.hi), r.expected);
    }
}

TEST(Util, PointerHelpers)
{
    boost::shared_ptr<int> held(new int(4));
    EXPECT_EQ(ListIterNode(held), held.get());
    boost::shared_ptr<int>* slot = &held;
    EXPECT_EQ(InitOwnedPtr(slot), slot);
    EXPECT_EQ(ListIterNode(held), nullptr);

    int value = 1;
    // The pointer refers to a local variable, so InitOwnedPtr must null the slot without deleting
    // what it pointed to.
    int* raw = &value;
    int** rawSlot = &raw;
    EXPECT_EQ(*InitOwnedPtr(rawSlot), nullptr);
    EXPECT_EQ(PassPointer(rawSlot), rawSlot);

    char* buf = new char[16];
    DeleteWideString(buf);
    EXPECT_EQ(buf, nullptr);

    // The bytes at 0 and 9 are guards: a clear that is too long or starts early changes one.
    unsigned char bytes[10];
    std::memset(bytes, 0xAB, sizeof(bytes));
    ZeroEightBytes(bytes + 1);
    EXPECT_EQ(bytes[0], 0xAB);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(bytes[9], 0xAB);
}
