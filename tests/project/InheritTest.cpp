/*
 * Tests how blocks, characters and items take groups of fields from a parent entry in the common
 * or the stage palette. A record names its parent by source and index and marks the wanted groups
 * with one flag each; ApplyInherit then copies those groups. Changes travel in steps, from the
 * common palette to the stage palette and on to the placed records, so the order of the passes
 * matters. The fixture's global palettes are the shared state, and tests fill the entries they
 * need before applying.
 */
#include "project/Inherit.h"

#include <gtest/gtest.h>

#include "project/RefSizes.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using InheritTest = PaletteTest;

std::vector<uint8_t> AllFlags(int n) { return std::vector<uint8_t>(static_cast<std::size_t>(n), 1); }

// With three entries the valid indices end at 2, so 3 is the first one outside. All flags are set,
// so a wrongly applied parent would replace the name.
TEST_F(InheritTest, IndexOutsideTheStagePaletteClearsTheSourceOnly)
{
    g_Stage.m_vPalChara.resize(3, Named<cEdChara>("parent"));
    cEdChara placed = Named<cEdChara>("own");
    placed.m_byInheritSrc = kInheritStage;
    placed.m_sInheritNo = 3;
    placed.m_bbInherit = AllFlags(kCharaGroupCount);
    placed.ApplyInherit();
    EXPECT_EQ(placed.m_byInheritSrc, 0);
    EXPECT_EQ(placed.m_sInheritNo, 3);
    EXPECT_EQ(placed.m_strName, "own");

    // A negative index counts as too large.
    placed.m_byInheritSrc = kInheritStage;
    placed.m_sInheritNo = -1;
    placed.ApplyInherit();
    EXPECT_EQ(placed.m_byInheritSrc, 0);
}

// Index 0 means no parent, even though resize also fills entry 0 with a usable record; the source
// is kept in this case, unlike for an index past the end.
TEST_F(InheritTest, NothingIsCopiedWithoutIndexOrFlags)
{
    g_CommonPalette.m_vBlock.resize(2, Named<cEdBlock>("parent", 7));
    cEdBlock block = Named<cEdBlock>("own", 3);
    block.m_byInheritSrc = kInheritCommon;
    block.m_sInheritNo = 0;
    block.m_bbInherit = AllFlags(kBlockGroupCount);
    block.ApplyInherit();
    EXPECT_EQ(block.m_byInheritSrc, kInheritCommon);
    EXPECT_EQ(block.m_strName, "own");

    // A valid parent but every flag 0.
    block.m_sInheritNo = 1;
    block.m_bbInherit.assign(kBlockGroupCount, 0);
    const cEdBlock before = block;
    block.ApplyInherit();
    EXPECT_TRUE(cEdBlock::IsEqual(block, before));
    EXPECT_EQ(block.m_strName, "own");
}

// With every flag set, a record takes every field of its parent except the inheritance itself.
TEST_F(InheritTest, EveryGroupCopiesItsFields)
{
    cEdBlock block = Named<cEdBlock>("block", 5);
    block.m_byBlockType = 2;
    block.m_byAction = 3;
    block.m_nActionX = -40;
    block.m_byItemSrc = 1;
    block.m_bNoSummon = 1;
    block.m_vCond.resize(2);
    cEdChara chara = Named<cEdChara>("chara", 9);
    chara.m_byOperation = 0;
    chara.m_nHp = 500;
    chara.m_cBodyImpact = -3;
    chara.m_nScore = 77;
    chara.m_sGroupNo = 4;
    chara.m_vFlow.resize(2);
    chara.m_vFlow[1].m_strMemo = "memo";
    cEdItem item = Named<cEdItem>("item", 4);
    item.m_byTakeType = 2;
    item.m_sSound = 1;
    item.m_vCmd.resize(1);
    item.m_vCmd[0].m_byKind = 1;
    g_CommonPalette.m_vBlock.resize(2, block);
    g_CommonPalette.m_vChara.resize(2, chara);
    g_CommonPalette.m_vItem.resize(2, item);

    // The child comes in by value as a blank record, so whatever it ends up with was copied from
    // the parent. The expected record is the parent with the three inheritance members replaced,
    // as those must stay the child's own.
    auto check = [](auto child, const auto& parent, int nGroups) {
        child.m_byInheritSrc = kInheritCommon;
        child.m_sInheritNo = 1;
        child.m_bbInherit = AllFlags(nGroups);
        child.ApplyInherit();
        auto expected = parent;
        expected.m_byInheritSrc = kInheritCommon;
        expected.m_sInheritNo = 1;
        expected.m_bbInherit = child.m_bbInherit;
        return decltype(child)::IsEqual(child, expected);
    };
    EXPECT_TRUE(check(cEdBlock(), block, kBlockGroupCount));
    EXPECT_TRUE(check(cEdChara(), chara, kCharaGroupCount));
    EXPECT_TRUE(check(cEdItem(), item, kItemGroupCount));
}

