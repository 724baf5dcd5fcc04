#include "tools/sample/SampleProject.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/DataFile.h"
#include "common/SmfFile.h"
#include "game/app/GameGlobals.h"
#include "game/app/SystemBmpTable.h"
#include "game/scenes/StageSelectScene.h"
#include "project/DataPaths.h"
#include "project/DefaultData.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/LoadFailure.h"
#include "project/Move.h"
#include "project/ProjectData.h"
#include "project/Stage.h"
#include "project/SystemIni.h"
#include "project/StageLoad.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleMusic.h"
#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleSounds.h"

namespace {

// Every file and folder below a folder, relative to it, in name order; folders end in "\".
void ListTree(const std::string& root, const std::string& sub, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((root + sub + "*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::pair<std::string, bool>> entries;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            entries.emplace_back(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        if (entry.second) {
            out.push_back(sub + entry.first + "\\");
            ListTree(root, sub + entry.first + "\\", out);
        } else {
            out.push_back(sub + entry.first);
        }
    }
}

std::map<std::string, std::string> ReadTree(const std::string& root)
{
    std::vector<std::string> entries;
    ListTree(root, "", entries);
    std::map<std::string, std::string> files;
    for (const std::string& entry : entries)
        files[entry] = entry.back() == '\\' ? std::string() : ReadFileBytes(root + entry);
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

// Enters a folder for the life of the object.
class cEnterFolder
{
public:
    explicit cEnterFolder(const std::string& path)
    {
        GetCurrentDirectoryA(MAX_PATH, m_szPrevious);
        m_bEntered = SetCurrentDirectoryA(path.c_str()) != 0;
    }
    ~cEnterFolder() { SetCurrentDirectoryA(m_szPrevious); }
    bool Entered() const { return m_bEntered; }

private:
    char m_szPrevious[MAX_PATH];
    bool m_bEntered;
};

bool IsOgg(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

// The placed player characters of g_Stage.
int CountPlayers()
{
    int n = 0;
    for (const cEdChara& chara : g_Stage.m_vCharaGrid)
        if (chara.IsOccupied() && chara.IsPlayer())
            ++n;
    return n;
}

// A WAV file of the sound layer's format: PCM, one channel, 22050 Hz, 8 bits, with a data chunk
// that the file holds whole.
::testing::AssertionResult IsGameWave(const std::string& bytes)
{
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0)
        return ::testing::AssertionFailure() << "not a RIFF WAVE file";
    if (u32(4) != bytes.size() - 8 || u32(16) != 16)
        return ::testing::AssertionFailure() << "bad chunk sizes";
    if (u16(20) != 1 || u16(22) != 1 || u32(24) != 22050 || u32(28) != 22050 || u16(32) != 1 || u16(34) != 8)
        return ::testing::AssertionFailure() << "not PCM mono 22050 Hz 8-bit";
    if (bytes.compare(36, 4, "data") != 0 || u32(40) != bytes.size() - 44 || u32(40) == 0)
        return ::testing::AssertionFailure() << "bad data chunk";
    return ::testing::AssertionSuccess();
}

// Runs the generator program (built beside the tests, in tools\sample\ of the build) with a
// command line; its exit code, or -1 when it cannot be started.
int RunGenerator(const std::string& arguments)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    std::string program = szSelf;
    program = program.substr(0, program.rfind('\\')) + "\\..\\..\\..\\tools\\sample\\kestrel_sample.exe";
    std::string command = "\"" + program + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD dwCode = 0;
    GetExitCodeProcess(pi.hProcess, &dwCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(dwCode);
}

class SampleProjectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_First = new cTempDir;
        s_Second = new cTempDir;
        s_FirstError = WriteSampleProject(s_First->File("game"));
        s_SecondError = WriteSampleProject(s_Second->File("game"));
        ResetGlobals();
    }
    static void TearDownTestSuite()
    {
        delete s_First;
        delete s_Second;
        s_First = s_Second = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(s_FirstError, "");
        ASSERT_EQ(s_SecondError, "");
        SetLoadFailureTexts(LoadFailureTexts::Game);
        SetStageLoadProgram(StageLoadProgram::Game);
    }
    void TearDown() override
    {
        ResetGlobals();
        SetLoadFailureTexts(LoadFailureTexts::Editor);
        SetStageLoadProgram(StageLoadProgram::Editor);
    }
    static std::string First() { return s_First->File("game\\"); }
    static std::string Second() { return s_Second->File("game\\"); }

    static cTempDir* s_First;
    static cTempDir* s_Second;
    static std::string s_FirstError;
    static std::string s_SecondError;
};

