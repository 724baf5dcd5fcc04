/*
 * Streams a merged MIDI image to the system by converting it into event records, one buffer at a
 * time. Opening queues the first buffer, Play starts the stream and queues the second, and from
 * then on the callbacks read by the worker thread trigger each refill. The read position, the
 * current buffer index and the play state are shared by both threads and change under one lock
 * once the player is open. The last record of a buffer carries a callback flag; when that record
 * is the end event, the song is rewound and, if looping, started again.
 */
#include "common/MidiStream.h"

#include <cstdio>
#include <cstring>

#include "common/Log.h"

namespace {

// The mapper's answer once it had no output device to open: under Wine a second open after such
// a failure faults inside the system, so the stream is not opened again; 0 until then.
MMRESULT s_NoDeviceResult = MMSYSERR_NOERROR;

// These four codes mean that no output device is there. Other failures are not remembered, so a
// later player tries the open again.
bool IsNoDeviceResult(MMRESULT r)
{
    return r == MIDIERR_INVALIDSETUP || r == MIDIERR_NODEVICE || r == MMSYSERR_BADDEVICEID ||
           r == MMSYSERR_NODRIVER;
}

MMRESULT WINAPI OpenSystemStream(LPHMIDISTRM lphStream, LPUINT lpuDevice, DWORD cMidi, DWORD_PTR dwCallback,
                                 DWORD_PTR dwInstance, DWORD fdwOpen)
{
    if (s_NoDeviceResult != MMSYSERR_NOERROR) {
        *lphStream = nullptr;
        return s_NoDeviceResult;
    }
    const MMRESULT r = midiStreamOpen(lphStream, lpuDevice, cMidi, dwCallback, dwInstance, fdwOpen);
    if (IsNoDeviceResult(r))
        s_NoDeviceResult = r;
    return r;
}

// The entries are positional and must follow the field order of MidiStreamApi. Only the open goes
// through a wrapper.
const MidiStreamApi kSystemApi = {
    OpenSystemStream, midiStreamClose, midiStreamProperty, midiStreamOut, midiStreamRestart,
    midiStreamPause, midiStreamStop, midiOutPrepareHeader, midiOutUnprepareHeader, midiOutReset,
};

const MidiStreamApi* s_lpApi = &kSystemApi;

// The event word of a stream record: its low 24 bits hold a short message FF 2F 00 for the end.
constexpr std::uint32_t kEndEvent = 0x00002FFF;
constexpr std::uint32_t kEventFlags = 0xFF000000;

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

std::uint32_t GetLe32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Holds the lock for a scope, so every early return releases it. A critical section may be entered
// again by the thread that owns it, which lets OnPositionCallback call Halt, Play and Fill while
// it holds the lock.
class cLock
{
public:
    explicit cLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~cLock() { LeaveCriticalSection(&m_cs); }
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

} // namespace

const MidiStreamApi& SystemMidiStreamApi()
{
    return kSystemApi;
}

const MidiStreamApi* SetMidiStreamApi(const MidiStreamApi* lpApi)
{
    const MidiStreamApi* prev = s_lpApi;
    // Only the pointer is stored, so the table must live as long as it is installed. Players copy
    // its contents when they are constructed and do not depend on it afterwards.
    s_lpApi = lpApi ? lpApi : &kSystemApi;
    return prev;
}

const char* MidiErrorText(MMRESULT code)
{
    // One buffer per thread, because the owner and the worker may both be logging a failure. The
    // next call on the same thread overwrites the text.
    static thread_local char s_Text[512];
    if (!mciGetErrorStringA(code, s_Text, sizeof(s_Text)))
        std::snprintf(s_Text, sizeof(s_Text), "%u", unsigned(code));
    return s_Text;
}

DWORD WINAPI MidiStreamThread(LPVOID lpParam)
{
    cMidiStream* lpPlayer = static_cast<cMidiStream*>(lpParam);
    MSG msg;
    // The result is 0 at WM_QUIT and -1 on an error, and both end the loop. Other messages, such
    // as the WM_APP probe sent by Open, are dropped.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == MM_MOM_POSITIONCB)
            lpPlayer->OnPositionCallback(reinterpret_cast<const MIDIHDR*>(msg.lParam));
        else if (msg.message == MM_MOM_DONE)
            lpPlayer->OnBufferDone();
    }
    return 0;
}

