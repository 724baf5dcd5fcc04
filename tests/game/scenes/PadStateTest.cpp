#include "game/scenes/PadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

// The keys held and the joysticks plugged in for the sources below.
std::set<int> s_Held;
// (Read by the thread that looks for an absent joystick, too.)
std::atomic<bool> s_bJoyPlugged[8];
JOYINFOEX s_JoyData[8];
std::atomic<int> s_nJoyQueries;
// Queries that found no joystick on the thread that polls (the frame's).
std::atomic<int> s_nAbsentOnPoller;
DWORD s_dwPoller;

SHORT TestKeyState(int nKey)
{
    return s_Held.count(nKey) ? static_cast<SHORT>(0x8000) : 0;
}

MMRESULT TestJoystick(UINT uId, JOYINFOEX* lpInfo)
{
    ++s_nJoyQueries;
    if (uId >= 8 || !s_bJoyPlugged[uId]) {
        if (GetCurrentThreadId() == s_dwPoller)
            ++s_nAbsentOnPoller;
        return JOYERR_UNPLUGGED;
    }
    const DWORD dwSize = lpInfo->dwSize;
    const DWORD dwFlags = lpInfo->dwFlags;
    *lpInfo = s_JoyData[uId];
    lpInfo->dwSize = dwSize;
    lpInfo->dwFlags = dwFlags;
    return JOYERR_NOERROR;
}

class PadStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Held.clear();
        s_nJoyQueries = 0;
        s_nAbsentOnPoller = 0;
        s_dwPoller = GetCurrentThreadId();
        for (int j = 0; j < 8; ++j) {
            s_bJoyPlugged[j] = false;
            std::memset(&s_JoyData[j], 0, sizeof(JOYINFOEX));
            s_JoyData[j].dwXpos = s_JoyData[j].dwYpos = 32767;
        }
        m_SavedConfig = g_KeyConfig;
        SetDefaultKeyConfig(g_KeyConfig);
        SetKeyStateSource(TestKeyState);
        SetJoystickSource(TestJoystick);
        m_Pad.InitButtonMasks();
        m_Pad.SetRepeat(18, 6);
    }
    // The fixed poll, frame after frame, until the condition holds after one (at most 10 s).
    template <typename Pred> void PollUntil(Pred done)
    {
        for (int i = 0; i < 10000; ++i) {
            m_Pad.PollJoystick(0, 3, 60);
            if (done())
                return;
            Sleep(1);
        }
        ADD_FAILURE() << "the joystick's probe never answered";
    }
    void TearDown() override
    {
        FinishJoystickProbes();
        SetKeyStateSource(nullptr);
        SetJoystickSource(nullptr);
        g_KeyConfig = m_SavedConfig;
    }

    KeyConfig m_SavedConfig;
    cPadState m_Pad;
};

} // namespace

