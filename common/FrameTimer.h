#pragma once
// Millisecond timers of both programs: the start time, the frames-per-second counter and the
// pacing of frames. Times come from timeGetTime (1 ms steps) unless a test installs its own clock.
// The state is process-wide and used by one thread per program.
#include <windows.h>

// Replaces the millisecond clock (tests); null restores timeGetTime. Returns the previous source
// (null while timeGetTime is in use).
typedef DWORD (*MillisecondSource)();
MillisecondSource SetMillisecondSource(MillisecondSource source);
// The current time of the installed clock, in milliseconds.
DWORD NowMilliseconds();

// Remembers the current time as the program's start time.
void MarkStartTime();
DWORD GetStartTime();

// With bCount 0: the number of frames of the last full one-second window. With 1: counts this
// call as a frame; once 1000 ms have passed since the window began, the count so far becomes the
// result, the window starts again now and this call is not counted. The first call starts the
// window.
int GetFps(int bCount);

// True when the next frame at nFps frames per second is due; the next one is then due
// 1000 / nFps ms (integer division) after now, so a late frame never causes a burst of frames.
// The first call is due. nFps 0 (or less) is always due.
bool WaitFrame(int nFps);

// Forgets the counter and pacing windows, so that the next calls start them again (tests and a
// restarted preview).
void ResetFrameTimers();

// Moves the point (x, y) toward the target (tx, ty) along a line in up to ten sub-steps of
// 0.1 x dSpeed on each moving axis; true as soon as the truncated point equals the target.
// Otherwise false after ten sub-steps, the point left where they took it.
bool StepToward(double* lpX, double* lpY, int nTargetX, int nTargetY, double dSpeed);
