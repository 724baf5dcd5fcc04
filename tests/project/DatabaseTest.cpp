#include "project/Database.h"

#include <gtest/gtest.h>

#include "project/Globals.h"
#include "tests/support/FileBytes.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

const DbTableId kAllTables[] = {kDbAnimeSet, kDbAnime,     kDbCharaBmp, kDbSwordType, kDbEffect,
                                kDbCharaEffect, kDbScrEffect, kDbPicture, kDbSound,     kDbBgm};

// A project folder with an empty data\database\ as the current folder.
class DatabaseTest : public ::testing::Test
{
protected:
    DatabaseTest()
    {
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("data\\database", nullptr);
    }

    static std::string Bytes(DbTableId table) { return ReadFileBytes(DbDataPath(table)); }

    // A database whose every table differs from the defaults.
    static void Fill(cDatabase& db)
    {
        db.m_AnimeSets.resize(3);
        db.m_AnimeSets[2].m_Entries[1].m_Frames.resize(4);
        db.m_AnimeSets[2].m_nFlightOffset = 12;
        db.m_Animes.resize(5);
        db.m_Animes[4].m_Name = "歩く";
        db.m_CharaBmps[1].m_nGiantSize = 7;
        db.m_SwordTypes[0].m_Positions.resize(6);
        db.m_Effects[1].m_Frames.clear();
        db.m_CharaEffects[1].m_nType = 16;
        db.m_CharaEffects[1].m_anParams[2] = 4;
        db.m_ScrEffects.resize(4);
        db.m_ScrEffects[3].m_nType = 13;
        db.m_Pictures[1].m_Path = "bmp\\p.bmp";
        db.m_Sounds.resize(10);
        db.m_Bgms[1].m_nVolume = 0;
    }

    cScopedCurrentDir m_Dir;
};

} // namespace

// The global database is built before the program starts and already holds a new database.
TEST(DatabaseGlobalTest, BuiltWithTheDefaultsBeforeTheProgramStarts)
{
    ASSERT_EQ(2, g_Database.m_Animes.Size());
    EXPECT_EQ("なし", g_Database.m_Animes[0].m_Name);
    EXPECT_EQ(4, g_Database.m_AnimeSets[0].m_Entries.Size());
    EXPECT_EQ(100, g_Database.m_Bgms[1].m_nVolume);
    EXPECT_TRUE(g_GValInfo.empty());
}

TEST_F(DatabaseTest, NewDatabaseWritesTheTenFiles)
{
    cDatabase db;
    EXPECT_EQ(1, db.Save());
    const std::uint32_t counts[kDbTableCount] = {1, 2, 2, 1, 2, 2, 2, 2, 2, 2};
    for (DbTableId table : kAllTables) {
        SCOPED_TRACE(DbDataPath(table));
        const std::string bytes = Bytes(table);
        EXPECT_EQ(890u, U32At(bytes, 0));
        EXPECT_EQ(counts[table], U32At(bytes, 4));
    }
    const std::string anime = Bytes(kDbAnime);
    const std::string none = cFileBytes().Text("なし").Str();
    const std::string action = cFileBytes().Text("アクションA").Str();
    EXPECT_NE(std::string::npos, anime.find(none));
    EXPECT_NE(std::string::npos, anime.find(action, anime.find(none)));
    EXPECT_EQ(0, db.m_CharaEffects[0].m_nType);
    EXPECT_EQ(1, db.m_CharaEffects[1].m_nType);
}

