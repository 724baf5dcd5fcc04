#include "project/CondList.h"

// Condition list: plain members enabled u8, mode u8 (no strings); from data version 766 the
// record is followed by the condition vector (u32 count, then each condition).

cCondList::cCondList()
{
    SetDefaults();
}

void cCondList::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    AddByte(&m_byEnabled, 1);
    AddByte(&m_byMode, 1);
}

void cCondList::SetDefaults()
{
    Clear();
}

int cCondList::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cCondList::LoadInPlace);
}

int cCondList::LoadInPlace(cDataFile& file)
{
    // Read into a copy so that a damaged file leaves the list as it was.
    cCondList loaded(*this);
    if (!loaded.cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion >= 766 && !LoadCondVector(loaded.m_vConds, file))
        return 0;
    *this = loaded;
    return 1;
}

int cCondList::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveCondVector(m_vConds, file);
}

bool cCondList::operator==(const cCondList& other) const
{
    return m_byEnabled == other.m_byEnabled && m_byMode == other.m_byMode &&
           IsEqualCondVector(m_vConds, other.m_vConds);
}

bool cCondList::JudgeMode(int nMode, int nTrue, int nCount)
{
    switch (nMode) {
    case kModeAll: return nTrue == nCount;
    case kModeAny: return nTrue > 0;
    default: return false;
    }
}
