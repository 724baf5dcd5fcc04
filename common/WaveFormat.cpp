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
    const DWORD nAlign = static_cast<DWORD>(format.wBitsPerSample / 8) * format.nChannels;
    return format.nBlockAlign == nAlign && format.nAvgBytesPerSec == nAlign * format.nSamplesPerSec;
}

bool IsPlayableWaveFile(const char* lpPath)
{
    if (!lpPath)
        return false;
    HMMIO hFile = mmioOpenA(const_cast<char*>(lpPath), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!hFile)
        return false;
    MMCKINFO riff;
    std::memset(&riff, 0, sizeof(riff));
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk;
    std::memset(&chunk, 0, sizeof(chunk));
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    bool bOk = false;
    if (mmioDescend(hFile, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
        mmioDescend(hFile, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize < 19) {
        const LONG nRead = static_cast<LONG>(std::min<DWORD>(chunk.cksize, sizeof(format)));
        bOk = mmioRead(hFile, reinterpret_cast<HPSTR>(&format), nRead) == nRead &&
              (format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) &&
              IsPlayableWaveLayout(format);
    }
    mmioClose(hFile, 0);
    return bOk;
}
