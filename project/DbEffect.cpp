#include "project/DbEffect.h"

// Layouts at data version 890:
//   cDbEffect: u32 4, i32 same-as-file flag, i32 width, i32 height, i32 giant flag, u32 2, name,
//     path, u32 frame count, then per frame u32 2, i32 frame, i32 time, u32 0.
//   cDbCharaEffect, cDbScrEffect: u32 2, i32 type, 5 x i32 parameters (one entry, 20 bytes),
//     u32 1, name.
// Version rule: the effect's flag is stored from 151 (honoured from 153); character and screen
// effects below 511 get the roughness parameters that the wave and circle types gained then.

cDbEffectFrame::cDbEffectFrame()
{
    SetDefaults();
}

void cDbEffectFrame::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_nFrame);
    Add(m_nTime);
}

void cDbEffectFrame::SetDefaults()
{
    Clear();
    m_nTime = 1;
}

cDbEffect::cDbEffect()
{
    SetDefaults();
}

void cDbEffect::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    if (nVersion >= 151)
        Add(m_bSameAsFile);
    Add(m_Path);
    Add(m_nWidth);
    Add(m_nHeight);
    Add(m_bGiantOk);
}

int cDbEffect::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cDbEffect::LoadInPlace);
}

int cDbEffect::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file) || !LoadRecordVector(file, m_Frames))
        return 0;
    if (g_FileDataVersion < 153)
        m_bSameAsFile = 0;
    return 1;
}

int cDbEffect::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_Frames);
}

void cDbEffect::SetDefaults()
{
    Clear();
    m_nWidth = 32;
    m_nHeight = 32;
    m_Frames.assign(1, cDbEffectFrame());
}

void cDbTypedEffect::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_Name);
    Add(m_nType);
    Add(m_anParams);
}

void cDbTypedEffect::SetDefaults()
{
    Clear();
    m_nType = 1;
}

void cDbTypedEffect::BoundType(int nTypeCount)
{
    if (m_nType < 0 || m_nType > nTypeCount)
        m_nType = 0;
}

cDbCharaEffect::cDbCharaEffect()
{
    SetDefaults();
}

int cDbCharaEffect::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    BoundType(kCharaEffectTypeCount);
    if (g_FileDataVersion < 511) {
        switch (m_nType) {
        case 4:  // 波（横）
        case 5:  // 波（縦）
            m_anParams[4] = g_CharaEffectParams[m_nType][4].m_nDefault;
            break;
        case 10: // 円
            m_anParams[3] = g_CharaEffectParams[m_nType][3].m_nDefault;
            break;
        default:
            break;
        }
    }
    return 1;
}

cDbScrEffect::cDbScrEffect()
{
    SetDefaults();
}

int cDbScrEffect::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    BoundType(kScrEffectTypeCount);
    if (g_FileDataVersion < 511) {
        switch (m_nType) {
        case 6:  // 波（横）
        case 7:  // 波（縦）
            m_anParams[4] = g_ScrEffectParams[m_nType][4].m_nDefault;
            break;
        case 10: // 円
            m_anParams[3] = g_ScrEffectParams[m_nType][3].m_nDefault;
            break;
        default:
            break;
        }
    }
    return 1;
}
