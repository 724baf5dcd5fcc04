/*
 * Loads window placements from hand-built file images of three versions and compares the six
 * members. Each record is filled with marker values first, so the rows also show which members a
 * version does not store.
 */
#include "project/WndPlacement.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

// The place is read as stored, bounded far beyond any monitor: whether it still lies on a monitor is
// decided when the window opens.
TEST(WndPlacement, LoadKeepsThePlaceAsStored)
{
    struct Row
    {
        const char* lpLabel;
        std::string bytes;
        int32_t bValid, x, y, w, h, nExtra;
    };
    // After the version comes the count of i32 values, then the values, then a text count of 0.
    const Row rows[] = {
        {"890, off the screen", cFileBytes::File(890).U32(6).I32(1).I32(-50).I32(20000).I32(300).I32(200).I32(1).U32(0).Str(),
         1, -50, 20000, 300, 200, 1},
        {"890, inside", cFileBytes::File(890).U32(6).I32(1).I32(10).I32(20).I32(30).I32(40).I32(0).U32(0).Str(),
         1, 10, 20, 30, 40, 0},
        {"121: no further value", cFileBytes::File(121).U32(5).I32(1).I32(99999).I32(-1).I32(30).I32(40).U32(0).Str(),
         1, 99999, -1, 30, 40, 7},
        {"890, beyond any monitor", cFileBytes::File(890).U32(6).I32(1).I32(INT32_MAX).I32(INT32_MIN).I32(30).I32(40).I32(1).U32(0).Str(),
         1, cWndPlacementRec::kFarAway, -cWndPlacementRec::kFarAway, 30, 40, 1},
        {"71: no valid flag", cFileBytes::File(71).U32(4).I32(5).I32(6).I32(30).I32(40).U32(0).Str(), 9, 5, 6, 30, 40, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cWndPlacementRec placement;
        // No row stores 9 as the flag or 7 as the extra value, so a member that still holds its
        // marker was left alone. Version 71 keeps both; version 121 keeps only the 7.
        placement.m_bValid = 9;
        placement.m_nExtra = 7;
        ASSERT_EQ(LoadRecordFromBytes(placement, row.bytes), 1);
        EXPECT_EQ(placement.m_bValid, row.bValid);
        EXPECT_EQ(placement.m_nX, row.x);
        EXPECT_EQ(placement.m_nY, row.y);
        EXPECT_EQ(placement.m_nWidth, row.w);
        EXPECT_EQ(placement.m_nHeight, row.h);
        EXPECT_EQ(placement.m_nExtra, row.nExtra);
    }
}
