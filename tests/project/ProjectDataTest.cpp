#include "project/ProjectData.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/MainWnd.h"
#include "project/DataPaths.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/PrjOption.h"
#include "project/SheetSize.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "tests/support/FileBytes.h"
#include "tests/project/PaletteFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// The files of data\ that the project load reads, in its order.
std::vector<std::string> ProjectFiles()
{
    std::vector<std::string> paths;
    for (int t = 0; t < kDbTableCount; ++t)
        paths.push_back(DbDataPath(static_cast<DbTableId>(t)));
    paths.push_back(g_PathTable[kPathSystem]);
    paths.push_back(g_PathTable[kPathCommonPalette]);
    paths.push_back(g_PathTable[kPathWorldMap]);
    paths.push_back(g_PathTable[kPathPrjOption]);
    paths.push_back(g_PathTable[kPathGValInfo]);
    return paths;
}

std::map<std::string, std::string> ReadFiles(const std::vector<std::string>& paths)
{
    std::map<std::string, std::string> files;
    for (const std::string& path : paths)
        files[path] = ReadFileBytes(path);
    return files;
}

void ResetGlobals()
{
    g_Database = cDatabase();
    g_SystemData = cSystemData();
    g_CommonPalette = cCommonPalette();
    g_WorldMap = cWorldMap();
    g_PrjOption = cPrjOption();
    g_GValInfo.clear();
    g_Stage = cStage();
}

// Stage files and stage palette files of the project written by FillStages.
const char* const kStagePaths[] = {"data\\stgk\\Sky-1.stgk_890", "data\\stgk\\Sky-2.stgk_890", "data\\stgk\\Sea-1.stgk_890"};
const char* const kPalettePaths[] = {"data\\Forest.pltk", "data\\Cave.pltk"};

cEdChara Player()
{
    cEdChara player = Named<cEdChara>("勇者", 2);
    player.m_byOperation = cEdChara::kOperationPlayer;
    return player;
}

// A few stages and stage palettes, each with something of its own.
void FillStages()
{
    for (size_t i = 0; i < std::size(kStagePaths); ++i) {
        cStage stage;
        stage.m_strName = "ステージ" + std::to_string(i);
        stage.SetSize(30 + static_cast<int>(i) * 7, 20, 0, 0);
        stage.m_nTimeLimit = 100 + static_cast<int>(i);
        stage.m_vPalBlock.resize(3, Named<cEdBlock>("土", 4));
        stage.m_vPalChara.resize(3, Named<cEdChara>("敵", 5));
        stage.m_vPalItem.resize(2, Named<cEdItem>("薬", 6));
        stage.m_vBlockGrid.At(stage.CellIndex(0, 19)) = Named<cEdBlock>("床", 1);
        stage.m_vBlockGrid.At(stage.CellIndex(29, 19)) = Named<cEdBlock>("壁", static_cast<int16_t>(2 + i));
        stage.PlaceChara(stage.CellIndex(1, 18), Player());
        stage.PlaceChara(stage.CellIndex(9, 18), Named<cEdChara>("敵", 5));
        stage.m_vItemGrid.At(stage.CellIndex(9, 17)) = Named<cEdItem>("薬", 6);
        stage.m_vVarName.At(3).m_Name = "スイッチ";
        ASSERT_EQ(stage.SaveToPath(kStagePaths[i]), 1);
    }
    for (size_t i = 0; i < std::size(kPalettePaths); ++i) {
        cStage stage;
        stage.m_vPalBlock.resize(2 + i, Named<cEdBlock>("岩", 7));
        stage.m_vPalChara.resize(4, Named<cEdChara>("鳥", static_cast<int16_t>(8 + i)));
        stage.m_vPalItem.resize(2, Named<cEdItem>("鍵", 3));
        ASSERT_EQ(stage.SavePalette(kPalettePaths[i]), 1);
    }
}

