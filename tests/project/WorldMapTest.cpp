/*
 * Exercises the world map as data: grid sizing, the saved layout, repair of bad values, refusal of
 * damaged files, and the lookups by cell, world number and stage. The grid is stored with a row
 * pitch that can exceed the width, so several tests tell real cells from padding. Saving also
 * validates the map and may change it, while a failed load must leave the target alone. Most tests
 * use local maps; the project file test works on the global g_WorldMap and resets it at its end.
 */
#include "project/WorldMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "tests/support/FileBytes.h"
#include "tests/project/RecordFile.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// Fills page 0 only, relying on a new event to come with one page.
cWorldEvent WorldEvent(int32_t nWorldNo, const std::string& stage, int32_t nType = kWorldEventWorld)
{
    cWorldEvent event;
    cWorldEventPage& page = event.m_vPages.At(0);
    page.m_nType = nType;
    page.m_nWorldNo = nWorldNo;
    page.m_strStartStage = stage;
    return event;
}

// A map with some of everything: chip types, chips, events with several pages, two templates.
cWorldMap RichMap()
{
    cWorldMap map;
    map.SetSize(40, 20);
    map.m_vChipTypes.resize(12);
    for (int i = 0; i < 12; ++i) {
        map.m_vChipTypes.At(i).m_nIndex = i;
        map.m_vChipTypes.At(i).m_nGraphic = 70 - i;
        map.m_vChipTypes.At(i).m_strName = "草" + std::to_string(i);
    }
    // The pattern yields only 0 to 11, all valid for the twelve types, so saving has nothing to
    // repair. Cell (1, 0) gets 7, which the version 811 test looks for.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            map.ChipAt(x, y) = (x * 7 + y) % 12;
    map.m_nStartX = 30;
    map.m_nStartY = 17;
    map.m_nBgColor = 200;
    map.m_bBgImage = 1;
    map.m_strBgImage = "bmp\\背景.bmp";
    cWorldEvent world = WorldEvent(1, "data\\stgk\\Sky-1.stgk_890");
    world.m_vPages.resize(3);
    world.m_vPages.At(2).m_bVariation = 1;
    world.m_vPages.At(2).m_nVariationValue = -5;
    world.m_strName = "空";
    // Cell (39, 19) is the last one of a 40 x 20 map, so the event survives validation only if the
    // bounds are exact.
    map.PlaceEvent(world, 39, 19);
    map.PlaceEvent(WorldEvent(0, "", kWorldEventRoad), 5, 6);
    // This is added to the default template a new map already has, which makes two.
    map.m_vTemplateEvents.push_back(WorldEvent(2, "x"));
    return map;
}

} // namespace

TEST(WorldMap, SetSizeComputesThePitch)
{
    struct Row
    {
        int32_t nWidth, nHeight, nPitch, nShift;
    };
    // The pitch is the width rounded up to a power of two and the shift is its exponent: 33 gives
    // 64 and 6, while 32 stays 32 with shift 5. The grid has pitch times height cells, so 33 x 15
    // takes 960.
    const Row rows[] = {{20, 15, 32, 5}, {33, 15, 64, 6}, {32, 15, 32, 5}, {1, 1, 1, 0}, {2, 3, 2, 1}, {200, 150, 256, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nWidth);
        cWorldMap map;
        ASSERT_EQ(map.SetSize(row.nWidth, row.nHeight), 1);
        EXPECT_EQ(map.m_nPitch, row.nPitch);
        EXPECT_EQ(map.m_nPitchShift, row.nShift);
        EXPECT_EQ(map.m_vGrid.Size(), row.nPitch * row.nHeight);
    }
}

