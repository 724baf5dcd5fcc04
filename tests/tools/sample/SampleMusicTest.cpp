#include "tools/sample/SampleMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/SmfFile.h"
#include "tools/sample/SampleSounds.h"

namespace {

// The reader with no file behind it, for bytes held in memory.
class cMemorySmf : public cSmfFile
{
public:
    cMemorySmf() : cSmfFile("") {}
};

struct SongCounts
{
    int nOn[16] = {};
    int nOff[16] = {};
    int nTempo = 0;
    bool bEnded = false;
};

// Counts the events of a merged image (header 22 bytes, explicit status everywhere).
SongCounts CountEvents(const std::vector<std::uint8_t>& img)
{
    SongCounts c;
    std::size_t p = cSmfFile::kImageEvents;
    while (p < img.size() && !c.bEnded) {
        std::uint32_t v = 0;
        p += static_cast<std::size_t>(ReadVarLen(img.data() + p, img.size() - p, &v));
        const std::uint8_t st = img.at(p++);
        if (st == 0xFF) {
            const std::uint8_t type = img.at(p);
            const int n = ReadVarLen(img.data() + p + 1, img.size() - p - 1, &v);
            c.nTempo += type == 0x51;
            c.bEnded = type == 0x2F;
            p += 1 + static_cast<std::size_t>(n) + v;
        } else if ((st & 0xF0) == 0xC0) {
            p += 1;
        } else {
            if ((st & 0xF0) == 0x90)
                ++c.nOn[st & 15];
            if ((st & 0xF0) == 0x80)
                ++c.nOff[st & 15];
            p += 2;
        }
    }
    return c;
}

} // namespace

// Every song is a format-1 file of three tracks at 480 ticks that the programs' reader merges:
// a tempo, melody notes on channel 1 and bass notes on channel 2, every note ended.
TEST(SampleMusicTest, SongsAreReadableMidi)
{
    ASSERT_EQ(SampleSongs().size(), 5u);
    for (const SampleSong& song : SampleSongs()) {
        SCOPED_TRACE(song.lpMidiPath);
        const std::string bytes = SongMidiBytes(song.lpMidiPath);
        ASSERT_GT(bytes.size(), 14u);
        EXPECT_EQ(bytes.substr(0, 14), std::string("MThd\0\0\0\x06\0\x01\0\x03\x01\xE0", 14));
        cMemorySmf reader;
        std::vector<std::uint8_t> image;
        ASSERT_TRUE(reader.Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image));
        const SongCounts c = CountEvents(image);
        EXPECT_TRUE(c.bEnded);
        EXPECT_EQ(c.nTempo, 1);
        EXPECT_GE(c.nOn[0], 8);
        EXPECT_GE(c.nOn[1], 4);
        EXPECT_EQ(c.nOn[0], c.nOff[0]);
        EXPECT_EQ(c.nOn[1], c.nOff[1]);
    }
    EXPECT_TRUE(SongMidiBytes("bgm\\Nothing.mid").empty());
}

// The rendering behind each Ogg: several seconds of sound that never clips; each committed Ogg
// is compiled in and small. Paths that are not the sample's give nothing.
TEST(SampleMusicTest, SongRenderingsAndOggs)
{
    for (const SampleSong& song : SampleSongs()) {
        SCOPED_TRACE(song.lpOggPath);
        const std::vector<float> v = RenderSong(song.lpMidiPath);
        EXPECT_GT(v.size(), 5u * kSampleRate);
        EXPECT_LT(v.size(), 20u * kSampleRate);
        float fPeak = 0.0f;
        for (float f : v)
            fPeak = std::max(fPeak, f < 0 ? -f : f);
        EXPECT_GT(fPeak, 0.2f);
        EXPECT_LE(fPeak, 1.0f);
        const std::string ogg = SongOggBytes(song.lpOggPath);
        EXPECT_EQ(ogg.compare(0, 4, "OggS"), 0);
        EXPECT_LT(ogg.size(), 65536u);
    }
    EXPECT_TRUE(RenderSong("bgm\\Nothing.mid").empty());
    EXPECT_TRUE(SongOggBytes("bgm\\Nothing.ogg").empty());
}
