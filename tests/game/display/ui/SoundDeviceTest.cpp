// DirectSound sound effects on the ALSA null device, with wave files the tests write. The null
// device plays faster than real time, so the tests look at buffer states, never at time.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "game/display/Sound.h"
#include "tests/support/WaveFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Exercises the sound effect functions end to end: each test loads slots from path, buffer count
// and volume records, plays or adjusts them, then checks buffer status, volume or the index of the
// next buffer. The fixture opens the report log first, then creates the window DirectSound is
// initialised with, and writes a tone file. Tests also read that log back to see which failures
// were reported. Teardown releases the sounds while the window still exists.
class Sounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateReportLog(m_Dir.File("Report_Game.txt").c_str()));
        m_hWnd = CreateWindowExA(0, "STATIC", "game", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_TRUE(DS_Init(m_hWnd, 22050, 8, 1));
        // Two seconds of tone: long enough to be still playing when looked at.
        m_Tone = Write("tone.wav", ToneWave8(44100));
    }
    void TearDown() override
    {
        DSRelease();
        EXPECT_FALSE(DSIsOpen());
        DestroyWindow(m_hWnd);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_Dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    static SoundNameRecord Name(const std::string& path, int nBuffers, int nVolume)
    {
        // The record starts zeroed, and lstrcpynA cuts a path too long for the field but still
        // terminates it.
        SoundNameRecord r{};
        lstrcpynA(r.szPath, path.c_str(), sizeof(r.szPath));
        r.nBuffers = nBuffers;
        r.nVolume = nVolume;
        return r;
    }
    static bool Playing(IDirectSoundBuffer* lpBuffer)
    {
        DWORD dwStatus = 0;
        // A null buffer or a failed status query counts as not playing.
        return lpBuffer && SUCCEEDED(lpBuffer->GetStatus(&dwStatus)) && (dwStatus & DSBSTATUS_PLAYING);
    }

    cTempDir m_Dir;
    HWND m_hWnd = nullptr;
    std::string m_Tone;
};

TEST_F(Sounds, SlotsAreMadeFromTheirNamesAndFailuresStayUnloaded)
{
    // Each pass adds one 16-bit stereo frame of four equal bytes: 4410 frames are 17640 bytes, a
    // tenth of a second at 44100 Hz.
    std::string samples16;
    for (int i = 0; i < 4410; ++i)
        samples16 += std::string(4, static_cast<char>(i));
    const std::string stereo =
        Write("stereo.wav", RiffWave(WaveChunk("fmt ", WaveFormat(1, 2, 44100, 16)) + WaveChunk("data", samples16)));
    const std::string adpcm =
        Write("adpcm.wav", RiffWave(WaveChunk("fmt ", WaveFormat(0x11, 1, 22050, 4, 4)) + WaveChunk("data", "abcd")));
    cVector<SoundSlot> slots(6, SoundSlot{});
    // Slots and names pair up by index. Entries 3, 4 and 5 each fail differently: a format other
    // than PCM, a file that does not exist, and a buffer count of 0.
    cVector<SoundNameRecord> names = {Name(m_Tone, 1, 0),    Name(m_Tone, 2, -800), Name(stereo, 1, 0),
                                      Name(adpcm, 1, 0),     Name(m_Dir.File("missing.wav"), 1, 0),
                                      Name(m_Tone, 0, 0)};
    // The load answers 1 although three of its six entries fail, so only the slots tell which
    // sounds exist.
    EXPECT_EQ(DSLoadSounds(slots, names, 0), 1);

    EXPECT_EQ(slots[0].nCount, 1);
    EXPECT_STREQ(slots[0].szName, m_Tone.c_str());
    EXPECT_EQ(DSGetVolume(&slots[0], 0), 0);
    ASSERT_EQ(slots[1].nCount, 2);
    EXPECT_EQ(DSGetVolume(&slots[1], 0), -800);
    EXPECT_EQ(DSGetVolume(&slots[1], 1), -800);
    // The secondary buffer keeps the file's own format.
    WAVEFORMATEX wf{};
    ASSERT_NE(slots[2].lplpBuffers, nullptr);
    // DS_Init was given 22050, 8 and 1, so 44100 Hz, stereo and 16 bits can only come from the
    // file.
    ASSERT_EQ(slots[2].lplpBuffers[0]->GetFormat(&wf, sizeof(wf), nullptr), DS_OK);
    EXPECT_EQ(wf.nSamplesPerSec, 44100u);
    EXPECT_EQ(wf.nChannels, 2);
    EXPECT_EQ(wf.wBitsPerSample, 16);
    // Failures leave their slots unloaded; playing them does nothing.
    for (int i : {3, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i].lplpBuffers, nullptr);
        EXPECT_EQ(slots[i].nCount, 0);
        DSPlay(&slots[i], 0);
        EXPECT_EQ(DSSetVolume(&slots[i], 0, -100, 0), 0);
    }
    const std::string report = ReadFileBytes(m_Dir.File("Report_Game.txt"));
    std::string text = report;
    // Without carriage returns the multi-line message can be searched for with plain \n breaks.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_NE(text.find(adpcm + " の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。"),
              std::string::npos);
    // One refused file gives two messages: the reason, whose first line ends in "…", and this one
    // ending in "！".
    EXPECT_NE(text.find(adpcm + " の読み込みに失敗しました！"), std::string::npos);

    // A second load makes only what is missing, at the given volume.
    IDirectSoundBuffer* lpKept = slots[0].lplpBuffers[0];
    // Slot 4 failed before and now gets a readable file, so the second load fills it. Slot 0 keeps
    // its buffer and its volume 0, while the new one gets -10000, DirectSound's silence.
    names[4] = Name(m_Tone, 1, 0);
    DSLoadSounds(slots, names, kSoundVolumeTable[0]);
    EXPECT_EQ(slots[0].lplpBuffers[0], lpKept);
    EXPECT_EQ(DSGetVolume(&slots[0], 0), 0);
    EXPECT_EQ(DSGetVolume(&slots[4], 0), -10000);
}