TEST(WorldMap, SetSizeRefusesEmptyAndOversizedMaps)
{
    cWorldMap map;
    map.ChipAt(3, 4) = 1;
    const cVector<int32_t> grid = map.m_vGrid;
    // The last two sizes are positive but do not fit: 100000 x 100000 cells exceed an int32_t, and
    // 0x7FFFFFFF rounds up to a pitch of 1 << 31.
    const int32_t sizes[][2] = {{0, 15}, {20, 0}, {-1, 15}, {20, -3}, {100000, 100000}, {0x7FFFFFFF, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        EXPECT_EQ(map.SetSize(size[0], size[1]), 0);
        EXPECT_EQ(map.m_nWidth, 20);
        EXPECT_EQ(map.m_nHeight, 15);
        EXPECT_EQ(map.m_nPitch, 32);
        EXPECT_EQ(map.m_vGrid, grid);
    }
}

TEST(WorldMap, ResizingKeepsChipsAtTheirPlace)
{
    cWorldMap map;
    // The cells below hold 0 to 299, a different value for each, so a chip that lands in the wrong
    // place is noticed.
    map.m_vChipTypes.resize(300);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            map.ChipAt(x, y) = y * 20 + x;

    // Growing works on a copy, because the shrinking part below needs the 20 x 15 map. The pitch
    // goes from 32 to 64, so chip (0, 1) must move from index 32 to 64.
    cWorldMap grown(map);
    ASSERT_EQ(grown.SetSize(40, 20), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(grown.ChipAt(x, y), x < 20 && y < 15 ? y * 20 + x : 0) << x << "," << y;

    ASSERT_EQ(map.SetSize(10, 10), 1);
    EXPECT_EQ(map.m_vGrid.Size(), 16 * 10);
    // Reads the grid directly to reach the padding columns 10 to 15. They were real cells before
    // the shrink, (12, 0) held 12, and must now be 0.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(map.m_vGrid.At(y * 16 + x), x < 10 ? y * 20 + x : 0) << x << "," << y;

    map.ClearChips();
    EXPECT_EQ(map.m_vGrid, cVector<int32_t>(160, 0));
    // ClearGrid takes a cell count and does not follow the map's size, unlike ClearChips, which
    // kept the 160 cells.
    map.ClearGrid(7);
    EXPECT_EQ(map.m_vGrid, cVector<int32_t>(7, 0));
}

// A new map is usable at once: chip 0 of its grid names a chip type. Saved, it holds the one chip
// type, 480 zero cells, no events and the template event "デフォルト".
TEST(WorldMap, NewMapLayout)
{
    cWorldMap map;
    ASSERT_EQ(map.m_vChipTypes.Size(), 1);
    // Looks up the last cell's chip as an index into the types, which would fail if a new map had
    // none.
    EXPECT_EQ(map.m_vChipTypes.At(map.ChipAt(19, 14)).m_bImpassable, 0);

    cFileBytes expected = cFileBytes::File(890).U32(8).I32(20).I32(15).I32(32).I32(5).I32(9).I32(7).I32(16).I32(0);
    expected.U32(2).Text("ワールド").Text("");
    expected.U32(1).U32(3).I32(0).I32(0).I32(0).U32(2).Text("").Text("");
    // The padding is saved too: 32 x 15 cells, not 20 x 15.
    expected.U32(480);
    for (int i = 0; i < 480; ++i)
        expected.I32(0);
    expected.U32(0);
    expected.U32(1).U32(2).I32(0).I32(0).U32(1).Text("デフォルト").U32(1).U32(14);
    for (int i = 0; i < 12; ++i)
        expected.I32(0);
    expected.I32(1).I32(0).U32(2).Text("").Text("");
    EXPECT_EQ(SaveRecordToBytes(map), expected.Str());
}

TEST(WorldMap, RoundTrip)
{
    cWorldMap map = RichMap();
    const std::string bytes = SaveRecordToBytes(map);
    ASSERT_FALSE(bytes.empty());
    cWorldMap loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.m_nWidth, 40);
    EXPECT_EQ(loaded.m_nStartX, 30);
    EXPECT_EQ(loaded.m_strBgImage, "bmp\\背景.bmp");
    EXPECT_EQ(loaded.m_vGrid, map.m_vGrid);
    ASSERT_EQ(loaded.m_vChipTypes.Size(), 12);
    EXPECT_EQ(loaded.m_vChipTypes.At(11).m_strName, "草11");
    ASSERT_EQ(loaded.m_vEvents.Size(), 2);
    EXPECT_EQ(loaded.m_vEvents.At(0).m_vPages.Size(), 3);
    EXPECT_EQ(loaded.m_vEvents.At(0).m_vPages.At(2).m_nVariationValue, -5);
    // The target already held one default template, so 2 shows that loading replaces the list;
    // appending would give 3.
    EXPECT_EQ(loaded.m_vTemplateEvents.Size(), 2);
    // Saving again and comparing the bytes covers the stored members that have no check of their
    // own above.
    EXPECT_EQ(SaveRecordToBytes(loaded), bytes);
}

TEST(WorldMap, FilesBefore812GetTheTenChipTypesOfThatTime)
{
    cWorldMap map = RichMap();
    // Chip 11 is valid among the twelve types, so saving leaves it in the file and the load has to
    // deal with it.
    map.ChipAt(0, 0) = 11;
    std::string bytes;
    {
        cScopedDataVersion old(811);
        bytes = SaveRecordToBytes(map);
    }
    ASSERT_EQ(U32At(bytes, 0), 811u);
    cWorldMap loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    ASSERT_EQ(loaded.m_vChipTypes.Size(), 10);
    // RichMap's types have graphics 70 down to 59 and other names, so the values expected here
    // cannot come from the map that was saved.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const cDbWorldChip& chip = loaded.m_vChipTypes.At(i);
        EXPECT_EQ(chip.m_nGraphic, i);
        EXPECT_EQ(chip.m_bImpassable, i < 5 ? 1 : 0);
        EXPECT_EQ(chip.m_strName, i < 5 ? "移動不可" : "移動可");
        EXPECT_TRUE(chip.m_strText2.empty());
    }
    EXPECT_EQ(loaded.ChipAt(0, 0), 0); // chip 11 lies outside the ten types
    EXPECT_EQ(loaded.ChipAt(1, 0), 7);
}

