#include "tests/support/DialogWatchdog.h"

#include <vector>

#include "tests/support/WaitScale.h"

cDialogWatchdog::cDialogWatchdog(DWORD nTimeoutMs)
    : m_nTimeoutMs(ScaledWait(nTimeoutMs)), m_nThreadId(GetCurrentThreadId())
{
    m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hThread = CreateThread(nullptr, 0, &cDialogWatchdog::Run, this, 0, nullptr);
}

cDialogWatchdog::~cDialogWatchdog()
{
    if (m_hStop)
        SetEvent(m_hStop);
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    if (m_hStop)
        CloseHandle(m_hStop);
}

namespace {
// The visible dialogs of a thread, in the order the system lists them.
std::vector<HWND> VisibleDialogs(DWORD nThreadId)
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        nThreadId,
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[16] = "";
            GetClassNameA(h, cls, sizeof(cls));
            if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h))
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}
} // namespace

DWORD WINAPI cDialogWatchdog::Run(void* lpArg)
{
    cDialogWatchdog* self = static_cast<cDialogWatchdog*>(lpArg);
    // The time counts from the last change of the thread's open dialogs (one opened or closed): a
    // test that goes on opening and closing its dialogs on a slow machine is not cut off, a dialog
    // left open with nothing else happening is. After the first end, look again every second until
    // the guard goes.
    std::vector<HWND> seen = VisibleDialogs(self->m_nThreadId);
    DWORD nSince = GetTickCount();
    bool bEnded = false;
    while (WaitForSingleObject(self->m_hStop, 250) == WAIT_TIMEOUT) {
        std::vector<HWND> now = VisibleDialogs(self->m_nThreadId);
        if (now != seen) {
            seen = now;
            if (!bEnded)
                nSince = GetTickCount();
        }
        if (GetTickCount() - nSince < (bEnded ? 1000 : self->m_nTimeoutMs))
            continue;
        for (HWND h : now) {
            char caption[256] = "";
            GetWindowTextA(h, caption, sizeof(caption));
            {
                std::lock_guard<std::mutex> lock(self->m_Lock);
                self->m_EndedCaptions.push_back(caption);
            }
            // Counted before the end: the dialog's thread reads the count as soon as its dialog
            // returns, maybe before this thread runs again.
            InterlockedIncrement(&self->m_nEnded);
            EndDialog(h, 0);
        }
        bEnded = true;
        nSince = GetTickCount();
    }
    return 0;
}

std::string cDialogWatchdog::EndedCaptions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::string list;
    for (const std::string& caption : m_EndedCaptions)
        list += (list.empty() ? "\"" : ", \"") + caption + "\"";
    return list;
}
