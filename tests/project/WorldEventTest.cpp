/*
 * Checks the stored form of a world event and its pages: the exact bytes written at version 890,
 * the members that older versions lack, and the refusal of cut-off data. Expected bytes are
 * assembled by hand with cFileBytes, so a change in member order or count shows up even when
 * saving and loading still agree with each other.
 */
#include "project/WorldEvent.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"
#include "tests/project/RecordFile.h"

namespace {
// The page's ten members stored by every version: type 0, graphic 3, world 7, passable, replayable,
// game clear 2, required world 5, variable 4, value -9, comparison 6.
cFileBytes& CommonPageMembers(cFileBytes& bytes)
{
    return bytes.I32(0).I32(3).I32(7).I32(1).I32(1).I32(2).I32(5).I32(4).I32(-9).I32(6);
}
} // namespace

TEST(WorldEvent, NewEventHasOneDefaultPage)
{
    cWorldEvent event;
    ASSERT_EQ(event.m_vPages.Size(), 1);
    const cWorldEventPage& page = event.m_vPages.At(0);
    // The variation variable starts at 1, not 0, which is why the expected page below ends its
    // numbers with 1 and 0.
    EXPECT_EQ(page.m_nVariationVar, 1);
    EXPECT_EQ(page.m_nType, 0);
    EXPECT_EQ(page.m_nWorldNo, 0);
    EXPECT_EQ(page.m_nRequiredScore, 0);
    EXPECT_TRUE(page.m_strStartStage.empty());

    // Layout at 890: the event's x, y and name, then one page of fourteen i32 and two texts.
    event.m_nX = 4;
    event.m_nY = 2;
    event.m_strName = "城";
    event.m_vPages.At(0).m_strWorldName = "森";
    event.m_vPages.At(0).m_strStartStage = "data\\stgk\\Wood-1.stgk_890";
    cFileBytes expected = cFileBytes::File(890).U32(2).I32(4).I32(2).U32(1).Text("城").U32(1).U32(14);
    // The twelve zeros are the ten common members, the required score and the variation flag.
    for (int i = 0; i < 12; ++i)
        expected.I32(0);
    expected.I32(1).I32(0).U32(2).Text("森").Text("data\\stgk\\Wood-1.stgk_890");
    EXPECT_EQ(SaveRecordToBytes(event), expected.Str());
}

TEST(WorldEvent, PageMembersByVersion)
{
    struct Row
    {
        uint32_t nVersion;
        std::string bytes;
        int32_t nScore, bVariation, nVar, nValue;
    };
    // CommonPageMembers appends to the builder it is given and needs a named object, so each row
    // has its own. The leading count grows with the version: 10 values at 208, 11 with the score
    // at 209, 14 with the three variation members at 758.
    cFileBytes v208 = cFileBytes::File(208).U32(10);
    cFileBytes v209 = cFileBytes::File(209).U32(11);
    cFileBytes v758 = cFileBytes::File(758).U32(14);
    const Row rows[] = {
        {208, CommonPageMembers(v208).U32(2).Text("W").Text("s").Str(), 0, 0, 1, 0},
        {209, CommonPageMembers(v209).I32(300).U32(2).Text("W").Text("s").Str(), 300, 0, 1, 0},
        {758, CommonPageMembers(v758).I32(300).I32(1).I32(8).I32(-2).U32(2).Text("W").Text("s").Str(), 300, 1, 8, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        cWorldEventPage page;
        ASSERT_EQ(LoadRecordFromBytes(page, row.bytes), 1);
        EXPECT_EQ(page.m_nWorldNo, 7);
        EXPECT_EQ(page.m_nCondValue, -9);
        EXPECT_EQ(page.m_nCondCompare, 6);
        EXPECT_EQ(page.m_nRequiredScore, row.nScore);
        EXPECT_EQ(page.m_bVariation, row.bVariation);
        EXPECT_EQ(page.m_nVariationVar, row.nVar);
        EXPECT_EQ(page.m_nVariationValue, row.nValue);
        EXPECT_EQ(page.m_strWorldName, "W");
        EXPECT_EQ(page.m_strStartStage, "s");
    }
}

// An event stored without pages gets one, so that every reader finds page 0; a damaged event is
// refused and stays as it was.
TEST(WorldEvent, LoadRepairsAndRefuses)
{
    cWorldEvent event;
    ASSERT_EQ(LoadRecordFromBytes(event, cFileBytes::File(890).U32(2).I32(1).I32(2).U32(1).Text("e").U32(0).Str()), 1);
    EXPECT_EQ(event.m_vPages.Size(), 1);
    EXPECT_EQ(event.m_strName, "e");

    const std::string good = SaveRecordToBytes(event);
    // Starts at 4 to keep the version number whole and stops one byte short of the full event, the
    // first length that would load.
    for (size_t n = 4; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        cWorldEvent loaded;
        loaded.m_strName = "kept";
        EXPECT_EQ(LoadRecordFromBytes(loaded, good.substr(0, n)), 0);
        EXPECT_EQ(loaded.m_strName, "kept");
    }
}

TEST(WorldEvent, NameTables)
{
    EXPECT_EQ(g_WorldEventTypeNames[kWorldEventWall], "壁");
    // The tables have an entry at the count itself, and it must stay empty.
    EXPECT_TRUE(g_WorldEventTypeNames[kWorldEventTypeCount].empty());
    EXPECT_EQ(g_GameClearNames[kGameClearSecondRun], "2周目へ突入");
    EXPECT_TRUE(g_GameClearNames[kGameClearCount].empty());
}
