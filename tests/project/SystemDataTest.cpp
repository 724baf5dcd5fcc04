/*
 * Checks what a new System data record holds, which bytes a save writes, and what a load makes of
 * current, older and damaged files. Older files come from saving under a lowered data version and
 * loading into a new record, so a value the old layout lacks shows up as whatever the load fills
 * in. Several vectors hold numbered markers, which makes inserted entries stand out from kept
 * ones. Music indexes depend on the size of the global music table, so tests that change the
 * globals use a fixture that puts them back.
 */
#include "project/SystemData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/SystemNames.h"
#include "tests/project/RecordFile.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
// First data version that stores each switch C1 to C41.
const uint32_t kSwitchFrom[cSystemData::kCompatCount] = {
    214, 261, 525, 555, 637, 669, 677, 695, 697, 721, 728, 733, 744, 749, 752, 763, 763, 768, 773, 781, 782,
    783, 793, 805, 808, 818, 818, 819, 822, 827, 831, 833, 837, 839, 841, 845, 845, 845, 845, 861, 875,
};

// Saves the record in the layout of data version nVersion and loads the file into a new record.
cSystemData SaveAsAndLoad(const cTempDir& dir, cSystemData& data, uint32_t nVersion)
{
    // The record is passed non-const because a save can change it: music indexes outside the table
    // become 0 in the record being saved.
    const std::string path = dir.File("System.dat");
    {
        // The inner block ends the scoped version before the load, so the load has to find out the
        // old layout from the file itself.
        cScopedDataVersion old(nVersion);
        EXPECT_TRUE(data.SaveToPath(path.c_str()));
    }
    cSystemData loaded;
    EXPECT_TRUE(loaded.LoadFromPath(path.c_str()));
    return loaded;
}

// Takes just the texts, so a menu can be compared in one step. The shown flags are lost here and
// need their own check.
std::vector<std::string> Texts(const cVector<cSysText>& menu)
{
    std::vector<std::string> texts;
    for (const cSysText& entry : menu)
        texts.push_back(entry.m_strText);
    return texts;
}

// Builds numbered markers: Names(0, 3, "t") gives t0, t1, t2. The number tells where an entry
// stood before a load inserted others.
std::vector<std::string> Names(int nFirst, int nCount, const char* lpPrefix)
{
    std::vector<std::string> names;
    for (int i = nFirst; i < nFirst + nCount; ++i)
        names.push_back(lpPrefix + std::to_string(i));
    return names;
}
} // namespace

