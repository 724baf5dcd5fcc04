/*
 * Turns the bytes of a MIDI file into a single-track image in stages. Load reads the file and
 * hands its bytes to Parse, which checks the header and calls Flatten; that runs ReadTracks, Merge
 * and BuildTrack in this order. Events travel as small records holding offsets into the source
 * bytes, and Merge passes on pointers to those records, so the bytes and the track lists must both
 * stay alive and unchanged until BuildTrack returns. Load and Parse do the logging; the stages
 * below them just return false.
 */
#include "common/SmfFile.h"

#include <windows.h>

#include <cstring>
#include <queue>

#include "common/Log.h"

namespace {

std::uint32_t ReadBe32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

unsigned ReadBe16(const std::uint8_t* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

void PutBe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

bool HasTag(const std::uint8_t* lpBytes, std::size_t nSize, std::size_t nPos, const char* lpTag)
{
    return nSize >= nPos + 4 && std::memcmp(lpBytes + nPos, lpTag, 4) == 0;
}

// The merged end-of-track event has no bytes in the file: a meta event with no data marks it.
bool IsMergedEnd(const cSmfFile::TrackEvent& e)
{
    // A meta event kept by ReadTracks has at least a type and a length byte after its status, so a
    // length of 0 cannot come from the file.
    return e.byStatus == 0xFF && e.dwLength == 0;
}

} // namespace

int ReadVarLen(const std::uint8_t* lpBytes, std::size_t nAvail, std::uint32_t* lpValue)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (static_cast<std::size_t>(i) >= nAvail)
            return 0;
        std::uint8_t b = lpBytes[i];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *lpValue = value;
            return i + 1;
        }
    }
    return 0;
}

int WriteVarLen(std::uint32_t value, std::uint8_t* lpOut)
{
    if (value > 0x0FFFFFFF)
        return 0;
    int n = 1;
    // Counts the 7-bit groups, at least one so that 0 still takes a byte. For 200, 200 >> 7 is 1
    // and 200 >> 14 is 0, so n is 2 and the bytes are 81 48.
    while (n < 4 && (value >> (7 * n)) != 0)
        ++n;
    for (int i = 0; i < n; ++i) {
        std::uint8_t group = std::uint8_t((value >> (7 * (n - 1 - i))) & 0x7F);
        lpOut[i] = i + 1 < n ? std::uint8_t(group | 0x80) : group;
    }
    return n;
}

cSmfFile::cSmfFile(const char* lpPath)
    : m_Name(lpPath ? lpPath : "")
{
    Load(m_Name.c_str());
}

cSmfFile::~cSmfFile() = default;

void cSmfFile::Load(const char* lpPath)
{
    // Cleared before anything can fail, so a failed reload does not leave the previous image in
    // place.
    m_Image.clear();
    HANDLE hFile = CreateFileA(lpPath ? lpPath : "", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        ReportAndTrace("Midi %s Create ファイルが開けません", m_Name.c_str());
        return;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size)) {
        CloseHandle(hFile);
        ReportAndTrace("Midi %s Create ファイルが開けません", m_Name.c_str());
        return;
    }
    if (size.QuadPart > kMaxFileSize) {
        CloseHandle(hFile);
        ReportAndTrace("Midi %s Init サイズが大きすぎる", m_Name.c_str());
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart), 0);
    DWORD nTotal = 0;
    while (nTotal < bytes.size()) {
        DWORD nRead = 0;
        // ReadFile succeeds with 0 bytes at the end of the file, so without the nRead test a file
        // that shrank after the size query would loop forever.
        if (!ReadFile(hFile, bytes.data() + nTotal, DWORD(bytes.size() - nTotal), &nRead, nullptr) || nRead == 0)
            break;
        nTotal += nRead;
    }
    CloseHandle(hFile);
    if (nTotal != bytes.size()) {
        ReportAndTrace("Midi %s Create ファイルが開けません", m_Name.c_str());
        return;
    }
    std::vector<std::uint8_t> image;
    if (Parse(bytes.data(), bytes.size(), image))
        m_Image.swap(image);
}

