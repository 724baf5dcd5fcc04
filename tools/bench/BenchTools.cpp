/*
 * Times work with the performance counter and sets it beside raw Win32 file operations on the same
 * bytes. Cold loads come from a second process: RunChild starts this same program, ChildLoad loads
 * the stage there and prints one line, and RunChild parses it from a pipe. ProjectTable writes its
 * files first, then times raw and record passes over them through g_Stage. Paths are relative, so
 * the work folder must be current and its subfolders made beforehand. Failures mostly end the
 * program through Fail.
 */
#include "tools/bench/BenchTools.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/ProjectData.h"
#include "project/Stage.h"

// The counter's zero point is arbitrary, so only the difference of two calls means anything.
double NowMs()
{
    static LARGE_INTEGER s_Freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(s_Freq.QuadPart);
}

// Takes the vector by value, so sorting leaves the caller's run order alone. An even count gives
// the upper middle value: of 4 times, index 2, the third smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void Fail(const char* lpWhat)
{
    // std::exit flushes stdout, so rows already printed survive, but it does not unwind the stack:
    // handles open in the callers are left to the system.
    std::fprintf(stderr, "kestrel_bench: %s\n", lpWhat);
    std::exit(1);
}

int ProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // At least 1, because FirstTouchMs divides by it.
    return std::max<int>(static_cast<int>(info.dwNumberOfProcessors), 1);
}

double FirstTouchMs(std::uint64_t nBytes, int nRuns)
{
    constexpr std::size_t kPage = 4096;
    // Rounds up to whole pages: 4097 bytes take 2.
    const std::size_t nPages = static_cast<std::size_t>((nBytes + kPage - 1) / kPage);
    const std::size_t nThreads = static_cast<std::size_t>(ProcessorCount());
    std::vector<double> times;
    for (int i = 0; i < nRuns; ++i) {
        // Committed memory gets its physical pages only at the first write, so each run needs a
        // new allocation; reused memory would already be resident.
        char* lpMem = static_cast<char*>(VirtualAlloc(nullptr, nPages * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!lpMem)
            Fail("first touch: cannot allocate");
        // The time includes starting and joining the threads, but not the allocation or the
        // release.
        const double t0 = NowMs();
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < nThreads; ++t) {
            threads.emplace_back([=] {
                // Neighbouring ranges share their bound, so no page is missed or touched twice: 10
                // pages on 4 threads split at 0, 2, 5, 7 and 10.
                for (std::size_t p = nPages * t / nThreads; p < nPages * (t + 1) / nThreads; ++p)
                    lpMem[p * kPage] = 1;
            });
        }
        for (std::thread& th : threads)
            th.join();
        times.push_back(NowMs() - t0);
        VirtualFree(lpMem, 0, MEM_RELEASE);
    }
    return Median(times);
}

std::uint64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A file that cannot be queried counts as 0 bytes, just like an empty one.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// One ReadFile of a whole file into a buffer of its size.
void RawRead(const std::string& path, std::vector<char>& buffer)
{
    // Opening comes before sizing, so a missing file fails here instead of passing as an empty
    // one.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Fail("raw read: cannot open");
    buffer.resize(static_cast<std::size_t>(FileSize(path)));
    DWORD nRead = 0;
    // One call's byte count is a DWORD, so a file of 4 GB or more ends in the failure below.
    if (!ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &nRead, nullptr) || nRead != buffer.size())
        Fail("raw read: short");
    CloseHandle(h);
}

// One fread of a whole file into a buffer of its size.
void RawFread(const std::string& path, std::vector<char>& buffer)
{
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        Fail("raw fread: cannot open");
    buffer.resize(static_cast<std::size_t>(FileSize(path)));
    const std::size_t nRead = std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
    if (nRead != buffer.size())
        Fail("raw fread: short");
}

// One WriteFile of a buffer to a new file.
void RawWrite(const std::string& path, const std::vector<char>& buffer)
{
    // CREATE_ALWAYS empties an existing file, so repeated runs can write to the same name.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Fail("raw write: cannot create");
    DWORD nWritten = 0;
    if (!WriteFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &nWritten, nullptr) ||
        nWritten != buffer.size())
        Fail("raw write: short");
    CloseHandle(h);
}

void PrintRow(const BenchRow& r)
{
    // A base time of 0 prints the ratio as 0.0 instead of dividing by zero.
    std::printf("%-26s %10.1f ms %10.2f ms  x %7.1f  (%s of %.1f MB)\n", r.lpName, r.dMs, r.dBaseMs,
                r.dBaseMs > 0 ? r.dMs / r.dBaseMs : 0.0, r.lpBase, static_cast<double>(r.nBytes) / 1048576.0);
    std::fflush(stdout);
}

int ChildLoad(const char* lpPath)
{
    PROCESS_MEMORY_COUNTERS before;
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    const double t0 = NowMs();
    const int bOk = g_Stage.LoadFromPath(lpPath);
    const double dMs = NowMs() - t0;
    // The peak covers the whole life of the process, which is why each measured load needs a new
    // one.
    PROCESS_MEMORY_COUNTERS after;
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    // RunChild parses these four fields in this order. The time arrives rounded to a tenth of a
    // millisecond.
    std::printf("%d %.1f %llu %llu\n", bOk, dMs, static_cast<unsigned long long>(after.PeakWorkingSetSize),
                static_cast<unsigned long long>(before.WorkingSetSize));
    return bOk ? 0 : 1;
}

