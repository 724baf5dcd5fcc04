// A player's file that the game refused is kept before the game first writes over it: every file
// the game writes, damaged three ways (cut short, holding a value the game never writes, of a newer
// version), read where the game reads it and then written where the game writes it, on the game
// window's procedure with the game's dialogs and boxes answered here. The damaged bytes stay beside
// the file under their kept name, the player is told once (the window's place in the report log
// only), the new file is written and taken, a second write keeps and tells nothing, and a missing
// file keeps nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/BootData.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/LauncherDialog.h"
#include "game/app/WindowPlacement.h"
#include "game/scenes/MapMenuScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Replay.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/UserFile.h"
#include "game/scenes/WorldMapScene.h"
#include "project/DataPaths.h"
#include "project/LoadFailure.h"
#include "project/WorldMap.h"
#include "resources/GameResource.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace
{
const char kWorld[] = "data\\stgk\\forest.";
const char kReplayName[] = "user_data\\rplk\\forest.rplk_890";
// The keys held.
bool s_bHeldZ = false;
bool s_bHeldF1 = false;

SHORT HeldKeys(int nKey)
{
    return ((nKey == 'Z' && s_bHeldZ) || (nKey == VK_F1 && s_bHeldF1)) ? static_cast<SHORT>(0x8000) : 0;
}

LRESULT CALLBACK KeepTestGameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_GameWindow.WndProc(hWnd, uMsg, wParam, lParam);
}

// While it lives, a thread timer of the test thread presses the launcher's start button once the
// launcher shows (its modal loop dispatches the timer).
class cLauncherStart
{
public:
    cLauncherStart()
    {
        s_bPressed = false;
        m_nTimer = SetTimer(nullptr, 0, 20, &cLauncherStart::Tick);
    }
    ~cLauncherStart() { KillTimer(nullptr, m_nTimer); }
    cLauncherStart(const cLauncherStart&) = delete;
    cLauncherStart& operator=(const cLauncherStart&) = delete;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) -> BOOL {
                if (s_bPressed || !IsWindowVisible(h) || !GetDlgItem(h, IDC_LAUNCH_START))
                    return TRUE;
                s_bPressed = true;
                PostMessageA(h, WM_COMMAND, IDC_LAUNCH_START, 0);
                return FALSE;
            },
            0);
    }
    static bool s_bPressed;
    UINT_PTR m_nTimer = 0;
};
bool cLauncherStart::s_bPressed = false;

// One player's file: where it lies, the bytes the game writes into it and the same with one value
// the game never writes (with the reason the game gives), where the game reads it and where it
// writes it, and whether a kept file is told in a box (else in the report log alone).
struct Row
{
    const char* lpLabel;
    std::string path;
    std::string good;
    std::string neverWritten;
    std::string why;
    std::function<void()> read;
    std::function<void()> write;
    bool bBox = true;
};

// The bytes of a record as the game writes it.
template <class T>
std::string WrittenBytes(T record)
{
    return SaveRecordToBytes(record);
}

