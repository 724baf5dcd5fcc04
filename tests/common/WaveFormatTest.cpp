// The wave formats both programs accept, on files the test writes: damaged headers that would reach
// a sound buffer with a layout the mixer cannot handle are refused.
#include "common/WaveFormat.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/WaveFixtures.h"

// Each case is written as a small RIFF file with the same four data bytes, so the format chunk
// alone decides the result.
TEST(WaveFormat, PlaysSoundPcmAndRefusesDamagedHeaders)
{
    // WaveFormatFields sets bytes a second, block align and bits one by one, so a row can break a
    // single rule. The 2048-bit row agrees with itself (2048 / 8 = 256) and so does the 12-bit
    // row, which leaves the sample size as the reason to refuse them. Bit 24 is clear in 22050, so
    // adding 1 << 24 flips just that bit.
    const struct
    {
        const char* lpLabel;
        std::string fmt;
        bool bPlayable;
    } cases[] = {
        {"8-bit mono at 22,050 Hz", WaveFormat(1, 1, 22050, 8), true},
        {"16-bit stereo at 44,100 Hz", WaveFormat(1, 2, 44100, 16), true},
        {"the lowest rate", WaveFormat(1, 1, kWaveMinRate, 8), true},
        {"the highest rate", WaveFormat(1, 2, kWaveMaxRate, 16), true},
        {"22,050 Hz with bit 24 flipped", WaveFormat(1, 1, 22050 + (1u << 24), 8), false},
        {"a rate below the range", WaveFormat(1, 1, kWaveMinRate - 1, 8), false},
        {"a rate above the range", WaveFormat(1, 1, kWaveMaxRate + 1, 8), false},
        {"2048 bits with block align 256", WaveFormatFields(1, 1, 22050, 22050 * 256, 256, 2048), false},
        {"12 bits", WaveFormatFields(1, 1, 22050, 44100, 2, 12), false},
        {"no channel", WaveFormatFields(1, 0, 22050, 22050, 1, 8), false},
        {"three channels", WaveFormat(1, 3, 22050, 8), false},
        {"block align of 8-bit for 16-bit", WaveFormatFields(1, 1, 22050, 22050, 1, 16), false},
        {"bytes a second of another rate", WaveFormatFields(1, 1, 22050, 11025, 1, 8), false},
        {"IMA ADPCM", WaveFormatFields(0x11, 1, 22050, 11100, 256, 4), false},
    };
    cTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        const std::string path = dir.File("s.wav");
        // The cases reuse one file name; if a write failed, the check would judge the file of the
        // case before, so the test stops here.
        ASSERT_TRUE(WriteFileBytes(path, RiffWave(WaveChunk("fmt ", c.fmt) + WaveChunk("data", "abcd"))));
        EXPECT_EQ(IsPlayableWaveFile(path.c_str()), c.bPlayable);
    }
    // A missing file and one without a RIFF header are plain refusals.
    EXPECT_FALSE(IsPlayableWaveFile(dir.File("missing.wav").c_str()));
    ASSERT_TRUE(WriteFileBytes(dir.File("text.wav"), "not a wave"));
    EXPECT_FALSE(IsPlayableWaveFile(dir.File("text.wav").c_str()));
}