// A save of only what changed rewrites the tables whose values differ from their files, and the
// tables whose files are missing or cannot be read; a table whose file holds its values keeps the
// file as it is, also one of an older data version.
TEST_F(DatabaseTest, SaveOfWhatChangedKeepsTheFilesThatHoldTheirValues)
{
    cDatabase db;
    Fill(db);
    ASSERT_EQ(1, db.Save());
    std::string sound = Bytes(kDbSound);
    sound[0] = static_cast<char>(889 & 0xFF);
    sound[1] = static_cast<char>(889 >> 8);
    ASSERT_TRUE(WriteFileBytes(DbDataPath(kDbSound), sound));
    ASSERT_TRUE(DeleteFileA(DbDataPath(kDbPicture)));
    ASSERT_TRUE(WriteFileBytes(DbDataPath(kDbEffect), "junk"));
    // Every file dated back, so that a write shows in its time.
    SYSTEMTIME day = {};
    day.wYear = 2001;
    day.wMonth = 2;
    day.wDay = 3;
    FILETIME old = {};
    ASSERT_TRUE(SystemTimeToFileTime(&day, &old));
    const auto written = [&](DbTableId table) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        return GetFileAttributesExA(DbDataPath(table), GetFileExInfoStandard, &data) &&
               CompareFileTime(&data.ftLastWriteTime, &old) != 0;
    };
    for (DbTableId table : kAllTables) {
        HANDLE h = CreateFileA(DbDataPath(table), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            SetFileTime(h, nullptr, nullptr, &old);
            CloseHandle(h);
        }
    }

    db.m_Animes[4].m_Name = "走る";
    db.m_CharaEffects[0].m_nType = 5; // the save puts kind 0 back, as the file holds it
    ASSERT_EQ(1, db.Save(nullptr, 1));
    for (DbTableId table : kAllTables) {
        SCOPED_TRACE(DbDataPath(table));
        const bool bWritten = table == kDbAnime || table == kDbPicture || table == kDbEffect;
        EXPECT_EQ(bWritten, written(table));
        EXPECT_EQ(table == kDbSound ? 889u : 890u, U32At(Bytes(table), 0));
    }
    EXPECT_EQ(sound, Bytes(kDbSound));
    cDatabase reread;
    ASSERT_EQ(1, reread.Load());
    EXPECT_EQ("走る", reread.m_Animes[4].m_Name);
    EXPECT_EQ(0, reread.m_CharaEffects[0].m_nType);
}

// Every table written at 890 and loaded back is written again byte for byte.
TEST_F(DatabaseTest, RoundTripIsByteIdentical)
{
    cDatabase db;
    Fill(db);
    ASSERT_EQ(1, db.Save());
    std::string first[kDbTableCount];
    for (DbTableId table : kAllTables)
        first[table] = Bytes(table);

    cDatabase loaded;
    ASSERT_EQ(1, loaded.Load());
    EXPECT_EQ(5, loaded.m_Animes.Size());
    EXPECT_EQ(10, loaded.m_Sounds.Size());
    EXPECT_EQ(16, loaded.m_CharaEffects[1].m_nType);
    ASSERT_EQ(1, loaded.Save());
    for (DbTableId table : kAllTables) {
        SCOPED_TRACE(DbDataPath(table));
        EXPECT_EQ(first[table], Bytes(table));
    }
}

// A missing table stops the load there: earlier tables are read, later ones keep what they held.
TEST_F(DatabaseTest, MissingTableStopsTheLoadAndIsReported)
{
    cDatabase source;
    Fill(source);
    ASSERT_EQ(1, source.Save());
    ASSERT_TRUE(DeleteFileA(DbDataPath(kDbEffect)));

    cDatabase db;
    cBoxRecorder boxes;
    EXPECT_EQ(0, db.Load());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(0u, boxes.Last().text.find("data\\database\\Effect.dat の読み込みに失敗しました！"));
    EXPECT_EQ(3, db.m_AnimeSets.Size());
    EXPECT_EQ(5, db.m_Animes.Size());
    EXPECT_EQ(6, db.m_SwordTypes[0].m_Positions.Size());
    EXPECT_EQ(1, db.m_Effects[1].m_Frames.Size());
    EXPECT_EQ(1, db.m_CharaEffects[1].m_nType);
    EXPECT_EQ(2, db.m_ScrEffects.Size());
    EXPECT_EQ(2, db.m_Sounds.Size());
    EXPECT_EQ(100, db.m_Bgms[1].m_nVolume);
}

// A damaged table fails cleanly: reported by its path, the table keeps what it held.
TEST_F(DatabaseTest, DamagedTableFailsCleanly)
{
    cDatabase source;
    Fill(source);
    ASSERT_EQ(1, source.Save());
    const std::string good = Bytes(kDbSound);
    const struct
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"cut in the last entry", good.substr(0, good.size() - 3)},
        {"cut in the count", good.substr(0, 6)},
        {"count beyond the file", cFileBytes::File(890).U32(0x7FFFFFFF).Str() + good.substr(8)},
        {"negative count", cFileBytes::File(890).U32(0xFFFFFFFF).Str() + good.substr(8)},
        {"bad text length", cFileBytes::File(890).U32(1).U32(1).I32(0).U32(2).U32(0xFFFFFFF0).Str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_TRUE(WriteFileBytes(DbDataPath(kDbSound), row.bytes));
        cDatabase db;
        db.m_Sounds[1].m_Name = "keep";
        cBoxRecorder boxes;
        EXPECT_EQ(0, db.Load());
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(boxes.Last().text, "data\\database\\Sound.dat の読み込みに失敗しました！"
                                     "\nファイルが壊れています（途中で切れているか、読めない値があります）。");
        ASSERT_EQ(2, db.m_Sounds.Size());
        EXPECT_EQ("keep", db.m_Sounds[1].m_Name);
        EXPECT_EQ(5, db.m_Animes.Size()); // read before the damaged table
    }
}

