#include "project/SysRecords.h"

#include "project/VectorFile.h"

// Layouts (plain members, then strings, each record as the record encoding gives it):
//   cSysEntry:  shown i32, symbol i32, digits i32, v >= 204: number i32, v >= 587: bar threshold
//               i32, bar unit i32; string: text.
//   cSysText:   shown i32; string: text.
//   cSysValue:  ranking i32; no strings; then u32 count and one byte per ranked item.
//   cSysIniKey: kind i32, default number i32; strings: key name, default text.

cSysEntry::cSysEntry()
{
    SetDefaults();
}

void cSysEntry::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    AddInt(&m_bShown, 1);
    AddInt(&m_bSymbol, 1);
    AddString(&m_strText);
    AddInt(&m_nDigits, 1);
    if (nVersion >= 204)
        AddInt(&m_bNumber, 1);
    if (nVersion >= 587) {
        AddInt(&m_nBarThreshold, 1);
        AddInt(&m_nBarUnit, 1);
    }
}

void cSysEntry::SetDefaults()
{
    Clear();
}

int cSysEntry::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion < 204)
        m_bNumber = 1;
    return 1;
}

cSysText::cSysText()
{
    SetDefaults();
}

cSysText::cSysText(int32_t bShown, const std::string& strText)
{
    m_bShown = bShown;
    m_strText = strText;
}

void cSysText::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    AddInt(&m_bShown, 1);
    AddString(&m_strText);
}

void cSysText::SetDefaults()
{
    Clear();
    m_bShown = 1;
}

cSysValue::cSysValue()
{
    SetDefaults();
}

void cSysValue::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    AddInt(&m_bRanking, 1);
}

void cSysValue::SetDefaults()
{
    Clear();
    m_vItems.assign(kItemCount, 0);
}

int cSysValue::Load(cDataFile& file)
{
    cSysValue loaded(*this);
    if (!loaded.cSerialObj::Load(file) || !ReadFlagVector(loaded.m_vItems, file))
        return 0;
    *this = loaded;
    return 1;
}

int cSysValue::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && WriteFlagVector(m_vItems, file);
}

cSysIniKey::cSysIniKey()
{
    SetDefaults();
}

cSysIniKey cSysIniKey::Number(const char* lpKey, int32_t nDefault)
{
    cSysIniKey key;
    key.m_nKind = kKindNumber;
    key.m_strKey = lpKey;
    key.m_nDefault = nDefault;
    return key;
}

cSysIniKey cSysIniKey::Text(const char* lpKey, const char* lpDefault)
{
    cSysIniKey key;
    key.m_nKind = kKindText;
    key.m_strKey = lpKey;
    key.m_strDefault = lpDefault;
    return key;
}

void cSysIniKey::RegisterMembers(uint32_t /*nVersion*/)
{
    ClearRegistrations();
    AddInt(&m_nKind, 1);
    AddString(&m_strKey);
    AddInt(&m_nDefault, 1);
    AddString(&m_strDefault);
}

void cSysIniKey::SetDefaults()
{
    Clear();
}
