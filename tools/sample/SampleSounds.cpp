/*
 * Synthesises the sample project's sound effects from one table of tones and writes each as a WAV
 * file. SoundDefs holds the recipes, and SystemSounds and DatabaseSounds are two slices of it, so
 * the row order fixes both lists. SynthesiseSound finds a row by its path and turns its tones into
 * samples, WavBytes packs samples behind a WAV header, and WriteSampleSounds runs both for each
 * row. No random or timed input is used, so a given table gives the same samples on each run.
 */
#include "tools/sample/SampleSounds.h"

#include <algorithm>
#include <cmath>

#include "tools/sample/IndexImage.h"

namespace {

enum class Wave
{
    Square,
    Triangle,
    Noise,
};

// One segment of a sound: the pitch glides from f0 to f1 Hz while the level falls from the
// volume to a quarter of it.
struct Tone
{
    Wave wave;
    // For Wave::Noise this is the rate at which new random values are drawn, not a heard pitch.
    double f0, f1;
    int nMs;
    double dVolume;
};

struct SoundDef
{
    SampleSound sound;
    std::vector<Tone> tones;
};

// Rows 0 to 16 are the system sounds and the rest the database's, cut by position: a system sound
// added or removed must move the 17 in SystemSounds and DatabaseSounds. The database rows must
// also keep step with the snd constants: row 17 is snd::kJump = 1.
const std::vector<SoundDef>& SoundDefs()
{
    static const std::vector<SoundDef> defs = {
        {{"wave\\Cursor.wav", "カーソル"}, {{Wave::Square, 1320, 1320, 40, 0.3}}},
        {{"wave\\Decide.wav", "決定"}, {{Wave::Square, 880, 880, 50, 0.35}, {Wave::Square, 1320, 1320, 80, 0.35}}},
        {{"wave\\Cancel.wav", "キャンセル"}, {{Wave::Square, 660, 440, 90, 0.35}}},
        {{"wave\\Error.wav", "エラー"}, {{Wave::Square, 160, 160, 70, 0.4}, {Wave::Square, 120, 120, 120, 0.4}}},
        {{"wave\\Menu.wav", "メニュー"}, {{Wave::Triangle, 520, 1040, 100, 0.5}}},
        {{"wave\\Save.wav", "セーブ"}, {{Wave::Triangle, 660, 660, 80, 0.5}, {Wave::Triangle, 990, 990, 140, 0.5}}},
        {{"wave\\Page.wav", "ページ"}, {{Wave::Noise, 4000, 2000, 60, 0.25}}},
        {{"wave\\Damage.wav", "ダメージ"}, {{Wave::Square, 300, 90, 180, 0.45}}},
        {{"wave\\PlayerDeath.wav", "主人公死亡"}, {{Wave::Square, 700, 500, 150, 0.4}, {Wave::Square, 500, 100, 450, 0.4}}},
        {{"wave\\EnemyDeath.wav", "敵死亡"}, {{Wave::Noise, 3000, 300, 220, 0.45}}},
        {{"wave\\BlockJump.wav", "ブロックジャンプ"}, {{Wave::Triangle, 200, 800, 150, 0.55}}},
        {{"wave\\MsgNotice.wav", "メッセージ通知"}, {{Wave::Triangle, 1200, 1200, 60, 0.4}, {Wave::Triangle, 1600, 1600, 60, 0.4}}},
        {{"wave\\MsgNext.wav", "メッセージ送り"}, {{Wave::Square, 1000, 1000, 30, 0.25}}},
        {{"wave\\Warning.wav", "警告"}, {{Wave::Square, 1760, 1760, 90, 0.3}}},
        {{"wave\\StageClear.wav", "ステージクリア"},
         {{Wave::Square, 523, 523, 120, 0.35}, {Wave::Square, 659, 659, 120, 0.35}, {Wave::Square, 784, 784, 120, 0.35},
          {Wave::Square, 1047, 1047, 360, 0.35}}},
        {{"wave\\ExtraLife.wav", "1UP"},
         {{Wave::Triangle, 660, 660, 70, 0.5}, {Wave::Triangle, 880, 880, 70, 0.5}, {Wave::Triangle, 1320, 1320, 160, 0.5}}},
        {{"wave\\Ranking.wav", "ランキング"}, {{Wave::Triangle, 784, 784, 100, 0.5}, {Wave::Triangle, 1175, 1175, 250, 0.5}}},
        {{"wave\\Jump.wav", "ジャンプ"}, {{Wave::Square, 260, 720, 140, 0.3}}},
        {{"wave\\Shot.wav", "ショット"}, {{Wave::Noise, 6000, 1500, 50, 0.2}, {Wave::Square, 900, 300, 80, 0.25}}},
        {{"wave\\Coin.wav", "コイン"}, {{Wave::Square, 988, 988, 60, 0.3}, {Wave::Square, 1319, 1319, 220, 0.3}}},
        {{"wave\\Heal.wav", "回復"}, {{Wave::Triangle, 440, 880, 300, 0.5}}},
        {{"wave\\Hit.wav", "命中"}, {{Wave::Noise, 2500, 600, 90, 0.4}}},
    };
    return defs;
}

// Copies the rows from nFirst up to but not including nEnd; the copied pointers stay valid because
// they point to string literals.
std::vector<SampleSound> Slice(std::size_t nFirst, std::size_t nEnd)
{
    std::vector<SampleSound> v;
    for (std::size_t i = nFirst; i < nEnd; ++i)
        v.push_back(SoundDefs()[i].sound);
    return v;
}

void PutU16(std::string& s, std::uint32_t n)
{
    // Shifts and masks put the low byte first whatever the machine's own byte order: 22050
    // (0x5622) becomes 22 56.
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>((n >> 8) & 0xFF);
}

void PutU32(std::string& s, std::uint32_t n)
{
    PutU16(s, n & 0xFFFF);
    PutU16(s, n >> 16);
}

} // namespace