TEST(SystemData, NewRecordDefaults)
{
    cSystemData data;
    EXPECT_EQ(data.m_nFont, 60);
    // Index and name are checked together, so a row added or removed in front of this font is
    // noticed although the stored number stays the same.
    EXPECT_EQ(g_SysFontNames[data.m_nFont], "ＭＳ Ｐゴシック");
    EXPECT_EQ(data.m_nScorePer1Up, 100);
    EXPECT_EQ(data.m_nChallengeWorlds, 40);
    EXPECT_EQ(data.m_nInvincibleSpeed, 16);
    EXPECT_EQ(data.m_nDepthDD, 2);
    // Compat counts from 1, like the names C1 to C41, so the loop includes kCompatCount itself.
    for (int n = 1; n <= cSystemData::kCompatCount; ++n)
        EXPECT_EQ(data.Compat(n), 0) << "C" << n;

    // One expected key, in table order. Kind 0 is a key with a number and kind 1, used for
    // FreeStage, a key with a text.
    struct Key
    {
        const char* name;
        int kind;
        int number;
    };
    const Key keys[] = {
        {"Direct3D", 0, 2},     {"WindowMode", 0, 0},      {"Bpp", 0, 0},
        {"VSync", 0, 2},        {"D3D_FontCache", 0, 0},   {"DD_FontCache", 0, 1},
        {"DD_VideoStretch", 0, 0}, {"ShowFps", 0, 1},      {"FreeStage", 1, 0},
        {"English", 0, 0},      {"Midi_DirectMusic", 0, 1},
    };
    // Asserted before the loop, since a shorter table would be indexed past its end.
    ASSERT_EQ(data.m_vIniKeys.size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i].name);
        EXPECT_EQ(data.m_vIniKeys[i].m_strKey, keys[i].name);
        EXPECT_EQ(data.m_vIniKeys[i].m_nKind, keys[i].kind);
        EXPECT_EQ(data.m_vIniKeys[i].m_nDefault, keys[i].number);
        EXPECT_EQ(data.m_vIniKeys[i].m_strDefault, "");
    }

    EXPECT_EQ(data.m_vStock, (cVector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0}));
    ASSERT_EQ(data.m_vStockReset.size(), 25u);
    // With flags of 0 or 1, a sum of 2 means that both are set.
    EXPECT_EQ(data.m_vStockReset[11] + data.m_vStockReset[12], 2);
    EXPECT_EQ(data.m_vLives, (cVector<int32_t>{5, 5, 5, 99}));
    ASSERT_EQ(data.m_vHud.size(), 5u);
    EXPECT_EQ(data.m_vHud[4].m_strText, "人");
    EXPECT_EQ(data.m_vHud[1].m_nDigits, 3);
    ASSERT_EQ(data.m_vRanking.size(), 4u);
    EXPECT_EQ(data.m_vRanking[2].m_bRanking, 1);
    EXPECT_EQ(data.m_vRanking[2].m_vItems, (cVector<uint8_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(data.m_vRanking[3].m_bRanking, 0);
    EXPECT_EQ(data.m_vRanking[3].m_vItems, (cVector<uint8_t>{0, 0, 0, 0, 0}));
    ASSERT_EQ(data.m_vTerms.size(), 29u);
    EXPECT_EQ(data.m_vTerms[16], "保存先が不明です！一度は「セーブ」して下さい！");
    EXPECT_EQ(data.m_vTerms[28], "F3キーでランキングへ登録");
    EXPECT_EQ(data.m_vSounds.size(), 17u);
    EXPECT_EQ(Texts(data.m_vMapMenu), (std::vector<std::string>{"セーブ", "オートセーブ", "もどる", "タイトルへ"}));
    // An empty text does not hide the entry: the shown flag is separate and is 1 here.
    EXPECT_EQ(data.m_vOptionMenu.at(0).m_strText, "");
    EXPECT_EQ(data.m_vOptionMenu.at(0).m_bShown, 1);
    EXPECT_EQ(data.m_vRankKinds.at(3), "自動登録（登録名固定）");
}

TEST(SystemData, GoldenHeadOfTheFile)
{
    cTempDir dir;
    cSystemData data;
    // The markers are easy to find again in the bytes: 7 is the first member after the count, and
    // 9 is the last plain one.
    data.m_strTitle = "abc";
    data.m_bClear1Up = 7;
    data.Compat(41) = 1;
    data.m_bFreeStageToTitle = 9;
    const std::string bytes = SaveRecordBytes(dir, data);
    // 81 plain members: 78 of four bytes and the three colour bytes.
    const std::string head = cFileBytes().U32(81).U32(7).U32(100).U32(0).U32(1).Str();
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The count takes 4 bytes, the wide members 78 * 4 = 312 and the colours 3, so the plain part
    // ends at offset 319.
    const size_t nPlainEnd = 4 + 78 * 4 + 3;
    // The plain part ends with C41, the two colour depths and member 83; the title follows.
    EXPECT_EQ(bytes.substr(nPlainEnd - 12, 12), cFileBytes().U32(0).U32(2).U32(9).Str());
    // The four bytes in front of those twelve, from offset 303, hold C41, which was set to 1
    // above.
    EXPECT_EQ(bytes.substr(nPlainEnd - 16, 4), cFileBytes().U32(1).Str());
    // A count of 1 takes 4 bytes and the text 8: a 4-byte length, three letters and an ending
    // byte. V1 therefore starts at offset 331.
    EXPECT_EQ(bytes.substr(nPlainEnd, 12), cFileBytes().U32(1).Text("abc").Str());
    // V1 follows the registered part.
    EXPECT_EQ(bytes.substr(nPlainEnd + 12, 6), cFileBytes().U32(25).U8(1).U8(1).Str());
    // V15 ends the file: its last key is "Midi_DirectMusic", a number with default 1.
    const std::string tail = cFileBytes().U32(2).U32(0).U32(1).U32(2).Text("Midi_DirectMusic").Text("").Str();
    // Measured from the end, so the check does not depend on the length of the vectors in between.
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(SystemData, RoundTripKeepsEveryValue)
{
    cTempDir dir;
    cSystemData data;
    data.m_strTitle = "ゲーム";
    // 121 replaces the default 60, and C17 below changes from 0 to 1, so a load that left the new
    // record as it was would be noticed.
    data.m_nFont = 121;
    data.m_byTransGreen = 200;
    data.Compat(17) = 1;
    data.m_vTerms[3] = "";
    data.m_vSounds[16] = "se\\rank.wav";
    data.m_vHud[2].m_nBarThreshold = 40;
    data.m_vRanking[1].m_vItems[4] = 0;
    data.m_vIniKeys[8].m_strDefault = "data\\stgk\\op.stgk";
    data.m_vMusicLoop[3] = 0;
    const std::string bytes = SaveRecordBytes(dir, data);
    cSystemData loaded;
    ASSERT_TRUE(LoadRecordBytes(dir, kDataVersionForTests, bytes, loaded));
    // Comparing a second save covers whatever the file holds without naming it. A value left out
    // by the save would be absent from both byte strings, so two values are also checked in the
    // loaded record.
    EXPECT_EQ(SaveRecordBytes(dir, loaded), bytes);
    EXPECT_EQ(loaded.m_vIniKeys[8].m_strDefault, "data\\stgk\\op.stgk");
    EXPECT_EQ(loaded.Compat(17), 1);
}

TEST(SystemData, SwitchesOfOlderFiles)
{
    cTempDir dir;
    cSystemData data;
    for (int n = 1; n <= cSystemData::kCompatCount; ++n) {
        SCOPED_TRACE(testing::Message() << "C" << n);
        // The table starts with C1 at element 0, hence n - 1.
        const uint32_t nFrom = kSwitchFrom[n - 1];
        // The record holds 0 in its switches, while a file that lacks one normally loads as 1.
        // That makes the limit visible: C1 is 0 from a file of version 214 and 1 from one of 213.
        EXPECT_EQ(SaveAsAndLoad(dir, data, nFrom).Compat(n), 0);
        // The file just below the first version that stores the switch.
        int nExpected = 1;
        if (n == 5)
            nExpected = 0; // 617 to 636 give 0
        EXPECT_EQ(SaveAsAndLoad(dir, data, nFrom - 1).Compat(n), nExpected);
    }
    // Samples where the value filled in depends on the version. C5 is 1 at 616 but 0 at 620. C32
    // is 0 at 816 and 1 at 817, and at 833 it is 0 again because the file now stores the switch.
    struct Row
    {
        uint32_t version;
        int sw;
        int expected;
    };
    const Row rows[] = {
        {620, 5, 0}, {600, 5, 1}, {616, 5, 1}, {650, 39, 0}, {700, 39, 1}, {656, 39, 1},
        {825, 32, 1}, {817, 32, 1}, {816, 32, 0}, {833, 32, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " C" << row.sw);
        EXPECT_EQ(SaveAsAndLoad(dir, data, row.version).Compat(row.sw), row.expected);
    }
}

TEST(SystemData, MembersOfOlderFiles)
{
    cTempDir dir;
    cSystemData data;
    // Set to 1 because the version 100 file is expected to lose them: a 1 that came through the
    // load would fail the checks for 0 below.
    data.m_bEvenSpacing = 1;
    data.m_bTestFlowsAlways = 1;
    data.m_nBitmapFormat = 1;
    data.m_bStoryMapFromPause = 1;
    data.m_vStock.clear();
    // 22 is the length V1 has in a file this old. The load inserts from the back to the front;
    // inserting at 9 first would shift the later places 14 and 16. Three insertions bring the 22
    // entries to 25.
    for (uint8_t i = 1; i <= 22; ++i)
        data.m_vStock.push_back(i);

    cSystemData v100 = SaveAsAndLoad(dir, data, 100);
    EXPECT_EQ(v100.m_bTestFlowsAlways, 0);
    EXPECT_EQ(v100.m_bGameModeBmp, 0);
    EXPECT_EQ(v100.m_bEvenSpacing, 0);
    EXPECT_EQ(v100.m_bStoryHighScore, 1);
    EXPECT_EQ(v100.m_bClear1Up, 1);
    EXPECT_EQ(v100.m_nBitmapFormat, 0);
    EXPECT_EQ(v100.m_byTransGreen, 177);
    EXPECT_EQ(v100.m_bStoryMapAfterDeath, 0);
    EXPECT_EQ(v100.m_bTestRestoreVars, 1);
    EXPECT_EQ(v100.m_bStoryRetryCleared, 0);
    EXPECT_EQ(v100.m_bInvincibleColorAnime, 1);
    EXPECT_EQ(v100.m_vInfiniteLives, (cVector<int32_t>{0, 0, 0, 1}));
    // The filled-in vector has its full length but holds just zeros, unlike a new record, where
    // entries 11 and 12 are set.
    EXPECT_EQ(v100.m_vStockReset, cVector<uint8_t>(25, 0));
    EXPECT_EQ(v100.m_bHidden47, 1);
    // V1 (22 entries): 1 inserted at 16, then 0 at 14, then 0 at 9.
    EXPECT_EQ(v100.m_vStock, (cVector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 0, 15, 16, 1,
                                               17, 18, 19, 20, 21, 22}));
    EXPECT_EQ(v100.m_bStoryMapFromPause, 0);
    EXPECT_EQ(v100.m_bStorySaveFirst, 0);
    EXPECT_EQ(v100.m_bSpacePause, 1);
    EXPECT_EQ(v100.m_nDrawType, 1);
    EXPECT_EQ(v100.m_nDepthDD, 2);
    ASSERT_EQ(v100.m_vHud.size(), 5u);
    EXPECT_EQ(v100.m_vHud[3].m_nBarThreshold, 33);
    EXPECT_EQ(v100.m_vHud[3].m_nBarUnit, cSysEntry::kUnitPercent);
    EXPECT_EQ(v100.m_vHud[3].m_bNumber, 1);

    // A bitmap format of 24 bits keeps the colour animation off for files 187 to 288.
    EXPECT_EQ(SaveAsAndLoad(dir, data, 288).m_bInvincibleColorAnime, 0);
    // From 880 on member 83 is stored; below it the value in memory stays.
    data.m_bFreeStageToTitle = 1;
    // The receiving record is new and holds 0, so 0 here shows that the file of version 879 did
    // not carry the 1.
    EXPECT_EQ(SaveAsAndLoad(dir, data, 879).m_bFreeStageToTitle, 0);
    EXPECT_EQ(SaveAsAndLoad(dir, data, 880).m_bFreeStageToTitle, 1);
}

TEST(SystemData, TermsAndMenusOfVersion168)
{
    cTempDir dir;
    cSystemData data;
    // The 21 stored terms have to become 29: two are inserted after t7, three after t11 and three
    // after t16.
    data.m_vTerms = Names(0, 21, "t");
    // m1 is the hidden entry. The auto save entry pushes it from place 1 to place 2, and its flag
    // has to move with it.
    data.m_vMapMenu = {cSysText(1, "m0"), cSysText(0, "m1"), cSysText(1, "m2")};
    data.m_vStock.clear();
    // 23 entries this time: the 1 that a version 100 file gets at place 16 is not inserted here,
    // so two zeros are enough to reach 25.
    for (uint8_t i = 1; i <= 23; ++i)
        data.m_vStock.push_back(i);
    cSystemData loaded = SaveAsAndLoad(dir, data, 168);

    EXPECT_EQ(Texts(loaded.m_vMapMenu), (std::vector<std::string>{"m0", "オートセーブ", "m1", "m2"}));
    EXPECT_EQ(loaded.m_vMapMenu[2].m_bShown, 0);
    std::vector<std::string> expected = Names(0, 8, "t");
    for (const char* lpTerm : {"残りHP", "残りSP", "t8", "t9", "t10", "t11", "オートセーブＯＮ", "オートセーブＯＦＦ",
                               "保存先が不明です！一度は「セーブ」して下さい！", "t12", "t13", "t14", "t15", "t16",
                               "マップへ戻る", "リトライ", "マップへ戻る", "t17", "t18", "t19", "t20"})
        expected.push_back(lpTerm);
    EXPECT_EQ(std::vector<std::string>(loaded.m_vTerms.begin(), loaded.m_vTerms.end()), expected);
    // V1 (23 entries in 168): 0 inserted at 14 (below 201), then 0 at 9 (below 210).
    EXPECT_EQ(loaded.m_vStock, (cVector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 0, 15,
                                                 16, 17, 18, 19, 20, 21, 22, 23}));
}

