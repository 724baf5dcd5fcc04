#include "game/scenes/BlockCharaIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "tests/game/objects/StageContext.h"

namespace
{
class BlockCharaIndexTest : public StageContext
{
protected:
    TestChara& Block(double x)
    {
        TestChara& c = Walker(x, 0);
        c.m_Def.m_bBlock = 1;
        return c;
    }

    static std::vector<cNpcChara*> Blocks()
    {
        const auto lpBlocks = g_BlockCharaIndex.BlockCharas();
        return *lpBlocks;
    }
};

TEST_F(BlockCharaIndexTest, OutsideAnUpdateEveryQuestionSeesTheListAsItIs)
{
    TestChara& a = Block(0);
    Walker(64, 0);
    EXPECT_EQ(Blocks(), std::vector<cNpcChara*>{&a});
    // Changed directly, as set-up code and tests do: seen at once.
    TestChara& b = Block(128);
    EXPECT_EQ(Blocks(), (std::vector<cNpcChara*>{&a, &b}));
    EXPECT_EQ(g_BlockCharaIndex.FindByNo(b.m_nNo), &b);
    EXPECT_EQ(g_BlockCharaIndex.FindByNo(999), nullptr);
}

TEST_F(BlockCharaIndexTest, InsideAnUpdateTheListFollowsArrivalsRemovalsAndDefinitions)
{
    TestChara& a = Block(0);
    TestChara& walker = Walker(64, 0);
    TestChara& b = Block(128);
    const cBlockCharaIndex::cScope scope(g_BlockCharaIndex);
    const auto lpHeld = g_BlockCharaIndex.BlockCharas();
    EXPECT_EQ(*lpHeld, (std::vector<cNpcChara*>{&a, &b}));
    EXPECT_EQ(g_BlockCharaIndex.FindByNo(walker.m_nNo), &walker);

    // A character leaves through the scene: the next question no longer sees it, while the list
    // already held stays whole for the walk that holds it.
    auto it = std::find_if(g_Charas.begin(), g_Charas.end(), [&](const auto& lp) { return lp.get() == &a; });
    const int nNoA = a.m_nNo;
    m_Scene.EraseStageObject(g_Charas, it);
    EXPECT_EQ(Blocks(), std::vector<cNpcChara*>{&b});
    EXPECT_EQ(g_BlockCharaIndex.FindByNo(nNoA), nullptr);
    EXPECT_EQ(lpHeld->size(), 2u);

    // A definition given again (a block now) counts as a change.
    cEdChara def = walker.m_Def;
    def.m_bBlock = 1;
    walker.cCharaObj::SetUp(&def, 0, 0, 0);
    EXPECT_EQ(Blocks(), (std::vector<cNpcChara*>{&walker, &b}));
}
TEST_F(BlockCharaIndexTest, InsideAnUpdateANumberFindsTheFirstCharacterInListOrder)
{
    // Numbers out of order and given twice, as summons and set-up code may leave them.
    const struct
    {
        const char* lpLabel;
        std::vector<int> numbers;
        int nAsked;
        int nFound; // index in the list, or -1
    } rows[] = {
        {"in order", {1, 2, 3}, 2, 1},
        {"out of order", {7, 3, 5}, 3, 1},
        {"twice: the earlier one", {5, 3, 5}, 5, 0},
        {"twice behind a smaller one", {9, 4, 2, 4}, 4, 1},
        {"missing", {7, 3, 5}, 4, -1},
        {"below the smallest", {7, 3, 5}, 2, -1},
        {"above the largest", {7, 3, 5}, 8, -1},
        {"negative", {-3, -1, -2, -1}, -1, 1},
        // Numbers too sparse for a table by number: searched.
        {"far apart", {1, 1000000, 5}, 1000000, 1},
        {"far apart, missing between", {1, 1000000, 5}, 6, -1},
        {"far apart, twice", {1000000, 1, 1000000}, 1000000, 0},
        {"the ends of the range", {INT_MIN, INT_MAX, 0}, INT_MIN, 0},
        {"the ends of the range, missing", {INT_MIN, INT_MAX, 0}, INT_MAX - 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_Charas.clear();
        std::vector<cNpcChara*> made;
        for (int n : row.numbers) {
            TestChara& c = Walker(0, 0);
            c.m_nNo = n;
            made.push_back(&c);
        }
        const cBlockCharaIndex::cScope scope(g_BlockCharaIndex);
        EXPECT_EQ(g_BlockCharaIndex.FindByNo(row.nAsked), row.nFound < 0 ? nullptr : made[static_cast<std::size_t>(row.nFound)]);
    }
}

TEST_F(BlockCharaIndexTest, InsideTheGridNearFindsEachOverlappingBlockOnceInListOrder)
{
    // In list order from right to left; the middle two span two columns of the grid each.
    TestChara& right = Block(200);
    TestChara& a = Block(40);
    TestChara& b = Block(100);
    TestChara& left = Block(0);
    Walker(60, 0);
    const cBlockCharaIndex::cScope scope(g_BlockCharaIndex);
    const cBlockCharaIndex::cGridScope grid(g_BlockCharaIndex);
    const struct
    {
        const char* lpLabel;
        double l, r;
        std::vector<cNpcChara*> expected;
    } rows[] = {
        {"two columns, a box in both", a.m_dX + 10, b.m_dX + 10, {&a, &b}},
        {"one point", left.m_dX, left.m_dX, {&left}},
        {"edges touching", left.m_dRight, a.m_dX, {&a, &left}},
        {"everything", left.m_dX, right.m_dRight, {&right, &a, &b, &left}},
        {"between", b.m_dRight + 1, right.m_dX - 1, {}},
    };
    cBlockCharaIndex::CharaPtrs found;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_BlockCharaIndex.Near(row.l, -1e6, row.r, 1e6, found);
        EXPECT_EQ(row.expected, found);
    }
}
} // namespace
