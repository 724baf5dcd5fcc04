// Before the game writes over a player's file it compares what is there with what it read to write
// back: every file the game writes, read where the game reads it and then written where the game
// writes it, on the game window's procedure with the game's dialogs and boxes answered here. A file
// it refused (cut short, holding a value the game never writes, of a newer version), or one that
// appeared, changed or was put right after the read, stays beside the file under its kept name, the
// player is told once what it was (the window's place in the report log only), the new file is
// written and taken, and a second write keeps and tells nothing; a file taken as it was, or a
// missing one, keeps nothing. A list that reads the file only to show it, between the read and the
// write, changes none of this. A replay saved over a file that the player agreed to replace keeps
// nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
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
#include "game/scenes/StageSelectScene.h"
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
// The world on the map's start cell (its entrance shows its ranking), and challenge stage 1.
const char kWorld[] = "data\\stgk\\forest.";
const char kChallengeWorld[] = "data\\stgk\\01.";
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
    // beforePress runs once the launcher shows, before its start button is pressed.
    explicit cLauncherStart(std::function<void()> beforePress = nullptr)
    {
        s_bPressed = false;
        s_BeforePress = std::move(beforePress);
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
                if (s_BeforePress)
                    s_BeforePress();
                PostMessageA(h, WM_COMMAND, IDC_LAUNCH_START, 0);
                return FALSE;
            },
            0);
    }
    static bool s_bPressed;
    static std::function<void()> s_BeforePress;
    UINT_PTR m_nTimer = 0;
};
bool cLauncherStart::s_bPressed = false;
std::function<void()> cLauncherStart::s_BeforePress;

// A list of the game that reads a player's file only to show it.
struct ListRead
{
    const char* lpLabel;
    std::function<void()> show;
};

