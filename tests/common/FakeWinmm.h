/*
 * Construction installs a table of static functions through SetMidiStreamApi, and destruction puts
 * the previous table back. The functions find the object through one static pointer, so only one
 * instance may live at a time. StreamOut splits the buffer into records and remembers the header;
 * the test later hands it back with PlayOut, or the player does so with Stop, and both post
 * messages to the thread id that Open received. The call log and the list of buffers are shared
 * between test and worker under one mutex.
 */
#pragma once
// Stands in for the WINMM stream functions of cMidiStream (SetMidiStreamApi) while it lives.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "common/MidiStream.h"

// One stream record as the player wrote it.
struct Rec
{
    std::uint32_t delta;
    // The event dword. Bit 31 marks a long event, whose parameter bytes follow and whose length is
    // in the low 24 bits.
    std::uint32_t word;
    // Includes the padding to a multiple of four, so a 5-byte block is held and compared as 8
    // bytes.
    std::string params;
    bool operator==(const Rec& o) const { return delta == o.delta && word == o.word && params == o.params; }
};

// GoogleTest prints records with this when a comparison fails. std::dec switches the stream back,
// or the size and later numbers would come out in hex.
inline std::ostream& operator<<(std::ostream& os, const Rec& r)
{
    return os << "{" << r.delta << ", 0x" << std::hex << r.word << std::dec << ", " << r.params.size() << " bytes}";
}

// Stands in for the WINMM stream functions: records every call, queues headers the way the system
// does (MHDR_INQUEUE until the test plays them), and posts the stream's callbacks to the worker.
class cFakeWinmm
{
public:
    struct Out
    {
        // Not owned. Stop looks at the flags of played headers too, so the header must outlive
        // later Stop calls.
        MIDIHDR* hdr;
        // Copied when the buffer is handed over, so refilling the buffer later does not change
        // what the test reads.
        std::vector<Rec> recs;
    };

    cFakeWinmm()
    {
        // Set before the table is installed, since the static functions go through this pointer
        // without a check. The destructor goes the opposite way for the same reason.
        s_lpThis = this;
        MidiStreamApi api = {Open, Close, Property, StreamOut, Restart, Pause, Stop, Prepare, Unprepare, Reset};
        m_Api = api;
        // The address of the table is handed over, so the table is a member and not the local api.
        m_lpPrev = SetMidiStreamApi(&m_Api);
    }
    ~cFakeWinmm()
    {
        SetMidiStreamApi(m_lpPrev);
        s_lpThis = nullptr;
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }
    std::vector<std::string> CallsFrom(std::size_t n)
    {
        std::vector<std::string> all = Calls();
        // A start beyond the end gives an empty list.
        return std::vector<std::string>(all.begin() + std::min(n, all.size()), all.end());
    }
    std::size_t CallCount()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls.size();
    }
    std::size_t OutCount()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Outs.size();
    }
    std::vector<Rec> Recs(std::size_t n)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Outs.at(n).recs;
    }
    // Waits until the call list has grown to n entries (the worker makes its calls on its thread).
    bool WaitCalls(std::size_t n)
    {
        // Gives up after 5000 sleeps, so a call that does not come fails the test instead of
        // hanging it.
        for (int i = 0; i < 5000; ++i) {
            if (CallCount() >= n)
                return true;
            Sleep(1);
        }
        return false;
    }
    // The device has played the buffer of Out call n: the header comes back and the callback of its
    // last record arrives at the worker.
    void PlayOut(std::size_t n)
    {
        MIDIHDR* hdr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            hdr = m_Outs.at(n).hdr;
            hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        }
        // Posted after MHDR_INQUEUE is cleared, so the worker finds the header already done when
        // the message arrives. The position callback goes ahead of MM_MOM_DONE.
        PostThreadMessageA(m_dwThread, MM_MOM_POSITIONCB, 0, reinterpret_cast<LPARAM>(hdr));
        PostThreadMessageA(m_dwThread, MM_MOM_DONE, 0, reinterpret_cast<LPARAM>(hdr));
    }
    // Headers come back at once instead of staying queued.
    void SetInstantDone(bool b) { m_bInstantDone = b; }
    void FailOpen(MMRESULT r) { m_OpenResult = r; }

    UINT m_uDevice = 0;
    DWORD m_dwThread = 0;
    DWORD m_dwFlags = 0;
    DWORD m_dwTimeDiv = 0;

