#include "tests/support/DialogWatchdog.h"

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

DWORD WINAPI cDialogWatchdog::Run(void* lpArg)
{
    cDialogWatchdog* self = static_cast<cDialogWatchdog*>(lpArg);
    // After the first end, look again every second until the guard goes.
    DWORD wait = self->m_nTimeoutMs;
    while (WaitForSingleObject(self->m_hStop, wait) == WAIT_TIMEOUT) {
        EnumThreadWindows(
            self->m_nThreadId,
            [](HWND h, LPARAM lp) -> BOOL {
                char cls[16] = "";
                GetClassNameA(h, cls, sizeof(cls));
                if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h)) {
                    EndDialog(h, 0);
                    InterlockedIncrement(&reinterpret_cast<cDialogWatchdog*>(lp)->m_nEnded);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(self));
        wait = 1000;
    }
    return 0;
}