cTempDir* SampleProjectTest::s_First = nullptr;
cTempDir* SampleProjectTest::s_Second = nullptr;
std::string SampleProjectTest::s_FirstError;
std::string SampleProjectTest::s_SecondError;

} // namespace

// Two runs write the same folders and files, byte for byte.
TEST_F(SampleProjectTest, TwoRunsAreByteIdentical)
{
    const std::map<std::string, std::string> first = ReadTree(First());
    const std::map<std::string, std::string> second = ReadTree(Second());
    ASSERT_GT(first.size(), 100u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& file : first) {
        SCOPED_TRACE(file.first);
        ASSERT_EQ(second.count(file.first), 1u);
        EXPECT_TRUE(second.at(file.first) == file.second); // no dump of binary files on a failure
    }
}

// The program writes the same project on every run; a wrong command line only shows its usage.
TEST_F(SampleProjectTest, ProgramWritesTheSameProject)
{
    cTempDir dir;
    ASSERT_EQ(RunGenerator("\"" + dir.File("run one") + "\""), 0);
    ASSERT_EQ(RunGenerator("\"" + dir.File("run two") + "\""), 0);
    const std::map<std::string, std::string> library = ReadTree(First());
    for (const char* lpRun : {"run one\\", "run two\\"}) {
        SCOPED_TRACE(lpRun);
        const std::map<std::string, std::string> run = ReadTree(dir.File(lpRun));
        ASSERT_EQ(run.size(), library.size());
        for (const auto& file : library)
            ASSERT_TRUE(run.count(file.first) && run.at(file.first) == file.second) << file.first;
    }
    EXPECT_EQ(RunGenerator(""), 2);
    EXPECT_EQ(RunGenerator("-x"), 2);
}

// default\ is data\ file for file (the programs copy it when data\ is missing), with the empty
// folders and the template stage.
TEST_F(SampleProjectTest, DefaultMatchesData)
{
    const std::map<std::string, std::string> data = ReadTree(First() + "data\\");
    const std::map<std::string, std::string> defaults = ReadTree(First() + "default\\");
    EXPECT_EQ(data.size(), defaults.size());
    for (const auto& file : data) {
        SCOPED_TRACE(file.first);
        ASSERT_EQ(defaults.count(file.first), 1u);
        EXPECT_TRUE(defaults.at(file.first) == file.second);
    }
    for (const char* lpEntry : {"work\\", "stgk\\old_ver\\", "stgk\\Default.stgk_890", "System.dat", "PrjOption.dat",
                                "WorldMap.dat", "GValInfo.dat", "CommonPalette.cpltk"})
        EXPECT_EQ(data.count(lpEntry), 1u) << lpEntry;
    int nTables = 0;
    for (const auto& file : data)
        nTables += file.first.rfind("database\\", 0) == 0 && file.first != "database\\";
    EXPECT_EQ(nTables, kDbTableCount);
}

// A folder without data\ gets it back from default\ at start-up, and the project then loads.
TEST_F(SampleProjectTest, DataIsRecreatedFromDefault)
{
    cTempDir dir;
    ASSERT_EQ(WriteSampleProject(dir.File("game")), "");
    const std::map<std::string, std::string> data = ReadTree(dir.File("game\\data\\"));
    RemoveTree(dir.File("game\\data"));
    cEnterFolder folder(dir.File("game"));
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes(IDYES);
    ASSERT_EQ(CreateDefaultData(nullptr), 1);
    EXPECT_EQ(boxes.Count(), 1u); // the question only
    EXPECT_TRUE(ReadTree(dir.File("game\\data\\")) == data);
    ResetGlobals();
    EXPECT_EQ(LoadProjectData(), 1);
    EXPECT_EQ(boxes.Count(), 1u);
}

// The game's project load reads everything without a box; every stage loads by the game's rules
// with exactly one player; loading and saving again changes no byte.
TEST_F(SampleProjectTest, LoadsByTheGameRulesAndSavesUnchanged)
{
    const std::map<std::string, std::string> before = ReadTree(First() + "data\\");
    cEnterFolder folder(Second());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ResetGlobals();
    ASSERT_EQ(LoadProjectData(), 1);
    EXPECT_EQ(g_SystemData.m_strTitle, "チョウゲンボウの冒険");
    ASSERT_EQ(SaveProjectData(), 1);

    std::vector<std::string> stages = SampleStagePaths();
    stages.push_back(kSampleDefaultStage);
    for (const std::string& path : stages) {
        SCOPED_TRACE(path);
        const std::string name = path.substr(0, path.rfind('_'));
        ASSERT_EQ(LoadStageThreaded(name.c_str(), true), 1);
        EXPECT_EQ(g_Stage.m_strLoadPath, path);
        EXPECT_EQ(CountPlayers(), 1);
        EXPECT_EQ(g_Stage.m_nHeight, 15);
        EXPECT_GE(g_Stage.m_nWidth, 40);
        ASSERT_EQ(g_Stage.SaveToPath(path.c_str()), 1);
    }
    EXPECT_EQ(boxes.Count(), 0u);
    const std::map<std::string, std::string> after = ReadTree(Second() + "data\\");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& file : before) {
        SCOPED_TRACE(file.first);
        EXPECT_TRUE(after.at(file.first) == file.second);
    }
}