TEST(SystemData, IniKeysOfVersion280)
{
    cTempDir dir;
    cSystemData data;
    // Five keys are stored and six are inserted around them, which moves Bpp from place 1 to 2 and
    // FreeStage from 4 to 8.
    data.m_vIniKeys = {cSysIniKey::Number("WindowMode", 1), cSysIniKey::Number("Bpp", 16),
                       cSysIniKey::Number("VSync", 3), cSysIniKey::Number("ShowFps", 0),
                       cSysIniKey::Text("FreeStage", "op")};
    cSystemData loaded = SaveAsAndLoad(dir, data, 280);
    std::vector<std::string> names;
    for (const cSysIniKey& key : loaded.m_vIniKeys)
        names.push_back(key.m_strKey);
    EXPECT_EQ(names, (std::vector<std::string>{"Direct3D", "WindowMode", "Bpp", "VSync", "D3D_FontCache",
                                                "DD_FontCache", "DD_VideoStretch", "ShowFps", "FreeStage",
                                                "English", "Midi_DirectMusic"}));
    // The inserted Direct3D key gets 1 for an old project, not the 2 of a new record.
    EXPECT_EQ(loaded.m_vIniKeys[0].m_nDefault, 1);
    EXPECT_EQ(loaded.m_vIniKeys[2].m_nDefault, 16);
    // The stored 3 is changed to 2 by the load, while the 16 of Bpp above comes through as it was.
    EXPECT_EQ(loaded.m_vIniKeys[3].m_nDefault, 2);
    EXPECT_EQ(loaded.m_vIniKeys[5].m_nDefault, 1);
    EXPECT_EQ(loaded.m_vIniKeys[8].m_strDefault, "op");
    EXPECT_EQ(loaded.m_vIniKeys[10].m_nDefault, 1);
}

