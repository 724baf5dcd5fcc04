// Replays: the run-length logs, the replay file's layout and its refusal of damaged files, the
// proposed save names and the F1/F2 keys.
#include "game/scenes/Replay.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/DataFile.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/TitleScene.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace
{
typedef std::vector<std::pair<std::uint16_t, std::uint16_t>> Frames;

Frames PlayAll(cReplay& replay, int nMax)
{
    Frames out;
    for (int i = 0; i < nMax; ++i) {
        std::uint16_t d = 0xAAAA;
        std::uint16_t b = 0xBBBB;
        if (replay.Playback(d, b))
            break;
        out.emplace_back(d, b);
    }
    return out;
}

std::string Bytes4At(const std::string& bytes, size_t nOffset)
{
    return bytes.substr(nOffset, 4);
}

// The bytes of a replay record.
std::string ReplayBytes(std::int32_t nSeed, const std::vector<std::int16_t>& dirs, const std::vector<std::int16_t>& buttons,
                        const std::vector<std::int32_t>& dirRuns, const std::vector<std::int32_t>& buttonRuns)
{
    cFileBytes b;
    b.U32(1).I32(nSeed).U32(0);
    b.U32(static_cast<std::uint32_t>(dirs.size()));
    for (std::int16_t v : dirs)
        b.I16(v);
    b.U32(static_cast<std::uint32_t>(buttons.size()));
    for (std::int16_t v : buttons)
        b.I16(v);
    b.U32(static_cast<std::uint32_t>(dirRuns.size()));
    for (std::int32_t v : dirRuns)
        b.I32(v);
    b.U32(static_cast<std::uint32_t>(buttonRuns.size()));
    for (std::int32_t v : buttonRuns)
        b.I32(v);
    return b.Str();
}

class ReplayFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedStory = g_StorySave;
        g_Stage.ResetToDefault();
        m_Replay.m_nSeed = 4242;
        const std::uint16_t frames[][2] = {{0, 0}, {2, 0}, {2, 0}, {2, 1}, {10, 1}, {10, 1}, {0, 0}};
        for (const auto& f : frames)
            m_Replay.Record(f[0], f[1]);
        m_Story.m_nLives = 7;
        m_Story.m_strWorldPath = "data\\stgk\\Forest.";
        m_StageSettings.CopySettingsFrom(g_Stage);
    }
    void TearDown() override
    {
        g_Stage.ResetToDefault();
        g_StorySave = m_SavedStory;
    }
    // The bytes WriteStageData alone writes after the version.
    std::string StageBytes()
    {
        const std::string path = m_Dir.File("stage.bin");
        cDataFile* lpFile = OpenDataFileWrite(path.c_str());
        EXPECT_NE(lpFile, nullptr);
        EXPECT_EQ(g_Stage.WriteStageData(*lpFile, m_StageSettings), 1);
        EXPECT_EQ(CloseDataFile(lpFile), 1);
        return ReadFileBytes(path).substr(4);
    }
    std::string StoryBytes()
    {
        const std::string path = m_Dir.File("story.bin");
        cStorySave copy = m_Story;
        EXPECT_EQ(copy.SaveToPath(path.c_str()), 1);
        return ReadFileBytes(path).substr(4);
    }
    std::string WriteValid()
    {
        const std::string path = m_Dir.File("a.rplk_890");
        EXPECT_EQ(m_Replay.WriteReplayFile(path.c_str(), g_Stage, m_StageSettings, m_Story), 1);
        return ReadFileBytes(path);
    }

    cTempDir m_Dir;
    cReplay m_Replay;
    cStorySave m_Story;
    cStage m_StageSettings;
    cStorySave m_SavedStory;
};
} // namespace