TEST(WorldMap, ValidateRepairsValuesOutOfRange)
{
    cWorldMap map;
    map.m_vChipTypes.resize(10);
    map.ChipAt(0, 0) = 12;
    map.ChipAt(1, 0) = -1;
    map.ChipAt(2, 0) = 9;
    map.m_vGrid.At(25) = 77; // padding: not examined
    map.m_nStartX = 25;
    map.m_nStartY = 3;
    // Of the six events only (19, 14) and (0, 0) lie on the 20 x 15 map. (20, 0) and (0, 15) are
    // just one step past an edge.
    map.PlaceEvent(cWorldEvent(), 19, 14);
    map.PlaceEvent(cWorldEvent(), 20, 0);
    map.PlaceEvent(cWorldEvent(), 0, 15);
    map.PlaceEvent(cWorldEvent(), -1, 0);
    map.PlaceEvent(cWorldEvent(), 3, -4);
    map.PlaceEvent(cWorldEvent(), 0, 0);

    // Saving repairs the map object itself, so the checks that follow read map and not a loaded
    // copy.
    const std::string bytes = SaveRecordToBytes(map);
    // The offset skips the version, the value count and the four values for width, height, pitch
    // and shift. Start X 25 is clamped to the last column, 19.
    EXPECT_EQ(U32At(bytes, 4 + 4 + 16), 19u); // start X
    EXPECT_EQ(map.m_nStartY, 3);
    EXPECT_EQ(map.ChipAt(0, 0), 0);
    EXPECT_EQ(map.ChipAt(1, 0), 0);
    EXPECT_EQ(map.ChipAt(2, 0), 9);
    EXPECT_EQ(map.m_vGrid.At(25), 77);
    ASSERT_EQ(map.m_vEvents.Size(), 2);
    EXPECT_EQ(map.m_vEvents.At(0).m_nX, 19);
    EXPECT_EQ(map.m_vEvents.At(1).m_nX, 0);

    map.m_nStartX = -4;
    map.m_nStartY = -1;
    // With no types left, Validate first has to supply one. Chip 9 at (2, 0), valid until now, is
    // then out of range and becomes 0.
    map.m_vChipTypes.clear();
    map.Validate();
    EXPECT_EQ(map.m_nStartX, 0);
    EXPECT_EQ(map.m_nStartY, 0);
    EXPECT_EQ(map.m_vChipTypes.Size(), 1);
    EXPECT_EQ(map.ChipAt(2, 0), 0);

    // A grid that lost its cells is rebuilt from the width instead of faulting.
    map.m_vGrid.resize(3);
    map.m_nPitch = 7;
    map.Validate();
    EXPECT_EQ(map.m_nPitch, 32);
    EXPECT_EQ(map.m_vGrid.Size(), 480);
}