// Stage 1's first screen holds a standing character that takes its flows from its stage palette
// entry, and the stages hold both enemy kinds, items and a goal whose command clears the stage.
TEST_F(SampleProjectTest, StagesHoldTheirCast)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    for (std::size_t i = 0; i < SampleStagePaths().size(); ++i) {
        SCOPED_TRACE(SampleStagePaths()[i]);
        ASSERT_EQ(LoadStageThreaded(SampleStagePaths()[i].c_str(), false), 1);
        std::map<std::string, int> cast;
        for (const cEdChara& chara : g_Stage.m_vCharaGrid)
            if (chara.IsOccupied())
                ++cast[chara.m_strName];
        EXPECT_GE(cast["スライム"], 1);
        EXPECT_GE(cast["鳥"], 1);
        int nGoals = 0, nCoins = 0;
        for (const cEdItem& item : g_Stage.m_vItemGrid) {
            if (!item.IsOccupied())
                continue;
            if (item.m_strName == "ゴール") {
                ++nGoals;
                ASSERT_EQ(item.m_vCmd.Size(), 1);
                EXPECT_EQ(item.m_vCmd.At(0).CharaKind(), 17); // "ステージクリア"
            }
            nCoins += item.m_strName == "コイン";
        }
        EXPECT_EQ(nGoals, 1);
        EXPECT_GE(nCoins, 4);

        // The player walks, jumps and attacks on keys: flow key -> kind of its command.
        int x = 0, y = 0;
        ASSERT_TRUE(g_Stage.FindPlayer(x, y));
        const cEdChara& player = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, y));
        EXPECT_EQ(player.m_bDirFixed, 0);
        const struct
        {
            int nKey, nKind;
        } controls[] = {{2, 2}, {1, 2}, {11, 10}, {12, 11}}; // →, ← "直線移動"; Z "ジャンプ"; X "ショット"
        for (const auto& control : controls) {
            SCOPED_TRACE(control.nKey);
            bool bFound = false;
            for (const cEdFlow& flow : player.m_vFlow)
                if (flow.m_vKey.Size() == 1 && flow.m_vKey.At(0).m_bbKeys.At(control.nKey) == 1 &&
                    !flow.m_vCmd.empty() && flow.m_vCmd.At(0).m_byKind == control.nKind)
                    bFound = true;
            EXPECT_TRUE(bFound);
        }
        if (i != 0)
            continue;
        const cEdChara& villager = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(kVillagerX, kVillagerY));
        EXPECT_LT(kVillagerX, 20); // on the first screen
        EXPECT_EQ(villager.m_strName, "村人");
        EXPECT_EQ(villager.m_byInheritSrc, kInheritStage);
        EXPECT_EQ(villager.m_sInheritNo, kVillagerPaletteEntry);
        EXPECT_EQ(villager.m_bbInherit.at(kCharaGroupFlows), 1);
        const cEdChara& entry = g_Stage.m_vPalChara.At(kVillagerPaletteEntry);
        ASSERT_FALSE(entry.m_vFlow.empty());
        EXPECT_TRUE(villager.m_vFlow == entry.m_vFlow);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// Every message of the sample shows and ends, every animation a command starts shows, and every flow
