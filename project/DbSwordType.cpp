#include "project/DbSwordType.h"

// Layout of one cDbSwordType at data version 890:
//   u32 1, i32 same-as-file flag, u32 3, name, bitmap left, bitmap right, u32 position count,
//   then per position: u32 10, i32 offset X, offset Y, mirror X, mirror Y, direction, source X,
//   source Y, width, height, time, u32 0.
// Version rule: the flag is stored from 151 (honoured from 153), the two mirror flags from 138.

const std::string g_SwordDirNames[] = {"前", "後", "上", "下", ""};

cDbSwordPos::cDbSwordPos()
{
    SetDefaults();
}

void cDbSwordPos::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_nOffsetX);
    Add(m_nOffsetY);
    if (nVersion >= 138) {
        Add(m_bMirrorX);
        Add(m_bMirrorY);
    }
    Add(m_nDirection);
    Add(m_nSrcX);
    Add(m_nSrcY);
    Add(m_nWidth);
    Add(m_nHeight);
    Add(m_nTime);
}

void cDbSwordPos::SetDefaults()
{
    Clear();
    m_bMirrorX = 1;
}

cDbSwordType::cDbSwordType()
{
    SetDefaults();
}

void cDbSwordType::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    if (nVersion >= 151)
        Add(m_bSameAsFile);
    Add(m_BmpLeft);
    Add(m_BmpRight);
}

int cDbSwordType::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cDbSwordType::LoadInPlace);
}

int cDbSwordType::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file) || !LoadRecordVector(file, m_Positions))
        return 0;
    if (g_FileDataVersion < 153)
        m_bSameAsFile = 0;
    return 1;
}

int cDbSwordType::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_Positions);
}

void cDbSwordType::SetDefaults()
{
    Clear();
    m_Positions.assign(1, cDbSwordPos());
    m_Positions[0].m_nTime = 1;
}
