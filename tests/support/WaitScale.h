#pragma once
// How much longer than usual a test waits for what it expects to see. On a small or crowded machine
// (two cores running several test programs, each with its own Wine display) a game process shows
// its windows and frames several times later than on a quiet one. KESTREL_TEST_WAIT_SCALE (1 to 10,
// default 1) multiplies such waits; a wait ends as soon as its condition holds, so only a wait
// that fails takes longer.
#include <windows.h>

#include <cstdlib>

inline DWORD ScaledWait(DWORD nMs)
{
    static const DWORD s_nScale = [] {
        const char* lpValue = std::getenv("KESTREL_TEST_WAIT_SCALE");
        const int nScale = lpValue ? std::atoi(lpValue) : 1;
        return static_cast<DWORD>(nScale < 1 ? 1 : nScale > 10 ? 10 : nScale);
    }();
    return nMs * s_nScale;
}
