/*
 * Checks how cEdItem records are saved, loaded, corrected, compared, looked up in palettes and
 * reordered. Several tests pass an item through SavedBytes or SavedBytesAs and read it into a
 * second item with LoadFromBytes. Loading and ValidateCmdParams check stored numbers against the
 * global database and palettes, so a test sizes those globals before the call.
 */
#include "project/Item.h"

#include <gtest/gtest.h>

#include "project/Inherit.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using ItemTest = PaletteTest;

TEST_F(ItemTest, NewItemBytesAndRoundTrip)
{
    cEdItem item;
    // 17 counts the values in this row group, 7 + 6 + 4; one text, two 16-bit values, 13 zero
    // inherit flags and two zero counts follow.
    const std::string expected = cFileBytes()
                                     .U32(17)
                                     .U8(0).I16(0).U8(0).U8(0).I16(0).I16(0).I16(0)
                                     .U8(2).I16(0).U8(6).U8(0).U8(0).I16(0)
                                     .U8(1).U8(0).U8(1).I16(0)
                                     .U32(1).Text("")
                                     .I16(0).I16(0)
                                     .U32(13).Raw(std::string(13, '\0'))
                                     .U32(0).U32(0)
                                     .Str();
    EXPECT_EQ(SavedBytes(item), expected);

    // The graphic must not be 0: IsEqual takes two items without one as equal even when their
    // commands differ, so lost data would pass.
    item = Named<cEdItem>("薬草", 30);
    item.m_sOffsetX = -640;
    item.m_byTakeType = 1;
    item.m_vCmd.resize(2);
    item.m_vCmd[0].m_bySet = 1;
    item.m_vCmd[0].m_byKind = 1;
    cEdItem back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(item)));
    EXPECT_TRUE(cEdItem::IsEqual(back, item));
}

TEST_F(ItemTest, SoundOutsideTheDatabaseIsCleared)
{
    // Twelve sounds make 0 to 11 valid, so 12 is the first number the load resets to 0.
    g_Database.m_Sounds.resize(12);
    cEdItem item = Named<cEdItem>("i");
    item.m_sSound = 12;
    cEdItem back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(item)));
    EXPECT_EQ(back.m_sSound, 0);
    item.m_sSound = 11;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(item)));
    EXPECT_EQ(back.m_sSound, 11);
}

TEST_F(ItemTest, PaletteEntries)
{
    g_Stage.m_vPalItem.resize(2);
    EXPECT_EQ(GetItemPaletteEntry(2, -1), nullptr);
    EXPECT_EQ(GetItemPaletteEntry(3, 0), nullptr);
    EXPECT_EQ(GetItemPaletteEntry(2, 2), nullptr);
    EXPECT_EQ(GetItemPaletteEntry(1, 0), &g_CommonPalette.m_vItem[0]);
    EXPECT_EQ(GetItemPaletteEntry(2, 1), &g_Stage.m_vPalItem[1]);
}

TEST_F(ItemTest, OldShotGraphicMovesUp)
{
    cEdItem item = Named<cEdItem>("i", 4);
    item.m_byGraphicKind = 3;
    cEdItem back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(item, 218), 218));
    EXPECT_EQ(back.m_sGraphicNo, 5);
}

TEST_F(ItemTest, EmptyCellsCompareEqual)
{
    cEdItem a;
    cEdItem b;
    b.m_vCmd.resize(1);
    EXPECT_TRUE(cEdItem::IsEqual(a, b));
    // A graphic makes both cells occupied, and now the extra command counts.
    a.m_sGraphicNo = b.m_sGraphicNo = 1;
    EXPECT_TRUE(cEdItem::IsDifferent(a, b));
}

TEST_F(ItemTest, CommandPaletteReferencesFollowThePalettes)
{
    // "アイテムの取得" (item kind 10): palette, then the entry.
    cEdItem item = Named<cEdItem>("i");
    item.m_vCmd.resize(1);
    item.m_vCmd[0].m_bySet = 1;
    item.m_vCmd[0].m_byKind = 10;
    item.m_vCmd[0].m_vParams = {0, 3};
    g_CommonPalette.m_vItem.resize(4);
    item.ValidateCmdParams();
    EXPECT_EQ(item.m_vCmd[0].m_vParams[1], 3);
    // Three entries leave 0 to 2, so the reference to entry 3 must change.
    g_CommonPalette.m_vItem.resize(3);
    item.ValidateCmdParams();
    EXPECT_NE(item.m_vCmd[0].m_vParams[1], 3);
}

TEST_F(ItemTest, MoveRange)
{
    cItemVector items(5);
    for (int i = 0; i < 5; ++i)
        items[static_cast<std::size_t>(i)].m_sSound = static_cast<int16_t>(i);
    // Items 0 to 1 go in front of old item 4, a position counted before the move.
    MoveItemRange({0, 1, 4, MoveRangeSettings::kMove}, items);
    std::vector<int> sounds;
    for (const cEdItem& item : items)
        sounds.push_back(item.m_sSound);
    EXPECT_EQ(sounds, (std::vector<int>{2, 3, 0, 1, 4}));
}

}
