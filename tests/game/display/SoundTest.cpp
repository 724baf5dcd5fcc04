// The wave reader on files the test writes (no sound device needed).
#include "game/display/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/Log.h"
#include "tests/support/WaveFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test its own directory for the wave files and the report log, so refusals can be
// checked by the text they add to the log.
class WaveReader : public ::testing::Test
{
protected:
    // The log has to exist before a reader runs, and if it cannot be created the test body is
    // skipped.
    void SetUp() override { ASSERT_TRUE(CreateReportLog(m_Dir.File("Report_Game.txt").c_str())); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_Dir.File(name);
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    std::string Report() { return ReadFileBytes(m_Dir.File("Report_Game.txt")); }
    cTempDir m_Dir;
};

TEST_F(WaveReader, ReadsPcmInTheFilesOwnFormat)
{
    std::string samples;
    // Each byte has its own value, so samples read from a wrong offset do not match.
    for (int i = 0; i < 64; ++i)
        samples += static_cast<char>(i);
    // Another chunk before the format and the data after an unknown one.
    const std::string path =
        Write("s.wav", RiffWave(WaveChunk("LIST", "info") + WaveChunk("fmt ", WaveFormat(1, 2, 44100, 16)) +
                                WaveChunk("junk", "xyz") + WaveChunk("data", samples)));
    WaveData wave;
    // The reader has to find the chunks by name and skip the others. "xyz" has an odd length,
    // which RIFF pads to an even one.
    ASSERT_TRUE(ReadWaveFile(path.c_str(), &wave));
    EXPECT_EQ(wave.Format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wave.Format.nChannels, 2);
    EXPECT_EQ(wave.Format.nSamplesPerSec, 44100u);
    EXPECT_EQ(wave.Format.wBitsPerSample, 16);
    // Two channels of 16 bits make 2 * 2 = 4 bytes per frame, so the 64 bytes hold 16 frames.
    EXPECT_EQ(wave.Format.nBlockAlign, 4);
    EXPECT_EQ(wave.Format.cbSize, 0);
    ASSERT_EQ(wave.dwSize, 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.lpSamples), 64), samples);
    // The samples belong to the WaveData until this call, so they have to be compared before it.
    FreeWaveData(&wave);
    EXPECT_EQ(wave.lpSamples, nullptr);
}

TEST_F(WaveReader, RefusesWhatItCannotPlay)
{
    // A valid format chunk, so the rows that use it fail because of their data chunk alone.
    const std::string fmt = WaveChunk("fmt ", WaveFormat(1, 1, 22050, 8));
    const std::string notPcm = "PCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";
    const std::string unsupported = "対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
    struct Case
    {
        const char* label;
        std::string bytes;
        // An empty message means the file is refused without any entry in the log. The 2048-bit
        // row has a header that agrees with itself, 2048 / 8 = 256, and is still refused.
        std::string message; // after "<path> の読み込みに失敗しました…\n"; empty: none
    } cases[] = {
        {"IMA ADPCM", RiffWave(WaveChunk("fmt ", WaveFormat(0x11, 1, 22050, 4, 4)) + WaveChunk("data", "abcd")),
         notPcm},
        {"extensible format of 40 bytes",
         RiffWave(WaveChunk("fmt ", WaveFormat(0xFFFE, 1, 22050, 16, 24)) + WaveChunk("data", "abcd")), unsupported},
        {"PCM with a 20-byte format", RiffWave(WaveChunk("fmt ", WaveFormat(1, 1, 22050, 8, 4)) + WaveChunk("data", "ab")),
         unsupported},
        {"a sample rate with bit 24 flipped",
         RiffWave(WaveChunk("fmt ", WaveFormat(1, 1, 22050 + (1u << 24), 8)) + WaveChunk("data", "ab")), unsupported},
        {"2048 bits with block align 256",
         RiffWave(WaveChunk("fmt ", WaveFormatFields(1, 1, 22050, 22050 * 256, 256, 2048)) + WaveChunk("data", "ab")),
         unsupported},
        {"not a wave file", "RIFF\x04\0\0\0AVI ", "不正なファイルです。"},
        {"no format chunk", RiffWave(WaveChunk("data", "abcd")), ""},
        {"no data chunk", RiffWave(fmt), ""},
        {"empty data", RiffWave(fmt + WaveChunk("data", "")), ""},
        {"data longer than the file", RiffWave(fmt + WaveChunk("data", "abcd", 0x7FFFFFF0)), ""},
        {"data cut short", RiffWave(fmt + WaveChunk("data", "abcd", 6)), ""},
        {"empty file", "", "不正なファイルです。"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Write("bad" + std::to_string(n++) + ".wav", c.bytes);
        // The log keeps growing over the cases, so the text from before the call is cut off to
        // leave what this case added.
        const std::string before = Report();
        WaveData wave;
        // A known pattern shows whether a refused read touched the output. The pointer in it is
        // then garbage, so this structure must not go to FreeWaveData.
        std::memset(&wave, 0x5A, sizeof(wave));
        EXPECT_FALSE(ReadWaveFile(path.c_str(), &wave));
        EXPECT_EQ(wave.dwSize, 0x5A5A5A5Au) << "the output stays untouched";
        std::string added = Report().substr(before.size());
        // The expected messages use plain line feeds, so carriage returns are removed before the
        // search.
        added.erase(std::remove(added.begin(), added.end(), '\r'), added.end());
        if (c.message.empty())
            EXPECT_EQ(added, "");
        else
            EXPECT_NE(added.find(path + " の読み込みに失敗しました…\n" + c.message), std::string::npos) << added;
    }
    WaveData wave;
    // For a missing file just the return value is checked, not the log.
    EXPECT_FALSE(ReadWaveFile(m_Dir.File("missing.wav").c_str(), &wave));
}

TEST(SoundTable, VolumeLevels)
{
    // Eleven levels, 0 to 10, rising from -10000 to 0 in uneven steps. The comparison reads eleven
    // entries, so the table must not get shorter.
    const int expect[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
    EXPECT_TRUE(std::equal(expect, expect + 11, kSoundVolumeTable));
}

} // namespace