// A project with something in every file.
void FillProject()
{
    g_Database.m_Animes.resize(4);
    g_Database.m_Animes.At(3).m_Name = "走る";
    g_Database.m_Animes.At(3).m_Frames.resize(2);
    g_Database.m_AnimeSets.resize(3);
    g_Database.m_Effects.resize(3);
    g_Database.m_Effects.At(2).m_Path = "bmp\\effect.bmp";
    g_Database.m_Bgms.resize(6);
    g_Database.m_Bgms.At(5).m_Name = "ボス";
    g_Database.m_Sounds.resize(4);
    g_SystemData.m_strTitle = "タイトル";
    g_SystemData.m_vMusic = {5, 1, 0, 2};
    g_CommonPalette.m_vBlock.push_back(Named<cEdBlock>("土"));
    g_CommonPalette.m_vChara.push_back(Named<cEdChara>("勇者"));
    g_CommonPalette.m_vChara.push_back(Named<cEdChara>("敵", 3));
    g_CommonPalette.m_vItem.push_back(Named<cEdItem>("コイン"));
    g_WorldMap.SetSize(30, 20);
    g_WorldMap.m_vChipTypes.resize(6);
    g_WorldMap.ChipAt(29, 19) = 5;
    cWorldEvent world;
    world.m_vPages.At(0).m_nWorldNo = 1;
    world.m_vPages.At(0).m_strStartStage = "data\\stgk\\Sky-1.stgk_890";
    g_WorldMap.PlaceEvent(world, 3, 4);
    g_PrjOption.m_strGamePath = "Kestrel_Game.exe";
    g_PrjOption.m_nOldStagePolicy = cPrjOption::kOldStagesKeep;
    FitGValInfo(g_GValInfo);
    g_GValInfo.At(0).m_Name = "コイン";
    g_GValInfo.At(999).m_Name = "最後";
}

class ProjectDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        ASSERT_TRUE(CreateDirectoryA("data\\database", nullptr));
        ASSERT_TRUE(CreateDirectoryA("data\\stgk", nullptr));
        ASSERT_TRUE(CreateDirectoryA("data\\work", nullptr));
        SetStageLoadProgram(StageLoadProgram::Editor);
    }
    void TearDown() override { ResetGlobals(); }

    cScopedCurrentDir m_Current;
    cBoxRecorder m_Boxes;
};

} // namespace

// A whole project written by the program, loaded and written again, is the same byte for byte.
TEST_F(ProjectDataTest, RoundTripIsByteIdentical)
{
    FillProject();
    ASSERT_EQ(SaveProjectData(), 1);
    FillStages();
    std::vector<std::string> paths = ProjectFiles();
    paths.insert(paths.end(), std::begin(kStagePaths), std::end(kStagePaths));
    paths.insert(paths.end(), std::begin(kPalettePaths), std::end(kPalettePaths));
    const std::map<std::string, std::string> first = ReadFiles(paths);
    for (const auto& file : first) {
        SCOPED_TRACE(file.first);
        EXPECT_EQ(U32At(file.second, 0), kDataVersion);
    }

    ResetGlobals();
    ASSERT_EQ(LoadProjectData(), 1);
    EXPECT_EQ(m_Boxes.Count(), 0u);
    EXPECT_EQ(g_SystemData.m_vMusic, (cVector<int32_t>{5, 1, 0, 2}));
    EXPECT_EQ(g_WorldMap.ChipAt(29, 19), 5);
    ASSERT_EQ(g_GValInfo.Size(), kGValCount);
    EXPECT_EQ(g_GValInfo.At(999).m_Name, "最後");

    ASSERT_EQ(SaveProjectData(), 1);
    for (const char* lpPath : kStagePaths) {
        SCOPED_TRACE(lpPath);
        ASSERT_EQ(LoadStageThreaded(lpPath, false), 1);
        EXPECT_TRUE(g_Stage.HasPlayer());
        ASSERT_EQ(g_Stage.SaveToPath(lpPath), 1);
    }
    for (const char* lpPath : kPalettePaths) {
        SCOPED_TRACE(lpPath);
        cStage stage;
        ASSERT_EQ(stage.LoadPalette(lpPath, false), 1);
        ASSERT_EQ(stage.SavePalette(lpPath), 1);
    }
    EXPECT_EQ(m_Boxes.Count(), 0u);
    const std::map<std::string, std::string> second = ReadFiles(paths);
    for (const auto& file : first) {
        SCOPED_TRACE(file.first);
        EXPECT_TRUE(second.at(file.first) == file.second); // no dump of the binary files on a failure
    }
}

// The load stops at the first file it cannot read: the records before it are read, the ones after
// it keep their values, and the message names the file.
TEST_F(ProjectDataTest, LoadStopsAtTheFirstMissingFile)
{
    FillProject();
    ASSERT_EQ(SaveProjectData(), 1);
    const std::map<std::string, std::string> files = ReadFiles(ProjectFiles());
    struct Row
    {
        const char* lpMissing;
        bool bSystemRead, bPaletteRead, bWorldMapRead, bOptionsRead, bNamesRead;
    };
    const Row rows[] = {
        {"data\\database\\Bgm.dat", false, false, false, false, false},
        {"data\\System.dat", false, false, false, false, false},
        {"data\\CommonPalette.cpltk", true, false, false, false, false},
        {"data\\WorldMap.dat", true, true, false, false, false},
        {"data\\PrjOption.dat", true, true, true, false, false},
        {"data\\GValInfo.dat", true, true, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpMissing);
        for (const auto& file : files)
            ASSERT_TRUE(WriteFileBytes(file.first, file.second));
        ASSERT_TRUE(DeleteFileA(row.lpMissing));
        ResetGlobals();
        m_Boxes.Clear();
        EXPECT_EQ(LoadProjectData(), 0);
        ASSERT_EQ(m_Boxes.Count(), 1u);
        EXPECT_EQ(m_Boxes.Last().text.rfind(std::string(row.lpMissing) + " の読み込みに失敗しました！", 0), 0u);
        EXPECT_EQ(g_SystemData.m_strTitle == "タイトル", row.bSystemRead);
        EXPECT_EQ(g_CommonPalette.m_vChara.Size() == 3 && g_CommonPalette.m_vChara.At(2).m_strName == "敵", row.bPaletteRead);
        EXPECT_EQ(g_WorldMap.m_nWidth == 30, row.bWorldMapRead);
        EXPECT_EQ(g_PrjOption.m_strGamePath == "Kestrel_Game.exe", row.bOptionsRead);
        EXPECT_EQ(g_GValInfo.Size() == kGValCount, row.bNamesRead);
    }
}

