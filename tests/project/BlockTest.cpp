/*
 * Checks how a cEdBlock is written to bytes, read back, converted from older data versions,
 * validated, compared and kept in lists. Most tests fill one block, turn it into bytes with
 * SavedBytes or SavedBytesAs, load those into a second block and compare. References are judged
 * against the global g_CommonPalette and g_Stage, so tests size those lists before relying on an
 * index. A test of an older version passes the same number to the save and to the load.
 */
#include "project/Block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "project/Inherit.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using BlockTest = PaletteTest;

TEST_F(BlockTest, NewBlockBytes)
{
    cEdBlock block;
    // The leading 18 counts values, not bytes: 11 on the first row, the block type, then 6 more.
    // The two 16-bit zeros after the text are the cell, followed by 11 flags behind their count.
    // Adding or reordering a stored member breaks this match.
    const std::string expected = cFileBytes()
                                     .U32(18)
                                     .U8(0).I16(0).U8(0).U8(0).I16(0).U8(0).I16(0).U8(0).U8(0).U8(0).I16(0)
                                     .U8(0)   // an empty cell is stored with block type 0
                                     .U8(255).U8(0).I32(0).U8(0).I16(0).U8(0)
                                     .U32(1).Text("")
                                     .I16(0).I16(0)
                                     .U32(11).Raw(std::string(11, '\0'))
                                     .U32(0)
                                     .Str();
    EXPECT_EQ(SavedBytes(block), expected);
}

TEST_F(BlockTest, RoundTripKeepsEveryPart)
{
    // With 3 blocks and 4 items, the references 2 and 3 set below are the last valid positions, so
    // validation has no out-of-range index to clear.
    g_CommonPalette.m_vBlock.resize(3);
    g_CommonPalette.m_vItem.resize(4);
    cEdBlock block = Named<cEdBlock>("岩", 12);
    block.m_byInheritSrc = kInheritCommon;
    block.m_sInheritNo = 2;
    block.m_sCellX = 7;
    block.m_sCellY = -2;
    block.m_nActionX = -999;
    block.m_byItemSrc = 1;
    block.m_sItemNo = 3;
    block.m_vCond.resize(2);
    block.m_vCond[1].m_byKind = 1;
    cEdBlock back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(block)));
    EXPECT_TRUE(cEdBlock::IsEqual(back, block));
    // The name is compared separately because IsEqual can accept blocks whose names differ, as the
    // Equality test shows.
    EXPECT_EQ(back.m_sCellX, 7);
    EXPECT_EQ(back.m_sCellY, -2);
    EXPECT_EQ(back.m_strName, "岩");
}

// For graphic kind 3, version 218 numbers move up by one on loading, so 5 becomes 6, while 119
// stays put. Version 219 is past the change, and kind 2 is left alone even in 218.
TEST_F(BlockTest, OldShotGraphicsMoveUp)
{
    struct Row
    {
        uint32_t nVersion;
        uint8_t byKind;
        int16_t sGraphic;
        int16_t sExpected;
    } rows[] = {
        {218, 3, 119, 119}, {218, 3, 5, 6}, {219, 3, 5, 5}, {218, 2, 5, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion * 1000 + row.sGraphic);
        cEdBlock block = Named<cEdBlock>("b", row.sGraphic);
        block.m_byGraphicKind = row.byKind;
        cEdBlock back;
        ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(block, row.nVersion), row.nVersion));
        EXPECT_EQ(back.m_sGraphicNo, row.sExpected);
    }
}

// Nine flags from version 87 become eleven: a 1 is inserted at index 5, pushing the old value 6 to
// index 6, and a 0 is appended at index 10.
TEST_F(BlockTest, OldFlagsGetTheLaterGroups)
{
    cEdBlock block = Named<cEdBlock>("b");
    block.m_bbInherit = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    cEdBlock back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(block, 87), 87));
    EXPECT_EQ(back.m_bbInherit, (std::vector<uint8_t>{1, 2, 3, 4, 5, 1, 6, 7, 8, 9, 0}));
}

TEST_F(BlockTest, ValidationFixesReferences)
{
    g_Stage.m_vPalItem.resize(5);
    cEdBlock block = Named<cEdBlock>("b");
    block.m_byItemSrc = kInheritStage;
    block.m_sItemNo = 7;
    block.m_byInheritSrc = kInheritStage;
    block.m_sInheritNo = 1;
    // Validate clears the inherit pair and ValidateItemRef the item pair; source and number go to
    // 0 together. With 5 stage items, 7 is out of range, while 4, the last index, is kept.
    block.Validate();
    EXPECT_EQ(block.m_byInheritSrc, 0);
    EXPECT_EQ(block.m_sInheritNo, 0);
    block.ValidateItemRef();
    EXPECT_EQ(block.m_byItemSrc, 0);
    EXPECT_EQ(block.m_sItemNo, 0);
    block.m_byItemSrc = kInheritStage;
    block.m_sItemNo = 4;
    block.ValidateItemRef();
    EXPECT_EQ(block.m_sItemNo, 4);
}

