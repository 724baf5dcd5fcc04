/*
 * Holds the state the pass timers share and turns their ticks into milliseconds, at a rate
 * measured on first use.
 */
#include "game/scenes/PassTimes.h"

#include <windows.h>

cPassTimes* g_lpPassTimes = nullptr;
int g_nPassDepth[kPassCount] = {};
bool g_bPerCharaTimes = true;

namespace {

// Milliseconds per time-stamp tick, measured over about 20 ms of the performance counter.
double MsPerTick()
{
    // Runs once: the first conversion spins through the measurement, later ones reuse its rate.
    static const double s_dMsPerTick = [] {
        LARGE_INTEGER freq;
        LARGE_INTEGER q0;
        LARGE_INTEGER q1;
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&q0);
        const std::uint64_t t0 = PassTicks();
        // At 10,000,000 counts a second this ends after 200,000.
        do
            QueryPerformanceCounter(&q1);
        while ((q1.QuadPart - q0.QuadPart) * 50 < freq.QuadPart);
        const std::uint64_t t1 = PassTicks();
        const double dMs = static_cast<double>(q1.QuadPart - q0.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
        // Ticks that did not advance give a rate of 0, so times read 0 ms.
        return t1 > t0 ? dMs / static_cast<double>(t1 - t0) : 0.0;
    }();
    return s_dMsPerTick;
}

} // namespace

double PassTicksToMs(std::uint64_t nTicks)
{
    return static_cast<double>(nTicks) * MsPerTick();
}
