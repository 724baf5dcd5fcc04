/*
 * Integer helpers that limit a value or step an index round a closed range.
 */
#include "common/Util.h"

int ClampInt(std::int32_t* lpValue, std::int32_t nMin, std::int32_t nMax)
{
    if (*lpValue < nMin)
        *lpValue = nMin;
    else if (*lpValue > nMax)
        *lpValue = nMax;
    return *lpValue;
}

int WrapIndex(int nIndex, int nStep, int nLow, int nHigh)
{
    nIndex += nStep;
    // An overshoot is not carried over: 8 + 5 in 0 .. 9 gives 0, not 3.
    if (nIndex < nLow)
        return nHigh;
    if (nIndex > nHigh)
        return nLow;
    return nIndex;
}
