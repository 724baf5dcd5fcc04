/*
 * Queries Windows and the processor for version, memory, clock and disk figures. The version
 * functions share RunningVersion, which asks the system anew on each call, and the naming table
 * works on a record passed in. The memory and clock queries first look at a replaceable source
 * pointer and go to the machine when it is null.
 */
#include "common/SysInfo.h"

#include <intrin.h>

#include <atomic>
#include <cstring>

#include "common/StrUtil.h"

namespace {
std::atomic<CpuClockSource> s_ClockSource{nullptr};
}

void WindowsNameFromVersion(const OSVERSIONINFOA& info, char* lpName, int* lpMajor, int* lpMinor)
{
    int major = static_cast<int>(info.dwMajorVersion);
    int minor = static_cast<int>(info.dwMinorVersion);
    char name[256];
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        FormatBounded(name, sizeof(name), "%s", "Windows 3.1");
        major = 1;
        minor = 0;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (minor == 0 || minor == 10 || minor == 90) {
            FormatBounded(name, sizeof(name), "%s",
                          minor == 0 ? "Windows 95" : minor == 10 ? "Windows 98" : "Windows Me");
            // Changes the reported major after the name is chosen: version 4.10 gives "Windows 98"
            // with major 1 and minor 10. An unknown minor keeps the real major.
            major = 1;
        } else {
            FormatBounded(name, sizeof(name), "Windows ？ (%d.%d)", major, minor);
        }
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major == 3)
            FormatBounded(name, sizeof(name), "%s", "Windows NT 3.51");
        else if (major == 4)
            FormatBounded(name, sizeof(name), "%s", "Windows NT 4.0");
        else if (major == 5 && minor <= 2)
            FormatBounded(name, sizeof(name), "%s",
                          minor == 0 ? "Windows 2000" : minor == 1 ? "Windows XP"
                                                                   : "Windows XP Professional x64 Edition ?");
        else if (major == 6 && minor <= 3) {
            // Indexed by the minor version, so the table and the limit of 3 in the condition above
            // must change together.
            static const char* const kNames[] = {"Windows Vista", "Windows 7", "Windows 8.0？", "Windows 8.1？"};
            FormatBounded(name, sizeof(name), "%s", kNames[minor]);
        } else if (major == 6)
            FormatBounded(name, sizeof(name), "Windows 8.X？ (%d,%d)", major, minor);
        else if (major == 10)
            FormatBounded(name, sizeof(name), "Windows 10.%d？", minor);
        else
            FormatBounded(name, sizeof(name), "Windows ？ (%d.%d)", major, minor);
        break;
    default:
        FormatBounded(name, sizeof(name), "Windows ？ (%d.%d)", major, minor);
        break;
    }
    // lpName must have room for 256 bytes, whatever the caller's buffer is. An empty service pack
    // leaves two spaces before "PID".
    if (lpName)
        FormatBounded(lpName, 256, "%s %s PID %d Build %d", name, info.szCSDVersion,
                      static_cast<int>(info.dwPlatformId), static_cast<int>(info.dwBuildNumber));
    if (lpMajor)
        *lpMajor = major;
    if (lpMinor)
        *lpMinor = minor;
}

static OSVERSIONINFOA RunningVersion()
{
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The size field must be set before this call. From Windows 8.1 on, the system reports 6.2 to
    // a program whose manifest does not declare support for the newer version.
    GetVersionExA(&info);
#pragma GCC diagnostic pop
    return info;
}

void GetWindowsName(char* lpName, int* lpMajor, int* lpMinor)
{
    WindowsNameFromVersion(RunningVersion(), lpName, lpMajor, lpMinor);
}

int IsWindowsVersion(int nMajor, int nMinor)
{
    OSVERSIONINFOA info = RunningVersion();
    // Compares the raw numbers, not those of GetWindowsName: Windows 98 is 4.10 here but 1.10
    // there.
    return static_cast<int>(info.dwMajorVersion) == nMajor && static_cast<int>(info.dwMinorVersion) == nMinor;
}

int IsWindowsAtLeast(int nMajor, int nMinor)
{
    OSVERSIONINFOA info = RunningVersion();
    int major = static_cast<int>(info.dwMajorVersion);
    int minor = static_cast<int>(info.dwMinorVersion);
    // The minor version counts just when the majors are equal, so 10.0 passes a test for 6.1.
    return major > nMajor || (major == nMajor && minor >= nMinor);
}

