#include "common/MciSound.h"

#include <gtest/gtest.h>

#include "common/Log.h"
#include "tests/common/SmfBytes.h"
#include "tests/support/TempDir.h"

namespace {

std::string Le32(std::uint32_t v)
{
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// A PCM wave file of silence: 8 bits, mono, 11,025 Hz.
std::string Wave(int nSeconds)
{
    std::uint32_t n = 11025u * std::uint32_t(nSeconds);
    std::string fmt = Bytes({1, 0, 1, 0}) + Le32(11025) + Le32(11025) + Bytes({1, 0, 8, 0});
    std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(n) + std::string(n, '\x80');
    return "RIFF" + Le32(std::uint32_t(body.size())) + body;
}

DWORD_PTR Status(MCIDEVICEID id, DWORD item)
{
    MCI_STATUS_PARMS st = {};
    st.dwItem = item;
    if (mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)) != 0)
        return DWORD_PTR(-1);
    return st.dwReturn;
}

class MciSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(m_Dir.File("free.wav"), Wave(1)));
        ASSERT_TRUE(WriteFileBytes(m_Dir.File("long.wav"), Wave(30)));
        m_Sound.Init();
        std::string free = m_Dir.File("free.wav");
        const char* names[] = {free.c_str(), nullptr};
        ASSERT_TRUE(m_Sound.Open("waveaudio", names));
    }
    void Path(const std::string& name) { std::snprintf(m_Path, sizeof(m_Path), "%s", m_Dir.File(name).c_str()); }

    cTempDir m_Dir;
    cMciSound m_Sound;
    char m_Path[MAX_PATH];
};

} // namespace

TEST_F(MciSoundTest, PreviewOfWaveAndOtherExtensions)
{
    EXPECT_EQ(m_Sound.SlotCount(), 1);
    EXPECT_NE(m_Sound.Device(0), 0u);
    Path("long.wav");
    ASSERT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 1);
    EXPECT_EQ(m_Sound.CurrentSlot(), 0);
    MCIDEVICEID id = m_Sound.Device(0);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_PLAY));

    // Not a preview kind: nothing changes, the current slot plays on.
    Path("a.ogg");
    EXPECT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 0);
    Path("noext");
    EXPECT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 0);
    EXPECT_EQ(m_Sound.CurrentSlot(), 0);
    EXPECT_EQ(m_Sound.Device(0), id);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_PLAY));

    // Pause keeps the place; stop rewinds to the start.
    m_Sound.Stop(1);
    EXPECT_EQ(m_Sound.CurrentSlot(), -1);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_PAUSE));
    m_Sound.Play(nullptr, 0, 0, 1, 0);
    m_Sound.Stop(0);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), DWORD_PTR(0));
}

TEST_F(MciSoundTest, MidiPreviewWritesTheExtensionAsMid)
{
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("a.mid"), TempoSong()));
    Path("a.MID");
    int result = m_Sound.PlayFile(nullptr, 0, m_Path, 0);
    EXPECT_EQ(std::string(m_Path), m_Dir.File("a.mid"));
    // The sequencer opens a file even without a MIDI device; it then plays it as a sequencer.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Status(m_Sound.Device(0), MCI_STATUS_MODE) != DWORD_PTR(-1), true);
    m_Sound.Stop(0);
    // Back to a wave file: the sequencer is closed and the slot is a wave device again.
    Path("free.wav");
    EXPECT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 1);
    m_Sound.CloseAll();
    EXPECT_EQ(m_Sound.SlotCount(), 0);
}

TEST_F(MciSoundTest, FailuresGoToTheErrorLog)
{
    // A missing file, and a wave whose header is damaged (the game would not play it either).
    std::string damaged = Wave(1);
    damaged[27] = '\x01'; // the sample rate's top byte: 11,025 + 2^24 Hz
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("damaged.wav"), damaged));
    for (const char* lpName : {"missing.wav", "damaged.wav"}) {
        SCOPED_TRACE(lpName);
        SetErrorLog(1, "EC_Mci.txt");
        Path(lpName);
        EXPECT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 0);
        EXPECT_EQ(m_Sound.Device(0), 0u);
        EXPECT_EQ(m_Sound.CurrentSlot(), -1);
        SetErrorLog(0, "EC_Test.txt");
        std::string log = ReadFileBytes("EC_Mci.txt");
        EXPECT_NE(log.find("ChangeSound失敗！ " + std::string(m_Path)), std::string::npos) << log;
    }
    // A slot out of range opens nothing.
    Path("free.wav");
    EXPECT_EQ(m_Sound.PlayFile(nullptr, 3, m_Path, 0), 0);
}

TEST_F(MciSoundTest, DisabledDoesNothingAndReportsSuccess)
{
    m_Sound.Shutdown();
    EXPECT_EQ(m_Sound.IsEnabled(), 0);
    EXPECT_EQ(m_Sound.SlotCount(), 0);
    Path("free.wav");
    EXPECT_EQ(m_Sound.PlayFile(nullptr, 0, m_Path, 0), 1);
    EXPECT_TRUE(m_Sound.ChangeSound(0, "waveaudio", m_Path));
    EXPECT_EQ(m_Sound.CurrentSlot(), -1);
    const char* names[] = {"x.wav", nullptr};
    EXPECT_TRUE(m_Sound.Open("waveaudio", names));
    EXPECT_EQ(m_Sound.SlotCount(), 0);
}