// Runs this program with --child and reads its line.
bool RunChild(const std::string& path, double& dMs, std::uint64_t& nPeak, std::uint64_t& nBefore)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string cmd = "\"" + std::string(exe) + "\" --child \"" + path + "\"";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    // The security attributes made both pipe ends inheritable; the child should get only the write
    // end.
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    const BOOL bStarted = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the pipe.
    CloseHandle(hWrite);
    if (!bStarted) {
        CloseHandle(hRead);
        return false;
    }
    std::string out;
    char buf[256];
    DWORD n = 0;
    // Reads to the end before waiting for the process, since a child blocked on a full pipe would
    // never exit.
    while (ReadFile(hRead, buf, sizeof buf, &n, nullptr) && n > 0)
        out.append(buf, n);
    CloseHandle(hRead);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    int bOk = 0;
    unsigned long long peak = 0;
    unsigned long long before = 0;
    // On failure nPeak and nBefore stay untouched, but dMs may already be overwritten.
    if (std::sscanf(out.c_str(), "%d %lf %llu %llu", &bOk, &dMs, &peak, &before) != 4 || !bOk)
        return false;
    nPeak = peak;
    nBefore = before;
    return true;
}

FreshLoads RunFreshLoads(const std::string& path, int nFresh)
{
    FreshLoads fresh;
    for (int i = 0; i < nFresh; ++i) {
        double dMs = 0;
        std::uint64_t nPeak = 0;
        std::uint64_t nBefore = 0;
        if (!RunChild(path, dMs, nPeak, nBefore))
            Fail("a fresh load failed");
        fresh.vMs.push_back(dMs);
        // The two extremes may come from different children: peaks 310 and 300 with 6 and 5 before
        // give 305, more than either load's own 304 or 295.
        fresh.nPeakMax = std::max(fresh.nPeakMax, nPeak);
        fresh.nBeforeMin = std::min(fresh.nBeforeMin, nBefore);
    }
    return fresh;
}

void ProjectTable(const char* lpTitle, char cPrefix, int nSize, int nRuns,
                  const std::function<void(int, int, const std::string&, int)>& writeStage)
{
    std::vector<std::string> stagePaths;
    for (int i = 0; i < 20; ++i) {
        char name[MAX_PATH];
        std::snprintf(name, sizeof name, "data\\stgk\\%c%02d-1.stgk_890", cPrefix, i + 1);
        stagePaths.push_back(name);
        writeStage(nSize / 2, nSize / 8, name, i);
    }
    // Saved after the stages are written, and before the sizes are summed and the files read.
    if (!SaveProjectData())
        Fail("cannot write the project");
    std::vector<std::string> files = stagePaths;
    for (int t = 0; t < kDbTableCount; ++t)
        files.push_back(DbDataPath(static_cast<DbTableId>(t)));
    for (int t : {kPathSystem, kPathCommonPalette, kPathWorldMap, kPathPrjOption, kPathGValInfo})
        files.push_back(g_PathTable[t]);
    std::uint64_t nProject = 0;
    for (const std::string& path : files)
        nProject += FileSize(path);
    // The read pass fills these buffers and the write pass writes them out again, so it must run
    // first.
    std::vector<std::vector<char>> raws(files.size());
    const double dProjRawRead = TimeMedian(nRuns, [&] {
        for (std::size_t i = 0; i < files.size(); ++i)
            RawRead(files[i], raws[i]);
    });
    const double dProjRawWrite = TimeMedian(nRuns, [&] {
        for (std::size_t i = 0; i < files.size(); ++i)
            RawWrite("raw\\p" + std::to_string(i) + ".raw", raws[i]);
    });
    const double dProjLoad = TimeMedian(nRuns, [&] {
        if (!LoadProjectData())
            Fail("cannot load the project");
        for (const std::string& path : stagePaths) {
            if (!g_Stage.LoadFromPath(path.c_str()))
                Fail("cannot load a project stage");
        }
    });
    // Each stage is saved from a stage of its own; inheritance reads the palette of g_Stage, which
    // every stage of the project shares.
    std::vector<cStage> stages(stagePaths.size());
    // Loaded outside the timing, so the save row holds no reading.
    for (std::size_t i = 0; i < stagePaths.size(); ++i)
        stages[i].LoadFromPath(stagePaths[i].c_str());
    const double dProjSave = TimeMedian(nRuns, [&] {
        if (!SaveProjectData())
            Fail("cannot save the project");
        for (std::size_t i = 0; i < stagePaths.size(); ++i) {
            if (!stages[i].SaveToPath(stagePaths[i].c_str()))
                Fail("cannot save a project stage");
        }
    });
    std::printf("\n%s of 20 stages of %d x %d, %zu files, %.1f MB\n", lpTitle, nSize / 2, nSize / 8, files.size(),
                static_cast<double>(nProject) / 1048576.0);
    // The joined title is a temporary that lives until the end of this statement, long enough for
    // PrintRow.
    PrintRow({(std::string(lpTitle) + " load").c_str(), dProjLoad, dProjRawRead, "ReadFile", nProject});
    PrintRow({(std::string(lpTitle) + " save").c_str(), dProjSave, dProjRawWrite, "WriteFile", nProject});
}

namespace {
int s_nBoxesAnswered = 0;
} // namespace

int BenchAnswerBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    ++s_nBoxesAnswered;
    std::fprintf(stderr, "box: %s / %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    // The low four bits hold the button set, so icon flags do not matter: MB_YESNO with
    // MB_ICONQUESTION is 0x24, masked to 4, and gets IDNO.
    return (uType & 0xF) == MB_YESNO || (uType & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
}

int BenchBoxesAnswered()
{
    return s_nBoxesAnswered;
}
