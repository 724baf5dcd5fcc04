#include "common/OwnedPtr.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnedPtr, InitEmptiesTheSlotAndReadGivesTheHeldRecord)
{
    boost::shared_ptr<int> slot(new int(5));
    boost::shared_ptr<int> other = slot;
    EXPECT_EQ(&InitOwnedPtr(slot), &slot);
    EXPECT_EQ(ListIterNode(slot), nullptr);
    // Another owner keeps the record alive.
    EXPECT_EQ(*other, 5);
    slot = other;
    EXPECT_EQ(ListIterNode(slot), other.get());
}

}
