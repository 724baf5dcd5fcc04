/*
 * Runs a caller's work again and again in one process and prints the memory held after each pass,
 * so that growth from round to round shows in the table. A program first calls EnterSampleProject,
 * after which relative paths resolve inside the sample folder, and then hands its work to
 * RunRounds. Boxes met on the way go to AnswerBox, which shares a counter with RunRounds.
 */
#include "tools/memrun/MemRun.h"

#include <psapi.h>

#include <cstring>

#include "common/SmallHeap.h"
#include "tools/sample/SampleProject.h"

namespace {
// Never reset, so boxes answered before RunRounds starts also appear in its closing line.
int s_nBoxes = 0;
}

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    return GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)) ? pmc.PagefileUsage : 0;
}

int RunRounds(const char* lpTitle, int nRounds, const std::function<bool()>& round)
{
    std::printf("\n%s\n%6s %12s %12s %12s %12s\n", lpTitle, "round", "private KB", "spans KB", "empty KB",
                "cached KB");
    SIZE_T nFirst = 0;
    SIZE_T nLast = 0;
    int nFailed = 0;
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        if (!round())
            ++nFailed;
        nLast = PrivateBytes();
        // The first round is the baseline, so one-time start-up allocations do not count as
        // growth.
        if (nRound == 1)
            nFirst = nLast;
        const SmallHeapUsage u = SmallHeapGetUsage();
        std::printf("%6d %12llu %12llu %12llu %12llu\n", nRound, static_cast<unsigned long long>(nLast >> 10),
                    static_cast<unsigned long long>(u.nSpanBytes >> 10),
                    static_cast<unsigned long long>(u.nEmptyBytes >> 10),
                    static_cast<unsigned long long>(u.nCachedBytes >> 10));
        std::fflush(stdout);
    }
    // With no rounds, or a failed first reading, nFirst is 0 and the ratio prints as 0.000 instead
    // of dividing by zero.
    std::printf("after the first round %llu KB, after the last %llu KB: %.3f times\n",
                static_cast<unsigned long long>(nFirst >> 10), static_cast<unsigned long long>(nLast >> 10),
                nFirst ? static_cast<double>(nLast) / static_cast<double>(nFirst) : 0.0);
    if (nFailed || s_nBoxes)
        std::printf("%d rounds failed, %d boxes answered\n", nFailed, s_nBoxes);
    std::fflush(stdout);
    return nFailed;
}

int AnswerBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    ++s_nBoxes;
    std::fprintf(stderr, "box: %s / %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    // The low four bits of a box's type hold its button set; icon and default-button flags lie
    // above them.
    const UINT nButtons = uType & 0xF;
    return nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL ? IDNO : IDOK;
}

int IntOption(int argc, char** argv, const char* lpName, int nDefault)
{
    // Stopping one short of argc keeps argv[i + 1] valid, so a name given last without a value
    // yields the default.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], lpName) == 0)
            return std::atoi(argv[i + 1]);
    }
    return nDefault;
}

bool EnterSampleProject(const std::string& folder)
{
    const std::string error = WriteSampleProject(folder);
    if (!error.empty()) {
        std::fprintf(stderr, "the sample project could not be written: %s\n", error.c_str());
        return false;
    }
    if (!SetCurrentDirectoryA(folder.c_str())) {
        std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
        return false;
    }
    return true;
}