private:
    static inline cFakeWinmm* s_lpThis = nullptr;

    void Call(const char* lpName)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(lpName);
    }

    static MMRESULT WINAPI Open(LPHMIDISTRM phms, LPUINT puDevice, DWORD, DWORD_PTR cb, DWORD_PTR, DWORD flags)
    {
        s_lpThis->Call("Open");
        s_lpThis->m_uDevice = *puDevice;
        s_lpThis->m_dwThread = DWORD(cb);
        s_lpThis->m_dwFlags = flags;
        // A failed open is still logged and its arguments kept, but the caller's handle stays
        // unwritten.
        if (s_lpThis->m_OpenResult)
            return s_lpThis->m_OpenResult;
        *phms = reinterpret_cast<HMIDISTRM>(0x5150);
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Close(HMIDISTRM)
    {
        s_lpThis->Call("Close");
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Property(HMIDISTRM, LPBYTE data, DWORD flags)
    {
        s_lpThis->Call("Property");
        if (flags == (MIDIPROP_SET | MIDIPROP_TIMEDIV))
            s_lpThis->m_dwTimeDiv = reinterpret_cast<MIDIPROPTIMEDIV*>(data)->dwTimeDiv;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI StreamOut(HMIDISTRM, LPMIDIHDR hdr, UINT)
    {
        Out out{hdr, {}};
        const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(hdr->lpData);
        // A record starts with three dwords: delta time, stream id, event. The stream id at offset
        // 4 is not kept.
        for (DWORD off = 0; off + 12 <= hdr->dwBytesRecorded;) {
            Rec r;
            std::memcpy(&r.delta, p + off, 4);
            std::memcpy(&r.word, p + off + 8, 4);
            std::uint32_t size = 12;
            if (r.word & 0x80000000) {
                std::uint32_t n = r.word & 0xFFFFFF;
                r.params.assign(reinterpret_cast<const char*>(p + off + 12), (n + 3) & ~3u);
                // The next record starts on a dword boundary: a length of 5 gives 12 + 8 = 20
                // bytes.
                size += (n + 3) & ~3u;
            }
            out.recs.push_back(r);
            off += size;
        }
        // Log entry, queue flag and buffer appear under one lock, so a test that has seen "Out" in
        // the log can use that buffer at once. Call() would lock the same mutex a second time,
        // hence the direct push_back.
        std::lock_guard<std::mutex> lock(s_lpThis->m_Mutex);
        s_lpThis->m_Calls.push_back("Out");
        // With instant done the header is not marked as queued, and no message is posted for it.
        if (!s_lpThis->m_bInstantDone)
            hdr->dwFlags |= MHDR_INQUEUE;
        s_lpThis->m_Outs.push_back(out);
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Restart(HMIDISTRM)
    {
        s_lpThis->Call("Restart");
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Pause(HMIDISTRM)
    {
        s_lpThis->Call("Pause");
        return MMSYSERR_NOERROR;
    }
    // Every queued header comes back, as the system returns them on a stop.
    static MMRESULT WINAPI Stop(HMIDISTRM)
    {
        std::lock_guard<std::mutex> lock(s_lpThis->m_Mutex);
        s_lpThis->m_Calls.push_back("Stop");
        for (Out& out : s_lpThis->m_Outs) {
            // Buffers already played are passed over, so their MM_MOM_DONE is not sent twice.
            // Unlike PlayOut, a stop sends no position callback.
            if (out.hdr->dwFlags & MHDR_INQUEUE) {
                out.hdr->dwFlags = (out.hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
                PostThreadMessageA(s_lpThis->m_dwThread, MM_MOM_DONE, 0, reinterpret_cast<LPARAM>(out.hdr));
            }
        }
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Prepare(HMIDIOUT, LPMIDIHDR hdr, UINT)
    {
        s_lpThis->Call("Prepare");
        hdr->dwFlags |= MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Unprepare(HMIDIOUT, LPMIDIHDR hdr, UINT)
    {
        s_lpThis->Call("Unprepare");
        hdr->dwFlags &= ~MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT WINAPI Reset(HMIDIOUT)
    {
        s_lpThis->Call("Reset");
        return MMSYSERR_NOERROR;
    }

    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
    std::vector<Out> m_Outs;
    MidiStreamApi m_Api;
    const MidiStreamApi* m_lpPrev;
    bool m_bInstantDone = false;
    MMRESULT m_OpenResult = MMSYSERR_NOERROR;
};


