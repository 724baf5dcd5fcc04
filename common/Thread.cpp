#include "common/Thread.h"

#include <process.h>

#include "common/Log.h"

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
            // Termination completes asynchronously: give it a bounded moment before the handle
            // goes.
            if (TerminateThread(m_hThread, 0))
                WaitForSingleObject(m_hThread, 1000);
            break;
        }
    }
    WriteErrorLog("Exit D");
    CloseThreadHandle();
    WriteErrorLog("Exit E");
    return nPolls;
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
