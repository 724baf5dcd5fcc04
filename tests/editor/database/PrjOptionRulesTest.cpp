// The id table of the page "継承のデフォルト" as data: its size and terminator, no id twice or
// shared with a source combo, and the place each entry stands for.
#include "editor/database/PrjOptionRules.h"

#include <gtest/gtest.h>

#include <set>

#include "project/PrjOption.h"

// Ids are compared as plain numbers, so the table must hold 183 distinct nonzero values followed
// by a single 0.
TEST(InheritDefaultIds, HoldEveryGroupOfEveryContextOnceThenTheTerminator)
{
    EXPECT_EQ(kInheritDefaultIdCount, 183);
    // The limit is one more than the count, so the terminator at index 183 is within reach. A
    // result of 183 therefore means that the scan met its first 0 there, not earlier.
    EXPECT_EQ(CountInheritDefaultIds(g_InheritDefaultIds, kInheritDefaultIdCount + 1), kInheritDefaultIdCount);
    EXPECT_EQ(g_InheritDefaultIds[kInheritDefaultIdCount], 0);
    // A table without a terminator is counted to its end only.
    EXPECT_EQ(CountInheritDefaultIds(g_InheritDefaultIds, 5), 5);
    EXPECT_EQ(CountInheritDefaultIds(nullptr, 5), 0);

    // The range ends before the terminator, and the set drops repeats, so a size of 183 means no
    // id occurs twice.
    std::set<WORD> ids(g_InheritDefaultIds, g_InheritDefaultIds + kInheritDefaultIdCount);
    EXPECT_EQ(ids.size(), 183u);
    for (const auto& row : g_InheritSourceCombos) {
        for (WORD nCombo : row)
            EXPECT_EQ(ids.count(nCombo), 0u) << nCombo;
    }
}

TEST(InheritDefaultIds, EachEntryNamesItsKindContextAndGroup)
{
    struct Case
    {
        WORD nId;
        InheritBoxPlace place;
    };
    const Case cases[] = {
        {1257, {cPrjOption::kBlock, cPrjOption::kForStagePalette, 0}},
        {11301, {cPrjOption::kBlock, cPrjOption::kForStagePalette, 9}},
        {1367, {cPrjOption::kBlock, cPrjOption::kForCommonPlaced, 10}},
        {11300, {cPrjOption::kBlock, cPrjOption::kForStagePlaced, 9}},
        {1268, {cPrjOption::kChara, cPrjOption::kForStagePalette, 0}},
        {1375, {cPrjOption::kChara, cPrjOption::kForStagePalette, 36}},
        {1316, {cPrjOption::kChara, cPrjOption::kForCommonPlaced, 20}},
        {1373, {cPrjOption::kChara, cPrjOption::kForCommonPlaced, 34}},
        {1377, {cPrjOption::kChara, cPrjOption::kForStagePlaced, 36}},
        {1229, {cPrjOption::kItem, cPrjOption::kForStagePalette, 0}},
        {1364, {cPrjOption::kItem, cPrjOption::kForCommonPlaced, 12}},
        {1242, {cPrjOption::kItem, cPrjOption::kForStagePlaced, 0}},
        {1362, {cPrjOption::kItem, cPrjOption::kForStagePlaced, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        // Stays -1 if the id is not in the table. InheritBoxPlaceOf refuses -1, so the assertion
        // below fails instead of comparing a wrong place.
        int nIndex = -1;
        for (int i = 0; i < kInheritDefaultIdCount; ++i) {
            if (g_InheritDefaultIds[i] == c.nId)
                nIndex = i;
        }
        // Starts at -1 so that a group left unwritten cannot pass for an expected one, which is 0
        // or more.
        InheritBoxPlace at{-1, -1, -1};
        ASSERT_TRUE(InheritBoxPlaceOf(nIndex, at));
        EXPECT_EQ(at.nKind, c.place.nKind);
        EXPECT_EQ(at.nFor, c.place.nFor);
        EXPECT_EQ(at.nGroup, c.place.nGroup);
    }
    InheritBoxPlace at{};
    // Valid indices run from 0 to 182. The terminator's own index, 183, is refused like a negative
    // one.
    EXPECT_FALSE(InheritBoxPlaceOf(-1, at));
    EXPECT_FALSE(InheritBoxPlaceOf(kInheritDefaultIdCount, at));
}
