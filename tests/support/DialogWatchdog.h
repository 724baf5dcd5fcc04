#pragma once
// A guard for window tests: while it lives, a thread of its own watches the dialogs of the thread
// that made it. Once the time is up since its open dialogs last changed (one opened or closed), it
// ends every dialog of that thread still open (EndDialog with 0) and counts them, so that a dialog
// which a test failed to close never waits for a person. The time is scaled for a small machine
// (tests/support/WaitScale.h), where a whole window test takes longer. The destructor stops and
// joins the thread.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class cDialogWatchdog
{
public:
    explicit cDialogWatchdog(DWORD nTimeoutMs = 15000);
    ~cDialogWatchdog();
    cDialogWatchdog(const cDialogWatchdog&) = delete;
    cDialogWatchdog& operator=(const cDialogWatchdog&) = delete;

    // The number of dialogs the watchdog had to end.
    int Ended() const { return static_cast<int>(m_nEnded); }
    // The captions of the dialogs it ended, in the order it ended them, quoted and separated by
    // commas, for a failure to say what was left open.
    std::string EndedCaptions() const;

private:
    static DWORD WINAPI Run(void* lpArg);

    DWORD m_nTimeoutMs;
    DWORD m_nThreadId;
    HANDLE m_hStop = nullptr;
    HANDLE m_hThread = nullptr;
    volatile LONG m_nEnded = 0;
    mutable std::mutex m_Lock;
    std::vector<std::string> m_EndedCaptions;
};
