#pragma once
// The songs of the sample project, written by code as standard MIDI files, and each song rendered
// as samples for its Ogg version (Wine has no MIDI device; the Ogg versions play everywhere).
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
    const char* lpMidiPath; // relative to the project folder
    const char* lpOggPath;  // the same song as Ogg
    const char* lpName;     // its name in the database
};

// The songs: the five the game's music layer names (bgm\Title, WorldMap, Challenge, Option and
// Stage, .mid and .ogg), in that order.
const std::vector<SampleSong>& SampleSongs();

// The bytes of the MIDI file of a song of SampleSongs(), by its MIDI path; empty for another path.
std::string SongMidiBytes(const std::string& midiPath);

// A song of SampleSongs(), by its MIDI path, played once by a small square-and-triangle
// synthesiser at kSampleRate; empty for another path.
std::vector<float> RenderSong(const std::string& midiPath);

// The bytes of the Ogg version of a song, by its Ogg path: the committed tools/sample/bgm/*.ogg,
// compiled in (made from RenderSong by make-song-oggs.sh); empty for another path.
std::string SongOggBytes(const std::string& oggPath);

// Writes every song as MIDI and as Ogg under root (ending in a backslash; bgm\ must exist).
bool WriteSampleMusic(const std::string& root);
