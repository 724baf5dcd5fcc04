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

// True when the file is a RIFF "WAVE" file whose "fmt " chunk is PCM (tag 1, or the extensible
// tag in a chunk of at most 18 bytes) with a playable layout.
bool IsPlayableWaveFile(const char* lpPath);
