#include "project/DbCharaBmp.h"

// Layout at data version 890: u32 3, i32 same-as-file flag, i32 giant flag, i32 giant size,
// u32 2, name, path. The flag is stored from 152 (and honoured from 153), the giant members
// from 172.

const std::string g_GiantSizeNames[] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};

cDbCharaBmp::cDbCharaBmp()
{
    SetDefaults();
}

void cDbCharaBmp::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    if (nVersion >= 152)
        Add(m_bSameAsFile);
    Add(m_Path);
    if (nVersion >= 172) {
        Add(m_bGiant);
        Add(m_nGiantSize);
    }
}

int cDbCharaBmp::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion < 153)
        m_bSameAsFile = 0;
    return 1;
}

void cDbCharaBmp::SetDefaults()
{
    Clear();
    m_nGiantSize = 2;
}
