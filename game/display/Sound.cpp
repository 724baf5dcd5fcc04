/*
 * Plays wave files through DirectSound, with several buffers per sound so that one sound can
 * overlap itself. DS_Init opens the device, DSLoadSounds fills the caller's slots through
 * DSCreateSound, and DSPlay takes a slot's buffers in turn. Only the first buffer is read from
 * disk by way of ReadWaveFile; the others are duplicates of it. With no device open, loading
 * reports success and playing does nothing, so the program runs on silently. DSRelease frees the
 * buffers before the device.
 */
#include "game/display/Sound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Log.h"
#include "common/WaveFormat.h"

// Eleven volume steps in DirectSound's hundredths of a decibel, from silence at -10000 to full
// volume at 0; step 6, -300, is 3 dB below full.
const int kSoundVolumeTable[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};

namespace {
IDirectSound* s_lpDS = nullptr;
IDirectSoundBuffer* s_lpPrimary = nullptr;
HWND s_hWnd = nullptr;
// Both lists belong to the caller of DSLoadSounds and are only pointed to, so they must outlive
// their use here, up to DSRelease.
cVector<SoundSlot>* s_lpSlots = nullptr;
cVector<SoundNameRecord>* s_lpNames = nullptr;

constexpr DWORD kSecondaryFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                  DSBCAPS_GETCURRENTPOSITION2;
static_assert(kSecondaryFlags == 0x100E2, "secondary buffer flags");

template <class T>
void ReleaseCom(T*& lpObj)
{
    if (lpObj) {
        lpObj->Release();
        lpObj = nullptr;
    }
}

// Gives null without a device, for an empty slot or for an index outside 0 to nCount - 1, so the
// volume functions need only one test.
IDirectSoundBuffer* BufferOf(SoundSlot* lpSlot, int j)
{
    if (!s_lpDS || !lpSlot || !lpSlot->lplpBuffers || j < 0 || j >= lpSlot->nCount)
        return nullptr;
    return lpSlot->lplpBuffers[j];
}

void ReportBadWave(const char* lpPath, const char* lpReason)
{
    ReportAndTrace("%s の読み込みに失敗しました…\n%s", lpPath, lpReason);
}

const char kUnsupportedText[] = "対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
const char kNotPcmText[] = "PCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";
} // namespace