// A 10 x 8 world map, two challenge stages, rankings kept in every play mode under a fixed name,
// the story chosen from its slots, the replays saved. The scenes' sound and music requests are
// recorded; the requests of the file dialogs and the close go to a game window of the game's
// procedure with silent sound slots.
class UserFileKeepTest : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        g_SystemData.SetDefaults();
        PlainStageRules();
        for (cSysText& item : g_SystemData.m_vTitleMenu)
            item.m_bShown = 1;
        g_SystemData.m_bStorySaveFirst = 1;
        g_SystemData.m_nChallengeWorlds = 2;
        g_SystemData.m_bReplaySave = 1;
        g_WorldMap = cWorldMap();
        ASSERT_EQ(g_WorldMap.SetSize(10, 8), 1);
        g_WorldMap.m_nStartX = 2;
        g_WorldMap.m_nStartY = 3;
        g_OptionData = cOptionData();
        g_OptionData.m_nRankMode = 1;
        g_OptionData.m_strFixedName = "kes";
        g_SystemIni = cSystemIni();
        SetKeyStateSource(HeldKeys);
        m_SavedKeys = g_KeyConfig;
        m_SavedSlots = g_SoundSlots;
        g_SoundSlots.assign(17, SoundSlot{});
        m_hRecorder = g_hMainWnd;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &KeepTestGameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "UserFileKeepGame";
        RegisterClassA(&wc);
        MakeGameWindow();
    }
    void TearDown() override
    {
        SetKeyStateSource(nullptr);
        if (IsWindow(m_hGame))
            DestroyWindow(m_hGame);
        g_hMainWnd = m_hRecorder;
        TakeMessages();
        g_SoundSlots = m_SavedSlots;
        g_KeyConfig = m_SavedKeys;
        g_SystemIni = cSystemIni();
        g_Windowed = 0;
        g_GameRunning = 0;
        g_TestPlay = 0;
        g_Replay.Clear();
        g_Rankings.Reset();
        g_SceneManager.m_nTitleCmd = 0;
        g_SceneManager.m_nPlayMode = 0;
        g_SceneManager.m_bRanking = 0;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneTitle;
        StageFixture::TearDown();
    }

    void MakeGameWindow()
    {
        m_hGame = CreateWindowExA(0, "UserFileKeepGame", "", WS_OVERLAPPEDWINDOW, 100, 50, 646, 509, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hGame, nullptr);
    }
    // Runs the work with the game window as the game's main window.
    void OnGameWindow(const std::function<void()>& work)
    {
        g_hMainWnd = m_hGame;
        work();
        g_hMainWnd = m_hRecorder;
    }
    // Dispatches what waits in the test thread's queue, the quit message of a closed game window
    // among it.
    static void TakeMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    // The title from its menu: the command's row chosen.
    static void ChooseOnTitle(cTitleScene& scene, int nCommand)
    {
        for (int i = 0; i < 3; ++i)
            scene.Frame();
        ASSERT_EQ(scene.State(), 1);
        for (int i = 0; i < scene.Commands().Size() && g_MenuCursor.Row() != nCommand; ++i)
            PressPad(scene, kPadDown, 0);
        ASSERT_EQ(g_MenuCursor.Row(), nCommand);
        PressPad(scene, 0, 1);
    }
    // A story of the sample's first world on the start cell, as a new game makes it.
    static cStorySave Story()
    {
        cStorySave s;
        s.Reset(2);
        s.m_nMapX = 2;
        s.m_nMapY = 3;
        s.m_nStartLives = s.m_nLives = 3;
        GetLocalTime(&s.m_stSaved);
        return s;
    }
    // The result of the world's clear registered in the play mode's ranking, as the stage's clear
    // registers it: on a thread of its own, the ranking screen closed by Z.
    void RegisterClear(int nMode)
    {
        g_SceneManager.m_nPlayMode = nMode;
        g_SceneManager.m_bRanking = 1;
        g_StorySave.m_strWorldPath = kWorld;
        cStageScene& s = Scene();
        s.m_bRankable = 1;
        s.m_bRegistered = 0;
        s.m_vRankPos.assign({0, -1, -1, -1, -1});
        s.m_vRankValue.assign({900, 0, 0, 0, 0});
        // Z held on pads that saw it released.
        SetDefaultKeyConfig(g_KeyConfig);
        g_Pads.assign(1, cPadState());
        g_Pads.At(0).InitButtonMasks();
        s_bHeldZ = true;
        OnGameThread([&s] { s.RegisterRanking(); });
        s_bHeldZ = false;
        g_Pads.assign(1, cPadState());
    }
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        const std::string story = WrittenBytes(Story());
        cStorySave lives = Story();
        lives.m_nLives = -1;
        // The challenge records with their open stages below 0 (the save itself raises a value
        // below 1): the plain member at offset 8 + 4 x 26.
        std::string openStages = story;
        openStages.replace(112, 4, std::string("\xff\xff\xff\xff", 4));
        const std::string livesWhy = std::string(kUserFileNeverWritten) + "m_nLives = -1";
        rows.push_back({"a story slot saved from the map menu", "user_data\\story\\Story01.dat", story, WrittenBytes(lives),
                        livesWhy,
                        [] { ReadStorySlots(g_StorySlots); },
                        [] {
                            g_StorySave = Story();
                            cMapMenuScene scene;
                            SaveIntoFirstSlot(scene);
                        }});
        // The slot shows empty: a new story takes it and saves itself there as the map is entered
        // from a stage.
        rows.push_back({"the autosave of a new story started in a slot", "user_data\\story\\Story01.dat", story,
                        WrittenBytes(lives), livesWhy,
                        [] {
                            cTitleScene scene;
                            ChooseOnTitle(scene, kTitleNewGame);
                            PressPad(scene, 0, 1);
                        },
                        [] {
                            g_StorySave.m_nSlot = 0;
                            g_StorySave.m_bAutoSave = 1;
                            g_SceneManager.m_nPrevScene = kSceneStage;
                            cWorldMapScene scene;
                            scene.Frame();
                        }});
        rows.push_back({"the challenge records after a challenge stage's clear", kChallengeSavePath, story, openStages,
                        std::string(kUserFileNeverWritten) + "m_nOpenStages = -1",
                        [] {
                            cTitleScene scene;
                            ChooseOnTitle(scene, kTitleChallenge);
                        },
                        [this] {
                            g_SceneManager.m_nTitleCmd = kTitleChallenge;
                            g_StorySave.m_nWorldNo = 1;
                            EXPECT_EQ(Scene().DecideNext(), kSceneStageSelect);
                        }});
        cRankingSet rankings;
        rankings.m_vRankings[0].Add("ab", 70);
        cRankingSet belowZero = rankings;
        belowZero.m_vRankings[0].m_vEntries[0].m_nValue = -5;
        const char* const kFolders[] = {"user_data\\story\\", "user_data\\challenge\\", "user_data\\free\\"};
        const char* const kLabels[] = {"the story's ranking", "the challenge list's ranking", "free play's ranking"};
        for (int nMode = 0; nMode < 3; ++nMode) {
            rows.push_back({kLabels[nMode], std::string(kFolders[nMode]) + "forest.rkg", WrittenBytes(rankings),
                            WrittenBytes(belowZero), std::string(kUserFileNeverWritten) + "m_vRankings[0].m_vEntries[0].m_nValue = -5",
                            // The stage's set-up reads the world's ranking.
                            [nMode] { LoadRanking(g_Rankings, nMode, kWorld, 0, 0, 0); },
                            [this, nMode] { RegisterClear(nMode); }});
        }
        cOptionData options;
        cOptionData musicFlag;
        musicFlag.m_bBgm = 2;
        rows.push_back({"the options when their scene is left", g_PathTable[kPathOption], WrittenBytes(options),
                        WrittenBytes(musicFlag), std::string(kUserFileNeverWritten) + "m_bBgm = 2",
                        // Read by the start-up.
                        [] { LoadUserFile(g_OptionData, g_PathTable[kPathOption]); },
                        [] {
                            cOptionScene scene;
                            scene.Frame();
                            PressPad(scene, 0, 2);
                        }});
        cBootData boot;
        cBootData drawChoice;
        drawChoice.m_nDrawChoice = 5;
        // The start-up reads the launcher's choice, and its start button writes it.
        rows.push_back({"the launcher's choice", g_PathTable[kPathBoot], WrittenBytes(boot), WrittenBytes(drawChoice),
                        std::string(kUserFileNeverWritten) + "m_nDrawChoice = 5", [] {},
                        [] {
                            g_BootData = cBootData();
                            g_SystemIni.m_nDirect3D = 2;
                            cLauncherStart start;
                            EXPECT_EQ(RunLauncherStep(), 1);
                        }});
        cReplay replay;
        for (std::uint16_t w : {0, 2, 2, 10, 0})
            replay.Record(w, 0);
        cReplay outside = replay;
        outside.m_vDirValues.At(1) = 0x12;
        const auto replayBytes = [](cReplay& r) {
            cStage stage;
            stage.ResetToDefault();
            cStage settings;
            settings.CopySettingsFrom(stage);
            cStorySave s = Story();
            EXPECT_EQ(r.WriteReplayFile("replay.tmp", stage, settings, s), 1);
            const std::string bytes = ReadFileBytes("replay.tmp");
            DeleteFileA("replay.tmp");
            return bytes;
        };
        // Chosen in the title's "リプレイ" (refused there in a box of its own), then chosen again
        // in the save dialog of F1 during play.
        rows.push_back({"a replay saved under its name", m_Dir.Path() + kReplayName, replayBytes(replay),
                        replayBytes(outside), std::string(kUserFileNeverWritten) + "m_vDirValues[1] = 18",
                        [this] {
                            // Told in a box of its own (of a file that cannot be played when taken).
                            cBoxRecorder refused(IDOK);
                            m_Dialogs.Choose(m_Dir.Path() + kReplayName);
                            OnGameWindow([] { EXPECT_EQ(LoadReplayViaDialog(), 0); });
                        },
                        [this, replay] {
                            g_Replay = replay;
                            g_Stage.ResetToDefault();
                            g_StageSnapshot.CopySettingsFrom(g_Stage);
                            m_Dialogs.Choose(m_Dir.Path() + kReplayName);
                            s_bHeldF1 = true;
                            OnGameWindow([] { EXPECT_EQ(SaveReplayOnKey(), 1); });
                            s_bHeldF1 = false;
                        }});
        cWindowPlacement place;
        place.Set(120, 80, 640, 480, 0);
        cWindowPlacement maximised = place;
        maximised.m_bMaximised = 2;
        // Read by the start-up of a window, written as the game window closes.
        rows.push_back({"the window's place", g_PathTable[kPathWindow], WrittenBytes(place), WrittenBytes(maximised),
                        std::string(kUserFileNeverWritten) + "m_bMaximised = 2",
                        [] {
                            g_Windowed = 1;
                            LoadUserFile(g_WindowPlacement, g_PathTable[kPathWindow]);
                        },
                        [this] {
                            g_GameRunning = 1;
                            g_TestPlay = 1;
                            g_SystemIni.m_nWindowMode = 1;
                            OnGameWindow([this] { SendMessageA(m_hGame, WM_CLOSE, 0, 0); });
                            EXPECT_FALSE(IsWindow(m_hGame));
                            TakeMessages();
                            g_GameRunning = 0;
                            MakeGameWindow();
                        },
                        false});
        return rows;
    }

    cSceneGlobalsGuard m_Globals;
    SoundRecorder m_Sounds;
    cScopedCurrentDir m_Dir;
    cDialogRecorder m_Dialogs;
    cVector<SoundSlot> m_SavedSlots;
    KeyConfig m_SavedKeys{};
    HWND m_hRecorder = nullptr;
    HWND m_hGame = nullptr;
};