cMidiStream::cMidiStream(const char* lpPath)
    : cSmfFile(lpPath), m_Api(*s_lpApi)
{
    // Must come before Open, whose Fill enters the lock and whose worker can use it as soon as
    // callbacks arrive.
    InitializeCriticalSection(&m_Lock);
    std::memset(m_Headers, 0, sizeof(m_Headers));
    std::memset(m_LastEvent, 0, sizeof(m_LastEvent));
    if (HasImage())
        Open();
}

cMidiStream::~cMidiStream()
{
    if (HasImage()) {
        if (m_hThread) {
            // The worker's queue exists since Open; it ends at WM_QUIT.
            while (!PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0) &&
                   WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT)
                Sleep(1);
            // The wait is made without holding the lock: the worker may need it to finish its last
            // callback, and holding it here would deadlock.
            WaitForSingleObject(m_hThread, INFINITE);
            CloseHandle(m_hThread);
            m_hThread = nullptr;
        }
        HMIDIOUT hOut = reinterpret_cast<HMIDIOUT>(m_hStream);
        // The reset makes the device give back queued buffers, which must happen before their
        // headers are unprepared; the stream is closed last.
        MMRESULT r = m_Api.OutReset(hOut);
        if (r != MMSYSERR_NOERROR)
            LogFailure("Reset", r);
        for (int i = 0; i < m_byBufferCount; ++i) {
            r = m_Api.OutUnprepareHeader(hOut, &m_Headers[i], sizeof(MIDIHDR));
            if (r != MMSYSERR_NOERROR)
                LogFailure("Unprepare", r);
        }
        r = m_Api.StreamClose(m_hStream);
        if (r != MMSYSERR_NOERROR)
            LogFailure("Close", r);
        m_hStream = nullptr;
    }
    DeleteCriticalSection(&m_Lock);
}

void cMidiStream::LogFailure(const char* lpStep, MMRESULT code) const
{
    ReportAndTrace("Midi %s %s %s", m_Name.c_str(), lpStep, MidiErrorText(code));
}

// The order matters: the buffers are ready before the worker starts, the worker's queue exists
// before the stream is opened with its thread id, and the time division is set before the first
// buffer is queued.
void cMidiStream::Open()
{
    m_nCurBuffer = 0;
    m_byBufferCount = kBufferCount;
    m_dwBufferSize = kBufferSize;
    for (int i = 0; i < kBufferCount; ++i) {
        m_Blocks[i].assign(kBufferSize, 0);
        std::memset(&m_Headers[i], 0, sizeof(MIDIHDR));
        m_Headers[i].lpData = reinterpret_cast<LPSTR>(m_Blocks[i].data());
        m_Headers[i].dwBufferLength = kBufferSize;
        m_Headers[i].dwUser = static_cast<DWORD_PTR>(i);
    }

    m_hThread = CreateThread(nullptr, 0, MidiStreamThread, this, 0, &m_dwThreadId);
    if (m_hThread) {
        // The stream posts its callbacks to the worker: its queue must exist first.
        while (!PostThreadMessageA(m_dwThreadId, WM_APP, 0, 0) &&
               WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT)
            Sleep(1);
    } else {
        m_dwThreadId = 0;
        LogFailure("Open", MMSYSERR_NOMEM);
    }

    UINT uDevice = MIDI_MAPPER;
    MMRESULT r = m_Api.StreamOpen(&m_hStream, &uDevice, 1, m_dwThreadId, reinterpret_cast<DWORD_PTR>(this),
                                  CALLBACK_THREAD);
    if (r != MMSYSERR_NOERROR) {
        // The player carries on with a null handle, and any error the later calls return is
        // logged.
        m_hStream = nullptr;
        LogFailure("Open", r);
    }

    MIDIPROPTIMEDIV prop;
    prop.cbStruct = sizeof(prop);
    // The division is stored high byte first in the file header: bytes 01 E0 give 256 + 224 = 480
    // ticks per quarter note.
    prop.dwTimeDiv = (DWORD(m_Image[12]) << 8) | m_Image[13];
    r = m_Api.StreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&prop), MIDIPROP_SET | MIDIPROP_TIMEDIV);
    if (r != MMSYSERR_NOERROR)
        LogFailure("Property", r);

    m_nReadPos = kImageEvents;
    m_nState = kStopped;
    Fill();
}

