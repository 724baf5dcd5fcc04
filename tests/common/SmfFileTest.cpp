/*
 * Exercises a standard MIDI file reader from its variable-length numbers up to whole songs. Good
 * songs must come out as a merged format-0 image with one track, and parsing that image again must
 * reproduce it byte for byte. Damaged input must be refused, with a logged reason when the file is
 * opened by path, or with the output vector left alone when the bytes go straight to Parse.
 * CheckImage walks an image on its own, so results without a golden copy can be judged too. Much
 * of the input sits in cGuardedBytes, where a read past the end faults.
 */
#include "common/SmfFile.h"

#include <gtest/gtest.h>

#include <random>

#include "common/Log.h"
#include "tests/common/SmfBytes.h"
#include "tests/support/TempDir.h"

namespace {

// A reader with no file behind it, for parsing bytes held in memory.
class cMemorySmf : public cSmfFile
{
public:
    cMemorySmf() : cSmfFile("") {}
};

// Walks a merged image: header, then events with explicit status up to one final FF 2F 00 that
// ends exactly at the image's end. Returns "" or what is wrong.
std::string CheckImage(const std::vector<std::uint8_t>& img)
{
    // The size test comes first so that both compares stay inside the vector. The 12 bytes cover
    // the tag, the length 6, format 0 and one track; bytes 12 and 13, the division, may hold
    // anything.
    if (img.size() < 22 || std::memcmp(img.data(), "MThd\0\0\0\6\0\0\0\1", 12) != 0 ||
        std::memcmp(img.data() + 14, "MTrk", 4) != 0)
        return "header";
    // The first byte is widened before its shift, because 0x80 or more shifted by 24 does not fit
    // a signed int.
    std::uint32_t len = (std::uint32_t(img[18]) << 24) | (img[19] << 16) | (img[20] << 8) | img[21];
    // The 14-byte file header and the 8-byte track header make up the 22 bytes that the length
    // leaves out.
    if (len != img.size() - 22)
        return "track length";
    std::size_t p = 22;
    while (p < img.size()) {
        std::uint32_t v;
        int n = ReadVarLen(img.data() + p, img.size() - p, &v);
        if (n == 0)
            return "delta";
        p += n;
        // A data byte here means running status was left in the image, which must spell out each
        // status.
        if (p >= img.size() || !(img[p] & 0x80))
            return "status";
        std::uint8_t st = img[p++];
        std::size_t size = 2;
        // Program change and channel pressure carry one data byte; the other channel messages keep
        // the default of two.
        if (st >= 0xC0 && st <= 0xDF) {
            size = 1;
        } else if (st == 0xF0 || st == 0xF7 || st == 0xFF) {
            // A meta event has a type byte before its length, a sysex event does not.
            std::size_t q = p + (st == 0xFF ? 1 : 0);
            // With FF as the last byte, p equals the size and q is one beyond it, so the
            // subtraction in the next read would wrap around.
            if (q > img.size())
                return "meta type";
            n = ReadVarLen(img.data() + q, img.size() - q, &v);
            if (n == 0)
                return "length";
            // Counts from p, just after the status: for FF 51 03 07 A1 20 that is 1 type byte, 1
            // length byte and 3 data bytes, so 5.
            size = q - p + n + v;
            if (st == 0xFF && img[p] == 0x2F && img[p + 1] == 0x00) {
                if (p + 2 != img.size())
                    return "end of track before the end";
                return "";
            }
        }
        // Compared as a remainder because p is at most the size here, while p + size could wrap
        // for a huge length on a 32-bit build.
        if (size > img.size() - p)
            return "event past the end";
        p += size;
    }
    // Reached when the events run exactly to the end of the image without an end-of-track event,
    // or when there are no events.
    return "no end of track";
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(SmfVarLen, GoldenBytesBothWays)
{
    struct Row
    {
        std::uint32_t value;
        std::string bytes;
    } rows[] = {
        {0, Bytes({0x00})},
        {0x7F, Bytes({0x7F})},
        {0x80, Bytes({0x81, 0x00})},
        {0x2000, Bytes({0xC0, 0x00})},
        {0x3FFF, Bytes({0xFF, 0x7F})},
        {0x4000, Bytes({0x81, 0x80, 0x00})},
        {0x1FFFFF, Bytes({0xFF, 0xFF, 0x7F})},
        {0x200000, Bytes({0x81, 0x80, 0x80, 0x00})},
        {0x0FFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
    };
    // Each byte holds seven bits, highest group first, with the top bit set on all but the last:
    // 0x2000 is 64 * 128 + 0, hence C0 00.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        std::uint8_t out[4] = {};
        int n = WriteVarLen(row.value, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), row.bytes);
        cGuardedBytes in(row.bytes);
        // No row uses this value, so a read that reports success without storing its result is
        // caught.
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(ReadVarLen(in.Data(), in.Size(), &value), int(row.bytes.size()));
        EXPECT_EQ(value, row.value);
    }
}

TEST(SmfVarLen, RefusesWhatDoesNotFit)
{
    std::uint8_t out[4] = {1, 2, 3, 4};
    // The value needs 29 bits, one more than four groups of seven can hold; the return is 0 and
    // the buffer stays as it was.
    EXPECT_EQ(WriteVarLen(0x10000000, out), 0);
    EXPECT_EQ(out[0], 1);

    std::uint32_t value = 7;
    cGuardedBytes five(Bytes({0x81, 0x80, 0x80, 0x80, 0x00}));
    EXPECT_EQ(ReadVarLen(five.Data(), five.Size(), &value), 0);
    // The bytes end while the top bit still asks for more.
    cGuardedBytes cut(Bytes({0x81, 0x80}));
    EXPECT_EQ(ReadVarLen(cut.Data(), cut.Size(), &value), 0);
    EXPECT_EQ(ReadVarLen(cut.Data(), 0, &value), 0);
    // None of the three refused reads may touch the output.
    EXPECT_EQ(value, 7u);
}

TEST(SmfFile, MergesFormatOneIntoOneTrackImage)
{
    cTempDir dir;
    std::string path = dir.File("song.mid");
    ASSERT_TRUE(WriteFileBytes(path, TempoSong()));
    cSmfFile smf(path.c_str());
    ASSERT_TRUE(smf.HasImage());
    EXPECT_EQ(smf.Name(), path);
    // Equal ticks in track order, running status written out, one end at the largest end tick.
    EXPECT_EQ(ToString(smf.Image()), TempoSongImage());
    EXPECT_EQ(CheckImage(smf.Image()), "");
}

TEST(SmfFile, ImageParsesBackToItself)
{
    cMemorySmf smf;
    // The second track uses running status for its second controller event, and 83 60 is a delta
    // of 3 * 128 + 96 = 480 ticks.
    std::string song = Smf(1, 96,
                           {Bytes({0x00, 0xFF, 0x03, 0x02, 'h', 'i', 0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF,
                                   0x2F, 0x00}),
                            Bytes({0x05, 0xB0, 0x07, 0x64, 0x00, 0x0A, 0x40, 0x83, 0x60, 0xE0, 0x00, 0x40, 0x00,
                                   0xFF, 0x2F, 0x00})});
    std::vector<std::uint8_t> image;
    // The temporary vector lives until Parse has returned, so its pointer is valid for the whole
    // call.
    ASSERT_TRUE(smf.Parse(ToVector(song).data(), song.size(), image));
    EXPECT_EQ(CheckImage(image), "");
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(smf.Parse(image.data(), image.size(), again));
    EXPECT_EQ(again, image);
    // Format 0 with one track keeps its events in order.
    std::string one = Smf(0, 96, {Bytes({0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})});
    ASSERT_TRUE(smf.Parse(ToVector(one).data(), one.size(), image));
    EXPECT_EQ(ToString(image).substr(22), Bytes({0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST(SmfFile, RefusedFilesLogTheirReason)
{
    cTempDir dir;
    std::string good = TempoSong();
    std::string format2 = good;
    // Offset 9 is the low byte of the format field, 7 that of the header length, and 14 the first
    // letter of the first track's tag.
    format2[9] = 2;
    std::string format3 = good;
    format3[9] = 3;
    std::string header7 = good;
    header7[7] = 7;
    std::string notMThd = good;
    notMThd[0] = 'X';
    std::string notMTrk = good;
    notMTrk[14] = 'X';
    std::string bigger(cSmfFile::kMaxFileSize + 1, '\0');
    // A valid song leads the oversized file, so its size is the only ground for refusal.
    bigger.replace(0, good.size(), good);
    struct Row
    {
        const char* label;
        const std::string* bytes;
        const char* reason;
    } rows[] = {
        {"format 2", &format2, "Init 対応フォーマットが2でない"},
        {"format 3", &format3, "Init 対応フォーマットが0または1でない"},
        {"header length 7", &header7, "Init 標準MIDIでない(6)"},
        {"no MThd", &notMThd, "Init 標準MIDIでない(4)"},
        {"no MTrk", &notMTrk, "Init 標準MIDIでない(4)"},
        {"larger than any song", &bigger, "Init サイズが大きすぎる"},
        {"missing file", nullptr, "Create ファイルが開けません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string log = dir.File("Report.txt");
        ASSERT_TRUE(CreateReportLog(log.c_str()));
        std::string path = dir.File("bad.mid");
        // Removes the file of the row before, or the missing-file row would open that one.
        DeleteFileA(path.c_str());
        if (row.bytes) {
            ASSERT_TRUE(WriteFileBytes(path, *row.bytes));
        }
        cSmfFile smf(path.c_str());
        EXPECT_FALSE(smf.HasImage());
        std::vector<std::string> lines = ReadFileLines(log);
        // Exactly one line also shows that creating the log again dropped the line of the previous
        // row.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Midi " + path + " " + row.reason);
    }
}

TEST(SmfFile, DamagedTracksGiveNoImage)
{
    std::string end = Bytes({0x00, 0xFF, 0x2F, 0x00});
    std::string note = Bytes({0x00, 0x90, 0x3C, 0x40});
    std::string withLength = Smf(0, 96, {note + end});
    withLength[21] = 0x7F; // the chunk claims more bytes than the file has
    std::string longSysex = Smf(0, 96, {Bytes({0x00, 0xF0, 0x7F, 0x01}) + end});
    // The last row needs all 17 deltas: 16 * 0x0FFFFFFF is 4294967280, still 16 short of 2^32.
    struct Row
    {
        const char* label;
        std::string bytes;
    } rows[] = {
        {"no track", Smf(1, 96, {})},
        {"fewer tracks than stated", Smf(1, 96, {note + end}).replace(11, 1, 1, '\x02')},
        {"chunk longer than the file", withLength},
        {"no end of track", Smf(0, 96, {note})},
        {"end of track cut", Smf(0, 96, {note + Bytes({0x00, 0xFF, 0x2F})})},
        {"five-byte delta", Smf(0, 96, {Bytes({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}) + end})},
        {"data before any status", Smf(0, 96, {Bytes({0x00, 0x3C, 0x40}) + end})},
        {"sysex longer than its chunk", longSysex},
        {"meta longer than its chunk", Smf(0, 96, {Bytes({0x00, 0xFF, 0x01, 0x40, 'a'}) + end})},
        {"note cut by the chunk end", Smf(0, 96, {Bytes({0x00, 0x90, 0x3C})})},
        // 17 deltas of 0x0FFFFFFF pass 2^32 ticks.
        {"ticks beyond 32 bits", Smf(0, 96, {Repeat(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40}), 17) + end})},
    };
    cMemorySmf smf;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cGuardedBytes in(row.bytes);
        // Filled beforehand so that a refused parse which clears or partly writes the output shows
        // up.
        std::vector<std::uint8_t> image = {1, 2, 3};
        EXPECT_FALSE(smf.Parse(in.Data(), in.Size(), image));
        EXPECT_EQ(image, (std::vector<std::uint8_t>{1, 2, 3}));
    }
    // Every truncation of a good file is refused without a read past its end.
    std::string good = TempoSong();
    // At n = 0 the data pointer is the start of the inaccessible page, so reading even one byte
    // faults.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        cGuardedBytes in(good.substr(0, n));
        std::vector<std::uint8_t> image;
        EXPECT_FALSE(smf.Parse(in.Data(), in.Size(), image));
    }
}

TEST(SmfFile, SkipsChunksOfOtherKinds)
{
    std::string song = TempoSong();
    // An unknown chunk between the first and second track.
    std::size_t second = 14 + 8 + 11;
    // The body opens like an end-of-track event, so reading it as a track would show. The header
    // still states three tracks, so the extra chunk must not count as one.
    song.insert(second, Chunk("XFIH", Bytes({0x00, 0xFF, 0x2F, 0x00, 0x90})));
    cMemorySmf smf;
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(smf.Parse(ToVector(song).data(), song.size(), image));
    EXPECT_EQ(ToString(image), TempoSongImage());
}

TEST(SmfFile, RandomMutationsNeverReadOutsideTheFile)
{
    std::string seed = Smf(1, 480,
                           {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x02, 'h', 'i', 0x00,
                                   0xFF, 0x2F, 0x00}),
                            Bytes({0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00,
                                   0x00, 0xC0, 0x05, 0x81, 0x00, 0xE0, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00}),
                            Bytes({0x10, 0xB0, 0x07, 0x64, 0x05, 0x0A, 0x40, 0x00, 0xFF, 0x2F, 0x00})});
    // A fixed seed repeats the same mutations on each run, so the index in a failure message
    // identifies its case.
    std::mt19937 rng(20261214);
    const int interesting[] = {0x00, 0x01, 0x2F, 0x7F, 0x80, 0x81, 0xF0, 0xF7, 0xFF};
    cMemorySmf smf;
    int nAccepted = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string bytes = seed;
        int nOps = 1 + int(rng() % 4);
        // Cutting or erasing can leave nothing, and the modulo below would then divide by zero.
        for (int op = 0; op < nOps && !bytes.empty(); ++op) {
            std::size_t at = rng() % bytes.size();
            switch (rng() % 6) {
            case 0:
            case 1:
                bytes[at] = char(rng() & 0xFF);
                break;
            case 2:
                bytes[at] = char(interesting[rng() % std::size(interesting)]);
                break;
            case 3:
                bytes.resize(at);
                break;
            case 4:
                bytes.insert(at, 1, char(rng() & 0xFF));
                break;
            default:
                bytes.erase(at, 1);
                break;
            }
        }
        cGuardedBytes in(bytes);
        std::vector<std::uint8_t> image;
        // Refusal is a fine outcome for damaged bytes; the guarded page has already checked the
        // reads.
        if (!smf.Parse(in.Data(), in.Size(), image))
            continue;
        ++nAccepted;
        std::string fault = CheckImage(image);
        ASSERT_EQ(fault, "") << "mutation " << i;
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(smf.Parse(image.data(), image.size(), again)) << "mutation " << i;
        ASSERT_EQ(again, image) << "mutation " << i;
    }
    // Some mutations keep the file readable (a changed note, tick or division), so the images of
    // accepted damage are checked as well.
    EXPECT_GT(nAccepted, 100);
}