bool cSmfFile::Parse(const std::uint8_t* lpBytes, std::size_t nSize, std::vector<std::uint8_t>& image) const
{
    if (!HasTag(lpBytes, nSize, 0, "MThd")) {
        ReportAndTrace("Midi %s Init 標準MIDIでない(4)", m_Name.c_str());
        return false;
    }
    // The whole 14-byte header must be there for its length to count as 6.
    if (nSize < 14 || ReadBe32(lpBytes + 4) != 6) {
        ReportAndTrace("Midi %s Init 標準MIDIでない(6)", m_Name.c_str());
        return false;
    }
    unsigned nFormat = ReadBe16(lpBytes + 8);
    if (nFormat == 2) {
        ReportAndTrace("Midi %s Init 対応フォーマットが2でない", m_Name.c_str());
        return false;
    }
    if (nFormat > 2) {
        ReportAndTrace("Midi %s Init 対応フォーマットが0または1でない", m_Name.c_str());
        return false;
    }
    // Other chunks are tolerated between tracks but not before the first one. Passing this test
    // also proves at least 18 bytes, which ReadTracks relies on.
    if (!HasTag(lpBytes, nSize, 14, "MTrk")) {
        ReportAndTrace("Midi %s Init 標準MIDIでない(4)", m_Name.c_str());
        return false;
    }
    // Load has tested this already, but Parse can be called directly. The limit also keeps file
    // offsets within the 32 bits of a TrackEvent.
    if (nSize > kMaxFileSize) {
        ReportAndTrace("Midi %s Init サイズが大きすぎる", m_Name.c_str());
        return false;
    }
    if (!Flatten(lpBytes, nSize, image)) {
        ReportAndTrace("Midi %s Init トラックが壊れている", m_Name.c_str());
        return false;
    }
    return true;
}

bool cSmfFile::Flatten(const std::uint8_t* lpBytes, std::size_t nSize, std::vector<std::uint8_t>& image) const
{
    int nTracks = static_cast<int>(ReadBe16(lpBytes + 10));
    std::vector<Track> tracks;
    if (!ReadTracks(lpBytes, nSize, nTracks, tracks))
        return false;
    std::vector<std::uint8_t> built;
    if (!BuildTrack(lpBytes, Merge(tracks), built))
        return false;
    image.swap(built);
    return true;
}

bool cSmfFile::ReadTracks(const std::uint8_t* lpBytes, std::size_t nSize, int nTracks, std::vector<Track>& tracks)
{
    if (nTracks <= 0)
        return false;
    tracks.assign(static_cast<std::size_t>(nTracks), Track());
    std::uint32_t dwEndTick = 0;
    std::size_t nChunk = 14;
    for (int t = 0; t < nTracks; ++t) {
        // The next track chunk; chunks of other kinds are skipped by their stated length.
        std::size_t nStart = 0;
        std::size_t nEnd = 0;
        for (;;) {
            // nChunk stays at or below nSize, so these unsigned subtractions cannot wrap. A header
            // that promises more tracks than the file holds ends here.
            if (nSize - nChunk < 8)
                return false;
            std::uint32_t dwLength = ReadBe32(lpBytes + nChunk + 4);
            if (dwLength > nSize - nChunk - 8)
                return false;
            nStart = nChunk + 8;
            nEnd = nStart + dwLength;
            bool bTrack = std::memcmp(lpBytes + nChunk, "MTrk", 4) == 0;
            nChunk = nEnd;
            if (bTrack)
                break;
        }

        Track& track = tracks[t];
        // 64 bits wide, so that a sum past 0xFFFFFFFF is caught by the test below instead of
        // wrapping to a small tick.
        std::uint64_t tick = 0;
        std::uint8_t byRunning = 0;
        std::size_t p = nStart;
        for (;;) {
            std::uint32_t dwDelta = 0;
            int n = ReadVarLen(lpBytes + p, nEnd - p, &dwDelta);
            if (n == 0)
                return false;
            p += n;
            tick += dwDelta;
            if (tick > 0xFFFFFFFFu || p >= nEnd)
                return false;
            std::uint8_t byStatus = lpBytes[p];
            if (byStatus & 0x80) {
                ++p;
            } else {
                // Data with no status before it.
                if (!byRunning)
                    return false;
                // p stays put, as this byte is already the first data byte. After 90 3C 40, the
                // bytes 00 3E 40 are delta 0 and another 90 event with data 3E 40.
                byStatus = byRunning;
            }
            byRunning = byStatus;

            // Counts what follows the status, the length field included: FF 51 03 with three data
            // bytes gives 1 + 1 + 3 = 5, and F0 05 with five bytes gives 6.
            std::size_t nLength = 0;
            if (byStatus >= 0xC0 && byStatus <= 0xDF) {
                nLength = 1;
            } else if (byStatus == 0xF0 || byStatus == 0xF7) {
                std::uint32_t dwCount = 0;
                n = ReadVarLen(lpBytes + p, nEnd - p, &dwCount);
                if (n == 0)
                    return false;
                nLength = std::size_t(n) + dwCount;
            } else if (byStatus == 0xFF) {
                // Leaves the event loop without storing the mark, but tick already includes its
                // delta, so silence after the last event counts towards dwEndTick. A chunk that
                // ends without this mark is refused.
                if (nEnd - p >= 2 && lpBytes[p] == 0x2F && lpBytes[p + 1] == 0x00)
                    break;
                if (p >= nEnd)
                    return false;
                std::uint32_t dwCount = 0;
                n = ReadVarLen(lpBytes + p + 1, nEnd - p - 1, &dwCount);
                if (n == 0)
                    return false;
                nLength = 1 + std::size_t(n) + dwCount;
            } else {
                nLength = 2;
            }
            // Tested before the event is stored, so BuildTrack can copy dwLength bytes from dwData
            // without a check of its own.
            if (nLength > nEnd - p)
                return false;
            track.push_back(TrackEvent{std::uint32_t(tick), std::uint32_t(p), std::uint32_t(nLength), byStatus});
            p += nLength;
        }
        if (tick > dwEndTick)
            dwEndTick = std::uint32_t(tick);
    }
    // No event lies later than dwEndTick, and on equal ticks Merge puts the last track after the
    // others, so this mark comes out last.
    tracks.back().push_back(TrackEvent{dwEndTick, 0, 0, 0xFF});
    return true;
}