const std::vector<SampleSound>& SystemSounds()
{
    static const std::vector<SampleSound> sounds = Slice(0, 17);
    return sounds;
}

const std::vector<SampleSound>& DatabaseSounds()
{
    static const std::vector<SampleSound> sounds = Slice(17, SoundDefs().size());
    return sounds;
}

std::string WavBytes(const std::vector<float>& vSamples, int nBits)
{
    // Expects nBits to be 8 or 16, since the header states it as given while the sample size
    // follows from this test.
    const std::uint32_t nBytesPerSample = nBits == 16 ? 2 : 1;
    const std::uint32_t nData = static_cast<std::uint32_t>(vSamples.size()) * nBytesPerSample;
    std::string s = "RIFF";
    // The size leaves out the first 8 bytes of the 44-byte header, hence 36: 882 samples of 8 bits
    // give 918 for a file of 926 bytes.
    PutU32(s, 36 + nData);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);
    PutU16(s, 1);
    PutU32(s, kSampleRate);
    PutU32(s, kSampleRate * nBytesPerSample);
    PutU16(s, nBytesPerSample);
    PutU16(s, static_cast<std::uint32_t>(nBits));
    s += "data";
    PutU32(s, nData);
    for (float f : vSamples) {
        // Without the clamp a sample beyond full scale would wrap round in the narrowing casts
        // below and turn into a loud click.
        const double v = std::clamp(static_cast<double>(f), -1.0, 1.0);
        // At 16 bits -1.0 becomes -32767, stored as 0x8001; at 8 bits -1.0, 0 and 1.0 become 1,
        // 128 and 255.
        if (nBits == 16)
            PutU16(s, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))) & 0xFFFF);
        else
            s += static_cast<char>(static_cast<std::uint8_t>(std::lround(128.0 + v * 127.0)));
    }
    return s;
}

std::vector<float> SynthesiseSound(const std::string& path)
{
    std::vector<float> v;
    for (const SoundDef& def : SoundDefs()) {
        if (path != def.sound.lpPath)
            continue;
        std::uint32_t nNoise = 0x12345678u; // the same noise on every run
        // Phase and noise value carry over from tone to tone, so the wave does not restart its
        // period where the pitch changes.
        double dPhase = 0.0;
        float fNoise = 0.0f;
        for (const Tone& tone : def.tones) {
            // 40 ms give 882 samples; a fraction of a sample is dropped.
            const int n = tone.nMs * kSampleRate / 1000;
            for (int i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / n;
                const double f = tone.f0 + (tone.f1 - tone.f0) * t;
                const double dPrev = dPhase;
                // Adding up the phase per sample keeps the wave continuous while the pitch glides;
                // computing it from time times the current pitch would bend the glide.
                dPhase += f / kSampleRate;
                dPhase -= std::floor(dPhase);
                double w = 0.0;
                switch (tone.wave) {
                case Wave::Square:
                    w = dPhase < 0.5 ? 1.0 : -1.0;
                    break;
                case Wave::Triangle:
                    // Rises from -1 at phase 0 to 1 at 0.5, then falls back, passing 0 at 0.25 and
                    // 0.75.
                    w = dPhase < 0.5 ? 4.0 * dPhase - 1.0 : 3.0 - 4.0 * dPhase;
                    break;
                case Wave::Noise:
                    // A phase smaller than the last one means it wrapped, which holds while the
                    // pitch is below the sample rate. Until the first wrap the noise is 0: at 6000
                    // Hz the first three samples are silent.
                    if (dPhase < dPrev) { // a new noise value once per period
                        nNoise = nNoise * 1664525u + 1013904223u;
                        // Takes bits 8 to 23 because the lowest bits of such a generator repeat
                        // after short periods; 0 to 65535 maps to -1.0 to 1.0.
                        fNoise = static_cast<float>((nNoise >> 8) & 0xFFFF) / 32767.5f - 1.0f;
                    }
                    w = fNoise;
                    break;
                }
                // Each tone rises from 0 over 2 ms (about 44 samples), which softens its start.
                const double dAttack = std::min(1.0, i / (0.002 * kSampleRate));
                const double dLevel = tone.dVolume * dAttack * (1.0 - 0.75 * t);
                v.push_back(static_cast<float>(w * dLevel));
            }
        }
        // A short fade so the sound never ends on a click.
        const std::size_t nFade = std::min<std::size_t>(v.size(), 64);
        // Runs backwards from the end: the last sample is multiplied by 0, the one 63 before it by
        // 63/64. With no samples nFade is 0 and nothing is indexed.
        for (std::size_t i = 0; i < nFade; ++i)
            v[v.size() - 1 - i] *= static_cast<float>(i) / nFade;
        break;
    }
    return v;
}

bool WriteSampleSounds(const std::string& root)
{
    // Stops at the first file that cannot be written; the files written before it stay.
    for (const SoundDef& def : SoundDefs())
        if (!WriteBytesToFile(root + def.sound.lpPath, WavBytes(SynthesiseSound(def.sound.lpPath), 8)))
            return false;
    return true;
}