TEST(Replay, RecordKeepsRunsAndPlaybackRepeatsTheFramesThenEnds)
{
    // Input that never changes: one value and one run of n in each log.
    cReplay still;
    for (int i = 0; i < 5; ++i)
        still.Record(8, 3);
    EXPECT_EQ(still.m_vDirValues, cVector<std::int16_t>({8}));
    EXPECT_EQ(still.m_vDirRuns, cVector<std::int32_t>({5}));
    EXPECT_EQ(still.m_vButtonValues, cVector<std::int16_t>({3}));
    EXPECT_EQ(still.m_vButtonRuns, cVector<std::int32_t>({5}));
    EXPECT_EQ(PlayAll(still, 100), Frames(5, {8, 3}));
    std::uint16_t d = 77;
    std::uint16_t b = 88;
    EXPECT_EQ(still.Playback(d, b), 1);
    EXPECT_EQ(d, 77);
    EXPECT_EQ(b, 88);

    // Words changing at different frames: each log keeps its own runs; the frames come back in
    // order, also after a rewind.
    const Frames input = {{0, 0}, {2, 0}, {2, 1}, {2, 1}, {1, 1}, {0x8000, 0xFFFF}, {0x8000, 0}};
    cReplay replay;
    for (const auto& f : input)
        replay.Record(f.first, f.second);
    EXPECT_EQ(replay.m_vDirRuns, cVector<std::int32_t>({1, 3, 1, 2}));
    EXPECT_EQ(replay.m_vButtonRuns, cVector<std::int32_t>({2, 3, 1, 1}));
    EXPECT_TRUE(replay.IsConsistent());
    EXPECT_EQ(replay.FrameCount(), 7);
    EXPECT_EQ(PlayAll(replay, 100), input);
    replay.Rewind();
    EXPECT_EQ(PlayAll(replay, 3), Frames(input.begin(), input.begin() + 3));

    // Assign takes the logs and seed, not the position; Clear empties everything.
    cReplay copy;
    replay.m_nSeed = 9;
    copy.Assign(replay);
    EXPECT_EQ(copy.m_nSeed, 9);
    EXPECT_EQ(PlayAll(copy, 100), input);
    copy.Clear();
    EXPECT_EQ(copy.m_nSeed, 0);
    EXPECT_TRUE(copy.m_vButtonRuns.empty());
    EXPECT_EQ(copy.Playback(d, b), 1);
}

TEST_F(ReplayFileTest, TheFileIsTheVersionTheStageTheReplayAndTheStorySave)
{
    const std::string bytes = WriteValid();
    const std::string stage = StageBytes();
    const std::string replay = ReplayBytes(4242, {0, 2, 10, 0}, {0, 1, 0}, {1, 3, 2, 1}, {3, 3, 1});
    const std::string story = StoryBytes();
    ASSERT_EQ(bytes.size(), 4 + stage.size() + replay.size() + story.size());
    EXPECT_EQ(Bytes4At(bytes, 0), cFileBytes().U32(890).Str());
    EXPECT_EQ(bytes.substr(4, stage.size()), stage);
    EXPECT_EQ(Bytes4At(bytes, 4 + stage.size() - 4), cFileBytes().U32(123456789).Str());
    EXPECT_EQ(bytes.substr(4 + stage.size(), replay.size()), replay);
    EXPECT_EQ(bytes.substr(4 + stage.size() + replay.size()), story);

    // Read back: the stage, its settings in the copy (no placements), the logs from their start and
    // the story.
    cReplay read;
    cStage stageRead;
    cStage copy;
    cStorySave storyRead;
    ASSERT_EQ(read.ReadReplayFile(m_Dir.File("a.rplk_890").c_str(), stageRead, &copy, storyRead), 1);
    EXPECT_EQ(read.m_nSeed, 4242);
    EXPECT_EQ(read.m_vDirValues, m_Replay.m_vDirValues);
    EXPECT_EQ(read.m_vButtonRuns, m_Replay.m_vButtonRuns);
    EXPECT_EQ(stageRead.m_nWidth, g_Stage.m_nWidth);
    EXPECT_TRUE(copy.m_vBlockGrid.empty());
    EXPECT_EQ(copy.m_nHeight, g_Stage.m_nHeight);
    EXPECT_EQ(storyRead.m_nLives, 7);
    EXPECT_EQ(storyRead.m_strWorldPath, "data\\stgk\\Forest.");
}

