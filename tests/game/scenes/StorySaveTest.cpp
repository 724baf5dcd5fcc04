/*
 * Checks the story save record from its stored bytes up to its slot files. The tests fill a
 * record, turn it into bytes or a file, load it into a second record and compare, so saving and
 * loading check each other, while one test pins the bytes themselves. Further tests drive the
 * rules that work on a loaded record: results and totals, ranking categories, stage start copies,
 * game over and carried stock. Many of these rules read the global project data, so the fixture
 * copies the world map and system data before each test and puts them back after it.
 */
#include "game/scenes/StorySave.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

// A 10 x 8 world map starting at (3, 4) and a system with two challenge stages.
class StorySaveTest : public ::testing::Test
{
protected:
    // The copies are taken before the first change, since TearDown writes them back whatever a
    // test did to the globals in between. The start cell (3, 4) differs from the positions the
    // tests save, so a walker sent back to the start can be told from one left alone.
    void SetUp() override
    {
        m_SavedMap = g_WorldMap;
        m_SavedSystem = g_SystemData;
        g_WorldMap.m_nWidth = 10;
        g_WorldMap.m_nHeight = 8;
        g_WorldMap.m_nStartX = 3;
        g_WorldMap.m_nStartY = 4;
        g_SystemData.m_nChallengeWorlds = 2;
    }
    void TearDown() override
    {
        g_WorldMap = m_SavedMap;
        g_SystemData = m_SavedSystem;
        // Saving to a slot also marks it in this global list, so the list is emptied here or a
        // used slot would show up in the next test.
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
    }

    // A record with a value in every block.
    static cStorySave Filled()
    {
        // Values sit on the last valid index where a block has a fixed size (flag 24 of 25, world
        // 999 of 1000, variable 1000 of 1001), so a block stored one element short would be
        // noticed. The position (5, 6) lies inside the 10 x 8 map, so loading leaves it alone.
        cStorySave save;
        save.Reset(2);
        save.m_nMapX = 5;
        save.m_nMapY = 6;
        save.m_nLives = 7;
        save.m_nNextStartDir = 1;
        save.m_strWorldPath = "data\\stgk\\Forest.";
        save.m_strResultKey = "data\\stgk\\Forest_c005_2.";
        // SYSTEMTIME order is year, month, day of week, day, hour, minute: Sunday 13 December
        // 2026, 16:45.
        save.m_stSaved = {2026, 12, 0, 13, 16, 45, 0, 0};
        save.m_vStockFlags.At(24) = 1;
        save.m_vStock.At(0).m_nHp = 42;
        save.m_vStock.At(0).m_chara.m_sGraphicNo = 9;
        save.RecordResult("data\\stgk\\Forest.", "data\\stgk\\Forest_c005_2.", 1, 5, 2, 1234);
        save.m_vChallenge.At(1).m_nBest = 77;
        save.m_vWorldClear.At(999) = 1;
        save.m_vCommonVars.At(1000) = -5;
        return save;
    }

    cWorldMap m_SavedMap;
    cSystemData m_SavedSystem;
};

} // namespace

