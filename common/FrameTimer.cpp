/*
 * Keeps a millisecond clock, counts frames per second, decides when the next frame is due and
 * moves a point in small steps toward a target. The counter and the pacing read time through
 * NowMilliseconds, so an installed source drives both. Each starts its own window on its first
 * call, and ResetFrameTimers forgets both while leaving the start time and the source alone.
 * StepToward uses neither the clock nor the shared state.
 */
#include "common/FrameTimer.h"

#include <mmsystem.h>

#include <cstdint>

namespace {
MillisecondSource s_Source = nullptr;
DWORD s_StartTime = 0;

bool s_FpsStarted = false;
DWORD s_FpsWindowStart = 0;
int s_FpsCounter = 0;
int s_FpsLast = 0;

bool s_PaceStarted = false;
DWORD s_NextFrameDue = 0;

// Milliseconds from a to b; stays right across the 49.7-day wrap of the clock.
long Elapsed(DWORD a, DWORD b)
{
    // The unsigned subtraction wraps and the signed cast keeps the sign: from 0xFFFFFFF0 to 0x10
    // is 32 ms. A negative result means b lies before a, which WaitFrame relies on.
    return static_cast<long>(static_cast<std::int32_t>(b - a));
}
} // namespace

MillisecondSource SetMillisecondSource(MillisecondSource source)
{
    MillisecondSource prev = s_Source;
    s_Source = source;
    return prev;
}

DWORD NowMilliseconds()
{
    return s_Source ? s_Source() : timeGetTime();
}

void MarkStartTime()
{
    s_StartTime = NowMilliseconds();
}

DWORD GetStartTime()
{
    return s_StartTime;
}

int GetFps(int bCount)
{
    if (!bCount)
        return s_FpsLast;
    const DWORD now = NowMilliseconds();
    if (!s_FpsStarted) {
        s_FpsStarted = true;
        s_FpsWindowStart = now;
    }
    if (Elapsed(s_FpsWindowStart, now) >= 1000) {
        s_FpsLast = s_FpsCounter;
        s_FpsWindowStart = now;
        s_FpsCounter = 0;
        return s_FpsLast;
    }
    ++s_FpsCounter;
    return s_FpsLast;
}

bool WaitFrame(int nFps)
{
    if (nFps <= 0)
        return true;
    const DWORD now = NowMilliseconds();
    if (!s_PaceStarted) {
        s_PaceStarted = true;
        s_NextFrameDue = now;
    }
    if (Elapsed(s_NextFrameDue, now) < 0)
        return false;
    // At 60 frames per second the division gives 16 ms.
    s_NextFrameDue = now + static_cast<DWORD>(1000 / nFps);
    return true;
}

void ResetFrameTimers()
{
    s_FpsStarted = false;
    s_FpsWindowStart = 0;
    s_FpsCounter = 0;
    s_FpsLast = 0;
    s_PaceStarted = false;
    s_NextFrameDue = 0;
}

bool StepToward(double* lpX, double* lpY, int nTargetX, int nTargetY, double dSpeed)
{
    int dx = nTargetX - static_cast<int>(*lpX);
    int dy = nTargetY - static_cast<int>(*lpY);
    const double stepX = dx < 0 ? -0.1 * dSpeed : 0.1 * dSpeed;
    const double stepY = dy < 0 ? -0.1 * dSpeed : 0.1 * dSpeed;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;

    // Bresenham-style walk: the major axis moves every sub-step, the minor one when the error
    // term has grown to the major difference.
    const bool bXMajor = dx > dy;
    const int nMajor = bXMajor ? dx : dy;
    const int nMinor = bXMajor ? dy : dx;
    double* lpMajor = bXMajor ? lpX : lpY;
    double* lpMinor = bXMajor ? lpY : lpX;
    const double stepMajor = bXMajor ? stepX : stepY;
    const double stepMinor = bXMajor ? stepY : stepX;

    // Starting at half the major difference spreads the minor steps over the walk: with
    // differences 10 and 3 the error starts at 5, and the minor axis moves in sub-steps 2, 5 and
    // 9.
    int nError = nMajor / 2;
    for (int i = 0; i < 10; ++i) {
        nError += nMinor;
        if (nError >= nMajor) {
            *lpMinor += stepMinor;
            nError -= nMajor;
        }
        *lpMajor += stepMajor;
        if (static_cast<int>(*lpX) == nTargetX && static_cast<int>(*lpY) == nTargetY)
            return true;
    }
    return false;
}