TEST_F(ReplayFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string valid = WriteValid();
    const size_t nStage = 4 + StageBytes().size();
    const std::string story = StoryBytes();
    auto withReplay = [&](const std::string& replay) { return valid.substr(0, nStage) + replay + story; };
    std::vector<std::pair<std::string, std::string>> cases = {
        {"a count beyond the file", withReplay(ReplayBytes(1, {}, {}, {}, {}).substr(0, 12) + cFileBytes().U32(0x7FFFFFFF).Str())},
        {"more values than runs", withReplay(ReplayBytes(1, {0, 2}, {0}, {4}, {4}))},
        {"more runs than values", withReplay(ReplayBytes(1, {0}, {0}, {2, 2}, {4}))},
        {"a run of 0", withReplay(ReplayBytes(1, {0, 2}, {0}, {4, 0}, {4}))},
        {"a negative run", withReplay(ReplayBytes(1, {0}, {0}, {-4}, {-4}))},
        {"unequal totals", withReplay(ReplayBytes(1, {0}, {0}, {4}, {5}))},
        {"a newer version", cFileBytes().U32(891).Str() + valid.substr(4)},
    };
    // Every cut inside the replay record, and a few inside the stage and the story.
    const size_t nStory = valid.size() - story.size();
    for (size_t n : {size_t(0), size_t(3), size_t(4), nStage / 2, nStage - 1})
        cases.emplace_back("cut at " + std::to_string(n), valid.substr(0, n));
    for (size_t n = nStage; n <= nStory; ++n)
        cases.emplace_back("cut at " + std::to_string(n), valid.substr(0, n));
    for (size_t n = nStory + 1; n < valid.size(); n += story.size() / 7 + 1)
        cases.emplace_back("cut at " + std::to_string(n), valid.substr(0, n));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string path = m_Dir.File("bad.rplk_890");
        ASSERT_TRUE(WriteFileBytes(path, c.second));
        cReplay read = m_Replay;
        cStage stage;
        stage.SetSize(33, 12, 0, 0);
        cStage copy;
        cStorySave storyRead;
        storyRead.m_nLives = 55;
        EXPECT_EQ(read.ReadReplayFile(path.c_str(), stage, &copy, storyRead), 0);
        EXPECT_EQ(read.m_vDirRuns, m_Replay.m_vDirRuns);
        EXPECT_EQ(stage.m_nWidth, 33);
        EXPECT_EQ(storyRead.m_nLives, 55);
    }
    cReplay read;
    cStage stage;
    cStorySave storyRead;
    EXPECT_EQ(read.ReadReplayFile(m_Dir.File("missing.rplk_890").c_str(), stage, nullptr, storyRead), 0);
}

TEST(Replay, ProposedNamesCarryKeySettingAndTimeAndAvoidTakenNames)
{
    cStorySave story;
    story.m_bVarSet = 1;
    story.m_nVarSetNo = 5;
    story.m_nVarSetValue = 2;
    SYSTEMTIME time = {};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 13;
    time.wHour = 16;
    time.wMinute = 45;
    char szCurrent[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, szCurrent), 0u);
    const std::string folder = std::string(szCurrent) + "\\user_data\\rplk\\";
    const std::string base = "Forest_c005_2__2026__12_13__16_45";

    std::set<std::string> taken;
    auto exists = [&](const char* lpPath) { return taken.count(lpPath) != 0; };
    char szName[260];
    ASSERT_EQ(MakeReplayFileNameAt(szName, "data\\stgk\\Forest.", story, time, exists), 1);
    EXPECT_EQ(std::string(szName), folder + base + ".rplk_890");

    taken.insert("user_data\\rplk\\" + base + ".rplk_890");
    ASSERT_EQ(MakeReplayFileNameAt(szName, "data\\stgk\\Forest.", story, time, exists), 1);
    EXPECT_EQ(std::string(szName), folder + base + " (2).rplk_890");

    // Taken up to 998: 999 is tested and given; with 999 taken too there is no name.
    for (int i = 2; i <= 998; ++i)
        taken.insert("user_data\\rplk\\" + base + " (" + std::to_string(i) + ").rplk_890");
    ASSERT_EQ(MakeReplayFileNameAt(szName, "data\\stgk\\Forest.", story, time, exists), 1);
    EXPECT_EQ(std::string(szName), folder + base + " (999).rplk_890");
    taken.insert("user_data\\rplk\\" + base + " (999).rplk_890");
    EXPECT_EQ(MakeReplayFileNameAt(szName, "data\\stgk\\Forest.", story, time, exists), 0);
    EXPECT_STREQ(szName, "");

    // Without a setting the key alone; an empty key gives an empty name; a key too long for a path
    // gives none.
    story.m_bVarSet = 0;
    ASSERT_EQ(MakeReplayFileNameAt(szName, "Forest.", story, time, exists), 1);
    EXPECT_EQ(std::string(szName), folder + "Forest__2026__12_13__16_45.rplk_890");
    EXPECT_EQ(MakeReplayFileNameAt(szName, "", story, time, exists), 1);
    EXPECT_STREQ(szName, "");
    EXPECT_EQ(MakeReplayFileNameAt(szName, std::string(300, 'a').c_str(), story, time, exists), 0);
    EXPECT_STREQ(szName, "");
}

