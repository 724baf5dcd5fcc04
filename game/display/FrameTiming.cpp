#include "game/display/FrameTiming.h"

#include "common/FrameTimer.h"
#include "game/display/DisplayContext.h"

namespace {
// A frame released this much after its time follows a pause of the loop (a box, a load), not the
// jitter of the frames: the pacing starts again from it instead of racing to catch up.
constexpr double kPauseMs = 100.0;

int s_bPacing = 0;
DWORD s_dwSecondStart = 0;
int s_nReleased = 0;
int s_nRemembered = 0;
int s_nSkipCounter = 0;
} // namespace

int FrameWait(int nFps)
{
    if (!g_D3DContext || nFps <= 0)
        return 1;
    const DWORD dwNow = NowMilliseconds();
    if (!s_bPacing) {
        s_bPacing = 1;
        s_dwSecondStart = dwNow;
        s_nReleased = 0;
    }
    const double dDue = static_cast<double>(s_nReleased) * 1000.0 / static_cast<double>(nFps);
    const double dElapsed = static_cast<double>(dwNow - s_dwSecondStart);
    if (dElapsed < dDue)
        return 0;
    if (dElapsed - dDue > kPauseMs) {
        s_nReleased = 0;
        s_dwSecondStart = dwNow;
    }
    if (++s_nReleased >= nFps) {
        s_nReleased = 0;
        s_dwSecondStart = dwNow;
    }
    return 1;
}

void ResetFrameWait()
{
    s_bPacing = 0;
    s_nReleased = 0;
}

int ElapsedSinceStart(int bRestart)
{
    const DWORD dwNow = NowMilliseconds();
    const int nElapsed = static_cast<int>(dwNow - GetStartTime());
    if (bRestart)
        MarkStartTime();
    return nElapsed;
}

int RememberElapsed(int bMeasure)
{
    if (bMeasure)
        s_nRemembered = static_cast<int>(NowMilliseconds() - GetStartTime());
    return s_nRemembered;
}

int FrameSkipCounter(int nMode, int nPeriod)
{
    if (nMode == 0) {
        s_nSkipCounter = 0;
        return 0;
    }
    if (nMode == 2)
        return s_nSkipCounter == 0 ? 1 : 0;
    if (++s_nSkipCounter >= nPeriod) {
        s_nSkipCounter = 0;
        return 1;
    }
    return 0;
}
