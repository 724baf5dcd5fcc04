/*
 * Plays an Ogg Vorbis file, held whole in memory, through waveOut on a thread of its own. Load
 * takes a file only after the page, header and trial decoding checks. Play rewinds the decoder and
 * starts the thread, where Run keeps a set of blocks filled by Decode until the song ends or the
 * stop event is set. The running thread uses the decoder, so Play, Load and Release first go
 * through Stop, which waits for the thread to end.
 */
#include "common/vox/VoxStreamVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/vox/OggCheck.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

bool ReadWholeFile(const char* lpPath, std::uint32_t nMax, std::vector<std::uint8_t>& bytes)
{
    HANDLE hFile = CreateFileA(lpPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // An empty file is refused too. The limit is a 32-bit number, so an accepted size also fits
    // the DWORD counts below.
    bool ok = GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= nMax;
    if (ok) {
        bytes.assign(static_cast<std::size_t>(size.QuadPart), 0);
        DWORD nTotal = 0;
        while (nTotal < bytes.size()) {
            DWORD nRead = 0;
            // Success with zero bytes means the file ended early; without this test the loop would
            // not end.
            if (!ReadFile(hFile, bytes.data() + nTotal, DWORD(bytes.size() - nTotal), &nRead, nullptr) || nRead == 0)
                break;
            nTotal += nRead;
        }
        ok = nTotal == bytes.size();
    }
    CloseHandle(hFile);
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace

cVoxStreamVoice::cVoxStreamVoice() = default;

cVoxStreamVoice::~cVoxStreamVoice()
{
    Release();
}

bool VOX_CALL cVoxStreamVoice::Load(const char* lpPath)
{
    // The old song goes first, so a failed load leaves the voice empty.
    Release();
    if (!lpPath)
        return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(lpPath, kMaxFileSize, bytes) || !IsWholeOggStream(bytes.data(), bytes.size()) ||
        !HasSoundVorbisHeaders(bytes.data(), bytes.size()))
        return false;
    int nError = 0;
    // The decoder reads from this buffer for as long as it is open and does not take a copy.
    stb_vorbis* lpVorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &nError, nullptr);
    if (!lpVorbis)
        return false;
    stb_vorbis_info info = stb_vorbis_get_info(lpVorbis);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 8000 || info.sample_rate > 192000) {
        stb_vorbis_close(lpVorbis);
        return false;
    }
    // A song whose first sound cannot be decoded is refused now rather than playing silence.
    short probe[2 * 1024];
    // The seek undoes the probe, so that playback starts at the first sample.
    if (stb_vorbis_get_samples_short_interleaved(lpVorbis, info.channels, probe, 2 * 1024) <= 0 ||
        !stb_vorbis_seek_start(lpVorbis)) {
        stb_vorbis_close(lpVorbis);
        return false;
    }
    // Swapping hands over the storage without moving it, so the decoder's pointers into it stay
    // valid.
    m_File.swap(bytes);
    m_lpVorbis = lpVorbis;
    m_nChannels = info.channels;
    m_nRate = int(info.sample_rate);
    return true;
}

void cVoxStreamVoice::Rewind()
{
    if (m_lpVorbis)
        stb_vorbis_seek_start(m_lpVorbis);
    // Decode counts down this copy, so a SetLoop during playback has no effect until the next
    // rewind.
    m_nLoopsLeft = m_nLoop;
    m_bEnded = false;
}

void VOX_CALL cVoxStreamVoice::Play()
{
    Stop();
    if (!m_lpVorbis)
        return;
    Rewind();
    // Manual reset: once set, the event stays set until Stop closes it.
    m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_hStop)
        return;
    m_nFramesQueued = 0;
    m_nFramesPlayed = 0;
    m_nPeak = 0;
    // Set before the thread exists, since Run clears it when it ends and a later write here could
    // undo that.
    m_bPlaying = 1;
    m_hThread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (!m_hThread) {
        m_bPlaying = 0;
        CloseHandle(m_hStop);
        m_hStop = nullptr;
    }
}

