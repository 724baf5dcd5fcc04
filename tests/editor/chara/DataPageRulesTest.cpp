/*
 * Compares the plain functions behind the data pages with tables of expected results, with no
 * window involved. They give the number, shift and list limits of a graphic kind, the value range
 * of a block action, the controls an operation, mark or group state enables, and the group numbers
 * a grid of characters uses. The tests share no state, so they can run in any order. A new case is
 * mostly a new row, and the trace set in the loop tells which row failed.
 */
#include "editor/chara/DataPageRules.h"

#include <gtest/gtest.h>

#include "project/Chara.h"

namespace {

TEST(DataPageRulesTest, GraphicKindRangesOfBlocksCharactersAndItems)
{
    struct Row
    {
        // The block, character and item rules share this signature, so one table and one loop
        // serve all three.
        GraphicKindRange (*lpRule)(int, int);
        int nKind;
        // Size of the special bitmap table. It affects the result for kGraphicSpecial alone: size
        // 5 gives numbers 1 to 4, as entry 0 cannot be chosen.
        int nSpecial;
        // Filled by position: number minimum and maximum, shift enabled, shift minimum and
        // maximum, list enabled. Reordering the struct's fields would change what the rows mean.
        GraphicKindRange r;
    };
    // The character rule allows a signed shift, -19 to 19, where blocks and items take 0 to 39. An
    // unknown kind such as 7 gets the plain range 1 to 119 without shift.
    const Row rows[] = {
        {&BlockGraphicRange, kGraphicBlock, 5, {1, 119, false, 0, 0, true}},
        {&BlockGraphicRange, kGraphicChara, 5, {1, 119, true, 0, 39, true}},
        {&BlockGraphicRange, kGraphicItem, 5, {1, 119, false, 0, 0, true}},
        {&BlockGraphicRange, kGraphicShot, 5, {1, 119, false, 0, 0, true}},
        {&BlockGraphicRange, kGraphicSpecial, 5, {1, 4, true, 0, 239, false}},
        // A table of entry 0 alone (or none) still allows number 1: never a maximum below the minimum.
        {&BlockGraphicRange, kGraphicSpecial, 1, {1, 1, true, 0, 239, false}},
        {&BlockGraphicRange, kGraphicSpecial, 0, {1, 1, true, 0, 239, false}},
        {&CharaGraphicRange, kGraphicChara, 5, {1, 119, true, -19, 19, true}},
        {&CharaGraphicRange, kGraphicSpecial, 9, {1, 8, true, -239, 239, false}},
        {&CharaGraphicRange, kGraphicSpecial, 1, {1, 1, true, -239, 239, false}},
        {&CharaGraphicRange, kGraphicBlock, 9, {1, 119, false, 0, 0, true}},
        {&CharaGraphicRange, 7, 9, {1, 119, false, 0, 0, true}},
        // Items: the frame as the block's; "専用bmp" without a picker.
        {&ItemGraphicRange, kGraphicItem, 5, {1, 119, false, 0, 0, true}},
        {&ItemGraphicRange, kGraphicBlock, 5, {1, 119, false, 0, 0, true}},
        {&ItemGraphicRange, kGraphicShot, 5, {1, 119, false, 0, 0, true}},
        {&ItemGraphicRange, kGraphicChara, 5, {1, 119, true, 0, 39, true}},
        {&ItemGraphicRange, kGraphicSpecial, 3, {1, 2, true, 0, 239, false}},
        {&ItemGraphicRange, kGraphicSpecial, 1, {1, 1, true, 0, 239, false}},
    };
    for (const Row& row : rows) {
        // The row number is the distance of the reference from the array's start, so the loop must
        // not take its rows by value.
        SCOPED_TRACE(testing::Message() << "row " << (&row - rows) << " kind " << row.nKind << " table " << row.nSpecial);
        const GraphicKindRange r = row.lpRule(row.nKind, row.nSpecial);
        EXPECT_EQ(row.r.nNumberMin, r.nNumberMin);
        EXPECT_EQ(row.r.nNumberMax, r.nNumberMax);
        EXPECT_EQ(row.r.bShiftEnabled, r.bShiftEnabled);
        // The shift limits count only while the shift is enabled; the zeros in the other rows are
        // not compared.
        if (r.bShiftEnabled) {
            EXPECT_EQ(row.r.nShiftMin, r.nShiftMin);
            EXPECT_EQ(row.r.nShiftMax, r.nShiftMax);
        }
        EXPECT_EQ(row.r.bListEnabled, r.bListEnabled);
    }
}

TEST(DataPageRulesTest, BlockActionRangesAndWhenXTakesTheDefault)
{
    struct Row
    {
        int nAction;
        BlockActionRange r;
    };
    // Each result lists minimum, maximum, default and enabled: action 1 starts at 7 within 1 to
    // 20. Actions without a value, and numbers outside the table such as 6 and -1, give zeros and
    // a disabled field.
    const Row rows[] = {
        {0, {0, 0, 0, false}},  {1, {1, 20, 7, true}},  {2, {0, 0, 0, false}},
        {3, {0, 500, 200, true}}, {4, {1, 200, 30, true}}, {5, {1, 200, 30, true}},
        {6, {0, 0, 0, false}},  {-1, {0, 0, 0, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nAction);
        const BlockActionRange r = BlockActionRangeOf(row.nAction);
        EXPECT_EQ(row.r.nMin, r.nMin);
        EXPECT_EQ(row.r.nMax, r.nMax);
        EXPECT_EQ(row.r.nDefault, r.nDefault);
        EXPECT_EQ(row.r.bEnabled, r.bEnabled);
    }
    // Only a change made by the user on the entry shown sets the default.
    EXPECT_TRUE(BlockActionTakesDefault(0, 3, 1, 3));
    // The arguments are the remembered action and the entry it was seen on, then the action and
    // entry shown now. Above, 0 became 1 on entry 3, so the default applies; the calls below each
    // break one condition.
    EXPECT_FALSE(BlockActionTakesDefault(-1, 3, 1, 3)); // opening or stepping: nothing remembered
    EXPECT_FALSE(BlockActionTakesDefault(1, 3, 1, 3));  // the same action again
    EXPECT_FALSE(BlockActionTakesDefault(0, 2, 1, 3));  // seen on another entry
}

TEST(DataPageRulesTest, OperationSightMarkAndGroupEnables)
{
    const int kPlayer = cEdChara::kOperationPlayer;
    const int kComputer = cEdChara::kOperationComputer;
    EXPECT_FALSE(CharaAppearanceEnabled(kPlayer));
    EXPECT_TRUE(CharaAppearanceEnabled(kComputer));
    EXPECT_FALSE(CharaBlockEnabled(kPlayer));
    EXPECT_TRUE(CharaBlockEnabled(kComputer));
    EXPECT_FALSE(CharaComputerRowsEnabled(kPlayer));
    EXPECT_TRUE(CharaComputerRowsEnabled(kComputer));
    for (int nMode : {0, 3})
        EXPECT_FALSE(CharaOperationEditable(nMode)) << nMode;
    for (int nMode : {1, 2})
        EXPECT_TRUE(CharaOperationEditable(nMode)) << nMode;

    struct Sight
    {
        int nOp;
        int nShape;
        bool bShape;
        bool bRange;
    };
    // For a player the shape can always be chosen, and the range opens once the shape is not 0.
    // For a computer both stay disabled whatever the shape.
    const Sight sights[] = {
        {kPlayer, 0, true, false}, {kPlayer, 1, true, true}, {kPlayer, 4, true, true},
        {kComputer, 0, false, false}, {kComputer, 3, false, false},
    };
    for (const Sight& s : sights) {
        SCOPED_TRACE(testing::Message() << s.nOp << " " << s.nShape);
        const SightEnables e = CharaSightEnables(s.nOp, s.nShape);
        EXPECT_EQ(s.bShape, e.bShape);
        EXPECT_EQ(s.bRange, e.bRange);
    }

    EXPECT_FALSE(MarkCtrlsEnabled(0));
    EXPECT_TRUE(MarkCtrlsEnabled(1));
    EXPECT_TRUE(MarkCtrlsEnabled(2));

    EXPECT_TRUE(CharaGroupNumberEnabled(false, true, true));
    EXPECT_FALSE(CharaGroupNumberEnabled(false, true, false));
    EXPECT_FALSE(CharaGroupNumberEnabled(false, false, true)); // a player's group rows
    EXPECT_FALSE(CharaGroupNumberEnabled(true, true, true));   // inherited
}

TEST(DataPageRulesTest, UsedGroupsCountFlaggedCharactersInRangeOnly)
{
    struct Placed
    {
        int bHasGroup;
        int nGroup;
    };
    struct Row
    {
        const char* lpName;
        std::vector<Placed> placed;
        std::vector<int> used;
    };
    const Row rows[] = {
        {"none placed", {}, {}},
        {"5, 5 and 59", {{1, 5}, {1, 5}, {1, 59}}, {5, 59}},
        {"7 without the flag", {{0, 7}}, {}},
        {"outside 0 .. 59", {{1, 75}, {1, -1}, {1, 60}}, {}},
        {"group 0", {{1, 0}}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpName);
        cVector<cEdChara> grid;
        // Four default records stand before the placed ones and must add no group: the row "none
        // placed" expects an empty result.
        grid.resize(4);
        for (const Placed& p : row.placed) {
            cEdChara c;
            c.m_sGraphicNo = 1;
            c.m_bHasGroup = static_cast<uint8_t>(p.bHasGroup);
            c.m_sGroupNo = static_cast<int16_t>(p.nGroup);
            grid.push_back(c);
        }
        const auto used = UsedCharaGroups(grid);
        std::vector<int> got;
        // Reads the set back in ascending order, so the expected lists must be sorted and free of
        // duplicates: 5, 5 and 59 come back as 5 and 59.
        for (int i = 0; i < kCharaGroupNumbers; ++i) {
            if (used.test(static_cast<std::size_t>(i)))
                got.push_back(i);
        }
        EXPECT_EQ(row.used, got);
    }
}

} // namespace
