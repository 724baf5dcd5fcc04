#pragma once
// The songs of the sample project, written by code as standard MIDI files, and the stage song
// rendered as samples for its Ogg version.
//
// MIDI file (big-endian):
//   "MThd", u32 6, u16 format 1, u16 3 tracks, u16 480 ticks per quarter note
//   "MTrk", u32 length: tempo (FF 51) and 4/4 time (FF 58), end of track (FF 2F 00)
//   "MTrk": name (FF 03), program change and the notes of the melody on channel 1, end of track
//   "MTrk": the same for the bass on channel 2
// Every event is preceded by its delta time in ticks as a variable-length number.
#include <string>
#include <vector>

struct SampleSong
{
    const char* lpPath; // relative to the project folder
    const char* lpName; // its name in the database
};

// The songs: the five the game's music layer names (bgm\Title, WorldMap, Challenge, Option and
// Stage .mid), in that order; the database's music entries 1 to 5 name the same files.
const std::vector<SampleSong>& SampleSongs();

// The bytes of the MIDI file of a song of SampleSongs(); empty for another path.
std::string SongMidiBytes(const std::string& path);

// The stage song played once by a small square-and-triangle synthesiser, at kSampleRate.
std::vector<float> RenderStageSong();

// The path of the Ogg version of the stage song in the project, and its bytes: the committed
// tools/sample/Stage.ogg, compiled in (made from RenderStageSong by make-stage-ogg.sh).
extern const char* const kStageOggPath;
std::string StageOggBytes();

// Writes every MIDI file and the Ogg stage song under root (ending in a backslash; bgm\ must exist).
bool WriteSampleMusic(const std::string& root);