// A damaged data\PrjOption.dat stops the project load and leaves the project options as they were:
// every cut after its registered part, saved again, gives the options' file from before the load.
TEST_F(ProjectDataTest, DamagedOptionsLeaveTheOptions)
{
    FillProject();
    ASSERT_EQ(SaveProjectData(), 1);
    const std::string good = ReadFileBytes(g_PathTable[kPathPrjOption]);
    g_PrjOption.m_strGamePath = "before.exe";
    g_PrjOption.m_vInheritFlags[cPrjOption::kForStagePlaced][cPrjOption::kChara].assign(kCharaGroupCount, 0);
    g_PrjOption.m_DefBlock.m_strName = "前";
    ASSERT_EQ(SavePrjOptionFile(), 1);
    const std::string before = ReadFileBytes(g_PathTable[kPathPrjOption]);
    for (std::size_t n : {good.size() / 2, good.size() - 20, good.size() - 1}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteFileBytes(g_PathTable[kPathPrjOption], good.substr(0, n)));
        m_Boxes.Clear();
        EXPECT_EQ(LoadProjectData(), 0);
        EXPECT_EQ(m_Boxes.Count(), 1u);
        ASSERT_EQ(SavePrjOptionFile(), 1);
        EXPECT_TRUE(ReadFileBytes(g_PathTable[kPathPrjOption]) == before);
    }
}

// A file that cannot be written does not stop the others; the result names it.
TEST_F(ProjectDataTest, SaveGoesOnAfterAFailure)
{
    FillProject();
    ASSERT_TRUE(CreateDirectoryA(g_PathTable[kPathWorldMap], nullptr));
    std::vector<std::string> failed;
    EXPECT_EQ(SaveProjectData(&failed), 0);
    EXPECT_EQ(failed, std::vector<std::string>{g_PathTable[kPathWorldMap]});
    EXPECT_TRUE(FileExists(g_PathTable[kPathGValInfo]));
    EXPECT_TRUE(FileExists(g_PathTable[kPathSystem]));
}