// The kept files of the path: the names in its folder that start with its name without the
// extension and ".damaged-".
std::vector<std::string> KeptFiles(const std::string& path)
{
    const size_t nName = path.find_last_of('\\') + 1;
    const std::string folder = path.substr(0, nName);
    const std::string stem = path.substr(nName, path.find_last_of('.') - nName);
    std::vector<std::string> kept;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + stem + ".damaged-*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return kept;
    do
        kept.push_back(folder + found.cFileName);
    while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return kept;
}

// The boxes that tell a kept file.
std::vector<RecordedBox> KeptBoxes(const cBoxRecorder& boxes)
{
    std::vector<RecordedBox> kept;
    for (const RecordedBox& box : boxes.Boxes())
        if (box.text.find("は使えないファイルでした") != std::string::npos)
            kept.push_back(box);
    return kept;
}

// The report log's lines that name a kept file.
std::vector<std::string> KeptLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : ReadFileLines(GetReportLogPath()))
        if (line.find("上書きする前に") != std::string::npos)
            lines.push_back(line);
    return lines;
}
} // namespace

TEST_F(UserFileKeepTest, ARefusedFileIsKeptAndToldOnceBeforeTheGameFirstWritesOverIt)
{
    struct Damage
    {
        const char* lpLabel;
        std::function<std::string(const Row&)> bytes; // "" : no file
        std::function<std::string(const Row&)> why;
    };
    const Damage damages[] = {
        {"cut to 10 bytes", [](const Row& r) { return r.good.substr(0, 10); },
         [](const Row&) { return std::string(kUserFileCut); }},
        {"a value the game never writes", [](const Row& r) { return r.neverWritten; },
         [](const Row& r) { return r.why; }},
        {"of a newer version",
         [](const Row& r) { return cFileBytes::File(891).Str() + r.good.substr(4); },
         [](const Row&) { return std::string("新しいバージョンのゲームで書かれています"); }},
        {"missing", [](const Row&) { return std::string(); }, [](const Row&) { return std::string(); }},
    };
    int nLog = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.lpLabel);
        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.lpLabel);
            // A fresh run: its report log, the game's folders without the player's files.
            ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_" + std::to_string(nLog++) + ".txt").c_str()), 1);
            for (const char* lpDir : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free",
                                      "user_data\\rplk", "data", "data\\stgk"})
                CreateDirectoryA(lpDir, nullptr);
            for (const std::string& kept : KeptFiles(row.path))
                DeleteFileA(kept.c_str());
            DeleteFileA(row.path.c_str());
            g_StorySave = Story();
            g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
            g_MenuCursor.Reset();
            g_Pads.assign(1, cPadState());
            g_SceneManager.m_nTitleCmd = 0;
            const std::string damaged = damage.bytes(row);
            if (!damaged.empty()) {
                ASSERT_TRUE(WriteFileBytes(row.path, damaged));
            }

            row.read();
            cBoxRecorder boxes(IDOK);
            row.write();
            const std::vector<std::string> kept = KeptFiles(row.path);
            if (damaged.empty()) {
                EXPECT_TRUE(kept.empty()) << "a missing file keeps nothing";
                EXPECT_TRUE(KeptBoxes(boxes).empty());
                EXPECT_TRUE(FileExists(row.path)) << "written";
                continue;
            }
            ASSERT_EQ(kept.size(), 1u) << "kept beside the file";
            EXPECT_EQ(ReadFileBytes(kept[0]), damaged) << "the damaged bytes";
            // Both named as the game names its files, relative to the project folder (a replay is
            // picked with its whole path).
            const std::string told = ShownPath(row.path.c_str()) + " は使えないファイルでした（" + damage.why(row) +
                                     "）。\n上書きする前に " + ShownPath(kept[0].c_str()) + " として残しました。";
            const std::vector<RecordedBox> keptBoxes = KeptBoxes(boxes);
            if (row.bBox) {
                ASSERT_EQ(keptBoxes.size(), 1u) << "told once";
                EXPECT_EQ(keptBoxes[0].text, told);
                EXPECT_EQ(keptBoxes[0].caption, "エラー");
            } else {
                EXPECT_TRUE(keptBoxes.empty()) << "told in the report log alone";
            }
            std::string line = told;
            line.erase(line.find('\n'), 1);
            EXPECT_EQ(KeptLines(), std::vector<std::string>({line}));
            const std::string written = ReadFileBytes(row.path);
            EXPECT_NE(written, damaged) << "the new file is written";
            EXPECT_FALSE(written.empty());

            // The file now read as the game reads it is taken, and the next write keeps and tells
            // nothing.
            row.read();
            cBoxRecorder again(IDOK);
            row.write();
            EXPECT_EQ(KeptFiles(row.path).size(), 1u);
            EXPECT_TRUE(KeptBoxes(again).empty());
            EXPECT_EQ(KeptLines().size(), 1u);
        }
    }
}