bool DS_Init(HWND hWnd, int nRate, int nBits, int nChannels)
{
    // A second call starts afresh: the old device and the buffers of the registered slots go
    // first.
    if (s_lpDS)
        DSRelease();
    if (FAILED(DirectSoundCreate(nullptr, &s_lpDS, nullptr))) {
        s_lpDS = nullptr;
        WriteErrorLog("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    if (FAILED(s_lpDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY))) {
        WriteErrorLog("SETCOOPERATIVELEVEL_ERR!");
        ReleaseCom(s_lpDS);
        return false;
    }
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    if (FAILED(s_lpDS->CreateSoundBuffer(&desc, &s_lpPrimary, nullptr))) {
        s_lpPrimary = nullptr;
        WriteErrorLog("CREATESOUNDBUFFER_ERR!");
        ReleaseCom(s_lpDS);
        return false;
    }
    WAVEFORMATEX wf;
    std::memset(&wf, 0, sizeof(wf));
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = static_cast<WORD>(nChannels);
    wf.nSamplesPerSec = static_cast<DWORD>(nRate);
    wf.wBitsPerSample = static_cast<WORD>(nBits);
    // For 16 bits and 2 channels a block is 16 / 8 * 2 = 4 bytes, which at 44100 samples a second
    // makes 176400 bytes a second.
    wf.nBlockAlign = static_cast<WORD>(nBits / 8 * nChannels);
    wf.nAvgBytesPerSec = static_cast<DWORD>(wf.nBlockAlign) * wf.nSamplesPerSec;
    s_lpPrimary->SetFormat(&wf);
    s_hWnd = hWnd;
    // Lists registered while no device was open are forgotten here, so DSLoadSounds has to be
    // called after DS_Init.
    s_lpSlots = nullptr;
    s_lpNames = nullptr;
    return true;
}

bool DSIsOpen()
{
    return s_lpDS != nullptr;
}

int DSLoadSounds(cVector<SoundSlot>& slots, cVector<SoundNameRecord>& names, int nVolume)
{
    s_lpSlots = &slots;
    s_lpNames = &names;
    if (!s_lpDS)
        return 1;
    // The shorter list sets the limit; slots without a name record are left alone.
    const int nCount = std::min(slots.Size(), names.Size());
    for (int i = 0; i < nCount; ++i) {
        SoundSlot& slot = slots[static_cast<std::size_t>(i)];
        // A slot that already has buffers is kept, so calling this again loads only the empty
        // ones.
        if (slot.lplpBuffers)
            continue;
        const SoundNameRecord& name = names[static_cast<std::size_t>(i)];
        char szPath[260];
        lstrcpynA(szPath, name.szPath, sizeof(szPath));
        // A volume other than 0 overrides the one in each record; 0 means that the record's own
        // volume applies.
        DSCreateSound(&slot, szPath, name.nBuffers, nVolume != 0 ? nVolume : name.nVolume);
    }
    return 1;
}

bool DSCreateSound(SoundSlot* lpSlot, const char* lpPath, int nBuffers, int nVolume)
{
    // No device counts as success, while a null slot with a device open is a failure.
    if (!s_lpDS || !lpSlot)
        return s_lpDS == nullptr;
    // The slot is cleared without releasing anything, so one that holds buffers must go through
    // DSReleaseSound first.
    std::memset(lpSlot, 0, sizeof(*lpSlot));
    // No name is no sound (a system sound the project leaves unset): the slot stays empty and plays
    // nothing, which is no failure to report.
    if (!lpPath || !*lpPath)
        return true;
    const char* lpName = lpPath;
    // The trailing parentheses set each pointer to null, which lets DSReleaseSound clean up an
    // array that was filled only in part. A count of 0 or less takes the same path as failed
    // memory.
    IDirectSoundBuffer** lplpBuffers =
        nBuffers > 0 ? new (std::nothrow) IDirectSoundBuffer*[static_cast<std::size_t>(nBuffers)]() : nullptr;
    if (!lplpBuffers) {
        WriteErrorLogF("%sのメモリ確保失敗！", lpName);
        return false;
    }
    // The slot owns the array before loading starts, so the failure path below can hand everything
    // to DSReleaseSound.
    lpSlot->lplpBuffers = lplpBuffers;
    lpSlot->nCount = nBuffers;
    bool bOk = DSLoadBuffer(&lplpBuffers[0], lpName);
    for (int j = 1; bOk && j < nBuffers; ++j) {
        // A duplicate shares the sample memory of buffer 0 but has its own play position and
        // volume.
        if (!DSDuplicateBuffer(&lplpBuffers[j], lplpBuffers[0])) {
            WriteErrorLogF("%sのメモリ共用バッファの生成失敗！", lpName);
            bOk = false;
        }
    }
    if (!bOk) {
        DSReleaseSound(lpSlot);
        return false;
    }
    lstrcpynA(lpSlot->szName, lpName, sizeof(lpSlot->szName));
    // Volume 0 needs no call, because a new buffer already plays at full volume.
    if (nVolume != 0)
        for (int j = 0; j < nBuffers; ++j)
            DSSetVolume(lpSlot, j, nVolume, 0);
    return true;
}

bool DSLoadBuffer(IDirectSoundBuffer** lplpBuffer, const char* lpPath)
{
    *lplpBuffer = nullptr;
    if (!s_lpDS)
        return true;
    WaveData wave;
    if (!ReadWaveFile(lpPath, &wave)) {
        ReportAndTrace("%s の読み込みに失敗しました！", lpPath);
        return false;
    }
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kSecondaryFlags;
    desc.dwBufferBytes = wave.dwSize;
    desc.lpwfxFormat = &wave.Format;
    if (FAILED(s_lpDS->CreateSoundBuffer(&desc, lplpBuffer, nullptr))) {
        *lplpBuffer = nullptr;
        WriteErrorLogF("%s生成失敗！", lpPath);
        FreeWaveData(&wave);
        return false;
    }
    void* lpPart1 = nullptr;
    void* lpPart2 = nullptr;
    DWORD dwBytes1 = 0;
    DWORD dwBytes2 = 0;
    // The whole buffer is locked from offset 0, so it comes as one piece and the second part needs
    // no copy.
    const bool bLocked = SUCCEEDED(
        (*lplpBuffer)->Lock(0, 0, &lpPart1, &dwBytes1, &lpPart2, &dwBytes2, DSBLOCK_ENTIREBUFFER));
    if (bLocked) {
        std::memcpy(lpPart1, wave.lpSamples, std::min(dwBytes1, wave.dwSize));
        (*lplpBuffer)->Unlock(lpPart1, dwBytes1, lpPart2, dwBytes2);
    }
    FreeWaveData(&wave);
    // A buffer that could not be filled is dropped, so the caller never gets one with undefined
    // samples.
    if (!bLocked)
        ReleaseCom(*lplpBuffer);
    return bLocked;
}

bool DSDuplicateBuffer(IDirectSoundBuffer** lplpBuffer, IDirectSoundBuffer* lpSource)
{
    *lplpBuffer = nullptr;
    if (!s_lpDS)
        return true;
    if (!lpSource || FAILED(s_lpDS->DuplicateSoundBuffer(lpSource, lplpBuffer))) {
        *lplpBuffer = nullptr;
        return false;
    }
    return true;
}

// Plays the slot's buffers in rotation. With nCount 3, calls use buffers 0, 1, 2 and then 0 again,
// so the fourth call cuts off the first sound if it is still playing.
void DSPlay(SoundSlot* lpSlot, DWORD dwFlags)
{
    if (!s_lpDS || !lpSlot || !lpSlot->lplpBuffers || lpSlot->nCount <= 0)
        return;
    if (lpSlot->nCurrent < 0 || lpSlot->nCurrent >= lpSlot->nCount)
        lpSlot->nCurrent = 0;
    IDirectSoundBuffer* lpBuffer = lpSlot->lplpBuffers[lpSlot->nCurrent];
    if (lpBuffer) {
        // Play on a buffer that is already running does not start it over, so it is stopped and
        // rewound first.
        lpBuffer->Stop();
        lpBuffer->SetCurrentPosition(0);
        lpBuffer->Play(0, 0, dwFlags);
    }
    // Moves on even when the buffer was null, so an empty entry does not hold up the rotation.
    if (++lpSlot->nCurrent >= lpSlot->nCount)
        lpSlot->nCurrent = 0;
}

int DSGetVolume(SoundSlot* lpSlot, int j)
{
    IDirectSoundBuffer* lpBuffer = BufferOf(lpSlot, j);
    LONG lVolume = 0;
    // The 0 given on failure is also the value of full volume, so callers cannot tell the two
    // apart.
    if (!lpBuffer || FAILED(lpBuffer->GetVolume(&lVolume)))
        return 0;
    return static_cast<int>(lVolume);
}

int DSSetVolume(SoundSlot* lpSlot, int j, int nVolume, int bRelative)
{
    IDirectSoundBuffer* lpBuffer = BufferOf(lpSlot, j);
    if (!lpBuffer)
        return 0;
    // The sum is made in 64 bits so that it cannot overflow before it is limited. A relative -9900
    // on a current -300 gives -10200, which is set and returned as -10000.
    long long v = nVolume;
    if (bRelative)
        v += DSGetVolume(lpSlot, j);
    v = std::max<long long>(DSBVOLUME_MIN, std::min<long long>(DSBVOLUME_MAX, v));
    lpBuffer->SetVolume(static_cast<LONG>(v));
    return static_cast<int>(v);
}

void DSReleaseSound(SoundSlot* lpSlot)
{
    if (!lpSlot || !lpSlot->lplpBuffers)
        return;
    // Duplicates go first, from the last down, and buffer 0, whose samples they share, goes at the
    // end.
    for (int j = lpSlot->nCount - 1; j >= 1; --j)
        ReleaseCom(lpSlot->lplpBuffers[j]);
    if (lpSlot->nCount > 0)
        ReleaseCom(lpSlot->lplpBuffers[0]);
    delete[] lpSlot->lplpBuffers;
    lpSlot->lplpBuffers = nullptr;
    lpSlot->nCount = 0;
    lpSlot->nCurrent = 0;
}

void DSRelease()
{
    // The slots are emptied while the device still exists; the vectors themselves stay with their
    // owner.
    if (s_lpSlots)
        for (SoundSlot& slot : *s_lpSlots)
            DSReleaseSound(&slot);
    s_lpSlots = nullptr;
    s_lpNames = nullptr;
    ReleaseCom(s_lpPrimary);
    ReleaseCom(s_lpDS);
    s_hWnd = nullptr;
}

// A RIFF "WAVE" file: a "fmt " chunk (16 or 18 bytes, PCM of a layout DirectSound can mix) and a
// "data" chunk of samples, found inside the RIFF chunk in any order with other chunks between them.
bool ReadWaveFile(const char* lpPath, WaveData* lpOut)
{
    if (!lpPath || !lpOut)
        return false;
    HMMIO hFile = mmioOpenA(const_cast<char*>(lpPath), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!hFile)
        return false;
    WaveData wave;
    std::memset(&wave, 0, sizeof(wave));
    bool bOk = false;
    MMCKINFO riff;
    MMCKINFO chunk;
    switch (ReadWaveFormat(hFile, &riff, &chunk, &wave.Format)) {
    case WaveFormatCheck::NotWave:
        ReportBadWave(lpPath, "不正なファイルです。");
        break;
    case WaveFormatCheck::NoFormat:
        // Not a sound this reader knows.
        break;
    case WaveFormatCheck::NotPcm:
        ReportBadWave(lpPath, kNotPcmText);
        break;
    case WaveFormatCheck::Unsupported:
        ReportBadWave(lpPath, kUnsupportedText);
        break;
    case WaveFormatCheck::Playable: {
        // Leaves the format chunk, then goes back to the first chunk after the "WAVE" word, 4
        // bytes into the RIFF data. Starting there finds a data chunk that stands before the
        // format chunk as well.
        mmioAscend(hFile, &chunk, 0);
        const LONG nEnd = mmioSeek(hFile, 0, SEEK_END);
        mmioSeek(hFile, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET);
        std::memset(&chunk, 0, sizeof(chunk));
        chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
        // The size in the chunk header must fit what the file really holds: with 1044 bytes and
        // data from offset 44, up to 1000 is accepted. This comes before the allocation, so a
        // false size cannot ask for a huge block.
        if (mmioDescend(hFile, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize > 0 &&
            nEnd >= 0 && chunk.cksize <= static_cast<DWORD>(nEnd) - chunk.dwDataOffset) {
            wave.lpSamples = new (std::nothrow) std::uint8_t[chunk.cksize];
            wave.dwSize = chunk.cksize;
            if (wave.lpSamples &&
                mmioRead(hFile, reinterpret_cast<HPSTR>(wave.lpSamples), static_cast<LONG>(chunk.cksize)) ==
                    static_cast<LONG>(chunk.cksize))
                bOk = true;
        }
        break;
    }
    }
    mmioClose(hFile, 0);
    // On failure the samples are freed and *lpOut is left untouched. On success they pass to the
    // caller, who frees them with FreeWaveData.
    if (!bOk) {
        FreeWaveData(&wave);
        return false;
    }
    *lpOut = wave;
    return true;
}

void FreeWaveData(WaveData* lpData)
{
    if (!lpData)
        return;
    delete[] lpData->lpSamples;
    // Clearing the pointer makes a second call on the same data harmless.
    lpData->lpSamples = nullptr;
    lpData->dwSize = 0;
}

// Bit 1 of nAxes listens to left and right, bit 2 to up and down. With nAxes 3 and left and up
// both pressed, the sound is played twice, on successive buffers of the slot.
void PlayCursorSound(WORD wPad, int nAxes, int nSound)
{
    if (!s_lpSlots || nSound < 0 || nSound >= s_lpSlots->Size())
        return;
    SoundSlot* lpSlot = &(*s_lpSlots)[static_cast<std::size_t>(nSound)];
    if ((nAxes & 1) && (wPad & (kPadLeft | kPadRight)))
        DSPlay(lpSlot, 0);
    if ((nAxes & 2) && (wPad & (kPadUp | kPadDown)))
        DSPlay(lpSlot, 0);
}
