/*
 * Checks the streaming Ogg voice and the stream checks behind it, using one short song and damaged
 * copies of it. Pages finds the page offsets in the sound stream, a test changes bytes, and
 * FixChecksums repairs the checksums where the damage has to get past the page check. DecodeAll
 * pulls frames directly, while the last two tests play to a device and poll the voice with
 * WaitFor. A voice is loaded first and rewound before each direct decoding, and VoicePtr ends it
 * through Delete.
 */
#include "common/vox/VoxStreamVoice.h"

#include <gtest/gtest.h>

#include <random>

#include "common/vox/OggCheck.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

namespace {

struct Page
{
    std::size_t start;
    std::size_t size;
};

// The pages of a whole Ogg stream (as IsWholeOggStream walks them).
std::vector<Page> Pages(const std::string& ogg)
{
    std::vector<Page> pages;
    std::size_t pos = 0;
    while (pos + 27 <= ogg.size()) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(ogg.data()) + pos;
        // A page is 27 fixed bytes, a table with p[26] segment lengths, and the segments. Two
        // segments of 255 and 10 bytes make 27 + 2 + 265 = 294. The walk checks nothing itself, so
        // it must be given a whole stream.
        std::size_t n = 27 + p[26];
        for (int i = 0; i < p[26]; ++i)
            n += p[27 + i];
        pages.push_back({pos, n});
        pos += n;
    }
    return pages;
}

// Writes each page's checksum again, so that changed bytes get past the page check.
void FixChecksums(std::string& ogg, const std::vector<Page>& pages)
{
    // The pages must come from the stream before it was changed, because a changed segment table
    // would send the walk to other offsets.
    for (const Page& page : pages) {
        if (page.start + page.size > ogg.size())
            break;
        std::string copy = ogg.substr(page.start, page.size);
        // An Ogg checksum is computed with its own four bytes set to zero, here in a copy.
        copy.replace(22, 4, 4, '\0');
        std::uint32_t crc = OggCrc(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size());
        for (int i = 0; i < 4; ++i)
            ogg[page.start + 22 + i] = char((crc >> (8 * i)) & 0xFF);
    }
}

std::string Bytes4(std::uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::size_t Le32At(const std::string& s, std::size_t at)
{
    // The casts keep bytes from 0x80 up from being sign-extended, and the top byte is widened
    // before the shift so that it cannot reach the sign bit of an int.
    return std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8) | (std::uint8_t(s[at + 2]) << 16) |
           (std::size_t(std::uint8_t(s[at + 3])) << 24);
}

bool IsWhole(const std::string& ogg)
{
    return IsWholeOggStream(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size());
}

// Voices are deleted only through their Delete operation.
struct VoiceDeleter
{
    void operator()(cVoxStreamVoice* v) const { v->Delete(); }
};
typedef std::unique_ptr<cVoxStreamVoice, VoiceDeleter> VoicePtr;

VoicePtr NewVoice()
{
    return VoicePtr(new cVoxStreamVoice());
}

// Decodes the whole song (with the loops set) and returns its frames.
std::vector<short> DecodeAll(cVoxStreamVoice& v)
{
    std::vector<short> all;
    short block[1000];
    // The guard ends the loop after 10000 blocks even if the voice never runs dry, as with endless
    // loops.
    for (int guard = 0; guard < 10000; ++guard) {
        // Decode counts frames, not samples: the block takes 1000 mono frames or 500 stereo ones.
        // Fewer than asked for means the end of the song.
        std::uint32_t n = v.Decode(block, 1000 / v.Channels());
        all.insert(all.end(), block, block + n * v.Channels());
        if (n < std::uint32_t(1000 / v.Channels()))
            break;
    }
    return all;
}

bool WaitFor(bool (*pred)(cVoxStreamVoice&), cVoxStreamVoice& v, DWORD ms)
{
    // Time is counted in sleeps of 5 ms, so the real wait can be longer than ms. The last look
    // after the loop catches a change during the final sleep.
    for (DWORD t = 0; t < ms; t += 5) {
        if (pred(v))
            return true;
        Sleep(5);
    }
    return pred(v);
}

} // namespace