void cMidiStream::Fill()
{
    cLock lock(m_Lock);
    if (!HasImage() || m_nReadPos >= ImageEnd())
        return;
    MIDIHDR& hdr = m_Headers[m_nCurBuffer];
    // The system still owns a queued buffer, and Convert would clear it while it is being played.
    // The read position stays put, so a later callback can try again.
    if (hdr.dwFlags & MHDR_INQUEUE)
        return;
    m_nReadPos += Convert(m_nReadPos, hdr);
    MMRESULT r = m_Api.OutPrepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &hdr, sizeof(MIDIHDR));
    if (r != MMSYSERR_NOERROR)
        LogFailure("Prepare", r);
    r = m_Api.StreamOut(m_hStream, &hdr, sizeof(MIDIHDR));
    if (r != MMSYSERR_NOERROR)
        LogFailure("Out", r);
    // The index moves on only after a buffer was converted, so the two buffers are filled in turn:
    // 0, 1, 0.
    m_nCurBuffer = (m_nCurBuffer + 1) % m_byBufferCount;
}

bool cMidiStream::EventShort(std::uint32_t dwDelta, std::uint32_t dwEvent)
{
    // m_nOut never exceeds kBufferSize, so the subtraction cannot wrap. A buffer holds at most
    // 24000 / 12 = 2000 short records.
    if (kBufferSize - m_nOut < kEventSize)
        return false;
    std::uint8_t* p = m_lpOut + m_nOut;
    PutLe32(p, dwDelta);
    PutLe32(p + 4, 0);
    PutLe32(p + 8, dwEvent);
    m_nLastOut = m_nOut;
    m_bAnyOut = true;
    m_nOut += kEventSize;
    return true;
}

bool cMidiStream::EventLong(std::uint32_t dwDelta, std::uint8_t byStatus, const std::uint8_t* lpData,
                            std::uint32_t nData)
{
    std::uint32_t nParams = nData + 1;
    // Records must start on a 4-byte boundary, while the event word keeps the unpadded length.
    // With nData = 5, nParams is 6 and nPadded 8, so the record takes 20 bytes. The padding is
    // already zero because Convert clears the buffer.
    std::uint32_t nPadded = (nParams + 3) & ~3u;
    // The first test also keeps a huge nData, whose nData + 1 or padding could wrap to a small
    // number, from passing the second.
    if (nData > kBufferSize || kBufferSize - m_nOut < kEventSize + nPadded)
        return false;
    std::uint8_t* p = m_lpOut + m_nOut;
    PutLe32(p, dwDelta);
    PutLe32(p + 4, 0);
    PutLe32(p + 8, (std::uint32_t(MEVT_LONGMSG) << 24) | nParams);
    p[kEventSize] = byStatus;
    std::memcpy(p + kEventSize + 1, lpData, nData);
    m_nLastOut = m_nOut;
    m_bAnyOut = true;
    m_nOut += kEventSize + nPadded;
    return true;
}

bool cMidiStream::EventEnd(std::uint32_t dwDelta)
{
    // The high byte holds just the callback flag, so apart from it the record is a short message
    // that OnPositionCallback can compare with kEndEvent.
    return EventShort(dwDelta, MEVT_F_CALLBACK | kEndEvent);
}

bool cMidiStream::EventMeta(std::uint32_t dwDelta, std::uint32_t nPos, bool* lpWritten)
{
    // nPos is the FF byte; the type and length follow. A tempo change carries 3 data bytes.
    *lpWritten = false;
    const std::uint8_t* p = m_Image.data() + nPos;
    if (ImageEnd() - nPos >= 6 && p[1] == 0x51 && p[2] == 0x03) {
        // The tempo is three bytes, high byte first, in microseconds per quarter note: 07 A1 20
        // gives 500000, which is 120 beats per minute.
        std::uint32_t dwTempo = (std::uint32_t(p[3]) << 16) | (std::uint32_t(p[4]) << 8) | p[5];
        if (!EventShort(dwDelta, (std::uint32_t(MEVT_TEMPO) << 24) | dwTempo))
            return false;
        *lpWritten = true;
    }
    return true;
}

