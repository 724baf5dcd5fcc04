#pragma once
// Timing, raw file reads and writes and fresh-process loads that the record layer tables of
// kestrel_bench share (BenchMain.cpp, VariedStage.cpp).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

double NowMs();
double Median(std::vector<double> v);
// The median of nRuns timings of f, in ms.
template <class F>
double TimeMedian(int nRuns, F&& f)
{
    std::vector<double> times;
    for (int i = 0; i < nRuns; ++i) {
        const double t0 = NowMs();
        f();
        times.push_back(NowMs() - t0);
    }
    return Median(times);
}

// The message box hook of the game runs: prints the box to stderr and answers No to a question,
// OK otherwise; BenchBoxesAnswered counts them.
int BenchAnswerBox(HWND hWnd, const char* lpText, const char* lpCaption, UINT uType);
int BenchBoxesAnswered();

// Prints "kestrel_bench: WHAT" and ends the program with 1.
[[noreturn]] void Fail(const char* lpWhat);
std::uint64_t FileSize(const std::string& path);
// One ReadFile of a whole file into a buffer of its size.
void RawRead(const std::string& path, std::vector<char>& buffer);
// One fread of a whole file into a buffer of its size.
void RawFread(const std::string& path, std::vector<char>& buffer);
// One WriteFile of a buffer to a new file.
void RawWrite(const std::string& path, const std::vector<char>& buffer);
// Runs "kestrel_bench --child PATH" (one stage load in a fresh process) and reads its figures:
// the load time, the peak working set and the working set before the load (bytes).
bool RunChild(const std::string& path, double& dMs, std::uint64_t& nPeak, std::uint64_t& nBefore);
// The figures of nFresh loads of a stage, each in a fresh process (RunChild): the load times, the
// largest peak working set and the least working set before a load. Ends the program when a load
// fails.
struct FreshLoads
{
    std::vector<double> vMs;
    std::uint64_t nPeakMax = 0;
    std::uint64_t nBeforeMin = ~0ull;
};
FreshLoads RunFreshLoads(const std::string& path, int nFresh);
// The "--child" mode: loads one stage into g_Stage and prints "ok ms peak before".
int ChildLoad(const char* lpPath);

// The time of the first write to every 4 KB page of nBytes of memory fresh from the system
// (VirtualAlloc), the pages split among all the processors' threads: the median of nRuns, each on
// memory of its own. A floor under any load that holds that many bytes it did not hold before.
double FirstTouchMs(std::uint64_t nBytes, int nRuns);
int ProcessorCount();

// A row of a record layer table: a time next to the time of a raw operation on the same bytes.
struct BenchRow
{
    const char* lpName;
    double dMs;
    double dBaseMs;
    const char* lpBase;
    std::uint64_t nBytes;
};
void PrintRow(const BenchRow& r);

// The project table: its data\ files and 20 stages of nSize / 2 x nSize / 8, written by
// writeStage(width, height, path, index) as data\stgk\<cPrefix>NN-1.stgk_890 (all with one
// stage palette), loaded and saved whole; prints the title, its size and the two rows.
void ProjectTable(const char* lpTitle, char cPrefix, int nSize, int nRuns,
                  const std::function<void(int, int, const std::string&, int)>& writeStage);