// Damaged maps are refused and the map keeps what it held: every truncation, a grid shorter than
// its size, a pitch that does not follow from the width, a size of zero or below.
TEST(WorldMap, DamagedFilesFailAndLeaveTheMap)
{
    cWorldMap rich = RichMap();
    const std::string good = SaveRecordToBytes(rich);
    auto withI32 = [&good](size_t nOffset, int32_t nValue) {
        std::string bytes = good;
        bytes.replace(nOffset, 4, cFileBytes().I32(nValue).Str());
        return bytes;
    };
    // Offsets of the width, height, pitch and pitch shift after the header and the plain count.
    const size_t kWidth = 8, kHeight = 12, kPitch = 16, kShift = 20;
    struct Row
    {
        const char* lpLabel;
        std::string bytes;
    };
    // The good map is 40 x 20 with pitch 64 and shift 6. Pitch 32 and shift 5 are powers that
    // match each other but not this width, and height 21 would need 1344 cells where 1280 are
    // stored.
    std::vector<Row> rows = {
        {"width 0", withI32(kWidth, 0)},
        {"negative height", withI32(kHeight, -20)},
        {"pitch not from the width", withI32(kPitch, 32)},
        {"shift not from the width", withI32(kShift, 5)},
        {"height beyond the grid", withI32(kHeight, 21)},
        {"huge width", withI32(kWidth, 0x7FFFFFFF)},
    };
    // A huge width with the pitch and shift that follow from it: the pitch 1 << 31 is negative.
    std::string huge = withI32(kWidth, 0x40000001);
    // With pitch and shift altered to agree with the width, comparing the three is not enough to
    // refuse this file; the sign or size has to be examined as well.
    huge.replace(kPitch, 4, cFileBytes().I32(INT32_MIN).Str());
    huge.replace(kShift, 4, cFileBytes().I32(31).Str());
    rows.push_back({"huge width with its pitch", huge});
    // Tries each length below 200, where the header and first members lie, then only every 97th to
    // limit the number of rows.
    for (size_t n = 0; n < good.size(); n += (n < 200 ? 1 : 97))
        rows.push_back({"truncated", good.substr(0, n)});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cWorldMap map;
        map.m_strLabel = "kept";
        EXPECT_EQ(LoadRecordFromBytes(map, row.bytes), 0);
        EXPECT_EQ(map.m_strLabel, "kept");
        // Width 20 and 480 cells are a new map's values; the file's own would be 40 and 1280.
        EXPECT_EQ(map.m_nWidth, 20);
        EXPECT_EQ(map.m_vGrid.Size(), 480);
    }
}

TEST(WorldMap, PlaceAndRemoveEvents)
{
    cWorldMap map;
    cWorldEvent a;
    a.m_strName = "a";
    // Pushing directly puts two events on cell (0, 0), a state that PlaceEvent must clear up
    // completely.
    map.m_vEvents.push_back(a);
    map.m_vEvents.push_back(a);
    map.m_vEvents.At(1).m_strName = "b";
    cWorldEvent other;
    other.m_strName = "other";
    other.m_nX = 3;
    map.m_vEvents.push_back(other);
    ASSERT_EQ(map.HasEventAt(0, 0), 1);

    cWorldEvent c;
    c.m_strName = "c";
    // Removes both a and b and appends c, so "other" moves up to index 0.
    map.PlaceEvent(c, 0, 0);
    ASSERT_EQ(map.m_vEvents.Size(), 2);
    EXPECT_EQ(map.m_vEvents.At(0).m_strName, "other");
    EXPECT_EQ(map.m_vEvents.At(1).m_strName, "c");
    ASSERT_NE(map.FindEvent(0, 0), nullptr);
    EXPECT_EQ(map.FindEvent(0, 0)->m_strName, "c");

    // Placing a placed event elsewhere copies it before its old cell is cleared.
    map.PlaceEvent(*map.FindEvent(3, 0), 0, 0);
    ASSERT_EQ(map.m_vEvents.Size(), 2);
    EXPECT_EQ(map.FindEvent(0, 0)->m_strName, "other");

    // RemoveEvent goes by address: an equal copy outside the map's list removes nothing and
    // returns 0.
    const cWorldEvent copy = *map.FindEvent(3, 0);
    EXPECT_EQ(map.RemoveEvent(&copy), 0);
    EXPECT_EQ(map.RemoveEvent(map.FindEvent(3, 0)), 1);
    EXPECT_EQ(map.HasEventAt(3, 0), 0);
    EXPECT_EQ(map.RemoveEventAt(3, 0), 0);
    EXPECT_EQ(map.RemoveEventAt(0, 0), 1);
    EXPECT_TRUE(map.m_vEvents.empty());
    EXPECT_EQ(map.FindEvent(0, 0), nullptr);
}