std::vector<const cSmfFile::TrackEvent*> cSmfFile::Merge(const std::vector<Track>& tracks)
{
    std::size_t nTotal = 0;
    for (const Track& track : tracks)
        nTotal += track.size();
    std::vector<const TrackEvent*> merged;
    merged.reserve(nTotal);

    // A cursor per track in a heap ordered by (tick, track): the smallest tick comes first and the
    // lower track wins on equal ticks.
    struct Cursor
    {
        std::uint32_t dwTick;
        std::size_t nTrack;
        std::size_t nNext;
        bool operator>(const Cursor& o) const
        {
            return dwTick != o.dwTick ? dwTick > o.dwTick : nTrack > o.nTrack;
        }
    };
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<Cursor>> heap;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (!tracks[t].empty())
            heap.push(Cursor{tracks[t][0].dwTick, t, 0});
    }
    while (!heap.empty()) {
        Cursor c = heap.top();
        heap.pop();
        const Track& track = tracks[c.nTrack];
        merged.push_back(&track[c.nNext]);
        // A track has at most one cursor in the heap, which keeps its own events in order. With
        // ticks 0, 96 in track 0 and 0, 48 in track 1, the output is 0 (track 0), 0 (track 1), 48,
        // 96.
        if (++c.nNext < track.size()) {
            c.dwTick = track[c.nNext].dwTick;
            heap.push(c);
        }
    }
    return merged;
}

bool cSmfFile::BuildTrack(const std::uint8_t* lpBytes, const std::vector<const TrackEvent*>& events,
                          std::vector<std::uint8_t>& image)
{
    static const std::uint8_t kHeader[kImageEvents] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    image.assign(kHeader, kHeader + kImageEvents);
    image[12] = lpBytes[12];
    image[13] = lpBytes[13];

    std::uint32_t dwPrev = 0;
    for (const TrackEvent* e : events) {
        std::uint8_t delta[4];
        // Merged events never step back in time, so the delta is never negative.
        int n = WriteVarLen(e->dwTick - dwPrev, delta);
        if (n == 0)
            return false;
        dwPrev = e->dwTick;
        image.insert(image.end(), delta, delta + n);
        // Written out even where the file used running status, because after merging the event
        // before it may come from another track.
        image.push_back(e->byStatus);
        if (IsMergedEnd(*e)) {
            image.push_back(0x2F);
            image.push_back(0x00);
        } else {
            image.insert(image.end(), lpBytes + e->dwData, lpBytes + e->dwData + e->dwLength);
        }
    }
    // The length is known once the events are in. data() is taken after the last insert, since
    // growth may move the bytes.
    PutBe32(image.data() + 18, std::uint32_t(image.size() - kImageEvents));
    return true;
}