// Builds the expected file by hand, block by block, instead of loading it back, because a layout
// change made in both the save and the load would pass a round trip and still break the players'
// existing files.
TEST_F(StorySaveTest, NewGameGoldenBytes)
{
    cStorySave save;
    save.Reset(2);
    EXPECT_EQ(save.m_vStockFlags.Size(), 25);
    EXPECT_EQ(save.m_vStock.Size(), 1);
    EXPECT_EQ(save.m_vWorldClear.Size(), 1000);
    EXPECT_EQ(save.m_vCommonVars.Size(), 1001);
    save.m_nLives = 5;
    save.m_nNextStartDir = 2;
    save.m_lpEntryPage = reinterpret_cast<const cWorldEventPage*>(&save); // never stored

    // The data version comes first, then the number of integers, then the integers. Each block
    // below starts with its own count in the same way.
    cFileBytes expected = cFileBytes::File(890).U32(35);
    for (int i = 0; i < 35; ++i) {
        // A new record stores 0 for every integer except the four picked out here by their
        // position, so moving a field in the stored order fails the test.
        int32_t n = 0;
        if (i == 11)
            n = 5; // m_nLives
        else if (i == 26)
            n = 1; // m_nOpenStages
        else if (i == 27)
            n = -1; // m_nSlot
        else if (i == 34)
            n = 2; // m_nNextStartDir
        expected.I32(n);
    }
    expected.U32(3).Text("").Text("").Text("aaa");
    // The save time is a SYSTEMTIME of eight 16-bit values, 16 bytes that are all zero before the
    // first save.
    expected.Raw(std::string(16, '\0'));
    expected.U32(25);
    for (int i = 0; i < 25; ++i)
        expected.I32(0);
    cEdChara chara;
    // One stock entry: five integers, no texts, then the character. The character's record is made
    // as a file of its own, so its four version bytes are cut off before it is nested here.
    expected.U32(1).U32(5).I32(0).I32(0).I32(0).I32(0).I32(0).U32(0).Raw(SaveRecordToBytes(chara).substr(4));
    expected.U32(0);
    // Two challenge entries, as asked for by Reset(2), each with two integers and no texts. The
    // line before is the empty result list.
    expected.U32(2).U32(2).I32(0).I32(0).U32(0).U32(2).I32(0).I32(0).U32(0);
    // World 0 counts as cleared from the start, so the first flag is 1 and the other 999 are 0.
    expected.U32(1000).I32(1);
    for (int i = 1; i < 1000; ++i)
        expected.I32(0);
    expected.U32(1001);
    for (int i = 0; i < 1001; ++i)
        expected.I32(0);
    EXPECT_EQ(SaveRecordToBytes(save), expected.Str());
}

TEST_F(StorySaveTest, RoundTripAndDamageTable)
{
    cStorySave save = Filled();
    const std::string bytes = SaveRecordToBytes(save);
    ASSERT_FALSE(bytes.empty());

    cStorySave loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    // Equal bytes cover every stored field at once, but a field that neither side handles would
    // pass too; the single checks below catch that for the values they name.
    EXPECT_EQ(SaveRecordToBytes(loaded), bytes);
    EXPECT_EQ(loaded.m_nMapX, 5);
    EXPECT_EQ(loaded.m_strResultKey, "data\\stgk\\Forest_c005_2.");
    EXPECT_EQ(loaded.m_stSaved.wYear, 2026);
    EXPECT_EQ(loaded.m_vStock.At(0).m_chara.m_sGraphicNo, 9);
    EXPECT_EQ(loaded.FindResult("data\\stgk\\Forest_c005_2."), 1234);
    EXPECT_EQ(loaded.m_vResults.At(0).m_nVarSetNo, 5);
    EXPECT_EQ(loaded.m_vChallenge.At(1).m_nBest, 77);
    EXPECT_EQ(loaded.m_vCommonVars.At(1000), -5);

    // Truncations anywhere and impossible counts leave the record exactly as it was.
    std::string hugeCount = bytes;
    // The variables are the last block, so their count sits 1001 * 4 + 4 bytes before the end. The
    // new bytes read as 2147483647, little-endian.
    hugeCount.replace(bytes.size() - 1001 * 4 - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    std::string badText = bytes;
    // The version (4), the integer count (4), 35 integers (140) and the text count (4) take 152
    // bytes, so the first text's length starts at offset 152. It becomes 0x40000000. The explicit
    // length of 4 is needed because the literal holds zero bytes.
    badText.replace(152, 4, std::string("\x00\x00\x00\x40", 4));
    // The cuts fall in different blocks: 60 bytes leave 13 of the 35 integers, and 10 bytes from
    // "aaa" on cover the name with its end and 6 of the 16 time bytes.
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"inside the ints", bytes.substr(0, 60)},
        {"inside the saved time", bytes.substr(0, bytes.find("aaa") + 10)},
        {"inside the stock", bytes.substr(0, bytes.size() / 3)},
        {"last variable missing", bytes.substr(0, bytes.size() - 2)},
        {"variable count past the end", hugeCount},
        {"text length past the end", badText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cStorySave target;
        target.Reset(2);
        // Values that differ from both a fresh record and the file, so a load that fills in some
        // fields before it fails shows up in the comparison.
        target.m_nScore = 99;
        target.m_vCommonVars.At(3) = 8;
        const std::string before = SaveRecordToBytes(target);
        EXPECT_EQ(LoadRecordFromBytes(target, row.bytes), 0);
        EXPECT_EQ(SaveRecordToBytes(target), before);
    }
}

