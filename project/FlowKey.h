#pragma once
// cEdFlowKey: one key-input condition of a flow: which keys must be pressed ("押") or released
// ("離"), for how long, and how the keys are judged together.
#include <cstdint>

#include "common/CowVector.h"
#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"

class cEdFlowKey : public cSerialObj
{
public:
    // Entries of the key vector: direction keys released, the eight directions, any direction,
    // action keys released, Z, X, C, V, A, S, D, F.
    static constexpr int kKeyCount = 19;

    cEdFlowKey();
    cEdFlowKey(const cEdFlowKey& src);
    cEdFlowKey& operator=(const cEdFlowKey& src);
    ~cEdFlowKey() override = default;

    void RegisterMembers(uint32_t nVersion) override;
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;

    // Clear, then 19 keys that are no part of the condition.
    void SetDefaults();
    // A key condition has nothing to correct.
    void Validate() {}

    bool operator==(const cEdFlowKey& other) const;
    bool operator!=(const cEdFlowKey& other) const { return !(*this == other); }

    uint8_t m_bFrontBack;       // "→"/"←" mean forward/backward relative to the facing
    int16_t m_sPressMin;        // frames
    int16_t m_sPressMax;        // frames
    uint8_t m_bPressUnlimited;  // "1～∞"
    uint8_t m_byKeyJudge;       // g_KeyModeNames
    // One entry per key (g_KeyPressNames: 0 "--", 1 "押", 2 "離"). Kept with its stored length, so
    // readers treat entries beyond its end as 0.
    cVector<uint8_t> m_bbKeys;
};

// A u32 count, then that many key conditions. Load replaces the vector only when all of them
// loaded; 0 when the file is damaged (it is then marked failed). Save leaves a vector that it
// wrote unchanged sharing its buffer as before.
int LoadFlowKeyVector(cCowVector<cEdFlowKey>& vKey, cDataFile& file);
int SaveFlowKeyVector(cCowVector<cEdFlowKey>& vKey, cDataFile& file);
