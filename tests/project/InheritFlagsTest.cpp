#include "project/InheritFlags.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Counting(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    return bytes;
}

// Lengths about the inline room of each kind: empty, a record's own count, the last that fits
// inside and the first that takes a heap block, and a long foreign list.
template <class F>
void CheckLengths(std::size_t nGroups)
{
    for (std::size_t n : {std::size_t(0), nGroups, F::kInline, F::kInline + 1, std::size_t(300)}) {
        SCOPED_TRACE(n);
        const Bytes bytes = Counting(n);
        const F flags(bytes);
        EXPECT_EQ(flags, bytes);
        EXPECT_EQ(Bytes(flags), bytes);

        F copy(flags);
        EXPECT_EQ(copy, flags);
        if (n > 0) {
            copy[n - 1] ^= 0xFF;
            EXPECT_NE(copy, flags);
            EXPECT_EQ(flags, bytes);
        }

        // A move leaves the source empty; assignment brings the bytes back.
        F moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        moved = flags;
        EXPECT_EQ(moved, bytes);
        copy = std::move(moved);
        EXPECT_EQ(copy, bytes);

        // Growing one byte at a time from any length keeps the bytes held.
        F grown(flags);
        Bytes expected = bytes;
        for (int i = 0; i < 20; ++i) {
            grown.push_back(static_cast<std::uint8_t>(200 + i));
            expected.push_back(static_cast<std::uint8_t>(200 + i));
        }
        EXPECT_EQ(grown, expected);
        grown.resize(n);
        EXPECT_EQ(grown, bytes);
        grown.assign(n + 2, 1);
        EXPECT_EQ(grown, Bytes(n + 2, 1));
    }
}

TEST(InheritFlags, BytesSurviveInsideAndOnTheHeap)
{
    {
        SCOPED_TRACE("blocks");
        CheckLengths<cBlockInheritFlags>(11);
    }
    {
        SCOPED_TRACE("characters");
        CheckLengths<cCharaInheritFlags>(37);
    }
}

// The editor binds check boxes to the addresses of the flags: a resize within the room they have
// keeps them where they are.
TEST(InheritFlags, FlagsStayWhereTheyAreWithinTheirRoom)
{
    for (std::size_t n : {std::size_t(11), std::size_t(60)}) {
        SCOPED_TRACE(n);
        cBlockInheritFlags flags(n, 0);
        std::uint8_t* lpFirst = &flags[0];
        flags.resize(n - 1);
        flags.resize(n, 1);
        flags.assign(n, 2);
        EXPECT_EQ(&flags[0], lpFirst);
        EXPECT_EQ(flags.at(n - 1), 2);
    }
}

} // namespace