// Rows check what must stay as well as what must change: group 23 brings the hit points of 300 and
// leaves the defence at 0, while group 29 brings the defence of 40 and leaves the hit points at
// 10.
TEST_F(InheritTest, SingleGroupsCopyOnlyTheirFields)
{
    cEdChara parent = Named<cEdChara>("parent", 9);
    parent.m_byGraphicKind = 4;
    parent.m_sGraphicShift = 12;
    parent.m_nHp = 300;
    parent.m_nDefence = 40;
    g_Stage.m_vPalChara.resize(2, parent);
    struct Row
    {
        int nGroup;
        // A plain function pointer is enough because the lambdas capture nothing.
        bool (*check)(const cEdChara&);
    } rows[] = {
        {0, [](const cEdChara& c) { return c.m_strName == "parent" && c.m_sGraphicNo == 1 && c.m_nHp == 10; }},
        {9, [](const cEdChara& c) {
             return c.m_sGraphicNo == 9 && c.m_sGraphicShift == 12 && c.m_byGraphicKind == 4 && c.m_strName == "own";
         }},
        {23, [](const cEdChara& c) { return c.m_nHp == 300 && c.m_nDefence == 0; }},
        {29, [](const cEdChara& c) { return c.m_nDefence == 40 && c.m_nHp == 10; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nGroup);
        cEdChara child = Named<cEdChara>("own");
        child.m_byInheritSrc = kInheritStage;
        child.m_sInheritNo = 1;
        child.m_bbInherit[static_cast<std::size_t>(row.nGroup)] = 1;
        child.ApplyInherit();
        EXPECT_TRUE(row.check(child));
    }
}

TEST_F(InheritTest, InheritedFlowsAreNeverEmpty)
{
    g_CommonPalette.m_vChara.resize(2, Named<cEdChara>("parent"));
    cEdChara chara = Named<cEdChara>("own");
    chara.m_vFlow.resize(3);
    chara.m_vFlow[0].m_strMemo = "own flow";
    chara.m_byInheritSrc = kInheritCommon;
    chara.m_sInheritNo = 1;
    chara.m_bbInherit[kCharaGroupFlows] = 1;
    chara.ApplyInherit();
    // The child's three flows are replaced by a single default one, so code that runs after
    // inheriting can count on a first flow.
    ASSERT_EQ(chara.m_vFlow.size(), 1u);
    EXPECT_TRUE(chara.m_vFlow[0] == cEdFlow());
    // Validation keeps that default flow of a character that inherits its flows.
    chara.Validate();
    EXPECT_EQ(chara.m_vFlow.size(), 1u);
}

// Entry 1 of the common palette feeds entry 1 of the stage palette through groups 0 and 2, and
// that feeds grid cell 5 through group 2 alone. The new graphic therefore travels both steps,
// while the new name stops at the stage palette.
TEST_F(InheritTest, CommonChangeReachesPlacedRecordsThroughTheStagePalette)
{
    g_CommonPalette.m_vBlock.resize(2, Named<cEdBlock>("old", 3));
    cEdBlock middle = Named<cEdBlock>("stage entry", 1);
    middle.m_byInheritSrc = kInheritCommon;
    middle.m_sInheritNo = 1;
    middle.m_bbInherit[0] = 1;
    middle.m_bbInherit[2] = 1;
    g_Stage.m_vPalBlock.resize(2, middle);
    cEdBlock placed = Named<cEdBlock>("placed", 1);
    placed.m_byInheritSrc = kInheritStage;
    placed.m_sInheritNo = 1;
    placed.m_bbInherit[2] = 1;
    g_Stage.m_vBlockGrid[5] = placed;

    g_CommonPalette.m_vBlock[1].m_strName = "new";
    g_CommonPalette.m_vBlock[1].m_sGraphicNo = 44;
    // The palette has to be renewed before the grid. In the other order the cell would take the
    // stage entry's old graphic 1 instead of 44.
    g_Stage.ReapplyInheritBlocks();
    EXPECT_EQ(g_Stage.m_vPalBlock[1].m_strName, "new");
    EXPECT_EQ(g_Stage.m_vBlockGrid[5].m_sGraphicNo, 44);
    EXPECT_EQ(g_Stage.m_vBlockGrid[5].m_strName, "placed");

    // The stage pass alone leaves palette entries that take from the common palette alone.
    g_CommonPalette.m_vBlock[1].m_sGraphicNo = 45;
    g_Stage.ReapplyStageInheritBlocks();
    EXPECT_EQ(g_Stage.m_vPalBlock[1].m_sGraphicNo, 44);
}

// Setting a source applies it at once: with only flag 4 set, the graphic becomes 8 and the name
// stays.
TEST_F(InheritTest, SetInheritSourceChecksTheIndex)
{
    g_CommonPalette.m_vItem.resize(3, Named<cEdItem>("parent", 8));
    std::vector<uint8_t> flags(kItemGroupCount, 0);
    flags[4] = 1;
    cEdItem item = Named<cEdItem>("own");
    SetInheritSourceItem(item, kInheritCommon, 2, flags);
    EXPECT_EQ(item.m_byInheritSrc, kInheritCommon);
    EXPECT_EQ(item.m_sInheritNo, 2);
    EXPECT_EQ(item.m_sGraphicNo, 8);
    EXPECT_EQ(item.m_strName, "own");

    // Three entries make 3 the first bad index. Here the index and the flags are reset along with
    // the source, whereas ApplyInherit clears the source alone.
    SetInheritSourceItem(item, kInheritCommon, 3, flags);
    EXPECT_EQ(item.m_byInheritSrc, 0);
    EXPECT_EQ(item.m_sInheritNo, 0);
    EXPECT_EQ(item.m_bbInherit, std::vector<uint8_t>(kItemGroupCount, 0));
}

TEST_F(InheritTest, PaletteSizesAnswerTheCommandValidations)
{
    g_CommonPalette.m_vItem.resize(4);
    g_Stage.m_vPalBlock.resize(6);
    EXPECT_EQ(GetPaletteListSize(kCommonPalette, PaletteList::Item), 4);
    EXPECT_EQ(GetPaletteListSize(kStagePalette, PaletteList::Block), 6);
    // This list is not resized in the test and still answers 1, so the size includes entry 0.
    EXPECT_EQ(GetPaletteListSize(kStagePalette, PaletteList::Chara), 1);
}

TEST(InheritFlags, InsertMovesLaterGroupsUp)
{
    std::vector<uint8_t> flags = {1, 2, 3, 4};
    // The 6 is the length afterwards, not the number of flags added. The four flags are first
    // filled up with zeros, then 9 goes in at position 1 and the rest move up; what is pushed past
    // the sixth place is dropped, as the last 0 is in the second call.
    InsertInheritFlag(flags, 6, 1, 9);
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 9, 2, 3, 4, 0}));
    InsertInheritFlag(flags, 6, 0, 7);
    EXPECT_EQ(flags, (std::vector<uint8_t>{7, 1, 9, 2, 3, 4}));
}

}