// A refused file that the game keeps but then cannot write over (marked read-only) is read and
// refused again where the game reads it, and written again: its bytes, kept already in this run,
// are not kept a second time, nor told again; each failed write is told as such.
TEST_F(UserFileKeepTest, ARefusedFileTheGameCouldNotWriteOverIsKeptAndToldOnceHoweverOftenItIsReadAgain)
{
    int nLog = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_" + std::to_string(nLog++) + ".txt").c_str()), 1);
        for (const char* lpDir : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free",
                                  "user_data\\rplk", "data", "data\\stgk"})
            CreateDirectoryA(lpDir, nullptr);
        g_StorySave = Story();
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
        const std::string damaged = row.good.substr(0, 10);
        ASSERT_TRUE(WriteFileBytes(row.path, damaged));
        ASSERT_TRUE(SetFileAttributesA(row.path.c_str(), FILE_ATTRIBUTE_READONLY));

        cBoxRecorder boxes(IDOK);
        for (int nRound = 0; nRound < 3; ++nRound) {
            SCOPED_TRACE(nRound);
            g_MenuCursor.Reset();
            g_Pads.assign(1, cPadState());
            g_SceneManager.m_nTitleCmd = 0;
            row.read();
            row.write();
        }
        const std::vector<std::string> kept = KeptFiles(row.path);
        EXPECT_EQ(kept.size(), 1u) << "kept once";
        EXPECT_EQ(KeptBoxes(boxes).size(), row.bBox ? 1u : 0u) << "told once";
        EXPECT_EQ(KeptLines().size(), 1u);
        EXPECT_EQ(ReadFileBytes(row.path), damaged) << "not written over";

        for (const std::string& file : kept) {
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file.c_str());
        }
        SetFileAttributesA(row.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(row.path.c_str());
    }
}