// A sound the project leaves unset (an empty name, as the 17 system sounds of a new project) is no
// file: its slot stays empty, plays nothing, and the report log says nothing about it.
TEST_F(Sounds, AnEmptyNameIsNoSoundAndNoFailure)
{
    cVector<SoundSlot> slots(3, SoundSlot{});
    cVector<SoundNameRecord> names = {Name("", 1, 0), Name(m_Tone, 1, 0), Name("", 2, -800)};
    EXPECT_EQ(DSLoadSounds(slots, names, 0), 1);
    EXPECT_NE(slots[1].lplpBuffers, nullptr);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i].lplpBuffers, nullptr);
        DSPlay(&slots[i], 0);
    }
    SoundSlot slot{};
    // Success does not imply a buffer: an empty name also returns true, so lplpBuffers has to be
    // tested separately.
    EXPECT_TRUE(DSCreateSound(&slot, "", 1, 0));
    EXPECT_EQ(slot.lplpBuffers, nullptr);
    // The searched text leaves out the file name and the closing punctuation, so it would match
    // either failure message for any slot.
    EXPECT_EQ(ReadFileBytes(m_Dir.File("Report_Game.txt")).find("の読み込みに失敗"), std::string::npos);
}

TEST_F(Sounds, TwoBuffersOverlapAndPlaysRotate)
{
    cVector<SoundSlot> slots(2, SoundSlot{});
    cVector<SoundNameRecord> names = {Name(m_Tone, 2, 0), Name(m_Tone, 1, 0)};
    DSLoadSounds(slots, names, 0);
    SoundSlot& two = slots[0];
    DSPlay(&two, 0);
    // nCurrent is the buffer the next play will use: play 0 moves it to 1, and the following play
    // wraps it back to 0.
    EXPECT_EQ(two.nCurrent, 1);
    EXPECT_TRUE(Playing(two.lplpBuffers[0]));
    EXPECT_FALSE(Playing(two.lplpBuffers[1]));
    DSPlay(&two, 0);
    EXPECT_EQ(two.nCurrent, 0);
    EXPECT_TRUE(Playing(two.lplpBuffers[0])) << "the first play goes on";
    EXPECT_TRUE(Playing(two.lplpBuffers[1]));
    // A current index beyond the count (a damaged slot) plays buffer 0.
    two.nCurrent = 7;
    DSPlay(&two, 0);
    // Both buffers are already playing, so only the index shows the choice: from 7 it falls back
    // to 0, then steps to 1.
    EXPECT_EQ(two.nCurrent, 1);
    // One buffer: a new play restarts it.
    SoundSlot& one = slots[1];
    DSPlay(&one, 0);
    DSPlay(&one, 0);
    EXPECT_EQ(one.nCurrent, 0);
    EXPECT_TRUE(Playing(one.lplpBuffers[0]));
}