// Walks the image event by event, reading a delta time and then a status byte that decides the
// event's length and writer. It stops at the end event, at the end of the image, or before the
// first event that does not fit. The return value lets Fill move the read position exactly past
// what was handled. The caller holds the lock, as the output fields belong to the player.
std::uint32_t cMidiStream::Convert(std::uint32_t nReadPos, MIDIHDR& hdr)
{
    std::memset(hdr.lpData, 0, kBufferSize);
    m_lpOut = reinterpret_cast<std::uint8_t*>(hdr.lpData);
    m_nOut = 0;
    m_nLastOut = 0;
    m_bAnyOut = false;

    const std::uint8_t* lpImage = m_Image.data();
    const std::uint32_t nEnd = ImageEnd();
    std::uint32_t nPos = nReadPos;
    // Delta time of skipped events, added to the next record written, and where the run of
    // skipped events began: when the next record does not fit, the run is converted again with it
    // into the next buffer so that its time is not lost.
    std::uint64_t nCarry = 0;
    std::uint32_t nCarryStart = nPos;
    bool bCarrying = false;
    while (nPos < nEnd) {
        std::uint32_t dwDelta = 0;
        int n = ReadVarLen(lpImage + nPos, nEnd - nPos, &dwDelta);
        std::uint32_t nEvent = nPos + std::uint32_t(n);
        // A delta that cannot be read, or one with no event behind it, uses up the rest of the
        // image; records already written are still sent. The truncated events below are handled
        // the same way.
        if (n == 0 || nEvent >= nEnd) {
            nPos = nEnd;
            break;
        }
        std::uint64_t nTime = nCarry + dwDelta;
        // The sum is kept in 64 bits and limited here, so a long run of skipped events cannot wrap
        // to a short delay.
        std::uint32_t dwTime = nTime > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(nTime);
        std::uint8_t byStatus = lpImage[nEvent];
        std::uint32_t nAvail = nEnd - nEvent;
        std::uint32_t nSize = 0;
        bool bWritten = true;
        bool bFits = true;
        bool bEnd = false;
        if (byStatus == 0xF0 || byStatus == 0xF7) {
            std::uint32_t dwCount = 0;
            int nLen = ReadVarLen(lpImage + nEvent + 1, nAvail - 1, &dwCount);
            if (nLen == 0 || dwCount > nAvail - 1 - std::uint32_t(nLen)) {
                nPos = nEnd;
                break;
            }
            nSize = 1 + std::uint32_t(nLen) + dwCount;
            // The largest data count that fits is 23987: with the status byte that is 23988,
            // already a multiple of 4, and 12 more make 24000. One byte more pads to 23992 and
            // needs 24004.
            if (kEventSize + ((dwCount + 1 + 3) & ~3u) > kBufferSize || dwCount + 1 > 0x00FFFFFF) {
                // Larger than an empty buffer: never sent, and the song goes on after it.
                bWritten = false;
            } else {
                bFits = EventLong(dwTime, byStatus, lpImage + nEvent + 1 + nLen, dwCount);
            }
        } else if (byStatus == 0xFF) {
            std::uint32_t dwCount = 0;
            // The length follows the FF and type bytes, hence the offset of 2.
            int nLen = nAvail >= 2 ? ReadVarLen(lpImage + nEvent + 2, nAvail - 2, &dwCount) : 0;
            if (nLen == 0 || dwCount > nAvail - 2 - std::uint32_t(nLen)) {
                nPos = nEnd;
                break;
            }
            nSize = 2 + std::uint32_t(nLen) + dwCount;
            // Only the exact bytes FF 2F 00 end the song, as in the reader.
            if (lpImage[nEvent + 1] == 0x2F && lpImage[nEvent + 2] == 0x00) {
                bFits = EventEnd(dwTime);
                bEnd = true;
            } else {
                bFits = EventMeta(dwTime, nEvent, &bWritten);
            }
        } else if (byStatus >= 0xC0 && byStatus <= 0xDF) {
            if (nAvail < 2) {
                nPos = nEnd;
                break;
            }
            nSize = 2;
            bFits = EventShort(dwTime, byStatus | (std::uint32_t(lpImage[nEvent + 1]) << 8));
        } else {
            if (nAvail < 3) {
                nPos = nEnd;
                break;
            }
            nSize = 3;
            bFits = EventShort(dwTime, byStatus | (std::uint32_t(lpImage[nEvent + 1]) << 8) |
                                           (std::uint32_t(lpImage[nEvent + 2]) << 16));
        }
        if (!bFits) {
            // Example: a skipped text event with delta 96 starts at offset 500, and the note after
            // it, with delta 0, does not fit. Going back to 500 makes the next buffer skip the
            // text again and write the note with delta 96. Without a run, nPos already stands at
            // the delta of the event that did not fit.
            if (bCarrying)
                nPos = nCarryStart;
            break;
        }
        if (bWritten) {
            nCarry = 0;
            bCarrying = false;
        } else {
            if (!bCarrying)
                nCarryStart = nPos;
            bCarrying = true;
            // nTime already includes the earlier carry, so a run of skipped events adds up.
            nCarry = nTime;
        }
        nPos = nEvent + nSize;
        if (bEnd)
            break;
    }

    // The last record of the buffer tells the worker that the buffer has been played.
    if (m_bAnyOut) {
        // The event word lies 8 bytes into a record, after the delta and the stream id. Setting
        // the flag again on an end event changes nothing.
        std::uint8_t* lpWord = m_lpOut + m_nLastOut + 8;
        PutLe32(lpWord, GetLe32(lpWord) | MEVT_F_CALLBACK);
    }
    int nIndex = HeaderIndex(&hdr);
    // OnPositionCallback uses this offset to find the record that raised the callback.
    if (nIndex >= 0)
        m_LastEvent[nIndex] = m_nLastOut;
    hdr.dwBytesRecorded = m_nOut;
    hdr.dwFlags = 0;
    hdr.lpNext = nullptr;
    hdr.dwOffset = 0;
    std::memset(hdr.dwReserved, 0, sizeof(hdr.dwReserved));
    return nPos - nReadPos;
}

