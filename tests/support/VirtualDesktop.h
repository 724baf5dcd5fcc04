#pragma once
// Full-screen and 8- and 16-bit display modes: the plain test desktop (Xvfb at 1024 x 768) offers
// none of them, a Wine virtual desktop of 1024 x 768 offers 640 x 480 at 8, 16 and 32 bits. A test
// executable starts itself again inside such a desktop with a filter naming the suites that need
// it, and reads their result; those suites skip themselves outside it.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

// Set in the environment of the run inside the virtual desktop.
inline bool InVirtualDesktop()
{
    const char* lpValue = std::getenv("KESTREL_IN_DESKTOP");
    return lpValue && std::strcmp(lpValue, "1") == 0;
}

// Runs this executable with the gtest filter inside a fresh Wine virtual desktop and checks that
// some test ran there and none failed. Skips when already inside one.
inline void RunInVirtualDesktop(const std::string& filter, DWORD nTimeoutMs = 300000)
{
    if (InVirtualDesktop())
        GTEST_SKIP() << "already inside the virtual desktop";
    char szSelf[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, szSelf, sizeof(szSelf)), 0u);
    cTempDir dir;
    const std::string xml = dir.File("desktop.xml");
    const std::string command = "explorer.exe /desktop=KestrelTest" + std::to_string(GetCurrentProcessId()) +
                                ",1024x768 \"" + szSelf + "\" --gtest_filter=" + filter + " \"--gtest_output=xml:" +
                                xml + "\"";
    std::string buffer = command;
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    // The desktop and the run inside it belong to one job, so a run that does not end is ended
    // with everything it started instead of holding the test's output open.
    HANDLE hJob = CreateJobObjectA(nullptr, nullptr);
    SetEnvironmentVariableA("KESTREL_IN_DESKTOP", "1");
    const BOOL bStarted = CreateProcessA(nullptr, &buffer[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                         nullptr, &si, &pi);
    SetEnvironmentVariableA("KESTREL_IN_DESKTOP", nullptr);
    ASSERT_TRUE(bStarted) << command;
    if (hJob)
        AssignProcessToJobObject(hJob, pi.hProcess);
    ResumeThread(pi.hThread);
    const DWORD dwWait = WaitForSingleObject(pi.hProcess, nTimeoutMs);
    if (dwWait != WAIT_OBJECT_0) {
        if (hJob)
            TerminateJobObject(hJob, 1);
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (hJob)
        CloseHandle(hJob);
    ASSERT_EQ(dwWait, WAIT_OBJECT_0) << "the virtual desktop run did not end";
    const std::string result = ReadFileBytes(xml);
    ASSERT_NE(result.find("<testsuites tests=\""), std::string::npos) << "no result from " << command;
    EXPECT_EQ(result.find("<testsuites tests=\"0\""), std::string::npos);
    EXPECT_EQ(result.find("<failure"), std::string::npos) << result;
}
