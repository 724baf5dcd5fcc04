#include "project/ProjectData.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/HeldFiles.h"
#include "common/MainWnd.h"
#include "common/SerialObj.h"
#include "project/DataPaths.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/LoadFailure.h"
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

// A loader of one file type as the tests drive it. It reads the file into a record of its own and,
// when it accepts it, writes it again: 1 read and written, 0 refused, -1 read but not writable.
// With bKeep the record first holds the intact file (kGoodFile), and a refused load must leave it
// so: its save then succeeds and writes what it wrote before the load, or the loader gives -2.
struct Loader
{
    std::string path;
    std::function<int(const char*, bool)> load;
};

const char kGoodFile[] = "good.dat";
const char kBeforeFile[] = "before.dat";
const char kSavedFile[] = "saved.dat";

// A loader over a target that load(target, path) reads and save(target, path) writes.
template <class T, class Load, class Save>
std::function<int(const char*, bool)> Keeping(Load load, Save save, const T& initial = T())
{
    return [load, save, initial](const char* lpPath, bool bKeep) {
        T target = initial;
        if (bKeep && !(load(target, kGoodFile) && save(target, kBeforeFile)))
            return -3;
        if (!load(target, lpPath)) {
            if (!bKeep)
                return 0;
            if (!save(target, kSavedFile))
                return -2;
            return ReadFileBytes(kSavedFile) == ReadFileBytes(kBeforeFile) ? 0 : -2;
        }
        return save(target, kSavedFile) ? 1 : -1;
    };
}

template <class T>
std::function<int(const char*, bool)> TableLoader()
{
    return Keeping<cVector<T>>([](cVector<T>& entries, const char* lpPath) { return cDatabase::LoadTable(entries, lpPath); },
                               [](cVector<T>& entries, const char* lpPath) { return cDatabase::SaveTable(entries, lpPath); },
                               cVector<T>(2));
}

template <class T>
std::function<int(const char*, bool)> RecordLoader()
{
    return Keeping<T>([](T& record, const char* lpPath) { return record.LoadFromPath(lpPath); },
                      [](T& record, const char* lpPath) { return record.SaveToPath(lpPath); });
}

// The loader of every file type the programs read from a project (and the editor's own two).
std::vector<Loader> ProjectLoaders()
{
    return {
        {DbDataPath(kDbAnimeSet), TableLoader<cDbAnimeSet>()},
        {DbDataPath(kDbAnime), TableLoader<cDbAnime>()},
        {DbDataPath(kDbCharaBmp), TableLoader<cDbCharaBmp>()},
        {DbDataPath(kDbSwordType), TableLoader<cDbSwordType>()},
        {DbDataPath(kDbEffect), TableLoader<cDbEffect>()},
        {DbDataPath(kDbCharaEffect), TableLoader<cDbCharaEffect>()},
        {DbDataPath(kDbScrEffect), TableLoader<cDbScrEffect>()},
        {DbDataPath(kDbPicture), TableLoader<cDbPicture>()},
        {DbDataPath(kDbSound), TableLoader<cDbSound>()},
        {DbDataPath(kDbBgm), TableLoader<cDbBgm>()},
        {g_PathTable[kPathSystem], RecordLoader<cSystemData>()},
        {g_PathTable[kPathCommonPalette], RecordLoader<cCommonPalette>()},
        {g_PathTable[kPathWorldMap], RecordLoader<cWorldMap>()},
        {g_PathTable[kPathPrjOption], RecordLoader<cPrjOption>()},
        {g_PathTable[kPathGValInfo],
         Keeping<cVector<cVarName>>([](cVector<cVarName>& names, const char* lpPath) { return LoadGValInfo(names, lpPath); },
                                    [](cVector<cVarName>& names, const char* lpPath) { return SaveGValInfo(names, lpPath); })},
        {kStagePaths[0], RecordLoader<cStage>()},
        {kPalettePaths[0], Keeping<cStage>([](cStage& stage, const char* lpPath) { return stage.LoadPalette(lpPath, false); },
                                           [](cStage& stage, const char* lpPath) { return stage.SavePalette(lpPath); })},
        {g_PathEditConfig, RecordLoader<cEditConfig>()},
        {g_PathSheetSize, RecordLoader<cSheetSize>()},
    };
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

    // A file of every type that ProjectLoaders reads, each with something in it.
    void WriteEveryFileType()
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
    }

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

