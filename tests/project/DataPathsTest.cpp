/*
 * Pins the fixed paths, file extensions and colour names to their exact text, and checks that ids
 * and counts still select the right entries.
 */
#include "project/DataPaths.h"

#include <gtest/gtest.h>

TEST(DataPathsTest, PathTable)
{
    struct Row
    {
        int nId;
        const char* lpPath;
    };
    const Row rows[] = {
        {0, "data\\"},
        {2, "data\\stgk\\old_ver\\"},
        {kPathSheetSize, "e_data\\SheetSize.dat"},
        {kPathGValInfo, "data\\GValInfo.dat"},
        {kPathDefaultStage, "data\\stgk\\Default.stgk_***"},
        {kPathDbFirst, "data\\database\\AnimeSet.dat"},
        {kPathSystem, "data\\System.dat"},
        {kPathStageByNumber, "data\\stgk\\c"},
        {kPathStorySlot, "user_data\\story\\Story"},
        {48, "user_data\\Window.dat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nId);
        EXPECT_STREQ(row.lpPath, g_PathTable[row.nId]);
    }
    // Ids run from 0 to 48, so the last row above is also the last entry.
    EXPECT_EQ(49, kPathCount);
    EXPECT_STREQ("e_data\\EditConfig.dat", g_PathEditConfig);
}

TEST(DataPathsTest, DatabasePathsPairDataWithTemplate)
{
    EXPECT_STREQ("data\\database\\Anime.dat", DbDataPath(kDbAnime));
    EXPECT_STREQ("data\\database\\Bmp_CharaExc.dat", DbDataPath(kDbCharaBmp));
    EXPECT_STREQ("data\\database\\Bgm.dat", DbDataPath(kDbBgm));
    for (int t = 0; t < kDbTableCount; ++t) {
        SCOPED_TRACE(t);
        const std::string data = DbDataPath(static_cast<DbTableId>(t));
        const std::string templ = DbDefaultPath(static_cast<DbTableId>(t));
        // Dropping the 5 characters of "data\" and putting "default\" in front turns
        // data\database\Anime.dat into default\database\Anime.dat, so both folders must use the
        // same file names.
        EXPECT_EQ("default\\" + data.substr(5), templ);
    }
}

TEST(DataPathsTest, ExtensionsAndColourNames)
{
    EXPECT_STREQ("cpltk", g_ExtCommonPalette);
    EXPECT_STREQ("stgk", g_ExtStage);
    EXPECT_STREQ("pltk", g_ExtStagePalette);
    EXPECT_STREQ("rkg", g_ExtRanking);
    EXPECT_EQ("なし", g_InvincibleColorNames[0]);
    EXPECT_EQ("4色", g_InvincibleColorNames[kInvincibleColorCount - 1]);
    // The table holds one empty entry past its count, which makes this index valid to read.
    EXPECT_EQ("", g_InvincibleColorNames[kInvincibleColorCount]);
}
