#pragma once
// The sound effects of the sample project, synthesised: PCM WAV files of 22050 Hz, 8 bits, one
// channel (the format the game's sound layer opens its device with).
//
// WAV file (little-endian):
//   "RIFF", u32 size - 8, "WAVE"
//   "fmt ", u32 16, u16 1 (PCM), u16 channels, u32 rate, u32 bytes per second, u16 block align,
//   u16 bits per sample
//   "data", u32 sample bytes, the samples (8 bits: unsigned, 128 = silence; 16 bits: signed)
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 22050;

// One sound: its file (relative to the project folder) and its name in the database.
struct SampleSound
{
    const char* lpPath;
    const char* lpName;
};

// The 17 system sounds in the order of the System data: cursor, confirm, cancel, error, menu,
// save, page, damage, player death, enemy death, block jump, message notice, message advance,
// warning count, stage clear, extra life, ranking.
const std::vector<SampleSound>& SystemSounds();
// The database's sounds, entry 1 onward: jump, shot, coin, heal, enemy hit.
const std::vector<SampleSound>& DatabaseSounds();
// Indexes of DatabaseSounds() in the database (entry 0 is the reserved "none").
namespace snd {
constexpr int kJump = 1;
constexpr int kShot = 2;
constexpr int kCoin = 3;
constexpr int kHeal = 4;
constexpr int kHit = 5;
} // namespace snd

// The WAV bytes of samples in -1.0 to 1.0 (clamped), at kSampleRate, one channel.
std::string WavBytes(const std::vector<float>& vSamples, int nBits);

// The samples of the named sound (a path of SystemSounds or DatabaseSounds); empty for another.
std::vector<float> SynthesiseSound(const std::string& path);

// Writes every sound under the project folder root (ending in a backslash; wave\ must exist).
bool WriteSampleSounds(const std::string& root);
