#include "common/SpareNodes.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "common/SmallHeap.h"

namespace {
std::vector<int> Values(const std::list<int>& l)
{
    return std::vector<int>(l.begin(), l.end());
}
} // namespace

// Retiring keeps the order and the addresses of the others; a new element is appended at the end
// on the node retired last.
TEST(SpareNodes, RetireAndAppendKeepOrderAndAddresses)
{
    cSpareNodes<int> spares;
    std::list<int> live;
    for (int i = 1; i <= 5; ++i)
        spares.Append(live) = i;
    std::vector<const int*> before;
    for (const int& n : live)
        before.push_back(&n);

    auto it = std::next(live.begin()); // 2
    const int* lpTwo = &*it;
    it = spares.Retire(live, it);
    EXPECT_EQ(3, *it);
    it = spares.Retire(live, std::next(it)); // 4
    EXPECT_EQ(5, *it);
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Values(live));
    EXPECT_EQ(before[0], &live.front());
    EXPECT_EQ(before[4], &live.back());
    EXPECT_EQ(2u, spares.SpareCount());

    int& added = spares.Append(live);
    EXPECT_EQ(before[3], &added); // the node of 4, retired last
    EXPECT_EQ(4, added);          // the value it was left with
    added = 6;
    EXPECT_EQ(lpTwo, &spares.Append(live));
    EXPECT_EQ((std::vector<int>{1, 3, 5, 6, 2}), Values(live));
    EXPECT_EQ(0u, spares.SpareCount());

    spares.RetireAll(live);
    EXPECT_TRUE(live.empty());
    EXPECT_EQ(5u, spares.SpareCount());
    spares.Clear();
    EXPECT_EQ(0u, spares.SpareCount());
    EXPECT_EQ(0, spares.Append(live)); // a new node, value-initialised
}

// Once the list has been as long before, elements that come and go make no heap block.
TEST(SpareNodes, NoHeapBlockAfterWarmUp)
{
    cSpareNodes<std::vector<int>> spares;
    std::list<std::vector<int>> live;
    auto frame = [&](int nAdd) {
        for (int i = 0; i < nAdd; ++i) {
            std::vector<int>& v = spares.Append(live);
            v.clear();
            v.insert(v.end(), 8, i);
        }
        for (auto it = live.begin(); it != live.end();)
            it = (*it)[0] % 2 == 0 ? spares.Retire(live, it) : std::next(it);
        spares.RetireAll(live);
    };
    frame(16);
    const std::uint64_t nBefore = SmallHeapAllocCount();
    for (int i = 0; i < 10; ++i)
        frame(16 - i);
    EXPECT_EQ(nBefore, SmallHeapAllocCount());
}

// Reserved spares come warm: the list makes no heap block until it is longer than the reservation,
// a reservation below the spares held adds none, and the first element past it is a new node.
TEST(SpareNodes, ReservedSparesMakeNoHeapBlock)
{
    cSpareNodes<std::vector<int>> spares;
    std::list<std::vector<int>> live;
    spares.Reserve(6, [](std::vector<int>& v) { v.reserve(8); });
    EXPECT_EQ(6u, spares.SpareCount());
    spares.Reserve(3);
    EXPECT_EQ(6u, spares.SpareCount());

    const std::uint64_t nBefore = SmallHeapAllocCount();
    for (int i = 0; i < 6; ++i) {
        std::vector<int>& v = spares.Append(live);
        EXPECT_TRUE(v.empty());
        v.insert(v.end(), 8, i);
    }
    EXPECT_EQ(nBefore, SmallHeapAllocCount());
    EXPECT_EQ(0u, spares.SpareCount());
    EXPECT_TRUE(spares.Append(live).empty());
    EXPECT_LT(nBefore, SmallHeapAllocCount());
    EXPECT_EQ(7u, live.size());
}