// A kept file never replaces an earlier one: with the first name of every second around the write
// taken, the refused options are kept under the next number, and the earlier files stay as they
// were.
TEST_F(UserFileKeepTest, AnEarlierKeptFileStaysAndTheFileIsKeptUnderTheNextNumber)
{
    ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_Game.txt").c_str()), 1);
    CreateDirectoryA("user_data", nullptr);
    const std::string path = g_PathTable[kPathOption];
    const std::string damaged = WrittenBytes(cOptionData()).substr(0, 10);
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME start;
    ASSERT_TRUE(SystemTimeToFileTime(&now, &start));
    std::vector<std::string> earlier;
    for (int nSecond = -1; nSecond <= 120; ++nSecond) {
        ULARGE_INTEGER t;
        t.LowPart = start.dwLowDateTime;
        t.HighPart = start.dwHighDateTime;
        t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(nSecond) * 10000000LL);
        const FILETIME at = {t.LowPart, t.HighPart};
        SYSTEMTIME time;
        ASSERT_TRUE(FileTimeToSystemTime(&at, &time));
        earlier.push_back(KeptUserFilePath(path, time, 1));
        ASSERT_TRUE(WriteFileBytes(earlier.back(), "earlier"));
    }

    LoadUserFile(g_OptionData, path.c_str());
    cBoxRecorder boxes(IDOK);
    cOptionScene scene;
    scene.Frame();
    PressPad(scene, 0, 2);
    for (const std::string& file : earlier)
        EXPECT_EQ(ReadFileBytes(file), "earlier") << file;
    std::vector<std::string> kept;
    for (const std::string& file : KeptFiles(path))
        if (ReadFileBytes(file) == damaged)
            kept.push_back(file);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].substr(kept[0].size() - 6), "_2.dat");
    ASSERT_EQ(KeptBoxes(boxes).size(), 1u);
    EXPECT_NE(KeptBoxes(boxes)[0].text.find(kept[0] + " として残しました。"), std::string::npos);
}

// With System.ini's "English" the box that tells a kept file is in English; the report log stays in
// Japanese as every line of it.
TEST_F(UserFileKeepTest, TheEnglishSwitchTellsAKeptFileInEnglish)
{
    ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_Game.txt").c_str()), 1);
    CreateDirectoryA("user_data", nullptr);
    const std::string path = g_PathTable[kPathOption];
    ASSERT_TRUE(WriteFileBytes(path, WrittenBytes(cOptionData()).substr(0, 10)));
    g_SystemIni.m_nEnglish = 1;
    LoadUserFile(g_OptionData, path.c_str());
    cBoxRecorder boxes(IDOK);
    cOptionScene scene;
    scene.Frame();
    PressPad(scene, 0, 2);
    const std::vector<std::string> kept = KeptFiles(path);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, path + " could not be used (" + kUserFileCut + ").\nIt was kept as " + kept[0] +
                                     " before being written over.");
    EXPECT_EQ(KeptLines().size(), 1u);
}