TEST_F(Sounds, VolumesAreClampedAndBuffersOutsideTheSlotAreNone)
{
    cVector<SoundSlot> slots(1, SoundSlot{});
    cVector<SoundNameRecord> names = {Name(m_Tone, 2, 0)};
    DSLoadSounds(slots, names, 0);
    SoundSlot* lpSlot = &slots[0];
    // A relative change is added to the start volume, then limited to -10000..0: -9800 - 500 =
    // -10300 gives -10000, and -300 + 500 = 200 gives 0. An absolute value is limited the same
    // way.
    struct Case
    {
        int nStart, nVolume, bRelative, nResult;
    } cases[] = {
        {-9800, -500, 1, -10000}, {-800, 500, 1, -300}, {-300, 500, 1, 0}, {0, -20000, 0, -10000}, {0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStart * 100000 + c.nVolume);
        // Setting the start volume absolutely keeps each case independent of the one before.
        DSSetVolume(lpSlot, 1, c.nStart, 0);
        EXPECT_EQ(DSSetVolume(lpSlot, 1, c.nVolume, c.bRelative), c.nResult);
        EXPECT_EQ(DSGetVolume(lpSlot, 1), c.nResult);
    }
    // The slot has buffers 0 and 1, so 2 and -1 miss on either side. The answer 0 is also the full
    // volume, so it cannot serve as an error code.
    EXPECT_EQ(DSSetVolume(lpSlot, 2, -100, 0), 0);
    EXPECT_EQ(DSSetVolume(lpSlot, -1, -100, 0), 0);
    EXPECT_EQ(DSGetVolume(lpSlot, 2), 0);
    EXPECT_EQ(DSGetVolume(nullptr, 0), 0);
}

TEST_F(Sounds, CursorSoundPlaysOncePerChosenAxis)
{
    cVector<SoundSlot> slots(2, SoundSlot{});
    // Eight buffers let nCurrent count plays: a case makes at most two, so the index cannot wrap
    // back to 0.
    cVector<SoundNameRecord> names = {Name(m_Tone, 1, 0), Name(m_Tone, 8, 0)};
    DSLoadSounds(slots, names, 0);
    // In axes, bit 1 enables horizontal and bit 2 vertical. Left and up with 3 play twice, while
    // left alone with 2 plays nothing.
    struct Case
    {
        const char* label;
        WORD pad;
        int axes;
        int plays;
    } cases[] = {
        {"both axes, left and up", kPadLeft | kPadUp, 3, 2},
        {"horizontal axis, right and down", kPadRight | kPadDown, 1, 1},
        {"vertical axis, down", kPadDown, 2, 1},
        {"vertical axis, left", kPadLeft, 2, 0},
        {"no axis", kPadLeft | kPadUp, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        slots[1].nCurrent = 0;
        // No slots are passed: the call reaches those given to DSLoadSounds, and its last argument
        // picks slot 1.
        PlayCursorSound(c.pad, c.axes, 1);
        EXPECT_EQ(slots[1].nCurrent, c.plays);
    }
    // Sound numbers 2 and -1 lie just outside the two loaded slots, one at each end.
    PlayCursorSound(kPadLeft, 3, 2);
    PlayCursorSound(kPadLeft, 3, -1);
    EXPECT_EQ(slots[0].nCurrent, 0);
}

TEST_F(Sounds, ReleaseUnloadsEverySlotAndLeavesNothingToPlay)
{
    cVector<SoundSlot> slots(1, SoundSlot{});
    cVector<SoundNameRecord> names = {Name(m_Tone, 3, 0)};
    DSLoadSounds(slots, names, 0);
    ASSERT_NE(slots[0].lplpBuffers, nullptr);
    // The release takes no argument yet clears this local vector's slot. Teardown calls it again,
    // so a repeated release has to be harmless.
    DSRelease();
    EXPECT_EQ(slots[0].lplpBuffers, nullptr);
    EXPECT_FALSE(DSIsOpen());
    DSPlay(&slots[0], 0);
    PlayCursorSound(kPadLeft, 3, 0);
    EXPECT_EQ(DSSetVolume(&slots[0], 0, -100, 0), 0);
    // Without DirectSound a creation reports success and makes nothing.
    EXPECT_TRUE(DSCreateSound(&slots[0], m_Tone.c_str(), 1, 0));
    EXPECT_EQ(slots[0].lplpBuffers, nullptr);
}

} // namespace
