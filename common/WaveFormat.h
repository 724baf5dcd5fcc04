#pragma once
// The wave formats both programs play: PCM that DirectSound and the wave output can mix. A damaged
// header (a sample rate beyond reason, a block alignment that does not match the sample size) is
// refused here before it reaches a sound buffer or a device.
#include <windows.h>
#include <mmsystem.h>

// Sample rates outside this range are taken as a damaged header.
constexpr DWORD kWaveMinRate = 100;
constexpr DWORD kWaveMaxRate = 200000;

// True for 1 or 2 channels of 8 or 16 bits at kWaveMinRate..kWaveMaxRate samples a second, with
// the block alignment and the bytes a second that those give. The format tag is not looked at.
bool IsPlayableWaveLayout(const WAVEFORMATEX& format);

// What the "fmt " chunk of a wave file says about it.
enum class WaveFormatCheck
{
    NotWave,     // no RIFF "WAVE" chunk
    NoFormat,    // no "fmt " chunk in it
    Unsupported, // cut short, 19 bytes or more, or a layout IsPlayableWaveLayout refuses
    NotPcm,      // a format tag other than PCM (1) or the extensible one
    Playable,
};
// Descends into the RIFF "WAVE" chunk of the open file (*lpRiff) and reads its "fmt " chunk
// (*lpChunk) into *lpFormat, zero-filled first; the file then stands after what was read.
WaveFormatCheck ReadWaveFormat(HMMIO hFile, MMCKINFO* lpRiff, MMCKINFO* lpChunk, WAVEFORMATEX* lpFormat);

// True when the file is a RIFF "WAVE" file whose "fmt " chunk ReadWaveFormat finds playable.
bool IsPlayableWaveFile(const char* lpPath);