// One player's file: where it lies, the bytes the game writes into it, other bytes it would write
// there, the same with one value the game never writes (with the reason the game gives), where the
// game reads it and where it writes it (given the change to make between the read and the write,
// for a write that reads the file itself), whether a kept file is told in a box (else in the report
// log alone), the lists that read it to show, whether the read only shows the file (a new story's
// slot list: a save there is a used slot, which the story does not take, and the game then holds
// nothing of the file), and whether the player agreed to replace the file (nothing is kept).
struct Row
{
    const char* lpLabel;
    std::string path;
    std::string good;
    std::string other;
    std::string neverWritten;
    std::string why;
    std::function<void()> read;
    std::function<void(const std::function<void()>& change)> write;
    bool bBox = true;
    std::vector<ListRead> lists = {};
    bool bShownOnly = false;
    bool bAgreed = false;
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
        // The walker's start cell is the entrance of a world the walker may pass.
        AddPassableForestEntrance(2, 3, 1);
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
    void RegisterClear(int nMode, const char* lpWorld)
    {
        g_SceneManager.m_nPlayMode = nMode;
        g_SceneManager.m_bRanking = 1;
        g_StorySave.m_strWorldPath = lpWorld;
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
    // A write that does not read the file itself: the change, then the work.
    static std::function<void(const std::function<void()>&)> After(std::function<void()> work)
    {
        return [work](const std::function<void()>& change) {
            change();
            work();
        };
    }
    // The title's slot list of the command, shown.
    static void ShowTitleSlots(int nCommand)
    {
        cTitleScene scene;
        ChooseOnTitle(scene, nCommand);
        scene.Frame();
    }
    // The lists that read the story slots: the title's two, and the map menu's save list opened
    // and closed (X, Z, X, X on the map).
    static std::vector<ListRead> SlotLists()
    {
        return {{"はじめから's slot list", [] { ShowTitleSlots(kTitleNewGame); }},
                {"つづきから's slot list", [] { ShowTitleSlots(kTitleContinue); }},
                {"the map menu's save list", [] {
                     cMapMenuScene menu;
                     menu.Frame();
                     PressPad(menu, 0, 1);
                     PressPad(menu, 0, 2);
                 }}};
    }
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        const std::string story = WrittenBytes(Story());
        cStorySave moved = Story();
        moved.m_nMapX = 4;
        const std::string otherStory = WrittenBytes(moved);
        cStorySave lives = Story();
        lives.m_nLives = -1;
        // The challenge records with their open stages below 0 (the save itself raises a value
        // below 1): the plain member at offset 8 + 4 x 26.
        std::string openStages = story;
        openStages.replace(112, 4, std::string("\xff\xff\xff\xff", 4));
        const std::string livesWhy = std::string(kUserFileNeverWritten) + "m_nLives = -1";
        // The story continued from the first slot (つづきから loads it), then saved there from the map
        // menu: its save list read, the slot chosen and saved into.
        rows.push_back({"a story continued from its slot and saved there from the map menu",
                        "user_data\\story\\Story01.dat", story, otherStory, WrittenBytes(lives), livesWhy,
                        [] {
                            g_StorySave = Story();
                            g_StorySave.LoadSlot(0);
                        },
                        After([] {
                            cMapMenuScene menu;
                            SaveIntoFirstSlot(menu);
                        }),
                        true, SlotLists()});
        // The slot shows empty: a new story takes it and saves itself there as the map is entered
        // from a stage.
        rows.push_back({"the autosave of a new story started in a slot", "user_data\\story\\Story01.dat", story,
                        otherStory, WrittenBytes(lives), livesWhy,
                        [] {
                            cTitleScene scene;
                            ChooseOnTitle(scene, kTitleNewGame);
                            PressPad(scene, 0, 1);
                        },
                        After([] {
                            g_StorySave.m_nSlot = 0;
                            g_StorySave.m_bAutoSave = 1;
                            g_SceneManager.m_nPrevScene = kSceneStage;
                            cWorldMapScene scene;
                            scene.Frame();
                        }),
                        true, SlotLists(), true});
        rows.push_back({"the challenge records after a challenge stage's clear", kChallengeSavePath, story, otherStory,
                        openStages,
                        std::string(kUserFileNeverWritten) + "m_nOpenStages = -1",
                        [] {
                            cTitleScene scene;
                            ChooseOnTitle(scene, kTitleChallenge);
                        },
                        After([this] {
                            g_SceneManager.m_nTitleCmd = kTitleChallenge;
                            g_StorySave.m_nWorldNo = 1;
                            EXPECT_EQ(Scene().DecideNext(), kSceneStageSelect);
                        })});
        cRankingSet rankings;
        rankings.m_vRankings[0].Add("ab", 70);
        cRankingSet otherRankings = rankings;
        otherRankings.m_vRankings[1].Add("cd", 40);
        cRankingSet belowZero = rankings;
        belowZero.m_vRankings[0].m_vEntries[0].m_nValue = -5;
        // The world map shows the ranking of the world on the walker's cell, the challenge list that
        // of the stage on its cursor, each as it is entered (rankings on).
        const ListRead mapRanking = {"the world map's ranking", [] {
                                         g_SceneManager.m_bRanking = 1;
                                         cWorldMapScene scene;
                                         scene.Frame();
                                     }};
        const ListRead challengeRanking = {"the challenge list's ranking", [] {
                                               g_SceneManager.m_bRanking = 1;
                                               cStageSelectScene scene;
                                               scene.Frame();
                                           }};
        const struct
        {
            const char* lpLabel;
            const char* lpFile;
            const char* lpWorld;
            std::vector<ListRead> lists;
        } rankingFiles[] = {
            {"the story's ranking", "user_data\\story\\forest.rkg", kWorld, {mapRanking}},
            {"the challenge list's ranking", "user_data\\challenge\\01.rkg", kChallengeWorld, {challengeRanking}},
            {"free play's ranking", "user_data\\free\\forest.rkg", kWorld, {}},
        };
        for (int nMode = 0; nMode < 3; ++nMode) {
            const char* const lpWorld = rankingFiles[nMode].lpWorld;
            rows.push_back({rankingFiles[nMode].lpLabel, rankingFiles[nMode].lpFile, WrittenBytes(rankings),
                            WrittenBytes(otherRankings), WrittenBytes(belowZero),
                            std::string(kUserFileNeverWritten) + "m_vRankings[0].m_vEntries[0].m_nValue = -5",
                            // The stage's set-up reads the world's ranking.
                            [nMode, lpWorld] {
                                LoadRanking(g_Rankings, nMode, lpWorld, 0, 0, 0, UserFileRead::ToWriteBack);
                            },
                            After([this, nMode, lpWorld] { RegisterClear(nMode, lpWorld); }), true,
                            rankingFiles[nMode].lists});
        }
        cOptionData options;
        cOptionData louder;
        louder.m_nSeVolume = 9;
        cOptionData musicFlag;
        musicFlag.m_bBgm = 2;
        rows.push_back({"the options when their scene is left", g_PathTable[kPathOption], WrittenBytes(options),
                        WrittenBytes(louder), WrittenBytes(musicFlag), std::string(kUserFileNeverWritten) + "m_bBgm = 2",
                        // Read by the start-up.
                        [] { LoadUserFile(g_OptionData, g_PathTable[kPathOption], UserFileRead::ToWriteBack); },
                        After([] {
                            cOptionScene scene;
                            scene.Frame();
                            PressPad(scene, 0, 2);
                        })});
        cBootData boot;
        cBootData otherBoot;
        otherBoot.m_nDrawChoice = 0;
        cBootData drawChoice;
        drawChoice.m_nDrawChoice = 5;
        // The start-up reads the launcher's choice as the launcher opens, and its start button
        // writes it; the change comes while the launcher shows.
        rows.push_back({"the launcher's choice", g_PathTable[kPathBoot], WrittenBytes(boot), WrittenBytes(otherBoot),
                        WrittenBytes(drawChoice), std::string(kUserFileNeverWritten) + "m_nDrawChoice = 5", [] {},
                        [](const std::function<void()>& change) {
                            g_BootData = cBootData();
                            g_SystemIni.m_nDirect3D = 2;
                            cLauncherStart start(change);
                            EXPECT_EQ(RunLauncherStep(), 1);
                        }});
        cReplay replay;
        for (std::uint16_t w : {0, 2, 2, 10, 0})
            replay.Record(w, 0);
        cReplay longer = replay;
        longer.Record(4, 0);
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
        // in the save dialog of F1 during play, whose question to replace it the player answers
        // "はい".
        rows.push_back({"a replay saved under its name", m_Dir.Path() + kReplayName, replayBytes(replay),
                        replayBytes(longer), replayBytes(outside),
                        std::string(kUserFileNeverWritten) + "m_vDirValues[1] = 18",
                        [this] {
                            // A refused one is told in a box of its own (of a file that cannot be
                            // played when taken).
                            cBoxRecorder refused(IDOK);
                            m_Dialogs.Choose(m_Dir.Path() + kReplayName);
                            OnGameWindow([] { LoadReplayViaDialog(); });
                        },
                        After([this, replay] {
                            g_Replay = replay;
                            g_Stage.ResetToDefault();
                            g_StageSnapshot.CopySettingsFrom(g_Stage);
                            m_Dialogs.Choose(m_Dir.Path() + kReplayName);
                            s_bHeldF1 = true;
                            OnGameWindow([] { EXPECT_EQ(SaveReplayOnKey(), 1); });
                            s_bHeldF1 = false;
                        }),
                        true, {}, false, true});
        cWindowPlacement place;
        place.Set(120, 80, 640, 480, 0);
        cWindowPlacement elsewhere = place;
        elsewhere.m_nX = 300;
        cWindowPlacement maximised = place;
        maximised.m_bMaximised = 2;
        // Read by the start-up of a window, written as the game window closes.
        rows.push_back({"the window's place", g_PathTable[kPathWindow], WrittenBytes(place), WrittenBytes(elsewhere),
                        WrittenBytes(maximised),
                        std::string(kUserFileNeverWritten) + "m_bMaximised = 2",
                        [] {
                            g_Windowed = 1;
                            LoadUserFile(g_WindowPlacement, g_PathTable[kPathWindow], UserFileRead::ToWriteBack);
                        },
                        After([this] {
                            g_GameRunning = 1;
                            g_TestPlay = 1;
                            g_SystemIni.m_nWindowMode = 1;
                            OnGameWindow([this] { SendMessageA(m_hGame, WM_CLOSE, 0, 0); });
                            EXPECT_FALSE(IsWindow(m_hGame));
                            TakeMessages();
                            g_GameRunning = 0;
                            MakeGameWindow();
                        }),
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
// extension and ".damaged-" or ".kept-".
std::vector<std::string> KeptFiles(const std::string& path)
{
    const size_t nName = path.find_last_of('\\') + 1;
    const std::string folder = path.substr(0, nName);
    const std::string stem = path.substr(nName, path.find_last_of('.') - nName);
    std::vector<std::string> kept;
    for (const char* lpKind : {".damaged-*", ".kept-*"}) {
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((folder + stem + lpKind).c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        do
            kept.push_back(folder + found.cFileName);
        while (FindNextFileA(hFind, &found));
        FindClose(hFind);
    }
    return kept;
}

// The boxes that tell a kept file.
std::vector<RecordedBox> KeptBoxes(const cBoxRecorder& boxes)
{
    std::vector<RecordedBox> kept;
    for (const RecordedBox& box : boxes.Boxes())
        if (box.text.find("上書きする前に") != std::string::npos)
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

TEST_F(UserFileKeepTest, AFileThatIsNotWhatTheGameReadIsKeptAndToldOnceBeforeTheGameWritesOverIt)
{
    // What lies at the file when the game reads it and when it writes (kSame: as read), and what
    // the box and the report log say the file was ("": nothing is kept), as the start of the
    // sentence after the file's name; whether the kept name says damaged; where the read finds a
    // file the game takes, what the file is told as where the game holds nothing of it (a slot its
    // list showed used, which a new story does not take) and its last read showed the file as it is
    // at the write. Each case runs as it is, and again with each list that reads the file to show it
    // between the change and the write.
    const std::string kSame = "same";
    const std::string kNone;
    struct Case
    {
        const char* lpLabel;
        std::function<std::string(const Row&)> read;
        std::function<std::string(const Row&)> written;
        std::function<std::string(const Row&)> was;
        bool bDamaged = true;
        std::function<std::string(const Row&)> asShown = nullptr;
    };
    const auto cut = [](const Row& r) { return r.good.substr(0, 10); };
    const auto newer = [](const Row& r) { return cFileBytes::File(891).Str() + r.good.substr(4); };
    const auto good = [](const Row& r) { return r.good; };
    const auto none = [kNone](const Row&) { return kNone; };
    const auto same = [kSame](const Row&) { return kSame; };
    const auto refused = [](const std::string& why) { return " は使えないファイルでした（" + why + "）"; };
    const auto notTheGames = [](const Row&) {
        return std::string(" はゲームが書いたものでも、読み込んで使っているものでもありませんでした");
    };
    const Case cases[] = {
        {"cut to 10 bytes", cut, same, [refused](const Row&) { return refused(kUserFileCut); }},
        {"a value the game never writes", [](const Row& r) { return r.neverWritten; }, same,
         [refused](const Row& r) { return refused(r.why); }},
        {"of a newer version", newer, same,
         [refused](const Row&) { return refused("新しいバージョンのゲームで書かれています"); }},
        {"missing", none, none, none},
        {"taken as it was", good, same, none, false, notTheGames},
        {"a file that appeared after the read", none, good,
         [](const Row&) { return std::string(" はゲームが見たときにはなかったファイルでした"); }, false},
        {"changed to other good bytes", good, [](const Row& r) { return r.other; },
         [](const Row&) { return std::string(" はゲームが読んだ後で書き換えられていました"); }, false, notTheGames},
        {"put right after the game refused it", cut, good,
         [](const Row&) { return std::string(" はゲームが使えなかったファイルでしたが、その後で直されていました"); }, false},
        {"changed into a value the game never writes", good, [](const Row& r) { return r.neverWritten; },
         [](const Row& r) { return " はゲームが読んだ後で書き換えられ、使えないファイルになっていました（" + r.why + "）"; },
         true, [refused](const Row& r) { return refused(r.why); }},
    };
    int nLog = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.lpLabel);
        std::vector<ListRead> lists = {{"no list", nullptr}};
        lists.insert(lists.end(), row.lists.begin(), row.lists.end());
        for (const ListRead& list : lists) {
            for (const Case& c : cases) {
                SCOPED_TRACE(list.lpLabel);
                SCOPED_TRACE(c.lpLabel);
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
                const std::string read = c.read(row);
                std::string there = c.written(row);
                if (there == kSame)
                    there = read;
                if (!read.empty()) {
                    ASSERT_TRUE(WriteFileBytes(row.path, read));
                }

                row.read();
                cBoxRecorder boxes(IDOK);
                row.write([&] {
                    if (there.empty()) {
                        DeleteFileA(row.path.c_str());
                    } else if (there != read) {
                        EXPECT_TRUE(WriteFileBytes(row.path, there));
                    }
                    if (list.show)
                        list.show();
                });
                const std::vector<std::string> kept = KeptFiles(row.path);
                std::string was = row.bAgreed ? kNone : c.was(row);
                if (row.bShownOnly && c.asShown && (list.show || there == read))
                    was = c.asShown(row);
                EXPECT_TRUE(FileExists(row.path)) << "written";
                if (was.empty()) {
                    if (row.bAgreed && c.bDamaged) {
                        EXPECT_NE(ReadFileBytes(row.path), there) << "replaced as the player agreed";
                    }
                    EXPECT_TRUE(kept.empty()) << "nothing kept";
                    EXPECT_TRUE(KeptBoxes(boxes).empty());
                    EXPECT_TRUE(KeptLines().empty());
                    continue;
                }
                ASSERT_EQ(kept.size(), 1u) << "kept beside the file\n" << ReadFileBytes(GetReportLogPath());
                EXPECT_EQ(ReadFileBytes(kept[0]), there) << "the bytes found";
                EXPECT_NE(kept[0].find(c.bDamaged ? ".damaged-" : ".kept-"), std::string::npos) << kept[0];
                // Both named as the game names its files, relative to the project folder (a replay is
                // picked with its whole path).
                const std::string told =
                    ShownPath(row.path.c_str()) + was + "。\n上書きする前に " + ShownPath(kept[0].c_str()) + " として残しました。";
                const std::vector<RecordedBox> keptBoxes = KeptBoxes(boxes);
                if (row.bBox) {
                    ASSERT_EQ(keptBoxes.size(), 1u) << "told once";
                    EXPECT_EQ(keptBoxes[0].text, told);
                    EXPECT_EQ(keptBoxes[0].caption, "ファイルの保管");
                } else {
                    EXPECT_TRUE(keptBoxes.empty()) << "told in the report log alone";
                }
                std::string line = told;
                line.erase(line.find('\n'), 1);
                EXPECT_EQ(KeptLines(), std::vector<std::string>({line}));
                const std::string written = ReadFileBytes(row.path);
                if (c.bDamaged) {
                    EXPECT_NE(written, there) << "the new file is written";
                }
                EXPECT_FALSE(written.empty());

                // The file now read as the game reads it is taken, and the next write keeps and tells
                // nothing.
                row.read();
                cBoxRecorder again(IDOK);
                row.write([] {});
                EXPECT_EQ(KeptFiles(row.path).size(), 1u);
                EXPECT_TRUE(KeptBoxes(again).empty());
                EXPECT_EQ(KeptLines().size(), 1u);
            }
        }
    }
}

// A refused file that the game keeps but then cannot write over (marked read-only) is read and
// refused again where the game reads it, and written again, in the same run and in the next ones:
// its bytes, kept already beside it, are not kept a second time, nor told again; each failed write
// is told as such.
TEST_F(UserFileKeepTest, ARefusedFileTheGameCouldNotWriteOverIsKeptAndToldOnceHoweverOftenItIsReadAgain)
{
    int nLog = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.lpLabel);
        for (const char* lpDir : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free",
                                  "user_data\\rplk", "data", "data\\stgk"})
            CreateDirectoryA(lpDir, nullptr);
        g_StorySave = Story();
        g_StorySlots.assign(cStorySave::kSlotCount, cStorySlotInfo());
        const std::string damaged = row.good.substr(0, 10);
        ASSERT_TRUE(WriteFileBytes(row.path, damaged));
        ASSERT_TRUE(SetFileAttributesA(row.path.c_str(), FILE_ATTRIBUTE_READONLY));

        cBoxRecorder boxes(IDOK);
        std::vector<size_t> keptLines;
        // Two runs, each with its report log, of two rounds each.
        for (int nRound = 0; nRound < 4; ++nRound) {
            SCOPED_TRACE(nRound);
            if (nRound % 2 == 0) {
                ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_" + std::to_string(nLog++) + ".txt").c_str()), 1);
            }
            g_MenuCursor.Reset();
            g_Pads.assign(1, cPadState());
            g_SceneManager.m_nTitleCmd = 0;
            row.read();
            row.write([] {});
            if (nRound % 2 == 1)
                keptLines.push_back(KeptLines().size());
        }
        // A file the player agreed to replace is kept at no write.
        const size_t nKept = row.bAgreed ? 0 : 1;
        const std::vector<std::string> kept = KeptFiles(row.path);
        EXPECT_EQ(kept.size(), nKept) << "kept once";
        EXPECT_EQ(KeptBoxes(boxes).size(), row.bBox ? nKept : 0u) << "told once";
        EXPECT_EQ(keptLines, std::vector<size_t>({nKept, 0u})) << "in the report log of the first run alone";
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

    LoadUserFile(g_OptionData, path.c_str(), UserFileRead::ToWriteBack);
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

// With System.ini's "English" the box that tells a kept file is wholly in English, whatever the file
// was, caption included; the report log stays in Japanese as every line of it.
TEST_F(UserFileKeepTest, TheEnglishSwitchTellsAKeptFileWhollyInEnglish)
{
    const std::string path = g_PathTable[kPathOption];
    const std::string good = WrittenBytes(cOptionData());
    cOptionData musicFlag;
    musicFlag.m_bBgm = 2;
    const struct
    {
        const char* lpLabel;
        std::string read; // "": none
        std::string there;
        const char* lpWas;
    } cases[] = {
        {"refused as read", good.substr(0, 10), good.substr(0, 10),
         " could not be used (cut short, or holding a value that cannot be read)"},
        {"appeared", "", good, " appeared after the game had found no file there"},
        {"put right", good.substr(0, 10), good, " could not be used when the game read it, and was put right since"},
        {"changed into a value the game never writes", good, WrittenBytes(musicFlag),
         " was changed after the game read it, and cannot be used (a value the game never writes: m_bBgm = 2)"},
    };
    g_SystemIni.m_nEnglish = 1;
    int nLog = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_" + std::to_string(nLog++) + ".txt").c_str()), 1);
        CreateDirectoryA("user_data", nullptr);
        for (const std::string& file : KeptFiles(path))
            DeleteFileA(file.c_str());
        DeleteFileA(path.c_str());
        if (!c.read.empty()) {
            ASSERT_TRUE(WriteFileBytes(path, c.read));
        }
        LoadUserFile(g_OptionData, path.c_str(), UserFileRead::ToWriteBack);
        ASSERT_TRUE(WriteFileBytes(path, c.there));
        cBoxRecorder boxes(IDOK);
        cOptionScene scene;
        scene.Frame();
        PressPad(scene, 0, 2);
        const std::vector<std::string> kept = KeptFiles(path);
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, path + c.lpWas + ".\nIt was kept as " + kept[0] + " before being written over.");
        EXPECT_EQ(boxes.Last().caption, "File kept");
        ASSERT_EQ(KeptLines().size(), 1u);
        EXPECT_NE(KeptLines()[0].find("上書きする前に"), std::string::npos);
    }
}

// A file that has to be kept and cannot be (its name is so long that the kept name does not fit a
// folder entry) is not written over, and the one box of the failed save says why, as the report log
// does, in the language of System.ini's "English".
TEST_F(UserFileKeepTest, AFileThatCannotBeKeptIsNotWrittenOverAndTheBoxSaysWhy)
{
    // 240 characters: the file is written aside under its name and ".tmp~", but its kept name takes
    // 264, past the 255 of a folder entry.
    const std::string path = "user_data\\" + std::string(236, 'o') + ".dat";
    const std::string damaged = WrittenBytes(cOptionData()).substr(0, 10);
    const std::string notKept = path + " は使えないファイルでした（" + kUserFileCut + "）が、残せなかったので上書きしませんでした。";
    const struct
    {
        int bEnglish;
        std::string text;
    } cases[] = {
        {0, path + " の保存に失敗しました！\n" + notKept},
        {1, path + " could not be saved!\n" + path +
                " could not be used (cut short, or holding a value that cannot be read), and could not be kept, so it "
                "was not written over."},
    };
    int nLog = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bEnglish);
        ASSERT_EQ(CreateReportLog((m_Dir.Path() + "Report_" + std::to_string(nLog++) + ".txt").c_str()), 1);
        CreateDirectoryA("user_data", nullptr);
        ASSERT_TRUE(WriteFileBytes(path, damaged));
        g_SystemIni.m_nEnglish = c.bEnglish;
        cOptionData options;
        EXPECT_EQ(LoadUserFile(options, path.c_str(), UserFileRead::ToWriteBack), 0);
        cBoxRecorder boxes(IDOK);
        EXPECT_EQ(SaveUserFile(options, path.c_str()), 0);
        EXPECT_TRUE(KeptFiles(path).empty());
        EXPECT_EQ(ReadFileBytes(path), damaged) << "not written over";
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, c.text);
        const std::vector<std::string> lines = ReadFileLines(GetReportLogPath());
        EXPECT_NE(std::find(lines.begin(), lines.end(), notKept), lines.end()) << ReadFileBytes(GetReportLogPath());
        DeleteFileA(path.c_str());
    }
}
