#include "project/DbMedia.h"

// Layouts at data version 890:
//   cDbPicture, cDbSound: u32 1, i32 same-as-file flag, u32 2, name, path.
//   cDbBgm: u32 2, i32 same-as-file flag, i32 volume, u32 2, name, path.
// Version rule: the flag is stored from 151 (honoured from 153), the volume from 814; older music
// entries keep the volume 100.

void cDbFileEntry::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    if (nVersion >= 151)
        Add(m_bSameAsFile);
    Add(m_Path);
}

int cDbFileEntry::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion < 153)
        m_bSameAsFile = 0;
    return 1;
}

void cDbFileEntry::SetDefaults()
{
    Clear();
}

cDbPicture::cDbPicture()
{
    SetDefaults();
}

cDbSound::cDbSound()
{
    SetDefaults();
}

cDbBgm::cDbBgm()
{
    SetDefaults();
}

void cDbBgm::RegisterMembers(std::uint32_t nVersion)
{
    cDbFileEntry::RegisterMembers(nVersion);
    if (nVersion >= 814)
        Add(m_nVolume);
}

void cDbBgm::SetDefaults()
{
    cDbFileEntry::SetDefaults();
    m_nVolume = 100;
}
