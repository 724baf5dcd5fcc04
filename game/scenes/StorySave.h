#pragma once
// The game's progress record: what a story carries from stage to stage. The stage objects read
// and write its common variables.
#include <cstdint>

#include "common/Vector.h"

class cStorySave
{
public:
    // Common variables C0 to C1000.
    static constexpr int kCommonVarCount = 1001;

    cVector<int32_t> m_vCommonVars = cVector<int32_t>(kCommonVarCount, 0);
};