int cMidiStream::HeaderIndex(const MIDIHDR* lpHdr) const
{
    for (int i = 0; i < kBufferCount; ++i) {
        if (lpHdr == &m_Headers[i])
            return i;
    }
    return -1;
}

void cMidiStream::OnPositionCallback(const MIDIHDR* lpHdr)
{
    cLock lock(m_Lock);
    int nIndex = HeaderIndex(lpHdr);
    // A callback that was under way when the owner stopped the song is stale.
    if (nIndex < 0 || m_nState == kStopped)
        return;
    const MIDIHDR& hdr = m_Headers[nIndex];
    std::uint32_t nLast = m_LastEvent[nIndex];
    // An empty buffer has offset 0 and 0 recorded bytes, so 0 + 12 <= 0 fails and no event word is
    // read from it.
    if (nLast + kEventSize <= hdr.dwBytesRecorded) {
        // The callback flag was added by Convert and must be removed, or the comparison with
        // kEndEvent would never match.
        std::uint32_t dwEvent = GetLe32(m_Blocks[nIndex].data() + nLast + 8) & ~std::uint32_t(MEVT_F_CALLBACK);
        if ((dwEvent & kEventFlags) == 0 && dwEvent == kEndEvent) {
            // Halt rewinds and queues the song's opening again; Play then sees the stopped state,
            // restarts the stream and fills the other buffer.
            Halt(0);
            if (m_bLoop)
                Play(1);
            return;
        }
    }
    // The buffer that is next in turn may still be queued, in which case Fill does nothing and
    // OnBufferDone gets another chance when a buffer comes back.
    if (m_nReadPos < ImageEnd())
        Fill();
}

void cMidiStream::OnBufferDone()
{
    cLock lock(m_Lock);
    // Stopping also returns buffers. Without the state test those returns would queue further
    // parts of a song that has been halted.
    if (m_nState == kPlaying && m_nReadPos < ImageEnd())
        Fill();
}

void cMidiStream::Play(int bLoop)
{
    cLock lock(m_Lock);
    // Stored before the early return, so calling Play on a running song changes whether it loops
    // without restarting it.
    m_bLoop = bLoop;
    if (!HasImage() || m_nState == kPlaying)
        return;
    MMRESULT r = m_Api.StreamRestart(m_hStream);
    if (r != MMSYSERR_NOERROR)
        LogFailure("Restart", r);
    int nPrevious = m_nState;
    m_nState = kPlaying;
    // A pause leaves the queued buffers in place, so a resume needs no refill. After a stop only
    // one buffer is queued, and the Fill below adds the second.
    if (nPrevious == kPaused)
        return;
    if (m_nReadPos < ImageEnd())
        Fill();
}

void cMidiStream::Halt(int nMode)
{
    cLock lock(m_Lock);
    if (!HasImage())
        return;
    // Mode 0 acts in every state, so it also rewinds a paused song; any other mode matters only
    // while playing.
    if (nMode == 0) {
        MMRESULT r = m_Api.StreamStop(m_hStream);
        if (r != MMSYSERR_NOERROR)
            LogFailure("Stop", r);
        // The state and read position are set before Fill, which converts from m_nReadPos and so
        // queues the start of the song.
        m_nState = kStopped;
        m_nReadPos = kImageEvents;
        Fill();
    } else if (m_nState == kPlaying) {
        MMRESULT r = m_Api.StreamPause(m_hStream);
        if (r != MMSYSERR_NOERROR)
            LogFailure("Pause", r);
        m_nState = kPaused;
    }
}

int cMidiStream::GetState() const
{
    // The worker may be changing the state, so even this read takes the lock, which is mutable for
    // that reason.
    cLock lock(m_Lock);
    return m_nState;
}

std::uint32_t cMidiStream::GetReadPos() const
{
    cLock lock(m_Lock);
    return m_nReadPos;
}
