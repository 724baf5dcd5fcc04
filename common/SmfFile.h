#pragma once
// Standard MIDI file reader: reads a format-0 or format-1 file, merges all its tracks into one
// track ordered by time and keeps the result as a format-0 image in memory.
//
// The merged image (big-endian numbers, as in every SMF):
//   0   4  "MThd"
//   4   4  header length 6
//   8   2  format 0
//   10  2  track count 1
//   12  2  time division, copied from bytes 12-13 of the source file
//   14  4  "MTrk"
//   18  4  track length L (the image is 22 + L bytes)
//   22  L  events: variable-length delta, then the whole event with its status byte. Running status
//          is never used; the image ends with exactly one end-of-track event FF 2F 00.
//
// MIDI files come from users' projects: every read is bounded by the file's size and by the stated
// length of its chunk. A damaged file gives no image and one report-log line; it is never read
// outside its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads an SMF variable-length number (7 bits a byte, most significant group first, at most 4
// bytes) from at most nAvail bytes. Returns the number of bytes used (1 to 4), or 0 when the fourth
// byte still has its top bit set or the bytes end first; *lpValue is set only on success.
int ReadVarLen(const std::uint8_t* lpBytes, std::size_t nAvail, std::uint32_t* lpValue);
// Writes a variable-length number into lpOut (room for 4 bytes). Returns the bytes written (1 to
// 4), or 0 for a value above 0x0FFFFFFF (nothing written).
int WriteVarLen(std::uint32_t value, std::uint8_t* lpOut);

class cSmfFile
{
public:
    // Offset of the first event in the image.
    static constexpr std::uint32_t kImageEvents = 22;
    // Larger files are refused: no song comes near it, and it bounds the memory a hostile file
    // can make the reader take.
    static constexpr std::uint32_t kMaxFileSize = 8u * 1024 * 1024;

    // One event of a track while the tracks are merged: its absolute tick, its status byte and
    // where the bytes after the status lie in the file.
    struct TrackEvent
    {
        std::uint32_t dwTick;
        std::uint32_t dwData;
        std::uint32_t dwLength;
        std::uint8_t byStatus;
    };
    typedef std::vector<TrackEvent> Track;

    // Stores the path as the name used in every log line and loads the file.
    explicit cSmfFile(const char* lpPath);
    virtual ~cSmfFile();
    cSmfFile(const cSmfFile&) = delete;
    cSmfFile& operator=(const cSmfFile&) = delete;

    // Reads and parses the file; the image stays empty on any failure (logged).
    void Load(const char* lpPath);
    // Checks the header and builds the merged image. Returns false (logged) with the image
    // untouched when the bytes are not a format-0/1 SMF or are damaged.
    bool Parse(const std::uint8_t* lpBytes, std::size_t nSize, std::vector<std::uint8_t>& image) const;

    bool HasImage() const { return !m_Image.empty(); }
    const std::vector<std::uint8_t>& Image() const { return m_Image; }
    const std::string& Name() const { return m_Name; }

protected:
    // ReadTracks, Merge and BuildTrack in turn; false when a track is damaged.
    bool Flatten(const std::uint8_t* lpBytes, std::size_t nSize, std::vector<std::uint8_t>& image) const;
    // Reads nTracks track chunks from offset 14 into per-track event lists. A track's own
    // end-of-track event is not kept; one end-of-track event at the largest end tick is appended
    // to the last track. False when a chunk or an event does not fit in the file.
    static bool ReadTracks(const std::uint8_t* lpBytes, std::size_t nSize, int nTracks,
                           std::vector<Track>& tracks);
    // All events in play order: smallest tick first, equal ticks in track order, each track's
    // events in their own order.
    static std::vector<const TrackEvent*> Merge(const std::vector<Track>& tracks);
    // Writes the image for the merged events; false when a delta cannot be written.
    static bool BuildTrack(const std::uint8_t* lpBytes, const std::vector<const TrackEvent*>& events,
                           std::vector<std::uint8_t>& image);

    std::vector<std::uint8_t> m_Image;
    std::string m_Name;
};
