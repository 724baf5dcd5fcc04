/*
 * Checks that the common palette and the stage palette keep their block, character and item lists
 * through saving, loading and validation. Common palettes are turned into bytes and loaded into
 * another object, while stage palettes go through real files in a temporary folder. The globals
 * g_CommonPalette, g_Stage and g_PrjOption are shared state: new entries take defaults from the
 * project options, so a test sets these before the save or load that reads them. A load that
 * returns 0 must leave the lists as they were.
 */
#include "project/CommonPalette.h"

#include <gtest/gtest.h>

#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"
#include "tests/support/BoxRecorder.h"

namespace {

using CommonPaletteTest = PaletteTest;

TEST_F(CommonPaletteTest, EmptyPaletteSavesTwoEntriesPerList)
{
    cCommonPalette palette;
    palette.m_vBlock.clear();
    palette.m_vChara.clear();
    palette.m_vItem.clear();
    g_PrjOption.m_DefChara.m_strName = "既定";
    // Saving also changes the palette being saved: the cleared character list holds two entries
    // afterwards, entry 0 unoccupied and entry 1 named after the default character.
    const std::string file = SaveRecordToBytes(palette);
    // The version takes bytes 0 to 3, two zero words follow, and the block count sits at bytes 12
    // to 15, where the damaged-file test overwrites it.
    EXPECT_EQ(file.substr(0, 16), cFileBytes().U32(890).U32(0).U32(0).U32(2).Str());
    ASSERT_EQ(palette.m_vChara.size(), 2u);
    EXPECT_EQ(palette.m_vChara[1].m_strName, "既定");
    EXPECT_FALSE(palette.m_vChara[0].IsOccupied());

    cCommonPalette back;
    ASSERT_TRUE(LoadRecordFromBytes(back, file));
    EXPECT_EQ(back.m_vBlock.size(), 2u);
    EXPECT_EQ(back.m_vChara.size(), 2u);
    EXPECT_EQ(back.m_vItem.size(), 2u);
    EXPECT_EQ(back.m_vChara[1].m_strName, "既定");
    EXPECT_EQ(SaveRecordToBytes(back), file);
}

TEST_F(CommonPaletteTest, LoadResetsEntryZeroAndClearsEveryFlag)
{
    cCommonPalette palette;
    palette.m_vBlock.assign(3, Named<cEdBlock>("named", 4));
    palette.m_vChara.assign(3, Named<cEdChara>("chara", 2));
    palette.m_vItem.assign(2, Named<cEdItem>("item", 2));
    for (cEdChara& chara : palette.m_vChara)
        chara.m_bbInherit.assign(37, 1);
    palette.m_vChara[2].m_byInheritSrc = kInheritCommon;
    palette.m_vChara[2].m_sInheritNo = 1;
    // Entries validate against the global palette, which is the one a project loads.
    g_CommonPalette.m_vChara.resize(3);
    const std::string file = SaveRecordToBytes(palette);
    cCommonPalette& back = g_CommonPalette;
    ASSERT_TRUE(LoadRecordFromBytes(back, file));
    ASSERT_EQ(back.m_vBlock.size(), 3u);
    EXPECT_EQ(back.m_vBlock[0].m_strName, "");
    EXPECT_FALSE(back.m_vBlock[0].IsOccupied());
    EXPECT_EQ(back.m_vBlock[1].m_strName, "named");
    for (const cEdChara& chara : back.m_vChara)
        EXPECT_EQ(chara.m_bbInherit, std::vector<uint8_t>(37, 0));
    // Source and index stay as read.
    EXPECT_EQ(back.m_vChara[2].m_byInheritSrc, kInheritCommon);
}

TEST_F(CommonPaletteTest, DamagedFilesLeaveThePaletteAsItWas)
{
    cCommonPalette palette;
    palette.m_vBlock.assign(3, Named<cEdBlock>("b", 4));
    const std::string file = SaveRecordToBytes(palette);
    cCommonPalette back;
    back.m_vItem.assign(5, Named<cEdItem>("kept"));
    // Starting at 4 keeps the version word whole, and steps of 3 let the cuts fall inside values
    // as well as between them.
    for (std::size_t n = 4; n < file.size(); n += 3) {
        SCOPED_TRACE(n);
        EXPECT_EQ(LoadRecordFromBytes(back, file.substr(0, n)), 0);
        EXPECT_EQ(back.m_vItem.size(), 5u);
    }
    // A count the file cannot hold.
    std::string huge = file;
    huge.replace(12, 4, cFileBytes().U32(0x7FFFFFFF).Str());
    EXPECT_EQ(LoadRecordFromBytes(back, huge), 0);
}

TEST_F(CommonPaletteTest, ValidationReachesEveryEntry)
{
    cCommonPalette& palette = g_CommonPalette;
    palette.m_vItem.resize(3);
    palette.m_vBlock.assign(2, Named<cEdBlock>("b"));
    palette.m_vBlock[1].m_byItemSrc = kInheritCommon;
    // Three items have indexes 0 to 2, so 3 is the first one out of range. ValidateAll(false)
    // leaves it alone and ValidateAll(true) sets it to 0.
    palette.m_vBlock[1].m_sItemNo = 3;
    palette.ValidateAll(false);
    EXPECT_EQ(palette.m_vBlock[1].m_sItemNo, 3);
    palette.ValidateAll(true);
    EXPECT_EQ(palette.m_vBlock[1].m_sItemNo, 0);
}

// Stage palette files: the three lists of the stage palette, moved between stages.
TEST_F(CommonPaletteTest, StagePaletteFileRoundTripAndReapply)
{
    cTempDir dir;
    const std::string path = dir.File("p.pltk");
    g_Stage.m_vPalBlock.assign(3, Named<cEdBlock>("first", 5));
    g_Stage.m_vPalBlock[2].m_strName = "second";
    ASSERT_EQ(g_Stage.SavePalette(path.c_str()), 1);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(U32At(bytes, 0), 890u);
    // Here the block count follows the version directly, without the two zero words of a common
    // palette.
    EXPECT_EQ(U32At(bytes, 4), 3u);

    // A placed block that takes its name from stage entry 2, and a stage entry that takes from the
    // common palette: only the placed block follows the loaded file.
    g_CommonPalette.m_vBlock.assign(2, Named<cEdBlock>("common"));
    cEdBlock placed = Named<cEdBlock>("placed");
    placed.m_byInheritSrc = kInheritStage;
    placed.m_sInheritNo = 2;
    // Flag 0 covers the name: with it set, the placed block ends up as "second" once stage entry 2
    // is loaded.
    placed.m_bbInherit[0] = 1;
    g_Stage.m_vBlockGrid[3] = placed;
    // Overwritten so that "second" can only come back from the file.
    g_Stage.m_vPalBlock.assign(3, Named<cEdBlock>("other"));
    ASSERT_EQ(g_Stage.LoadPalette(path.c_str(), false), 1);
    EXPECT_EQ(g_Stage.m_vPalBlock[2].m_strName, "second");
    EXPECT_EQ(g_Stage.m_vBlockGrid[3].m_strName, "second");

    EXPECT_EQ(g_Stage.LoadPalette(dir.File("missing.pltk").c_str(), false), 0);
    EXPECT_EQ(g_Stage.m_vPalBlock.size(), 3u);
}

TEST_F(CommonPaletteTest, ShortStagePaletteFileGetsItsFirstEntries)
{
    cTempDir dir;
    const std::string path = dir.File("short.pltk");
    // Three zero counts make a valid file, so the load succeeds and fills each list up to two
    // entries.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes::File(890).U32(0).U32(0).U32(0).Str()));
    g_PrjOption.m_DefItem.m_strName = "default item";
    ASSERT_EQ(g_Stage.LoadPalette(path.c_str(), false), 1);
    EXPECT_EQ(g_Stage.m_vPalBlock.size(), 2u);
    EXPECT_EQ(g_Stage.m_vPalChara.size(), 2u);
    ASSERT_EQ(g_Stage.m_vPalItem.size(), 2u);
    EXPECT_EQ(g_Stage.m_vPalItem[1].m_strName, "default item");

    // A damaged file changes nothing.
    ASSERT_TRUE(WriteFileBytes(path, cFileBytes::File(890).U32(5).Str()));
    // Four entries differ from the two left by the load above, so a list touched by the failed
    // load would show.
    g_Stage.m_vPalItem.resize(4);
    EXPECT_EQ(g_Stage.LoadPalette(path.c_str(), false), 0);
    EXPECT_EQ(g_Stage.m_vPalItem.size(), 4u);
}

}

