#pragma once
// Builds standard MIDI file bytes for the MIDI tests, and holds bytes right before an inaccessible
// page so that a read past their end faults at once.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

inline std::string Be32(std::uint32_t v)
{
    return Bytes({int(v >> 24) & 0xFF, int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF});
}

inline std::string Be16(unsigned v)
{
    return Bytes({int(v >> 8) & 0xFF, int(v) & 0xFF});
}

inline std::string Chunk(const char* lpTag, const std::string& body)
{
    return std::string(lpTag, 4) + Be32(static_cast<std::uint32_t>(body.size())) + body;
}

// A whole file: the header, then one MTrk chunk per track body (each body ends with its own
// end-of-track event).
inline std::string Smf(unsigned nFormat, unsigned nDivision, const std::vector<std::string>& tracks)
{
    std::string s = Chunk("MThd", Be16(nFormat) + Be16(static_cast<unsigned>(tracks.size())) + Be16(nDivision));
    for (const std::string& body : tracks)
        s += Chunk("MTrk", body);
    return s;
}

inline std::vector<std::uint8_t> ToVector(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

inline std::string ToString(const std::vector<std::uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// A format-1 song: a tempo track, and two note tracks whose events share ticks. Its merged image
// is kTempoSongImage.
inline std::string TempoSong()
{
    return Smf(1, 480,
               {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}),
                // Running status for the second note-on.
                Bytes({0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x0A, 0xFF, 0x2F, 0x00}),
                Bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 0x40, 0x40, 0x60, 0x80, 0x40, 0x00, 0x81, 0x00, 0xFF,
                       0x2F, 0x00})});
}

inline std::string TempoSongImage()
{
    return Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 31,
                  0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tick 0: track 0
                  0x00, 0x90, 0x3C, 0x40,                   // tick 0: track 1
                  0x00, 0xC0, 0x05,                         // tick 0: track 2
                  0x00, 0x90, 0x40, 0x40,                   // tick 0: track 2
                  0x60, 0x90, 0x3C, 0x00,                   // tick 96: track 1, status written out
                  0x00, 0x80, 0x40, 0x00,                   // tick 96: track 2
                  0x81, 0x00, 0xFF, 0x2F, 0x00});           // the largest end tick, 224
}

// Bytes copied to the end of a committed page that is followed by an inaccessible one.
class cGuardedBytes
{
public:
    explicit cGuardedBytes(const std::string& bytes)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        std::size_t page = si.dwPageSize;
        std::size_t pages = (bytes.size() + page - 1) / page;
        if (pages == 0)
            pages = 1;
        m_lpBase = static_cast<std::uint8_t*>(
            VirtualAlloc(nullptr, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(m_lpBase + pages * page, page, PAGE_NOACCESS, &old);
        m_lpData = m_lpBase + pages * page - bytes.size();
        std::memcpy(m_lpData, bytes.data(), bytes.size());
        m_nSize = bytes.size();
    }
    ~cGuardedBytes() { VirtualFree(m_lpBase, 0, MEM_RELEASE); }
    cGuardedBytes(const cGuardedBytes&) = delete;
    cGuardedBytes& operator=(const cGuardedBytes&) = delete;

    const std::uint8_t* Data() const { return m_lpData; }
    std::size_t Size() const { return m_nSize; }

private:
    std::uint8_t* m_lpBase;
    std::uint8_t* m_lpData;
    std::size_t m_nSize;
};
