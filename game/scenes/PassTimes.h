#pragma once
// Optional timings of the stage's play frame, for the frame benchmark (tools/bench). Off unless a
// program points g_lpPassTimes at a record: each hook is then a test of a null pointer and does
// nothing else, so the play's results never depend on it.
//
// Times are added up in milliseconds (from the processor's time-stamp counter, calibrated against
// QueryPerformanceCounter once) until the program clears the record. A pass nested in itself (a
// collision pass calling another) is counted once, by its outermost call.
#include <cstdint>

enum ePlayPass
{
    kPassUpdate,    // the whole play update of a frame, its drawing included
    kPassCollision, // block, riding, item and character collision passes
    kPassDraw,      // building the frame's draw groups
    kPassFlip,      // presenting the frame (DDFlip, or the DirectDraw copy)
    kPassCount
};

struct cPassTimes
{
    double dMs[kPassCount] = {};
    int nRuns[kPassCount] = {}; // outermost calls timed
    void Clear()
    {
        for (double& d : dMs)
            d = 0;
        for (int& n : nRuns)
            n = 0;
    }
};

// Null: nothing is measured. Used by the thread running the frames only.
extern cPassTimes* g_lpPassTimes;

// Adds the time from its construction to its destruction to g_lpPassTimes->dMs[nPass].
class cPassTimer
{
public:
    explicit cPassTimer(ePlayPass nPass);
    ~cPassTimer();
    cPassTimer(const cPassTimer&) = delete;
    cPassTimer& operator=(const cPassTimer&) = delete;

private:
    ePlayPass m_nPass;
    std::uint64_t m_nStart = 0;
    bool m_bEntered = false; // counted in the nesting depth of its pass
    bool m_bOn = false;      // the outermost timer of its pass: adds its time
};

// The counter and its rate, for callers timing their own steps on the same clock.
std::uint64_t PassTicks();
double PassTicksToMs(std::uint64_t nTicks);
