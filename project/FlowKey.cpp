#include "project/FlowKey.h"

#include <utility>

#include "project/RepeatCache.h"

// Record layout, in file order: u32 5, u8 front/back, i16 press min, i16 press max,
// u8 unlimited, u8 judge; u32 0 (no strings); u32 key count, then one byte per key.
// No member depends on the data version.

cEdFlowKey::cEdFlowKey()
{
    SetDefaults();
}

cEdFlowKey::cEdFlowKey(const cEdFlowKey& src) : cSerialObj()
{
    SetDefaults();
    *this = src;
}

cEdFlowKey& cEdFlowKey::operator=(const cEdFlowKey& src)
{
    if (this == &src)
        return *this;
    Assign(src);
    m_bbKeys = src.m_bbKeys;
    m_bFrontBack = src.m_bFrontBack;
    m_sPressMin = src.m_sPressMin;
    m_sPressMax = src.m_sPressMax;
    m_bPressUnlimited = src.m_bPressUnlimited;
    m_byKeyJudge = src.m_byKeyJudge;
    return *this;
}

void cEdFlowKey::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    AddByte(&m_bFrontBack, 1);
    AddShort(&m_sPressMin, 1);
    AddShort(&m_sPressMax, 1);
    AddByte(&m_bPressUnlimited, 1);
    AddByte(&m_byKeyJudge, 1);
}

void cEdFlowKey::SetDefaults()
{
    Clear();
    m_bbKeys.assign(kKeyCount, 0);
}

int cEdFlowKey::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdFlowKey::LoadInPlace);
}

int cEdFlowKey::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    // A count of 0 reads nothing and keeps the keys; a negative count, or one the file cannot
    // hold, is damage.
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 1))
        return 0;
    if (nCount > 0) {
        cVector<uint8_t> vKeys(nCount, 0);
        if (!file.Read(vKeys.data(), nCount))
            return 0;
        m_bbKeys.swap(vKeys);
    }
    Validate();
    return 1;
}

int cEdFlowKey::Save(cDataFile& file)
{
    Validate();
    if (!cSerialObj::Save(file) || !file.WriteU32(static_cast<uint32_t>(m_bbKeys.size())))
        return 0;
    return m_bbKeys.empty() || file.Write(m_bbKeys.data(), m_bbKeys.size());
}

bool cEdFlowKey::operator==(const cEdFlowKey& other) const
{
    return IsEqual(other) && m_bbKeys == other.m_bbKeys;
}

int LoadFlowKeyVector(cCowVector<cEdFlowKey>& vKey, cDataFile& file)
{
    cVector<cEdFlowKey> vLoaded;
    if (!LoadRecordVector(file, vLoaded))
        return 0;
    vKey = std::move(vLoaded);
    return 1;
}

int SaveFlowKeyVector(cCowVector<cEdFlowKey>& vKey, cDataFile& file)
{
    return SaveCowVector(vKey, file);
}
