/*
 * Checks the size and time lookups that record validation relies on: the bounded sum of entry
 * times, the table sizes read live from g_Database, and the palette sizes answered by a
 * replaceable callback. The database and the callback are global state, so a test that changes
 * them has to put them back.
 */
#include "project/RefSizes.h"

#include <gtest/gtest.h>

#include "tests/project/RefQueries.h"

namespace {

TEST(RefSizes, SumEntryTimesHoldsAtTheLongestTime)
{
    EXPECT_EQ(SumEntryTimes({5, 7}), 12);
    // 11 * 999 is 10989, held at 9999.
    EXPECT_EQ(SumEntryTimes(std::vector<int32_t>(11, 999)), 9999);
    // The upper limit applies at every step: 9999 + 5 stays 9999, then -10 gives 9989. Limiting
    // only the final sum would give 9994.
    EXPECT_EQ(SumEntryTimes({9999, 5, -10}), 9989);
    EXPECT_EQ(SumEntryTimes({}), 0);
    // The lower limit applies to the result only: -5 + 2 is -3, which becomes 0. A floor at every
    // step would give 2.
    EXPECT_EQ(SumEntryTimes({-5, 2}), 0);
    EXPECT_EQ(SumEntryTimes({0x7FFFFFFF, 0x7FFFFFFF}), 9999);
}

TEST(RefSizes, DatabaseSizesAndSwordTimes)
{
    cScopedRefSizes sizes;
    EXPECT_EQ(GetDbTableSize(DbTable::AnimeSet), 1);
    EXPECT_EQ(GetDbTableSize(DbTable::Anime), 2);
    EXPECT_EQ(GetDbTableSize(DbTable::Bgm), 2);
    // The destructor of sizes puts the saved database back, so the resize does not outlast this
    // test.
    g_Database.m_Sounds.resize(7);
    EXPECT_EQ(GetDbTableSize(DbTable::Sound), 7);
    // A new sword type has one position of 1/10 s.
    EXPECT_EQ(GetSwordTypeTime(0), 1);
    EXPECT_EQ(GetSwordTypeTime(1), -1);
    EXPECT_EQ(GetSwordTypeTime(-1), -1);
}

TEST(RefSizes, PaletteSizesComeFromTheBoundQuery)
{
    PaletteSizeQuery lpOld = SetPaletteSizeQuery(nullptr);
    EXPECT_EQ(GetPaletteListSize(kCommonPalette, PaletteList::Item), -1);
    // A negative answer such as -3 is reported as -1, the same value as with no query bound.
    SetPaletteSizeQuery([](int nPalette, PaletteList) { return nPalette == kStagePalette ? 4 : -3; });
    EXPECT_EQ(GetPaletteListSize(kStagePalette, PaletteList::Item), 4);
    EXPECT_EQ(GetPaletteListSize(kCommonPalette, PaletteList::Item), -1);
    // Only the common and the stage palette exist.
    EXPECT_EQ(GetPaletteListSize(2, PaletteList::Item), -1);
    EXPECT_EQ(GetPaletteListSize(-1, PaletteList::Item), -1);
    SetPaletteSizeQuery(lpOld);
}

}
