#include "game/app/WindowPlacement.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

TEST(WindowPlacement, GoldenBytesAndRoundTrip)
{
    cWindowPlacement placement;
    placement.Set(10, 20, 640, 480, 0);
    const std::string bytes = SaveRecordToBytes(placement);
    EXPECT_EQ(bytes, cFileBytes::File(890).U32(5).I32(10).I32(20).I32(640).I32(480).I32(0).U32(0).Str());
    EXPECT_EQ(bytes.size(), 32u);

    cWindowPlacement loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.m_nX, 10);
    EXPECT_EQ(loaded.m_nY, 20);
    EXPECT_EQ(loaded.m_nWidth, 640);
    EXPECT_EQ(loaded.m_nHeight, 480);
    EXPECT_EQ(loaded.m_bMaximised, 0);
}

// The place is read as stored, a place on a monitor at negative coordinates or beyond the primary
// one's edges included: start-up decides with the monitors as they are whether it still holds. So is
// a size the game may have written but does not restore.
TEST(WindowPlacement, LoadKeepsThePlaceAsStored)
{
    const struct
    {
        const char* lpLabel;
        int32_t x, y;
    } rows[] = {
        {"left and below", -50, 3000},
        {"far away", 5000, 5000},
        {"a monitor left of the primary one", -1000, 200},
        {"inside", 7, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cWindowPlacement placement;
        ASSERT_EQ(LoadRecordFromBytes(placement, cFileBytes::File(890).U32(5).I32(row.x).I32(row.y).I32(0).I32(5000).I32(1).U32(0).Str()), 1);
        EXPECT_EQ(placement.m_nX, row.x);
        EXPECT_EQ(placement.m_nY, row.y);
        EXPECT_EQ(placement.m_nWidth, 0);
        EXPECT_EQ(placement.m_nHeight, 5000);
        EXPECT_EQ(placement.m_bMaximised, 1);
    }
}

// A file that does not read whole, or holds what the game never writes (a place or size past the
// window coordinates Windows has, a size below 0, a maximised flag other than 0 or 1), is refused.
TEST(WindowPlacement, DamagedFileLeavesTheRecord)
{
    const std::string good = cFileBytes::File(890).U32(5).I32(1).I32(2).I32(300).I32(200).I32(0).U32(0).Str();
    const auto stored = [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t bMaximised) {
        return cFileBytes::File(890).U32(5).I32(x).I32(y).I32(w).I32(h).I32(bMaximised).U32(0).Str();
    };
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"header only", good.substr(0, 4)},
        {"cut to 10 bytes", good.substr(0, 10)},
        {"cut inside the members", good.substr(0, 18)},
        {"count above the members", cFileBytes::File(890).U32(6).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).U32(0).Str()},
        {"newer version", cFileBytes::File(891).U32(5).I32(1).I32(2).I32(3).I32(4).I32(5).U32(0).Str()},
        {"a maximised flag of 2", stored(1, 2, 300, 200, 2)},
        {"a maximised flag of -1", stored(1, 2, 300, 200, -1)},
        {"a width below 0", stored(1, 2, -5, 200, 0)},
        {"a height past the window coordinates", stored(1, 2, 300, 99999, 0)},
        {"a left edge past the window coordinates", stored(-40000, 2, 300, 200, 0)},
        {"a top edge past the window coordinates", stored(1, 32768, 300, 200, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cWindowPlacement placement;
        placement.Set(11, 12, 640, 480, 0);
        EXPECT_EQ(LoadRecordFromBytes(placement, row.bytes), 0);
        EXPECT_EQ(placement.m_nX, 11);
        EXPECT_EQ(placement.m_nY, 12);
        EXPECT_EQ(placement.m_nWidth, 640);
    }
}

TEST(WindowPlacement, ApplicableSizes)
{
    const struct
    {
        int32_t w, h;
        bool bApplicable;
    } rows[] = {
        {640, 480, true}, {100, 100, true}, {3200, 2400, true}, {99, 480, false},
        {640, 99, false}, {3201, 480, false}, {640, 2401, false}, {0, 0, false}, {-640, -480, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
        cWindowPlacement placement;
        placement.Set(0, 0, row.w, row.h, 0);
        EXPECT_EQ(placement.HasApplicableSize(), row.bApplicable);
    }
}
