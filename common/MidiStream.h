#pragma once
// The program's own MIDI player over the system's MIDI stream interface. It converts the merged
// image of cSmfFile piece by piece into stream event records, feeds them to the MIDI mapper through
// two alternating 24,000-byte buffers, and runs a worker thread that refills the buffers from the
// stream's callbacks and restarts the song at its end when looping.
//
// Errors are never shown: every failed system call is written to the report log (and the error log
// while it is on) as "Midi <path> <step> <system text>", and playing goes on as far as it can.
//
// Threads: the thread that owns the music layer constructs, plays, halts and destroys a player; the
// player's own worker thread handles the stream callbacks. Both take the player's lock, so a refill
// and a state change never run at the same time; destruction ends the worker first.
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "common/SmfFile.h"

// The WINMM calls the player makes, so that a test can drive the player without a MIDI device.
// By default every entry is the system's function of the same name.
struct MidiStreamApi
{
    MMRESULT(WINAPI* StreamOpen)(LPHMIDISTRM, LPUINT, DWORD, DWORD_PTR, DWORD_PTR, DWORD);
    MMRESULT(WINAPI* StreamClose)(HMIDISTRM);
    MMRESULT(WINAPI* StreamProperty)(HMIDISTRM, LPBYTE, DWORD);
    MMRESULT(WINAPI* StreamOut)(HMIDISTRM, LPMIDIHDR, UINT);
    MMRESULT(WINAPI* StreamRestart)(HMIDISTRM);
    MMRESULT(WINAPI* StreamPause)(HMIDISTRM);
    MMRESULT(WINAPI* StreamStop)(HMIDISTRM);
    MMRESULT(WINAPI* OutPrepareHeader)(HMIDIOUT, LPMIDIHDR, UINT);
    MMRESULT(WINAPI* OutUnprepareHeader)(HMIDIOUT, LPMIDIHDR, UINT);
    MMRESULT(WINAPI* OutReset)(HMIDIOUT);
};

// The system's functions.
const MidiStreamApi& SystemMidiStreamApi();
// Installs the table used by players created afterwards (null restores the system's) and returns
// the previous one. A player keeps the table it was created with.
const MidiStreamApi* SetMidiStreamApi(const MidiStreamApi* lpApi);

// The system's MCI text for an error code, in a 512-byte buffer of the calling thread.
const char* MidiErrorText(MMRESULT code);

// The worker thread of a player (its argument): takes messages until WM_QUIT and handles the
// stream callbacks.
DWORD WINAPI MidiStreamThread(LPVOID lpParam);

class cMidiStream : public cSmfFile
{
public:
    static constexpr int kBufferCount = 2;
    static constexpr std::uint32_t kBufferSize = 24000;
    // Size of one event record before its parameters: delta, stream id, event word.
    static constexpr std::uint32_t kEventSize = 12;

    enum State
    {
        kStopped = 0,
        kPlaying = 1,
        kPaused = 2,
    };

    // Loads the file; only when it has an image, opens the stream with the first buffer queued
    // (stopped). A player without an image is silent: Play, Halt and destruction do nothing.
    explicit cMidiStream(const char* lpPath);
    ~cMidiStream() override;

    // Starts playing or resumes after a pause; the loop flag is stored in any case.
    void Play(int bLoop);
    // Mode 0 stops and rewinds (one buffer is queued again for the next Play); mode 1 pauses while
    // playing.
    void Halt(int nMode);

    // Converts the next part of the image into the current buffer and queues it; nothing when the
    // image is used up or the buffer is still queued.
    void Fill();
    // Converts image events from nReadPos into the buffer of hdr (kBufferSize bytes), finishes the
    // header and returns the number of image bytes consumed.
    std::uint32_t Convert(std::uint32_t nReadPos, MIDIHDR& hdr);

    int GetState() const;
    std::uint32_t GetReadPos() const;
    HANDLE GetThreadHandle() const { return m_hThread; }
    DWORD GetThreadId() const { return m_dwThreadId; }

private:
    friend DWORD WINAPI MidiStreamThread(LPVOID lpParam);

    void Open();
    // The worker's handling of one callback: the last event of a buffer was reached.
    void OnPositionCallback(const MIDIHDR* lpHdr);
    // The worker's handling of a returned buffer: refill while playing.
    void OnBufferDone();
    int HeaderIndex(const MIDIHDR* lpHdr) const;
    std::uint32_t ImageEnd() const { return static_cast<std::uint32_t>(m_Image.size()); }

    // The event writers: append one record at m_nOut of the buffer being converted; false when it
    // does not fit (nothing written).
    bool EventShort(std::uint32_t dwDelta, std::uint32_t dwEvent);
    // A system exclusive record: the status byte, then nData data bytes.
    bool EventLong(std::uint32_t dwDelta, std::uint8_t byStatus, const std::uint8_t* lpData, std::uint32_t nData);
    bool EventEnd(std::uint32_t dwDelta);
    // A meta event at image offset nPos: a tempo change is written as a tempo record; any other
    // meta event writes nothing. *lpWritten tells which; false when the record does not fit.
    bool EventMeta(std::uint32_t dwDelta, std::uint32_t nPos, bool* lpWritten);

    // "Midi <path> <step> <system text>".
    void LogFailure(const char* lpStep, MMRESULT code) const;

    MidiStreamApi m_Api;
    mutable CRITICAL_SECTION m_Lock;
    int m_nCurBuffer = 0;
    HMIDISTRM m_hStream = nullptr;
    MIDIHDR m_Headers[kBufferCount];
    std::vector<std::uint8_t> m_Blocks[kBufferCount];
    // Offset of the last record written into each buffer: the one that carries the callback flag.
    std::uint32_t m_LastEvent[kBufferCount];
    std::uint8_t m_byBufferCount = kBufferCount;
    std::uint32_t m_dwBufferSize = kBufferSize;
    std::uint32_t m_nReadPos = kImageEvents;
    int m_nState = kStopped;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    int m_bLoop = 0;
    // Output offset and the buffer being written while converting.
    std::uint8_t* m_lpOut = nullptr;
    std::uint32_t m_nOut = 0;
    std::uint32_t m_nLastOut = 0;
    bool m_bAnyOut = false;
};
