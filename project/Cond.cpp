#include "project/Cond.h"

#include <cstdlib>


// Condition record, plain members in file order for a file of data version v (no strings):
//   kind u8, value i32,
//   v >= 110: random low i32, random high i32,
//   v <  110: two i16 that are dropped;  v >= 110: subject u8, item u8,
//   v >= 110: left kind u8, left scope u8, number i16, right kind u8, right subject u8,
//             right item u8, right scope u8, right number i16,
//   comparison u8, v >= 43: percent u8, v >= 883: left coordinates u8, right coordinates u8,
//   direction u8.
// A current condition is u32 19, 30 member bytes, u32 0.

cCond::cCond()
{
    SetDefaults();
}

void cCond::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    AddByte(&m_byKind, 1);
    AddInt(&m_nValue, 1);
    if (nVersion >= 110) {
        AddInt(&m_nRandLow, 1);
        AddInt(&m_nRandHigh, 1);
        AddByte(&m_bySubject, 1);
        AddByte(&m_byItem, 1);
        AddByte(&m_byLeftKind, 1);
        AddByte(&m_byLeftScope, 1);
        AddShort(&m_sNumber, 1);
        AddByte(&m_byRightKind, 1);
        AddByte(&m_byRightSubject, 1);
        AddByte(&m_byRightItem, 1);
        AddByte(&m_byRightScope, 1);
        AddShort(&m_sRightNumber, 1);
    } else {
        AddShort(&m_sDropped[0], 1);
        AddShort(&m_sDropped[1], 1);
    }
    AddByte(&m_byCompare, 1);
    if (nVersion >= 43)
        AddByte(&m_byPercent, 1);
    if (nVersion >= 883) {
        AddByte(&m_byLeftCoord, 1);
        AddByte(&m_byRightCoord, 1);
    }
    AddByte(&m_byDirection, 1);
}

void cCond::SetDefaults()
{
    Clear();
}

int cCond::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion < kDataVersion)
        Convert(g_FileDataVersion);
    return 1;
}

int cCond::Save(cDataFile& file)
{
    return cSerialObj::Save(file);
}

bool cCond::operator==(const cCond& other) const
{
    return IsEqual(other) != 0;
}

namespace
{
// Raises a status item that lies at or above nFrom, for the numbering of an older version: the
// status list of characters grew there. nSystem is the subject value of the system then.
void RaiseStatusItem(uint8_t bySubject, uint8_t& byItem, int nSystem, int nFrom, int nBy)
{
    if (bySubject != nSystem && byItem >= nFrom)
        byItem = static_cast<uint8_t>(byItem + nBy);
}
} // namespace

void cCond::Convert(uint32_t v)
{
    if (v < 160 && m_byKind >= 5)
        m_byKind = static_cast<uint8_t>(m_byKind + 2);
    if (v < 161 && m_byKind == kKindStatus3 && m_byItem == 2)
        m_byCompare ^= 1;
    // Steps below 168 and 203: the subject value 2 is the system of that numbering.
    if (v < 168 && m_byKind == kKindStatus) {
        if (m_byLeftKind == 0)
            RaiseStatusItem(m_bySubject, m_byItem, 2, 10, 1);
        if (m_byRightKind == 2)
            RaiseStatusItem(m_byRightSubject, m_byRightItem, 2, 10, 1);
    }
    if (v < 203 && m_byKind == kKindStatus) {
        if (m_byLeftKind == 0)
            RaiseStatusItem(m_bySubject, m_byItem, 2, 5, 1);
        if (m_byRightKind == 2)
            RaiseStatusItem(m_byRightSubject, m_byRightItem, 2, 5, 1);
    }
    if (v < 210 && m_byKind == kKindStatus2)
        RaiseStatusItem(m_bySubject, m_byItem, 2, 6, 1);
    if (v < 657 && m_byKind == kKindDistance)
        m_bySubject = 0;
    if (v < 745 && m_byKind == kKindDistance)
        m_byLeftKind = 0;
    if (v < 746 && m_byKind == kKindDistance) {
        m_byRightKind = 1;
        m_byRightSubject = 1;
    }
    // Targets 2 to 4 were inserted after target 1: the system moved from 2 to 5.
    if (v < 767 && (m_byKind == kKindStatus || m_byKind == kKindStatus2)) {
        if (m_bySubject >= 2)
            m_bySubject = static_cast<uint8_t>(m_bySubject + 3);
        if (m_byRightSubject >= 2)
            m_byRightSubject = static_cast<uint8_t>(m_byRightSubject + 3);
    }
    if (v < 883 && m_byKind == kKindStatus) {
        m_byLeftCoord = 0;
        m_byRightCoord = 0;
        if (m_byLeftKind == 0)
            RaiseStatusItem(m_bySubject, m_byItem, 5, 6, 2);
        if (m_byRightKind == 2)
            RaiseStatusItem(m_byRightSubject, m_byRightItem, 5, 6, 2);
    }
}

int LoadCondVector(cCondVector& vConds, cDataFile& file)
{
    return LoadRecordVector(file, vConds);
}

int SaveCondVector(cCondVector& vConds, cDataFile& file)
{
    return SaveRecordVector(file, vConds);
}

bool IsEqualCondVector(const cCondVector& a, const cCondVector& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool CompareCondValues(int nCompare, int32_t L, int32_t R)
{
    // 64-bit so that |INT32_MIN| and a divisor of -1 stay defined.
    const int64_t nLeft = L;
    const int64_t nRight = R;
    switch (nCompare) {
    case 0: return nLeft == nRight;
    case 1: return nLeft != nRight;
    case 2: return nLeft >= nRight;
    case 3: return nLeft <= nRight;
    case 4: return nLeft > nRight;
    case 5: return nLeft < nRight;
    case 6: return nRight == 0 || std::llabs(nLeft) % nRight == 0;
    case 7: return nRight != 0 && std::llabs(nLeft) % nRight != 0;
    default: return false;
    }
}
