/*
 * Checks an Ogg Vorbis file held in memory in two stages. IsWholeOggStream walks the pages, each
 * page's length giving the start of the next, and tests bounds and checksums.
 * HasSoundVorbisHeaders then rebuilds the first two packets from the segment lengths and tests
 * their fields. It relies on the first stage, since FirstPackets does not look at page markers or
 * checksums again.
 */
#include "common/vox/OggCheck.h"

#include <cstring>
#include <string>
#include <vector>

// Page layout: 0 "OggS", 4 version, 5 header type (bit 2: end of stream), 6 granule position (8),
// 14 serial (4), 18 sequence (4), 22 checksum (4, little-endian), 26 segment count n, 27 n segment
// lengths, then the segments' bytes.

namespace {

constexpr std::size_t kPageHeader = 27;
constexpr std::uint8_t kEndOfStream = 0x04;

// Entry i is what byte i, placed in the top bits, leaves after eight shifts, so the checksum loops
// take a whole byte per step. For example v[1] is 0x04C11DB7, because its single bit reaches the
// top only at the last shift.
struct CrcTable
{
    std::uint32_t v[256];
    CrcTable()
    {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            v[i] = r;
        }
    }
};

const CrcTable& Table()
{
    static const CrcTable s_Table;
    return s_Table;
}

} // namespace

std::uint32_t OggCrc(const std::uint8_t* lpBytes, std::size_t nSize)
{
    const CrcTable& t = Table();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < nSize; ++i)
        crc = (crc << 8) ^ t.v[((crc >> 24) ^ lpBytes[i]) & 0xFF];
    return crc;
}

bool IsWholeOggStream(const std::uint8_t* lpBytes, std::size_t nSize)
{
    std::size_t pos = 0;
    // Overwritten by each page, so the last page alone decides.
    bool bEnded = false;
    while (pos < nSize) {
        std::size_t avail = nSize - pos;
        const std::uint8_t* page = lpBytes + pos;
        // The size test comes first because the fields read below, up to page[26], need a whole
        // fixed header.
        if (avail < kPageHeader || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            return false;
        std::size_t nSegments = page[26];
        // The subtraction cannot wrap, as avail is at least 27 here.
        if (avail - kPageHeader < nSegments)
            return false;
        std::size_t nBody = 0;
        for (std::size_t i = 0; i < nSegments; ++i)
            nBody += page[kPageHeader + i];
        // Two segments of 255 and 10 bytes make a page of 27 + 2 + 265 = 294 bytes.
        std::size_t nPage = kPageHeader + nSegments + nBody;
        if (nPage > avail)
            return false;
        std::uint32_t stored = std::uint32_t(page[22]) | (std::uint32_t(page[23]) << 8) |
                               (std::uint32_t(page[24]) << 16) | (std::uint32_t(page[25]) << 24);
        // The checksum covers the page with its own field taken as zero.
        static const std::uint8_t kZero[4] = {0, 0, 0, 0};
        // OggCrc is not used here because bytes 22 to 25 must count as zero while the caller's
        // buffer stays unchanged.
        const CrcTable& t = Table();
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < nPage; ++i) {
            std::uint8_t b = (i >= 22 && i < 26) ? kZero[i - 22] : page[i];
            crc = (crc << 8) ^ t.v[((crc >> 24) ^ b) & 0xFF];
        }
        if (crc != stored)
            return false;
        bEnded = (page[5] & kEndOfStream) != 0;
        pos += nPage;
    }
    // Empty input never enters the loop and fails on pos.
    return pos > 0 && bEnded;
}

