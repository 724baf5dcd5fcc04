#pragma once
// The game's sound effects through DirectSound. Every sound is a PCM ".wav" file read whole into a
// static secondary buffer; a sound slot may own several buffers sharing one copy of the samples, so
// the sound can overlap itself (each play takes the next buffer). Sound numbers 0 to 16 are the
// system sounds, 16 + n database sound n.
//
// All calls are made on the window thread. Until DS_Init succeeds (and after DSRelease) there is no
// DirectSound object: every operation then does nothing, and those with a result report success
// (DSSetVolume and DSGetVolume give 0).
#include <windows.h>

#include <dsound.h>
#include <mmreg.h>
#include <mmsystem.h>

#include <cstdint>

#include "common/Vector.h"

// One sound number's buffers. A slot is unloaded while lplpBuffers is null; its owner releases it
// with DSReleaseSound (DSRelease releases the slots given to DSLoadSounds).
struct SoundSlot
{
    char szName[260];                 // the file the sound was loaded from
    IDirectSoundBuffer** lplpBuffers; // nCount buffers, or null
    std::int32_t nCount;
    std::int32_t nCurrent;            // the buffer the next DSPlay uses
};

// Where a slot's sound comes from (one record per slot).
struct SoundNameRecord
{
    char szPath[260];
    std::int32_t nBuffers;            // buffers to make (1 in the game's tables)
    std::int32_t nVolume;             // hundredths of a decibel; 0 keeps full volume
    std::int32_t nFlag;               // kept for the owner, not read here
};

// A wave file read by ReadWaveFile; the samples are freed by FreeWaveData.
struct WaveData
{
    WAVEFORMATEX Format;              // zero-filled, then the file's "fmt " chunk
    std::uint8_t* lpSamples;
    DWORD dwSize;                     // bytes
};

// Volume of each of the eleven volume levels 0 to 10 of the options, in hundredths of a decibel.
extern const int kSoundVolumeTable[11];

// Opens DirectSound for the window with a primary buffer of the given PCM format. False (after an
// error-log line) on failure; nothing is then kept.
bool DS_Init(HWND hWnd, int nRate, int nBits, int nChannels);
// Creates every unloaded slot from the name record of the same index, at nVolume when it is not 0,
// otherwise at the record's volume. Remembers both tables (for PlayCursorSound and DSRelease). 1.
int DSLoadSounds(cVector<SoundSlot>& slots, cVector<SoundNameRecord>& names, int nVolume);
// Loads the file into the slot's first buffer and duplicates it into the others. A slot that
// cannot be made releases what it made, stays unloaded and gives false. An empty name leaves the
// slot unloaded without a report and gives true: no file is no failure.
bool DSCreateSound(SoundSlot* lpSlot, const char* lpPath, int nBuffers, int nVolume);
bool DSLoadBuffer(IDirectSoundBuffer** lplpBuffer, const char* lpPath);
bool DSDuplicateBuffer(IDirectSoundBuffer** lplpBuffer, IDirectSoundBuffer* lpSource);
// Plays the slot's current buffer from its start (flags: 0 once, DSBPLAY_LOOPING) and moves on to
// the next buffer. Nothing for an unloaded slot.
void DSPlay(SoundSlot* lpSlot, DWORD dwFlags);
// Sets buffer j's volume to v (added to its present volume when bRelative), clamped to -10000..0;
// the volume set. 0 without DirectSound or without such a buffer.
int DSSetVolume(SoundSlot* lpSlot, int j, int nVolume, int bRelative);
int DSGetVolume(SoundSlot* lpSlot, int j);
// Releases the slot's buffers (it becomes unloaded), or every remembered slot, the primary buffer
// and DirectSound.
void DSReleaseSound(SoundSlot* lpSlot);
void DSRelease();
// True while DirectSound is open.
bool DSIsOpen();

// Reads a PCM wave file. False when it cannot be read, is not a RIFF "WAVE" file, its format is
// not plain PCM (reported), or its "data" chunk is missing, empty or longer than the file.
bool ReadWaveFile(const char* lpPath, WaveData* lpOut);
void FreeWaveData(WaveData* lpData);

// Direction bits of the pad word.
enum : WORD
{
    kPadLeft = 1,
    kPadRight = 2,
    kPadUp = 4,
    kPadDown = 8,
};
// Plays the remembered slot n once when axes has bit 1 and left or right is pressed, and once more
// when axes has bit 2 and up or down is pressed. Nothing for n outside the slots.
void PlayCursorSound(WORD wPad, int nAxes, int nSound);
