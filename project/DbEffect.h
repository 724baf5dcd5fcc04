#pragma once
// Effect records of the database: sprite effects (the Effect table), character effects
// (CharaEffect) and screen effects (ScrEffect). A character or screen effect is an effect type of
// project/EffectTables.h with five parameters whose meaning the type's descriptors give.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/EffectTables.h"

// One frame of a sprite effect.
class cDbEffectFrame : public cSerialObj
{
public:
    cDbEffectFrame();

    void RegisterMembers(std::uint32_t nVersion) override;
    void SetDefaults();

    std::int32_t m_nFrame; // cell of the effect's bitmap, cut into cells of its width and height
    std::int32_t m_nTime;  // 1/10 s
};

// A sprite effect: a bitmap cut into cells and an animation over them.
class cDbEffect : public cSerialObj
{
public:
    cDbEffect();

    void RegisterMembers(std::uint32_t nVersion) override;
    // After the registered members: u32 frame count and the frames. Files below version 153 lose
    // their same-as-file flag.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_bSameAsFile; // from data version 151
    std::string m_Path;
    std::int32_t m_nWidth;      // dot, one cell
    std::int32_t m_nHeight;     // dot
    std::int32_t m_bGiantOk;    // "巨大化を許可"
    cVector<cDbEffectFrame> m_Frames;
};

// The members shared by character effects and screen effects.
class cDbTypedEffect : public cSerialObj
{
public:
    void RegisterMembers(std::uint32_t nVersion) override;
    // Effect type 1 with five zero parameters; the editor fills a type's defaults when the user
    // picks it.
    void SetDefaults();

    std::string m_Name;
    std::int32_t m_nType;                          // 0 = none, else a type of the matching table
    std::int32_t m_anParams[kEffectParamCount];    // [0] is the running time in 1/10 s

protected:
    cDbTypedEffect() = default;
    // Brings a type read from a file into 0 to nTypeCount; any other value becomes 0 (none), so
    // the type can index the type tables.
    void BoundType(int nTypeCount);
};

class cDbCharaEffect : public cDbTypedEffect
{
public:
    cDbCharaEffect();
    // The base read, then: a type outside the character-effect table becomes 0; files below
    // version 511 get the roughness defaults of the wave and circle types.
    int Load(cDataFile& file) override;
};

class cDbScrEffect : public cDbTypedEffect
{
public:
    cDbScrEffect();
    // The base read, then: a type outside the screen-effect table becomes 0; files below version
    // 511 get the roughness defaults of the wave and circle types.
    int Load(cDataFile& file) override;
};
