/*
 * Checks the stored form of character pictures and of sword types with their list of positions.
 * Files of older versions lack some members, and the tests show that these take fixed defaults
 * while the members stored after them still land in the right place. Current files are checked by
 * loading and saving them again and comparing the bytes.
 */
#include "project/DbSwordType.h"

#include <gtest/gtest.h>

#include "project/DbCharaBmp.h"
#include "tests/support/FileBytes.h"

TEST(DbSwordTypeTest, CharaBmpGiantMembersFrom172)
{
    cDbCharaBmp old;
    const std::string before172 =
        cFileBytes::File(171).U32(1).I32(1).U32(2).Text("n").Text("p.bmp").Str();
    ASSERT_EQ(1, LoadRecordFromBytes(old, before172));
    // Version 171 stores only the same-as-file flag, so the giant members take their defaults:
    // flag 0 and size 2.
    EXPECT_EQ(0, old.m_bGiant);
    EXPECT_EQ(2, old.m_nGiantSize);
    EXPECT_EQ(1, old.m_bSameAsFile);
    EXPECT_EQ("p.bmp", old.m_Path);

    // The three plain members are the same-as-file flag, the giant flag and the giant size, in
    // that order; the 5 differs from the default size 2.
    const std::string current =
        cFileBytes::File(890).U32(3).I32(1).I32(1).I32(5).U32(2).Text("n").Text("p").Str();
    cDbCharaBmp bmp;
    ASSERT_EQ(1, LoadRecordFromBytes(bmp, current));
    EXPECT_EQ(1, bmp.m_bSameAsFile);
    EXPECT_EQ(1, bmp.m_bGiant);
    EXPECT_EQ(5, bmp.m_nGiantSize);
    EXPECT_EQ(current, SaveRecordToBytes(bmp));
}

TEST(DbSwordTypeTest, SameAsFileFlagHonouredFrom153)
{
    for (std::uint32_t v : {152u, 153u}) {
        SCOPED_TRACE(v);
        cDbSwordType sword;
        const std::string bytes =
            cFileBytes::File(v).U32(1).I32(1).U32(3).Text("s").Text("l").Text("r").U32(0).Str();
        ASSERT_EQ(1, LoadRecordFromBytes(sword, bytes));
        // Both files store 1, so the 0 for version 152 comes from the version rule and not from
        // the file.
        EXPECT_EQ(v >= 153 ? 1 : 0, sword.m_bSameAsFile);
        EXPECT_EQ("r", sword.m_BmpRight);
        // A new sword type has one position, but a stored count of 0 leaves the list empty.
        EXPECT_EQ(0, sword.m_Positions.Size());
    }
}

TEST(DbSwordTypeTest, PositionBefore138HasNoMirrorFlags)
{
    // Version 137: the sword type has no plain member yet; its position stores eight members.
    const std::string bytes = cFileBytes::File(137)
                                  .U32(0).U32(3).Text("").Text("").Text("")
                                  .U32(1)
                                  .U32(8).I32(-3).I32(4).I32(2).I32(10).I32(20).I32(30).I32(40).I32(50)
                                  .U32(0)
                                  .Str();
    cDbSwordType sword;
    ASSERT_EQ(1, LoadRecordFromBytes(sword, bytes));
    ASSERT_EQ(1, sword.m_Positions.Size());
    const cDbSwordPos& pos = sword.m_Positions[0];
    EXPECT_EQ(-3, pos.m_nOffsetX);
    EXPECT_EQ(4, pos.m_nOffsetY);
    // The missing mirror flags become 1 for X and 0 for Y, the same as in a new position.
    EXPECT_EQ(1, pos.m_bMirrorX);
    EXPECT_EQ(0, pos.m_bMirrorY);
    // In the current layout the mirror flags stand between the offsets and the direction. The
    // stored 2 must skip them and reach the direction, or each later value would be two members
    // off.
    EXPECT_EQ(2, pos.m_nDirection);
    EXPECT_EQ(10, pos.m_nSrcX);
    EXPECT_EQ(20, pos.m_nSrcY);
    EXPECT_EQ(30, pos.m_nWidth);
    EXPECT_EQ(40, pos.m_nHeight);
    EXPECT_EQ(50, pos.m_nTime);
}

TEST(DbSwordTypeTest, NewSwordTypeLayoutAndRoundTrip)
{
    cDbSwordType sword;
    // A new sword type already has one position, stored as ten values: mirror X and the time are
    // 1, the others 0.
    const std::string expected = cFileBytes::File(890)
                                     .U32(1).I32(0).U32(3).Text("").Text("").Text("")
                                     .U32(1).U32(10).I32(0).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0)
                                     .I32(0).I32(0).I32(1).U32(0)
                                     .Str();
    EXPECT_EQ(expected, SaveRecordToBytes(sword));
    sword.m_Positions.resize(3);
    // The third position is changed, so the check after loading also shows that the order of the
    // list is kept.
    sword.m_Positions[2].m_nWidth = 64;
    sword.m_Name = "剣";
    const std::string bytes = SaveRecordToBytes(sword);
    cDbSwordType loaded;
    ASSERT_EQ(1, LoadRecordFromBytes(loaded, bytes));
    EXPECT_EQ(64, loaded.m_Positions[2].m_nWidth);
    EXPECT_EQ(bytes, SaveRecordToBytes(loaded));
    EXPECT_EQ("下", g_SwordDirNames[3]);
    // The name table has an empty entry right after index 3.
    EXPECT_EQ("", g_SwordDirNames[4]);
}
