#pragma once
// Facts about the machine for the system report and for version-dependent choices.
#include <windows.h>

#include <cstdint>

// The running Windows version's name into lpName (256 bytes, may be null), completed with
// "%s %s PID %d Build %d" (name, service pack, platform id, build); the major and minor versions
// into the optional outputs (Win32s and Windows 9x report major 1).
void GetWindowsName(char* lpName, int* lpMajor, int* lpMinor);
// The name of a given version record (the table of GetWindowsName), for tests of every platform.
void WindowsNameFromVersion(const OSVERSIONINFOA& info, char* lpName, int* lpMajor, int* lpMinor);

// 1 when the running version is exactly major.minor.
int IsWindowsVersion(int nMajor, int nMinor);
// 1 when the running version is major.minor or later.
int IsWindowsAtLeast(int nMajor, int nMinor);

void FillMemoryStatus(MEMORYSTATUS* lpStatus);
// Available physical memory in bytes (from the source set below, the system by default).
std::uint64_t GetAvailPhysMem();
// Replaces the available-memory query (tests give a fixed figure); null restores the system's.
typedef std::uint64_t (*AvailPhysMemSource)();
void SetAvailPhysMemSource(AvailPhysMemSource lpSource);

struct CpuInfo
{
    char szBrand[256];
    char szVendor[256];
    double dClockHz;
};

// Vendor and brand texts (empty where the processor does not give them) and the clock.
void GetCpuName(CpuInfo* lpInfo);
// The processor clock in hertz: busy-waits one second against the time-stamp counter.
double MeasureCpuMhz();
// Replaces the clock measurement (tests, which must not busy-wait); null restores it.
typedef double (*CpuClockSource)();
CpuClockSource SetCpuClockSource(CpuClockSource source);

// Bytes available to the caller on the folder's drive (null: current drive), capped at
// 2147483647; 0 when the query is missing or fails.
std::int32_t GetDiskFreeBytes(const char* lpFolder);
// The cap applied to a byte count.
std::int32_t CapDiskBytes(std::uint64_t nBytes);