void VOX_CALL cVoxStreamVoice::Stop()
{
    if (m_hThread) {
        SetEvent(m_hStop);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // Closed only after the thread has ended, because Run waits on this event.
    if (m_hStop) {
        CloseHandle(m_hStop);
        m_hStop = nullptr;
    }
    m_bPlaying = 0;
}

void VOX_CALL cVoxStreamVoice::Release()
{
    Stop();
    // The decoder is closed before the file bytes it reads from are freed.
    if (m_lpVorbis) {
        stb_vorbis_close(m_lpVorbis);
        m_lpVorbis = nullptr;
    }
    // Swapping with an empty vector gives the memory back, which clear would not promise.
    std::vector<std::uint8_t>().swap(m_File);
    m_nChannels = 0;
    m_nRate = 0;
    // Load comes through here as well, so loop count and volume must be set after loading.
    m_nLoop = 0;
    m_fVolume = 1.0f;
}

void VOX_CALL cVoxStreamVoice::SetLoop(int nCount)
{
    m_nLoop = nCount < 0 ? 0 : nCount;
}

int VOX_CALL cVoxStreamVoice::GetLoop()
{
    return m_nLoop;
}

void VOX_CALL cVoxStreamVoice::SetVolume(float fVolume)
{
    // Written as a negated test so that NaN also becomes 0.
    if (!(fVolume > 0.0f))
        fVolume = 0.0f;
    else if (fVolume > 1.0f)
        fVolume = 1.0f;
    m_fVolume = fVolume;
}

float VOX_CALL cVoxStreamVoice::GetVolume()
{
    return m_fVolume;
}

int VOX_CALL cVoxStreamVoice::IsPlaying()
{
    return m_bPlaying;
}

void VOX_CALL cVoxStreamVoice::Delete()
{
    // Frees the object inside the library whose CreateVox allocated it; the caller's pointer is
    // dead afterwards.
    delete this;
}

// Fills up to nFrames frames, running across the song's end into the next loop, so a block comes
// out short only when the song is over. Returns the frames written, 0 at the end.
std::uint32_t cVoxStreamVoice::Decode(short* lpOut, std::uint32_t nFrames)
{
    std::uint32_t nGot = 0;
    bool bProgress = true;
    while (nGot < nFrames && !m_bEnded && m_lpVorbis) {
        // The decoder takes its room in samples but returns frames: in stereo, with 100 of 400
        // frames done, it writes at sample 200 with room for 600.
        int n = stb_vorbis_get_samples_short_interleaved(m_lpVorbis, m_nChannels, lpOut + nGot * m_nChannels,
                                                         int((nFrames - nGot) * m_nChannels));
        if (n > 0) {
            nGot += std::uint32_t(n);
            bProgress = true;
            continue;
        }
        // The song's end (or data that no longer decodes): again from the start while loops
        // remain, unless the last start gave nothing at all.
        if (m_nLoopsLeft > 0 && bProgress && stb_vorbis_seek_start(m_lpVorbis)) {
            // A count of 2 gives three passes: the first, then one for each restart.
            if (m_nLoopsLeft != kVoxLoopForever)
                --m_nLoopsLeft;
            // Stays false until samples arrive, so a song that yields nothing after a restart ends
            // instead of looping here forever.
            bProgress = false;
            continue;
        }
        m_bEnded = true;
    }
    // Read once, so one block has one volume; a change is not heard in blocks already queued.
    float fVolume = m_fVolume;
    if (fVolume < 1.0f) {
        std::uint32_t nSamples = nGot * std::uint32_t(m_nChannels);
        for (std::uint32_t i = 0; i < nSamples; ++i)
            lpOut[i] = short(std::lrintf(float(lpOut[i]) * fVolume));
    }
    return nGot;
}

DWORD WINAPI cVoxStreamVoice::ThreadProc(LPVOID lpParam)
{
    static_cast<cVoxStreamVoice*>(lpParam)->Run();
    return 0;
}

void cVoxStreamVoice::Run()
{
    WAVEFORMATEX fmt = {};
    fmt.wFormatTag = WAVE_FORMAT_PCM;
    fmt.nChannels = WORD(m_nChannels);
    fmt.nSamplesPerSec = DWORD(m_nRate);
    fmt.wBitsPerSample = 16;
    fmt.nBlockAlign = WORD(m_nChannels * 2);
    fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;

    // Auto reset: each wait that it ends clears it again.
    HANDLE hDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT hWave = nullptr;
    if (!hDone || waveOutOpen(&hWave, WAVE_MAPPER, &fmt, reinterpret_cast<DWORD_PTR>(hDone), 0, CALLBACK_EVENT) !=
                      MMSYSERR_NOERROR) {
        if (hDone)
            CloseHandle(hDone);
        m_bPlaying = 0;
        return;
    }

    // Frames in one block, a kBufferDivisor-th of a second of sound.
    const std::uint32_t nFrames = std::uint32_t(m_nRate / kBufferDivisor);
    std::vector<short> blocks[kBufferCount];
    WAVEHDR headers[kBufferCount];
    bool queued[kBufferCount] = {};
    // Decodes into block i and queues it. At the song's end, or when the device refuses the block,
    // it stays unqueued, and the loop below ends once no block is queued.
    auto refill = [&](int i) {
        std::uint32_t n = Decode(blocks[i].data(), nFrames);
        if (n == 0)
            return;
        headers[i].dwBufferLength = n * fmt.nBlockAlign;
        // Cleared before the write, since afterwards the device may set it for the new data.
        headers[i].dwFlags &= ~WHDR_DONE;
        if (waveOutWrite(hWave, &headers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            return;
        queued[i] = true;
        // Measured after the volume was applied. Widening to int first lets -32768 count as 32768.
        int nPeak = m_nPeak;
        for (std::uint32_t k = 0; k < n * std::uint32_t(m_nChannels); ++k)
            nPeak = std::max(nPeak, std::abs(int(blocks[i][k])));
        m_nPeak = nPeak;
        m_nFramesQueued += n;
    };
    for (int i = 0; i < kBufferCount; ++i) {
        blocks[i].assign(std::size_t(nFrames) * m_nChannels, 0);
        std::memset(&headers[i], 0, sizeof(WAVEHDR));
        headers[i].lpData = reinterpret_cast<LPSTR>(blocks[i].data());
        headers[i].dwBufferLength = nFrames * fmt.nBlockAlign;
        // Prepared once at full length; refill may then shorten dwBufferLength for the last block.
        waveOutPrepareHeader(hWave, &headers[i], sizeof(WAVEHDR));
        refill(i);
    }

    HANDLE waits[2] = {m_hStop, hDone};
    for (;;) {
        bool bAny = false;
        for (int i = 0; i < kBufferCount; ++i)
            bAny = bAny || queued[i];
        if (!bAny)
            break; // the song has been played to its end
        // The stop event stands first in the array, so it wins when both are set.
        DWORD w = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0 + 1)
            break;
        MMTIME position = {};
        position.wType = TIME_BYTES;
        // A device may answer in another unit, so wType is tested again. In 16-bit stereo, 4000
        // bytes are 1000 frames.
        if (waveOutGetPosition(hWave, &position, sizeof(position)) == MMSYSERR_NOERROR && position.wType == TIME_BYTES)
            m_nFramesPlayed = position.u.cb / fmt.nBlockAlign;
        // The event does not tell which block is done, and several may finish before one wake, so
        // all are looked at.
        for (int i = 0; i < kBufferCount; ++i) {
            if (queued[i] && (headers[i].dwFlags & WHDR_DONE)) {
                queued[i] = false;
                refill(i);
            }
        }
    }

    // Takes back the blocks still queued after a stop; a queued header cannot be unprepared, nor
    // the device closed.
    waveOutReset(hWave);
    for (int i = 0; i < kBufferCount; ++i)
        waveOutUnprepareHeader(hWave, &headers[i], sizeof(WAVEHDR));
    waveOutClose(hWave);
    CloseHandle(hDone);
    // Cleared last, when the device is already closed.
    m_bPlaying = 0;
}
