#include "common/Util.h"

int ClampInt(std::int32_t* lpValue, std::int32_t nMin, std::int32_t nMax)
{
    if (*lpValue < nMin)
        *lpValue = nMin;
    else if (*lpValue > nMax)
        *lpValue = nMax;
    return *lpValue;
}
