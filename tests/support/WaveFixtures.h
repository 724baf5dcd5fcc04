#pragma once
// Wave files written by the tests: a RIFF "WAVE" file from its chunks, and tones synthesised here.
#include <cmath>
#include <cstdint>
#include <string>

inline void PutU16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutU32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A chunk: id, size (nSize, or the body's length when negative), body.
inline std::string WaveChunk(const char* id, const std::string& body, long long nSize = -1)
{
    std::string s(id, 4);
    PutU32(s, static_cast<std::uint32_t>(nSize < 0 ? body.size() : static_cast<std::size_t>(nSize)));
    s += body;
    if (body.size() % 2)
        s += '\0';
    return s;
}

// The 16 bytes of a "fmt " body with every field as given (damaged headers too).
inline std::string WaveFormatFields(unsigned nTag, unsigned nChannels, std::uint32_t nRate, std::uint32_t nBytesPerSec,
                                    unsigned nAlign, unsigned nBits)
{
    std::string s;
    PutU16(s, nTag);
    PutU16(s, nChannels);
    PutU32(s, nRate);
    PutU32(s, nBytesPerSec);
    PutU16(s, nAlign);
    PutU16(s, nBits);
    return s;
}

// The 16 bytes of a "fmt " body, plus nExtra further bytes (cbSize and what follows).
inline std::string WaveFormat(unsigned nTag, unsigned nChannels, std::uint32_t nRate, unsigned nBits, int nExtra = 0)
{
    const unsigned nAlign = nBits / 8 * nChannels;
    std::string s = WaveFormatFields(nTag, nChannels, nRate, nRate * (nAlign ? nAlign : 1), nAlign ? nAlign : 256, nBits);
    if (nExtra >= 2) {
        PutU16(s, static_cast<unsigned>(nExtra - 2));
        s += std::string(static_cast<std::size_t>(nExtra - 2), '\0');
    }
    return s;
}

inline std::string RiffWave(const std::string& chunks)
{
    std::string s = "RIFF";
    PutU32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// nSamples of an 8-bit mono sine at 22050 Hz.
inline std::string ToneSamples8(int nSamples, double dHz = 440.0)
{
    std::string s;
    for (int i = 0; i < nSamples; ++i)
        s += static_cast<char>(128 + static_cast<int>(100.0 * std::sin(2.0 * 3.14159265358979 * dHz * i / 22050.0)));
    return s;
}

inline std::string ToneWave8(int nSamples)
{
    return RiffWave(WaveChunk("fmt ", WaveFormat(1, 1, 22050, 8)) + WaveChunk("data", ToneSamples8(nSamples)));
}