TEST(SystemData, VectorsAnOlderFileLacksKeepTheirValues)
{
    cTempDir dir;
    cSystemData data;
    data.m_vRanking[0].m_bRanking = 0;
    data.m_vRanking[0].m_vItems[3] = 0;
    // SaveAsAndLoad does not fit here, because the receiving record has to be changed before the
    // load.
    const std::string path = dir.File("System.dat");
    {
        cScopedDataVersion old(185);
        ASSERT_TRUE(data.SaveToPath(path.c_str()));
    }
    cSystemData loaded;
    loaded.m_vRanking[1].m_bRanking = 0;
    ASSERT_TRUE(loaded.LoadFromPath(path.c_str()));
    // The 1 comes from the new record, although the saved one had 0 there, and the 0 of entry 1
    // was set just before the load. Both survive because the file has no such vector.
    EXPECT_EQ(loaded.m_vRanking[0].m_bRanking, 1);
    EXPECT_EQ(loaded.m_vRanking[1].m_bRanking, 0);
    EXPECT_EQ(loaded.m_vRanking[0].m_vItems, (cVector<uint8_t>{1, 1, 1, 1, 1}));
}

TEST(SystemData, DamagedFilesFailAndLeaveTheRecord)
{
    cTempDir dir;
    cSystemData data;
    data.m_strTitle = "damaged";
    const std::string good = SaveRecordBytes(dir, data);
    // Offset of the V1 count: 319 for the plain part, 4 for the count of texts, 4 for the length
    // of the title and 8 for "damaged" with its ending byte, 335 in all. A title of another length
    // moves it.
    const size_t nV1 = 4 + 78 * 4 + 3 + 4 + 4 + 8;
    struct Row
    {
        const char* label;
        std::string bytes;
    };
    // The cuts fall inside the 319 plain bytes, six entries into V1 and three bytes before the
    // end. The last row replaces the 4 count bytes with 4294967280 and keeps the rest, so the
    // count asks for far more entries than the file can hold.
    const Row rows[] = {
        {"empty", ""},
        {"cut in the plain part", good.substr(0, 100)},
        {"cut in V1", good.substr(0, nV1 + 10)},
        {"cut in the last key", good.substr(0, good.size() - 3)},
        {"huge V1 count", good.substr(0, nV1) + cFileBytes().U32(0xFFFFFFF0).Str() + good.substr(nV1 + 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cSystemData loaded;
        loaded.m_strTitle = "before";
        EXPECT_FALSE(LoadRecordBytes(dir, kDataVersionForTests, row.bytes, loaded));
        // In the last three rows the title "damaged" is intact in front of the damage, yet it must
        // not reach the record: a failed load changes nothing, not even the parts it could read.
        EXPECT_EQ(loaded.m_strTitle, "before");
        EXPECT_EQ(loaded.m_vStock.size(), 25u);
    }
}

TEST(SystemData, LoadRepairsLengthsAndIndexes)
{
    cTempDir dir;
    cSystemData data;
    // 500 lies past the font table and comes back as its last index; -3 lies below the depth table
    // and comes back as 0.
    data.m_nFont = 500;
    data.m_nDepthDD = -3;
    data.m_vTerms.resize(40, "x");
    // Direct3D, WindowMode and Bpp remain. The load has to add the other eight in table order,
    // beginning with VSync.
    data.m_vIniKeys.resize(3);
    data.m_vSounds.clear();
    data.m_vRanking[2].m_vItems.resize(2);
    data.m_vHud.resize(1);
    cSystemData loaded;
    ASSERT_TRUE(LoadRecordBytes(dir, kDataVersionForTests, SaveRecordBytes(dir, data), loaded));
    EXPECT_EQ(loaded.m_nFont, kSysFontCount - 1);
    EXPECT_EQ(loaded.m_nDepthDD, 0);
    // Lists are brought to their fixed lengths from both sides: 40 terms are cut to 29, and the
    // empty sound list grows to 17.
    EXPECT_EQ(loaded.m_vTerms.size(), 29u);
    EXPECT_EQ(loaded.m_vSounds.size(), 17u);
    EXPECT_EQ(loaded.m_vRanking[2].m_vItems.size(), 5u);
    ASSERT_EQ(loaded.m_vIniKeys.size(), 11u);
    EXPECT_EQ(loaded.m_vIniKeys[2].m_strKey, "Bpp");
    EXPECT_EQ(loaded.m_vIniKeys[3].m_strKey, "VSync");
    ASSERT_EQ(loaded.m_vHud.size(), 5u);
    // This entry was cut off before the save, so its text can come just from the defaults that
    // fill the gap.
    EXPECT_EQ(loaded.m_vHud[4].m_strText, "人");
}

// Restores the global database and System data after a test that changes them.
class SystemDataGlobals : public ::testing::Test
{
protected:
    // A failed ASSERT leaves the test body early, but the fixture is still destroyed, so the
    // globals are put back in that case too.
    ~SystemDataGlobals() override
    {
        g_Database = m_Database;
        g_SystemData = m_SystemData;
    }

private:
    // The copies are taken when the fixture is constructed, which is before the test body can
    // change the globals.
    cDatabase m_Database = g_Database;
    cSystemData m_SystemData = g_SystemData;
};

TEST_F(SystemDataGlobals, MusicIndexOutsideTheMusicTableIsSavedAsZero)
{
    cTempDir dir;
    // Ten entries make 0 to 9 the valid indexes, so 12 and 10 become 0 while 9 and 3 stay.
    g_Database.m_Bgms.resize(10);
    cSystemData data;
    data.m_vMusic = {12, 9, 10, 3};
    const std::string bytes = SaveRecordBytes(dir, data);
    // The save repairs the record in memory as well as the bytes it writes.
    EXPECT_EQ(data.m_vMusic, (cVector<int32_t>{0, 9, 0, 3}));
    // The same indexes are checked when a file is read.
    g_Database.m_Bgms.resize(4);
    // With four entries in the table, the stored 9 is now outside too and becomes 0; 3 is the last
    // valid index.
    cSystemData loaded;
    ASSERT_TRUE(LoadRecordBytes(dir, kDataVersionForTests, bytes, loaded));
    EXPECT_EQ(loaded.m_vMusic, (cVector<int32_t>{0, 0, 0, 3}));
}

// The project load reads the database before System.dat, whose music indexes depend on it.
TEST_F(SystemDataGlobals, ProjectLoadReadsTheDatabaseFirst)
{
    cScopedCurrentDir current;
    // CreateDirectoryA makes one level per call, so the outer folder has to come first.
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("data\\database", nullptr));
    // The table needs its ten entries before System.dat is saved, or the save itself would turn
    // the 9 into 0.
    g_Database.m_Bgms.resize(10);
    ASSERT_TRUE(g_Database.Save());
    g_SystemData.m_vMusic = {9, 1, 0, 0};
    ASSERT_TRUE(g_SystemData.SaveToPath(g_PathTable[kPathSystem]));

    g_Database = cDatabase();
    g_SystemData = cSystemData();
    // Makes sure the test can fail: with fewer than ten entries, reading System.dat before the
    // database would turn the 9 into 0.
    ASSERT_LT(g_Database.m_Bgms.Size(), 10);
    cBoxRecorder boxes;
    ASSERT_TRUE(LoadDatabaseAndSystemData());
    EXPECT_EQ(g_Database.m_Bgms.Size(), 10);
    EXPECT_EQ(g_SystemData.m_vMusic, (cVector<int32_t>{9, 1, 0, 0}));
    EXPECT_EQ(boxes.Count(), 0u);

    // A missing System.dat is reported and stops the load; the record keeps its values.
    ASSERT_TRUE(DeleteFileA(g_PathTable[kPathSystem]));
    g_SystemData.m_strTitle = "kept";
    EXPECT_FALSE(LoadDatabaseAndSystemData());
    ASSERT_EQ(boxes.Count(), 1u);
    // rfind with start 0 tests that the text begins with this message and leaves open what
    // follows.
    EXPECT_EQ(boxes.Last().text.rfind("data\\System.dat の読み込みに失敗しました！", 0), 0u);
    EXPECT_EQ(g_SystemData.m_strTitle, "kept");
}

TEST(SystemData, MusicIndexesOutsideTheTableBecomeZero)
{
    cSystemData data;
    data.m_vMusic = {12, 9, -1, 10};
    // An index equal to the count is already outside, so 10 becomes 0 like 12 and -1, and 9 stays.
    data.ClampMusic(10);
    EXPECT_EQ(data.m_vMusic, (cVector<int32_t>{0, 9, 0, 0}));
    data.m_vMusic = {1, 0, 0, 0};
    // An empty table has no valid index; 0 is still the value written.
    data.ClampMusic(0);
    EXPECT_EQ(data.m_vMusic, (cVector<int32_t>{0, 0, 0, 0}));
}

TEST(SystemNames, TablesEndWhereTheirCountsSay)
{
    // Comparing the tables with their constants catches a name added or removed on one side. The
    // fixed rows below tie a stored index to its name.
    EXPECT_EQ(CountNames(g_SysFontNames), kSysFontCount);
    EXPECT_EQ(g_SysFontNames[121], "Sydnie");
    EXPECT_EQ(CountNames(g_SysDrawTypeNames), kSysDrawTypeCount);
    EXPECT_EQ(CountNames(g_SysBitmapFormatNames), kSysBitmapFormatCount);
    EXPECT_EQ(CountNames(g_SysDepthNamesDD), kSysDepthCountDD);
    EXPECT_EQ(g_SysDepthNamesDD[2], "8bit(256色)");
    EXPECT_EQ(CountNames(g_SysDepthNamesD3D), kSysDepthCountD3D);
}