TEST_F(BlockTest, Equality)
{
    cEdBlock a;
    cEdBlock b;
    a.m_strName = "a";
    b.m_strName = "b";
    // Both blocks are otherwise at their defaults, so a differing name alone does not make them
    // unequal.
    EXPECT_TRUE(cEdBlock::IsEqual(a, b));
    a = Named<cEdBlock>("same");
    b = a;
    EXPECT_TRUE(cEdBlock::IsEqual(a, b));
    b.m_bbInherit[10] = 1;
    EXPECT_TRUE(cEdBlock::IsDifferent(a, b));
    b = a;
    b.m_vCond.resize(1);
    EXPECT_TRUE(cEdBlock::IsDifferent(a, b));
}

// Flags are kept as read, whatever their count: a list longer than a record holds in itself
// goes to the heap and must survive growing, copies, moves and a save unchanged.
TEST_F(BlockTest, LongFlagListsKeepEveryByte)
{
    std::vector<uint8_t> vLong(70);
    // For these 70 indices the pattern never yields 0 (the last is 484 - 256 = 228), so a zero
    // left over from resize cannot pass for real data.
    for (std::size_t i = 0; i < vLong.size(); ++i)
        vLong[i] = static_cast<uint8_t>(i * 7 + 1);
    cEdBlock block = Named<cEdBlock>("b");
    block.m_bbInherit = std::vector<uint8_t>(vLong.begin(), vLong.begin() + 30);
    block.m_bbInherit.resize(70, 0);  // grows past the bytes held in place
    std::copy(vLong.begin() + 30, vLong.end(), block.m_bbInherit.begin() + 30);
    EXPECT_EQ(block.m_bbInherit, vLong);

    cEdBlock back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(block)));
    EXPECT_EQ(back.m_bbInherit, vLong);
    // Has to run before back is moved from below.
    EXPECT_EQ(SavedBytes(back), SavedBytes(block));

    cEdBlock copy(back);
    cEdBlock moved(std::move(back));
    EXPECT_EQ(copy.m_bbInherit, vLong);
    EXPECT_EQ(moved.m_bbInherit, vLong);
    // Writing to the copy must not reach the moved block, which proves that each owns its bytes.
    copy.m_bbInherit.at(69) = 0;
    EXPECT_NE(copy.m_bbInherit, moved.m_bbInherit);
    copy.m_bbInherit = moved.m_bbInherit;
    copy.m_bbInherit.resize(11);  // shrinks within its heap block
    EXPECT_EQ(copy.m_bbInherit, std::vector<uint8_t>(vLong.begin(), vLong.begin() + 11));
    EXPECT_THROW(copy.m_bbInherit.at(11), std::out_of_range);
}

TEST_F(BlockTest, FlagCountZeroKeepsTheDefaults)
{
    cEdBlock block = Named<cEdBlock>("b");
    std::string bytes = SavedBytes(block);
    // The flag vector follows the registered part and the cell: replace it by a count of 0.
    const std::size_t nFlags = bytes.size() - 4 - 15;
    // The cut drops the last 4-byte count and the 15 bytes of flags (4 for their count, 11
    // values); two zero counts replace them. The ones set in back must then survive the load.
    const std::string edited = bytes.substr(0, nFlags) + cFileBytes().U32(0).U32(0).Str();
    cEdBlock back;
    back.m_bbInherit.assign(11, 1);
    ASSERT_TRUE(LoadFromBytes(back, edited));
    EXPECT_EQ(back.m_bbInherit, std::vector<uint8_t>(11, 1));
}

TEST_F(BlockTest, EveryTruncationFailsCleanly)
{
    cEdBlock block = Named<cEdBlock>("name", 4);
    block.m_vCond.resize(1);
    const std::string bytes = SavedBytes(block);
    // The block loaded into keeps what it held: its save after the refusal is the one before.
    cEdBlock back = Named<cEdBlock>("before", 7);
    // Name, graphic and condition count all differ from the record being loaded, so a partly
    // applied load would show up in the saved bytes.
    back.m_vCond.resize(2);
    const std::string before = SaveRecordToBytes(back);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(RefusedAndKept(back, cFileBytes::File(kDataVersion).Raw(bytes.substr(0, n)).Str(), &before));
    }
}

// Uses plain TEST under its own suite name, since GoogleTest does not allow one suite to mix
// fixture classes.
TEST(BlockList, EraseStopsOutsideTheList)
{
    cBlockVector blocks;
    ResetBlockList(blocks, 4);
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(EraseRecords(blocks, 2, 3), 0);
    EXPECT_EQ(blocks.size(), 2u);
    EXPECT_EQ(EraseRecords(blocks, 0, 1), 1);
    // At most two blocks are left here, so index 2 is a newly added one and must be a copy of the
    // given filler.
    ResizeRecordList(blocks, 3, Named<cEdBlock>("x"));
    EXPECT_EQ(blocks[2].m_strName, "x");
}

}