TEST(OggCheck, WholeFixturePassesAndDamageFails)
{
    std::string ogg = SineOgg();
    ASSERT_TRUE(IsWhole(ogg));
    std::vector<Page> pages = Pages(ogg);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages.back().start + pages.back().size, ogg.size());

    // Cuts at 0, 37, 74 and so on; n stays below the full size, so the whole stream is not among
    // them.
    for (std::size_t n = 0; n < ogg.size(); n += 37) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(IsWhole(ogg.substr(0, n)));
    }
    // One changed byte anywhere in any page: capture, version, segment table, body or checksum.
    for (const Page& page : pages) {
        for (std::size_t at : {std::size_t(0), std::size_t(4), std::size_t(22), std::size_t(26), page.size - 1}) {
            SCOPED_TRACE(page.start + at);
            std::string bad = ogg;
            bad[page.start + at] ^= 0x01;
            EXPECT_FALSE(IsWhole(bad));
        }
    }
    // Without the end-of-stream mark on the last page, even with a correct checksum.
    std::string open = ogg;
    // Bit 0x04 of the header's flag byte marks the end of the stream. With the checksum repaired,
    // the missing mark alone must cause the refusal.
    open[pages.back().start + 5] &= ~0x04;
    FixChecksums(open, pages);
    EXPECT_FALSE(IsWhole(open));
    // Trailing bytes after the last page.
    EXPECT_FALSE(IsWhole(ogg + "x"));
}

TEST(OggCheck, CommentLengthsMustLieInTheirPacket)
{
    std::string ogg = SineOgg();
    auto sound = [](const std::string& b) {
        return HasSoundVorbisHeaders(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    };
    ASSERT_TRUE(sound(ogg));
    std::vector<Page> pages = Pages(ogg);
    // The comment header starts the second page: 3 "vorbis", then the vendor length.
    std::size_t comment = pages[1].start + 27 + std::uint8_t(ogg[pages[1].start + 26]);
    ASSERT_EQ(ogg.substr(comment, 7), "\x03vorbis");
    // Each row overwrites bytes at one offset. In the comment header the vendor length follows the
    // type byte and "vorbis" (1 + 6 = 7), and the comment count follows the vendor text (7 + 4 +
    // its length). In the identification header the channel count comes after type, name and a
    // 4-byte version, at 11.
    struct Row
    {
        const char* label;
        std::size_t at;
        std::string bytes;
    } rows[] = {
        {"vendor length past the packet", comment + 7, Bytes4(0x7FFFFFFF)},
        {"vendor length negative as int", comment + 7, Bytes4(0xFFFFFFFF)},
        {"comment count past the packet", comment + 11 + Le32At(ogg, comment + 7), Bytes4(0x40000000)},
        {"not a comment header", comment, std::string(1, '\x05')},
        {"identification with no channels", pages[0].start + 27 + 1 + 11, std::string(1, '\0')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string bad = ogg;
        // The replacement has the same length, so the page offsets found earlier still hold.
        bad.replace(row.at, row.bytes.size(), row.bytes);
        FixChecksums(bad, pages);
        // The stream must still pass as whole, so that the refusal below comes from the header
        // check.
        EXPECT_TRUE(IsWhole(bad));
        EXPECT_FALSE(sound(bad));
    }
}

TEST(VoxStreamVoice, DecodesTheFixtureWithLoopsAndVolume)
{
    cTempDir dir;
    std::string path = dir.File("t.ogg");
    ASSERT_TRUE(WriteFileBytes(path, SineOgg()));
    VoicePtr v = NewVoice();
    ASSERT_TRUE(v->Load(path.c_str()));
    EXPECT_EQ(v->Channels(), 1);
    EXPECT_EQ(v->SampleRate(), 22050);

    v->Rewind();
    std::vector<short> once = DecodeAll(*v);
    // One second at 22050 Hz; the 600 frames of tolerance are about 27 ms.
    EXPECT_NEAR(double(once.size()), 22050.0, 600.0);
    short peak = 0;
    for (short s : once)
        peak = std::max<short>(peak, short(std::abs(s)));
    EXPECT_GT(peak, 8000);

    // Two loops mean two repeats after the first pass, three passes in all. The exact factor of 3
    // shows that no frame is lost or added where they join.
    v->SetLoop(2);
    v->Rewind();
    std::vector<short> thrice = DecodeAll(*v);
    EXPECT_EQ(thrice.size(), 3 * once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), thrice.begin() + 2 * once.size()));

    v->SetLoop(0);
    v->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(v->GetVolume(), 0.5f);
    v->Rewind();
    std::vector<short> half = DecodeAll(*v);
    ASSERT_EQ(half.size(), once.size());
    // Every 101st sample is compared. The tolerance of 1 allows either rounding: 8001 halves to
    // 4000.5, and 4000 or 4001 will do.
    for (std::size_t i = 0; i < once.size(); i += 101)
        EXPECT_NEAR(half[i], once[i] * 0.5, 1.0);

    // Releasing the data brings the voice back to its own level and no loops.
    v->SetLoop(kVoxLoopForever);
    v->Release();
    EXPECT_FLOAT_EQ(v->GetVolume(), 1.0f);
    EXPECT_EQ(v->GetLoop(), 0);
    // Volumes outside 0 to 1 are brought to the nearer limit.
    v->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(v->GetVolume(), 1.0f);
    v->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(v->GetVolume(), 0.0f);
}

