#include "tools/sample/SampleSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

// The WAV layout at 8 and 16 bits: header, unsigned 8-bit samples around 128, signed 16-bit
// little-endian samples; values outside -1 to 1 are held at the limits.
TEST(SampleSoundsTest, WavBytesGolden)
{
    const std::string eight = WavBytes({0.0f, 1.0f, -1.0f, 2.0f}, 8);
    EXPECT_EQ(eight, std::string("RIFF\x28\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00"
                                 "\x22\x56\x00\x00\x22\x56\x00\x00\x01\x00\x08\x00"
                                 "data\x04\x00\x00\x00\x80\xFF\x01\xFF",
                                 48));
    const std::string sixteen = WavBytes({0.5f, -1.0f}, 16);
    ASSERT_EQ(sixteen.size(), 48u);
    EXPECT_EQ(sixteen.substr(28, 8), std::string("\x44\xAC\x00\x00\x02\x00\x10\x00", 8));
    EXPECT_EQ(sixteen.substr(44), std::string("\x00\x40\x01\x80", 4));
}

// 17 system sounds and the database's sounds, each with its own file and some sound in it; an
// unknown path gives nothing.
TEST(SampleSoundsTest, EverySoundHasItsOwnFileAndSamples)
{
    ASSERT_EQ(SystemSounds().size(), 17u);
    ASSERT_EQ(DatabaseSounds().size(), static_cast<std::size_t>(snd::kHit));
    std::set<std::string> paths;
    for (const auto* lpList : {&SystemSounds(), &DatabaseSounds()})
        for (const SampleSound& sound : *lpList) {
            SCOPED_TRACE(sound.lpPath);
            EXPECT_TRUE(paths.insert(sound.lpPath).second);
            const std::vector<float> v = SynthesiseSound(sound.lpPath);
            ASSERT_GT(v.size(), 400u);
            float fPeak = 0.0f;
            for (float f : v)
                fPeak = std::max(fPeak, f < 0 ? -f : f);
            EXPECT_GT(fPeak, 0.1f);
            EXPECT_LE(fPeak, 1.0f);
        }
    EXPECT_TRUE(SynthesiseSound("wave\\Nothing.wav").empty());
}