// started by a touch can start. A message
// is stored as the editor's message dialog stores it: it runs once (no time of its own, the message
// keeps its time), waits for the key with the play stopped, or shows for a time while the play goes
// on in parallel (a message that waits for the key without stopping the play never ends, and one
// run for a time is made anew at every step of it). Characters touch only characters of another
// "勢力", so a character with a flow "キャラに当たった時" on a stage stands apart from that stage's
// player. A command's animation plays the frames before the one marked "コマンドを実行する" ahead of
// the command, within the flow's earlier commands, and that frame on while it runs: an animation
// without a marked frame shows nothing for the first command of a flow, so each one a command
// starts marks one. Over every character and item of every stage, placed and in its palette, and of
// the common palette.
TEST_F(SampleProjectTest, EveryMessageAndCommandAnimationShowsAndEveryTouchFlowCanStart)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    int nMessages = 0;
    int nAnimations = 0;
    int nTouchFlows = 0;
    const auto checkCommands = [&](const cVector<cEdCmd>& commands) {
        for (const cEdCmd& cmd : commands) {
            const cEdMove* lpMove = cmd.GetMove();
            if (cmd.m_sAnime != 0 && (!lpMove || lpMove->m_byAnimeType == 2)) { // "その他": the command's own
                ++nAnimations;
                ASSERT_LT(cmd.m_sAnime, g_Database.m_Animes.Size());
                const cDbAnime& anime = g_Database.m_Animes.At(cmd.m_sAnime);
                SCOPED_TRACE(anime.m_Name);
                EXPECT_TRUE(std::any_of(anime.m_Frames.begin(), anime.m_Frames.end(),
                                        [](const cDbAnimeFrame& frame) { return frame.m_bCommand == 1; }));
            }
            if (cmd.CharaKind() != 19) // "メッセージ"
                continue;
            ++nMessages;
            SCOPED_TRACE(cmd.m_strText);
            ASSERT_EQ(cmd.m_vParams.Size(), cmd.ParamCount());
            const int nShow = cmd.m_vParams.At(6);
            const int bPause = cmd.m_vParams.At(8);
            EXPECT_EQ(cmd.m_sTime, 0);
            EXPECT_EQ(cmd.m_bParallel, bPause ? 0 : 1);
            EXPECT_TRUE((nShow == 0 && bPause) || (nShow == 2 && cmd.m_vParams.At(7) >= 1)) << nShow << " " << bPause;
        }
    };
    const auto checkChara = [&](const cEdChara& chara, int nPlayerFaction) {
        SCOPED_TRACE(chara.m_strName);
        for (const cEdFlow& flow : chara.m_vFlow) {
            checkCommands(flow.m_vCmd);
            if (flow.m_byTrigger == 4 && nPlayerFaction >= 0) { // "キャラに当たった時"
                ++nTouchFlows;
                EXPECT_NE(chara.m_byFaction, nPlayerFaction) << flow.m_strMemo;
            }
        }
    };
    for (const cEdChara& chara : g_CommonPalette.m_vChara)
        checkChara(chara, -1);
    for (const cEdItem& item : g_CommonPalette.m_vItem)
        checkCommands(item.m_vCmd);
    std::vector<std::string> stages = SampleStagePaths();
    stages.push_back(kSampleDefaultStage);
    for (const std::string& path : stages) {
        SCOPED_TRACE(path);
        ASSERT_EQ(LoadStageThreaded(path.c_str(), false), 1);
        int x = 0, y = 0;
        ASSERT_TRUE(g_Stage.FindPlayer(x, y));
        const int nPlayerFaction = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, y)).m_byFaction;
        for (const cEdChara& chara : g_Stage.m_vCharaGrid)
            if (chara.IsOccupied() && !chara.IsPlayer())
                checkChara(chara, nPlayerFaction);
        for (const cEdChara& chara : g_Stage.m_vPalChara)
            checkChara(chara, chara.IsPlayer() ? -1 : nPlayerFaction);
        for (const cEdItem& item : g_Stage.m_vPalItem)
            checkCommands(item.m_vCmd);
        for (const cEdItem& item : g_Stage.m_vItemGrid)
            checkCommands(item.m_vCmd);
    }
    EXPECT_GT(nMessages, 0);
    EXPECT_GT(nAnimations, 0);
    EXPECT_GT(nTouchFlows, 0);
    EXPECT_EQ(boxes.Count(), 0u);
}

// Every picture of the game's system picture table exists, the optional ones too (the background
// layers' entries, which a stage names when it starts, aside); each reads, through the reader the
// display loads files with, as 8 bits with the colour table of the palette picture. The palette picture holds entry n at (n % 16, 8 + n / 16)
// and the transparent colour at its top-left pixel.
TEST_F(SampleProjectTest, SystemPicturesAreEightBitOnThePalette)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    BmpPixels plt;
    ASSERT_EQ(ReadBmpPixels(g_SystemBmpTable[0].szFile, &plt), 1);
    ASSERT_EQ(plt.nBits, 8);
    EXPECT_EQ(plt.Bits[0], 0);
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ(plt.Bits[(8 + n / 16) * plt.nPitch + n % 16], n) << n;

    std::vector<std::string> pictures;
    for (const SystemBmpRecord& record : g_SystemBmpTable) {
        const std::string path = record.szFile;
        if (path.rfind("bmp\\", 0) != 0)
            continue;
        EXPECT_TRUE(FileExists(path)) << path;
        if (std::find(pictures.begin(), pictures.end(), path) == pictures.end())
            pictures.push_back(path);
    }
    for (const char* lpMore : {"bmp\\plt\\Palette2.bmp", kSampleBackMeadow, kSampleBackDusk, kSampleEffectSpark,
                               "e_bmp\\ToolBar_Palette.bmp"})
        pictures.push_back(lpMore);
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        BmpPixels pixels;
        ASSERT_EQ(ReadBmpPixels(path.c_str(), &pixels), 1);
        EXPECT_EQ(pixels.nBits, 8);
        EXPECT_EQ(pixels.nColours, 256);
        EXPECT_EQ(std::memcmp(pixels.Table, plt.Table, sizeof plt.Table), 0);
    }
}

