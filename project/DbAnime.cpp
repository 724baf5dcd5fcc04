#include "project/DbAnime.h"

// Layout of one cDbAnimeSet at data version 890:
//   u32 3, i32 invincible offset, i32 block offset, i32 flight offset, u32 1, name,
//   u32 entry count, then per entry (cDbAnime):
//     u32 3, i16 sample number, u8 sample kind, i16 sample start, u32 1, name,
//     u32 frame count, then per frame (cDbAnimeFrame): u32 3, i32 frame, i32 time, i32 flag, u32 0
// Version rule: the sample members of an animation are stored from 55, the flight offset of a set
// from 119; sets below 119 and below 128 are resized to four entries on load.

cDbAnimeFrame::cDbAnimeFrame()
{
    SetDefaults();
}

void cDbAnimeFrame::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_nFrame);
    Add(m_nTime);
    Add(m_bCommand);
}

void cDbAnimeFrame::SetDefaults()
{
    Clear();
    m_nTime = 1;
}

cDbAnime::cDbAnime()
{
    SetDefaults();
}

void cDbAnime::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    if (nVersion >= 55) {
        Add(m_sSampleNo);
        Add(m_bySampleKind);
        Add(m_sSampleStart);
    }
}

int cDbAnime::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cDbAnime::LoadInPlace);
}

int cDbAnime::LoadInPlace(cDataFile& file)
{
    return cSerialObj::Load(file) && LoadRecordVector(file, m_Frames);
}

int cDbAnime::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_Frames);
}

void cDbAnime::SetDefaults()
{
    Clear();
    m_bySampleKind = 1;
    m_Frames.assign(1, cDbAnimeFrame());
}

cDbAnimeSet::cDbAnimeSet()
{
    SetDefaults();
}

void cDbAnimeSet::RegisterMembers(std::uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_Name);
    Add(m_nInvincibleOffset);
    Add(m_nBlockOffset);
    if (nVersion >= 119)
        Add(m_nFlightOffset);
}

int cDbAnimeSet::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cDbAnimeSet::LoadInPlace);
}

int cDbAnimeSet::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file) || !LoadRecordVector(file, m_Entries))
        return 0;
    if (g_FileDataVersion < 119)
        m_Entries.resize(kEntryCount);
    if (g_FileDataVersion < 128) {
        m_Entries.resize(kEntryCount);
        m_Entries[2].m_Name = "飛行";
        m_Entries[3].m_Name = "飛行移動";
    }
    return 1;
}

int cDbAnimeSet::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_Entries);
}

void cDbAnimeSet::SetDefaults()
{
    Clear();
    m_nInvincibleOffset = 4;
    m_nBlockOffset = 8;
    static const char* const kNames[kEntryCount] = {"立ち", "立ち移動", "飛行", "飛行移動"};
    m_Entries.assign(kEntryCount, cDbAnime());
    for (int i = 0; i < kEntryCount; ++i)
        m_Entries[i].m_Name = kNames[i];
}
