// Surface rules that need no display: sizes, mirroring, result codes, and what every operation
// does when no drawing path runs.
#include "game/display/Surface.h"

#include <cstring>

#include <gtest/gtest.h>

#include "game/display/Display.h"
#include "game/display/DisplayReport.h"
#include "game/display/Palette.h"
#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"

namespace {

// Width and height go in through pointers and are replaced in place, so the inputs are copied from
// the const row first. With bPow2 each side grows to the next power of two, and a side that
// already is one stays: 512 remains 512, 513 becomes 1024, 3 becomes 4. With bSquare both sides
// take the larger: 100x40 gives 100x100, or 128x128 when both rules apply.
TEST(TextureSize, GrowsToWhatTheCardNeeds)
{
    struct Case
    {
        int bPow2, bSquare, w, h, expectW, expectH;
    };
    const Case cases[] = {
        {1, 1, 100, 40, 128, 128}, {1, 0, 100, 40, 128, 64}, {0, 1, 100, 40, 100, 100},
        {1, 0, 512, 1, 512, 1},    {1, 0, 513, 3, 1024, 4},  {0, 0, 100, 40, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bPow2 << c.bSquare << " " << c.w << "x" << c.h);
        int w = c.w, h = c.h;
        AdjustTextureSizeFor(c.bPow2, c.bSquare, &w, &h);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
    }
}

// A column is mirrored inside its own cell, not across the picture. Column 40 with cells of 32
// lies 8 into the cell that starts at 32, so it reads 32 + 31 - 8 = 55, and 55 reads 40 again. A
// cell width of 0 means no mirroring.
TEST(Mirror, SourceColumnInsideItsCell)
{
    const int cases[][3] = {
        // x, cell, source
        {0, 32, 31}, {31, 32, 0}, {40, 32, 55}, {55, 32, 40}, {7, 0, 7}, {2, 4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MirrorSource(c[0], c[1]), c[2]) << c[0] << " in " << c[1];
}

TEST(ResultNames, StartupErrorsAndSurfaceResults)
{
    cErrorLogCapture log;
    const struct
    {
        int nCode;
        const char* lpName; // nullptr: accepted, nothing written
    } startCodes[] = {
        {0, nullptr},  {1, "CREATEEX_ERR"}, {2, "SETCOOPLEVEL_ERR"}, {3, "SETDISPLAYMODE_ERR"},
        {4, "CREATESURFACE_ERR"}, {5, "GETATTACHEDSURFACE_ERR"}, {6, "CREATEPALETTE_ERR"},
        {7, "SETPALETTE_ERR"}, {8, nullptr}, {9, nullptr}, {10, "CLIPPER_ERR"}, {11, "SETHWND_ERR"},
        {12, "SETCLIPPER_ERR"}, {13, nullptr},
    };
    for (const auto& c : startCodes) {
        SCOPED_TRACE(c.nCode);
        // The capture keeps the lines of earlier rows, so each row is judged by how far the count
        // moved.
        const size_t nBefore = log.Lines().size();
        EXPECT_EQ(LogDDInitError(c.nCode), c.lpName == nullptr);
        const auto lines = log.Lines();
        if (c.lpName) {
            // This has to be fatal: back() on an empty list would be undefined.
            ASSERT_EQ(lines.size(), nBefore + 1);
            EXPECT_EQ(lines.back(), c.lpName);
        } else {
            EXPECT_EQ(lines.size(), nBefore);
        }
    }
    const struct
    {
        int nResult;
        const char* lpName;
    } surfaceResults[] = {
        {0, nullptr}, {1, nullptr}, {4, "CREATESURFACE_ERR"}, {8, "LOADIMAGE_ERR"}, {9, "SETCOLORKEY_ERR"},
        {-2005530520, nullptr},
    };
    for (const auto& c : surfaceResults) {
        SCOPED_TRACE(c.nResult);
        const size_t nBefore = log.Lines().size();
        EXPECT_EQ(CheckSurfaceResult(c.nResult), c.lpName == nullptr);
        // Neighbouring error rows have different names, so a row that wrote nothing would find an
        // older line at the end and fail.
        if (c.lpName)
            EXPECT_EQ(log.Lines().back(), c.lpName);
        else
            EXPECT_EQ(log.Lines().size(), nBefore);
    }
}

// Digits are read up to the first other character, so "10.1" gives 10. Text without leading
// digits, a zero and a number too large all give 99999.
TEST(DdiVersion, LeadingDigits)
{
    const struct
    {
        const char* lpText;
        int nExpected;
    } cases[] = {
        {"9", 9}, {"9.0 (or higher)", 9}, {"10.1", 10}, {"Unknown", 99999}, {"", 99999}, {"0", 99999},
        {"99999999999999", 99999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDdiVersion(c.lpText), c.nExpected) << c.lpText;
    // These machines run a system of version 6.0 or later.
    EXPECT_EQ(GetDdiVersion(), 9);
}

// Without a display nothing is made, locked or reported, and the records stay clear.
TEST(NoDisplay, OperationsFindNoPath)
{
    // A context left open by an earlier test would give the calls below a drawing path, so stop
    // here if one exists.
    ASSERT_EQ(g_D3DContext, nullptr);
    ASSERT_EQ(g_DDContext, nullptr);
    DDSURFACEDATA sd;
    // Filling the record with a nonzero pattern makes the byte comparison show that the clear
    // reaches the whole structure.
    std::memset(&sd, 0x5A, sizeof(sd));
    ClearSurfaceRecord(&sd);
    const DDSURFACEDATA zero{};
    EXPECT_EQ(0, std::memcmp(&sd, &zero, sizeof(sd)));

    EXPECT_FALSE(DDCreateOffScreen(&sd, 16, 16, 0, 0, 0, nullptr, 0));
    cTempDir dir;
    const std::string file = dir.File("a.bmp");
    // The picture is a valid one that exists, so the load below fails for want of a display and
    // not for want of a file.
    ASSERT_TRUE(WriteFileBytes(file, SolidBmp(4, 4, 24, {1, 2, 3})));
    EXPECT_NE(DDCreateSurfaceFromFile(&sd, file.c_str(), 0, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(sd.lpDT, nullptr);
    EXPECT_EQ(sd.lpDDS, nullptr);
    cSurfaceLock lock;
    EXPECT_FALSE(lock.Lock(&sd));
    EXPECT_EQ(lock.Bits(), nullptr);
    // Starting from 7 shows that both outputs are really written with 0.
    DWORD dwFree = 7, dwTotal = 7;
    GetVideoMemory(&dwFree, &dwTotal);
    EXPECT_EQ(dwFree, 0u);
    EXPECT_EQ(dwTotal, 0u);
    DDRelease();
    EXPECT_EQ(g_D3DContext, nullptr);
    EXPECT_EQ(g_DDContext, nullptr);
}

TEST(NoDisplay, PaletteNumberAboveTheTableIsRefused)
{
    cErrorLogCapture log;
    // The table ends at 255, so 256 is the first number refused.
    EXPECT_EQ(PalNumToRGB(256), 0u);
    EXPECT_TRUE(log.Has("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 256"));
}

TEST(DisplayReport, NothingWithoutAReportLog)
{
    // A report log path that names no file: nothing is created.
    cTempDir dir;
    const std::string path = dir.File("Report_Game.txt");
    ASSERT_TRUE(CreateReportLog(path.c_str()));
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_EQ(WriteDisplayReport(1), 0);
    EXPECT_FALSE(FileExists(path));
}

} // namespace