TEST_F(PadStateTest, FixedKeyboardDirectionsAndNumbers)
{
    const struct
    {
        const char* lpLabel;
        std::set<int> keys;
        int nWord, nNumber;
    } rows[] = {
        {"none", {}, 0, 5},
        {"left and right", {VK_LEFT, VK_RIGHT}, 3, 5},
        {"up and down", {VK_UP, VK_DOWN}, 12, 5},
        {"up-left", {VK_UP, VK_LEFT}, 5, 1},
        {"down-right", {VK_DOWN, VK_RIGHT}, 10, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        s_Held = row.keys;
        ASSERT_EQ(m_Pad.PollJoystick(0, 3, 60), 1);
        EXPECT_EQ(m_Pad.m_wDir, row.nWord);
        EXPECT_EQ(m_Pad.m_nDirNumber, row.nNumber);
    }
    // Replays derive the number from the word: left wins over right, up over down.
    EXPECT_EQ(cPadState::DirectionNumber(3), 4);
    EXPECT_EQ(cPadState::DirectionNumber(12), 2);
    EXPECT_EQ(cPadState::DirectionNumber(10), 9);

    s_Held = {'Z', 'F', 'Q'};
    m_Pad.PollJoystick(0, 3, 60);
    EXPECT_EQ(m_Pad.m_wButtons, 1 | 128);
}

TEST_F(PadStateTest, FixedJoystickWinsAndUnpluggedRetry)
{
    s_bJoyPlugged[0] = true;
    s_JoyData[0].dwXpos = 60000; // right
    s_JoyData[0].dwButtons = 4;  // joystick button 3
    s_Held = {VK_LEFT, 'Z'};
    // Not yet known: looked for first, away from the frame, and read the frame its answer comes.
    PollUntil([&] { return m_Pad.m_bJoyConnected != 0; });
    EXPECT_EQ(s_nJoyQueries, 2);
    EXPECT_EQ(m_Pad.m_wDir, 2);
    EXPECT_EQ(m_Pad.m_nDirNumber, 6);
    EXPECT_EQ(m_Pad.m_wButtons, 4); // the keyboard's Z is not read
    EXPECT_EQ(m_Pad.m_bJoyConnected, 1);

    // Neutral joystick without buttons: the keyboard fills both words.
    s_JoyData[0].dwXpos = 32767;
    s_JoyData[0].dwButtons = 0;
    m_Pad.PollJoystick(0, 3, 60);
    EXPECT_EQ(m_Pad.m_wDir, 1);
    EXPECT_EQ(m_Pad.m_wButtons, 1);

    // Unplugged: no query for 120 frames, then the probe's, away from the frame: the frames go on
    // with the keyboard until its answer, which starts the next 120.
    s_bJoyPlugged[0] = false;
    s_nJoyQueries = 0;
    m_Pad.PollJoystick(0, 3, 60);
    EXPECT_EQ(m_Pad.m_bJoyConnected, 0);
    EXPECT_EQ(m_Pad.m_wDir, 1); // the keyboard still counts
    for (int i = 0; i < 120; ++i)
        m_Pad.PollJoystick(0, 3, 60);
    EXPECT_EQ(s_nJoyQueries, 1);
    PollUntil([&] { return m_Pad.m_nRetryCountdown > 0; });
    EXPECT_EQ(m_Pad.m_wDir, 1);
    EXPECT_EQ(s_nJoyQueries, 2);
    EXPECT_EQ(m_Pad.m_nRetryCountdown, 120);
    EXPECT_EQ(m_Pad.m_bJoyConnected, 0);
    EXPECT_EQ(s_nAbsentOnPoller, 1) << "only the frame that found it gone waited for the answer";

    // Plugged in again: the next probe finds it, and that frame reads it.
    s_bJoyPlugged[0] = true;
    for (int i = 0; i < 120; ++i)
        m_Pad.PollJoystick(0, 3, 60);
    PollUntil([&] { return m_Pad.m_bJoyConnected != 0; });
    EXPECT_EQ(m_Pad.m_bJoyConnected, 1);
    EXPECT_EQ(s_nJoyQueries, 4);
    EXPECT_EQ(m_Pad.m_wButtons, 1); // the neutral joystick leaves Z to the keyboard

    // The configured mode leaves the fixed poll alone, and the other way round.
    g_KeyConfig.nMode = 1;
    EXPECT_EQ(m_Pad.PollJoystick(0, 3, 60), 0);
    g_KeyConfig.nMode = 0;
    EXPECT_EQ(m_Pad.PollAllJoysticks(1, 60), 0);
}

TEST_F(PadStateTest, ConfiguredAssignments)
{
    g_KeyConfig.nMode = 1;
    g_KeyConfig.nJoysticks = 2;
    g_KeyConfig.assign[0] = {1, 256, {}};  // left: joystick 1 pushed left
    g_KeyConfig.assign[4] = {1, 0x10, {}}; // button 1: joystick 1's button bit 16
    g_KeyConfig.assign[5] = {9, 'X', {}};  // button 2: no such device
    g_KeyConfig.assign[6] = {-1, 'C', {}}; // button 3: no such device
    g_KeyConfig.assign[7] = {3, 0x10, {}}; // button 4: joystick 3 is not queried (count 2)
    s_bJoyPlugged[0] = s_bJoyPlugged[1] = s_bJoyPlugged[3] = true;
    s_JoyData[1].dwXpos = 0;
    s_JoyData[1].dwButtons = 0x10;
    s_JoyData[3].dwButtons = 0x10;
    s_Held = {'X', 'C', VK_UP, 'F'};
    // The joysticks are looked for first, away from the frame.
    for (int i = 0; i < 5000 && !m_Pad.m_bJoyConnected; ++i) {
        ASSERT_EQ(m_Pad.PollAllJoysticks(1, 60), 1);
        Sleep(1);
    }
    ASSERT_EQ(m_Pad.PollAllJoysticks(1, 60), 1);
    EXPECT_EQ(m_Pad.m_wDir, 1 | 4);
    EXPECT_EQ(m_Pad.m_nDirNumber, 1);
    EXPECT_EQ(m_Pad.m_wButtons, 1 | 128);

    // A count far above 12 still reads eight buttons; one below 4 reads none.
    g_KeyConfig.nCount = 200;
    g_KeyConfig.nJoysticks = 200;
    for (std::atomic<bool>& bPlugged : s_bJoyPlugged)
        bPlugged = true;
    m_Pad.PollAllJoysticks(1, 60);
    EXPECT_EQ(m_Pad.m_wButtons, 1 | 8 | 128);
    g_KeyConfig.nCount = 0;
    m_Pad.PollAllJoysticks(1, 60);
    EXPECT_EQ(m_Pad.m_wButtons, 0);
}

TEST_F(PadStateTest, MenuFilters)
{
    // Held right: passes on the first frame, then at counts 18, 24, 30.
    s_Held = {VK_RIGHT};
    std::vector<int> passed;
    for (int frame = 0; frame <= 30; ++frame) {
        m_Pad.PollJoystick(0, 3, 60);
        m_Pad.RepeatDirections();
        if (m_Pad.m_wDir == 2)
            passed.push_back(frame);
        else
            EXPECT_EQ(m_Pad.m_wDir, 0) << frame;
    }
    EXPECT_EQ(passed, (std::vector<int>{0, 18, 24, 30}));
    // Adding up passes up at once and keeps right's count.
    s_Held = {VK_RIGHT, VK_UP};
    m_Pad.PollJoystick(0, 3, 60);
    m_Pad.RepeatDirections();
    EXPECT_EQ(m_Pad.m_wDir, 4);

    // Button 1 held passes once; button 2 pressed while 1 is held never passes; button 3 lies
    // outside the mask and always passes.
    const struct
    {
        uint16_t wRaw, wPassed;
    } frames[] = {{1, 1}, {1, 0}, {1 | 2, 0}, {2 | 4, 4}, {0, 0}, {2, 2}};
    for (const auto& f : frames) {
        m_Pad.m_wButtons = f.wRaw;
        m_Pad.ButtonEdges(3);
        EXPECT_EQ(m_Pad.m_wButtons, f.wPassed) << "raw " << f.wRaw;
    }
}

TEST_F(PadStateTest, HistoriesAndReset)
{
    // Directions: 0 for 2 frames, 1 for 3 frames, then 8 now.
    const uint16_t words[] = {0, 0, 1, 1, 1, 8};
    for (uint16_t w : words) {
        m_Pad.m_wDir = w;
        m_Pad.m_wButtons = static_cast<uint16_t>(w == 1 ? 2 : 0);
        m_Pad.RecordHistory();
        m_Pad.RecordRuns();
    }
    const int expectAgo[] = {8, 1, 1, 1, 0, 0};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(m_Pad.ValueAgo(0, n), expectAgo[n]) << n;
    EXPECT_EQ(m_Pad.ValueAgo(1, 1), 2);

    // Down only: held for 1 frame after 5 frames not held (the fresh lists start at {0, 0}).
    const cVector<PadRun>& down = m_Pad.m_vDirRuns.At(4);
    ASSERT_EQ(down.Size(), cPadState::kRunCount);
    EXPECT_EQ(down.At(0).nState, 1);
    EXPECT_EQ(down.At(0).nFrames, 1);
    EXPECT_EQ(down.At(1).nState, 0);
    EXPECT_EQ(down.At(1).nFrames, 5);
    // Any direction: held 4 frames (left then down) after 2 not held.
    const cVector<PadRun>& any = m_Pad.m_vDirRuns.At(9);
    EXPECT_EQ(any.At(0).nFrames, 4);
    EXPECT_EQ(any.At(1).nFrames, 2);
    // Button 2: released 1 frame after 3 held.
    const cVector<PadRun>& button2 = m_Pad.m_vButtonRuns.At(2);
    EXPECT_EQ(button2.At(0).nState, 0);
    EXPECT_EQ(button2.At(1).nFrames, 3);

    // Alternating states keep the list at 32 runs.
    for (int i = 0; i < 40; ++i) {
        m_Pad.m_wDir = static_cast<uint16_t>(i & 1);
        m_Pad.RecordRuns();
    }
    EXPECT_EQ(m_Pad.m_vDirRuns.At(1).Size(), cPadState::kRunCount);

    m_Pad.Reset();
    EXPECT_EQ(m_Pad.m_wDir, 0);
    EXPECT_EQ(m_Pad.m_nDirNumber, 5);
    EXPECT_EQ(m_Pad.ValueAgo(0, 0), 0);
    EXPECT_EQ(m_Pad.m_vDirRuns.At(1).At(0).nFrames, 0);
}

TEST(KeyConfigFile, LayoutAndMissingOrDamagedFiles)
{
    cTempDir dir;
    cFileBytes bytes;
    for (int i = 0; i < 12; ++i)
        bytes.I32(i == 4 ? 0 : 8).I16(static_cast<int16_t>(100 + i)).I16(0);
    bytes.I32(6).I32(3).I32(1);
    ASSERT_TRUE(WriteFileBytes(dir.File("KeyConfig.dat"), bytes.Str()));
    KeyConfig config;
    SetDefaultKeyConfig(config);
    ASSERT_EQ(LoadKeyConfig(dir.File("KeyConfig.dat").c_str(), config), 1);
    EXPECT_EQ(config.assign[4].nDevice, 0);
    EXPECT_EQ(config.assign[11].sCode, 111);
    EXPECT_EQ(config.nCount, 6);
    EXPECT_EQ(config.nJoysticks, 3);
    EXPECT_EQ(config.nMode, 1);

    // A missing or damaged file leaves the record as it was.
    const std::string whole = bytes.Str();
    std::string badDevice = whole;
    badDevice[0] = 9;
    std::string badCount = whole;
    badCount[96] = 13;
    const struct
    {
        const char* lpLabel;
        const char* lpFile;
        std::string contents; // "-": no file
    } damaged[] = {{"missing", "missing.dat", "-"},
                   {"cut", "short.dat", whole.substr(0, 96)},
                   {"longer", "long.dat", whole + "x"},
                   {"a device past the keyboard", "device.dat", badDevice},
                   {"a count past the assignments", "count.dat", badCount}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.lpLabel);
        if (d.contents != "-") {
            ASSERT_TRUE(WriteFileBytes(dir.File(d.lpFile), d.contents));
        }
        KeyConfig untouched = config;
        EXPECT_EQ(LoadKeyConfig(dir.File(d.lpFile).c_str(), untouched), 0);
        EXPECT_EQ(std::memcmp(&untouched, &config, sizeof(config)), 0);
    }

    SetDefaultKeyConfig(config);
    EXPECT_EQ(config.assign[0].sCode, VK_LEFT);
    EXPECT_EQ(config.assign[3].sCode, VK_DOWN);
    EXPECT_EQ(config.assign[4].sCode, 'Z');
    EXPECT_EQ(config.assign[11].sCode, 'F');
    EXPECT_EQ(config.nCount, 12);
    EXPECT_EQ(config.nJoysticks, 1);
    EXPECT_EQ(config.nMode, 0);
}