TEST_F(DatabaseTest, SwordTypesCutTo128Below828)
{
    struct Row
    {
        std::uint32_t nVersion;
        int nStored;
        int nExpected;
    };
    const Row rows[] = {{827, 200, 128}, {828, 200, 200}, {827, 100, 100}};
    cDatabase base;
    ASSERT_EQ(1, base.Save());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        {
            cScopedDataVersion version(row.nVersion);
            cVector<cDbSwordType> swords(static_cast<std::size_t>(row.nStored));
            ASSERT_EQ(1, cDatabase::SaveTable(swords, DbDataPath(kDbSwordType)));
        }
        cDatabase db;
        ASSERT_EQ(1, db.Load());
        EXPECT_EQ(row.nExpected, db.m_SwordTypes.Size());
    }
}

// Members an older file lacks get their defaults, whatever the table held before the load.
TEST_F(DatabaseTest, OlderTableGivesDefaultsNotPreviousValues)
{
    cDatabase db;
    ASSERT_EQ(1, db.Save());
    {
        cScopedDataVersion version(813);
        cVector<cDbBgm> bgms(2);
        ASSERT_EQ(1, cDatabase::SaveTable(bgms, DbDataPath(kDbBgm)));
    }
    db.m_Bgms[0].m_nVolume = 40;
    db.m_Bgms[1].m_nVolume = 40;
    ASSERT_EQ(1, db.Load());
    ASSERT_EQ(2, db.m_Bgms.Size());
    EXPECT_EQ(100, db.m_Bgms[0].m_nVolume);
    EXPECT_EQ(100, db.m_Bgms[1].m_nVolume);
}

TEST_F(DatabaseTest, EntryZeroOfTheEffectTablesHasNoType)
{
    cDatabase db;
    ASSERT_EQ(1, db.Save());
    cVector<cDbCharaEffect> effects(2);
    effects[0].m_nType = 5;
    effects[1].m_nType = 5;
    ASSERT_EQ(1, cDatabase::SaveTable(effects, DbDataPath(kDbCharaEffect)));
    ASSERT_EQ(1, db.Load());
    EXPECT_EQ(0, db.m_CharaEffects[0].m_nType);
    EXPECT_EQ(5, db.m_CharaEffects[1].m_nType);

    db.m_ScrEffects[0].m_nType = 3;
    ASSERT_EQ(1, db.Save());
    EXPECT_EQ(0, db.m_ScrEffects[0].m_nType);
    cVector<cDbScrEffect> saved;
    ASSERT_EQ(1, cDatabase::LoadTable(saved, DbDataPath(kDbScrEffect)));
    EXPECT_EQ(0, saved[0].m_nType);
}

// A count of 0 leaves the table as it was; the next save writes it again.
TEST_F(DatabaseTest, EmptyTableKeepsTheEntries)
{
    cDatabase db;
    ASSERT_EQ(1, db.Save());
    ASSERT_TRUE(WriteFileBytes(DbDataPath(kDbPicture), cFileBytes::File(890).U32(0).Str()));
    db.m_Pictures[1].m_Name = "kept";
    ASSERT_EQ(1, db.Load());
    ASSERT_EQ(2, db.m_Pictures.Size());
    EXPECT_EQ("kept", db.m_Pictures[1].m_Name);
    ASSERT_EQ(1, db.Save());
    EXPECT_EQ(2u, U32At(Bytes(kDbPicture), 4));
}

// A table that cannot be written is reported to the caller; the others are still written.
TEST_F(DatabaseTest, SaveReportsTablesItCouldNotWrite)
{
    ASSERT_TRUE(CreateDirectoryA(DbDataPath(kDbSound), nullptr));
    cDatabase db;
    std::vector<std::string> failed;
    EXPECT_EQ(0, db.Save(&failed));
    EXPECT_EQ(std::vector<std::string>{DbDataPath(kDbSound)}, failed);
    EXPECT_EQ(2u, U32At(Bytes(kDbBgm), 4));
    EXPECT_EQ(2u, U32At(Bytes(kDbPicture), 4));
}
