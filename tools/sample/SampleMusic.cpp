/*
 * Turns one table of songs, each a melody and a bass line counted in eighths, into two outputs:
 * the bytes of a MIDI file and a buffer of audio samples. Both begin with a lookup by MIDI path
 * and return an empty result when it finds nothing. The MIDI side builds each chunk body before
 * wrapping it, because the length stands ahead of the data; the audio side sizes a silent buffer
 * and adds both voices into it. Writing to disk walks the same table but takes its Ogg bytes from
 * SongOggBytes instead of rendering.
 */
#include "tools/sample/SampleMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/SmfFile.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SampleSounds.h"

namespace {

constexpr int kDivision = 480;
constexpr int kEighth = kDivision / 2;

// A note: MIDI key (0 = rest) and its length in eighths.
struct Note
{
    int nKey;
    int nEighths;
};

struct SongDef
{
    SampleSong song;
    int nBpm;
    int nLeadProgram;
    int nBassProgram;
    std::vector<Note> melody;
    std::vector<Note> bass;
};

// Key numbers.
enum
{
    C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81,
};

const std::vector<SongDef>& SongDefs()
{
    // Built once, on the first call, and constant afterwards, so pointers into it stay valid. The
    // order of the rows is also the order of SampleSongs().
    static const std::vector<SongDef> defs = {
        {{"bgm\\Title.mid", "bgm\\Title.ogg", "タイトル"}, 100, 73, 33,
         {{G4, 2}, {C5, 2}, {E5, 3}, {D5, 1}, {C5, 2}, {G4, 2}, {A4, 4}, {F4, 2}, {A4, 2}, {C5, 3}, {B4, 1}, {G4, 8}},
         {{C3, 4}, {C3, 4}, {F3, 4}, {F3, 4}, {F3, 4}, {G3, 4}, {C3, 8}}},
        {{"bgm\\WorldMap.mid", "bgm\\WorldMap.ogg", "ワールドマップ"}, 112, 72, 33,
         {{E4, 2}, {G4, 2}, {A4, 2}, {G4, 2}, {E4, 2}, {D4, 2}, {C4, 4}, {D4, 2}, {E4, 2}, {G4, 2}, {E4, 2}, {D4, 8}},
         {{C3, 4}, {A3, 4}, {F3, 4}, {C3, 4}, {G3, 4}, {C3, 4}, {G3, 8}}},
        {{"bgm\\Challenge.mid", "bgm\\Challenge.ogg", "チャレンジ"}, 140, 81, 38,
         {{A4, 1}, {A4, 1}, {C5, 2}, {A4, 1}, {G4, 1}, {E4, 2}, {A4, 1}, {A4, 1}, {C5, 2}, {D5, 2}, {E5, 2},
          {D5, 1}, {C5, 1}, {A4, 4}, {G4, 4}, {A4, 8}},
         {{A3, 2}, {A3, 2}, {A3, 2}, {A3, 2}, {F3, 2}, {F3, 2}, {G3, 2}, {G3, 2}, {A3, 8}, {E3, 8}}},
        {{"bgm\\Option.mid", "bgm\\Option.ogg", "オプション"}, 90, 11, 32,
         {{C5, 4}, {B4, 2}, {A4, 2}, {G4, 4}, {E4, 4}, {F4, 4}, {A4, 2}, {G4, 2}, {E4, 8}},
         {{C3, 8}, {E3, 8}, {F3, 8}, {C3, 8}}},
        {{"bgm\\Stage.mid", "bgm\\Stage.ogg", "ステージ"}, 132, 80, 38,
         {{E5, 1}, {E5, 1}, {0, 1}, {E5, 1}, {0, 1}, {C5, 1}, {E5, 2}, {G5, 2}, {0, 2}, {G4, 2}, {0, 2},
          {C5, 3}, {G4, 1}, {0, 2}, {E4, 3}, {A4, 2}, {B4, 2}, {A4, 1}, {A4, 2}, {G4, 2}, {E5, 2}, {G5, 1},
          {A5, 2}, {F5, 1}, {G5, 1}, {0, 1}, {E5, 2}, {C5, 1}, {D5, 1}, {B4, 3}},
         {{C3, 2}, {G3, 2}, {C3, 2}, {G3, 2}, {C3, 2}, {G3, 2}, {G3, 4}, {C3, 2}, {G3, 2}, {E3, 2}, {C3, 2},
          {F3, 2}, {A3, 2}, {F3, 2}, {A3, 2}, {E3, 2}, {G3, 2}, {C3, 2}, {E3, 2}, {F3, 2}, {D3, 2}, {G3, 4}}},
    };
    return defs;
}

const SongDef* FindSong(const std::string& midiPath)
{
    // The match is exact, including case and backslashes; a null result means an unknown path, and
    // both callers turn it into empty output.
    for (const SongDef& def : SongDefs())
        if (midiPath == def.song.lpMidiPath)
            return &def;
    return nullptr;
}

void PutBE(std::string& s, std::uint32_t n, int nBytes)
{
    // The highest byte goes first and bits above nBytes are dropped: 480 in two bytes gives 01 E0.
    for (int i = nBytes - 1; i >= 0; --i)
        s += static_cast<char>((n >> (8 * i)) & 0xFF);
}

void PutDelta(std::string& s, std::uint32_t nTicks)
{
    std::uint8_t buf[8];
    const int n = WriteVarLen(nTicks, buf);
    s.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string Chunk(const char* lpId, const std::string& body)
{
    std::string s = lpId;
    // The length counts the body alone, without the four id bytes or the length field itself.
    PutBE(s, static_cast<std::uint32_t>(body.size()), 4);
    return s + body;
}

std::string EndOfTrack()
{
    // The explicit size is needed because the text begins with a zero byte, the delta time, which
    // would otherwise end the string at once.
    return std::string("\x00\xFF\x2F\x00", 4);
}

// A track of notes on one channel: name, program change, the notes (a note sounds for its length
// less a sixteenth of a beat, so repeated notes are heard apart).
std::string NoteTrack(const char* lpName, int nChannel, int nProgram, int nVelocity, const std::vector<Note>& notes)
{
    std::string t;
    t += std::string("\x00\xFF\x03", 3);
    PutDelta(t, static_cast<std::uint32_t>(std::string(lpName).size()));
    t += lpName;
    // A delta time of zero for the program change, which must come before the first note.
    t += '\0';
    t += static_cast<char>(0xC0 | nChannel);
    t += static_cast<char>(nProgram);
    std::uint32_t nPending = 0;
    // 30 ticks. It must stay below the shortest note, 240 ticks, or the unsigned subtraction for
    // the note's length would wrap round.
    const std::uint32_t nGap = kDivision / 16;
    for (const Note& note : notes) {
        const std::uint32_t nLength = static_cast<std::uint32_t>(note.nEighths * kEighth);
        if (note.nKey == 0) {
            // A rest writes no event; its ticks go into the delta time of whatever event comes
            // next.
            nPending += nLength;
            continue;
        }
        PutDelta(t, nPending);
        t += static_cast<char>(0x90 | nChannel);
        t += static_cast<char>(note.nKey);
        t += static_cast<char>(nVelocity);
        // A quarter note sounds for 480 - 30 = 450 ticks, and the 30 left over are carried
        // forward, so the next note still starts exactly on the beat.
        PutDelta(t, nLength - nGap);
        t += static_cast<char>(0x80 | nChannel);
        t += static_cast<char>(note.nKey);
        t += static_cast<char>(64);
        nPending = nGap;
    }
    // The gap or rest still pending becomes the delta time of the end-of-track event, so the track
    // keeps its full length. That is why EndOfTrack(), with its own zero delta, is not used here.
    PutDelta(t, nPending);
    t += std::string("\xFF\x2F\x00", 3);
    return Chunk("MTrk", t);
}

double KeyHz(int nKey)
{
    // Equal temperament around key 69 at 440 Hz: twelve keys up doubles the frequency, so key 81
    // gives 880 Hz.
    return 440.0 * std::pow(2.0, (nKey - 69) / 12.0);
}

// Adds one voice of notes to the samples.
void RenderVoice(std::vector<float>& v, const std::vector<Note>& notes, int nBpm, bool bSquare, double dVolume)
{
    // Half a beat in samples, kept as a fraction; at 100 beats a minute it lasts 0.3 seconds.
    // Adding fractions and truncating only for the index keeps rounding errors from piling up over
    // the song.
    const double dEighthSamples = kSampleRate * 60.0 / nBpm / 2.0;
    double dStart = 0.0;
    for (const Note& note : notes) {
        const std::size_t nFirst = static_cast<std::size_t>(dStart);
        dStart += note.nEighths * dEighthSamples;
        if (note.nKey == 0)
            continue;
        // An eighth of an eighth note is silent at the end, the same sixteenth of a beat as in the
        // MIDI track. The buffer size caps the end, as it was itself rounded down.
        const std::size_t nEnd = std::min(v.size(), static_cast<std::size_t>(dStart - dEighthSamples / 8));
        const double f = KeyHz(note.nKey);
        for (std::size_t i = nFirst; i < nEnd; ++i) {
            const double dPhase = std::fmod((i - nFirst) * f / kSampleRate, 1.0);
            // The square jumps between 1 and -1 at half a period; the triangle climbs from -1 to 1
            // in the first half and falls back in the second.
            const double w = bSquare ? (dPhase < 0.5 ? 1.0 : -1.0)
                                     : (dPhase < 0.5 ? 4.0 * dPhase - 1.0 : 3.0 - 4.0 * dPhase);
            // The volume falls in a straight line to half by the end of the note. The divisor
            // cannot be zero, since the loop body runs only when nFirst is below nEnd.
            const double dDecay = 1.0 - 0.5 * static_cast<double>(i - nFirst) / (nEnd - nFirst);
            v[i] += static_cast<float>(w * dVolume * dDecay);
        }
    }
}

int TotalEighths(const std::vector<Note>& notes)
{
    int n = 0;
    for (const Note& note : notes)
        n += note.nEighths;
    return n;
}

} // namespace

const std::vector<SampleSong>& SampleSongs()
{
    static const std::vector<SampleSong> songs = [] {
        std::vector<SampleSong> v;
        for (const SongDef& def : SongDefs())
            v.push_back(def.song);
        return v;
    }();
    return songs;
}

std::string SongMidiBytes(const std::string& midiPath)
{
    const SongDef* lpDef = FindSong(midiPath);
    if (!lpDef)
        return std::string();
    std::string header;
    PutBE(header, 1, 2);
    PutBE(header, 3, 2);
    PutBE(header, kDivision, 2);
    std::string tempo;
    tempo += std::string("\x00\xFF\x51\x03", 4);
    // Microseconds per quarter note, rounded down: 100 beats a minute gives 600000. Three bytes
    // hold tempos from 4 beats a minute upward.
    PutBE(tempo, static_cast<std::uint32_t>(60000000 / lpDef->nBpm), 3);
    tempo += std::string("\x00\xFF\x58\x04\x04\x02\x18\x08", 8);
    tempo += EndOfTrack();
    return Chunk("MThd", header) + Chunk("MTrk", tempo) +
           NoteTrack("Melody", 0, lpDef->nLeadProgram, 100, lpDef->melody) +
           NoteTrack("Bass", 1, lpDef->nBassProgram, 90, lpDef->bass);
}

std::vector<float> RenderSong(const std::string& midiPath)
{
    const SongDef* lpDef = FindSong(midiPath);
    if (!lpDef)
        return std::vector<float>();
    // The voices may differ in length: Challenge has 34 eighths of melody over 32 of bass, and the
    // longer one sets the size.
    const int nEighths = std::max(TotalEighths(lpDef->melody), TotalEighths(lpDef->bass));
    std::vector<float> v(static_cast<std::size_t>(nEighths * kSampleRate * 60.0 / lpDef->nBpm / 2.0), 0.0f);
    // The voices are summed, so their volumes must stay below 1.0 together; here the peak is at
    // most 0.22 + 0.35 = 0.57.
    RenderVoice(v, lpDef->melody, lpDef->nBpm, true, 0.22);
    RenderVoice(v, lpDef->bass, lpDef->nBpm, false, 0.35);
    return v;
}

bool WriteSampleMusic(const std::string& root)
{
    // Stops at the first file that cannot be written and leaves the earlier ones in place.
    for (const SongDef& def : SongDefs())
        if (!WriteBytesToFile(root + def.song.lpMidiPath, SongMidiBytes(def.song.lpMidiPath)) ||
            !WriteBytesToFile(root + def.song.lpOggPath, SongOggBytes(def.song.lpOggPath)))
            return false;
    return true;
}