TEST(VoxStreamVoice, RefusesWhatIsNotAWholeOggVorbisFile)
{
    cTempDir dir;
    std::string ogg = SineOgg();
    std::string corrupt = ogg;
    // The checksum is left as it was here, whereas noEnd gets a correct one and lacks just the end
    // mark.
    corrupt[ogg.size() / 2] ^= 0x55;
    std::string noEnd = ogg;
    std::vector<Page> pages = Pages(ogg);
    noEnd[pages.back().start + 5] &= ~0x04;
    FixChecksums(noEnd, pages);
    struct Row
    {
        const char* label;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"truncated", ogg.substr(0, ogg.size() - 100)},
        {"first page only", ogg.substr(0, pages[0].size)},
        {"changed byte", corrupt},
        {"no end of stream", noEnd},
        {"a MIDI file", std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14)},
    };
    // One voice serves all the rows, so a refused file must leave it fit for the next Load.
    VoicePtr v = NewVoice();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string path = dir.File("bad.ogg");
        ASSERT_TRUE(WriteFileBytes(path, row.bytes));
        EXPECT_FALSE(v->Load(path.c_str()));
        v->Play(); // nothing loaded: nothing happens
        EXPECT_EQ(v->IsPlaying(), 0);
    }
    EXPECT_FALSE(v->Load(dir.File("missing.ogg").c_str()));
    EXPECT_FALSE(v->Load(nullptr));
}

TEST(VoxStreamVoice, HostileContentWithValidChecksumsNeverCrashes)
{
    cTempDir dir;
    std::string seed = SineOgg();
    std::vector<Page> pages = Pages(seed);
    // The fixed seed gives the same changes on each run, so the mutation number in a failure can
    // be reproduced.
    std::mt19937 rng(14122026);
    std::string path = dir.File("m.ogg");
    int nLoaded = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = seed;
        int nOps = 1 + int(rng() % 8);
        for (int op = 0; op < nOps; ++op) {
            const Page& page = pages[rng() % pages.size()];
            // Anywhere after the checksum field: segment table and packet data.
            std::size_t at = page.start + 26 + rng() % (page.size - 26);
            // About a third of the changes write 0xFF, the largest segment count or length a byte
            // can hold.
            bytes[at] = (rng() % 3 == 0) ? char(0xFF) : char(rng() & 0xFF);
        }
        FixChecksums(bytes, pages);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        VoicePtr v = NewVoice();
        // Refusing the file is a valid outcome; what does load must also decode to an end.
        if (!v->Load(path.c_str()))
            continue;
        ++nLoaded;
        v->SetLoop(3);
        v->Rewind();
        std::vector<short> all = DecodeAll(*v);
        // Loop 3 gives four passes of about 22050 samples; the last factor of 4 is slack for
        // damaged data, 352800 in all.
        ASSERT_LE(all.size(), 4u * 22050u * 4u) << "mutation " << i;
    }
    // Makes sure that enough changed files got past Load for the decoder to be tried.
    EXPECT_GT(nLoaded, 50);
}