// The sheets have the sizes their readers' cell arithmetic assumes.
TEST_F(SampleProjectTest, SheetsHaveTheirLayoutSizes)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    const struct
    {
        const char* lpPath;
        int w, h;
    } rows[] = {
        {"bmp\\Block.bmp", 64, 480},      {"bmp\\Mark.bmp", 64, 480},       {"bmp\\Character1.bmp", 640, 480},
        {"bmp\\Character5.bmp", 640, 480}, {"bmp\\Item.bmp", 128, 480},      {"bmp\\Item_Mini.bmp", 64, 240},
        {"bmp\\Shot.bmp", 128, 480},      {"bmp\\Debug.bmp", 128, 160},     {"bmp\\Word.bmp", 320, 192},
        {"bmp\\Accessory.bmp", 128, 224}, {"bmp\\StatusWindow.bmp", 640, 20}, {"bmp\\Symbol.bmp", 416, 16},
        {"bmp\\Title.bmp", 640, 480},     {"bmp\\Window.bmp", 640, 480},    {"bmp\\WorldMapChip.bmp", 160, 64},
        // One 32-dot row per title command.
        {"bmp\\GameMode.bmp", 224, 32 * cSystemData::kTitleMenuCount},
        // Two columns (before and after clearing), one row per event graphic.
        {"bmp\\WorldEvent.bmp", 64, 160},
        {"e_bmp\\ToolBar_Pen.bmp", 80, 15}, {"e_bmp\\ToolBar_TestPlay.bmp", 32, 15},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpPath);
        cBitmap bitmap;
        ASSERT_EQ(bitmap.LoadFile(row.lpPath, 8, 0, 0, 0), 1);
        EXPECT_EQ(bitmap.Width(), row.w);
        EXPECT_EQ(bitmap.Height(), row.h);
    }
    for (int n = 0; n < 24; ++n) {
        char szPath[32];
        std::snprintf(szPath, sizeof szPath, "bmp\\hbt\\hbt%02d.dat", n);
        EXPECT_EQ(ReadFileBytes(szPath).size(), 65536u) << szPath;
    }
}

// Every file the System data, the database and the stages name exists: sounds in the sound
// layer's format, songs as readable MIDI or as small Oggs, pictures; and the music layer's own
// song files. Every song the System data and the stages play is an Ogg (Wine has no MIDI device).
TEST_F(SampleProjectTest, EveryNamedFileExists)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    std::vector<std::string> sounds(g_SystemData.m_vSounds.begin(), g_SystemData.m_vSounds.end());
    ASSERT_EQ(sounds.size(), 17u);
    for (int i = 1; i < g_Database.m_Sounds.Size(); ++i)
        sounds.push_back(g_Database.m_Sounds.At(i).m_Path);
    for (const std::string& path : sounds) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsGameWave(ReadFileBytes(path)));
    }

    std::vector<std::string> songs;
    for (const char* lpName : {"Title", "WorldMap", "Challenge", "Option", "Stage"})
        for (const char* lpExtension : {".mid", ".ogg"})
            songs.push_back(std::string("bgm\\") + lpName + lpExtension);
    for (int i = 1; i < g_Database.m_Bgms.Size(); ++i)
        songs.push_back(g_Database.m_Bgms.At(i).m_Path);
    for (const std::string& path : songs) {
        SCOPED_TRACE(path);
        if (IsOgg(path)) {
            const std::string bytes = ReadFileBytes(path);
            EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);
            EXPECT_LT(bytes.size(), 65536u);
        } else {
            cSmfFile song(path.c_str());
            EXPECT_TRUE(song.HasImage());
        }
    }
    std::vector<int32_t> played(g_SystemData.m_vMusic.begin(), g_SystemData.m_vMusic.end());

    std::vector<std::string> pictures;
    for (int i = 1; i < g_Database.m_Effects.Size(); ++i)
        pictures.push_back(g_Database.m_Effects.At(i).m_Path);
    for (const cDbPicture& picture : g_Database.m_Pictures)
        if (!picture.m_Path.empty())
            pictures.push_back(picture.m_Path);
    for (const std::string& stage : SampleStagePaths()) {
        ASSERT_EQ(LoadStageThreaded(stage.c_str(), false), 1);
        for (const cStageBackLayer& layer : g_Stage.m_vBackLayer)
            if (!layer.m_bColorFill)
                pictures.push_back(layer.m_strPicture);
        played.push_back(g_Stage.m_nBgm);
    }
    for (int32_t nMusic : played) {
        SCOPED_TRACE(nMusic);
        ASSERT_GT(nMusic, 0);
        ASSERT_LT(nMusic, g_Database.m_Bgms.Size());
        EXPECT_TRUE(IsOgg(g_Database.m_Bgms.At(nMusic).m_Path));
    }
    ASSERT_GE(pictures.size(), 4u);
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        cBitmap bitmap;
        EXPECT_EQ(bitmap.LoadFile(path.c_str(), 8, 0, 0, 0), 1);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// The story's entrances and the challenge stages name stage files of the project; the first world
