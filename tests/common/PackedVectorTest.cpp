#include "common/PackedVector.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Params = cPackedVector<std::int32_t>;
using Plain = std::vector<std::int32_t>;

// The same steps on a packed vector and a standard one give the same elements, across the change
// from elements held inside the vector to a heap block and back.
TEST(PackedVector, ChangesMatchAStandardVector)
{
    struct Row
    {
        const char* lpLabel;
        std::function<void(Params&)> packed;
        std::function<void(Plain&)> plain;
    };
    const Row rows[] = {
        {"push_back past the inside room",
         [](Params& v) { for (int i = 0; i < 9; ++i) v.push_back(i * 7); },
         [](Plain& v) { for (int i = 0; i < 9; ++i) v.push_back(i * 7); }},
        {"resize up, down and up", [](Params& v) { v.resize(5, 3); v.resize(1); v.resize(3, 9); },
         [](Plain& v) { v.resize(5, 3); v.resize(1); v.resize(3, 9); }},
        {"assign a count", [](Params& v) { v.assign(20, -4); }, [](Plain& v) { v.assign(20, -4); }},
        {"assign a range, then a shorter one", [](Params& v) { v.assign({1, 2, 3, 4, 5}); v.assign({8, 9}); },
         [](Plain& v) { v.assign({1, 2, 3, 4, 5}); v.assign({8, 9}); }},
        {"push_back of its own element", [](Params& v) { v = {5, 6}; v.push_back(v[0]); v.push_back(v.back()); },
         [](Plain& v) { v = {5, 6}; v.push_back(v[0]); v.push_back(v.back()); }},
        {"clear after a block", [](Params& v) { v.resize(6, 1); v.clear(); v.push_back(2); },
         [](Plain& v) { v.resize(6, 1); v.clear(); v.push_back(2); }},
        {"reserve keeps the elements", [](Params& v) { v.resize(3, 4); v.reserve(40); v.push_back(5); },
         [](Plain& v) { v.resize(3, 4); v.reserve(40); v.push_back(5); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        Params packed;
        Plain plain;
        row.packed(packed);
        row.plain(plain);
        EXPECT_EQ(packed, plain);
        EXPECT_EQ(packed.Size(), static_cast<int>(plain.size()));
        EXPECT_EQ(Plain(packed.begin(), packed.end()), plain);
        EXPECT_EQ(static_cast<cVector<std::int32_t>>(packed), plain);
    }
}

TEST(PackedVector, CopiesAndMovesAreIndependent)
{
    for (const Plain& values : {Plain{}, Plain{7}, Plain{1, 2}, Plain{1, 2, 3}, Plain(50, 6)}) {
        SCOPED_TRACE(values.size());
        const Params source(values);
        Params copy(source);
        EXPECT_EQ(copy, source);
        copy.push_back(99);
        EXPECT_NE(copy, source);
        EXPECT_EQ(source, values);

        Params assigned = {4, 4, 4, 4};
        assigned = source;
        EXPECT_EQ(assigned, values);

        Params moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(moved.size(), values.size() + 1);
        EXPECT_EQ(moved.back(), 99);
        copy = std::move(moved);
        EXPECT_EQ(copy.back(), 99);
    }
    // Equal values of other lengths differ.
    EXPECT_NE(Params({1, 2}), Params({1, 2, 0}));
    EXPECT_EQ(Params(), Plain());
}

// The editor binds controls to the addresses of parameters: while the count stays within the
// room the elements have, a resize or a copy assignment keeps them where they are, as a standard
// vector's does.
TEST(PackedVector, ElementsStayWhereTheyAreWithinTheirRoom)
{
    for (std::size_t n : {std::size_t(2), std::size_t(6)}) {
        SCOPED_TRACE(n);
        Params v(n, 1);
        const std::int32_t* p = v.data();
        v.resize(1);
        v.resize(n, 5);
        EXPECT_EQ(v.data(), p);
        const Params eights(n, 8);
        v = eights;
        EXPECT_EQ(v.data(), p);
        EXPECT_EQ(v.At(static_cast<int>(n) - 1), 8);
    }
}

// A vector made at its final size takes a block of that size, rounded up to its size class only.
TEST(PackedVector, BlocksAreMadeAtTheSizeAskedFor)
{
    for (std::size_t n : {std::size_t(3), std::size_t(5), std::size_t(20), std::size_t(2000)}) {
        SCOPED_TRACE(n);
        Params v;
        v.resize(n);
        EXPECT_GE(v.capacity(), n);
        EXPECT_LE(v.capacity() * sizeof(std::int32_t), SmallHeapBlockSize(v.data()));
        EXPECT_LT(v.capacity(), n + 4);
    }
}

} // namespace
