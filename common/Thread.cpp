#include "common/Thread.h"

#include <process.h>

#include "common/Log.h"

namespace {
ForcedEndHook s_ForcedEndHook = nullptr;
// Every exit-safe lock of the program, newest first.
std::atomic<cExitSafeLock*> s_lpFirstLock{nullptr};
} // namespace

ForcedEndHook SetForcedEndHook(ForcedEndHook hook)
{
    const ForcedEndHook previous = s_ForcedEndHook;
    s_ForcedEndHook = hook;
    return previous;
}

cExitSafeLock::cExitSafeLock()
{
    cExitSafeLock* lpFirst = s_lpFirstLock.load();
    do {
        m_lpNext = lpFirst;
    } while (!s_lpFirstLock.compare_exchange_weak(lpFirst, this));
}

void cExitSafeLock::lock()
{
    const DWORD nSelf = GetCurrentThreadId();
    for (int nTries = 0;; ++nTries) {
        DWORD nFree = 0;
        if (m_nOwner.compare_exchange_strong(nFree, nSelf))
            return;
        // The holder does little under the lock: a few turns of yielding, then 1 ms sleeps.
        if (nTries < 64)
            SwitchToThread();
        else
            Sleep(1);
    }
}

void cExitSafeLock::unlock()
{
    m_nOwner.store(0);
}

bool cExitSafeLock::AnyHeldBy(DWORD nThreadId)
{
    for (const cExitSafeLock* lpLock = s_lpFirstLock.load(); lpLock; lpLock = lpLock->m_lpNext)
        if (lpLock->m_nOwner.load() == nThreadId)
            return true;
    return false;
}

void cExitSafeLock::ReleaseAllOf(DWORD nThreadId)
{
    for (cExitSafeLock* lpLock = s_lpFirstLock.load(); lpLock; lpLock = lpLock->m_lpNext) {
        DWORD nHeld = nThreadId;
        lpLock->m_nOwner.compare_exchange_strong(nHeld, 0);
    }
}

cThread::cThread() : m_nThreadId(0), m_hThread(nullptr) {}

cThread::~cThread()
{
    Exit();
}

bool cThread::IsRunning() const
{
    return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT;
}

void cThread::CloseThreadHandle()
{
    if (m_hThread)
        CloseHandle(m_hThread);
    m_hThread = nullptr;
}

int cThread::Start(ThreadProc lpProc, void* lpArg)
{
    if (IsRunning())
        return 0;
    CloseThreadHandle();
    m_MsgList.clear();
    unsigned nId = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, lpProc, lpArg, 0, &nId);
    if (h == 0) {
        m_nThreadId = 0;
        return 0;
    }
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadId = nId;
    return 1;
}

bool cThread::Resume()
{
    if (!m_hThread)
        return true;
    return ResumeThread(m_hThread) != static_cast<DWORD>(-1);
}

int cThread::Exit()
{
    if (!m_hThread)
        return 0;
    // A thread suspended more than once needs one resume per suspension; the count is bounded by
    // the system's own limit, and a failing resume ends the loop (the poll below is bounded anyway).
    for (int i = 0; i < MAXIMUM_SUSPEND_COUNT; ++i) {
        DWORD nPrev = ResumeThread(m_hThread);
        if (nPrev == static_cast<DWORD>(-1) || nPrev <= 1)
            break;
    }
    WriteErrorLog("Exit A");
    PostThreadMessageA(m_nThreadId, WM_QUIT, 0, 0);
    WriteErrorLog("Exit B");
    WriteErrorLog("Exit C");
    int nPolls = 0;
    while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) {
        Sleep(1);
        PostThreadMessageA(m_nThreadId, WM_QUIT, 0, 0);
        ++nPolls;
        if (nPolls >= kExitPollLimit) {
            EndByForce();
            break;
        }
    }
    WriteErrorLog("Exit D");
    CloseThreadHandle();
    WriteErrorLog("Exit E");
    return nPolls;
}

void cThread::EndByForce()
{
    // Each look is taken with the thread stopped, so that it cannot take an exit-safe lock between
    // the look and the end (SuspendThread returns before the thread has stopped; reading its
    // registers waits until it has).
    const DWORD nStart = GetTickCount();
    for (;;) {
        if (SuspendThread(m_hThread) == static_cast<DWORD>(-1))
            break;
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(m_hThread, &context);
        if (!cExitSafeLock::AnyHeldBy(m_nThreadId) || GetTickCount() - nStart >= kExitSafeWaitMs)
            break;
        ResumeThread(m_hThread);
        Sleep(1);
    }
    // Termination completes asynchronously: give it a bounded moment before the handle goes.
    if (TerminateThread(m_hThread, 0))
        WaitForSingleObject(m_hThread, 1000);
    cExitSafeLock::ReleaseAllOf(m_nThreadId);
    if (s_ForcedEndHook)
        s_ForcedEndHook(m_nThreadId);
}

void cThread::WaitClose()
{
    if (!m_hThread)
        return;
    while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT)
        Sleep(1);
    CloseThreadHandle();
}

void cWorkerThread::Init()
{
    m_Pending.clear();
}

void cWorkerThread::Stop()
{
    m_Thread.Exit();
    m_Pending.clear();
}

int cWorkerThread::WaitPumping(bool bDispatch)
{
    while (m_Thread.IsRunning()) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sleep until the worker ends or a message arrives, instead of spinning.
            HANDLE hThread = m_Thread.Handle();
            if (hThread)
                MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            WriteErrorLog("msg.message == WM_QUIT");
            m_Thread.Exit();
            m_Pending.push_back(msg);
            return 0;
        }
        if (bDispatch) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return 1;
}
