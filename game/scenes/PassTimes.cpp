#include "game/scenes/PassTimes.h"

#include <windows.h>

#include <x86intrin.h>

cPassTimes* g_lpPassTimes = nullptr;

namespace {

int s_nDepth[kPassCount] = {};

// Milliseconds per time-stamp tick, measured over about 20 ms of the performance counter.
double MsPerTick()
{
    static const double s_dMsPerTick = [] {
        LARGE_INTEGER freq;
        LARGE_INTEGER q0;
        LARGE_INTEGER q1;
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&q0);
        const std::uint64_t t0 = __rdtsc();
        do
            QueryPerformanceCounter(&q1);
        while ((q1.QuadPart - q0.QuadPart) * 50 < freq.QuadPart);
        const std::uint64_t t1 = __rdtsc();
        const double dMs = static_cast<double>(q1.QuadPart - q0.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
        return t1 > t0 ? dMs / static_cast<double>(t1 - t0) : 0.0;
    }();
    return s_dMsPerTick;
}

} // namespace

std::uint64_t PassTicks()
{
    return __rdtsc();
}

double PassTicksToMs(std::uint64_t nTicks)
{
    return static_cast<double>(nTicks) * MsPerTick();
}

cPassTimer::cPassTimer(ePlayPass nPass) : m_nPass(nPass)
{
    if (!g_lpPassTimes)
        return;
    m_bEntered = true;
    if (s_nDepth[nPass]++ != 0)
        return;
    m_bOn = true;
    m_nStart = __rdtsc();
}

cPassTimer::~cPassTimer()
{
    if (!m_bEntered)
        return;
    --s_nDepth[m_nPass];
    if (m_bOn && g_lpPassTimes) {
        g_lpPassTimes->dMs[m_nPass] += PassTicksToMs(__rdtsc() - m_nStart);
        ++g_lpPassTimes->nRuns[m_nPass];
    }
}
