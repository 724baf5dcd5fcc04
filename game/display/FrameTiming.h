#pragma once
// Frame pacing of the Direct3D path and the game's small timer and counter helpers. Times come
// from the clock of common/FrameTimer.h (injectable in tests); the start time is the one of
// MarkStartTime. Used by one thread (the drawing thread).

// 1 when the next frame may be shown at nFps frames per second, 0 when it is too early. Frame k
// (0-based) of the current pacing second is due k x 1000 / nFps ms after the second began; after
// nFps frames a new pacing second begins at the time of that release. A frame released more than
// 100 ms after its time (the loop was paused) begins a new pacing second too, so that no burst of
// frames follows a pause. 1 at once off the Direct3D path or for nFps of 0 or less.
int FrameWait(int nFps);
// Forgets the pacing second (the next FrameWait starts one).
void ResetFrameWait();
// Milliseconds since the start time; with bRestart the start time becomes now.
int ElapsedSinceStart(int bRestart);
// With bMeasure: the milliseconds since the start time, also remembered; without: the remembered
// value.
int RememberElapsed(int bMeasure);
// Mode 0 resets the counter (result 0); mode 2 answers 1 while the counter is 0; any other mode
// counts a call and answers 1 on every nPeriod-th call, resetting the counter then.
int FrameSkipCounter(int nMode, int nPeriod);
