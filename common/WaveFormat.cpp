/*
 * Walks a wave file down to its "fmt " chunk and judges whether the format can be played.
 * IsPlayableWaveFile opens the file and leaves the walk to ReadWaveFormat, which ends with the
 * layout check. A caller with an open file can use ReadWaveFormat directly and go on from the
 * chunk records it fills.
 */
#include "common/WaveFormat.h"

#include <mmreg.h>

#include <algorithm>
#include <cstring>

bool IsPlayableWaveLayout(const WAVEFORMATEX& format)
{
    if (format.nChannels < 1 || format.nChannels > 2)
        return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return false;
    if (format.nSamplesPerSec < kWaveMinRate || format.nSamplesPerSec > kWaveMaxRate)
        return false;
    // 16 bits and 2 channels give 2 * 2 = 4 bytes a frame, at 44100 samples a second 176400 bytes.
    // The rate limit above keeps the product far below the DWORD range (at most 4 * 200000).
    const DWORD nAlign = static_cast<DWORD>(format.wBitsPerSample / 8) * format.nChannels;
    return format.nBlockAlign == nAlign && format.nAvgBytesPerSec == nAlign * format.nSamplesPerSec;
}

WaveFormatCheck ReadWaveFormat(HMMIO hFile, MMCKINFO* lpRiff, MMCKINFO* lpChunk, WAVEFORMATEX* lpFormat)
{
    std::memset(lpRiff, 0, sizeof(*lpRiff));
    lpRiff->fccType = mmioFOURCC('W', 'A', 'V', 'E');
    std::memset(lpChunk, 0, sizeof(*lpChunk));
    lpChunk->ckid = mmioFOURCC('f', 'm', 't', ' ');
    std::memset(lpFormat, 0, sizeof(*lpFormat));
    if (mmioDescend(hFile, lpRiff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
        return WaveFormatCheck::NotWave;
    if (mmioDescend(hFile, lpChunk, lpRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return WaveFormatCheck::NoFormat;
    // A 16-byte chunk leaves cbSize at the zero set above; a longer chunk is read only up to the
    // 18 bytes of the structure.
    const LONG nRead = static_cast<LONG>(std::min<DWORD>(lpChunk->cksize, sizeof(*lpFormat)));
    if (mmioRead(hFile, reinterpret_cast<HPSTR>(lpFormat), nRead) != nRead)
        return WaveFormatCheck::Unsupported;
    if (lpFormat->wFormatTag != WAVE_FORMAT_PCM && lpFormat->wFormatTag != WAVE_FORMAT_EXTENSIBLE)
        return WaveFormatCheck::NotPcm;
    // The tag is tested first, so a compressed file gives NotPcm whatever its chunk size. The
    // usual 40-byte extensible chunk passes the tag test and is refused here.
    if (lpChunk->cksize >= 19 || !IsPlayableWaveLayout(*lpFormat))
        return WaveFormatCheck::Unsupported;
    return WaveFormatCheck::Playable;
}

bool IsPlayableWaveFile(const char* lpPath)
{
    if (!lpPath)
        return false;
    HMMIO hFile = mmioOpenA(const_cast<char*>(lpPath), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!hFile)
        return false;
    MMCKINFO riff;
    MMCKINFO chunk;
    WAVEFORMATEX format;
    const bool bOk = ReadWaveFormat(hFile, &riff, &chunk, &format) == WaveFormatCheck::Playable;
    mmioClose(hFile, 0);
    return bOk;
}
