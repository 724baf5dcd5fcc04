/*
 * Checks the cEdMove record: its defaults, its exact saved bytes, the changes made when older
 * versions are loaded, and copying and comparing. The load tests write a record with SavedBytes or
 * SavedBytesAs and read it into another with LoadFromBytes, which must be told the same version
 * the bytes were written for. The last test pins positions in the option name tables.
 */
#include "project/Move.h"

#include <gtest/gtest.h>

#include "tests/project/RecordBytes.h"

namespace {

TEST(EdMove, NewRecordSavesDefaultsIn53Bytes)
{
    cEdMove move;
    EXPECT_EQ(move.m_sSpeed, 10);
    EXPECT_EQ(move.m_dTurnFactor, 1.0);
    const std::string bytes = SavedBytes(move);
    // u32 33, 53 member bytes, u32 0 (no strings).
    ASSERT_EQ(bytes.size(), 4u + 53u + 4u);
    EXPECT_EQ(U32At(bytes, 0), 33u);
    EXPECT_EQ(U32At(bytes, 57), 0u);
    // The five rows hold 5 + 6 + 9 + 6 + 7 = 33 values in 7 + 10 + 9 + 10 + 17 = 53 bytes, so a
    // new member changes both totals.
    const std::string expected = cFileBytes()
                                     .U8(0).U8(0).I16(0).I16(0).U8(1)       // pos, dir, angle x2, mirror rot
                                     .U8(1).U8(1).I16(0).I16(0).I16(0).I16(0) // use X/Y, targets
                                     .U8(0).U8(1).U8(0).U8(0).U8(1).U8(0).U8(1).U8(0).U8(0)
                                     .U8(0).I16(10).I16(0).I16(0).I16(0).U8(0) // timing .. unit
                                     .I16(0).I16(0).U8(0).I16(0).Raw(F64Bytes(1.0)).U8(0).U8(0)
                                     .Str();
    EXPECT_EQ(bytes.substr(4, 53), expected);

    cEdMove back;
    // Differs from the default 10, so equality below proves that the load wrote the speed.
    back.m_sSpeed = 0;
    ASSERT_TRUE(LoadFromBytes(back, bytes));
    EXPECT_TRUE(back == move);
}

TEST(EdMove, Version157RecordHas28EntriesAndGetsTheOldDefaults)
{
    cEdMove old;
    old.m_sSpeed = 37;
    old.m_bMirrorRotation = 1;
    old.m_byAnimeType = 1;
    old.m_byTargetSlot = 2;
    const std::string bytes = SavedBytesAs(old, 157);
    EXPECT_EQ(U32At(bytes, 0), 28u);

    cEdMove move;
    // Set to 1 beforehand so that a load which merely skips these members fails the checks for 0.
    move.m_bKeepFacing = 1;
    move.m_byDistanceUnit = 1;
    ASSERT_TRUE(LoadFromBytes(move, bytes, 157));
    EXPECT_EQ(move.m_sSpeed, 37);
    // Both the source and a new record have 1 here, so the 0 can only come from the load's
    // treatment of old versions.
    EXPECT_EQ(move.m_bMirrorRotation, 0);
    EXPECT_EQ(move.m_byDistanceUnit, 0);
    EXPECT_EQ(move.m_bKeepFacing, 0);
    EXPECT_EQ(move.m_byAnimeType, 0);
    EXPECT_EQ(move.m_byTargetSlot, 0);
    // Loaded records are registered for the current version again.
    EXPECT_EQ(U32At(SavedBytes(move), 0), 33u);
}

TEST(EdMove, AnimeTypeOneBecomesOtherBefore830)
{
    struct Row
    {
        uint32_t nVersion;
        uint8_t byStored;
        // Only type 1 is converted, and 829 is the last version where that happens: the same 1
        // stays 1 in version 830.
        uint8_t byLoaded;
    } rows[] = {{829, 1, 2}, {829, 0, 0}, {829, 2, 2}, {830, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.nVersion << " type " << int(row.byStored));
        cEdMove src;
        src.m_byAnimeType = row.byStored;
        cEdMove move;
        ASSERT_TRUE(LoadFromBytes(move, SavedBytesAs(src, row.nVersion), row.nVersion));
        EXPECT_EQ(move.m_byAnimeType, row.byLoaded);
    }
}

TEST(EdMove, CopiesAndComparesEveryMember)
{
    cEdMove a;
    a.m_sTargetX = -5;
    a.m_dTurnFactor = 2.5;
    cEdMove b(a);
    EXPECT_TRUE(a == b);
    b.m_byTargetSlot = 3;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(EdMove, OptionTablesEndWithAnEmptyText)
{
    // The empty text marks the end of a table, so its index equals the number of names: 13
    // directions, 12 turns, 2 units.
    EXPECT_EQ(g_DirectionNames[12], "入力方向");
    EXPECT_EQ(g_DirectionNames[13], "");
    EXPECT_EQ(g_MoveSpec2Names[5], "目標座標で指定");
    EXPECT_EQ(g_TurnNames[11], "最後にブロックが当たった方の逆を向く");
    EXPECT_EQ(g_TurnNames[12], "");
    EXPECT_EQ(g_UnitNames[2], "");
}

}