namespace {

TEST_F(CommonPaletteTest, ProjectFilesLoadOrReport)
{
    cScopedCurrentDir dir;
    CreateDirectoryA("data", nullptr);
    cBoxRecorder boxes;
    EXPECT_EQ(LoadCommonPaletteFile(), 0);
    EXPECT_EQ(LoadPrjOptionFile(), 0);
    // One box for each failed load; the count is still 2 at the end because the later saves and
    // loads succeed silently.
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_NE(boxes.Boxes()[0].text.find("data\\CommonPalette.cpltk"), std::string::npos);

    g_CommonPalette.m_vItem.assign(3, Named<cEdItem>("item"));
    g_PrjOption.m_strGamePath = "g.exe";
    ASSERT_EQ(SaveCommonPaletteFile(), 1);
    ASSERT_EQ(SavePrjOptionFile(), 1);
    // Both globals are reset so that the three items and the game path must come from the files.
    g_CommonPalette = cCommonPalette();
    g_PrjOption = cPrjOption();
    EXPECT_EQ(LoadCommonPaletteFile(), 1);
    EXPECT_EQ(LoadPrjOptionFile(), 1);
    EXPECT_EQ(g_CommonPalette.m_vItem.size(), 3u);
    EXPECT_EQ(g_PrjOption.m_strGamePath, "g.exe");
    EXPECT_EQ(boxes.Count(), 2u);
}

}
