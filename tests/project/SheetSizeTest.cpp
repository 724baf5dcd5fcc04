/*
 * Checks the record that keeps measured scale factors together with the system version and font
 * they were measured under. One record is filled, saved and compared byte for byte, then loaded
 * again and asked through Matches whether its factors still apply. The saved bytes are the
 * starting point of the later cases, which change the arguments, the version in the header or one
 * factor.
 */
#include "project/SheetSize.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/FileBytes.h"
#include "tests/project/RecordFile.h"

TEST(SheetSize, LayoutAndWhenTheFactorsApply)
{
    cSheetSize size;
    EXPECT_EQ(size.m_dScaleX, 1.0);
    EXPECT_EQ(size.Matches(0, 0, "", 0, 0), 0); // nothing loaded yet

    size.m_nOsMajor = 6;
    size.m_nOsMinor = 1;
    size.m_strFontFace = "Tahoma";
    size.m_nFontWidth = 7;
    size.m_nFontHeight = 13;
    size.m_dScaleX = 1.25;
    size.m_dScaleY = 1.5;
    const std::string bytes = SaveRecordToBytes(size);
    std::string doubles;
    {
        const double d[2] = {1.25, 1.5};
        doubles.assign(reinterpret_cast<const char*>(d), sizeof(d));
    }
    // After the version come the number of plain entries and their values, then the number of
    // strings and the text. The first 6 is that count (four integers and two doubles); the second
    // 6 is m_nOsMajor.
    EXPECT_EQ(bytes, cFileBytes::File(890).U32(6).I32(6).I32(1).I32(7).I32(13).Raw(doubles).U32(1).Text("Tahoma").Str());

    cSheetSize loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.m_dScaleY, 1.5);
    struct Row
    {
        const char* lpLabel;
        int32_t nMajor, nMinor;
        const char* lpFace;
        int32_t w, h;
        int nExpected;
    };
    const Row rows[] = {
        {"same", 6, 1, "Tahoma", 7, 13, 1},
        {"other system", 10, 0, "Tahoma", 7, 13, 0},
        {"other font", 6, 1, "Segoe UI", 7, 13, 0},
        {"other font size", 6, 1, "Tahoma", 8, 15, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(loaded.Matches(row.nMajor, row.nMinor, row.lpFace, row.w, row.h), row.nExpected);
    }

    // Files of version 873 and below, and factors that cannot be meant, are measured again.
    std::string old = bytes;
    // Only the four header bytes change. The body keeps its bytes and still loads, so the 0 from
    // Matches comes from the version alone.
    old.replace(0, 4, cFileBytes().U32(873).Str());
    ASSERT_EQ(LoadRecordFromBytes(loaded, old), 1);
    EXPECT_EQ(loaded.Matches(6, 1, "Tahoma", 7, 13), 0);
    // NaN compares false with everything, so a test of the form "too small or too large" would let
    // it through; the range check has to reject it as well.
    const double bad[] = {0.0, -1.0, 1e9, std::numeric_limits<double>::quiet_NaN()};
    for (double d : bad) {
        SCOPED_TRACE(d);
        // Loading again restores both factors and the current version, so the bad m_dScaleX is the
        // only reason left for a mismatch.
        ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
        loaded.m_dScaleX = d;
        EXPECT_EQ(loaded.Matches(6, 1, "Tahoma", 7, 13), 0);
    }
}
