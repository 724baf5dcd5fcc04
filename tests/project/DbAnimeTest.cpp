/*
 * Checks how animation sets and single animations are read from and written to record bytes in
 * several file versions. AnimeBytes and SetFile build the stored form by hand: a count of plain
 * members, those members, a count of strings, the strings, then the child records. The tests feed
 * such bytes to LoadRecordFromBytes and look at members, or compare them with what
 * SaveRecordToBytes returns. Saving writes version 890, so a byte-exact round trip needs input of
 * that version.
 */
#include "project/DbAnime.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

namespace {

// One animation as a file of version v stores it (sample members from 55 on).
cFileBytes& AnimeBytes(cFileBytes& bytes, std::uint32_t v, const char* lpName, int nFrames)
{
    if (v >= 55)
        bytes.U32(3).I16(7).U8(2).I16(3);
    else
        bytes.U32(0);
    bytes.U32(1).Text(lpName).U32(static_cast<std::uint32_t>(nFrames));
    // Frame i starts with 10 + i, so two frames hold 10 and 11 and can be told apart after
    // loading. The closing 0 is the frame's string count.
    for (int i = 0; i < nFrames; ++i)
        bytes.U32(3).I32(10 + i).I32(5).I32(0).U32(0);
    return bytes;
}

// An animation set of version v with the given entries (flight offset from 119 on).
std::string SetFile(std::uint32_t v, int nEntries)
{
    cFileBytes bytes = cFileBytes::File(v);
    // Version 119 adds a third plain member, so the count has to rise together with the value
    // written below.
    bytes.U32(v >= 119 ? 3 : 2).I32(1).I32(2);
    if (v >= 119)
        bytes.I32(3);
    bytes.U32(1).Text("set").U32(static_cast<std::uint32_t>(nEntries));
    for (int i = 0; i < nEntries; ++i)
        AnimeBytes(bytes, v, ("e" + std::to_string(i)).c_str(), 2);
    return bytes.Str();
}

} // namespace

TEST(DbAnimeTest, NewSetIsWrittenInItsLayout)
{
    cDbAnimeSet set;
    cFileBytes expected = cFileBytes::File(890);
    expected.U32(3).I32(4).I32(8).I32(0).U32(1).Text("").U32(4);
    for (const char* lpName : {"立ち", "立ち移動", "飛行", "飛行移動"})
        expected.U32(3).I16(0).U8(1).I16(0).U32(1).Text(lpName)
            .U32(1).U32(3).I32(0).I32(1).I32(0).U32(0);
    EXPECT_EQ(expected.Str(), SaveRecordToBytes(set));
}

TEST(DbAnimeTest, RoundTripKeepsEveryMember)
{
    const std::string bytes = SetFile(890, 3);
    cDbAnimeSet set;
    ASSERT_EQ(1, LoadRecordFromBytes(set, bytes));
    EXPECT_EQ(3, set.m_nFlightOffset);
    ASSERT_EQ(3, set.m_Entries.Size());
    EXPECT_EQ(7, set.m_Entries[1].m_sSampleNo);
    EXPECT_EQ(11, set.m_Entries[1].m_Frames[1].m_nFrame);
    EXPECT_EQ(bytes, SaveRecordToBytes(set));
}

TEST(DbAnimeTest, OldSetsGetFourEntries)
{
    struct Row
    {
        std::uint32_t nVersion;
        int nStored;
        const char* lpName1;
        int nFramesOf3;
    };
    // Below 128, loading brings the set to four entries and gives indexes 2 and 3 the flight
    // names. With 120 and five stored, e4 is dropped while e2 and e3 are renamed but keep their
    // two frames.
    const Row rows[] = {
        {100, 2, "e1", 1},        // two stored, two new ones appended
        {120, 5, "e1", 2},        // cut to four; stored frames stay
        {127, 4, "e1", 2},
        {128, 5, "e1", 2},        // from 128 on the stored entries stay as they are
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        cDbAnimeSet set;
        ASSERT_EQ(1, LoadRecordFromBytes(set, SetFile(row.nVersion, row.nStored)));
        if (row.nVersion >= 128) {
            EXPECT_EQ(row.nStored, set.m_Entries.Size());
            EXPECT_EQ("e2", set.m_Entries[2].m_Name);
            continue;
        }
        ASSERT_EQ(4, set.m_Entries.Size());
        EXPECT_EQ(row.lpName1, set.m_Entries[1].m_Name);
        EXPECT_EQ("飛行", set.m_Entries[2].m_Name);
        EXPECT_EQ("飛行移動", set.m_Entries[3].m_Name);
        ASSERT_EQ(row.nFramesOf3, set.m_Entries[3].m_Frames.Size());
        // An appended entry has the frame time 1 of a new entry, not the 5 that AnimeBytes stores.
        if (row.nStored < 4) {
            EXPECT_EQ(1, set.m_Entries[3].m_Frames[0].m_nTime);
        }
        if (row.nVersion < 119) {
            EXPECT_EQ(0, set.m_nFlightOffset);
        }
    }
}

TEST(DbAnimeTest, AnimeBeforeVersion55AndWithoutFrames)
{
    // Version 54 has no sample members, so they keep their defaults: kind 1, the others 0. A frame
    // count of 0 loads as an empty list.
    cFileBytes bytes = cFileBytes::File(54);
    AnimeBytes(bytes, 54, "old", 0);
    cDbAnime anime;
    ASSERT_EQ(1, LoadRecordFromBytes(anime, bytes.Str()));
    EXPECT_EQ("old", anime.m_Name);
    EXPECT_EQ(1, anime.m_bySampleKind);
    EXPECT_EQ(0, anime.m_sSampleNo);
    EXPECT_EQ(0, anime.m_sSampleStart);
    EXPECT_EQ(0, anime.m_Frames.Size());
}

TEST(DbAnimeTest, CopyIsIndependent)
{
    cDbAnimeSet source;
    cDbAnimeSet copy(source);
    // The changes go down to a frame inside an entry, so a copy that shared either list with its
    // source would fail here.
    copy.m_Entries[0].m_Frames[0].m_nFrame = 9;
    copy.m_Entries[0].m_Name = "changed";
    EXPECT_EQ(0, source.m_Entries[0].m_Frames[0].m_nFrame);
    EXPECT_EQ("立ち", source.m_Entries[0].m_Name);
    cDbAnimeSet assigned;
    assigned = copy;
    EXPECT_EQ(9, assigned.m_Entries[0].m_Frames[0].m_nFrame);
    EXPECT_EQ(SaveRecordToBytes(copy), SaveRecordToBytes(assigned));
}

TEST(DbAnimeTest, DamagedSetFailsAndKeepsItsEntries)
{
    const std::string good = SetFile(890, 2);
    // The last frame ends with a 4-byte value and a 4-byte count, so dropping 6 bytes leaves half
    // of that value. The second cut adds up version 4, member count 4, members 12, string count 4,
    // name 8 and half of the entry count. The third row claims entries that the bytes do not hold.
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"cut inside a frame", good.substr(0, good.size() - 6)},
        {"cut inside the entry count", good.substr(0, 4 + 4 + 12 + 4 + 8 + 2)},
        {"huge entry count",
         cFileBytes::File(890).U32(3).I32(1).I32(2).I32(3).U32(1).Text("s").U32(0x10000000).Str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cDbAnimeSet set;
        EXPECT_EQ(0, LoadRecordFromBytes(set, row.bytes));
        ASSERT_EQ(4, set.m_Entries.Size());
        EXPECT_EQ("立ち", set.m_Entries[0].m_Name);
    }
}