// The project's files are held as they were before the load read them: a file another program
// writes while the project loads (here between the load and its note, as a second editor's save
// while this one starts) counts as changed on disk since the read, and the editor's own change is
// written over it only after the question; the other files count as unchanged.
TEST_F(ProjectDataTest, AFileWrittenWhileTheProjectLoadsCountsAsChangedOnDisk)
{
    FillProject();
    ASSERT_EQ(SaveProjectData(), 1);
    ResetGlobals();
    ForgetHeldFiles();
    const ProjectFileStamps read = StampProjectFiles();
    ASSERT_EQ(LoadProjectData(), 1);
    cCommonPalette palette = g_CommonPalette;
    palette.m_vBlock.At(1).m_strName = "外から";
    cVector<cDbAnimeSet> sets = g_Database.m_AnimeSets;
    sets.At(1).m_Name = "外から";
    const char* const lpCommon = g_PathTable[kPathCommonPalette];
    const char* const lpSets = DbDataPath(kDbAnimeSet);
    const std::string header = cFileBytes().U32(kDataVersion).Str();
    const std::string other = header + StoredBytes(palette);
    ASSERT_TRUE(WriteFileBytes(lpCommon, other));
    ASSERT_TRUE(WriteFileBytes(lpSets, header + StoredBytesOf(sets)));
    NoteProjectFilesHeld(read);
    for (const std::string& path : ProjectFiles()) {
        SCOPED_TRACE(path);
        EXPECT_EQ(HeldFileChangedOnDisk(path.c_str()), path == lpCommon || path == lpSets);
    }

    const ChangedFileQuestion previous = SetChangedFileQuestion(&AskWriteOverChangedFile);
    g_CommonPalette.m_vBlock.At(1).m_strName = "わたしの";
    EXPECT_EQ(SaveCommonPaletteFileIfChanged(), 0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().caption, kChangedFileCaption);
    EXPECT_TRUE(ReadFileBytes(lpCommon) == other);
    SetChangedFileQuestion(previous);
    ForgetHeldFiles();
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
    ASSERT_NO_FATAL_FAILURE(WriteEveryFileType());
    const std::vector<Loader> loaders = ProjectLoaders();

    // Faults of the checked containers close the main window: a window of our own tells.
    g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_hMainWnd, nullptr);

    std::mt19937 random(12);
    const uint32_t kOddValues[] = {0, 1, 2, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const Loader& loader : loaders) {
        SCOPED_TRACE(loader.path);
        const std::string good = ReadFileBytes(loader.path);
        ASSERT_GE(good.size(), 8u);
        ASSERT_TRUE(WriteFileBytes(kGoodFile, good));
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

namespace {

const char kDamagedReason[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
const char kTooNewReason[] = "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";

// The data of every file type with at least one element in each of its lists (and in the lists of
// their elements), so that every counted list of the files is there.
struct ListProject
{
    cDatabase db;
    cSystemData sys;
    cCommonPalette palette;
    cWorldMap map;
    cPrjOption options;
    cVector<cVarName> names;
    cStage stage;
};

// A command with parameters, a condition list with a condition and a nested flow with a command.
cEdCmd ListCmd(int8_t bySet, int8_t byKind)
{
    cEdCmd cmd;
    cmd.m_bySet = bySet;
    cmd.m_byKind = byKind;
    cmd.m_vParams.resize(static_cast<std::size_t>(cmd.ParamCount()), 0);
    cmd.m_vParams[0] = 3;
    cmd.NewCondList()->m_vConds.push_back(cCond());
    cEdFlow nested;
    nested.m_vCmd.push_back(cEdCmd());
    cmd.m_vFlow.push_back(nested);
    return cmd;
}

cEdBlock ListBlock(const char* lpName)
{
    cEdBlock block = Named<cEdBlock>(lpName, 2);
    block.m_vCond.push_back(cCond());
    return block;
}

cEdChara ListChara(const char* lpName)
{
    cEdChara chara = Named<cEdChara>(lpName, 3);
    chara.m_vCond.push_back(cCond());
    cEdFlow flow;
    flow.m_vCond.push_back(cCond());
    flow.m_vKey.push_back(cEdFlowKey());
    flow.m_vCmd.push_back(ListCmd(0, 10)); // "ジャンプ", 5 parameters
    chara.m_vFlow.push_back(flow);
    return chara;
}

cEdItem ListItem(const char* lpName)
{
    cEdItem item = Named<cEdItem>(lpName, 4);
    item.m_vCond.push_back(cCond());
    item.m_vCmd.push_back(ListCmd(1, 3)); // "ゲームウエイト", 1 parameter
    return item;
}

ListProject MakeListProject()
{
    ListProject p;
    p.db.m_AnimeSets.resize(2);
    p.db.m_Sounds.resize(3);
    p.sys = cSystemData();
    for (cSysValue& ranking : p.sys.m_vRanking)
        ranking.m_vItems.assign(cSysValue::kItemCount, 1);
    p.palette.m_vBlock.push_back(ListBlock("土"));
    p.palette.m_vChara.push_back(ListChara("敵"));
    p.palette.m_vItem.push_back(ListItem("薬"));
    p.map.SetSize(24, 16);
    p.map.m_vChipTypes.resize(3);
    p.map.PlaceEvent(cWorldEvent(), 2, 3);
    p.options.m_DefBlock = ListBlock("基本");
    p.options.m_DefChara = ListChara("基本");
    p.options.m_DefItem = ListItem("基本");
    p.names.assign(kGValCount, cVarName());
    p.names.At(0).m_Name = "コイン";
    cStage& stage = p.stage;
    stage.SetSize(20, 15, 0, 0);
    stage.m_vPalBlock.resize(2, ListBlock("岩"));
    stage.m_vPalChara.resize(2, ListChara("鳥"));
    stage.m_vPalItem.resize(2, ListItem("鍵"));
    stage.m_vBlockGrid.At(stage.CellIndex(0, 14)) = ListBlock("床");
    stage.PlaceChara(stage.CellIndex(1, 13), Player());
    stage.PlaceChara(stage.CellIndex(5, 13), ListChara("敵"));
    stage.m_vItemGrid.At(stage.CellIndex(7, 13)) = ListItem("薬");
    return p;
}

// Writes the file of path from the data. The globals take the data first: saves validate against
// them.
bool WriteListFile(ListProject& p, const std::string& path)
{
    g_Database = p.db;
    g_PrjOption = p.options;
    g_CommonPalette = p.palette;
    g_SystemData = p.sys;
    g_WorldMap = p.map;
    const char* lpPath = path.c_str();
    cDatabase& db = p.db;
    const std::function<int()> tables[kDbTableCount] = {
        [&] { return cDatabase::SaveTable(db.m_AnimeSets, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_Animes, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_CharaBmps, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_SwordTypes, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_Effects, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_CharaEffects, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_ScrEffects, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_Pictures, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_Sounds, lpPath); },
        [&] { return cDatabase::SaveTable(db.m_Bgms, lpPath); },
    };
    for (int t = 0; t < kDbTableCount; ++t) {
        if (path == DbDataPath(static_cast<DbTableId>(t)))
            return tables[t]() != 0;
    }
    if (path == g_PathTable[kPathSystem])
        return p.sys.SaveToPath(lpPath) != 0;
    if (path == g_PathTable[kPathCommonPalette])
        return p.palette.SaveToPath(lpPath) != 0;
    if (path == g_PathTable[kPathWorldMap])
        return p.map.SaveToPath(lpPath) != 0;
    if (path == g_PathTable[kPathPrjOption])
        return p.options.SaveToPath(lpPath) != 0;
    if (path == g_PathTable[kPathGValInfo])
        return SaveGValInfo(p.names, lpPath) != 0;
    if (path == kStagePaths[0])
        return p.stage.SaveToPath(lpPath) != 0;
    if (path == kPalettePaths[0])
        return p.stage.SavePalette(lpPath) != 0;
    if (path == g_PathEditConfig)
        return cEditConfig().SaveToPath(lpPath) != 0;
    if (path == g_PathSheetSize)
        return cSheetSize().SaveToPath(lpPath) != 0;
    return false;
}

// A flow that no validation drops as blank.
cEdFlow MemoFlow()
{
    cEdFlow flow;
    flow.m_strMemo = "追加";
    return flow;
}

// One counted list of a file: a change of the data that makes the list one element longer, so that
// the first byte where the written file differs is the list's count; or, for a list of values whose
// length the record keeps fixed, a change of its first value, 4 bytes after the count.
struct CountedList
{
    std::string label;
    std::function<void(ListProject&)> change;
    bool bFirstValue = false;
};
using CountedLists = std::vector<CountedList>;

template <class Reach>
void AddCmdLists(CountedLists& lists, const std::string& where, Reach at)
{
    lists.push_back({where + ": parameters", [at](ListProject& p) { at(p).m_vParams[0] += 1; }, true});
    lists.push_back({where + ": conditions of its condition list",
                     [at](ListProject& p) { at(p).GetCondList()->m_vConds.push_back(cCond()); }});
    lists.push_back({where + ": flows", [at](ListProject& p) { at(p).m_vFlow.push_back(MemoFlow()); }});
    lists.push_back({where + ": commands of its flow",
                     [at](ListProject& p) { at(p).m_vFlow.At(0).m_vCmd.push_back(cEdCmd()); }});
}

template <class Reach>
void AddBlockLists(CountedLists& lists, const std::string& where, Reach at)
{
    lists.push_back({where + ": inherit flags", [at](ListProject& p) { at(p).m_bbInherit.push_back(1); }});
    lists.push_back({where + ": conditions", [at](ListProject& p) { at(p).m_vCond.push_back(cCond()); }});
}

template <class Reach>
void AddCharaLists(CountedLists& lists, const std::string& where, Reach at)
{
    AddBlockLists(lists, where, at);
    lists.push_back({where + ": flows", [at](ListProject& p) { at(p).m_vFlow.push_back(MemoFlow()); }});
    auto flow = [at](ListProject& p) -> cEdFlow& { return at(p).m_vFlow.At(0); };
    lists.push_back({where + ": conditions of its flow", [flow](ListProject& p) { flow(p).m_vCond.push_back(cCond()); }});
    lists.push_back({where + ": key conditions", [flow](ListProject& p) { flow(p).m_vKey.push_back(cEdFlowKey()); }});
    lists.push_back({where + ": keys of a key condition",
                     [flow](ListProject& p) { flow(p).m_vKey.At(0).m_bbKeys.push_back(0); }});
    lists.push_back({where + ": commands", [flow](ListProject& p) { flow(p).m_vCmd.push_back(cEdCmd()); }});
    AddCmdLists(lists, where + ", its command", [flow](ListProject& p) -> cEdCmd& { return flow(p).m_vCmd.At(0); });
}

template <class Reach>
void AddItemLists(CountedLists& lists, const std::string& where, Reach at)
{
    AddBlockLists(lists, where, at);
    lists.push_back({where + ": commands", [at](ListProject& p) { at(p).m_vCmd.push_back(cEdCmd()); }});
    AddCmdLists(lists, where + ", its command", [at](ListProject& p) -> cEdCmd& { return at(p).m_vCmd.At(0); });
}

// Every counted list of each file type.
std::map<std::string, CountedLists> EveryCountedList()
{
    std::map<std::string, CountedLists> files;
    auto table = [&files](DbTableId id, auto member) {
        files[DbDataPath(id)].push_back({"entries", [member](ListProject& p) { (p.db.*member).emplace_back(); }});
    };
    table(kDbAnimeSet, &cDatabase::m_AnimeSets);
    table(kDbAnime, &cDatabase::m_Animes);
    table(kDbCharaBmp, &cDatabase::m_CharaBmps);
    table(kDbSwordType, &cDatabase::m_SwordTypes);
    table(kDbEffect, &cDatabase::m_Effects);
    table(kDbCharaEffect, &cDatabase::m_CharaEffects);
    table(kDbScrEffect, &cDatabase::m_ScrEffects);
    table(kDbPicture, &cDatabase::m_Pictures);
    table(kDbSound, &cDatabase::m_Sounds);
    table(kDbBgm, &cDatabase::m_Bgms);
    CountedLists& animeSets = files[DbDataPath(kDbAnimeSet)];
    animeSets.push_back({"animations of entry 1", [](ListProject& p) { p.db.m_AnimeSets.At(1).m_Entries.emplace_back(); }});
    animeSets.push_back({"frames of an animation of entry 1",
                         [](ListProject& p) { p.db.m_AnimeSets.At(1).m_Entries.At(0).m_Frames.emplace_back(); }});
    files[DbDataPath(kDbAnime)].push_back({"frames of entry 1", [](ListProject& p) { p.db.m_Animes.At(1).m_Frames.emplace_back(); }});
    files[DbDataPath(kDbSwordType)].push_back(
        {"positions of entry 0", [](ListProject& p) { p.db.m_SwordTypes.At(0).m_Positions.emplace_back(); }});
    files[DbDataPath(kDbEffect)].push_back({"frames of entry 1", [](ListProject& p) { p.db.m_Effects.At(1).m_Frames.emplace_back(); }});

    CountedLists& sys = files[g_PathTable[kPathSystem]];
    sys.push_back({"stock", [](ListProject& p) { p.sys.m_vStock.emplace_back(); }});
    sys.push_back({"stock reset", [](ListProject& p) { p.sys.m_vStockReset.emplace_back(); }});
    sys.push_back({"status window", [](ListProject& p) { p.sys.m_vHud.emplace_back(); }});
    sys.push_back({"lives", [](ListProject& p) { p.sys.m_vLives.emplace_back(); }});
    sys.push_back({"infinite lives", [](ListProject& p) { p.sys.m_vInfiniteLives.emplace_back(); }});
    sys.push_back({"rankings", [](ListProject& p) { p.sys.m_vRanking.emplace_back(); }});
    sys.push_back({"items of a ranking", [](ListProject& p) { p.sys.m_vRanking.At(0).m_vItems.emplace_back(); }});
    sys.push_back({"terms", [](ListProject& p) { p.sys.m_vTerms.emplace_back(); }});
    sys.push_back({"sounds", [](ListProject& p) { p.sys.m_vSounds.emplace_back(); }});
    sys.push_back({"music", [](ListProject& p) { p.sys.m_vMusic.emplace_back(); }});
    sys.push_back({"music loops", [](ListProject& p) { p.sys.m_vMusicLoop.emplace_back(); }});
    sys.push_back({"title menu", [](ListProject& p) { p.sys.m_vTitleMenu.emplace_back(); }});
    sys.push_back({"map menu", [](ListProject& p) { p.sys.m_vMapMenu.emplace_back(); }});
    sys.push_back({"option menu", [](ListProject& p) { p.sys.m_vOptionMenu.emplace_back(); }});
    sys.push_back({"ranking kinds", [](ListProject& p) { p.sys.m_vRankKinds.emplace_back(); }});
    sys.push_back({"System.ini keys", [](ListProject& p) { p.sys.m_vIniKeys.emplace_back(); }});

    CountedLists& options = files[g_PathTable[kPathPrjOption]];
    AddBlockLists(options, "default block", [](ListProject& p) -> cEdBlock& { return p.options.m_DefBlock; });
    AddCharaLists(options, "default character", [](ListProject& p) -> cEdChara& { return p.options.m_DefChara; });
    AddItemLists(options, "default item", [](ListProject& p) -> cEdItem& { return p.options.m_DefItem; });
    for (int f = 0; f < cPrjOption::kForCount; ++f) {
        for (int kind = 0; kind < cPrjOption::kKindCount; ++kind) {
            options.push_back({"inherit flags " + std::to_string(f) + "-" + std::to_string(kind),
                               [f, kind](ListProject& p) { p.options.m_vInheritFlags[f][kind].push_back(1); }});
        }
    }

    CountedLists& map = files[g_PathTable[kPathWorldMap]];
    map.push_back({"chip types", [](ListProject& p) { p.map.m_vChipTypes.emplace_back(); }});
    map.push_back({"chip grid", [](ListProject& p) { p.map.m_vGrid.At(0) += 1; }, true});
    map.push_back({"events", [](ListProject& p) { p.map.PlaceEvent(cWorldEvent(), 9, 9); }});
    map.push_back({"pages of an event", [](ListProject& p) { p.map.m_vEvents.At(0).m_vPages.emplace_back(); }});
    map.push_back({"template events", [](ListProject& p) { p.map.m_vTemplateEvents.emplace_back(); }});
    map.push_back({"pages of a template event", [](ListProject& p) { p.map.m_vTemplateEvents.At(0).m_vPages.emplace_back(); }});

    files[g_PathTable[kPathGValInfo]].push_back({"names", [](ListProject& p) { p.names.emplace_back(); }});

    // The palettes of the common palette file, of a stage palette file and of a stage.
    auto palettes = [](CountedLists& lists, auto blocks, auto charas, auto items) {
        lists.push_back({"palette blocks", [blocks](ListProject& p) { blocks(p).emplace_back(); }});
        lists.push_back({"palette characters", [charas](ListProject& p) { charas(p).emplace_back(); }});
        lists.push_back({"palette items", [items](ListProject& p) { items(p).emplace_back(); }});
        AddBlockLists(lists, "palette block 1", [blocks](ListProject& p) -> cEdBlock& { return blocks(p).At(1); });
        AddCharaLists(lists, "palette character 1", [charas](ListProject& p) -> cEdChara& { return charas(p).At(1); });
        AddItemLists(lists, "palette item 1", [items](ListProject& p) -> cEdItem& { return items(p).At(1); });
    };
    palettes(files[g_PathTable[kPathCommonPalette]], [](ListProject& p) -> cBlockVector& { return p.palette.m_vBlock; },
             [](ListProject& p) -> cCharaVector& { return p.palette.m_vChara; },
             [](ListProject& p) -> cItemVector& { return p.palette.m_vItem; });
    auto stageBlocks = [](ListProject& p) -> cBlockVector& { return p.stage.m_vPalBlock; };
    auto stageCharas = [](ListProject& p) -> cCharaVector& { return p.stage.m_vPalChara; };
    auto stageItems = [](ListProject& p) -> cItemVector& { return p.stage.m_vPalItem; };
    palettes(files[kPalettePaths[0]], stageBlocks, stageCharas, stageItems);
    CountedLists& stage = files[kStagePaths[0]];
    stage.push_back({"ranking items", [](ListProject& p) { p.stage.m_vRankItem.emplace_back(); }});
    palettes(stage, stageBlocks, stageCharas, stageItems);
    stage.push_back({"placed blocks", [](ListProject& p) { p.stage.m_vBlockGrid.At(p.stage.CellIndex(1, 14)) = ListBlock("床"); }});
    stage.push_back({"placed characters", [](ListProject& p) { p.stage.PlaceChara(p.stage.CellIndex(9, 13), ListChara("敵")); }});
    stage.push_back({"placed items", [](ListProject& p) { p.stage.m_vItemGrid.At(p.stage.CellIndex(9, 12)) = ListItem("薬"); }});
    AddBlockLists(stage, "placed block", [](ListProject& p) -> cEdBlock& { return p.stage.m_vBlockGrid.At(p.stage.CellIndex(0, 14)); });
    AddCharaLists(stage, "placed character", [](ListProject& p) -> cEdChara& { return p.stage.m_vCharaGrid.At(p.stage.CellIndex(5, 13)); });
    AddItemLists(stage, "placed item", [](ListProject& p) -> cEdItem& { return p.stage.m_vItemGrid.At(p.stage.CellIndex(7, 13)); });
    stage.push_back({"background layers", [](ListProject& p) { p.stage.m_vBackLayer.emplace_back(); }});
    stage.push_back({"variable names", [](ListProject& p) { p.stage.m_vVarName.emplace_back(); }});
    files[g_PathEditConfig];
    files[g_PathSheetSize];
    return files;
}

// The layout of the first record of each file type (the whole record of a record file, entry 0 of
// a vector file), and where it starts.
struct FirstRecord
{
    const SerialLayout* lpLayout;
    std::size_t nOffset;
};

FirstRecord FirstRecordOf(const std::string& path)
{
    static const cDbAnimeSet animeSet;
    static const cDbAnime anime;
    static const cDbCharaBmp charaBmp;
    static const cDbSwordType swordType;
    static const cDbEffect effect;
    static const cDbCharaEffect charaEffect;
    static const cDbScrEffect scrEffect;
    static const cDbPicture picture;
    static const cDbSound sound;
    static const cDbBgm bgm;
    const cSerialObj* const tables[kDbTableCount] = {&animeSet, &anime,       &charaBmp, &swordType, &effect,
                                                     &charaEffect, &scrEffect, &picture,  &sound,     &bgm};
    for (int t = 0; t < kDbTableCount; ++t) {
        if (path == DbDataPath(static_cast<DbTableId>(t)))
            return {&tables[t]->Layout(kDataVersion), 8};
    }
    static const cVarName name;
    static const cEdBlock block;
    if (path == g_PathTable[kPathGValInfo])
        return {&name.Layout(kDataVersion), 8};
    if (path == kPalettePaths[0])
        return {&block.Layout(kDataVersion), 8};
    static const cSystemData sys;
    static const cCommonPalette palette;
    static const cWorldMap map;
    static const cPrjOption options;
    static const cStage stage;
    static const cEditConfig config;
    static const cSheetSize sheet;
    const std::pair<std::string, const cSerialObj*> records[] = {
        {g_PathTable[kPathSystem], &sys},    {g_PathTable[kPathCommonPalette], &palette},
        {g_PathTable[kPathWorldMap], &map},  {g_PathTable[kPathPrjOption], &options},
        {kStagePaths[0], &stage},            {g_PathEditConfig, &config},
        {g_PathSheetSize, &sheet},
    };
    for (const auto& record : records) {
        if (path == record.first)
            return {&record.second->Layout(kDataVersion), 4};
    }
    return {nullptr, 0};
}

std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

// Every counted list of every file type (records, tables, texts, vectors, grids): a count below 0,
// or one larger than the rest of the file can hold, makes the file damaged. Its loader refuses it,
// the record keeps what it held (so nothing empty is saved over the file later), and the file is
// called damaged, never of a newer version. Each count is found in a file that the records wrote.
TEST_F(ProjectDataTest, CountsThatCannotBeRightMakeAFileDamaged)
{
    ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
    std::map<std::string, std::function<int(const char*, bool)>> loaders;
    for (const Loader& loader : ProjectLoaders())
        loaders[loader.path] = loader.load;
    const std::map<std::string, CountedLists> files = EveryCountedList();
    ASSERT_EQ(files.size(), loaders.size());
    const ListProject base = MakeListProject();

    for (const auto& file : files) {
        const std::string& path = file.first;
        SCOPED_TRACE(path);
        ASSERT_EQ(loaders.count(path), 1u);
        ListProject data = base;
        ASSERT_TRUE(WriteListFile(data, path));
        const std::string good = ReadFileBytes(path);
        ASSERT_TRUE(WriteFileBytes(kGoodFile, good));
        ASSERT_EQ(loaders[path](path.c_str(), true), 1);

        // Where each count lies: the plain, text and first text length counts of the first record,
        // then the lists.
        std::vector<std::pair<std::string, std::size_t>> counts;
        const FirstRecord first = FirstRecordOf(path);
        ASSERT_NE(first.lpLayout, nullptr);
        const uint32_t nPlain = U32At(good, first.nOffset);
        ASSERT_LE(nPlain, first.lpLayout->vPlain.size());
        const std::size_t nStrings = first.nOffset + 4 + first.lpLayout->vPlainBytesBefore[nPlain];
        counts.push_back({"plain members of the first record", first.nOffset});
        counts.push_back({"texts of the first record", nStrings});
        if (U32At(good, nStrings) > 0)
            counts.push_back({"length of the first text", nStrings + 4});
        for (const CountedList& list : file.second) {
            SCOPED_TRACE(list.label);
            ListProject changed = base;
            list.change(changed);
            ASSERT_TRUE(WriteListFile(changed, path));
            const std::string bytes = ReadFileBytes(path);
            const std::size_t nAt = FirstDifference(good, bytes);
            ASSERT_LT(nAt, good.size());
            if (list.bFirstValue) {
                ASSERT_GE(nAt, 8u);
                const uint32_t nCount = U32At(good, nAt - 4);
                ASSERT_TRUE(nCount > 0 && nCount < 1000) << nCount;
                counts.push_back({list.label, nAt - 4});
            } else {
                ASSERT_EQ(U32At(bytes, nAt), U32At(good, nAt) + 1);
                counts.push_back({list.label, nAt});
            }
        }
        // The globals and the file as they were.
        ListProject again = base;
        ASSERT_TRUE(WriteListFile(again, path));
        ASSERT_TRUE(ReadFileBytes(path) == good);

        for (const auto& count : counts) {
            SCOPED_TRACE(count.first);
            // -1, and a count the bytes after it cannot hold at one byte an element (2 more than
            // there are: a text length of 1 is the empty text, which takes none).
            const std::size_t nLeft = good.size() - count.second - 4;
            for (uint32_t nCount : {0xFFFFFFFFu, static_cast<uint32_t>(nLeft + 2)}) {
                SCOPED_TRACE(static_cast<int32_t>(nCount));
                std::string damaged = good;
                damaged.replace(count.second, 4, cFileBytes().U32(nCount).Str());
                ASSERT_TRUE(WriteFileBytes(path, damaged));
                EXPECT_EQ(loaders[path](path.c_str(), true), 0);
                EXPECT_EQ(LoadFailureReason(path.c_str()), kDamagedReason);
            }
        }
        ASSERT_TRUE(WriteFileBytes(path, good));
    }
}

// Random bytes under the name of any project file, also behind a header of this version, are
// damaged and said to be so, never of a newer version; a file the program wrote with a later
// version that it could name is of a newer version.
TEST_F(ProjectDataTest, RandomFilesAreDamagedNotNewer)
{
    ASSERT_NO_FATAL_FAILURE(WriteEveryFileType());
    std::mt19937 random(91);
    for (const Loader& loader : ProjectLoaders()) {
        const char* lpPath = loader.path.c_str();
        SCOPED_TRACE(loader.path);
        const std::string good = ReadFileBytes(loader.path);
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE(i);
            const std::size_t nSize = i % 3 == 0 ? 556 : i % 3 == 1 ? good.size() : 4 + random() % 64;
            std::string bytes(nSize, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            if (i % 2 == 1)
                bytes.replace(0, 4, cFileBytes().U32(kDataVersion).Str());
            ASSERT_TRUE(WriteFileBytes(loader.path, bytes));
            EXPECT_EQ(loader.load(lpPath, false), 0);
            EXPECT_EQ(LoadFailureReason(lpPath), kDamagedReason);
        }
        const struct
        {
            uint32_t nVersion;
            const char* lpReason;
        } versions[] = {{kDataVersion + 1, kTooNewReason}, {kMaxDataVersion, kTooNewReason}, {kMaxDataVersion + 1, kDamagedReason}};
        for (const auto& version : versions) {
            SCOPED_TRACE(version.nVersion);
            std::string bytes = good;
            bytes.replace(0, 4, cFileBytes().U32(version.nVersion).Str());
            ASSERT_TRUE(WriteFileBytes(loader.path, bytes));
            EXPECT_EQ(loader.load(lpPath, false), 0);
            EXPECT_EQ(LoadFailureReason(lpPath), version.lpReason);
        }
        ASSERT_TRUE(WriteFileBytes(loader.path, good));
    }
    // The project load tells the same by the file's name.
    ResetGlobals();
    ASSERT_TRUE(WriteFileBytes(g_PathTable[kPathPrjOption], std::string(556, '\x9C')));
    m_Boxes.Clear();
    EXPECT_EQ(LoadProjectData(), 0);
    ASSERT_EQ(m_Boxes.Count(), 1u);
    EXPECT_EQ(m_Boxes.Last().text, std::string("data\\PrjOption.dat の読み込みに失敗しました！") + kDamagedReason);
}