// Every data file type, cut short or with bytes changed at random, is read without a crash, a hang
// or a checked-container fault; what a loader accepts can be written again.
TEST_F(ProjectDataTest, DamagedFilesNeverBreakTheLoaders)
{
    FillProject();
    ASSERT_EQ(SaveProjectData(), 1);
    ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
    cEditConfig config;
    config.m_strLastStage = "data\\stgk\\Sky-1.stgk_890";
    config.m_aPlacements[3].m_bValid = 1;
    ASSERT_EQ(config.SaveToPath(g_PathEditConfig), 1);
    FillStages();
    cSheetSize sheet;
    sheet.m_strFontFace = "Tahoma";
    ASSERT_EQ(sheet.SaveToPath(g_PathSheetSize), 1);

    // Each loader reads the file into a record of its own and, when it accepts it, writes it again:
    // 1 read and written, 0 refused, -1 read but not writable. With bKeep the record first holds
    // the intact file ("good.dat"), and a refused load must leave it so: its save then succeeds and
    // writes what it wrote before the load, or the loader gives -2.
    const char* const lpOut = "saved.dat";
    const char* const lpGood = "good.dat";
    const char* const lpBefore = "before.dat";
    auto refused = [lpOut, lpBefore](bool bKeep, auto& target, auto&& save) {
        if (!bKeep)
            return 0;
        if (!save(target, lpOut))
            return -2;
        return ReadFileBytes(lpOut) == ReadFileBytes(lpBefore) ? 0 : -2;
    };
    auto table = [lpOut, lpGood, lpBefore, refused](auto record) {
        return [lpOut, lpGood, lpBefore, refused](const char* lpPath, bool bKeep) {
            using T = decltype(record);
            auto save = [](cVector<T>& entries, const char* lpTo) { return cDatabase::SaveTable(entries, lpTo); };
            cVector<T> entries(2);
            if (bKeep && !(cDatabase::LoadTable(entries, lpGood) && save(entries, lpBefore)))
                return -3;
            if (!cDatabase::LoadTable(entries, lpPath))
                return refused(bKeep, entries, save);
            return cDatabase::SaveTable(entries, lpOut) ? 1 : -1;
        };
    };
    auto record = [lpOut, lpGood, lpBefore, refused](auto value) {
        return [lpOut, lpGood, lpBefore, refused](const char* lpPath, bool bKeep) {
            using T = decltype(value);
            auto save = [](T& target, const char* lpTo) { return target.SaveToPath(lpTo); };
            T loaded;
            if (bKeep && !(loaded.LoadFromPath(lpGood) && save(loaded, lpBefore)))
                return -3;
            if (!loaded.LoadFromPath(lpPath))
                return refused(bKeep, loaded, save);
            return loaded.SaveToPath(lpOut) ? 1 : -1;
        };
    };
    struct Loader
    {
        std::string path;
        std::function<int(const char*, bool)> load;
    };
    const std::vector<Loader> loaders = {
        {DbDataPath(kDbAnimeSet), table(cDbAnimeSet())},
        {DbDataPath(kDbAnime), table(cDbAnime())},
        {DbDataPath(kDbCharaBmp), table(cDbCharaBmp())},
        {DbDataPath(kDbSwordType), table(cDbSwordType())},
        {DbDataPath(kDbEffect), table(cDbEffect())},
        {DbDataPath(kDbCharaEffect), table(cDbCharaEffect())},
        {DbDataPath(kDbScrEffect), table(cDbScrEffect())},
        {DbDataPath(kDbPicture), table(cDbPicture())},
        {DbDataPath(kDbSound), table(cDbSound())},
        {DbDataPath(kDbBgm), table(cDbBgm())},
        {g_PathTable[kPathSystem], record(cSystemData())},
        {g_PathTable[kPathCommonPalette], record(cCommonPalette())},
        {g_PathTable[kPathWorldMap], record(cWorldMap())},
        {g_PathTable[kPathPrjOption], record(cPrjOption())},
        {g_PathTable[kPathGValInfo],
         [lpOut](const char* lpPath, bool) {
             cVector<cVarName> names;
             if (!LoadGValInfo(names, lpPath))
                 return 0;
             return SaveGValInfo(names, lpOut) ? 1 : -1;
         }},
        {kStagePaths[0], record(cStage())},
        {kPalettePaths[0],
         [lpOut](const char* lpPath, bool) {
             cStage stage;
             if (!stage.LoadPalette(lpPath, false))
                 return 0;
             return stage.SavePalette(lpOut) ? 1 : -1;
         }},
        {g_PathEditConfig, record(cEditConfig())},
        {g_PathSheetSize, record(cSheetSize())},
    };

    // Faults of the checked containers close the main window: a window of our own tells.
    g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_hMainWnd, nullptr);

    std::mt19937 random(12);
    const uint32_t kOddValues[] = {0, 1, 2, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const Loader& loader : loaders) {
        SCOPED_TRACE(loader.path);
        const std::string good = ReadFileBytes(loader.path);
        ASSERT_GE(good.size(), 8u);
        ASSERT_TRUE(WriteFileBytes(lpGood, good));
        ASSERT_EQ(loader.load(loader.path.c_str(), false), 1);

        std::vector<std::string> cases;
        const size_t nStep = good.size() / 80 + 1;
        for (size_t n = 0; n < good.size(); n += nStep)
            cases.push_back(good.substr(0, n));
        for (int i = 0; i < 200; ++i) {
            std::string bytes = good;
            const size_t nPos = 4 + random() % (bytes.size() - 4);
            if (i % 2 == 0 && nPos + 4 <= bytes.size()) {
                const uint32_t n = kOddValues[random() % std::size(kOddValues)];
                bytes.replace(nPos, 4, cFileBytes().U32(n).Str());
            } else {
                for (int k = 0; k < 1 + i % 3; ++k)
                    bytes[4 + random() % (bytes.size() - 4)] = static_cast<char>(random());
            }
            cases.push_back(bytes);
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            ASSERT_TRUE(WriteFileBytes(loader.path, cases[i]));
            // The keep check on one case in four: each takes two more loads and saves.
            const int nResult = loader.load(loader.path.c_str(), i % 4 == 0);
            ASSERT_GE(nResult, 0) << "case " << i;
            MSG msg;
            ASSERT_FALSE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "case " << i;
        }
        ASSERT_TRUE(WriteFileBytes(loader.path, good));
    }
    DestroyWindow(g_hMainWnd);
    g_hMainWnd = nullptr;
}