namespace {

// The first nWanted packets of the stream of the first page, joined across pages.
std::vector<std::string> FirstPackets(const std::uint8_t* lpBytes, std::size_t nSize, std::size_t nWanted)
{
    std::vector<std::string> packets;
    std::string current;
    std::size_t pos = 0;
    std::uint32_t serial = 0;
    bool bFirst = true;
    while (pos + kPageHeader <= nSize && packets.size() < nWanted) {
        const std::uint8_t* page = lpBytes + pos;
        std::size_t nSegments = page[26];
        if (nSize - pos - kPageHeader < nSegments)
            break;
        std::uint32_t pageSerial;
        // Copied because the page may start at any alignment; byte order does not matter, as
        // serials are only compared with each other.
        std::memcpy(&pageSerial, page + 14, 4);
        if (bFirst)
            serial = pageSerial;
        bFirst = false;
        std::size_t body = pos + kPageHeader + nSegments;
        for (std::size_t i = 0; i < nSegments && packets.size() < nWanted; ++i) {
            std::size_t n = page[kPageHeader + i];
            // A packet cut off by the end of the bytes is dropped, and only the completed ones are
            // returned.
            if (body + n > nSize)
                return packets;
            if (pageSerial == serial) {
                current.append(reinterpret_cast<const char*>(lpBytes + body), n);
                // A segment below 255 ends its packet: 300 bytes are stored as 255 and 45, 510
                // bytes as 255, 255 and 0. After a final 255 the packet goes on in the stream's
                // next page, so current outlives the page loop.
                if (n < 255) {
                    packets.push_back(current);
                    current.clear();
                }
            }
            // Segments of other streams are stepped over too.
            body += n;
        }
        pos = body;
    }
    return packets;
}

// Needs four bytes from at on. The cast to uint8_t keeps a signed char from sign-extending into
// the higher bytes.
std::uint32_t Le32(const std::string& s, std::size_t at)
{
    return std::uint32_t(std::uint8_t(s[at])) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 16) | (std::uint32_t(std::uint8_t(s[at + 3])) << 24);
}

} // namespace

bool HasSoundVorbisHeaders(const std::uint8_t* lpBytes, std::size_t nSize)
{
    std::vector<std::string> packets = FirstPackets(lpBytes, nSize, 2);
    if (packets.size() < 2)
        return false;
    // Identification: 1 "vorbis", version 0, channels, rate, three bit rates, block sizes, framing.
    const std::string& id = packets[0];
    // The size test guards the fixed indexes used below, the highest being 29.
    if (id.size() < 30 || id.compare(0, 7, "\x01vorbis") != 0 || Le32(id, 7) != 0 || id[11] == 0 ||
        Le32(id, 12) == 0)
        return false;
    // The two halves are exponents of two: 0xB8 gives 8 and 11, blocks of 256 and 2048 samples.
    unsigned bs0 = std::uint8_t(id[28]) & 0x0F;
    unsigned bs1 = std::uint8_t(id[28]) >> 4;
    if (bs0 < 6 || bs1 > 13 || bs0 > bs1 || !(id[29] & 1))
        return false;
    // Comment: 3 "vorbis", vendor length and text, comment count, each length and text, framing.
    const std::string& c = packets[1];
    if (c.size() < 7 || c.compare(0, 7, "\x03vorbis") != 0)
        return false;
    std::size_t pos = 7;
    // Steps over one length-prefixed text, keeping pos within the packet.
    auto text = [&]() {
        if (c.size() - pos < 4)
            return false;
        std::uint32_t n = Le32(c, pos);
        pos += 4;
        // Compared with the bytes left rather than added to pos, so that a huge length cannot wrap
        // around.
        if (n > c.size() - pos)
            return false;
        pos += n;
        return true;
    };
    if (!text() || c.size() - pos < 4)
        return false;
    std::uint32_t nComments = Le32(c, pos);
    pos += 4;
    // Each comment takes at least its 4 length bytes, so 40 bytes left allow 10 at most; a larger
    // count fails before the loop.
    if (nComments > (c.size() - pos) / 4)
        return false;
    for (std::uint32_t i = 0; i < nComments; ++i) {
        if (!text())
            return false;
    }
    return pos < c.size() && (c[pos] & 1);
}
