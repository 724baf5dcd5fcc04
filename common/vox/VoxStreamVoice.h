#pragma once
// The voice of Vox.dll: decodes an Ogg Vorbis file held in memory with stb_vorbis and plays it
// through waveOut on its own streaming thread, a few short buffers ahead. Every voice the library's
// "CreateVox" makes is of this class, so a program built with this header may read the counters
// below through a static_cast of the voice it got.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "common/vox/VoxVoice.h"

struct stb_vorbis;

class cVoxStreamVoice final : public cVoxVoice
{
public:
    // Larger files are refused: it bounds the memory a hostile file can take (a song of ten minutes
    // is a few MB).
    static constexpr std::uint32_t kMaxFileSize = 64u * 1024 * 1024;
    static constexpr int kBufferCount = 4;
    // Length of one buffer, 1/10 s.
    static constexpr int kBufferDivisor = 10;

    cVoxStreamVoice();

    bool VOX_CALL Load(const char* lpPath) override;
    void VOX_CALL Play() override;
    void VOX_CALL Stop() override;
    void VOX_CALL Release() override;
    void VOX_CALL SetLoop(int nCount) override;
    int VOX_CALL GetLoop() override;
    void VOX_CALL SetVolume(float fVolume) override;
    float VOX_CALL GetVolume() override;
    int VOX_CALL IsPlaying() override;
    void VOX_CALL Delete() override;

    // Decodes up to nFrames frames into lpOut from the current position, starting the song again
    // at its end while loops remain, and scales them by the volume. Returns the frames written;
    // fewer than asked only at the song's end. Used by the streaming thread (and by tests while
    // nothing plays).
    std::uint32_t Decode(short* lpOut, std::uint32_t nFrames);
    int Channels() const { return m_nChannels; }
    int SampleRate() const { return m_nRate; }
    // Back to the start of the song with the loop count set by SetLoop.
    void Rewind();
    // What the streaming thread did since the last Play, readable from any thread: the frames
    // handed to the sound device, the device's play position in frames (taken each time a buffer
    // comes back), and the largest sample magnitude of the frames handed to it (0..32768; 0 while
    // only silence was handed over).
    std::uint32_t FramesQueued() const { return m_nFramesQueued; }
    std::uint32_t FramesPlayed() const { return m_nFramesPlayed; }
    int Peak() const { return m_nPeak; }

private:
    ~cVoxStreamVoice();
    static DWORD WINAPI ThreadProc(LPVOID lpParam);
    void Run();

    std::vector<std::uint8_t> m_File;
    stb_vorbis* m_lpVorbis = nullptr;
    int m_nChannels = 0;
    int m_nRate = 0;
    std::atomic<int> m_nLoop{0};
    std::atomic<float> m_fVolume{1.0f};
    std::atomic<int> m_bPlaying{0};
    // Loops left while playing, and whether the song has run out.
    int m_nLoopsLeft = 0;
    bool m_bEnded = false;
    HANDLE m_hThread = nullptr;
    HANDLE m_hStop = nullptr;
    std::atomic<std::uint32_t> m_nFramesQueued{0};
    std::atomic<std::uint32_t> m_nFramesPlayed{0};
    std::atomic<int> m_nPeak{0};
};
