#pragma once
// Optional timings of the stage's play frame, for the frame benchmark (tools/bench). Off unless a
// program points g_lpPassTimes at a record: each hook is then an inline test of a null pointer and
// does nothing else, so the play's results never depend on it.
//
// On, each hook adds raw time-stamp counter ticks to the record; they become milliseconds only when
// read (cPassTimes::Ms, calibrated against QueryPerformanceCounter once). A pass nested in itself
// (a collision pass calling another) is counted once, by its outermost call.
#include <cstdint>

#include <x86intrin.h>

#include "common/SmallHeap.h"

enum ePlayPass
{
    kPassUpdate,    // the whole play update of a frame, its drawing included
    kPassCollision, // block, riding, item and character collision passes
    kPassDraw,      // building the frame's draw groups
    kPassFlip,      // presenting the frame (DDFlip, or the DirectDraw copy)
    // The steps of the update (the benchmark's profile); each also counts in the passes above.
    kStepFlowFlags,  // the per-frame flow flags of every character
    kStepActivate,   // appearance and activation of every object, each sub-step
    kStepUpkeep,     // life times, cool-downs, contact flags and the boxes at the sub-step's start
    kStepBlockCharas, // the block characters' sub-steps
    kStepPlayer,     // the player's sub-step
    kStepCharas,     // the other computer characters' sub-steps
    kStepTriggers,   // the computer characters' "always" triggers (in both kinds' sub-steps)
    kStepFlows,      // the computer characters' flows (Move, in both kinds' sub-steps)
    kStepShots,      // shots and swords
    kStepContacts,   // the contacts between characters (in the collision passes)
    kStepPickups,    // block items and item pickups (in the collision passes)
    kPassCount
};

// The passes and steps timed once per character (inside the characters' sub-steps: the triggers,
// the flows, and the collision passes each sub-step makes several of). Their timers are tens of
// thousands of calls a frame on a crowded stage, and the clock's reads alone are a share of what
// they time: g_bPerCharaTimes turns them off for the frames whose totals are wanted.
constexpr bool TimedPerChara(ePlayPass nPass)
{
    return nPass == kStepTriggers || nPass == kStepFlows || nPass == kPassCollision;
}

// The heap blocks of the passes timed per character are not counted: the count reads a cache line
// of every size class, which a walk over thousands of characters has pushed out again each time;
// the sub-steps around them count their blocks.
constexpr bool CountsAllocs(ePlayPass nPass)
{
    return !TimedPerChara(nPass);
}

// The counter and its rate, for callers timing their own steps on the same clock.
inline std::uint64_t PassTicks()
{
    return __rdtsc();
}
double PassTicksToMs(std::uint64_t nTicks);

struct cPassTimes
{
    std::uint64_t nTicks[kPassCount] = {}; // counter ticks of the outermost calls
    int nRuns[kPassCount] = {};            // outermost calls timed
    std::uint64_t nAllocs[kPassCount] = {}; // heap blocks made inside the outermost calls
    double Ms(ePlayPass nPass) const { return PassTicksToMs(nTicks[nPass]); }
    void Clear()
    {
        for (std::uint64_t& n : nTicks)
            n = 0;
        for (int& n : nRuns)
            n = 0;
        for (std::uint64_t& n : nAllocs)
            n = 0;
    }
};

// Null: nothing is measured. Used by the thread running the frames only.
extern cPassTimes* g_lpPassTimes;
// Open timed calls per pass (the hooks' own bookkeeping).
extern int g_nPassDepth[kPassCount];
// False: the passes timed per character are not timed (the others still are). True by default.
extern bool g_bPerCharaTimes;

// Adds the counter ticks from its construction to its destruction to g_lpPassTimes->nTicks[nPass].
class cPassTimer
{
public:
    explicit cPassTimer(ePlayPass nPass) : m_nPass(nPass)
    {
        if (g_lpPassTimes && (g_bPerCharaTimes || !TimedPerChara(nPass)))
            Enter();
    }
    ~cPassTimer() { Stop(); }
    // Ends the timing before the end of the scope (once; the destructor then does nothing).
    void Stop()
    {
        if (m_bEntered)
            Leave();
        m_bEntered = false;
    }
    cPassTimer(const cPassTimer&) = delete;
    cPassTimer& operator=(const cPassTimer&) = delete;

private:
    void Enter()
    {
        m_bEntered = true;
        if (g_nPassDepth[m_nPass]++ != 0)
            return;
        m_bOn = true;
        if (CountsAllocs(m_nPass))
            m_nAllocs = SmallHeapAllocCount();
        m_nStart = PassTicks();
    }
    void Leave()
    {
        --g_nPassDepth[m_nPass];
        if (m_bOn && g_lpPassTimes) {
            g_lpPassTimes->nTicks[m_nPass] += PassTicks() - m_nStart;
            if (CountsAllocs(m_nPass))
                g_lpPassTimes->nAllocs[m_nPass] += SmallHeapAllocCount() - m_nAllocs;
            ++g_lpPassTimes->nRuns[m_nPass];
        }
    }

    ePlayPass m_nPass;
    bool m_bEntered = false; // counted in the nesting depth of its pass
    bool m_bOn = false;      // the outermost timer of its pass: adds its time
    std::uint64_t m_nStart = 0;
    std::uint64_t m_nAllocs = 0;
};