namespace
{
bool s_bF1 = false;
bool s_bF2 = false;
std::vector<WPARAM> s_vSaves;
std::vector<int> s_vSounds;

SHORT ReplayKeys(int nKey)
{
    const bool bHeld = (nKey == VK_F1 && s_bF1) || (nKey == VK_F2 && s_bF2);
    return bHeld ? static_cast<SHORT>(0x8000) : 0;
}

LRESULT CALLBACK RequestProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GAME_SOUND) {
        s_vSounds.push_back(static_cast<int>(wParam));
        return 0;
    }
    if (uMsg == WM_GAME_SAVEREPLAY) {
        s_vSaves.push_back(wParam);
        g_DialogResult = 1;
        g_DialogDone = 1;
        return 0;
    }
    if (uMsg == WM_GAME_LOADSTAGE || uMsg == WM_GAME_LOADREPLAY) {
        // A file the player confirmed, and the window gone in the same turn (as one closed while its
        // dialog was up); the done flag is left to the real window procedure.
        g_DialogResult = 1;
        DestroyWindow(hWnd);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// A message-only stand-in for the game window, answering with RequestProc.
HWND MakeRequestWindow()
{
    static const char kClass[] = "KestrelReplayRequests";
    static const ATOM s_nClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RequestProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        return RegisterClassA(&wc);
    }();
    return s_nClass ? CreateWindowExA(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr)
                    : nullptr;
}
} // namespace

TEST(Replay, F1AndF2AskForASaveOfTheirRecordingOrSoundTheError)
{
    HWND hWnd = MakeRequestWindow();
    ASSERT_NE(hWnd, nullptr);
    HWND hPrevMain = g_hMainWnd;
    g_hMainWnd = hWnd;
    SetKeyStateSource(ReplayKeys);
    const int nPrevSave = g_SystemData.m_bReplaySave;
    g_SystemData.m_bReplaySave = 1;
    g_SceneManager.m_nTitleCmd = 3;
    ResetReplayKeyCoolDown();
    g_Replay.Clear();
    g_LastReplay.Clear();
    s_vSaves.clear();
    s_vSounds.clear();

    // Nothing recorded yet (right after a stage entry): F2 sounds the error once per 60 calls.
    s_bF2 = true;
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(SaveReplayOnKey(), 0);
    EXPECT_EQ(s_vSounds, std::vector<int>({3, 3}));
    EXPECT_TRUE(s_vSaves.empty());

    // Both held: F1 wins and saves the running attempt; F2 alone the previous one.
    g_Replay.Record(1, 1);
    g_LastReplay.Record(2, 2);
    s_vSounds.clear();
    s_bF1 = true;
    EXPECT_EQ(SaveReplayOnKey(), 1);
    s_bF1 = false;
    EXPECT_EQ(SaveReplayOnKey(), 1);
    EXPECT_EQ(s_vSaves, std::vector<WPARAM>({0, 1}));
    EXPECT_EQ(s_vSounds, std::vector<int>({1, 1}));

    // In replay mode and with saving off nothing happens.
    g_SceneManager.m_nTitleCmd = 4;
    EXPECT_EQ(SaveReplayOnKey(), 0);
    g_SceneManager.m_nTitleCmd = 3;
    g_SystemData.m_bReplaySave = 0;
    EXPECT_EQ(SaveReplayOnKey(), 0);
    EXPECT_EQ(s_vSaves.size(), 2u);

    // A window that is gone: the request returns at once.
    g_SystemData.m_bReplaySave = 1;
    g_hMainWnd = hPrevMain;
    DestroyWindow(hWnd);
    g_hMainWnd = hWnd;
    EXPECT_EQ(SaveReplayOnKey(), 1);

    s_bF2 = false;
    g_hMainWnd = hPrevMain;
    SetKeyStateSource(nullptr);
    g_SystemData.m_bReplaySave = nPrevSave;
    g_SceneManager.m_nTitleCmd = 0;
    g_Replay.Clear();
    g_LastReplay.Clear();
}

// The title's and the replay's file requests are sent to the window thread, which has answered them
// when the send returns: their result is that answer, read at once, with no wait on the done flag
// after it (which took a window gone meanwhile for a cancel).
TEST(Replay, TheFileRequestsTakeTheAnswerOfTheWindowThreadWhenTheyReturn)
{
    const HWND hPrevMain = g_hMainWnd;
    const struct
    {
        const char* lpLabel;
        int (*lpRequest)();
    } requests[] = {{"フリー", &RequestStageFile}, {"リプレイ", &LoadReplayViaDialog}};
    for (const auto& request : requests) {
        SCOPED_TRACE(request.lpLabel);
        g_hMainWnd = MakeRequestWindow();
        ASSERT_NE(g_hMainWnd, nullptr);
        EXPECT_EQ(request.lpRequest(), 1);
        EXPECT_FALSE(IsWindow(g_hMainWnd));
    }
    g_hMainWnd = hPrevMain;
}