// starts on the walker's row.
TEST_F(SampleProjectTest, EntrancesAndChallengeStagesNameHeldStages)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    int nWorlds = 0;
    for (const cWorldEvent& event : g_WorldMap.m_vEvents)
        for (const cWorldEventPage& page : event.m_vPages) {
            if (page.m_nType != kWorldEventWorld)
                continue;
            ++nWorlds;
            SCOPED_TRACE(page.m_strStartStage);
            EXPECT_NE(GetFileAttributesA(page.m_strStartStage.c_str()), INVALID_FILE_ATTRIBUTES);
            if (page.m_nWorldNo == 1) {
                EXPECT_EQ(event.m_nY, g_WorldMap.m_nStartY);
                EXPECT_GT(event.m_nX, g_WorldMap.m_nStartX);
            }
        }
    EXPECT_EQ(nWorlds, 3);
    ASSERT_EQ(g_SystemData.m_nChallengeWorlds, 3);
    for (int n = 1; n <= g_SystemData.m_nChallengeWorlds; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(GetFileAttributesA(ChallengeStageFile(n).c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// System.ini: Direct3D in a window and the "Exit" line the reader needs, no stage started directly
// (the game opens on its title); line feeds only. The System data's title offers free play, replays,
// the options and quit as texts, and F1/F2 saving.
TEST_F(SampleProjectTest, SystemIniOpensTheTitleInAWindow)
{
    const std::string ini = ReadFileBytes(First() + "System.ini");
    EXPECT_EQ(ini, SampleSystemIni());
    EXPECT_EQ(ini.find('\r'), std::string::npos);
    EXPECT_NE(ini.find("WindowMode=1\n"), std::string::npos);
    ASSERT_GE(ini.size(), 5u);
    EXPECT_EQ(ini.substr(ini.size() - 5), "Exit\n");
    cEnterFolder folder(First());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    cSystemIni settings;
    ASSERT_EQ(LoadSystemIni("System.ini", settings, g_SystemData.m_vIniKeys), 1);
    EXPECT_EQ(settings.m_nWindowMode, 1);
    EXPECT_EQ(settings.m_nDirect3D, 1); // no launcher before every start
    EXPECT_EQ(settings.m_nVSync, 0);
    EXPECT_STREQ(settings.m_szFreeStage, "");
    std::vector<int> shown;
    for (const cSysText& entry : g_SystemData.m_vTitleMenu)
        shown.push_back(entry.m_bShown);
    EXPECT_EQ(shown, std::vector<int>({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g_SystemData.m_bGameModeBmp, 0);
    EXPECT_EQ(g_SystemData.m_bReplaySave, 1);
}

// The world map's view (20 x 15 cells, the walker on its cell (9, 7)) stays inside the map on every
// cell the walker can reach from its start, so no empty band shows beside the map; every entrance
// is reached.
TEST_F(SampleProjectTest, WorldMapFillsTheScreenWhereverTheWalkerGoes)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    const cWorldMap& map = g_WorldMap;
    auto eventAt = [&](int x, int y) -> const cWorldEvent* {
        for (const cWorldEvent& event : map.m_vEvents)
            if (event.m_nX == x && event.m_nY == y)
                return &event;
        return nullptr;
    };
    // Entrances count as passable: each is passed once its world is cleared.
    auto passable = [&](int x, int y) {
        if (const cWorldEvent* lpEvent = eventAt(x, y))
            return lpEvent->m_vPages.At(0).m_nType != kWorldEventWall;
        const int nChip = g_WorldMap.m_vGrid.At(map.CellIndex(x, y));
        return nChip >= 0 && nChip < map.m_vChipTypes.Size() && !map.m_vChipTypes.At(nChip).m_bImpassable;
    };
    std::vector<std::pair<int, int>> todo = {{map.m_nStartX, map.m_nStartY}};
    std::vector<bool> seen(static_cast<std::size_t>(map.m_nWidth * map.m_nHeight));
    int nEntrances = 0;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight || seen[y * map.m_nWidth + x] || !passable(x, y))
            continue;
        seen[y * map.m_nWidth + x] = true;
        SCOPED_TRACE(testing::Message() << "walker at " << x << ", " << y);
        EXPECT_GE(x - 9, 0);
        EXPECT_LE(x - 9 + 20, map.m_nWidth);
        EXPECT_GE(y - 7, 0);
        EXPECT_LE(y - 7 + 15, map.m_nHeight);
        nEntrances += eventAt(x, y) != nullptr;
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    EXPECT_EQ(nEntrances, 3);
}

// What the sample shows off, as the programs read it: the pause key, a label on every option row,
// a map menu that its question does not cover, the editor opening on the first stage with undo
// steps, and no remaining time in a stage's result where the stage has no time limit.
TEST_F(SampleProjectTest, ShowcaseSettings)
{
    cEnterFolder folder(First());
    ASSERT_TRUE(folder.Entered());
    cBoxRecorder boxes;
    ASSERT_EQ(LoadProjectData(), 1);
    cEditConfig config;
    ASSERT_EQ(config.LoadFromPath(g_PathTable[kPathEditConfig]), 1);
    const struct
    {
        const char* lpWhat;
        bool bHolds;
    } rows[] = {
        {"space opens the stage menu", g_SystemData.m_bSpacePause == 1},
        // Game over is part of the showcase; the challenge list and free play are tried at will.
        {"the story has a few lives",
         g_SystemData.m_vInfiniteLives.At(kSampleStoryMode) == 0 &&
             g_SystemData.m_vLives.At(kSampleStoryMode) == kSampleStoryLives && kSampleStoryLives >= 2 &&
             kSampleStoryLives <= 5},
        {"a miss in the story asks リトライ or マップへ戻る", g_SystemData.m_bStoryMapAfterDeath == 1},
        {"the challenge list and free play have infinite lives",
         g_SystemData.m_vInfiniteLives.At(1) == 1 && g_SystemData.m_vInfiniteLives.At(2) == 1},
        {"every option row has a label", std::all_of(g_SystemData.m_vOptionMenu.begin(), g_SystemData.m_vOptionMenu.end(),
                                                     [](const cSysText& row) { return !row.m_strText.empty(); })},
        {"the editor's last stage is the first stage", config.m_strLastStage == SampleStagePaths().front()},
        {"common variable 1 is named in its own entry, entry 0 names none",
         VariableName(g_GValInfo, kSampleCoinCountVariable) == "コイン枚数" && g_GValInfo.At(0).m_Name.empty()},
        // The map menu's rows start at y 192, 16 dots apart; the question "タイトルへ戻る" opens at 224.
        {"the map menu ends where its question opens",
         192 + 16 * std::count_if(g_SystemData.m_vMapMenu.begin(), g_SystemData.m_vMapMenu.end(),
                                  [](const cSysText& row) { return row.m_bShown != 0; }) <= 224},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(row.bHolds) << row.lpWhat;
    std::vector<std::string> stages = SampleStagePaths();
    stages.push_back(kSampleDefaultStage);
    for (const std::string& path : stages) {
        SCOPED_TRACE(path);
        ASSERT_EQ(LoadStageThreaded(path.c_str(), false), 1);
        EXPECT_GT(g_Stage.m_nUndoCount, 1);
        EXPECT_EQ(g_Stage.m_bShowGameOver, 1);
        if (path != kSampleDefaultStage && !g_Stage.m_bTimeLimit) {
            EXPECT_EQ(g_Stage.m_vRankItem.At(1), 0); // "残り時間"
        }
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// The project a user starts from, written by the program: no data\; default\ holds the project
// files with every database table at its entry 0 alone, and palettes, a template stage and a first
// stage that play at once: ground, and a player who walks while an arrow is held ("押しっ放しによる
// 連続実行を許可") and jumps with Z, naming no sound or animation the database does not hold; nine
// undo steps a stage. System.ini plays in a window; the editor opens the first stage and makes new
// stages with the template's palettes; the pictures and sounds are the sample's, the title picture
// one of its own.
TEST(EmptyProjectTest, ANewProjectPlaysAWalkingPlayerOnTheGround)
{
    cTempDir dir;
    ASSERT_EQ(RunGenerator("--empty \"" + dir.File("new") + "\""), 0);
    const std::string root = dir.File("new\\");
    EXPECT_EQ(GetFileAttributesA((root + "data").c_str()), INVALID_FILE_ATTRIBUTES);
    std::vector<std::string> stages;
    ListTree(root + "default\\stgk\\", "", stages);
    EXPECT_EQ(stages, (std::vector<std::string>{"Default.stgk_890", "Stage-1.stgk_890", "old_ver\\"}));
    EXPECT_TRUE(IsGameWave(ReadFileBytes(root + SystemSounds().front().lpPath)));
    EXPECT_FALSE(ReadFileBytes(root + "bmp\\Character1.bmp").empty());
    EXPECT_EQ(ReadFileBytes(root + "System.ini"), SampleSystemIni());
    const std::string title = ReadFileBytes(root + "bmp\\Title.bmp");
    EXPECT_FALSE(title.empty());
    cTempDir sample;
    for (const char* lpFolder : {"bmp", "bmp\\plt", "bmp\\hbt", "bmp\\back", "bmp\\effect", "e_bmp"})
        ASSERT_TRUE(CreateDirectoryA(sample.File(lpFolder).c_str(), nullptr));
    ASSERT_TRUE(WriteSamplePictures(sample.File("")));
    EXPECT_NE(title, ReadFileBytes(sample.File("bmp\\Title.bmp"))) << "the sample's title picture";

    // default\ as the programs read it once it is data\.
    ASSERT_TRUE(MoveFileA((root + "default").c_str(), (root + "data").c_str()));
    cEnterFolder enter(root);
    ASSERT_TRUE(enter.Entered());
    cEditConfig config;
    ASSERT_EQ(config.LoadFromPath(g_PathTable[kPathEditConfig]), 1);
    EXPECT_EQ(config.m_strLastStage, kNewFirstStage);
    EXPECT_EQ(config.m_nNewPaletteChoice, 0); // "上記ステージのパレットをそのまま使用"
    ResetGlobals();
    ASSERT_EQ(LoadProjectData(), 1);
    const int sizes[] = {g_Database.m_AnimeSets.Size(),    g_Database.m_Animes.Size(),     g_Database.m_CharaBmps.Size(),
                         g_Database.m_SwordTypes.Size(),   g_Database.m_Effects.Size(),    g_Database.m_CharaEffects.Size(),
                         g_Database.m_ScrEffects.Size(),   g_Database.m_Pictures.Size(),   g_Database.m_Sounds.Size(),
                         g_Database.m_Bgms.Size()};
    for (int n : sizes)
        EXPECT_EQ(n, 1);
    EXPECT_EQ(g_SystemData.m_strTitle, "");
    // The player's flows: key -> kind of the first command (→, ← "直線移動", Z "ジャンプ").
    auto playsByKeys = [](const cEdChara& player) {
        const struct
        {
            int nKey, nKind, bHold;
        } controls[] = {{2, 2, 1}, {1, 2, 1}, {11, 10, 0}};
        bool bAll = player.IsPlayer() && player.m_vFlow.Size() == 3;
        for (const auto& control : controls) {
            bool bFound = false;
            for (const cEdFlow& flow : player.m_vFlow)
                bFound = bFound || (flow.m_vKey.Size() == 1 && flow.m_vKey.At(0).m_bbKeys.At(control.nKey) == 1 &&
                                    flow.m_bKeyHoldRepeat == control.bHold && flow.m_vCmd.Size() == 1 &&
                                    flow.m_vCmd.At(0).m_byKind == control.nKind && flow.m_vCmd.At(0).m_sSound == 0 &&
                                    flow.m_vCmd.At(0).m_sAnime == 0);
            bAll = bAll && bFound;
        }
        return bAll && player.m_sAnimeSet == 0 && player.m_sDeathEffect == 0;
    };
    ASSERT_EQ(g_CommonPalette.m_vChara.Size(), 2);
    EXPECT_TRUE(playsByKeys(g_CommonPalette.m_vChara.At(1)));
    EXPECT_EQ(g_CommonPalette.m_vBlock.Size(), 3);
    for (const char* lpPath : {kSampleDefaultStage, kNewFirstStage}) {
        SCOPED_TRACE(lpPath);
        ASSERT_EQ(LoadStageThreaded(lpPath, false), 1);
        EXPECT_EQ(CountPlayers(), 1);
        int x = 0, y = 0;
        ASSERT_TRUE(g_Stage.FindPlayer(x, y));
        EXPECT_TRUE(playsByKeys(g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, y))));
        EXPECT_TRUE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y + 1)).IsOccupied()) << "no ground under the player";
        EXPECT_TRUE(playsByKeys(g_Stage.m_vPalChara.At(1)));
        EXPECT_EQ(g_Stage.m_nUndoCount, kSampleUndoSteps);
    }
    ResetGlobals();
}
