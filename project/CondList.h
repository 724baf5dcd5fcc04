#pragma once
// A list of conditions with its judgement, owned by the flow-operation command.
#include <cstdint>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/Cond.h"

class cCondList : public cSerialObj
{
public:
    // Judgement modes (g_CondModeNames).
    enum
    {
        kModeAll = 0, // every condition must hold; an empty list holds
        kModeAny = 1, // at least one must hold; an empty list does not hold
    };

    // No conditions, enabled 0, mode 0.
    cCondList();

    void RegisterMembers(uint32_t nVersion) override;
    // The enabled flag and the mode, then (from version 766) the conditions. 0 when the file is
    // damaged; the list is then unchanged.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;

    // Enabled 0, mode 0; the conditions are not touched.
    void SetDefaults();

    bool operator==(const cCondList& other) const;
    bool operator!=(const cCondList& other) const { return !(*this == other); }

    // Whether the list's judgement holds when nTrue of its nCount conditions hold. A mode without
    // a name never holds.
    static bool JudgeMode(int nMode, int nTrue, int nCount);

    uint8_t m_byEnabled = 0;
    uint8_t m_byMode = 0;
    cCondVector m_vConds;
};
