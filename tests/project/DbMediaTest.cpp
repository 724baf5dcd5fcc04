/*
 * Checks the stored form of music, picture and sound records, each a name and a path behind a few
 * plain members. Hand-built files just before and at a version limit show which members are read,
 * which get a default and which are stored but ignored. Saving is compared with version 890 bytes.
 */
#include "project/DbMedia.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

TEST(DbMediaTest, BgmLayoutAndVolumeFrom814)
{
    cDbBgm bgm;
    bgm.m_Name = "曲";
    bgm.m_Path = "bgm\\a.mid";
    bgm.m_nVolume = 40;
    const std::string bytes =
        cFileBytes::File(890).U32(2).I32(0).I32(40).U32(2).Text("曲").Text("bgm\\a.mid").Str();
    EXPECT_EQ(bytes, SaveRecordToBytes(bgm));

    struct Row
    {
        std::uint32_t nVersion;
        std::string file;
        std::int32_t nVolume;
    };
    // Version 813 stores no volume, so loading gives 100. Version 814 stores 0, and that must stay
    // 0 and not be taken for a missing value.
    const Row rows[] = {
        {813, cFileBytes::File(813).U32(1).I32(1).U32(2).Text("a").Text("b").Str(), 100},
        {814, cFileBytes::File(814).U32(2).I32(1).I32(0).U32(2).Text("a").Text("b").Str(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        cDbBgm loaded;
        ASSERT_EQ(1, LoadRecordFromBytes(loaded, row.file));
        EXPECT_EQ(row.nVolume, loaded.m_nVolume);
        EXPECT_EQ(1, loaded.m_bSameAsFile);
        EXPECT_EQ("b", loaded.m_Path);
    }
}

TEST(DbMediaTest, SameAsFileFlag)
{
    struct Row
    {
        const char* lpLabel;
        std::string file;
        std::int32_t nFlag;
    };
    // Pictures and sounds have the same layout, so each file is loaded into both. Having the
    // member is not enough: 152 stores 1 but loads as 0, and only from 153 on is the stored value
    // used.
    const Row rows[] = {
        {"150: no plain member", cFileBytes::File(150).U32(0).U32(2).Text("n").Text("p").Str(), 0},
        {"152: stored, not honoured",
         cFileBytes::File(152).U32(1).I32(1).U32(2).Text("n").Text("p").Str(), 0},
        {"153: honoured", cFileBytes::File(153).U32(1).I32(1).U32(2).Text("n").Text("p").Str(), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cDbPicture picture;
        cDbSound sound;
        ASSERT_EQ(1, LoadRecordFromBytes(picture, row.file));
        ASSERT_EQ(1, LoadRecordFromBytes(sound, row.file));
        EXPECT_EQ(row.nFlag, picture.m_bSameAsFile);
        EXPECT_EQ(row.nFlag, sound.m_bSameAsFile);
        EXPECT_EQ("n", sound.m_Name);
        EXPECT_EQ("p", picture.m_Path);
    }
    cDbSound sound;
    sound.m_bSameAsFile = 1;
    // The flag is the single plain member and comes before the two strings.
    EXPECT_EQ(cFileBytes::File(890).U32(1).I32(1).U32(2).Text("").Text("").Str(),
              SaveRecordToBytes(sound));
}
