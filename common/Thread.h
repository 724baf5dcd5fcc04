#pragma once
// Worker threads with a bounded stop: Exit asks the thread to end by posting WM_QUIT and, when it
// does not end within about 200 polls of 1 ms, terminates it.
#include <windows.h>

#include <atomic>
#include <list>

// The thread body; its result becomes the thread's exit code.
typedef unsigned(__stdcall* ThreadProc)(void* lpArg);

class cThread
{
public:
    cThread();
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Starts the thread through the C run time (default stack, running at once) and empties the
    // message list. 1 when it runs; 0 when it cannot be started or when the thread started before
    // is still running (its handle would otherwise be lost).
    int Start(ThreadProc lpProc, void* lpArg);
    // True when there is no thread or it was resumed.
    bool Resume();
    // Stops the thread: resumes it, posts WM_QUIT every millisecond until it has ended and
    // terminates it from the 200th poll on (never inside an exit-safe lock, below); then closes the
    // handle. Nothing when no thread is held. Returns the number of polls made (0 when the thread had
    // already ended).
    int Exit();
    // Waits, polling every millisecond, for the thread to end by itself; then closes the handle.
    void WaitClose();

    HANDLE Handle() const { return m_hThread; }
    DWORD Id() const { return m_nThreadId; }
    // True while a thread is held and has not ended.
    bool IsRunning() const;
    // Messages kept for the thread by its controller; each start empties the list.
    std::list<MSG>& MsgList() { return m_MsgList; }

    // Polls before Exit terminates a thread that does not end.
    static constexpr int kExitPollLimit = 200;

    // The longest time a forced end waits for the thread to let go of its exit-safe locks, in ms.
    static constexpr DWORD kExitSafeWaitMs = 1000;

private:
    void CloseThreadHandle();
    void EndByForce();

    DWORD m_nThreadId;
    HANDLE m_hThread;
    std::list<MSG> m_MsgList;
};

// What the program gives back for a thread that Exit ended by force: called on the stopping thread
// with the ended thread's id, while its handle is still open (no other thread can have that id
// yet). One hook per program; returns the hook installed before.
using ForcedEndHook = void (*)(DWORD nThreadId);
ForcedEndHook SetForcedEndHook(ForcedEndHook hook);

// A lock that a forced end never leaves held: cThread::Exit does not end a thread by force while
// it holds one, but lets it run on until it has let go (at most cThread::kExitSafeWaitMs; a thread
// still inside then is ended and the lock given back on its behalf). What is done under it must
// therefore be short: no file, no wait for another thread. A waiting thread spins (it holds
// nothing a forced end could leave behind). Only for objects of static storage duration: each
// one is listed at its construction and never taken off.
class cExitSafeLock
{
public:
    cExitSafeLock();
    cExitSafeLock(const cExitSafeLock&) = delete;
    cExitSafeLock& operator=(const cExitSafeLock&) = delete;

    void lock();
    void unlock();

    // Whether the thread of this id holds one of the program's exit-safe locks.
    static bool AnyHeldBy(DWORD nThreadId);
    // Gives back every exit-safe lock that the (ended) thread of this id still holds.
    static void ReleaseAllOf(DWORD nThreadId);

private:
    std::atomic<DWORD> m_nOwner{0};
    cExitSafeLock* m_lpNext = nullptr;
};

// The holder of the worker that reads a stage file while the calling thread keeps taking its
// messages. One global instance serves each program.
class cWorkerThread
{
public:
    cWorkerThread() = default;
    cWorkerThread(const cWorkerThread&) = delete;
    cWorkerThread& operator=(const cWorkerThread&) = delete;

    // Empties the pending list (the worker is expected to be stopped).
    void Init();
    int Start(ThreadProc lpProc, void* lpArg) { return m_Thread.Start(lpProc, lpArg); }
    int Exit() { return m_Thread.Exit(); }
    // Stops the thread and empties the pending list (at program exit).
    void Stop();

    // Waits for the worker while taking the calling thread's messages off its queue: dispatched
    // when bDispatch is set, dropped otherwise. 1 when the worker has ended; 0 when WM_QUIT was
    // taken: the worker is then stopped and the WM_QUIT message is kept in the pending list so
    // that the caller can post it again for its own loop.
    int WaitPumping(bool bDispatch);

    cThread& Thread() { return m_Thread; }
    std::list<MSG>& Pending() { return m_Pending; }

private:
    cThread m_Thread;
    std::list<MSG> m_Pending;
};