void FillMemoryStatus(MEMORYSTATUS* lpStatus)
{
    std::memset(lpStatus, 0, sizeof(*lpStatus));
    lpStatus->dwLength = sizeof(*lpStatus);
    GlobalMemoryStatus(lpStatus);
}

namespace {
AvailPhysMemSource s_lpAvailPhysMem = nullptr;
} // namespace

void SetAvailPhysMemSource(AvailPhysMemSource lpSource)
{
    s_lpAvailPhysMem = lpSource;
}

std::uint64_t GetAvailPhysMem()
{
    if (s_lpAvailPhysMem)
        return s_lpAvailPhysMem();
    MEMORYSTATUS status;
    FillMemoryStatus(&status);
    return status.dwAvailPhys;
}

void GetCpuName(CpuInfo* lpInfo)
{
    // The zero fill also terminates both texts, since the copies below write 12 and 48 bytes
    // without a NUL.
    std::memset(lpInfo, 0, sizeof(*lpInfo));
    int regs[4]; // eax, ebx, ecx, edx
    __cpuid(regs, 0);
    // CPUID leaf 0 spells the vendor in the order ebx, edx, ecx, hence the indexes 1, 3, 2.
    std::memcpy(lpInfo->szVendor + 0, &regs[1], 4);
    std::memcpy(lpInfo->szVendor + 4, &regs[3], 4);
    std::memcpy(lpInfo->szVendor + 8, &regs[2], 4);
    __cpuid(regs, static_cast<int>(0x80000000u));
    // Leaf 0x80000000 returns the highest extended leaf. The brand takes leaves 0x80000002 to
    // 0x80000004, 16 bytes each, and stays empty unless all three exist.
    if (static_cast<unsigned int>(regs[0]) >= 0x80000004u) {
        for (int leaf = 0; leaf < 3; ++leaf) {
            __cpuid(regs, static_cast<int>(0x80000002u) + leaf);
            std::memcpy(lpInfo->szBrand + leaf * 16, regs, 16);
        }
    }
    // Blocks for about a second unless a clock source is set.
    lpInfo->dClockHz = MeasureCpuMhz();
}

CpuClockSource SetCpuClockSource(CpuClockSource source)
{
    // Returns the previous source, so a caller can put it back afterwards.
    return s_ClockSource.exchange(source);
}

double MeasureCpuMhz()
{
    // Loaded once, so the pointer tested is the one called even if another thread replaces it.
    if (CpuClockSource source = s_ClockSource.load())
        return source();
    LARGE_INTEGER t0, t1, t2, freq;
    QueryPerformanceCounter(&t0);
    QueryPerformanceCounter(&t1);
    unsigned long long c0 = __rdtsc();
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x2E8 is
    // 1000.
    while (GetTickCount() - start < 1000) {
    }
    QueryPerformanceCounter(&t2);
    unsigned long long c1 = __rdtsc();
    QueryPerformanceFrequency(&freq);
    // t1 - t0 is the cost of one counter call and is taken off the measured interval. With a
    // frequency of 10,000,000, an elapsed count of 10,000,000 is one second, so 3,000,000,000
    // cycles give 3e9.
    double elapsed = static_cast<double>((t2.QuadPart - t1.QuadPart) - (t1.QuadPart - t0.QuadPart));
    if (elapsed <= 0 || freq.QuadPart == 0)
        return 0.0;
    return static_cast<double>(c1 - c0) / (elapsed / static_cast<double>(freq.QuadPart));
}

std::int32_t CapDiskBytes(std::uint64_t nBytes)
{
    // Compared before narrowing, because 0x80000000 and above would not fit the signed result.
    return nBytes >= 0x80000000ull ? 2147483647 : static_cast<std::int32_t>(nBytes);
}

std::int32_t GetDiskFreeBytes(const char* lpFolder)
{
    typedef BOOL(WINAPI * GetDiskFreeSpaceExAProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel)
        return 0;
    // Looked up at run time, so the program does not need the export in order to start. kernel32
    // is already loaded and GetModuleHandleA adds no reference, so nothing is released.
    auto proc = reinterpret_cast<GetDiskFreeSpaceExAProc>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")));
    if (!proc)
        return 0;
    ULARGE_INTEGER avail, total, freeBytes;
    if (!proc(lpFolder, &avail, &total, &freeBytes))
        return 0;
    // A full drive also gives 0, so callers cannot tell it from a failed query.
    return CapDiskBytes(avail.QuadPart);
}