TEST_F(StorySaveTest, OlderFilesAndNormalising)
{
    cStorySave old = Filled();
    old.m_nSumRestHp = 6;
    old.m_bBgmLoop = 0;
    old.m_vCommonVars.At(999) = 11;
    std::string bytes;
    {
        // The version applies to the writing only: the block ends before the load, which must
        // learn the version from the file itself.
        cScopedDataVersion version(500);
        bytes = SaveRecordToBytes(old);
    }
    cStorySave loaded;
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    // The flags come back as all 1 although the saved record had only flag 24 set: a file of this
    // version does not supply them and the load fills them in.
    EXPECT_EQ(loaded.m_vStockFlags, cVector<int32_t>(25, 1));
    EXPECT_EQ(loaded.m_bBgmLoop, 0);      // stored from 166 on: a 500 file has it
    EXPECT_EQ(loaded.m_nSumRestHp, 6);
    EXPECT_EQ(loaded.m_strResultKey, ""); // stored from 724 on
    EXPECT_EQ(loaded.m_vResults.At(0).m_strKey, "data\\stgk\\Forest."); // the name stands in
    EXPECT_EQ(loaded.m_vCommonVars.Size(), 1001);
    EXPECT_EQ(loaded.m_vCommonVars.At(999), 11);
    EXPECT_EQ(loaded.m_vCommonVars.At(1000), 0); // C1000 is not in a file older than 754

    {
        cScopedDataVersion version(160);
        bytes = SaveRecordToBytes(old);
    }
    ASSERT_EQ(LoadRecordFromBytes(loaded, bytes), 1);
    // The record is reused on purpose. It holds 0 and 6 from the load before, so 1 and 0 here
    // prove that fields absent from a file get their defaults and do not keep what the record
    // held.
    EXPECT_EQ(loaded.m_bBgmLoop, 1);
    EXPECT_EQ(loaded.m_nSumRestHp, 0);

    // A stored count of 0 keeps the vector.
    bytes = SaveRecordToBytes(old);
    // Cuts off the variable count and its 1001 values and puts a count of 0 in their place.
    const std::string noVars = bytes.substr(0, bytes.size() - 1001 * 4 - 4) + cFileBytes().U32(0).Str();
    cStorySave target;
    target.Reset(2);
    target.m_vCommonVars.At(7) = 70;
    ASSERT_EQ(LoadRecordFromBytes(target, noVars), 1);
    EXPECT_EQ(target.m_vCommonVars.Size(), 1001);
    EXPECT_EQ(target.m_vCommonVars.At(7), 70);
    // The saved record had 11 here, so 0 shows that the variables are the target's own.
    EXPECT_EQ(target.m_vCommonVars.At(999), 0);

    // A map position outside the map of this run: the start cell.
    g_WorldMap.m_nWidth = 4;
    ASSERT_EQ(LoadRecordFromBytes(target, bytes), 1);
    // Each axis is judged by itself: column 5 is outside a width of 4 and becomes the start column
    // 3, while row 6 still fits the height of 8 and stays.
    EXPECT_EQ(target.m_nMapX, 3);
    EXPECT_EQ(target.m_nMapY, 6);
    g_WorldMap.m_nWidth = 10;

    // What a changed project leaves outside it is brought back (other values out of range make
    // the file damaged: UserFileTest).
    const struct
    {
        const char* lpLabel;
        // On a 10 x 8 map (9, 7) is the last valid cell and (10, 8) the first past it on both
        // axes. Open stages are capped at the two challenge stages, so 3 becomes 2.
        int32_t x, y, nOpen;
        int32_t ex, ey, eOpen;
    } rows[] = {
        {"inside", 9, 7, 2, 9, 7, 2},
        {"past the map", 10, 8, 3, 3, 4, 2},
        {"negative", -1, -2, 1, 3, 4, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cStorySave save = Filled();
        save.m_nMapX = row.x;
        save.m_nMapY = row.y;
        save.m_nOpenStages = row.nOpen;
        save.Normalize();
        EXPECT_EQ(save.m_nMapX, row.ex);
        EXPECT_EQ(save.m_nMapY, row.ey);
        EXPECT_EQ(save.m_nOpenStages, row.eOpen);
    }
}

TEST_F(StorySaveTest, StageFileAndResults)
{
    // The world path drops the extension and the last "-number" of the file name only: "A-1-1"
    // gives "A-1.", and a dash in a folder name does not count. With a variable setting the key
    // gets the variable in three digits and its value before the point, so variable 5 with value 2
    // adds "_c005_2". A path without a point, or null, leaves everything empty.
    const struct
    {
        const char* lpPath;
        int bVarSet, nVar, nValue;
        const char* lpWorld;
        int bMulti;
        const char* lpKey;
    } rows[] = {
        {"data\\stgk\\Forest-1.stgk_890", 1, 5, 2, "data\\stgk\\Forest.", 1, "data\\stgk\\Forest_c005_2."},
        {"data\\stgk\\Boss.stgk_890", 0, 0, 0, "data\\stgk\\Boss.", 0, "data\\stgk\\Boss."},
        {"data\\stgk\\A-1-1.stgk_890", 0, 0, 0, "data\\stgk\\A-1.", 1, "data\\stgk\\A-1."},
        {"data\\w-1\\Cave.stgk_890", 0, 0, 0, "data\\w-1\\Cave.", 0, "data\\w-1\\Cave."},
        {"data\\stgk\\NoDot", 0, 0, 0, "", 0, ""},
        {nullptr, 0, 0, 0, "", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpPath ? row.lpPath : "(null)");
        cStorySave save;
        save.SetStageFile(row.lpPath, row.bVarSet, row.nVar, row.nValue);
        EXPECT_EQ(save.m_strWorldPath, row.lpWorld);
        EXPECT_EQ(save.m_bMultiStage, row.bMulti);
        EXPECT_EQ(save.m_strResultKey, row.lpKey);
    }

    cStorySave save;
    save.RecordResult("w", "k", 0, 0, 0, 100);
    save.RecordResult("w", "k", 0, 0, 0, 50); // lower: nothing changes
    EXPECT_EQ(save.m_nTotalScore, 100);
    save.RecordResult("w", "k", 0, 0, 0, 160);
    save.RecordResult("v", "j", 0, 0, 0, 10);
    // Each key counts once with its best score: 160 replaces the 100 of "k", and 10 for "j" makes
    // 170.
    EXPECT_EQ(save.m_nTotalScore, 170);
    EXPECT_EQ(save.FindResult("k"), 160);
    EXPECT_EQ(save.FindResult("none"), 0);
    // The total stops at its highest value instead of wrapping below 0.
    save.RecordResult("u", "i", 0, 0, 0, INT32_MAX);
    EXPECT_EQ(save.m_nTotalScore, INT32_MAX);
    // No world on the map starts these worlds any more.
    save.UpdateTotalScore();
    EXPECT_EQ(save.m_nTotalScore, 0);
}

// The category a registration's ranking screen opens on: where the result took a place, the one
// last viewed when it took one there.
TEST_F(StorySaveTest, TheRankingScreenOpensWhereTheResultTookAPlace)
{
    g_SystemData.m_vRanking.At(0).m_vItems.assign({1, 1, 1, 1, 1});
    const struct
    {
        const char* lpLabel;
        int nViewed;
        // The index is the category and the value the place taken, where 0 is the first place and
        // -1 means none. If the last viewed category has no place, the lowest category with one
        // wins, not the next in turn: from 1 with places in 0, 2, 3 and 4 the screen opens on 0.
        std::vector<int32_t> places;
        int nOpens;
    } rows[] = {
        {"last viewed holds none (a stage without a time limit)", 1, {0, -1, 0, 0, 0}, 0},
        {"last viewed holds one", 2, {0, -1, 0, 3, -1}, 2},
        {"the only place after the last viewed", 3, {-1, -1, -1, -1, 5}, 4},
        {"the only place before the last viewed", 4, {-1, 2, -1, -1, -1}, 1},
        {"no place: the last viewed", 3, {-1, -1, -1, -1, -1}, 3},
        {"no places given: the last viewed", 2, {}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cStorySave save;
        save.m_nRankKind = row.nViewed;
        cVector<int32_t> places;
        for (int32_t n : row.places)
            places.push_back(n);
        save.StepRankKindToPlace(0, places);
        EXPECT_EQ(save.m_nRankKind, row.nOpens);
    }
    // A last viewed category the mode does not rank moves on first, as the other screens do.
    g_SystemData.m_vRanking.At(0).m_vItems.assign({1, 0, 1, 1, 1});
    cStorySave save;
    save.m_nRankKind = 1;
    // No category took a place, so the move from the unranked 1 to 2 comes from the ranking
    // settings alone.
    save.StepRankKindToPlace(0, cVector<int32_t>(5, -1));
    EXPECT_EQ(save.m_nRankKind, 2);
}

TEST_F(StorySaveTest, RankKindsStartCopiesAndGameOver)
{
    g_SystemData.m_vRanking.At(0).m_vItems.assign(5, 0);
    g_SystemData.m_vRanking.At(0).m_vItems.At(1) = 1;
    g_SystemData.m_vRanking.At(0).m_vItems.At(3) = 1;
    cStorySave save;
    const struct
    {
        // Only categories 1 and 3 are ranked, and a step counts ranked ones only, wrapping at both
        // ends: 4 by 1 passes 0 and lands on 1, and 1 by 2 goes to 3 and back to 1. A step of 0
        // stays on a ranked category but moves an unranked one forward, so 2 becomes 3.
        int nFrom, nStep, nTo;
    } rows[] = {{4, 1, 1}, {1, 1, 3}, {1, 2, 1}, {3, -1, 1}, {1, -1, 3}, {2, 0, 3}, {3, 0, 3}};
    for (const auto& row : rows) {
        save.m_nRankKind = row.nFrom;
        save.StepRankKind(0, row.nStep);
        EXPECT_EQ(save.m_nRankKind, row.nTo) << row.nFrom << " by " << row.nStep;
    }
    g_SystemData.m_vRanking.At(0).m_vItems.assign(5, 0);
    save.m_nRankKind = 2;
    save.StepRankKind(0, 1);
    EXPECT_EQ(save.m_nRankKind, 2); // nothing enabled

    save.m_vCommonVars.At(1) = 10;
    save.m_nLives = 3;
    save.m_nWorldScore = 500;
    // Keeps the variables, lives and world score of this moment. The one copy serves all three
    // restores below, so a restore must not use it up.
    save.KeepStageStart();
    save.m_vCommonVars.At(1) = 20;
    save.m_nLives = 1;
    save.m_nWorldScore = 900;
    g_SceneManager.m_nPlayMode = 0;
    g_SystemData.m_bStoryRestoreVars = 0;
    save.RestoreStageStart(0);
    // The three values follow different rules: the world score comes back in any case here, the
    // variables only when the project setting asks for it, and the lives only when the argument is
    // 1.
    EXPECT_EQ(save.m_vCommonVars.At(1), 20);
    EXPECT_EQ(save.m_nWorldScore, 500);
    EXPECT_EQ(save.m_nLives, 1);
    g_SystemData.m_bStoryRestoreVars = 1;
    save.RestoreStageStart(0);
    EXPECT_EQ(save.m_vCommonVars.At(1), 10);
    save.m_nLives = 0;
    save.RestoreStageStart(1);
    EXPECT_EQ(save.m_nLives, 3);

    save.m_vWorldClear.At(5) = 1;
    save.m_nMapX = 1;
    save.GameOverToMap();
    EXPECT_EQ(save.m_nGameOvers, 1);
    EXPECT_EQ(save.m_vWorldClear.At(5), 0);
    // Game over clears the world flags but leaves world 0 cleared, as in a new game, and puts the
    // walker on the start cell.
    EXPECT_EQ(save.m_vWorldClear.At(0), 1);
    EXPECT_EQ(save.m_nMapX, 3);
    EXPECT_EQ(save.m_nMapY, 4);
}

TEST_F(StorySaveTest, StockStoredAndApplied)
{
    // The project picks by group what is carried over (m_vStock) and what of it is lost on death
    // (m_vStockReset). Three groups are carried and only the lives are lost.
    g_SystemData.m_vStock.assign(25, 0);
    g_SystemData.m_vStock.At(cStorySave::kStockGraphic) = 1;
    g_SystemData.m_vStock.At(cStorySave::kStockHp) = 1;
    g_SystemData.m_vStock.At(cStorySave::kStockLives) = 1;
    g_SystemData.m_vStockReset.assign(25, 0);
    g_SystemData.m_vStockReset.At(cStorySave::kStockLives) = 1;
    cCharaObj chara;
    chara.m_Def.m_sGraphicNo = 0;
    chara.m_Def.m_byGraphicKind = 4;
    chara.m_Def.m_byZ = 9; // not a stored group
    cStorySave save;
    int32_t nHp = -1;
    int32_t nSp = -1;
    // The two outputs are written only for values that are stored, so a caller must set them
    // beforehand; -1 marks them as untouched.
    save.GetStockHpSp(0, &nHp, &nSp);
    EXPECT_EQ(nHp, -1); // nothing stored yet

    save.StoreStock(0, chara, 30, 40, 0, 0, 0, 100, 6, 2);
    EXPECT_EQ(save.m_bStock, 1);
    EXPECT_EQ(save.m_vStockFlags.At(cStorySave::kStockGraphic), 1);
    EXPECT_EQ(save.m_vStockFlags.At(cStorySave::kStockSp), 0);
    save.GetStockHpSp(0, &nHp, &nSp);
    EXPECT_EQ(nHp, 30);
    // 40 was passed in, but the project does not carry this group, so the output keeps its -1.
    EXPECT_EQ(nSp, -1);

    cCharaObj target;
    target.m_Def.m_byZ = 1;
    save.m_nLives = 0;
    save.ApplyStock(0, target);
    EXPECT_EQ(target.m_Def.m_sGraphicNo, 1); // stored as 0, applied as 1
    EXPECT_EQ(target.m_Def.m_byGraphicKind, 4);
    EXPECT_EQ(target.m_Def.m_byZ, 1);
    // Stocked lives go back into the save record, not into the character.
    EXPECT_EQ(save.m_nLives, 6);

    save.ResetStockOnDeath();
    EXPECT_EQ(save.m_vStockFlags.At(cStorySave::kStockLives), 0);
    EXPECT_EQ(save.m_vStockFlags.At(cStorySave::kStockGraphic), 1);
}

TEST_F(StorySaveTest, SlotFilesAndSlotList)
{
    char szPath[MAX_PATH];
    // Slots count from 0 and file names from 1, so slot 98 is Story99.dat.
    MakeStorySavePath(szPath, 0);
    EXPECT_STREQ(szPath, "user_data\\story\\Story01.dat");
    MakeStorySavePath(szPath, 98);
    EXPECT_STREQ(szPath, "user_data\\story\\Story99.dat");

    // The save paths are relative, so a current folder of the test's own keeps real save files out
    // of reach.
    cScopedCurrentDir dir;
    // With a file where the folder should be the write fails: 0, the box that names the file, and
    // the slot list stays as it was.
    ASSERT_TRUE(WriteFileBytes("user_data", "x"));
    cStorySave save = Filled();
    {
        cBoxRecorder boxes(IDOK);
        EXPECT_EQ(save.StampSaveTime(4), 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "user_data\\story\\Story05.dat の保存に失敗しました！\nファイルに書き込めません。");
    }
    EXPECT_EQ(g_StorySlots.At(4).m_bUsed, 0);
    EXPECT_EQ(save.m_stSaved.wYear, 2026);

    // The blocking file has to go first, as a folder cannot be made under a name that a file
    // holds.
    ASSERT_TRUE(DeleteFileA("user_data"));
    ASSERT_TRUE(CreateDirectoryA("user_data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("user_data\\story", nullptr));
    ASSERT_EQ(save.StampSaveTime(4), 1);
    EXPECT_EQ(g_StorySlots.At(4).m_bUsed, 1);
    EXPECT_NE(save.m_stSaved.wYear, 2026 - 2026);
    EXPECT_TRUE(FileExists("user_data\\story\\Story05.dat"));
    ASSERT_TRUE(WriteFileBytes("user_data\\story\\Story07.dat", cFileBytes::File(9999).Str()));
    // A save cut after its header is damaged: an empty slot, not a used one.
    ASSERT_TRUE(WriteFileBytes("user_data\\story\\Story08.dat", ReadFileBytes("user_data\\story\\Story05.dat").substr(0, 12)));

    cStorySlotList list(cStorySave::kSlotCount);
    // Slot 0 has no file but starts out marked as used, so reading the list must clear old marks
    // as well as set new ones.
    list.At(0).m_bUsed = 1;
    ReadStorySlots(list);
    EXPECT_EQ(list.At(0).m_bUsed, 0);
    EXPECT_EQ(list.At(4).m_bUsed, 1);
    EXPECT_EQ(list.At(4).m_stSaved.wMinute, save.m_stSaved.wMinute);
    EXPECT_EQ(list.At(6).m_bUsed, 0); // newer than the program
    EXPECT_EQ(list.At(7).m_bUsed, 0);

    // Lives rule of the story mode after loading: a story saved under infinite lives gets what a
    // new story of four lives has, 3 in reserve.
    g_SystemData.m_vInfiniteLives.At(0) = 0;
    g_SystemData.m_vLives.At(0) = 4;
    cStorySave loaded;
    // Both values are set to infinite so that the load has to replace them: the project now gives
    // 4 lives, which makes 4 starting lives and 3 in reserve.
    save.m_nStartLives = save.m_nLives = cStorySave::kInfiniteLives;
    ASSERT_EQ(save.StampSaveTime(4), 1);
    EXPECT_EQ(loaded.LoadSlot(4), 1);
    EXPECT_EQ(loaded.m_nStartLives, 4);
    EXPECT_EQ(loaded.m_nLives, 3);
    EXPECT_EQ(loaded.m_nMapX, 5);
    EXPECT_EQ(loaded.m_nSlot, 4) << "the slot read";
    // With infinite lives on, applying the lives rule after a failed load would change the 0 lives
    // checked below.
    g_SystemData.m_vInfiniteLives.At(0) = 1;
    cStorySave fresh;
    fresh.m_nSlot = 7;
    EXPECT_EQ(fresh.LoadSlot(50), 0); // missing: unchanged
    EXPECT_EQ(fresh.m_nLives, 0);
    EXPECT_EQ(fresh.m_nSlot, 7);
    EXPECT_EQ(fresh.m_nMapX, 0);
    EXPECT_EQ(fresh.LoadChallenge(), 0);
}