TEST(WorldMap, FreeWorldNumbers)
{
    cWorldMap map;
    map.PlaceEvent(WorldEvent(1, ""), 0, 0);
    map.PlaceEvent(WorldEvent(2, ""), 1, 0);
    map.PlaceEvent(WorldEvent(4, ""), 2, 0);
    map.PlaceEvent(WorldEvent(3, "", kWorldEventRoad), 3, 0);
    map.PlaceEvent(WorldEvent(3, "", kWorldEventWall), 4, 0);
    // Worlds use 1, 2 and 4. The 3 on the road and the wall does not count, so 3 is the lowest
    // free number.
    EXPECT_EQ(map.FreeWorldNumber(nullptr), 3);
    // The event passed in is left out of the search, so its own 2 counts as free.
    EXPECT_EQ(map.FreeWorldNumber(map.FindEvent(1, 0)), 2);

    cWorldEvent event = WorldEvent(0, "");
    event.m_vPages.resize(3);
    event.m_vPages.At(1).m_nType = kWorldEventRoad;
    // Both world pages receive the same number, 3, and the road page between them keeps its 0.
    map.NextFreeWorldNumber(event, nullptr);
    EXPECT_EQ(event.m_vPages.At(0).m_nWorldNo, 3);
    EXPECT_EQ(event.m_vPages.At(1).m_nWorldNo, 0);
    EXPECT_EQ(event.m_vPages.At(2).m_nWorldNo, 3);

    cWorldMap full;
    full.SetSize(40, 30);
    cWorldEvent many = WorldEvent(0, "");
    many.m_vPages.resize(999);
    // One event takes all numbers from 1 to 999. The search then returns 0 for none free, or 1
    // when that event is left out.
    for (int i = 0; i < 999; ++i)
        many.m_vPages.At(i).m_nWorldNo = i + 1;
    full.PlaceEvent(many, 0, 0);
    EXPECT_EQ(full.FreeWorldNumber(nullptr), 0);
    EXPECT_EQ(full.FreeWorldNumber(full.FindEvent(0, 0)), 1);
}

TEST(WorldMap, FindWorldStage)
{
    cWorldMap map;
    map.PlaceEvent(WorldEvent(1, "Sky-1.stgk_890"), 0, 0);
    map.PlaceEvent(WorldEvent(2, "data\\stgk\\Sea-12.stgk_890"), 1, 0);
    map.PlaceEvent(WorldEvent(3, "data\\Area-1\\Cave.stgk_890"), 2, 0);
    map.PlaceEvent(WorldEvent(4, "Road-1.stgk_890", kWorldEventRoad), 3, 0);
    cWorldEvent varied = WorldEvent(5, "Moon-1.stgk_890");
    varied.m_vPages.At(0).m_bVariation = 1;
    varied.m_vPages.At(0).m_nVariationVar = 6;
    varied.m_vPages.At(0).m_nVariationValue = 2;
    map.PlaceEvent(varied, 4, 0);

    struct Row
    {
        const char* lpKey;
        int bVariation;
        int32_t nVar, nValue;
        int nExpected;
    };
    // A key is the stage path with its "-number" and everything after the dot removed, the dot
    // kept: "Sky-1.stgk_890" answers to "Sky." but not to "Sky". Variable and value count only
    // when the variation flag is 1: the first row passes variable 0 although the page holds 1. The
    // flag itself must match, as the third row shows.
    const Row rows[] = {
        {"Sky.", 0, 0, 0, 1},
        {"Sky", 0, 0, 0, 0},
        {"Sky.", 1, 1, 0, 0},
        {"data\\stgk\\Sea.", 0, 0, 0, 1},
        {"data\\Area-1\\Cave.", 0, 0, 0, 1}, // a folder's "-1" does not cut the path
        {"data\\Area.", 0, 0, 0, 0},
        {"Road.", 0, 0, 0, 0},               // roads start no stage
        {"Moon.", 0, 0, 0, 0},
        {"Moon.", 1, 6, 2, 1},
        {"Moon.", 1, 6, 3, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpKey);
        EXPECT_EQ(map.FindWorldStage(row.lpKey, row.bVariation, row.nVar, row.nValue), row.nExpected);
    }
    EXPECT_EQ(map.FindWorldStage(nullptr, 0, 0, 0), 0);
}

TEST(WorldMap, ProjectFileLoadReportsFailures)
{
    cScopedCurrentDir current;
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    g_WorldMap = RichMap();
    ASSERT_EQ(SaveWorldMapFile(), 1);
    // Empties the global map, so that the width 40 below can only come from the file.
    g_WorldMap = cWorldMap();
    cBoxRecorder boxes;
    ASSERT_EQ(LoadWorldMapFile(), 1);
    EXPECT_EQ(g_WorldMap.m_nWidth, 40);
    EXPECT_EQ(boxes.Count(), 0u);

    ASSERT_TRUE(DeleteFileA(g_PathTable[kPathWorldMap]));
    EXPECT_EQ(LoadWorldMapFile(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    // rfind with position 0 tests for a prefix, so the message may go on after this text.
    EXPECT_EQ(boxes.Last().text.rfind("data\\WorldMap.dat の読み込みに失敗しました！", 0), 0u);
    // The failed load must keep the map loaded before.
    EXPECT_EQ(g_WorldMap.m_nWidth, 40);
    g_WorldMap = cWorldMap();
}
