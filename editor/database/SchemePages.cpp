#include "editor/database/SchemePages.h"

#include "project/Globals.h"

namespace {
// The name edit: 12 characters, a double-byte character counting as one (24 bytes stored); a world
// chip's name 8.
constexpr int kNameLimit = 12;
constexpr int kChipNameLimit = 8;
} // namespace

cDlgCharaBmp::cDlgCharaBmp(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageCharaBmp, lpHolder, &g_Database.m_CharaBmps, &cDbCharaBmp::m_Name, kNameLimit, lpManager)
{
}

cDlgSwordType::cDlgSwordType(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageSwordType, lpHolder, &g_Database.m_SwordTypes, &cDbSwordType::m_Name, kNameLimit, lpManager)
{
}

cDlgEffect::cDlgEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageEffect, lpHolder, &g_Database.m_Effects, &cDbEffect::m_Name, kNameLimit, lpManager)
{
}

cDlgCharaEffect::cDlgCharaEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageCharaEffect, lpHolder, &g_Database.m_CharaEffects, &cDbCharaEffect::m_Name, kNameLimit,
              lpManager)
{
}

cDlgScrEffect::cDlgScrEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageScrEffect, lpHolder, &g_Database.m_ScrEffects, &cDbScrEffect::m_Name, kNameLimit, lpManager)
{
}

cDlgPicture::cDlgPicture(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPagePicture, lpHolder, &g_Database.m_Pictures, &cDbPicture::m_Name, kNameLimit, lpManager)
{
}

cDlgSound::cDlgSound(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageSound, lpHolder, &g_Database.m_Sounds, &cDbSound::m_Name, kNameLimit, lpManager)
{
}

cDlgBgm::cDlgBgm(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageBgm, lpHolder, &g_Database.m_Bgms, &cDbBgm::m_Name, kNameLimit, lpManager)
{
}

cDlgWorldChip::cDlgWorldChip(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageWorldChip, lpHolder, &g_WorldMap.m_vChipTypes, &cDbWorldChip::m_strName, kChipNameLimit,
              lpManager)
{
}