TEST(VoxStreamVoice, PlaysToItsEndOrUntilStopped)
{
    cTempDir dir;
    std::string path = dir.File("t.ogg");
    ASSERT_TRUE(WriteFileBytes(path, SineOgg()));
    VoicePtr v = NewVoice();
    ASSERT_TRUE(v->Load(path.c_str()));
    v->Play();
    EXPECT_EQ(v->IsPlaying(), 1);
    // One second of sound: over within a few seconds on any device.
    EXPECT_TRUE(WaitFor([](cVoxStreamVoice& x) { return x.IsPlaying() == 0; }, *v, 10000));

    v->SetLoop(kVoxLoopForever);
    v->Play();
    // Longer than the one-second song, so a voice still playing must have looped.
    Sleep(1500);
    EXPECT_EQ(v->IsPlaying(), 1);
    v->Stop();
    EXPECT_EQ(v->IsPlaying(), 0);
    // Playing again after Stop needs no new Load.
    v->Play();
    EXPECT_EQ(v->IsPlaying(), 1);
    // Releasing stops it too; deletion of a playing voice ends its thread.
    VoicePtr w = NewVoice();
    ASSERT_TRUE(w->Load(path.c_str()));
    w->SetLoop(kVoxLoopForever);
    w->Play();
    v->Release();
    EXPECT_EQ(v->IsPlaying(), 0);
    w.reset();
}

// The counters of what reaches the device: frames handed over and the device's position move on
// over real time and start again with each Play; the largest sample is the song's, and 0 when the
// volume silences every frame.
TEST(VoxStreamVoice, CountsTheSoundItHandsToTheDevice)
{
    cTempDir dir;
    std::string path = dir.File("t.ogg");
    ASSERT_TRUE(WriteFileBytes(path, SineOgg()));
    VoicePtr v = NewVoice();
    ASSERT_TRUE(v->Load(path.c_str()));
    v->SetLoop(kVoxLoopForever);
    // The silent round comes second on the same voice, so a peak kept from the loud round would
    // show.
    for (float fVolume : {1.0f, 0.0f}) {
        SCOPED_TRACE(fVolume);
        v->SetVolume(fVolume);
        v->Play();
        const std::uint32_t nHalf = std::uint32_t(v->SampleRate() / 2);
        // Half a second is 11025 frames. WaitFor takes a plain function pointer, so the lambda
        // cannot capture nHalf and works it out again.
        EXPECT_TRUE(WaitFor([](cVoxStreamVoice& x) { return x.FramesPlayed() >= std::uint32_t(x.SampleRate() / 2); },
                            *v, 10000));
        EXPECT_GE(v->FramesQueued(), v->FramesPlayed());
        EXPECT_GE(v->FramesQueued(), nHalf);
        if (fVolume > 0.0f)
            EXPECT_GT(v->Peak(), 8000);
        else
            EXPECT_EQ(v->Peak(), 0);
        v->Stop();
        // Stop leaves the position readable; the next Play starts it again.
        EXPECT_GE(v->FramesPlayed(), nHalf);
    }
    v->Play();
    // Read right after Play, the position must be below the half second that the previous round
    // had reached.
    EXPECT_LT(v->FramesPlayed(), std::uint32_t(v->SampleRate() / 2));
}
